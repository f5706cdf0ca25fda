#include "results/views/ModelPrintout.h"

#include "results/grid/PrintLayout.h"
#include "results/views/ResultsGridPrintout.h"

#include <wx/dc.h>

#include <algorithm>

namespace toroxa
{

CModelPrintout::CModelPrintout(const wxString& title, std::vector<std::string> lines)
    : wxPrintout(title), m_lines(std::move(lines))
{
}

int CModelPrintout::PrepareDC(wxDC& dc, int& lineHeight, wxRect& area)
{
    // Logical units of one point (1/72 inch) on the paper's printable part.
    const wxPageSetupDialogData setup = PrintPageSetup();
    FitThisSizeToPageMargins(wxSize(595, 842), setup);
    area = GetLogicalPageMarginsRect(setup);
    dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    dc.SetTextForeground(*wxBLACK);
    lineHeight = std::max(1, dc.GetCharHeight());
    return std::max(1, area.GetHeight() / lineHeight);
}

void CModelPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    int lineHeight = 0;
    wxRect area;
    const int perPage = PrepareDC(*dc, lineHeight, area);
    const int charWidth = std::max(1, dc->GetTextExtent("M").GetWidth());
    m_printed = PrintedLines(m_lines, static_cast<std::size_t>(std::max(1, area.GetWidth() / charWidth)));
    const int count = static_cast<int>(m_printed.size());
    m_pages = std::max(1, (count + perPage - 1) / perPage);
}

bool CModelPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    int lineHeight = 0;
    wxRect area;
    const int perPage = PrepareDC(*dc, lineHeight, area);
    const std::size_t first = static_cast<std::size_t>((page - 1) * perPage);
    const std::size_t last = std::min(m_printed.size(), first + static_cast<std::size_t>(perPage));
    int y = area.GetTop();
    for (std::size_t i = first; i < last; ++i, y += lineHeight)
        dc->DrawText(wxString::FromUTF8(m_printed[i]), area.GetLeft(), y);
    return true;
}

void CModelPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_pages;
    *pageFrom = 1;
    *pageTo = m_pages;
}

} // namespace toroxa
