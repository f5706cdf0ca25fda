#pragma once
// Step 2's page of a DC inductor: the insulation material list, the
// inductance and the current density over the step presenter.

#include "wizard/steps/InductorGeneralValuesPresenter.h"
#include "wizard/views/StepPageParts.h"

class wxTextCtrl;

namespace toroxa
{

class CMultiColumnComboBox;

class CIndGeneralValues : public CStepPageBase<CInductorGeneralValuesPresenter>
{
public:
    CIndGeneralValues(wxWindow* parent, const SShellPorts& ports);

    void OnCatalogueChanged() override;

private:
    void ShowValues() override;
    void FocusField(int control) override;

    CMultiColumnComboBox* m_insulation = nullptr;
    wxStaticText* m_insulationNote = nullptr;
    wxTextCtrl* m_inductance = nullptr;
    wxTextCtrl* m_currentDensity = nullptr;
};

} // namespace toroxa
