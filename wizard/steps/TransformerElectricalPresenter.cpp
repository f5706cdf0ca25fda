#include "wizard/steps/TransformerElectricalPresenter.h"

#include "model/TransformerComponent.h"
#include "wizard/steps/StepNumbers.h"

#include "framework/Messages.h"

namespace toroxa
{

namespace
{

constexpr unsigned long kMsgFrequencyEmpty = 1083;
constexpr unsigned long kMsgFrequencyInvalid = 1084;
constexpr unsigned long kMsgNoWaveform = 1115;
constexpr unsigned long kMsgPrimaryEmpty = 1116;
constexpr unsigned long kMsgPrimaryInvalid = 1117;
constexpr unsigned long kMsgIsolationEmpty = 1120;
constexpr unsigned long kMsgIsolationInvalid = 1121;
constexpr unsigned long kMsgDutyEmpty = 1123;
constexpr unsigned long kMsgDutyInvalid = 1124;
constexpr unsigned long kMsgDutyAboveHalf = 1125;
constexpr unsigned long kMsgSecondaryVoltage = 1126;
constexpr unsigned long kMsgSecondaryCurrent = 1127;
constexpr const char* kResetEntry = "RESET";
constexpr int kVoltageColumn = 1;
constexpr int kCurrentColumn = 2;
constexpr int kStepReachedAfter = 3;

double ValueOf(const std::string& text)
{
    return ReadStepNumber(text, true, false).value;
}

} // namespace

CTransformerElectricalPresenter::CTransformerElectricalPresenter(const SShellPorts& ports)
    : CStepPresenter(ports, 2, kHelpTopic)
{
}

CTransformerComponent* CTransformerElectricalPresenter::Transformer() const
{
    return AsTransformer(m_ports.document.GetComponent(0));
}

int CTransformerElectricalPresenter::Kind() const
{
    if (const CTransformerComponent* component = Transformer())
        return component->GetKind();
    return m_ports.document.HasDocument() ? m_ports.document.GetDesignKind() : kPowerTransformer;
}

std::string CTransformerElectricalPresenter::Qualifier() const
{
    return Kind() == kPowerTransformer ? "RMS" : "Avg.";
}

bool CTransformerElectricalPresenter::CanEditColumn(int column) const
{
    return column != 0 && m_ports.catalogue.IsConnected();
}

// The duty cycle means nothing to the power transformer and the power is
// computed from the secondaries: neither is checked where it is not shown.
bool CTransformerElectricalPresenter::IsFieldShown(int control) const
{
    if (control == kPowerField)
        return false;
    if (control == kDutyCycleField)
        return ShowsDutyCycle();
    return true;
}

bool CTransformerElectricalPresenter::AfterLaterSteps() const
{
    return m_ports.document.GetWizardState().reachedStep >= kStepReachedAfter;
}

double CTransformerElectricalPresenter::RowCurrent(const CTransformerComponent& component, std::size_t row) const
{
    const CWinding& winding = component.GetSecondaryWindings()[row];
    return component.GetKind() == kPowerTransformer ? winding.GetDCCurrent() : winding.specifiedCurrent;
}

void CTransformerElectricalPresenter::FillSecondaryList(const CTransformerComponent& component)
{
    m_rows = component.NumSecondaries;
    const bool fromWindings = static_cast<std::size_t>(m_rows) == component.GetSecondaryWindings().size();
    for (int row = 0; row < m_rows; ++row)
    {
        ShowText(CellControl(row, 0), "S" + std::to_string(row));
        if (fromWindings)
        {
            const auto index = static_cast<std::size_t>(row);
            ShowText(CellControl(row, kVoltageColumn),
                     PrintGeneral(component.GetSecondaryWindings()[index].specifiedVoltage));
            ShowText(CellControl(row, kCurrentColumn), PrintGeneral(RowCurrent(component, index)));
        }
        else
        {
            ShowText(CellControl(row, kVoltageColumn), "100");
            ShowText(CellControl(row, kCurrentColumn), "1");
        }
    }
}

void CTransformerElectricalPresenter::LoadValues()
{
    CTransformerComponent* component = Transformer();
    if (!component)
    {
        m_rows = 0;
        return;
    }
    ShowText(kPrimaryVoltageField, PrintStepNumber(component->GetPrimaryWinding().specifiedVoltage));
    ShowText(kIsolationField, PrintStepNumber(component->GetVoltageIsolation()));
    ShowText(kPowerField, PrintStepNumber(component->Power));
    ShowText(kFrequencyField, PrintStepNumber(component->GetFrequency()));
    ShowText(kDutyCycleField, PrintStepNumber(component->DutyCycle));
    m_withReset = component->ResetWindingPresent;
    if (m_withReset)
        PlaceResetInStack(true);
    if (component->GetKind() != kPowerTransformer)
        m_waveform = kPulse;
    else if (component->WaveformType == SINE_WAVEFORM || component->WaveformType == PULSE_WAVEFORM)
        m_waveform = component->WaveformType == SINE_WAVEFORM ? kSine : kPulse;
    else
        m_waveform = -1;
    FillSecondaryList(*component);
}

void CTransformerElectricalPresenter::CheckNumber(int control, unsigned long empty, unsigned long invalid,
                                                  bool zeroAllowed)
{
    const SNumberRead read = ReadStepNumber(Text(control), zeroAllowed);
    if (read.state == NumberText::Empty)
        Fail(control, empty);
    else if (read.state == NumberText::Invalid)
        Fail(control, invalid);
}

void CTransformerElectricalPresenter::CheckDutyCycle()
{
    const SNumberRead read = ReadStepNumber(Text(kDutyCycleField));
    if (read.state == NumberText::Empty)
        Fail(kDutyCycleField, kMsgDutyEmpty);
    else if (read.state == NumberText::Invalid)
        Fail(kDutyCycleField, kMsgDutyInvalid);
    else if (Kind() == kForwardDoubleSwitch && read.value > 50.0)
        Fail(kDutyCycleField, kMsgDutyAboveHalf);
    else if (read.value > 100.0)
        Fail(kDutyCycleField, kMsgDutyInvalid);
}

void CTransformerElectricalPresenter::FailCell(unsigned long message, int row)
{
    std::string text;
    vmGetMessageText(text, kWizardMessageModule, message, row + 1);
    FailText(kSecondaryList, text);
}

// Every bad cell of every row is reported, the row counted from 1.
void CTransformerElectricalPresenter::CheckSecondaries()
{
    for (int row = 0; row < m_rows; ++row)
    {
        if (ReadStepNumber(Text(CellControl(row, kVoltageColumn))).state != NumberText::Valid)
            FailCell(kMsgSecondaryVoltage, row);
        if (ReadStepNumber(Text(CellControl(row, kCurrentColumn))).state != NumberText::Valid)
            FailCell(kMsgSecondaryCurrent, row);
    }
}

void CTransformerElectricalPresenter::CheckField(int control)
{
    switch (control)
    {
    case kPrimaryVoltageField: CheckNumber(control, kMsgPrimaryEmpty, kMsgPrimaryInvalid, false); break;
    case kFrequencyField: CheckNumber(control, kMsgFrequencyEmpty, kMsgFrequencyInvalid, false); break;
    case kIsolationField: CheckNumber(control, kMsgIsolationEmpty, kMsgIsolationInvalid, true); break;
    case kDutyCycleField: CheckDutyCycle(); break;
    case kSecondaryList: CheckSecondaries(); break;
    default: break;
    }
}

void CTransformerElectricalPresenter::OnSelectWaveform(int waveform)
{
    const CTransformerComponent* component = Transformer();
    const int stored = component && component->WaveformType == PULSE_WAVEFORM ? kPulse : kSine;
    if (component && AfterLaterSteps() && waveform != stored &&
        m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) == InputChange::Undo)
    {
        m_waveform = stored;
        RefreshView();
        return;
    }
    m_waveform = waveform;
}

