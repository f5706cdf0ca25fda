#include "app/gui/ResultsFrame.h"

#include "app/core/HelpTopics.h"
#include "app/gui/FerrodynApp.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/HelpSystem.h"
#include "app/gui/MainFrame.h"
#include "app/gui/Menus.h"
#include "app/gui/ResultsDocumentAdapter.h"
#include "results/views/DesignTabsWindow.h"

#include <wx/intl.h>

namespace toroxa
{
namespace
{

constexpr unsigned kModelViewHelpTopic = 117;

} // namespace

wxString DesignTabText(int slot)
{
    return slot == 0 ? _("Original") : wxString::Format(_("Modified:%d"), slot);
}

CChildFrame2::CChildFrame2(wxDocument* document, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName(), wxDefaultPosition,
                         wxDefaultSize, wxDEFAULT_FRAME_STYLE, "ResultsFrame")
{
    SetMenuBar(CreateMenuBar(MenuSet::Verify, m_fileMenu));
    CFerrodynApp::Get().RegisterFileMenu(m_fileMenu);
    // Half the client area at first: the frame's layout then gives the tabs
    // the whole client area. (Made at the full size, the tabs would keep the
    // page at least that wide when the steps bar narrows the client area.)
    wxSize size = parent->GetClientWindow() ? parent->GetClientWindow()->GetClientSize() / 2 : wxSize();
    size.IncTo(wxSize(400, 300));
    m_tabs = new CDesignTabsWindow(this, size);
    CHelpSystem::SetContextHelpId(this, static_cast<unsigned>(StepHelpTopic(5)));
    // The help topics of a tab's pages, whenever one is built (copies too):
    // the grid's by the design kind, the model view's.
    m_tabs->SetPageBuiltHandler(
        [](CDesignTabPage& page)
        {
            const int topic = page.GetResultsView()->GetModel().GetHelpContextId();
            if (topic != 0)
                CHelpSystem::SetContextHelpId(page.GetResultsView(), static_cast<unsigned>(topic));
            CHelpSystem::SetContextHelpId(page.GetModelPanel(), kModelViewHelpTopic);
        });
}

CChildFrame2::~CChildFrame2()
{
    CFerrodynApp::Get().UnregisterFileMenu(m_fileMenu);
}

wxNotebook* CChildFrame2::GetTabs() const
{
    return m_tabs;
}

void CChildFrame2::RefreshAllTabs(CFerrodynDoc& document)
{
    if (m_document != &document)
    {
        m_document = &document;
        m_tabs->SetDocument(std::make_unique<CFerrodynResultsDocument>(document));
    }
    m_tabs->RefreshAllTabs();
}

wxIMPLEMENT_DYNAMIC_CLASS(CResultsView, wxView);

bool CResultsView::OnCreate(wxDocument* document, long flags)
{
    if (!wxView::OnCreate(document, flags))
        return false;
    CMainFrame* main = CFerrodynApp::Get().GetMainFrame();
    if (!main)
        return false;
    m_frame = new CChildFrame2(document, this, main);
    SetFrame(m_frame);
    m_frame->Show();
    m_frame->Maximize();
    return true;
}

void CResultsView::OnChangeFilename()
{
    wxView::OnChangeFilename();
    if (m_frame && m_frame->GetDesignTabs())
        m_frame->GetDesignTabs()->RefreshModelNames();
}

bool CResultsView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && m_frame)
    {
        m_frame->Destroy();
        m_frame = nullptr;
        SetFrame(nullptr);
    }
    return true;
}

} // namespace toroxa
