#pragma once
// The "Model View" page of a design tab: the design's model name and model
// library folder, its subcircuit model file line by line, a warning for a
// design whose last design step did not succeed, and the "Default Model"
// box. Printing draws the same text.

#include "results/grid/ModelView.h"

#include <wx/panel.h>

class wxCheckBox;
class wxListBox;
class wxPrintout;
class wxStaticText;
class wxTextCtrl;

namespace toroxa
{

class CSimulationVw : public wxPanel
{
public:
    CSimulationVw(wxWindow* parent, int designIndex, const wxSize& size = wxDefaultSize);

    CModelViewModel& GetModel() { return m_model; }
    /// Makes the view's controls, showing the model taken (once; the page
    /// starts without them).
    void ShowControls();
    /// Takes the slot's design and shows its model.
    void SelectModel(IResultsDocument& document);
    /// Shows the model of the design already taken again.
    void RefreshModelText();
    /// A printout of the view's text (the caller owns it).
    wxPrintout* CreatePrintout() const;

private:
    void TransferToWindow();
    void OnDefaultModel();

    CModelViewModel m_model;
    IResultsDocument* m_document = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_library = nullptr;
    wxStaticText* m_warning = nullptr;
    wxListBox* m_list = nullptr;
    wxCheckBox* m_default = nullptr;
};

} // namespace toroxa
