#pragma once
// The printout of a model view: its name, library folder, default mark,
// warning and every model line in a fixed-width font, as many pages as the
// lines need (the text is drawn, not copied from the screen), inside the
// page's margins. A line wider than the page goes on in the next printed
// line, broken at a blank (PrintedLines), never inside a number.

#include <wx/print.h>

#include <string>
#include <vector>

namespace toroxa
{

class CModelPrintout : public wxPrintout
{
public:
    CModelPrintout(const wxString& title, std::vector<std::string> lines);

    void OnPreparePrinting() override;
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    int GetPageCount() const { return m_pages; }

private:
    // Sets up the DC's scale and font; the number of lines a page holds.
    int PrepareDC(wxDC& dc, int& lineHeight, wxRect& area);

    std::vector<std::string> m_lines;
    std::vector<std::string> m_printed; // m_lines cut to the page width
    int m_pages = 1;
};

} // namespace toroxa
