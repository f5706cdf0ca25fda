#include "app/gui/PrintSupport.h"

#include "app/gui/ActivePage.h"
#include "app/gui/FerrodynApp.h"
#include "ports/wx/PageHooks.h"
#include "ports/wx/Placement.h"
#include "results/views/ResultsGridPrintout.h"

#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/intl.h>

#include <memory>

namespace toroxa
{
namespace
{

IPrintablePage* PrintablePage(wxWindow* mainFrame)
{
    IPrintablePage* page = ActivePageAs<IPrintablePage>(mainFrame);
    return page && page->CanPrint() ? page : nullptr;
}

} // namespace

bool CanPrintActivePage(wxWindow* mainFrame)
{
    return PrintablePage(mainFrame) != nullptr;
}

void PrintActivePage(wxWindow* mainFrame, wxPageSetupDialogData& setup)
{
    IPrintablePage* page = PrintablePage(mainFrame);
    if (!page)
        return;
    SetPrintPageSetup(setup);
    std::unique_ptr<wxPrintout> printout(page->MakePrintout());
    if (!printout)
        return;
    wxPrintDialogData dialogData(setup.GetPrintData());
    wxPrinter printer(&dialogData);
    if (printer.Print(mainFrame, printout.get(), true))
        setup.SetPrintData(printer.GetPrintDialogData().GetPrintData());
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        CFerrodynApp::Get().OutputMessage(2, _("The page could not be printed.").utf8_string());
}

wxPreviewFrame* PreviewActivePage(wxWindow* mainFrame, const wxPageSetupDialogData& setup)
{
    IPrintablePage* page = PrintablePage(mainFrame);
    if (!page)
        return nullptr;
    SetPrintPageSetup(setup);
    // One printout for the screen and one for printing from the preview.
    wxPrintout* shown = page->MakePrintout();
    wxPrintout* printed = page->MakePrintout();
    if (!shown)
    {
        delete printed;
        return nullptr;
    }
    wxPrintDialogData dialogData(setup.GetPrintData());
    auto* preview = new wxPrintPreview(shown, printed, &dialogData);
    if (!preview->IsOk())
    {
        delete preview; // takes both printouts with it
        CFerrodynApp::Get().OutputMessage(2, _("The print preview could not be shown.").utf8_string());
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, mainFrame, _("Print Preview"));
    frame->Initialize();
    // Tall enough for a whole page at the preview's first zoom.
    PlaceOverOwner(*frame, mainFrame, ShareOfOwner(mainFrame, 0.85, wxSize(800, 700)));
    frame->Show();
    return frame;
}

} // namespace toroxa
