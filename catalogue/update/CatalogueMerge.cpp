/*
 * Carries the user's rows of the catalogue attached as "old" into main, one table at a time, and
 * builds the summary lines and the report of what was done. For each table, MarkChanged fills
 * temp.merge_rows with the old rows that main lacks and with the versions that shipped each one.
 * NameRows, MarkReturned and WriteUserRows then read that table. Each MarkChanged clears it, so
 * the steps for one table must finish before the next table starts. m_oldVersions narrows over
 * every marked row of every table, and NameReturned reads it last. All SQL is built as text from
 * an STable's key, label and the schema's columns.
 */
#include "catalogue/update/CatalogueMerge.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/update/CatalogueMergeSteps.h"
#include "catalogue/update/ShippedRows.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{
namespace merge
{
namespace
{

// Names told in a line; the report holds them all.
constexpr std::size_t kNamed = 8;

// Puts prefix before each name and joins them with ", ". For example, {"A","B"} with "o." gives
// "o.A, o.B", and an empty list gives "".
std::string Join(const std::vector<std::string_view>& names, std::string_view prefix)
{
    std::string text;
    for (std::string_view name : names)
        text += (text.empty() ? "" : ", ") + std::string(prefix) + std::string(name);
    return text;
}

// Gives the column names in the order the schema defines them, so the INSERT column list and the
// SELECT list that WriteUserRows builds from two calls line up.
std::vector<std::string_view> Columns(std::string_view table)
{
    std::vector<std::string_view> names;
    for (const CColumnDef& column : FindCatalogueTable(table)->columns)
        names.push_back(column.name);
    return names;
}

// Gives the table's columns that are not in its key, in schema order. These are the values that
// are compared, shown and reported.
std::vector<std::string_view> ValueColumns(const STable& t)
{
    std::vector<std::string_view> values;
    for (std::string_view column : Columns(t.table))
        if (std::find(t.key.begin(), t.key.end(), column) == t.key.end())
            values.push_back(column);
    return values;
}

// The whole row the same: the key's columns equal, the others alike or both NULL.
std::string SameRow(const STable& t, std::string_view left, std::string_view right)
{
    // Key columns are compared with "=" and value columns with IS, so a NULL value matches NULL. A
    // NULL key column never matches. For the key {"A"} and the value B this gives "n.A = o.A AND
    // n.B IS o.B".
    std::string text = SameKey(t.key, left, right);
    for (std::string_view column : ValueColumns(t))
        text += " AND " + std::string(left) + "." + std::string(column) + " IS " + std::string(right) + "." +
                std::string(column);
    return text;
}

// Shows a NULL value as the text 'empty', so the concatenated text does not become NULL.
std::string Value(std::string_view alias, std::string_view column)
{
    return "ifnull(" + FigureSql(alias, column) + ", 'empty')";
}

// "WindowHt 99 (<other> 21.3); ..." over the values of o that n holds otherwise.
std::string DifferenceSql(const STable& t, std::string_view word)
{
    // Doubles each quote so the word can sit inside a SQL string literal.
    std::string other;
    for (const char c : word)
        other += c == '\'' ? std::string("''") : std::string(1, c);
    // Each differing column adds "; Col old (word new)" and each equal column adds ''. substr(…,
    // 3) then drops the leading "; ". For example, "; A 1 (now 2)" becomes "A 1 (now 2)". A table
    // with no value columns gives ''.
    std::string text;
    for (std::string_view column : ValueColumns(t))
        text += (text.empty() ? "" : " || ") + std::string("CASE WHEN o.") + std::string(column) + " IS n." +
                std::string(column) + " THEN '' ELSE '; " + std::string(column) + " ' || " +
                Value("o", column) + " || ' (" + other + " ' || " + Value("n", column) + " || ')' END";
    return text.empty() ? "''" : "substr(" + text + ", 3)";
}

// "BMax 0.4, Br 0.1" over the values of o.
std::string ValuesSql(const STable& t)
{
    // The first column opens the literal with "'", and each later one begins with "', ". With no
    // value columns the result is ''.
    std::string text;
    for (std::string_view column : ValueColumns(t))
        text += (text.empty() ? "'" : " || ', ") + std::string(column) + " ' || " + Value("o", column);
    return text.empty() ? "''" : text;
}

std::string Rows(const STable& t)
{
    // Selects the old rows marked for this table. r.rid is the old table's rowid, so the alias o
    // is each marked old row.
    return " FROM temp.merge_rows r JOIN old." + std::string(t.table) + " o ON o.rowid = r.rid";
}

std::string Listed(const std::vector<std::string>& names, std::size_t count)
{
    // Names at most kNamed entries. ", ..." is added when count is larger than the number shown.
    // For example, 10 names with a count of 10 show 8 names followed by ", ...".
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    return text + (count > std::min(names.size(), kNamed) ? ", ..." : "");
}

std::string Count(std::size_t n, const STable& t)
{
    return CountText(static_cast<long long>(n), t.one, t.what);
}

// The label of a row of main: the table's label over main's rows (a label
// that looks a value up in old, as a thickness's material, looks in main).
std::string LabelInMain(const STable& t)
{
    // Replaces every "old." with "main.". The search resumes at the replaced spot, and "main."
    // holds no "old.", so the loop ends. "FROM old.InsulationMaterial" becomes "FROM
    // main.InsulationMaterial".
    std::string label = t.label;
    for (std::size_t at = label.find("old."); at != std::string::npos; at = label.find("old.", at))
        label.replace(at, 4, "main.");
    return label;
}

} // namespace

std::string FigureSql(std::string_view alias, std::string_view column)
{
    // The catalogue stores a figure to six significant digits (CatalogueNumber):
    // "%.15g" gives them as FormatGeneral does, "99" where a real's text is
    // "99.0", and writes out a frequency of "3000000" that "%g" gives as "3e+06".
    const std::string c = std::string(alias) + "." + std::string(column);
    // Text columns pass through unchanged. Only real values are reformatted.
    return "CASE WHEN typeof(" + c + ") = 'real' THEN printf('%.15g', " + c + ") ELSE " + c + " END";
}

std::string KeyHeldSql(const STable& t)
{
    // True when main holds a row with the key of the old row o. This becomes merge_rows.held.
    return "EXISTS (SELECT 1 FROM main." + std::string(t.table) + " n WHERE " + SameKey(t.key, "n", "o") +
           ")";
}

std::string SameKey(const std::vector<std::string_view>& key, std::string_view left, std::string_view right)
{
    // Key columns are joined by " AND " with "=". For example, {"Name","Manufacturer"} gives
    // "n.Name = o.Name AND n.Manufacturer = o.Manufacturer".
    std::string text;
    for (std::string_view column : key)
        text += (text.empty() ? "" : " AND ") + std::string(left) + "." + std::string(column) + " = " +
                std::string(right) + "." + std::string(column);
    return text;
}

const std::vector<STable>& RecordTables()
{
    // Built once on the first call. Each entry gives the table, the singular and plural words for
    // counts, the key columns, and a SQL label over the alias o. MergeUserCatalogue merges the
    // tables in this order.
    static const std::vector<STable> tables = {
        {kTableVendor, "vendor", "vendors", {"VendorName"}, "o.VendorName"},
        {kTableMagmaterial,
         "material",
         "materials",
         {"Name", "Manufacturer"},
         "o.Name || ' (' || o.Manufacturer || ')'"},
        {kTableCoreLossData,
         "core loss figure",
         "core loss figures",
         {"MagneticMaterialName", "Manufacturer", "Frequency", "Bvalues"},
         "o.MagneticMaterialName || ' (' || o.Manufacturer || ') at ' || " + FigureSql("o", "Frequency") +
             " || ' Hz, ' || " + FigureSql("o", "Bvalues") + " || ' T'"},
        {kTableMaterialProperties,
         "material's engineering data",
         "materials' engineering data",
         {"Name", "Manufacturer"},
         "o.Name || ' (' || o.Manufacturer || ')'"},
        {kTableLossTemperatureShape,
         "loss temperature shape",
         "loss temperature shapes",
         {"Name", "Manufacturer", "Frequency", "FluxDensity"},
         "o.Name || ' (' || o.Manufacturer || ') at ' || " + FigureSql("o", "Frequency") + " || ' Hz, ' || " +
             FigureSql("o", "FluxDensity") + " || ' T'"},
        {kTableCore,
         "core",
         "cores",
         {"Manufacturer_Part_Number", "Manufacturer"},
         "o.Manufacturer_Part_Number || ' (' || o.Manufacturer || ')'"},
        {kTablePartNumMaterialMap,
         "part-to-material mapping",
         "part-to-material mappings",
         {"Part_Num", "Material_Name", "Manufacturer"},
         "o.Part_Num || ' in ' || o.Material_Name || ' (' || o.Manufacturer || ')'"},
        {kTableBobbin,
         "bobbin",
         "bobbins",
         {"Bobin_Part_number", "Manufacturer_Part_Number"},
         "o.Bobin_Part_number || ' of ' || o.Manufacturer_Part_Number"},
        {kTableWireDetails,
         "wire",
         "wires",
         {"Wire_Gauge_Number", "WireType"},
         "o.WireType || ' ' || o.Wire_Gauge_Number"},
    };
    return tables;
}

STable InsulationMaterials()
{
    // Kept out of RecordTables because KeepInsulations merges it under its own key rules.
    return {kTableInsulationMaterial,
            "insulation material",
            "insulation materials",
            {"Material_Name"},
            "o.Material_Name"};
}

STable InsulationThicknesses()
{
    // A user's material takes a key of its own in the new catalogue.
    return {kTableInsulationThickness,
            "insulation thickness",
            "insulation thicknesses",
            {"ThicknessFK", "Thickness"},
            "(SELECT m.Material_Name FROM old.InsulationMaterial m WHERE m.ThicknessPK = o.ThicknessFK) || ' "
            "' || " +
                FigureSql("o", "Thickness") + " || ' mm'",
            "n.Thickness IS o.Thickness AND (SELECT m.Material_Name FROM main.InsulationMaterial m WHERE "
            "m.ThicknessPK = n.ThicknessFK) = (SELECT m.Material_Name FROM old.InsulationMaterial m WHERE "
            "m.ThicknessPK = o.ThicknessFK)"};
}

// One bit for each version the history knows. For 3 versions, (1 << 3) - 1 = 7 (binary 111).
// MarkChanged then ANDs it down to the versions that shipped every marked row.
CMerge::CMerge(CIDSQLDirect& db, const CShippedRows& history)
    : m_db(db), m_history(history),
      m_oldVersions(static_cast<std::uint32_t>((std::uint64_t{1} << history.Versions().size()) - 1))
{
    // One row per old row that main lacks. rid is its old rowid. versions is the bit mask of
    // versions that shipped it, where 0 marks a user's row. held is 1 when main has a row with its
    // key.
    m_db.ExecuteWrite("CREATE TEMP TABLE merge_rows (rid INTEGER PRIMARY KEY, versions INTEGER NOT NULL "
                      "DEFAULT 0, held INTEGER NOT NULL)");
    // Holds the shipped names that MarkChanged found, so the second query reads only rows of those
    // names.
    m_db.ExecuteWrite("CREATE TEMP TABLE merge_names (name TEXT PRIMARY KEY)");
}

bool CMerge::OldHas(std::string_view table)
{
    return CatalogueHasTable(m_db, table, "old");
}

std::vector<std::string> CMerge::ColumnsOf(std::string_view schema, std::string_view table)
{
    m_db.ExecuteQuery("SELECT name FROM pragma_table_info(?, ?)", {std::string(table), std::string(schema)});
    std::vector<std::string> names;
    while (m_db.Fetch())
        names.push_back(m_db.GetColumn(1));
    return names;
}

std::vector<std::string> CMerge::ReadLabels(const std::string& sql)
{
    m_db.ExecuteQuery(sql);
    std::vector<std::string> labels;
    while (m_db.Fetch())
        labels.push_back(m_db.GetColumn(1));
    return labels;
}

// Clears and refills merge_rows for this table. It must run before NameRows, MarkReturned and
// WriteUserRows for the same table.
void CMerge::MarkChanged(const STable& t)
{
    const std::string table(t.table);
    // Drops the previous table's marks. The columns left at their defaults (versions = 0) mean
    // "the user's" until a shipped version is found below.
    m_db.ExecuteWrite("DELETE FROM temp.merge_rows");
    // Only old rows that have no identical row in main are taken. A row that today's data already
    // hold unchanged needs nothing carried over.
    m_db.ExecuteWrite("INSERT INTO temp.merge_rows (rid, held) SELECT o.rowid, " + KeyHeldSql(t) +
                      " FROM old." + table + " o WHERE NOT EXISTS (SELECT 1 FROM main." + table +
                      " n WHERE " + SameRow(t, "n", "o") + ")");
    // Only the rows of a name some version shipped are hashed, and only rows
    // some version shipped are marked, so that a large catalogue of a user's
    // own parts reads and writes little here.
    const std::string name = ValueTextSql("o", NameColumn(t.table));
    // The query's rows are all read into names before any write, because the connection runs one
    // statement at a time.
    m_db.ExecuteQuery("SELECT DISTINCT " + name + Rows(t));
    std::vector<std::string> names;
    while (m_db.Fetch())
        if (std::string text = m_db.GetColumn(1); m_history.VersionsOfName(t.table, RowHash(text)))
            names.push_back(std::move(text));
    m_db.ExecuteWrite("DELETE FROM temp.merge_names");
    for (const std::string& shippedName : names)
        m_db.ExecuteWrite("INSERT INTO temp.merge_names (name) VALUES (?)", {shippedName});
    // Each row's full text is hashed and looked up. A row counts as shipped only when some version
    // shipped exactly that text.
    m_db.ExecuteQuery("SELECT r.rid, " + RowTextSql(t.table, "o") + Rows(t) + " WHERE " + name +
                      " IN (SELECT name FROM temp.merge_names)");
    std::vector<std::pair<std::int64_t, std::uint32_t>> shipped;
    while (m_db.Fetch())
        if (const std::uint32_t versions = m_history.VersionsOf(t.table, RowHash(m_db.GetColumn(2))))
            shipped.emplace_back(std::stoll(m_db.GetColumn(1)), versions);
    for (const auto& [rid, versions] : shipped)
    {
        // Intersects with each shipped row's versions. For example, 7 & 6 = 6. If the rows share
        // no version, the mask becomes 0 and NameReturned then names none.
        m_oldVersions &= versions;
        m_db.ExecuteWrite("UPDATE temp.merge_rows SET versions = ? WHERE rid = ?",
                          {static_cast<std::int64_t>(versions), rid});
    }
}

// Looks for main rows whose key the old catalogue lacks, meaning records today's data hold that
// the user's catalogue did not. A row is kept only when a version shipped it, so the user once had
// it and deleted it.
void CMerge::MarkReturned(const STable& t)
{
    const std::string table(t.table);
    const std::string_view name = NameColumn(t.table);
    // Becomes 1 when the old catalogue holds no row of that name at all, and then the name's
    // versions are added as well.
    const std::string nameGone = "NOT EXISTS (SELECT 1 FROM old." + table + " x WHERE x." +
                                 std::string(name) + " = o." + std::string(name) + ")";
    // The columns are rowid, row text, name text, nameGone, a label drawn from main, and today's
    // values. MarkReturned reads them as 1 to 6.
    m_db.ExecuteQuery("SELECT o.rowid, " + RowTextSql(t.table, "o") + ", " + ValueTextSql("o", name) + ", " +
                      nameGone + ", " + LabelInMain(t) + ", " + ValuesSql(t) + " FROM main." + table +
                      " o WHERE NOT EXISTS (SELECT 1 FROM old." + table + " x WHERE " +
                      SameKey(t.key, "x", "o") + ") ORDER BY o.rowid");
    SReturned returned{table, std::string(t.one), std::string(t.what), {}};
    while (m_db.Fetch())
    {
        std::uint32_t versions = m_history.VersionsOf(t.table, RowHash(m_db.GetColumn(2)));
        // A record whose values today's data changed is told by its name.
        if (m_db.GetColumn(4) == "1")
            versions |= m_history.VersionsOfName(t.table, RowHash(m_db.GetColumn(3)));
        if (versions != 0)
            returned.rows.push_back(
                {versions, std::stoll(m_db.GetColumn(1)), m_db.GetColumn(5), m_db.GetColumn(6)});
    }
    // Tables with no such rows add no entry, so NameReturned only visits tables that have
    // something to report.
    if (!returned.rows.empty())
        m_returned.push_back(std::move(returned));
}

// Runs after every table and KeepAlGapRows, because it needs the final m_oldVersions and needs to
// see rows that the AL/gap step has already deleted from main.
void CMerge::NameReturned()
{
    // None when the old catalogue's rows hold no one version's.
    if (m_oldVersions == 0)
        return;
    for (const SReturned& returned : m_returned)
    {
        std::vector<std::string> labels;
        std::vector<std::string> named;
        for (const SReturnedRow& row : returned.rows)
        {
            // Skips a row unless every version that could have made the old catalogue shipped it
            // too. For example, with m_oldVersions = 6, versions 7 passes and versions 4 is
            // skipped.
            if ((row.versions & m_oldVersions) != m_oldVersions)
                continue;
            // A row of the gap model today's kept rows left out of line is gone again.
            m_db.ExecuteQuery("SELECT 1 FROM main." + returned.table + " WHERE rowid = ?", {row.rid});
            // Reads the query to its end before the next statement is run.
            const bool held = m_db.Fetch();
            while (held && m_db.Fetch())
            {
            }
            if (!held)
                continue;
            labels.push_back(row.label);
            named.push_back(row.label + " (" + row.values + ")");
        }
        // Calls Tell even when every row was skipped. Tell then writes nothing, because named is
        // empty.
        Tell("brought back " + CountText(static_cast<long long>(named.size()), returned.one, returned.what) +
                 " deleted from your catalogue that its shipped data held, with today's values (delete "
                 "again what you do not want): " +
                 Listed(labels, labels.size()),
             returned.what + " deleted from your catalogue that its shipped data held, brought back with "
                             "today's values",
             named);
    }
}

void CMerge::Tell(const std::string& line, const std::string& heading, const std::vector<std::string>& rows)
{
    // An empty list adds neither the summary line nor the report heading.
    if (rows.empty())
        return;
    // An empty line adds only the report section, as NameRows does for the replaced and dropped
    // rows.
    if (!line.empty())
        lines.push_back(line);
    m_report.push_back(heading + ":");
    for (const std::string& row : rows)
        m_report.push_back("  " + row);
}

void CMerge::NameRows(const STable& t)
{
    const std::string what(t.what);
    const std::string table(t.table);
    // Rows of the user's own whose key main lacks. They are added as new rows.
    const std::string kept = Rows(t) + " WHERE r.versions = 0 AND r.held = 0";
    m_db.ExecuteQuery("SELECT COUNT(*)" + kept);
    // Reads the whole result before ReadLabels runs its own query, which fetches at most kNamed
    // labels.
    const std::size_t count = m_db.Fetch() ? std::stoull(m_db.GetColumn(1)) : 0;
    while (m_db.Fetch())
    {
    }
    if (count > 0)
        lines.push_back("kept " + Count(count, t) + ": " +
                        Listed(ReadLabels("SELECT " + t.label + kept + " ORDER BY o.rowid LIMIT " +
                                          std::to_string(kNamed)),
                               count));

    // Pairs each marked old row with the main row of the same key, which gives DifferenceSql both
    // o and n.
    const std::string atKey = Rows(t) + " JOIN main." + table + " n ON " + SameKey(t.key, "n", "o");
    // The user's rows whose key today's data hold with other values. WriteUserRows replaces those
    // main rows.
    const std::vector<std::string> changed = ReadLabels(
        "SELECT " + t.label + " || ': ' || " + DifferenceSql(t, "today's shipped data:") + atKey +
        " WHERE r.versions = 0 AND r.held = 1 AND NOT (" + SameRow(t, "n", "o") + ") ORDER BY o.rowid");
    Tell("kept " + Count(changed.size(), t) +
             " as you entered where today's shipped data differ (the report names both values): " +
             Listed(changed, changed.size()),
         "Kept as you entered them, " + what + " today's shipped data hold otherwise", changed);

    // The earlier shipped rows that give way: changed, or no longer shipped.
    std::uint32_t versions = 0;
    std::vector<std::string> replaced;
    // Earlier shipped rows whose key main still holds. Today's row stays, and the old values are
    // reported.
    m_db.ExecuteQuery("SELECT r.versions, " + t.label + " || ': ' || " + DifferenceSql(t, "now") + atKey +
                      " WHERE r.versions > 0 AND r.held = 1 ORDER BY o.rowid");
    while (m_db.Fetch())
    {
        versions |= static_cast<std::uint32_t>(std::stoul(m_db.GetColumn(1)));
        replaced.push_back(m_db.GetColumn(2));
    }
    std::vector<std::string> dropped;
    // Earlier shipped rows whose key main lacks. They are not carried over, and only their values
    // are reported. versions -1 from the AL/gap step is excluded by "> 0".
    m_db.ExecuteQuery("SELECT r.versions, " + t.label + " || ' (' || " + ValuesSql(t) + " || ')'" + Rows(t) +
                      " WHERE r.versions > 0 AND r.held = 0 ORDER BY o.rowid");
    while (m_db.Fetch())
    {
        versions |= static_cast<std::uint32_t>(std::stoul(m_db.GetColumn(1)));
        dropped.push_back(m_db.GetColumn(2));
    }
    if (replaced.empty() && dropped.empty())
        return;
    lines.push_back(Count(replaced.size() + dropped.size(), t) + " of the shipped data of " +
                    m_history.Names(versions) + " gave way to today's: " + std::to_string(replaced.size()) +
                    " now with today's values, " + std::to_string(dropped.size()) +
                    " no longer shipped (the report names each)");
    Tell({}, what + " of earlier shipped data that now hold today's values (old value, now)", replaced);
    Tell({}, what + " of earlier shipped data no longer shipped (with their values)", dropped);
}

// Writes only rows with versions 0. Shipped rows (versions above 0) and rows marked -1 are left
// out.
void CMerge::WriteUserRows(const STable& t)
{
    const std::string table(t.table);
    // Deletes today's rows at the user's keys first, so the insert below does not add a second row
    // with the same key.
    m_db.ExecuteWrite("DELETE FROM main." + table + " WHERE rowid IN (SELECT n.rowid" + Rows(t) +
                      " JOIN main." + table + " n ON " + SameKey(t.key, "n", "o") +
                      " WHERE r.versions = 0 AND r.held = 1)");
    // Copies all the schema's columns, rowid excepted, from the old row to main in the same order.
    m_db.ExecuteWrite("INSERT INTO main." + table + " (" + Join(Columns(t.table), "") + ") SELECT " +
                      Join(Columns(t.table), "o.") + Rows(t) + " WHERE r.versions = 0");
}

// Materials are merged before thicknesses, so the thicknesses' join on main.InsulationMaterial by
// name can find the materials just added.
void CMerge::KeepInsulations()
{
    const STable materials = InsulationMaterials();
    MarkChanged(materials);
    NameRows(materials);
    MarkReturned(materials);
    // A material of the user's own takes the next free key; one that today's
    // data also hold keeps today's key and takes the user's strength.
    m_db.ExecuteQuery("SELECT o.ThicknessPK" + Rows(materials) +
                      " WHERE r.versions = 0 AND r.held = 0 ORDER BY o.ThicknessPK");
    // The user's new materials, in the order of their old keys. They are renumbered after main's
    // largest key.
    std::vector<std::int64_t> kept;
    while (m_db.Fetch())
        kept.push_back(std::stoll(m_db.GetColumn(1)));
    m_db.ExecuteQuery("SELECT COALESCE(MAX(ThicknessPK), 0) FROM main.InsulationMaterial");
    // For example, if main's largest key is 12 and the old keys are 3 and 7, the materials become
    // 13 and 14. An empty table starts from 0.
    std::int64_t key = m_db.Fetch() ? std::stoll(m_db.GetColumn(1)) : 0;
    while (m_db.Fetch())
    {
    }
    for (const std::int64_t oldKey : kept)
        m_db.ExecuteWrite(
            "INSERT INTO main.InsulationMaterial (Material_Name, Breakdown_Strength, ThicknessPK) "
            "SELECT Material_Name, Breakdown_Strength, ? FROM old.InsulationMaterial WHERE "
            "ThicknessPK = ?",
            {++key, oldKey});
    // Sets each user's material (versions 0) to the user's strength by name. This covers materials
    // that today's data also hold, which keep today's key.
    m_db.ExecuteWrite("UPDATE main.InsulationMaterial SET Breakdown_Strength = (SELECT o.Breakdown_Strength" +
                      Rows(materials) +
                      " WHERE r.versions = 0 AND o.Material_Name = InsulationMaterial.Material_Name) WHERE "
                      "Material_Name IN (SELECT o.Material_Name" +
                      Rows(materials) + " WHERE r.versions = 0)");

    // The thicknesses, by their material's name.
    const STable thicknesses = InsulationThicknesses();
    MarkChanged(thicknesses);
    NameRows(thicknesses);
    MarkReturned(thicknesses);
    // The old key is mapped to main's key through the material's name. A thickness that main
    // already holds for that material is skipped.
    m_db.ExecuteWrite(
        "INSERT INTO main.InsulationThickness (ThicknessFK, Thickness) SELECT n.ThicknessPK, o.Thickness" +
        Rows(thicknesses) +
        " JOIN old.InsulationMaterial m ON m.ThicknessPK = o.ThicknessFK JOIN main.InsulationMaterial n ON "
        "n.Material_Name = m.Material_Name WHERE r.versions = 0 AND NOT EXISTS (SELECT 1 FROM "
        "main.InsulationThickness x WHERE x.ThicknessFK = n.ThicknessPK AND x.Thickness IS o.Thickness)");
}

std::string CMerge::ReportText()
{
    if (m_report.empty())
        return {};
    // Gives the file that "old" is attached from, which the report's heading names.
    m_db.ExecuteQuery("SELECT file FROM pragma_database_list WHERE name = 'old'");
    const std::string old = m_db.Fetch() ? m_db.GetColumn(1) : std::string();
    while (m_db.Fetch())
    {
    }
    std::ostringstream out;
    out << "The records of " << old
        << " that the catalogue update did not carry over as they were, or kept as you entered them beside "
           "today's shipped data.\n";
    for (const std::string& line : m_report)
        out << line << "\n";
    return out.str();
}

} // namespace merge

