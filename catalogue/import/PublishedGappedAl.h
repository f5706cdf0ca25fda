#pragma once
// Gapped AL of core sets as their makers publish it: per maker, shape and
// material a table of AL against the total air gap. Where a stock part has
// such a table, its AL/gap rows at the table's gaps are the maker's (in the
// table's material) or carry the table's gap reluctance over to the part's
// other materials, in place of the gapped-core model's.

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

/// The gaps a table may name, mm: from a ground face's flatness to the
/// widest spacer a set takes.
inline constexpr double kTableGapMin = 0.005;
inline constexpr double kTableGapMax = 10;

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
    /// logged with file and line and left out: a gap outside kTableGapMin to
    /// kTableGapMax, an AL outside 1 to 100000 nH, an ungapped AL other than
    /// the table's first line's, an AL not below the table's ungapped AL, an
    /// AL not below the AL at the table's next smaller gap, a gap named twice
    /// in one table, a name that cannot be stored. False when the tables are
    /// not whole (see DataTable::Read; a missing file too).
    bool Read(const std::filesystem::path& file, ImportLog& log);
    bool Read(std::istream& in, const std::string& fileName, ImportLog& log);

    /// Applies every table of the core's maker and shape to the core's rows,
    /// rows[first] to the end (the core's AL/gap rows, with a row without gap
    /// for each of its materials): for every material of the core, a row at
    /// each of the table's gaps: the table's AL in the table's material,
    /// CarriedOverAl in the others (a table in the row's own material first;
    /// a gap one table gave is not given again). A computed row within
    /// kSameGap of a table's gap takes the table's gap and AL. The rows stay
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
    std::map<Key, Table> m_tables;
    std::size_t m_given = 0;
    std::size_t m_replaced = 0;
};

} // namespace toroxa::import
