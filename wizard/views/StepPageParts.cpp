#include "wizard/views/StepPageParts.h"

#include "ports/wx/GuardedHandler.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace toroxa
{

namespace
{

wxTextCtrl* FocusedText()
{
    return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
}

wxButton* StepButton(wxWindow* parent, const wxString& label, const char* name)
{
    return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        name);
}

} // namespace

SStepButtons MakeStepButtonRow(wxWindow* parent, const wxString& backLabel)
{
    SStepButtons buttons;
    buttons.back = StepButton(parent, backLabel, "StepBack");
    buttons.next = StepButton(parent, _("&Next >>"), "StepNext");
    buttons.cancel = StepButton(parent, _("&Cancel"), "StepCancel");
    buttons.help = StepButton(parent, _("&Help"), "StepHelp");
    buttons.row = new wxBoxSizer(wxHORIZONTAL);
    buttons.row->Add(buttons.back, 0, wxRIGHT, 8);
    buttons.row->Add(buttons.next, 0, wxRIGHT, 8);
    buttons.row->Add(buttons.cancel, 0, wxRIGHT, 8);
    buttons.row->Add(buttons.help);
    return buttons;
}

wxFlexGridSizer* CreateFieldGrid()
{
    auto* grid = new wxFlexGridSizer(3, 8, 8);
    grid->AddGrowableCol(1);
    return grid;
}

void LayoutStepPage(wxWindow* page, const wxString& intro, wxSizer* grid,
                    const std::function<wxSizer*()>& makeButtons)
{
    auto* text = new wxStaticText(page, wxID_ANY, intro);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL, 12);
    sizer->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    sizer->Add(makeButtons(), 0, wxALL, 12);
    page->SetSizer(sizer);
    text->Wrap(560);
}

wxTextCtrl* CreateStepField(wxWindow* parent, const SShellPorts& ports, CStepPresenter& presenter,
                            int control, const wxString& name, int width)
{
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0,
                                 wxDefaultValidator, name);
    field->Bind(wxEVT_TEXT, Guarded(ports, [&presenter, field, control](wxCommandEvent&)
                                    { presenter.SetText(control, field->GetValue().utf8_string()); }));
    field->Bind(wxEVT_KILL_FOCUS, Guarded(ports,
                                          [&presenter, control](wxFocusEvent& event)
                                          {
                                              event.Skip();
                                              presenter.OnLeaveField(control);
                                          }));
    return field;
}

wxTextCtrl* AddStepField(wxWindow* parent, wxFlexGridSizer* grid, const SShellPorts& ports,
                         CStepPresenter& presenter, int control, const wxString& label, const wxString& unit,
                         const wxString& name)
{
    wxTextCtrl* field = CreateStepField(parent, ports, presenter, control, name);
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field, 0, wxEXPAND);
    grid->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    return field;
}

wxFlexGridSizer* CreateLabelGrid()
{
    return new wxFlexGridSizer(2, 8, 12);
}

wxStaticText* AddStepRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control,
                         const wxString& unit)
{
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    if (!unit.empty())
        row->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(row, 0, wxALIGN_CENTER_VERTICAL);
    return text;
}

void AlignStepLabels(const std::vector<wxStaticText*>& labels)
{
    int width = 0;
    for (const wxStaticText* label : labels)
        width = std::max(width, label->GetBestSize().GetWidth());
    for (wxStaticText* label : labels)
        label->SetMinSize(wxSize(width, -1));
}

void ShowStepText(wxTextCtrl* field, const CStepPresenter& presenter, int control)
{
    const wxString text = wxString::FromUTF8(presenter.Text(control));
    if (field->GetValue() != text)
        field->ChangeValue(text);
}

void FocusStepField(wxTextCtrl* field)
{
    field->SetFocus();
    field->SelectAll();
    field->ShowPosition(field->GetLastPosition());
}

void CopyFocusedText()
{
    if (wxTextCtrl* text = FocusedText())
        text->Copy();
}

void CutFocusedText()
{
    if (wxTextCtrl* text = FocusedText())
        text->Cut();
}

void PasteFocusedText()
{
    if (wxTextCtrl* text = FocusedText())
        text->Paste();
}

void SilencePageHandlers(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren())
    {
        child->SetEvtHandlerEnabled(false);
        SilencePageHandlers(child);
    }
}

} // namespace toroxa
