#include "controls/model/ColumnRows.h"

#include "util/TextCompare.h"

#include <algorithm>

namespace toroxa
{
namespace
{

const std::string kEmpty;

} // namespace

void CMultiColumnRows::SetColumns(int n, int textColumn, int displayColumn, bool sorted)
{
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    m_widths.assign(count, 0);
    m_align.assign(count, EColumnAlign::Left);
    m_rows.clear();
    m_hasTitle = false;
    m_textColumn = (textColumn >= 0 && textColumn < n) ? textColumn : 0;
    m_displayColumn = (displayColumn >= 0 && displayColumn < n) ? displayColumn : 0;
    m_sorted = sorted;
}

bool CMultiColumnRows::SetColumnWidths(const std::vector<int>& widths)
{
    if (widths.size() != m_widths.size())
        return false;
    for (std::size_t i = 0; i < widths.size(); ++i)
        m_widths[i] = std::max(widths[i], 0);
    return true;
}

bool CMultiColumnRows::SetColumnAlignments(const std::vector<EColumnAlign>& alignments)
{
    if (alignments.size() != m_align.size())
        return false;
    m_align = alignments;
    return true;
}

int CMultiColumnRows::TotalWidth(int scrollBarWidth) const
{
    int total = scrollBarWidth + 6;
    for (int width : m_widths)
        if (width != 0)
            total += width + 1;
    return total;
}

int CMultiColumnRows::AddRow(const std::vector<std::string>& texts)
{
    if (texts.empty() || texts.size() != m_widths.size())
        return -1;
    auto first = m_rows.begin() + (m_hasTitle ? 1 : 0);
    auto at = m_rows.end();
    if (m_sorted)
    {
        const auto key = static_cast<std::size_t>(m_textColumn);
        at = std::upper_bound(first, m_rows.end(), texts,
                              [key](const std::vector<std::string>& row, const std::vector<std::string>& other)
                              { return LessIgnoringCase(row[key], other[key]); });
    }
    const auto index = at - m_rows.begin();
    m_rows.insert(at, texts);
    return static_cast<int>(index);
}

int CMultiColumnRows::SetTitleRow(const std::vector<std::string>& texts)
{
    if (texts.empty() || texts.size() != m_widths.size())
        return -1;
    if (m_hasTitle)
        m_rows.front() = texts;
    else
        m_rows.insert(m_rows.begin(), texts);
    m_hasTitle = true;
    return 0;
}

void CMultiColumnRows::ResetRows()
{
    m_rows.clear();
    m_hasTitle = false;
}

const std::string& CMultiColumnRows::Text(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= Columns())
        return kEmpty;
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::optional<std::string> CMultiColumnRows::DisplayTextFor(const std::string& keyText) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (Text(row, m_textColumn) == keyText)
            return Text(row, m_displayColumn);
    return std::nullopt;
}

std::optional<std::string> CMultiColumnRows::KeyTextFor(const std::string& displayText) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (EqualsIgnoringCase(Text(row, m_displayColumn), displayText))
            return Text(row, m_textColumn);
    return std::nullopt;
}

bool CMultiColumnRows::CopyKeyText(std::string& buffer, std::size_t capacity) const
{
    const auto key = KeyTextFor(buffer);
    if (!key || key->size() >= capacity)
        return false;
    buffer = *key;
    return true;
}

std::vector<SColumnSpan> CMultiColumnRows::Layout(int left) const
{
    std::vector<SColumnSpan> spans;
    int x = left + 2;
    for (int column = 0; column < Columns(); ++column)
    {
        const int width = Width(column);
        if (width == 0)
            continue;
        SColumnSpan span;
        span.column = column;
        if (column >= 2 || (column == 1 && Width(0) != 0))
        {
            x += 1;
            span.separator = x;
        }
        span.left = x + 1;
        span.right = x + width;
        x = span.right;
        spans.push_back(span);
    }
    return spans;
}

} // namespace toroxa
