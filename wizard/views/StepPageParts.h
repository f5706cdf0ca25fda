#pragma once
// Pieces the wizard's step pages share: the button row (Back, Next, Cancel,
// Help) wired to a step presenter, number fields that hand every edit to the
// presenter and are checked when they lose the focus, and the edit commands
// on the focused text control.

#include "ports/ShellPorts.h"
#include "ports/wx/GuardedHandler.h"
#include "ports/wx/StepPage.h"
#include "wizard/steps/StepPresenter.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxFlexGridSizer;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace toroxa
{

/// The buttons of a step page in their row, named StepBack, StepNext,
/// StepCancel and StepHelp.
struct SStepButtons
{
    wxButton* back = nullptr;
    wxButton* next = nullptr;
    wxButton* cancel = nullptr;
    wxButton* help = nullptr;
    wxSizer* row = nullptr;
};

/// The row of backLabel, "&Next >>", "&Cancel" and "&Help", not wired.
SStepButtons MakeStepButtonRow(wxWindow* parent, const wxString& backLabel);

/// Which buttons WireStepButtons wires to the presenter.
enum class StepButtonWiring
{
    All,          ///< Back, Next, Cancel and Help
    CancelAndHelp ///< the page wires Back and Next itself
};

/// Wires the buttons through Guarded to the presenter's OnBack, OnNext,
/// OnCancel and OnHelp. A template, so that a step's own OnNext or OnBack
/// (which hides the base's) is the one called.
template <class TPresenter>
void WireStepButtons(const SStepButtons& buttons, const SShellPorts& ports, TPresenter& presenter,
                     StepButtonWiring wiring = StepButtonWiring::All)
{
    if (wiring == StepButtonWiring::All)
    {
        buttons.back->Bind(wxEVT_BUTTON,
                           Guarded(ports, [&presenter](wxCommandEvent&) { presenter.OnBack(); }));
        buttons.next->Bind(wxEVT_BUTTON,
                           Guarded(ports, [&presenter](wxCommandEvent&) { presenter.OnNext(); }));
    }
    buttons.cancel->Bind(wxEVT_BUTTON,
                         Guarded(ports, [&presenter](wxCommandEvent&) { presenter.OnCancel(); }));
    buttons.help->Bind(wxEVT_BUTTON, Guarded(ports, [&presenter](wxCommandEvent&) { presenter.OnHelp(); }));
}

/// The row of "<< &Back", "&Next >>", "&Cancel" and "&Help", wired to the
/// presenter's OnBack, OnNext, OnCancel and OnHelp.
template <class TPresenter>
wxSizer* CreateStepButtons(wxWindow* parent, const SShellPorts& ports, TPresenter& presenter)
{
    const SStepButtons buttons = MakeStepButtonRow(parent, _("<< &Back"));
    WireStepButtons(buttons, ports, presenter);
    return buttons.row;
}

/// The three-column grid of labels, fields and units.
wxFlexGridSizer* CreateFieldGrid();

/// Lays a page out: its introduction, the grid of fields, the button row
/// that makeButtons makes.
void LayoutStepPage(wxWindow* page, const wxString& intro, wxSizer* grid,
                    const std::function<wxSizer*()>& makeButtons);

/// The same with the button row of CreateStepButtons.
template <class TPresenter>
void LayoutStepPage(wxWindow* page, const SShellPorts& ports, TPresenter& presenter, const wxString& intro,
                    wxSizer* grid)
{
    LayoutStepPage(page, intro, grid, [&] { return CreateStepButtons(page, ports, presenter); });
}

/// A text field whose edits go to the presenter as the control's text and
/// whose loss of the focus runs the presenter's check of the field; the page
/// places it.
wxTextCtrl* CreateStepField(wxWindow* parent, const SShellPorts& ports, CStepPresenter& presenter,
                            int control, const wxString& name, int width = 160);

/// A labelled text field with its unit in a three-column grid; its edits go
/// to the presenter as the control's text.
wxTextCtrl* AddStepField(wxWindow* parent, wxFlexGridSizer* grid, const SShellPorts& ports,
                         CStepPresenter& presenter, int control, const wxString& label, const wxString& unit,
                         const wxString& name);

/// The two-column grid of labels and controls that AddStepRow fills.
wxFlexGridSizer* CreateLabelGrid();

/// A row of a two-column grid: the label, then the control at its own width
/// with its unit right beside it. Returns the label.
wxStaticText* AddStepRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control,
                         const wxString& unit);

/// Gives the labels one width, so that the controls of several grids stand
/// in one column.
void AlignStepLabels(const std::vector<wxStaticText*>& labels);

/// Shows the presenter's text in the field without raising an edit.
void ShowStepText(wxTextCtrl* field, const CStepPresenter& presenter, int control);

/// Gives a field the focus with its whole text selected.
void FocusStepField(wxTextCtrl* field);

/// Copy, Cut and Paste on the text control that has the focus.
void CopyFocusedText();
void CutFocusedText();
void PasteFocusedText();

/// Turns off the event handlers of every window inside page, at any depth:
/// no handler of a closing page runs while its controls go.
void SilencePageHandlers(wxWindow* page);

/// A step page over its presenter: the page stores and updates through
/// the presenter, and the edit commands work on the focused text control.
/// A page adds its controls and implements ShowValues and FocusField.
template <class TPresenter> class CStepPageBase : public wxPanel, public IStepPage, protected IStepView
{
public:
    using PresenterType = TPresenter;

    CStepPageBase(wxWindow* parent, const SShellPorts& ports, const char* className)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, className),
          m_ports(ports), m_presenter(ports)
    {
        m_presenter.AttachView(this);
    }
    // The controls go first, while the presenter their handlers reach still
    // lives, and with their handlers off (those of the controls inside
    // group boxes too): a field that loses the focus as the page closes is
    // not checked.
    ~CStepPageBase() override
    {
        SilencePageHandlers(this);
        DestroyChildren();
    }
    CStepPageBase(const CStepPageBase&) = delete;
    CStepPageBase& operator=(const CStepPageBase&) = delete;

    wxWindow* GetWindow() override { return this; }
    bool StoreStep() override { return m_presenter.Store(); }
    void UpdateStep() override { m_presenter.Update(); }

    TPresenter& Presenter() { return m_presenter; }

protected:
    void Copy() override { CopyFocusedText(); }
    void Cut() override { CutFocusedText(); }
    void Paste() override { PasteFocusedText(); }

    SShellPorts m_ports;
    TPresenter m_presenter;
};

} // namespace toroxa