std::string ReportLine(const std::filesystem::path& report, bool written)
{
    // written picks between the sentence naming where the report is and the one saying it could
    // not be written.
    return written ? "every record above is named with its old and new values in " + report.string()
                   : "the report of the records above could not be written to " + report.string();
}

void MergeUserCatalogue(CIDSQLDirect& db, std::vector<std::string>& lines, std::string& report)
{
    // The temp tables are created before the transaction, in the constructor.
    merge::CMerge merge(db, CShippedRows::BuiltIn());
    // The owner's tables are copied as they are, whatever their foreign keys
    // say, as the update's replacement copies them.
    db.ExecuteWrite("PRAGMA foreign_keys = OFF");
    {
        CSqlTransaction transaction(db);
        for (const merge::STable& table : merge::RecordTables())
        {
            // Skips any table that the old catalogue does not have.
            if (!merge.OldHas(table.table))
                continue;
            // These four steps share merge_rows, so they must run in this order for each table.
            merge.MarkChanged(table);
            merge.NameRows(table);
            merge.MarkReturned(table);
            merge.WriteUserRows(table);
        }
        if (merge.OldHas(kTableInsulationMaterial))
            merge.KeepInsulations();
        // Runs after the record tables, because it reads main.core for window heights, and before
        // NameReturned, which checks for rows it removed.
        merge.KeepAlGapRows();
        merge.NameReturned();
        merge.KeepOwnersOwn();
        transaction.Commit();
    }
    // The report is built after the commit and the lines are moved out last, so a throw before the
    // commit leaves both outputs unchanged.
    report = merge.ReportText();
    lines = std::move(merge.lines);
}

} // namespace toroxa
