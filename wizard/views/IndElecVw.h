#pragma once
// Step 3's page of a DC inductor: DC current, AC current and frequency over
// the step presenter.

#include "wizard/steps/InductorElectricalPresenter.h"
#include "wizard/views/StepPageParts.h"

class wxTextCtrl;

namespace toroxa
{

class CIndElecVw : public CStepPageBase<CInductorElectricalPresenter>
{
public:
    CIndElecVw(wxWindow* parent, const SShellPorts& ports);

private:
    void ShowValues() override;
    void FocusField(int control) override;
    wxTextCtrl* Field(int control) const;

    wxTextCtrl* m_dcCurrent = nullptr;
    wxTextCtrl* m_acCurrent = nullptr;
    wxTextCtrl* m_frequency = nullptr;
};

} // namespace toroxa
