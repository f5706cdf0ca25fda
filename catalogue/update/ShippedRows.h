#pragma once
// The rows each earlier version of the shipped catalogue held, so that an
// update tells a user's record from one an earlier version shipped: per
// table, a hash of each row's values (RowText, RowHash) and the versions
// that shipped it. The history is shipped-rows.txt beside this header,
// built into the update (add-shipped-version.sh adds a version to it).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;

/// The SQL text of a value as the history hashes it: a number as printf's
/// %.15g, a text after a quote, NULL as '-'.
std::string ValueTextSql(std::string_view alias, std::string_view column);

/// The SQL text of a row's values of a catalogue table as the history hashes
/// them, over the table's alias: every column in the schema's order, joined
/// by '|'.
std::string RowTextSql(std::string_view table, std::string_view alias);

/// The column that names a table's rows (the first of its key, else its
/// first): the history holds the names each version shipped, so that an
/// update hashes only the rows of a name some version shipped.
std::string_view NameColumn(std::string_view table);

/// The hash of a row text as the history holds it (FNV-1a, 40 bits).
std::uint64_t RowHash(std::string_view rowText);

/// The catalogue tables the history holds.
std::vector<std::string_view> HistoryTables();

class CShippedRows
{
public:
    /// Reads a history (the text of shipped-rows.txt); throws on a line it
    /// cannot read.
    static CShippedRows Parse(std::string_view text);
    /// The history built into the update.
    static const CShippedRows& BuiltIn();

    /// The versions (a bit each, in the order of Versions) that shipped a
    /// row of table with this hash; 0 when none did.
    std::uint32_t VersionsOf(std::string_view table, std::uint64_t hash) const;
    /// The versions that shipped a row of table whose name (NameColumn's
    /// ValueTextSql) has this hash; 0 when none did.
    std::uint32_t VersionsOfName(std::string_view table, std::uint64_t nameHash) const;
    /// The names of the versions of a mask, as "817f1bc and 4fcbfe1".
    std::string Names(std::uint32_t versions) const;
    const std::vector<std::string>& Versions() const { return m_versions; }

private:
    using Tables = std::unordered_map<std::string, std::unordered_map<std::uint64_t, std::uint32_t>>;
    static std::uint32_t Find(const Tables& tables, std::string_view table, std::uint64_t hash);

    std::vector<std::string> m_versions;
    Tables m_tables; ///< by table, the versions of each row's hash
    Tables m_names;  ///< by table, the versions of each name's hash
};

/// Writes the lines a catalogue adds to the history: "rows <table> <hash>"
/// per row and "names <table> <hash>" per name.
void WriteRowHashes(CIDSQLDirect& db, std::string& out);

} // namespace toroxa
