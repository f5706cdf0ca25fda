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

/// The SQL text of a row's values of a catalogue table as the history hashes
/// them, over the table's alias: every column in the schema's order, a number
/// as printf's %.15g, a text after a quote, NULL as '-', joined by '|'.
std::string RowTextSql(std::string_view table, std::string_view alias);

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
    /// The names of the versions of a mask, as "817f1bc and 4fcbfe1".
    std::string Names(std::uint32_t versions) const;
    const std::vector<std::string>& Versions() const { return m_versions; }

private:
    std::vector<std::string> m_versions;
    std::unordered_map<std::string, std::unordered_map<std::uint64_t, std::uint32_t>> m_tables;
};

/// Writes the lines a catalogue adds to the history: "<table> <hash>" per row.
void WriteRowHashes(CIDSQLDirect& db, std::string& out);

} // namespace toroxa