void CTransformerElectricalPresenter::PlaceResetInStack(bool with)
{
    CTransformerComponent* component = Transformer();
    if (!component)
        return;
    std::vector<std::string>& stack = component->VerticalOrNosplitLayoutStack;
    if (stack.size() < 2)
        return;
    const bool resetThere = EqualNoCase(stack[1], kResetEntry);
    if (with && !resetThere)
        stack.insert(stack.begin() + 1, kResetEntry);
    else if (!with && resetThere)
        stack.erase(stack.begin() + 1);
}

void CTransformerElectricalPresenter::OnResetWinding(bool with)
{
    if (m_radioBusy || with == m_withReset)
        return;
    m_radioBusy = true;
    const CTransformerComponent* component = Transformer();
    bool stands = true;
    if (component && AfterLaterSteps() && component->ResetWindingPresent != with)
        stands = m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) != InputChange::Undo;
    if (stands)
    {
        m_withReset = with;
        PlaceResetInStack(with);
    }
    m_radioBusy = false;
    RefreshView();
}

void CTransformerElectricalPresenter::SettleEdit(int control, double stored)
{
    if (!AfterLaterSteps() || !IsEdited(control) || !DiffersFromStored(Text(control), stored))
        return;
    if (m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) != InputChange::Undo)
        return;
    ShowText(control, PrintStepNumber(stored));
    RefreshView();
}

