#pragma once
// The Design template's child frame and view: the frame hosts the page of
// the wizard step on screen, which the step switch replaces per step.

#include "app/core/StepNavigator.h"
#include "ports/wx/StepPage.h"

#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <optional>

class wxMenu;

namespace toroxa
{

class CFerrodynDoc;

/// The page of a step whose view is not registered: empty, and its store
/// always succeeds.
class CEmptyStepPage : public wxPanel, public IStepPage
{
public:
    CEmptyStepPage(wxWindow* parent, StepView view);

    wxWindow* GetWindow() override { return this; }
    bool StoreStep() override { return true; }
    void UpdateStep() override {}
};

class CChildFrame : public wxDocMDIChildFrame
{
public:
    CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent);
    ~CChildFrame() override;

    /// Shows the page of view (keeps the page when it is already the one
    /// shown); false when no page could be made.
    bool ShowStepPage(StepView view, const SShellPorts& ports);

    /// The page on screen, or null.
    IStepPage* GetCurrentPage() { return m_page; }
    std::optional<StepView> GetCurrentView() const { return m_view; }

    wxMenu* GetFileMenu() const { return m_fileMenu; }

private:
    // The page fills the frame; in a frame smaller than the page needs
    // (the output window's sash dragged up) it keeps its size and scrolls,
    // instead of having its controls squeezed below their own sizes.
    wxScrolledWindow* m_host = nullptr;
    IStepPage* m_page = nullptr;
    std::optional<StepView> m_view;
    wxMenu* m_fileMenu = nullptr;
};

class CDesignView : public wxView
{
public:
    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

    bool ShowStepPage(StepView view);
    CChildFrame* GetChildFrame() const { return m_frame; }

private:
    CChildFrame* m_frame = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CDesignView);
};

} // namespace toroxa
