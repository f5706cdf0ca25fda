// The update's merge of the AL/gap rows: the rows a user entered (marked so,
// or matching no version's shipped rows) are kept as the user's unless
// today's makers' rows leave them out of line; the rows the gap model worked
// out that a kept row leaves out of line give way.

#include "catalogue/AlGapRules.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/update/CatalogueMergeSteps.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace toroxa::merge
{
namespace
{

const std::vector<std::string_view> kKey{"Manufacturer_Part_Number", "Manufacturer", "MaterialName", "Gap"};

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

bool Holds(const std::vector<std::string>& columns, std::string_view name)
{
    return std::any_of(columns.begin(), columns.end(),
                       [&](const std::string& c) { return SameName(c, name); });
}

// A row of a part read for judging: its values and its place (a rowid).
struct SPartRow
{
    SAlGapRow values;
    std::int64_t id = 0;
    bool judged = false; ///< one of the rows judged, not one they are judged against
};

// A part's rows read for judging, and its window height.
struct SPart
{
    std::string name;
    std::optional<double> windowHeight;
    std::vector<SPartRow> rows;
};

std::vector<std::pair<std::int64_t, std::string>> Refused(const SPart& part);

// The part's core's window height in today's data, as a column of a query
// over AlGap rows of alias n.
std::string WindowHeightSql()
{
    return "(SELECT c.WindowHt FROM main.core c WHERE c.Manufacturer_Part_Number = "
           "n.Manufacturer_Part_Number "
           "AND c.Manufacturer = n.Manufacturer)";
}

// The judged rows refused, each with its cause, of the rows of a query
// (part, vendor, material, gap, AL, id, judged, window height) ordered by part.
std::vector<std::pair<std::int64_t, std::string>> RefusedOfEachPart(CIDSQLDirect& db, const std::string& sql)
{
    db.ExecuteQuery(sql);
    std::vector<SPart> parts;
    while (db.Fetch())
    {
        const std::string part = db.GetColumn(2) + " " + db.GetColumn(1) + " " + db.GetColumn(3);
        if (parts.empty() || parts.back().name != part)
            parts.push_back({part, db.GetColumnDouble(8), {}});
        SPartRow row;
        row.values.gap = db.GetColumnDouble(4).value_or(0.0);
        row.values.al = db.GetColumnDouble(5).value_or(0.0);
        row.id = std::stoll(db.GetColumn(6));
        row.judged = db.GetColumn(7) == "1";
        parts.back().rows.push_back(row);
    }
    std::vector<std::pair<std::int64_t, std::string>> refused;
    for (const SPart& part : parts)
        for (auto& row : Refused(part))
            refused.push_back(std::move(row));
    return refused;
}

// The part's judged rows refused against the others, each with its cause.
std::vector<std::pair<std::int64_t, std::string>> Refused(const SPart& part)
{
    const std::vector<SPartRow>& rows = part.rows;
    std::vector<SAlGapRow> judged;
    std::vector<std::int64_t> ids;
    std::vector<SAlGapRow> followed;
    for (const SPartRow& row : rows)
    {
        (row.judged ? judged : followed).push_back(row.values);
        if (row.judged)
            ids.push_back(row.id);
    }
    std::vector<std::pair<std::int64_t, std::string>> refused;
    for (const SAlGapFault& fault : JudgeKeptRows(judged, followed, part.windowHeight))
        refused.emplace_back(ids[fault.row], part.name + " (" + AlGapRowText(judged[fault.row]) + "): " +
                                                 AlGapCause(fault, judged,
                                                            [&](std::size_t i) {
                                                                return "the row at gap " +
                                                                       FormatGeneral(judged[i].gap) + " mm";
                                                            }));
    return refused;
}

std::vector<std::string> Causes(const std::vector<std::pair<std::int64_t, std::string>>& refused)
{
    std::vector<std::string> causes;
    for (const auto& [id, cause] : refused)
        causes.push_back(cause);
    return causes;
}

} // namespace

std::vector<SAlGapFault> JudgeKeptRows(const std::vector<SAlGapRow>& kept,
                                       const std::vector<SAlGapRow>& followed,
                                       std::optional<double> windowHeight)
{
    return AlGapFaults(kept, followed, std::nullopt, windowHeight);
}

STable AlGapTable()
{
    return {kTableAlGap, "AL/gap row", "AL/gap rows", kKey,
            "o.Manufacturer || ' ' || o.Manufacturer_Part_Number || ' ' || o.MaterialName || ' at ' || " +
                FigureSql("o", "Gap") + " || ' mm'"};
}

void CMerge::KeepAlGapRows()
{
    if (!OldHas(kTableAlGap))
        return;
    const STable t = AlGapTable();
    const bool marked = OldHas(kTableAlGapOrigin);
    MarkChanged(t);
    if (marked)
    {
        // A row marked as a user's is the user's, as today's data hold it or not.
        const std::string users = " FROM old.AlGap o JOIN old.AlGapOrigin g ON " + SameKey(kKey, "g", "o") +
                                  " WHERE g.Origin = 'user'";
        m_db.ExecuteWrite("INSERT OR IGNORE INTO temp.merge_rows (rid, held) SELECT o.rowid, " +
                          KeyHeldSql(t) + users);
        m_db.ExecuteWrite("UPDATE temp.merge_rows SET versions = 0 WHERE rid IN (SELECT o.rowid" + users +
                          ")");
    }
    m_db.ExecuteWrite(
        "CREATE TEMP TABLE merge_parts AS SELECT DISTINCT o.Manufacturer_Part_Number p, "
        "o.Manufacturer m, o.MaterialName t FROM temp.merge_rows r JOIN old.AlGap o ON o.rowid = "
        "r.rid WHERE r.versions = 0");
    m_db.ExecuteWrite("CREATE INDEX temp.merge_parts_key ON merge_parts (p, m, t)");
    RefuseOutOfLine(t);
    NameRows(t);
    MarkReturned(t);
    WriteUserRows(t);
    MarkUserOrigins(marked);
    DropComputedOutOfLine();
}

// A user's row is judged against the part's makers' rows, its AL without gap
// and its core's window height in today's data, and the user's other rows.
void CMerge::RefuseOutOfLine(const STable& t)
{
    const std::vector<std::pair<std::int64_t, std::string>> refused = RefusedOfEachPart(
        m_db,
        "SELECT n.Manufacturer_Part_Number, n.Manufacturer, n.MaterialName, n.Gap, n.ALValue, r.rid, 1, " +
            WindowHeightSql() +
            " FROM temp.merge_rows r JOIN old.AlGap n ON n.rowid = r.rid WHERE r.versions = 0 UNION ALL "
            "SELECT n.Manufacturer_Part_Number, n.Manufacturer, n.MaterialName, n.Gap, n.ALValue, 0, 0, " +
            WindowHeightSql() +
            " FROM main.AlGap n JOIN temp.merge_parts k ON k.p = n.Manufacturer_Part_Number AND k.m = "
            "n.Manufacturer AND k.t = n.MaterialName WHERE n.Gap = 0 OR EXISTS (SELECT 1 FROM "
            "main.AlGapOrigin g WHERE " +
            SameKey(kKey, "g", "n") + " AND g.Origin = 'maker') ORDER BY 1, 2, 3, 4");
    for (const auto& [rid, cause] : refused)
        m_db.ExecuteWrite("UPDATE temp.merge_rows SET versions = -1 WHERE rid = ?", {rid});
    // The line names the first few with their reasons, the report every one.
    const std::vector<std::string> causes = Causes(refused);
    std::string named;
    for (std::size_t i = 0; i < causes.size() && i < 4; ++i)
        named += (i == 0 ? "" : "; ") + causes[i];
    Tell("left out " + CountText(static_cast<long long>(refused.size()), t.one, t.what) +
             " you entered that the AL/gap rules refuse with today's makers' rows and cores: " + named +
             (causes.size() > 4 ? "; ..." : ""),
         "AL/gap rows you entered, left out as the AL/gap rules refuse them with today's makers' rows and "
         "cores",
         causes);
}

// The kept rows marked as the user's, by the columns the origins of both
// catalogues have; the AL the mark is for where today's origins hold it.
void CMerge::MarkUserOrigins(bool marked)
{
    const std::vector<std::string> columns = ColumnsOf("main", kTableAlGapOrigin);
    const std::vector<std::string> oldColumns =
        marked ? ColumnsOf("old", kTableAlGapOrigin) : std::vector<std::string>{};
    std::string names;
    std::string values;
    for (const std::string& column : columns)
    {
        std::string value = "NULL";
        if (Holds({kKey.begin(), kKey.end()}, column))
            value = "o." + column;
        else if (SameName(column, "Origin"))
            value = "'user'";
        else if (SameName(column, "ALValue"))
            value = "o.ALValue";
        else if (Holds(oldColumns, column))
            value = "g." + column;
        if (SameName(column, "Source"))
            value = "COALESCE(" + value + ", '')";
        names += (names.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + value;
    }
    const std::string rows = " FROM temp.merge_rows r JOIN old.AlGap o ON o.rowid = r.rid";
    m_db.ExecuteWrite("DELETE FROM main.AlGapOrigin WHERE rowid IN (SELECT g.rowid" + rows +
                      " JOIN main.AlGapOrigin g ON " + SameKey(kKey, "g", "o") + " WHERE r.versions = 0)");
    m_db.ExecuteWrite(
        "INSERT INTO main.AlGapOrigin (" + names + ") SELECT " + values + rows +
        (marked ? " LEFT JOIN old.AlGapOrigin g ON " + SameKey(kKey, "g", "o") : std::string()) +
        " WHERE r.versions = 0");
}

// The rows the gap model worked out are judged against the rows designs
// follow, the kept ones among them; those left out of line give way. Only a
// part with a kept row and a row of the gap model is read: a part of the
// user's own, whose rows are all kept, has none to leave out.
void CMerge::DropComputedOutOfLine()
{
    const STable t = AlGapTable();
    // The parts of the gap model's rows, of today's data alone, are few
    // beside the user's: a pass over the origins finds them.
    const std::vector<std::pair<std::int64_t, std::string>> refused = RefusedOfEachPart(
        m_db, "SELECT n.Manufacturer_Part_Number, n.Manufacturer, n.MaterialName, n.Gap, n.ALValue, n.rowid, "
              "CASE WHEN g.Origin = 'model' AND n.Gap <> 0 THEN 1 ELSE 0 END, " +
                  WindowHeightSql() +
                  " FROM (SELECT DISTINCT Manufacturer_Part_Number p, Manufacturer m, MaterialName t FROM "
                  "main.AlGapOrigin WHERE Origin = 'model' AND Gap <> 0) x JOIN temp.merge_parts k ON k.p = "
                  "x.p AND k.m = x.m AND k.t = x.t JOIN main.AlGap n ON k.p = n.Manufacturer_Part_Number AND "
                  "k.m = n.Manufacturer AND k.t = n.MaterialName LEFT JOIN main.AlGapOrigin g ON " +
                  SameKey(kKey, "g", "n") + " ORDER BY 1, 2, 3, 4");
    for (const auto& [rowid, cause] : refused)
    {
        m_db.ExecuteWrite(
            "DELETE FROM main.AlGapOrigin WHERE rowid IN (SELECT g.rowid FROM main.AlGap n JOIN "
            "main.AlGapOrigin g ON " +
                SameKey(kKey, "g", "n") + " WHERE n.rowid = ?)",
            {rowid});
        m_db.ExecuteWrite("DELETE FROM main.AlGap WHERE rowid = ?", {rowid});
    }
    Tell(
        "left out " + CountText(static_cast<long long>(refused.size()), t.one, t.what) +
            " the gap model worked out that your rows leave out of line (designs work the gaps out from your "
            "rows)",
        "AL/gap rows of the gap model left out as your rows leave them out of line", Causes(refused));
}

} // namespace toroxa::merge