// One question for the secondaries: the first edited row (voltages before
// currents). After No every edited cell shows its stored value again, so
// nothing on screen claims an edit that was not kept.
void CTransformerElectricalPresenter::SettleSecondaries(const CTransformerComponent& component)
{
    if (!AfterLaterSteps())
        return;
    const std::vector<CWinding>& windings = component.GetSecondaryWindings();
    const auto rows = std::min<std::size_t>(static_cast<std::size_t>(m_rows), windings.size());
    auto edited = [&](std::size_t row, int column) {
        const int control = CellControl(static_cast<int>(row), column);
        const double stored = column == kVoltageColumn ? windings[row].specifiedVoltage : RowCurrent(component, row);
        return IsEdited(control) && DiffersFromStored(Text(control), stored);
    };
    bool any = false;
    for (std::size_t row = 0; row < rows && !any; ++row)
        any = edited(row, kVoltageColumn) || edited(row, kCurrentColumn);
    if (!any)
        return;
    if (m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) != InputChange::Undo)
        return;
    for (std::size_t row = 0; row < rows; ++row)
    {
        ShowText(CellControl(static_cast<int>(row), kVoltageColumn), PrintGeneral(windings[row].specifiedVoltage));
        ShowText(CellControl(static_cast<int>(row), kCurrentColumn), PrintGeneral(RowCurrent(component, row)));
    }
    RefreshView();
}

void CTransformerElectricalPresenter::RebuildSecondaries(CTransformerComponent& component)
{
    if (component.GetKind() == kForwardSingleSwitch)
    {
        component.ResetWindingPresent = m_withReset;
        if (!m_withReset)
            component.BiFiller = false;
    }
    component.DeleteWindingVector();
    double power = 0.0;
    for (int row = 0; row < component.NumSecondaries && row < m_rows; ++row)
    {
        CWinding winding;
        winding.specifiedVoltage = ValueOf(Text(CellControl(row, kVoltageColumn)));
        const double current = ValueOf(Text(CellControl(row, kCurrentColumn)));
        const bool useDC = component.GetKind() == kPowerTransformer;
        if (useDC)
            winding.SetDCCurrent(current);
        else
            winding.specifiedCurrent = current;
        double rowPower = 0.0;
        winding.GetPower(rowPower, useDC);
        power += rowPower;
        component.GetSecondaryWindings().push_back(winding);
    }
    component.Power = power;
}

bool CTransformerElectricalPresenter::StoreValues()
{
    CTransformerComponent* component = Transformer();
    if (!component)
        return StoreFailed("There is no transformer design to store the values in.");
    if (component->GetKind() == kPowerTransformer && m_waveform < 0)
        return StoreFailed(MessageText(kMsgNoWaveform));

    // The computed power is never compared: nobody types it.
    if (ShowsDutyCycle())
        SettleEdit(kDutyCycleField, component->DutyCycle);
    SettleEdit(kFrequencyField, component->GetFrequency());
    SettleEdit(kPrimaryVoltageField, component->GetPrimaryWinding().specifiedVoltage);
    SettleSecondaries(*component);
    SettleEdit(kIsolationField, component->GetVoltageIsolation());

    component->GetPrimaryWinding().specifiedVoltage = ValueOf(Text(kPrimaryVoltageField));
    component->SetVoltageIsolation(ValueOf(Text(kIsolationField)));
    component->SetFrequency(ValueOf(Text(kFrequencyField)));
    if (ShowsDutyCycle())
        component->DutyCycle = ValueOf(Text(kDutyCycleField));
    component->WaveformType =
        component->GetKind() != kPowerTransformer || m_waveform == kPulse ? PULSE_WAVEFORM : SINE_WAVEFORM;
    if (!AfterLaterSteps())
        RebuildSecondaries(*component);
    return true;
}

} // namespace toroxa
