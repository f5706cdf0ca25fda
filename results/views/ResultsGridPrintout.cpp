#include "results/views/ResultsGridPrintout.h"

#include "results/grid/PrintLayout.h"

#include <wx/cmndata.h>
#include <wx/dc.h>

#include <algorithm>
#include <numeric>

namespace toroxa
{
namespace
{

constexpr int kNarrowest = 30; // logical units of a column without text
constexpr int kPadding = 3;

wxPageSetupDialogData& PageSetup()
{
    static wxPageSetupDialogData setup;
    return setup;
}

} // namespace

void SetPrintPageSetup(const wxPageSetupDialogData& setup)
{
    PageSetup() = setup;
}

wxPageSetupDialogData PrintPageSetup()
{
    wxPageSetupDialogData setup = PageSetup();
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    const SPrintMarginsMm margins = PrintMargins({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    setup.SetMarginTopLeft(wxPoint(margins.left, margins.top));
    setup.SetMarginBottomRight(wxPoint(margins.right, margins.bottom));
    return setup;
}

CResultsGridPrintout::CResultsGridPrintout(const wxString& title, SGridPicture picture)
    : wxPrintout(title), m_title(title), m_picture(std::move(picture))
{
}

bool CResultsGridPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    // Column widths from the texts in the printer's font (the screen's
    // widths belong to the screen's font), one height for every row.
    wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    wxFont bold = font.Bold();
    dc->SetUserScale(1.0, 1.0);
    dc->SetLogicalOrigin(0, 0);
    std::vector<int> widths(m_picture.colWidths.size(), kNarrowest);
    for (const SGridPicture::SCell& cell : m_picture.cells)
    {
        if (cell.cols != 1 || cell.col < 0 || static_cast<std::size_t>(cell.col) >= widths.size())
            continue;
        dc->SetFont(cell.bold ? bold : font);
        int& width = widths[static_cast<std::size_t>(cell.col)];
        width = std::max(width, dc->GetTextExtent(cell.text).GetWidth() + 2 * kPadding);
    }
    dc->SetFont(bold);
    const int rowHeight = dc->GetCharHeight() + 2 * kPadding;
    const int titleHeight = dc->GetCharHeight() * 2;
    std::vector<int> left(widths.size() + 1, 0);
    std::partial_sum(widths.begin(), widths.end(), left.begin() + 1);
    std::vector<int> top(m_picture.rowHeights.size() + 1, titleHeight);
    for (std::size_t i = 1; i < top.size(); ++i)
        top[i] = top[i - 1] + rowHeight;
    // The notes under the table, a blank line between; the page is as wide
    // as the widest of them needs.
    dc->SetFont(font);
    int notesWidth = 0;
    for (const wxString& note : m_picture.notes)
        notesWidth = std::max(notesWidth, dc->GetTextExtent(note).GetWidth());
    const int notesTop = top.back() + rowHeight;
    const int notesHeight = static_cast<int>(m_picture.notes.size()) * rowHeight;
    const wxSize total(std::max({1, left.back(), notesWidth}),
                       std::max(1, m_picture.notes.empty() ? top.back() : notesTop + notesHeight));
    FitThisSizeToPageMargins(total, PrintPageSetup());

    dc->SetFont(bold);
    dc->SetTextForeground(*wxBLACK);
    dc->DrawText(m_title, 0, 0);

    const wxColour grey(192, 192, 192);
    dc->SetPen(wxPen(wxColour(128, 128, 128)));
    for (const SGridPicture::SCell& cell : m_picture.cells)
    {
        const std::size_t c0 = static_cast<std::size_t>(std::max(0, cell.col));
        const std::size_t r0 = static_cast<std::size_t>(std::max(0, cell.row));
        const std::size_t c1 = std::min(widths.size(), c0 + static_cast<std::size_t>(std::max(1, cell.cols)));
        const std::size_t r1 = std::min(top.size() - 1, r0 + static_cast<std::size_t>(std::max(1, cell.rows)));
        if (c0 >= c1 || r0 >= r1)
            continue;
        const wxRect rect(left[c0], top[r0], left[c1] - left[c0], top[r1] - top[r0]);
        if (rect.width <= 0 || rect.height <= 0)
            continue;
        dc->SetBrush(cell.grey ? wxBrush(grey) : *wxWHITE_BRUSH);
        dc->DrawRectangle(rect);
        if (cell.text.empty())
            continue;
        dc->SetFont(cell.bold ? bold : font);
        dc->SetTextForeground(cell.red ? *wxRED : *wxBLACK);
        dc->SetClippingRegion(rect);
        const int y = rect.y + std::max(0, (rect.height - dc->GetCharHeight()) / 2);
        dc->DrawText(cell.text, rect.x + kPadding, y);
        dc->DestroyClippingRegion();
    }
    dc->SetFont(font);
    dc->SetTextForeground(*wxBLACK);
    for (std::size_t i = 0; i < m_picture.notes.size(); ++i)
        dc->DrawText(m_picture.notes[i], 0, notesTop + static_cast<int>(i) * rowHeight + kPadding);
    return true;
}

void CResultsGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = 1;
    *pageFrom = 1;
    *pageTo = 1;
}

} // namespace toroxa
