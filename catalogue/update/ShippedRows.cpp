/*
 * Turns catalogue rows into short hashes and reads the history of which shipped versions held
 * which hashes. ValueTextSql and RowTextSql build SQL that renders each row as text, and RowHash
 * folds that text into a 40-bit FNV-1a value. WriteRowHashes prints a "rows" line per row and a
 * "names" line per distinct name for each history table the database has. Parse reads a history in
 * which a "rows" or "names" line gives a table and a version mask, and each following bare line is
 * a hash. VersionsOf and VersionsOfName look hashes up, and Names turns a mask back into version
 * names.
 */
#include "catalogue/update/ShippedRows.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/update/ShippedRowsFile.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace toroxa
{
namespace
{

// 40 bits print as exactly 10 hexadecimal digits, the %010llx of WriteRowHashes.
constexpr int kHashBits = 40;

// Consumes one line without its newline; a final line with no newline takes the rest. "a\n" yields
// "a" and leaves text empty, so no empty last line is seen.
std::string_view NextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

// Empty text, a value beyond 64 bits or any trailing character throws. "1f" gives 31, while "1g"
// and "0x1f" throw.
std::uint64_t Hex(std::string_view text, int line)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("the shipped rows' history cannot be read at line " + std::to_string(line) +
                                 ": \"" + std::string(text) + "\" is no hexadecimal number");
    return value;
}

} // namespace

// Integer 3 gives "3", real 1.5 gives "1.5", the text abc gives "'abc" and NULL gives "-". The
// leading quote keeps the text "3" from hashing like the number 3, and the text "-" from matching
// NULL.
std::string ValueTextSql(std::string_view alias, std::string_view column)
{
    const std::string c = std::string(alias) + "." + std::string(column);
    return "CASE WHEN " + c + " IS NULL THEN '-' WHEN typeof(" + c +
           ") IN ('integer', 'real') THEN printf('%.15g', " + c + ") ELSE '''' || " + c + " END";
}

// The table must be a catalogue table, as the lookup is dereferenced. Each piece is a CASE that
// never yields NULL, so the joined text is never NULL; two columns give "A || '|' || B".
std::string RowTextSql(std::string_view table, std::string_view alias)
{
    std::string text;
    for (const CColumnDef& column : FindCatalogueTable(table)->columns)
        text += (text.empty() ? "" : " || '|' || ") + ValueTextSql(alias, column.name);
    return text;
}

std::string_view NameColumn(std::string_view table)
{
    const CTableDef& def = *FindCatalogueTable(table);
    // The first column of the first unique key, else the table's first column.
    return def.uniqueKeys.empty() ? def.columns.front().name : def.uniqueKeys.front().front();
}

std::uint64_t RowHash(std::string_view rowText)
{
    // The standard 64-bit FNV-1a offset basis and prime, masked to the low 40 bits; empty text
    // gives the masked offset basis.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : rowText)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash & ((std::uint64_t{1} << kHashBits) - 1);
}

std::vector<std::string_view> HistoryTables()
{
    std::vector<std::string_view> tables;
    // The origins table and the stamp table are left out of the history.
    for (const CTableDef& table : CatalogueTables())
        if (table.name != kTableAlGapOrigin && table.name != kTableCatalogueStamp)
            tables.push_back(table.name);
    return tables;
}

CShippedRows CShippedRows::Parse(std::string_view text)
{
    CShippedRows rows;
    std::unordered_map<std::uint64_t, std::uint32_t>* table = nullptr;
    std::uint32_t versions = 0;
    // Line numbers count blank and comment lines too, so an error names the line as it stands in
    // the file.
    for (int number = 1; !text.empty(); ++number)
    {
        const std::string_view line = NextLine(text);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.starts_with("version "))
        {
            // A mask has 32 bits, and bit i is the i-th "version" line, so a 33rd version is
            // refused.
            if (rows.m_versions.size() == 32)
                throw std::runtime_error("the shipped rows' history names more than 32 versions");
            rows.m_versions.emplace_back(line.substr(8));
        }
        else if (line.starts_with("rows ") || line.starts_with("names "))
        {
            // "rows <table> <versions, hexadecimal>", "names <table> <versions>"
            const std::size_t space = line.rfind(' ');
            // The table name lies between the first and the last space.
            const std::size_t from = line.find(' ') + 1;
            const std::string name(line.substr(from, space - from));
            // operator[] creates the table's map even when no hash follows it.
            table = &(line.starts_with("names ") ? rows.m_names : rows.m_tables)[name];
            // The mask holds for every hash line until the next header; the hash lines OR into the
            // map, so a hash listed under masks 1 and 4 ends with 5.
            versions = static_cast<std::uint32_t>(Hex(line.substr(space + 1), number));
        }
        else if (table)
            (*table)[Hex(line, number)] |= versions;
        else
            throw std::runtime_error("the shipped rows' history cannot be read at line " +
                                     std::to_string(number) + ": a row before its table");
    }
    return rows;
}

const CShippedRows& CShippedRows::BuiltIn()
{
    // Parsed once, on the first call; a missing history file parses as an empty one, and every
    // lookup then gives 0.
    static const CShippedRows rows = Parse(ShippedRowsFile("shipped-rows.txt").value_or(""));
    return rows;
}

std::uint32_t CShippedRows::VersionsOf(std::string_view table, std::uint64_t hash) const
{
    return Find(m_tables, table, hash);
}

std::uint32_t CShippedRows::VersionsOfName(std::string_view table, std::uint64_t nameHash) const
{
    return Find(m_names, table, nameHash);
}

// An unknown table or hash gives 0, no version.
std::uint32_t CShippedRows::Find(const Tables& tables, std::string_view table, std::uint64_t hash)
{
    const auto rows = tables.find(std::string(table));
    if (rows == tables.end())
        return 0;
    const auto row = rows->second.find(hash);
    return row == rows->second.end() ? 0 : row->second;
}

// Bits beyond the known versions are ignored. With versions a, b, c, mask 5 gives "a and c" and
// mask 7 gives "a, b and c".
std::string CShippedRows::Names(std::uint32_t versions) const
{
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < m_versions.size(); ++i)
        if (versions & (std::uint32_t{1} << i))
            names.push_back(m_versions[i]);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

// Appends to out without clearing it, and skips history tables the database lacks; column 1 holds
// the row's or the name's text.
void WriteRowHashes(CIDSQLDirect& db, std::string& out)
{
    const auto write = [&](std::string_view kind, std::string_view table, const std::string& text)
    {
        char hash[16] = {};
        std::snprintf(hash, sizeof hash, "%010llx", static_cast<unsigned long long>(RowHash(text)));
        out += std::string(kind) + " " + std::string(table) + " " + hash + "\n";
    };
    for (const std::string_view table : HistoryTables())
    {
        if (!CatalogueHasTable(db, table))
            continue;
        db.ExecuteQuery("SELECT " + RowTextSql(table, "t") + " FROM " + std::string(table) + " t");
        while (db.Fetch())
            write("rows", table, db.GetColumn(1));
        db.ExecuteQuery("SELECT DISTINCT " + ValueTextSql("t", NameColumn(table)) + " FROM " +
                        std::string(table) + " t");
        while (db.Fetch())
            write("names", table, db.GetColumn(1));
    }
}

} // namespace toroxa
