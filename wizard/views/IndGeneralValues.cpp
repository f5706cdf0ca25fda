#include "wizard/views/IndGeneralValues.h"

#include "controls/MultiColumnComboBox.h"
#include "ports/wx/GuardedHandler.h"
#include "wizard/views/StepPageParts.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace toroxa
{

namespace
{

using Presenter = CInductorGeneralValuesPresenter;

} // namespace

CIndGeneralValues::CIndGeneralValues(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CIndGeneralValues")
{
    auto* grid = CreateFieldGrid();

    m_insulation = new CMultiColumnComboBox(this, wxID_ANY, wxDefaultPosition, wxSize(400, -1), false);
    m_insulation->SetName("InsulationMaterial");
    m_insulation->SetColumns(3);
    m_insulation->SetColumnWidths({90, 90, 200});
    m_insulation->Bind(wxEVT_COMBOBOX,
                       Guarded(m_ports, [this](wxCommandEvent&)
                               { m_presenter.OnSelectInsulation(m_insulation->GetSelection()); }));
    grid->Add(new wxStaticText(this, wxID_ANY, _("Insulation Material")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_insulation, 0, wxEXPAND);
    grid->AddSpacer(0);
    // Why no insulation material is selected (the design's or the
    // template's is not in the catalogue).
    m_insulationNote = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                        "InsulationNote");
    m_insulationNote->SetForegroundColour(*wxRED);
    grid->AddSpacer(0);
    grid->Add(m_insulationNote, 0, wxEXPAND);
    grid->AddSpacer(0);

    m_inductance = AddStepField(this, grid, m_ports, m_presenter, Presenter::kInductanceField,
                                _("Inductance Value"), _("H"), "InductanceValue");
    m_currentDensity = AddStepField(this, grid, m_ports, m_presenter, Presenter::kCurrentDensityField,
                                    _("Current Density"), wxString::FromUTF8("A/mm\u00b2"), "CurrentDensity");

    LayoutStepPage(this, m_ports, m_presenter,
                   _("Choose the insulation material and enter the inductance and the current "
                     "density of the inductor."),
                   grid);
}

void CIndGeneralValues::OnCatalogueChanged()
{
    m_presenter.OnCatalogueChanged();
}

void CIndGeneralValues::ShowValues()
{
    m_insulation->ResetRows();
    m_insulation->AddTitleRow(Presenter::TitleRow());
    for (const Presenter::Row& row : m_presenter.Rows())
        m_insulation->AddRow(row);
    const int selected = m_presenter.SelectedRow();
    m_insulation->SetSelection(selected < 0 ? wxNOT_FOUND : selected);
    m_insulationNote->SetLabel(wxString::FromUTF8(m_presenter.InsulationNote()));
    m_insulationNote->Wrap(FromDIP(400));
    Layout();
    ShowStepText(m_inductance, m_presenter, Presenter::kInductanceField);
    ShowStepText(m_currentDensity, m_presenter, Presenter::kCurrentDensityField);
}

void CIndGeneralValues::FocusField(int control)
{
    if (control == Presenter::kInductanceField)
        FocusStepField(m_inductance);
    else if (control == Presenter::kCurrentDensityField)
        FocusStepField(m_currentDensity);
    else if (control == Presenter::kInsulationField)
        m_insulation->SetFocus();
}

} // namespace toroxa
