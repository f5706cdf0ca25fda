#pragma once
// Step 3's page of a transformer: primary voltage, frequency, duty cycle
// (switched kinds), waveform (enabled for the power transformer), the
// isolation, the secondary windings' voltages and currents in an editable
// list, and the reset-winding choice of the single-switch forward kind.

#include "wizard/steps/TransformerElectricalPresenter.h"
#include "wizard/views/StepPageParts.h"

class wxChoice;
class wxRadioButton;
class wxFlexGridSizer;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

namespace toroxa
{

class CEditList;

class CPowerElecParamVw : public CStepPageBase<CTransformerElectricalPresenter>
{
public:
    CPowerElecParamVw(wxWindow* parent, const SShellPorts& ports);

    CEditList& SecondaryList() { return *m_secondaries; }

private:
    void ShowValues() override;
    void FocusField(int control) override;

    void FillSecondaryList();
    void OnCellEdited(int row, int column);

    wxTextCtrl* m_primary = nullptr;
    wxTextCtrl* m_frequency = nullptr;
    wxTextCtrl* m_duty = nullptr;
    wxTextCtrl* m_isolation = nullptr;
    wxChoice* m_waveform = nullptr;
    wxStaticText* m_primaryQualifier = nullptr;
    wxStaticText* m_listQualifier = nullptr;
    wxFlexGridSizer* m_sourceGrid = nullptr;
    wxStaticBoxSizer* m_resetBox = nullptr;
    wxRadioButton* m_withReset = nullptr;
    wxRadioButton* m_noReset = nullptr;
    CEditList* m_secondaries = nullptr;
};

} // namespace toroxa
