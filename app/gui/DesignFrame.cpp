#include "app/gui/DesignFrame.h"

#include "app/core/HelpTopics.h"
#include "app/gui/FerrodynApp.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/HelpSystem.h"
#include "app/gui/MainFrame.h"
#include "app/gui/Menus.h"

#include <wx/sizer.h>


namespace toroxa
{
CEmptyStepPage::CEmptyStepPage(wxWindow* parent, StepView view)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
              wxString::FromUTF8(std::string(StepViewClassName(view))))
{
}

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName(), wxDefaultPosition,
                         wxDefaultSize, wxDEFAULT_FRAME_STYLE, "DesignFrame")
{
    SetMenuBar(CreateMenuBar(MenuSet::Design, m_fileMenu));
    CFerrodynApp::Get().RegisterFileMenu(m_fileMenu);
    wxSize size = parent->GetClientWindow() ? parent->GetClientWindow()->GetClientSize() : wxSize();
    size.IncTo(wxSize(400, 300));
    m_host = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, size,
                                  wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL, "StepHost");
    m_host->SetScrollRate(10, 10);
    m_host->SetSizer(new wxBoxSizer(wxVERTICAL));
}

CChildFrame::~CChildFrame()
{
    CFerrodynApp::Get().UnregisterFileMenu(m_fileMenu);
}

bool CChildFrame::ShowStepPage(StepView view, const SShellPorts& ports)
{
    if (m_page && m_view == view)
        return true;
    if (m_page)
    {
        // The old page may be the one whose button started this switch:
        // it goes once the current event is done.
        wxWindow* old = m_page->GetWindow();
        m_host->GetSizer()->Detach(old);
        old->Hide();
        wxTheApp->ScheduleForDestruction(old);
        m_page = nullptr;
        m_view.reset();
    }
    IStepPage* page = nullptr;
    if (const StepPageFactory& factory = FindStepPage(view))
        page = factory(m_host, ports);
    else
        page = new CEmptyStepPage(m_host, view);
    if (!page || !page->GetWindow())
        return false;
    m_page = page;
    m_view = view;
    wxWindow* window = page->GetWindow();
    CHelpSystem::SetContextHelpId(window, static_cast<unsigned>(StepHelpTopic(StepIndexOf(view))));
    m_host->GetSizer()->Add(window, 1, wxEXPAND);
    page->UpdateStep();
    m_host->FitInside();
    m_host->Layout();
    window->Show();
    return true;
}

wxIMPLEMENT_DYNAMIC_CLASS(CDesignView, wxView);

bool CDesignView::OnCreate(wxDocument* document, long flags)
{
    if (!wxView::OnCreate(document, flags))
        return false;
    CMainFrame* main = CFerrodynApp::Get().GetMainFrame();
    if (!main)
        return false;
    m_frame = new CChildFrame(document, this, main);
    SetFrame(m_frame);
    // A new Design frame shows the view of step 1.
    ShowStepPage(StepView::ComponentSelection);
    m_frame->Show();
    m_frame->Maximize();
    return true;
}

void CDesignView::OnUpdate(wxView*, wxObject*)
{
    if (m_frame && m_frame->GetCurrentPage())
        m_frame->GetCurrentPage()->UpdateStep();
}

bool CDesignView::OnClose(bool deleteWindow)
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

bool CDesignView::ShowStepPage(StepView view)
{
    return m_frame && m_frame->ShowStepPage(view, CFerrodynApp::Get().GetPorts());
}

} // namespace toroxa
