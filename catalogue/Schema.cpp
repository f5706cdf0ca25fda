#include "catalogue/Schema.h"

#include "catalogue/StatusCodes.h"
#include "util/TextCompare.h"

#include <algorithm>

namespace toroxa
{
namespace
{

constexpr ColumnForm T = ColumnForm::Text;
constexpr ColumnForm N = ColumnForm::Number;
constexpr ColumnForm I = ColumnForm::Integer;

bool IsIdentifier(std::string_view text)
{
    if (text.empty() || (text[0] >= '0' && text[0] <= '9'))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '_';
                       });
}

std::vector<CTableDef> BuildTables()
{
    // Keys: a core part is one row per part number and vendor; a material one
    // row per name and vendor; a wire one row per gauge and standard; a vendor
    // one row per name; an insulation one row per key and per name; AL/gap
    // values one row per part, vendor, material and gap; a part's material
    // mapping one row per part, material and vendor; a bobbin is identified by
    // all its columns. Loss points and thicknesses may repeat: their readers
    // collapse equal values. No foreign keys: deletes of vendors and cores
    // leave dependent rows by design.
    return {
        {kTableCore,
         {{"FamilyName", T},
          {"Manufacturer", T},
          {"Manufacturer_Part_Number", T},
          {"CoreVolume", N},
          {"MPL", N},
          {"MinCrossSectionArea", N},
          {"CoreWt", N},
          {"WindowHt", N},
          {"WindowWdt", N},
          {"AreaProduct", N},
          {"Core_Lx", N},
          {"Core_Ly", N},
          {"SurfaceArea", N}},
         {{"Manufacturer_Part_Number", "Manufacturer"}},
         // Covering: the cores of a family in area-product order are read
         // from the index alone, without a visit to each row.
         {{"Manufacturer", "FamilyName", "AreaProduct", "Manufacturer_Part_Number", "CoreVolume", "MPL",
           "MinCrossSectionArea", "CoreWt", "WindowHt", "WindowWdt", "Core_Lx", "Core_Ly", "SurfaceArea"}}},
        {kTablePartNumMaterialMap,
         {{"Part_Num", T}, {"Material_Name", T}, {"Manufacturer", T}, {"FamilyName", T}},
         {{"Part_Num", "Material_Name", "Manufacturer"}},
         {{"Manufacturer", "FamilyName", "Material_Name"}}},
        {kTableMagmaterial,
         {{"Name", T},
          {"BMax", N},
          {"Br", N},
          {"Hc", N},
          {"Temperature", N},
          {"Frequency", N},
          {"Manufacturer", T},
          {"Permeability", N}},
         {{"Name", "Manufacturer"}},
         {{"Manufacturer"}}},
        {kTableCoreLossData,
         {{"MagneticMaterialName", T},
          {"Frequency", N},
          {"CoreLoss", N},
          {"Bvalues", N},
          {"Manufacturer", T}},
         {},
         {{"MagneticMaterialName", "Manufacturer", "Frequency"}}},
        {kTableAlGap,
         {{"Manufacturer_Part_Number", T},
          {"ALValue", N},
          {"Gap", N},
          {"Manufacturer", T},
          {"MaterialName", T}},
         {{"Manufacturer_Part_Number", "Manufacturer", "MaterialName", "Gap"}},
         {}},
        {kTableBobbin,
         {{"Bobin_Part_number", T},
          {"Manufacturer_Part_Number", T},
          {"Bobin_Window_width", N},
          {"Bobin_Window_Height", N},
          {"Bobin_Lx", N},
          {"Bobin_Ly", N}},
         {{"Bobin_Part_number", "Manufacturer_Part_Number", "Bobin_Window_width", "Bobin_Window_Height",
           "Bobin_Lx", "Bobin_Ly"}},
         {{"Manufacturer_Part_Number"}}},
        {kTableInsulationMaterial,
         {{"Material_Name", T}, {"Breakdown_Strength", N}, {"ThicknessPK", I}},
         {{"ThicknessPK"}, {"Material_Name"}},
         {}},
        {kTableInsulationThickness, {{"ThicknessFK", I}, {"Thickness", N}}, {}, {{"ThicknessFK"}}},
        {kTableWireDetails,
         {{"Wire_Gauge_Number", I},
          {"Bare_Copper_Cross_Section_Area", N},
          {"Insulated_Dia", N},
          {"WireType", T},
          {"Bare_Cu_Dia", N}},
         {{"Wire_Gauge_Number", "WireType"}},
         {}},
        {kTableVendor,
         {{"VendorName", T},
          {"PersonName", T},
          {"Address", T},
          {"AddressExt", T},
          {"Telephone", T},
          {"Email", T},
          {"Fax", T}},
         {{"VendorName"}},
         {}},
        // One row per material and maker: its kind, Curie temperature and a
        // powder's roll-off 0.01/(a + b·H^c) (NULL where it has none).
        {kTableMaterialProperties,
         {{"Name", T},
          {"Manufacturer", T},
          {"Kind", T},
          {"CurieTemperature", N},
          {"RollOffA", N},
          {"RollOffB", N},
          {"RollOffC", N}},
         {{"Name", "Manufacturer"}},
         {}},
        // A ferrite's loss-versus-temperature shape: loss minimum and 25/100 °C
        // ratio from a frequency on, at a flux density (0: at every one).
        {kTableLossTemperatureShape,
         {{"Name", T},
          {"Manufacturer", T},
          {"Frequency", N},
          {"FluxDensity", N},
          {"LossMinimum", N},
          {"Ratio25To100", N}},
         {{"Name", "Manufacturer", "Frequency", "FluxDensity"}},
         {}},
        // One row per AlGap row that carries its origin: "maker" (Source: the
        // maker's table), "user", or "model" (Source: the gap model's version),
        // and the AL of the row it marks (a row whose AL differs was written
        // since by a writer that marks no origin).
        {kTableAlGapOrigin,
         {{"Manufacturer_Part_Number", T},
          {"Manufacturer", T},
          {"MaterialName", T},
          {"Gap", N},
          {"Origin", T},
          {"Source", T},
          {"ALValue", N}},
         {{"Manufacturer_Part_Number", "Manufacturer", "MaterialName", "Gap"}},
         {}},
        // The catalogue's stamp: one row per name (data_version, gap_model).
        {kTableCatalogueStamp, {{"Name", T}, {"Value", T}}, {{"Name"}}, {}},
    };
}

