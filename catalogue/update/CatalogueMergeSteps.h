#pragma once
// The steps of the update's merge (CatalogueMerge.h), shared by its files.
//
// Of each table, the old catalogue's rows the new one (today's shipped data)
// does not hold as they are go to temp.merge_rows (rid: the row's rowid in
// old), each with the versions of the shipped data that held it, as the
// history of the shipped rows tells by the hash of its values: 0 for a row no
// version shipped (the user's), -1 for a user's row the update leaves out.
// A row is held at its key (STable::key) in the new catalogue or not
// (temp.merge_rows.held).

#include "catalogue/AlGapRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;
class CShippedRows;

namespace merge
{

/// A table as the merge takes it.
struct STable
{
    std::string_view table;
    std::string_view one;              ///< a record, as lines name it ("core")
    std::string_view what;             ///< its records, as lines name them ("cores")
    std::vector<std::string_view> key; ///< a record's key: the columns that name it
    std::string label;                 ///< SQL naming a record of alias o
    /// SQL: whether row n of the new catalogue is the record of old row o;
    /// empty when the same key tells it.
    std::string sameRecord = {};
};

/// The tables whose records the merge keys by their key alone, in the order
/// it merges them.
const std::vector<STable>& RecordTables();
/// The insulation materials, by name, and their thicknesses, by their
/// material's name (KeepInsulations).
STable InsulationMaterials();
STable InsulationThicknesses();
/// The AL/gap rows (KeepAlGapRows).
STable AlGapTable();

/// The faults of a part's kept rows judged against the rows designs follow
/// of the part (its makers' rows and the AL without gap) and its window
/// height (mm; none where today's data hold no core of the part).
std::vector<SAlGapFault> JudgeKeptRows(const std::vector<SAlGapRow>& kept,
                                       const std::vector<SAlGapRow>& followed,
                                       std::optional<double> windowHeight);

/// A value of alias's column as lines and the report give it (SQL): a number
/// as the catalogue's figures are written ("0.45", "99", "3000000"), a text
/// as it is.
std::string FigureSql(std::string_view alias, std::string_view column);

/// Whether the new catalogue holds the key of old row o (SQL).
std::string KeyHeldSql(const STable& t);

/// "n.a = o.a AND n.b = o.b" over columns.
std::string SameKey(const std::vector<std::string_view>& key, std::string_view left, std::string_view right);

class CMerge
{
public:
    CMerge(CIDSQLDirect& db, const CShippedRows& history);

    bool OldHas(std::string_view table);
    /// The column names of a table of a schema ("main", "old").
    std::vector<std::string> ColumnsOf(std::string_view schema, std::string_view table);

    /// Fills temp.merge_rows with the table's old rows the new catalogue does
    /// not hold as they are, each with the versions that shipped it.
    void MarkChanged(const STable& t);
    /// Names the user's rows kept (new ones by count, changed ones with both
    /// values) and the earlier shipped rows that give way (a line for the
    /// table, each row in the report).
    void NameRows(const STable& t);
    /// Writes the user's rows in place of the new catalogue's at their key.
    void WriteUserRows(const STable& t);
    /// Notes today's shipped rows of the table whose key the old catalogue
    /// lacks where a version shipped the row (or its name, of which the old
    /// catalogue holds no row), before the user's rows join them.
    void MarkReturned(const STable& t);
    /// Names the rows noted that the old catalogue's own version shipped:
    /// records the user deleted, which come back with today's values (a line
    /// for each table, each row in the report). The old catalogue's version
    /// is told by its rows that earlier versions shipped (MarkChanged).
    void NameReturned();

    void KeepInsulations();
    void KeepAlGapRows();
    /// Carries into the new catalogue, as they are, the tables (with their
    /// rows), views, indexes and triggers of the catalogue's owner, and the
    /// columns the owner added to a catalogue table (with their values, each
    /// on its record); a line names them. Throws, naming each and why, when
    /// one cannot be kept. The merge's last step: the owner's triggers fire
    /// on none of its writes.
    void KeepOwnersOwn();

    /// Adds a line, and the report's section of rows, when rows is not empty.
    void Tell(const std::string& line, const std::string& heading, const std::vector<std::string>& rows);
    /// The report's text: every record the lines name (empty when none).
    std::string ReportText();

    std::vector<std::string> lines;

private:
    void RefuseOutOfLine(const STable& t);
    void MarkUserOrigins(bool marked);
    void DropComputedOutOfLine();
    std::vector<std::string> ReadLabels(const std::string& sql);

    /// A shipped row of today's the old catalogue lacks: the versions that
    /// shipped it (or its name), its rowid in main, its name and values.
    struct SReturnedRow
    {
        std::uint32_t versions = 0;
        std::int64_t rid = 0;
        std::string label;
        std::string values;
    };
    struct SReturned
    {
        std::string table;
        std::string one;
        std::string what;
        std::vector<SReturnedRow> rows;
    };

    CIDSQLDirect& m_db;
    const CShippedRows& m_history;
    std::vector<std::string> m_report;
    /// The versions the old catalogue may be of: those that shipped every
    /// row of it an earlier version shipped and today's data changed.
    std::uint32_t m_oldVersions = 0;
    std::vector<SReturned> m_returned;
};

} // namespace merge
} // namespace toroxa
