#include "wizard/views/PowerElecParamVw.h"

#include "controls/EditList.h"
#include "ports/wx/GuardedHandler.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace toroxa
{

namespace
{

using Presenter = CTransformerElectricalPresenter;

/// The duty cycle's row (label, then field and unit) in the source grid.
constexpr std::size_t kDutyItem = 4;

} // namespace

CPowerElecParamVw::CPowerElecParamVw(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CPowerElecParamVw")
{
    auto* sourceBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Input &Source Specifications"));
    wxWindow* source = sourceBox->GetStaticBox();
    m_sourceGrid = CreateLabelGrid();
    m_primary =
        CreateStepField(source, m_ports, m_presenter, Presenter::kPrimaryVoltageField, "PrimaryVoltage", 110);
    m_frequency = CreateStepField(source, m_ports, m_presenter, Presenter::kFrequencyField, "Frequency", 110);
    m_duty = CreateStepField(source, m_ports, m_presenter, Presenter::kDutyCycleField, "DutyCycle", 110);
    const wxString waveforms[] = {_("Sine"), _("Pulse")};
    m_waveform = new wxChoice(source, wxID_ANY, wxDefaultPosition, wxSize(110, -1), 2, waveforms, 0,
                              wxDefaultValidator, "Waveform");
    m_waveform->Bind(wxEVT_CHOICE, Guarded(m_ports, [this](wxCommandEvent&)
                                           { m_presenter.OnSelectWaveform(m_waveform->GetSelection()); }));
    // The primary voltage's label carries its qualifier ("RMS" or "Avg.") beneath it.
    std::vector<wxStaticText*> labels;
    labels.push_back(AddStepRow(source, m_sourceGrid, _("Primary &Voltage"), m_primary, "V"));
    m_primaryQualifier = new wxStaticText(source, wxID_ANY, _("Avg."));
    labels.push_back(AddStepRow(source, m_sourceGrid, _("&Frequency"), m_frequency, "Hz"));
    labels.push_back(AddStepRow(source, m_sourceGrid, _("Max &Duty Cycle"), m_duty, "%"));
    labels.push_back(AddStepRow(source, m_sourceGrid, _("Wave&form"), m_waveform, wxEmptyString));
    AlignStepLabels(labels);
    auto* primaryLabel = new wxBoxSizer(wxVERTICAL);
    m_sourceGrid->Detach(labels.front());
    primaryLabel->Add(labels.front());
    primaryLabel->Add(m_primaryQualifier, 0, wxTOP, 2);
    m_sourceGrid->Insert(0, primaryLabel, 0, wxALIGN_CENTER_VERTICAL);
    sourceBox->Add(m_sourceGrid, 0, wxALL, 8);

    auto* outputBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Out&put Specifications"));
    wxWindow* output = outputBox->GetStaticBox();
    auto* isolationGrid = CreateLabelGrid();
    m_isolation =
        CreateStepField(output, m_ports, m_presenter, Presenter::kIsolationField, "VoltageIsolation", 110);
    AddStepRow(output, isolationGrid, _("Voltage &Isolation"), m_isolation, "mm");
    m_secondaries = new CEditList(output, wxID_ANY, wxDefaultPosition, wxSize(390, 150),
                                  wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_THEME);
    m_secondaries->SetName("SecondaryList");
    m_secondaries->SetColumnKind([this](int column) { return m_presenter.CanEditColumn(column) ? 0 : 2; });
    m_secondaries->SetNotifyView([this](int row, int column) { OnCellEdited(row, column); });
    m_secondaries->Bind(wxEVT_SET_FOCUS,
                        Guarded(m_ports,
                                [this](wxFocusEvent& event)
                                {
                                    event.Skip();
                                    if (m_secondaries->GetItemCount() > 0 && !m_secondaries->IsEditing())
                                        m_secondaries->SetItemState(0, wxLIST_STATE_SELECTED,
                                                                    wxLIST_STATE_SELECTED);
                                }));
    m_listQualifier = new wxStaticText(output, wxID_ANY, _("Avg."));
    outputBox->Add(isolationGrid, 0, wxALL, 8);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_secondaries, 0, wxRIGHT, 8);
    listRow->Add(m_listQualifier, 0, wxALIGN_BOTTOM);
    outputBox->Add(listRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_resetBox = new wxStaticBoxSizer(wxVERTICAL, this, _("RESET Winding"));
    m_withReset =
        new wxRadioButton(m_resetBox->GetStaticBox(), wxID_ANY, _("With Reset &Winding"), wxDefaultPosition,
                          wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "WithResetWinding");
    m_noReset = new wxRadioButton(m_resetBox->GetStaticBox(), wxID_ANY, _("No &Reset Winding"),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "NoResetWinding");
    m_withReset->Bind(wxEVT_RADIOBUTTON,
                      Guarded(m_ports, [this](wxCommandEvent&) { m_presenter.OnResetWinding(true); }));
    m_noReset->Bind(wxEVT_RADIOBUTTON,
                    Guarded(m_ports, [this](wxCommandEvent&) { m_presenter.OnResetWinding(false); }));
    m_resetBox->Add(m_withReset, 0, wxALL, 6);
    m_resetBox->Add(m_noReset, 0, wxALL, 6);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(sourceBox, 0, wxEXPAND | wxBOTTOM, 12);
    left->Add(m_resetBox, 0, wxEXPAND);
    columns->Add(left, 0, wxRIGHT, 12);
    columns->Add(outputBox, 0);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(columns, 0, wxALL, 12);
    page->Add(CreateStepButtons(this, m_ports, m_presenter), 0, wxALL, 12);
    SetSizer(page);
}

void CPowerElecParamVw::FillSecondaryList()
{
    m_secondaries->DeleteAllItems();
    m_secondaries->DeleteAllColumns();
    const int width = m_secondaries->GetClientSize().GetWidth() / 3;
    m_secondaries->InsertColumn(0, _("Winding Name"), wxLIST_FORMAT_LEFT, width);
    m_secondaries->InsertColumn(1, _("Voltage(V)"), wxLIST_FORMAT_LEFT, width);
    m_secondaries->InsertColumn(2, _("Current(A)"), wxLIST_FORMAT_LEFT, width);
    for (int row = 0; row < m_presenter.RowCount(); ++row)
    {
        m_secondaries->InsertItem(row, wxString::FromUTF8(m_presenter.Text(Presenter::CellControl(row, 0))));
        for (int column = 1; column < 3; ++column)
            m_secondaries->SetItem(row, column,
                                   wxString::FromUTF8(m_presenter.Text(Presenter::CellControl(row, column))));
    }
}

// A finished cell edit: the cell's text goes to the presenter and every row
// is checked again.
void CPowerElecParamVw::OnCellEdited(int row, int column)
{
    if (row < 0 || column < 1 || column > 2)
        return;
    GuardedCall(m_ports,
                [&]
                {
                    m_presenter.SetText(Presenter::CellControl(row, column),
                                        m_secondaries->GetCellText(row, column));
                    m_presenter.OnLeaveField(Presenter::kSecondaryList);
                });
}

void CPowerElecParamVw::ShowValues()
{
    ShowStepText(m_primary, m_presenter, Presenter::kPrimaryVoltageField);
    ShowStepText(m_frequency, m_presenter, Presenter::kFrequencyField);
    ShowStepText(m_duty, m_presenter, Presenter::kDutyCycleField);
    ShowStepText(m_isolation, m_presenter, Presenter::kIsolationField);
    const wxString qualifier = wxString::FromUTF8(m_presenter.Qualifier());
    m_primaryQualifier->SetLabel(qualifier);
    m_listQualifier->SetLabel(qualifier);
    m_waveform->SetSelection(m_presenter.Waveform() < 0 ? wxNOT_FOUND : m_presenter.Waveform());
    m_waveform->Enable(m_presenter.WaveformEnabled());
    for (std::size_t item = kDutyItem; item < kDutyItem + 2; ++item)
        m_sourceGrid->Show(item, m_presenter.ShowsDutyCycle());
    const bool reset = m_presenter.ShowsResetWinding();
    m_resetBox->GetStaticBox()->Show(reset);
    m_resetBox->ShowItems(reset);
    m_withReset->SetValue(m_presenter.WithResetWinding());
    m_noReset->SetValue(!m_presenter.WithResetWinding());
    FillSecondaryList();
    Layout();
}

void CPowerElecParamVw::FocusField(int control)
{
    switch (control)
    {
    case Presenter::kPrimaryVoltageField:
        FocusStepField(m_primary);
        break;
    case Presenter::kFrequencyField:
        FocusStepField(m_frequency);
        break;
    case Presenter::kDutyCycleField:
        FocusStepField(m_duty);
        break;
    case Presenter::kIsolationField:
        FocusStepField(m_isolation);
        break;
    default:
        m_secondaries->SetFocus();
        break;
    }
}

} // namespace toroxa