std::string_view TypeName(ColumnForm form, SqlDialect dialect)
{
    const bool sqlite = dialect == SqlDialect::SQLite;
    switch (form)
    {
    case ColumnForm::Text:
        return sqlite ? "TEXT" : "text";
    case ColumnForm::Number:
        return sqlite ? "REAL" : "double precision";
    case ColumnForm::Integer:
        return sqlite ? "INTEGER" : "integer";
    }
    return "text";
}

bool IsKeyColumn(const CTableDef& table, std::string_view column)
{
    return std::any_of(table.uniqueKeys.begin(), table.uniqueKeys.end(),
                       [column](const std::vector<std::string_view>& key)
                       { return std::find(key.begin(), key.end(), column) != key.end(); });
}

std::string JoinColumns(const std::vector<std::string_view>& columns)
{
    std::string text;
    for (std::string_view column : columns)
    {
        if (!text.empty())
            text += ", ";
        text += column;
    }
    return text;
}

std::string CreateTableStatement(const CTableDef& table, SqlDialect dialect)
{
    std::string sql = "CREATE TABLE IF NOT EXISTS ";
    sql += table.name;
    sql += " (";
    bool first = true;
    for (const CColumnDef& column : table.columns)
    {
        sql += first ? "" : ", ";
        first = false;
        sql += column.name;
        sql += ' ';
        sql += TypeName(column.form, dialect);
        if (IsKeyColumn(table, column.name))
            sql += " NOT NULL";
    }
    for (const auto& key : table.uniqueKeys)
        sql += ", UNIQUE (" + JoinColumns(key) + ")";
    sql += ")";
    return sql;
}

std::string IndexName(const CTableDef& table, const std::vector<std::string_view>& columns)
{
    std::string name = "ix_";
    for (char c : table.name)
        name += LowerAscii(c);
    for (std::string_view column : columns)
    {
        name += '_';
        for (char c : column)
            name += LowerAscii(c);
    }
    // PostgreSQL cuts names at 63 bytes (with a notice); cut them here so
    // that every database has the same name.
    constexpr std::size_t kLongestName = 63;
    if (name.size() > kLongestName)
        name.resize(kLongestName);
    return name;
}

} // namespace

int CTableDef::ColumnNumber(std::string_view column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (EqualsIgnoringCase(columns[i].name, column))
            return static_cast<int>(i + 1);
    }
    return 0;
}

const std::vector<CTableDef>& CatalogueTables()
{
    static const std::vector<CTableDef> tables = BuildTables();
    return tables;
}

