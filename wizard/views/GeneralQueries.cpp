#include "wizard/views/GeneralQueries.h"

#include "controls/MultiColumnComboBox.h"
#include "ports/wx/GuardedHandler.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace toroxa
{

namespace
{

using Presenter = CTransformerGeneralPresenter;

} // namespace

CGeneralQueries::CGeneralQueries(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CGeneralQueries")
{
    auto* intro =
        new wxStaticText(this, wxID_ANY, _("Specify the values for the transformer design parameters."));

    auto* inputBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Input Specifications"));
    wxWindow* input = inputBox->GetStaticBox();
    auto* inputGrid = CreateLabelGrid();
    m_secondaries =
        CreateStepField(input, m_ports, m_presenter, Presenter::kSecondariesField, "Secondaries", 110);
    m_insulation = new CMultiColumnComboBox(input, wxID_ANY, wxDefaultPosition, wxSize(400, -1), false);
    m_insulation->SetName("InsulationMaterial");
    m_insulation->SetColumns(3);
    m_insulation->SetColumnWidths({90, 90, 200});
    m_insulation->Bind(wxEVT_COMBOBOX, Guarded(m_ports, [this](wxCommandEvent&) { OnInsulationChosen(); }));
    m_density =
        CreateStepField(input, m_ports, m_presenter, Presenter::kCurrentDensityField, "CurrentDensity", 110);
    std::vector<wxStaticText*> labels;
    labels.push_back(AddStepRow(input, inputGrid, _("No. of Secondary:"), m_secondaries, wxEmptyString));
    labels.push_back(AddStepRow(input, inputGrid, _("Insulation Material"), m_insulation, wxEmptyString));
    labels.push_back(
        AddStepRow(input, inputGrid, _("Current &Density"), m_density, wxString::FromUTF8("A/mm\u00b2")));
    inputBox->Add(inputGrid, 0, wxALL, 8);
    // Why no insulation material is selected (the design's or the
    // template's is not in the catalogue).
    m_insulationNote = new wxStaticText(input, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                        "InsulationNote");
    m_insulationNote->SetForegroundColour(*wxRED);
    inputBox->Add(m_insulationNote, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* outputBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Out&put Specifications"));
    wxWindow* output = outputBox->GetStaticBox();
    m_outputGrid = CreateLabelGrid();
    m_efficiency =
        CreateStepField(output, m_ports, m_presenter, Presenter::kEfficiencyField, "Efficiency", 110);
    m_regulation =
        CreateStepField(output, m_ports, m_presenter, Presenter::kRegulationField, "Regulation", 110);
    labels.push_back(AddStepRow(output, m_outputGrid, _("Efficiency"), m_efficiency, "%"));
    labels.push_back(AddStepRow(output, m_outputGrid, _("Regulation"), m_regulation, "%"));
    outputBox->Add(m_outputGrid, 0, wxALL, 8);
    AlignStepLabels(labels);

    // Both groups as wide as the wider of them.
    auto* groups = new wxBoxSizer(wxVERTICAL);
    groups->Add(inputBox, 0, wxEXPAND | wxBOTTOM, 12);
    groups->Add(outputBox, 0, wxEXPAND);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(intro, 0, wxALL, 12);
    page->Add(groups, 0, wxLEFT | wxRIGHT, 12);
    page->Add(CreateStepButtons(this, m_ports, m_presenter), 0, wxALL, 12);
    SetSizer(page);
}

void CGeneralQueries::OnCatalogueChanged()
{
    m_presenter.OnCatalogueChanged();
}

void CGeneralQueries::FillInsulations()
{
    m_insulation->ResetRows();
    m_insulation->AddTitleRow({" Name ", "Breakdown (V/mm)", "Thickness (mm)"});
    for (const Presenter::InsulationRow& row : m_presenter.InsulationRows())
        m_insulation->AddRow({row[0], row[1], row[2]});
}

// Row 0 holds the column titles: choosing it selects the first material.
void CGeneralQueries::OnInsulationChosen()
{
    int index = m_insulation->GetSelection();
    if (index == 0)
    {
        index = m_insulation->GetCount() > 1 ? 1 : wxNOT_FOUND;
        m_insulation->SetSelection(index);
    }
    if (index > 0)
        m_presenter.OnSelectInsulation(index - 1);
}

void CGeneralQueries::ShowValues()
{
    FillInsulations();
    const int row = m_presenter.SelectedRow();
    m_insulation->SetSelection(row >= 0 ? row + 1 : wxNOT_FOUND);
    m_insulationNote->SetLabel(wxString::FromUTF8(m_presenter.InsulationNote()));
    m_insulationNote->Wrap(FromDIP(520));
    ShowStepText(m_secondaries, m_presenter, Presenter::kSecondariesField);
    ShowStepText(m_density, m_presenter, Presenter::kCurrentDensityField);
    ShowStepText(m_efficiency, m_presenter, Presenter::kEfficiencyField);
    ShowStepText(m_regulation, m_presenter, Presenter::kRegulationField);
    // The second row of the output grid (label, field and unit) is the regulation.
    const bool regulation = m_presenter.ShowsRegulation();
    for (std::size_t item = 2; item < 4; ++item)
        m_outputGrid->Show(item, regulation);
    Layout();
}

void CGeneralQueries::FocusField(int control)
{
    switch (control)
    {
    case Presenter::kSecondariesField:
        FocusStepField(m_secondaries);
        break;
    case Presenter::kCurrentDensityField:
        FocusStepField(m_density);
        break;
    case Presenter::kEfficiencyField:
        FocusStepField(m_efficiency);
        break;
    case Presenter::kRegulationField:
        FocusStepField(m_regulation);
        break;
    default:
        m_insulation->SetFocus();
        break;
    }
}

} // namespace toroxa
