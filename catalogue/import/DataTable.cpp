#include "catalogue/import/DataTable.h"

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/StorableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <map>
#include <stdexcept>

namespace toroxa::import
{

namespace
{

std::vector<std::string> SplitCells(const std::string& line)
{
    std::vector<std::string> cells(1);
    for (const char c : line)
    {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back().push_back(c);
    }
    return cells;
}

std::string Quoted(std::string_view text)
{
    return "\"" + VisibleText(text) + "\"";
}

std::string RangeText(const ColumnSpec& column)
{
    std::string text = FormatGeneral(column.min) + " to " + FormatGeneral(column.max);
    if (!column.unit.empty())
        text += " " + std::string(column.unit);
    return text;
}

std::optional<std::string> StorableFault(std::string_view text)
{
    switch (CheckStorableText(text))
    {
    case TextFault::None:
        return std::nullopt;
    case TextFault::Nul:
        return "holds a NUL character";
    case TextFault::NotUtf8:
        return "holds bytes that are not UTF-8";
    case TextFault::TooLong:
        return "is " + std::to_string(text.size()) + " bytes long, more than the catalogue's " +
               std::to_string(kMaxStoredTextBytes);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> NameFault(std::string_view text)
{
    if (text.empty())
        return "is empty";
    if (auto fault = StorableFault(text))
        return fault;
    if (IsBlankText(text))
        return "holds blanks only";
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(text.front()) || blank(text.back()))
        return "begins or ends with a blank";
    return std::nullopt;
}

DataTable::DataTable(std::string fileName, std::vector<ColumnSpec> columns)
    : m_fileName(std::move(fileName)), m_columns(std::move(columns))
{
}

std::size_t DataTable::Column(std::string_view name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return i;
    throw std::logic_error("no column " + std::string(name) + " in " + m_fileName);
}

bool DataTable::ReadHeader(const std::vector<std::string>& cells, ImportLog& log)
{
    std::map<std::string_view, std::size_t> found;
    bool ok = true;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const std::string& name = cells[i];
        const bool known = std::any_of(m_columns.begin(), m_columns.end(),
                                       [&](const ColumnSpec& column) { return column.name == name; });
        if (!known)
        {
            log.Add(LogKind::Rejected, m_fileName, "unknown column " + Quoted(name) + " in the header");
            ok = false;
        }
        else if (!found.emplace(name, i).second)
        {
            log.Add(LogKind::Rejected, m_fileName, "column " + Quoted(name) + " named twice in the header");
            ok = false;
        }
    }
    m_position.clear();
    for (const ColumnSpec& column : m_columns)
    {
        const auto it = found.find(column.name);
        if (it == found.end())
        {
            log.Add(LogKind::Rejected, m_fileName,
                    "the header lacks the column \"" + std::string(column.name) + "\"");
            ok = false;
            continue;
        }
        m_position.push_back(it->second);
    }
    m_cellCount = cells.size();
    return ok;
}

std::optional<std::string> DataTable::CellFault(const ColumnSpec& column, const std::string& cell,
                                                std::optional<double>& number) const
{
    number.reset();
    switch (column.rule)
    {
    case CellRule::Name:
        if (auto fault = NameFault(cell))
            return "name " + Quoted(cell) + " " + *fault;
        return std::nullopt;
    case CellRule::Text:
        if (auto fault = StorableFault(cell))
            return "text " + Quoted(cell) + " " + *fault;
        return std::nullopt;
    case CellRule::OptionalNumber:
        if (cell.empty())
            return std::nullopt;
        [[fallthrough]];
    case CellRule::Number:
    {
        double value = 0;
        const char* first = cell.data();
        const char* last = first + cell.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (cell.empty() || error != std::errc() || end != last || !std::isfinite(value))
            return Quoted(cell) + " is not a finite number";
        if (!(value >= column.min && value <= column.max))
            return Quoted(cell) + " is outside " + RangeText(column);
        number = value;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

bool DataTable::Read(std::istream& in, ImportLog& log)
{
    m_rows.clear();
    std::string line;
    std::size_t number = 0;
    bool header = true;
    while (std::getline(in, line))
    {
        ++number;
        if (number == 1)
            DropByteOrderMark(line, m_fileName, log);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string> cells = SplitCells(line);
        if (header)
        {
            header = false;
            if (!ReadHeader(cells, log))
            {
                m_whole = false;
                return false;
            }
            continue;
        }
        const std::string where = m_fileName + ":" + std::to_string(number);
        if (cells.size() != m_cellCount)
        {
            log.Add(LogKind::Rejected, where,
                    std::to_string(cells.size()) + " cells where the header names " +
                        std::to_string(m_cellCount) + "; line left out");
            m_whole = false;
            continue;
        }
        TableRow row{number, {}, {}};
        std::string faults;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
        {
            const std::string& cell = cells[m_position[i]];
            std::optional<double> value;
            if (auto fault = CellFault(m_columns[i], cell, value))
                faults += (faults.empty() ? "" : "; ") + std::string("column \"") +
                          std::string(m_columns[i].name) + "\": " + *fault;
            row.cells.push_back(cell);
            row.numbers.push_back(value);
        }
        if (!faults.empty())
        {
            log.Add(LogKind::Rejected, where, faults + "; line left out");
            m_whole = false;
            continue;
        }
        m_rows.push_back(std::move(row));
    }
    if (in.bad())
    {
        log.Add(LogKind::Rejected, m_fileName, "read error after line " + std::to_string(number));
        m_whole = false;
    }
    else if (header)
    {
        log.Add(LogKind::Rejected, m_fileName, "no header and no data lines: the file is empty");
        m_whole = false;
    }
    else if (m_rows.empty() && m_whole)
    {
        log.Add(LogKind::Rejected, m_fileName, "no data lines: the file holds its header only");
        m_whole = false;
    }
    return m_whole;
}

const std::string& DataTable::Text(const TableRow& row, std::string_view column) const
{
    return row.cells.at(Column(column));
}

double DataTable::Number(const TableRow& row, std::string_view column) const
{
    const std::optional<double>& value = row.numbers.at(Column(column));
    if (!value)
        throw std::logic_error("column " + std::string(column) + " of " + m_fileName + " holds no number");
    return *value;
}

std::optional<double> DataTable::OptionalNumber(const TableRow& row, std::string_view column) const
{
    return row.numbers.at(Column(column));
}

std::string DataTable::Where(const TableRow& row) const
{
    return m_fileName + ":" + std::to_string(row.line);
}

void DataTable::Refuse(const TableRow& row, const std::string& reason, ImportLog& log)
{
    log.Add(LogKind::Rejected, Where(row), reason + "; line left out");
    m_whole = false;
}

void DataTable::RefuseRepeatedKeys(std::initializer_list<std::string_view> key, const std::string& what,
                                   ImportLog& log)
{
    std::vector<std::size_t> columns;
    for (std::string_view name : key)
        columns.push_back(Column(name));
    // A number column is compared by the value the catalogue stores (so
    // "1.5e5" and "150000" are one key, as they are to the database's
    // unique key), a text column by its text.
    using KeyCell = std::pair<std::string, double>;
    std::map<std::vector<KeyCell>, std::size_t> first; // key -> line
    std::vector<TableRow> kept;
    for (TableRow& row : m_rows)
    {
        std::vector<KeyCell> cells;
        std::string shown;
        for (std::size_t column : columns)
        {
            const std::optional<double>& number = row.numbers[column];
            cells.push_back(number ? KeyCell{{}, CatalogueNumber(*number) + 0.0}
                                   : KeyCell{row.cells[column], 0.0});
            shown += (shown.empty() ? "" : " ") + row.cells[column];
        }
        const auto [it, added] = first.emplace(std::move(cells), row.line);
        if (!added)
        {
            Refuse(row,
                   "a second " + what + " " + Quoted(shown) + " (the first is on line " +
                       std::to_string(it->second) + ")",
                   log);
            continue;
        }
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
}

} // namespace toroxa::import