const CTableDef* FindCatalogueTable(std::string_view name)
{
    for (const CTableDef& table : CatalogueTables())
    {
        if (EqualsIgnoringCase(table.name, name))
            return &table;
    }
    return nullptr;
}

std::vector<std::string> SchemaStatements(SqlDialect dialect)
{
    std::vector<std::string> statements;
    for (const CTableDef& table : CatalogueTables())
        statements.push_back(CreateTableStatement(table, dialect));
    for (const CTableDef& table : CatalogueTables())
    {
        for (const auto& index : table.indexes)
        {
            statements.push_back("CREATE INDEX IF NOT EXISTS " + IndexName(table, index) + " ON " +
                                 std::string(table.name) + " (" + JoinColumns(index) + ")");
        }
    }
    return statements;
}

std::string SqlName(std::string_view name)
{
    std::string text = "\"";
    for (char c : name)
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

void CreateCatalogueSchema(CIDSQLDirect& db)
{
    CSqlTransaction transaction(db);
    for (const std::string& statement : SchemaStatements(db.GetDialect()))
        db.ExecuteWrite(statement);
    transaction.Commit();
}

std::string TableExistsQuery(SqlDialect dialect, bool ofSchema)
{
    // The schema's name is bound as the table's is: SQLite's list of the
    // tables of every database attached, PostgreSQL's namespaces by name.
    if (dialect == SqlDialect::SQLite)
        return std::string(
                   "SELECT name FROM pragma_table_list WHERE type = 'table' AND lower(name) = lower(?) "
                   "AND ") +
               (ofSchema ? "lower(schema) = lower(?)" : "schema = 'main'");
    return std::string("SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p', 'v') AND "
                       "lower(c.relname) = lower(?) AND ") +
           (ofSchema ? "c.relnamespace = (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = "
                       "lower(?))"
                     : "pg_catalog.pg_table_is_visible(c.oid)");
}

bool CatalogueHasTable(CIDSQLDirect& db, std::string_view table, std::string_view schema)
{
    std::vector<CSqlParam> params{std::string(table)};
    if (!schema.empty())
        params.emplace_back(std::string(schema));
    db.ExecuteQuery(TableExistsQuery(db.GetDialect(), !schema.empty()), params);
    const bool found = db.Fetch();
    while (found && db.Fetch())
    {
    }
    return found;
}

bool CatalogueHasColumn(CIDSQLDirect& db, std::string_view table, std::string_view column)
{
    if (db.GetDialect() == SqlDialect::SQLite)
        db.ExecuteQuery("SELECT name FROM pragma_table_info(?) WHERE lower(name) = lower(?)",
                        {std::string(table), std::string(column)});
    else
        db.ExecuteQuery(
            "SELECT a.attname FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = "
            "a.attrelid WHERE pg_catalog.pg_table_is_visible(c.oid) AND lower(c.relname) = lower(?) "
            "AND lower(a.attname) = lower(?) AND a.attnum > 0 AND NOT a.attisdropped",
            {std::string(table), std::string(column)});
    const bool found = db.Fetch();
    while (found && db.Fetch())
    {
    }
    return found;
}

void DropCatalogueSchema(CIDSQLDirect& db)
{
    CSqlTransaction transaction(db);
    for (const CTableDef& table : CatalogueTables())
        db.ExecuteWrite("DROP TABLE IF EXISTS " + std::string(table.name));
    transaction.Commit();
}

std::string SelectExpression(std::string_view column, ColumnForm form, SqlDialect dialect)
{
    const std::string name(column);
    if (form != ColumnForm::Number || dialect != SqlDialect::SQLite)
        return name;
    std::string expression =
        "CASE typeof(" + name + ") WHEN 'real' THEN printf('%!.17g', " + name + ") ELSE " + name + " END";
    if (IsIdentifier(column))
        expression += " AS " + name;
    return expression;
}

std::string NumberColumn(std::string_view column, SqlDialect dialect)
{
    return SelectExpression(column, ColumnForm::Number, dialect);
}

std::string SelectList(const CTableDef& table, SqlDialect dialect)
{
    std::string list;
    for (const CColumnDef& column : table.columns)
    {
        if (!list.empty())
            list += ", ";
        list += SelectExpression(column.name, column.form, dialect);
    }
    return list;
}

std::string SelectList(std::string_view table, SqlDialect dialect)
{
    const CTableDef* found = FindCatalogueTable(table);
    if (!found)
        throw CDbException(kStatusUnexpected, "no catalogue table \"" + std::string(table) + "\"");
    return SelectList(*found, dialect);
}

} // namespace toroxa
