#pragma once
// Step 2's page of a transformer: the number of secondaries, the insulation
// material (a three-column list), the current density, the efficiency and,
// for the power transformer, the regulation.

#include "wizard/steps/TransformerGeneralPresenter.h"
#include "wizard/views/StepPageParts.h"

class wxFlexGridSizer;
class wxStaticBoxSizer;
class wxTextCtrl;

namespace toroxa
{

class CMultiColumnComboBox;

class CGeneralQueries : public CStepPageBase<CTransformerGeneralPresenter>
{
public:
    CGeneralQueries(wxWindow* parent, const SShellPorts& ports);

    void OnCatalogueChanged() override;

private:
    void ShowValues() override;
    void FocusField(int control) override;

    void FillInsulations();
    void OnInsulationChosen();

    wxTextCtrl* m_secondaries = nullptr;
    wxTextCtrl* m_density = nullptr;
    wxTextCtrl* m_efficiency = nullptr;
    wxTextCtrl* m_regulation = nullptr;
    wxFlexGridSizer* m_outputGrid = nullptr;
    CMultiColumnComboBox* m_insulation = nullptr;
    wxStaticText* m_insulationNote = nullptr;
};

} // namespace toroxa
