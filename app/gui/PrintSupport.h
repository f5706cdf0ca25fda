#pragma once
// File > Print and Print Preview for the page on screen: a page prints when
// it implements IPrintablePage (ports/wx/PageHooks.h). The preview opens in
// the framework's own preview frame, so nothing of the main window is
// hidden or moved, and a preview that cannot start leaves everything as it
// was.

class wxPageSetupDialogData;
class wxPreviewFrame;
class wxWindow;

namespace toroxa
{

/// True when the active page of mainFrame can print now.
bool CanPrintActivePage(wxWindow* mainFrame);

/// Prints the active page through the print dialog, inside the page setup's
/// margins (10 mm where it gives none); the settings the user chose are
/// kept in setup. Does nothing when the page cannot print.
void PrintActivePage(wxWindow* mainFrame, wxPageSetupDialogData& setup);

/// Opens the print preview of the active page, laid out as PrintActivePage
/// prints it; null (and an output line) when it cannot be shown. The frame
/// deletes itself when closed.
wxPreviewFrame* PreviewActivePage(wxWindow* mainFrame, const wxPageSetupDialogData& setup);

} // namespace toroxa
