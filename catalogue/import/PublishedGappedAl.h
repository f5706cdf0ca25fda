#pragma once
// Gapped AL of core sets as their makers publish it: per maker, shape and
// material a table of AL against the total air gap. Where a stock part has
// such a table, its AL/gap rows at the table's gaps are the maker's (in the
// table's material) or carry the table's gap reluctance over to the part's
// other materials, in place of the gapped-core model's.

#include "catalogue/AlGapRules.h"
#include "catalogue/import/ImportModel.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace toroxa::import
{

inline constexpr const char* kPublishedGappedAlFile = "al-gapped.csv";

/// A stock part's gap within this of a table's gap (mm) is the table's gap.
inline constexpr double kSameGap = 1e-3;

/// The AL (nH) of a set in a material whose ungapped AL is partUngapped,
/// with the gap reluctance a maker's table gives at one gap: AL in a set of
/// ungapped AL tableUngapped. 1/AL = 1/partUngapped + (1/tableAl −
/// 1/tableUngapped): the gap's own reluctance, which the material hardly
/// changes, in series with the part's core.
double CarriedOverAl(double partUngapped, double tableUngapped, double tableAl);

/// The makers' gapped AL tables, by maker, shape and material.
class PublishedGappedAlTable
{
public:
    using Key = std::tuple<std::string, std::string, std::string>;

    /// Reads the tables, columns by their header names (maker, shape,
    /// material, ungapped_al_nh, gap_mm, al_nh, source; ungapped_al_nh may
    /// be empty: the part's own ungapped AL in that material). Refused,
    /// logged with file and line and left out: an ungapped AL outside 1 to
    /// 100000 nH or other than the table's first line's, a line that breaks
    /// the rules of every AL/gap row (AlGapRules.h: a gap outside 0.005 to
    /// 10 mm, an AL outside 1 to 100000 nH, a gap named twice in one table,
    /// an AL not below the table's ungapped AL or not below the AL at the
    /// table's next smaller gap), a name that cannot be stored. False when the tables are
    /// not whole (see DataTable::Read; a missing file too).
    bool Read(const std::filesystem::path& file, ImportLog& log);
    bool Read(std::istream& in, const std::string& fileName, ImportLog& log);

    /// Applies the tables of the core's maker and shape to the core's rows,
    /// rows[first] to the end (the core's AL/gap rows, with a row without gap
    /// for each of its materials): every material of the core takes a row at
    /// each gap of one table, its own where the maker publishes one for it
    /// (the table's AL), else the table whose ungapped AL lies nearest its own
    /// (CarriedOverAl; the first of two as near). A computed row within
    /// kSameGap of a table's gap takes the table's gap and AL; the material's
    /// other gapped rows follow the table as a design reads it. The rows stay
    /// ordered by material and gap. A table without ungapped AL in a material
    /// the core does not carry is skipped with a log line. False, with the
    /// import to fail, when a table without ungapped AL has an AL not below
    /// the core's own ungapped AL in its material (refused with file and line).
    bool Apply(const CoreRow& core, std::vector<AlGapRow>& rows, std::size_t first, ImportLog& log);

    /// Logs every table no stock part used.
    void LogUnused(ImportLog& log) const;

    std::size_t Size() const { return m_tables.size(); }
    /// Rows the tables gave, and how many of them replaced a computed row.
    std::size_t RowsGiven() const { return m_given; }
    std::size_t RowsReplaced() const { return m_replaced; }

private:
    struct Point
    {
        double gap = 0; ///< mm
        double al = 0;  ///< nH
        std::string where;
        std::string source; ///< the line's source column
    };
    struct Table
    {
        std::optional<double> ungapped; ///< nH
        std::vector<Point> points;      ///< by rising gap
        bool used = false;
    };
    /// A table of the core with the ungapped AL its gap reluctance is taken
    /// against, and the materials it gives rows to.
    struct Usable
    {
        const std::string* material = nullptr;
        const Table* table = nullptr;
        double ungapped = 0; ///< nH
        std::vector<std::string> carriedTo;
    };

    /// The tables of the core's maker and shape that can give its rows; a
    /// table refused against the part's own ungapped AL clears whole.
    std::vector<Usable> UsableTables(const CoreRow& core, const std::map<std::string, double>& ungapped,
                                     ImportLog& log, bool& whole);
    /// The part-dependent check of a table's rows: every AL below the part's
    /// own ungapped AL in the table's material, every gap within the window
    /// height of a core with a centre post (windowHeight); each other is
    /// refused with its file and line.
    static bool RowsBelowPartUngapped(const Table& table, double partUngapped, const std::string& material,
                                      std::optional<double> windowHeight, ImportLog& log);
    /// Gives one material a row at each of the table's gaps (its AL in the
    /// table's material, CarriedOverAl in another); returns the gaps given.
    std::vector<double> GiveRows(const CoreRow& core, const std::string& material, double ungapped,
                                 const Usable& from, std::vector<AlGapRow>& rows, std::size_t first);

    std::map<Key, Table> m_tables;
    std::size_t m_given = 0;
    std::size_t m_replaced = 0;
};

} // namespace toroxa::import
