#pragma once
// The catalogue's tables (the ten of its records, and the engineering data of
// the materials beside them): their columns in order, the value form of each
// column, the keys the data need, and the DDL that creates them on SQLite and
// on PostgreSQL. Identifiers are unquoted everywhere, so that PostgreSQL (which
// folds them to lower case) and SQLite both match them regardless of case.

#include "catalogue/odbc/IDSQLDirect.h"

#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

/// How a column's value is written and read.
enum class ColumnForm
{
    Text,    ///< text; SQLite TEXT, PostgreSQL text
    Number,  ///< floating point; SQLite REAL, PostgreSQL double precision
    Integer, ///< SQLite INTEGER, PostgreSQL integer
};

struct CColumnDef
{
    std::string_view name;
    ColumnForm form = ColumnForm::Text;
};

struct CTableDef
{
    std::string_view name;
    std::vector<CColumnDef> columns;                       ///< in binding order
    std::vector<std::vector<std::string_view>> uniqueKeys; ///< each a UNIQUE constraint; its columns NOT NULL
    std::vector<std::vector<std::string_view>> indexes;    ///< lookup indexes

    /// 1-based position of a column (letter case ignored); 0 when absent.
    int ColumnNumber(std::string_view column) const;
};

// Table names as the catalogue's statements spell them.
inline constexpr std::string_view kTableCore = "core";
inline constexpr std::string_view kTablePartNumMaterialMap = "PartNumMaterialMap";
inline constexpr std::string_view kTableMagmaterial = "Magmaterial";
inline constexpr std::string_view kTableCoreLossData = "CoreLossData";
inline constexpr std::string_view kTableAlGap = "AlGap";
inline constexpr std::string_view kTableBobbin = "Bobbin";
inline constexpr std::string_view kTableInsulationMaterial = "InsulationMaterial";
inline constexpr std::string_view kTableInsulationThickness = "InsulationThickness";
inline constexpr std::string_view kTableWireDetails = "WireDetails";
inline constexpr std::string_view kTableVendor = "vendor";
// The materials' engineering data (MaterialProperties.h), added beside the
// ten: a catalogue made before them lacks these two tables until its schema is
// made again, and its lookups then find no engineering data.
inline constexpr std::string_view kTableMaterialProperties = "MaterialProperties";
inline constexpr std::string_view kTableLossTemperatureShape = "LossTemperatureShape";
// Where each AlGap row comes from (CatalogueAge.h), keyed as AlGap's rows, and
// the version of the data the catalogue was made from. A catalogue made before
// them lacks both: its rows are the gap model's and its data older than any
// stamped.
inline constexpr std::string_view kTableAlGapOrigin = "AlGapOrigin";
inline constexpr std::string_view kTableCatalogueStamp = "CatalogueStamp";

/// The tables, in the order above.
const std::vector<CTableDef>& CatalogueTables();

/// The table of that name (letter case ignored), or nullptr.
const CTableDef* FindCatalogueTable(std::string_view name);

/// CREATE TABLE IF NOT EXISTS for every table, then CREATE INDEX IF NOT
/// EXISTS for its indexes. SqlDialect::Other gets the PostgreSQL forms.
std::vector<std::string> SchemaStatements(SqlDialect dialect);

/// Creates whatever of the schema is missing, in one transaction; running it
/// on a complete catalogue changes nothing. Throws CDbException (58) when the
/// data source refuses.
void CreateCatalogueSchema(CIDSQLDirect& db);

/// A query with a text marker for the name of a table: it returns a row when
/// the catalogue holds that table (letter case ignored), none otherwise;
/// also for a table the user has no right on (which PostgreSQL's
/// information_schema would hide), so that a refused right is told as such.
/// ofSchema: a second marker names the schema whose table it asks of (SQLite:
/// a database ATTACHed under that name); else the tables the connection sees.
std::string TableExistsQuery(SqlDialect dialect, bool ofSchema = false);

/// Whether the catalogue holds the table (letter case ignored): the one check
/// of every reader and writer. schema as TableExistsQuery's:
/// CatalogueHasTable(db, "AlGap", "old") asks of a database attached as old.
bool CatalogueHasTable(CIDSQLDirect& db, std::string_view table, std::string_view schema = {});

/// Whether the catalogue's table holds the column (letter case ignored); false
/// when it holds no such table.
bool CatalogueHasColumn(CIDSQLDirect& db, std::string_view table, std::string_view column);

/// Drops the tables where they exist (test fixtures, tools).
void DropCatalogueSchema(CIDSQLDirect& db);

/// A name as a quoted SQL name ("a""b"), whatever characters it holds: for
/// names read from a database (the tables and columns a user made).
std::string SqlName(std::string_view name);

/// The select-list expression that reads a column so that its stored value
/// comes back exactly. The SQLite driver renders a REAL with 15 significant
/// digits, so there a number column is read as printf('%!.17g') text of the
/// real it holds (other stored types, NULL included, pass unchanged) under the
/// column's own name. Text and integer columns, and every column on other
/// databases, are the bare name.
std::string SelectExpression(std::string_view column, ColumnForm form, SqlDialect dialect);

/// SelectExpression for a floating-point column or expression.
std::string NumberColumn(std::string_view column, SqlDialect dialect);

/// Every column of the table in order, each through SelectExpression: use it
/// in place of "*".
std::string SelectList(const CTableDef& table, SqlDialect dialect);

/// SelectList of a catalogue table by name; an unknown name throws
/// CDbException (4).
std::string SelectList(std::string_view table, SqlDialect dialect);

} // namespace toroxa
