#include "app/gui/DocManager.h"

#include "app/core/DocTemplateRules.h"
#include "app/gui/FerrodynApp.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/PrintSupport.h"

namespace toroxa
{

CMultMultiDocTemplate::CMultMultiDocTemplate(wxDocManager* manager, wxClassInfo* documentClass,
                                             wxClassInfo* viewClass, long flags)
    : wxDocTemplate(manager, kProjectFilterName, wxString("*") + kProjectExtension, wxString(),
                    wxString(kProjectExtension).Mid(1), kProjectFileTypeId, kProjectFileTypeName,
                    documentClass, viewClass, flags)
{
}

wxString CMultMultiDocTemplate::GetFilterExtension() const
{
    return wxString::FromUTF8(TemplateFilterExtension(kProjectExtension));
}

bool CMultMultiDocTemplate::FileMatchesTemplate(const wxString& path)
{
    return MatchDocType(path.ToStdString(wxConvUTF8), GetFilterExtension().ToStdString(wxConvUTF8), false) ==
           DocConfidence::YesAttemptNative;
}

wxBEGIN_EVENT_TABLE(CMultDocManager, wxDocManager) EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9,
                                                                  CMultDocManager::OnRecentFile)
    EVT_MENU(wxID_SAVE, CMultDocManager::OnSaveCommand) EVT_MENU(wxID_SAVEAS, CMultDocManager::OnSaveCommand)
        EVT_MENU(wxID_PRINT, CMultDocManager::OnPrintCommand)
            EVT_MENU(wxID_PREVIEW, CMultDocManager::OnPrintCommand)
                EVT_UPDATE_UI(wxID_SAVE, CMultDocManager::OnUpdateSave)
                    EVT_UPDATE_UI(wxID_SAVEAS, CMultDocManager::OnUpdateSave)
                        EVT_UPDATE_UI(wxID_PRINT, CMultDocManager::OnUpdatePrint)
                            EVT_UPDATE_UI(wxID_PREVIEW, CMultDocManager::OnUpdatePrint) wxEND_EVENT_TABLE()

                                CMultDocManager::CMultDocManager()
    : wxDocManager(0, true)
{
}

void CMultDocManager::AddFileToHistory(const wxString& file)
{
    CFerrodynApp::Get().AddRecentFile(file.ToStdString(wxConvUTF8));
}

wxList CMultDocManager::GetDocumentsOf(const wxDocTemplate* docTemplate) const
{
    wxList documents;
    for (wxList::compatibility_iterator node = m_docs.GetFirst(); node; node = node->GetNext())
    {
        auto* document = static_cast<wxDocument*>(node->GetData());
        if (document->GetDocumentTemplate() == docTemplate)
            documents.Append(document);
    }
    return documents;
}

void CMultDocManager::OnRecentFile(wxCommandEvent& event)
{
    CFerrodynApp::Get().OpenRecentFile(static_cast<std::size_t>(event.GetId() - wxID_FILE1));
}

void CMultDocManager::OnSaveCommand(wxCommandEvent& event)
{
    // A key may ask while the command is off: only a design can be saved.
    const CFerrodynDoc* document = CFerrodynApp::Get().GetActiveDocument();
    if (!document || !document->HasDesign())
        return;
    if (event.GetId() == wxID_SAVE)
        OnFileSave(event);
    else
        OnFileSaveAs(event);
}

void CMultDocManager::OnPrintCommand(wxCommandEvent& event)
{
    // The page on screen prints, whatever view holds it.
    wxWindow* frame = CFerrodynApp::Get().GetMainFrame();
    if (event.GetId() == wxID_PRINT)
        PrintActivePage(frame, GetPageSetupDialogData());
    else
        PreviewActivePage(frame, GetPageSetupDialogData());
}

void CMultDocManager::OnUpdateSave(wxUpdateUIEvent& event)
{
    // Save and Save As need a design in slot 0.
    const CFerrodynDoc* document = CFerrodynApp::Get().GetActiveDocument();
    event.Enable(document && document->HasDesign());
}

void CMultDocManager::OnUpdatePrint(wxUpdateUIEvent& event)
{
    event.Enable(CanPrintActivePage(CFerrodynApp::Get().GetMainFrame()));
}

} // namespace toroxa
