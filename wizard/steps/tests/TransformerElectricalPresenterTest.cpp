// Step 3 of a transformer: the component's defaults, the number rule and
// the duty-cycle limits by kind, the secondary rows, the waveform, the
// reset winding and the questions once step 4 was reached.

#include "wizard/steps/TransformerElectricalPresenter.h"
#include "wizard/steps/tests/TransformerStepTestSupport.h"

#include "framework/Messages.h"

namespace toroxa
{
namespace
{

using Presenter = CTransformerElectricalPresenter;
using test::CRecordingMessages;

constexpr int V(int row) { return Presenter::CellControl(row, 1); }
constexpr int I(int row) { return Presenter::CellControl(row, 2); }

std::string RowMessage(unsigned long number, int row)
{
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number, row);
    return text;
}

struct SStep3
{
    explicit SStep3(int kind, int secondaries = 1) : project(kind, 2)
    {
        project.Design().NumSecondaries = secondaries;
        project.Design().VerticalOrNosplitLayoutStack = {"P0", "S0"};
        step.AttachView(&project.view);
        step.Update();
    }
    std::vector<std::string> Errors() const { return project.shell.output.Errors(); }

    test::STransformerProject project;
    Presenter step{project.shell.Ports()};
};

TEST(TransformerElectrical, ANewPowerTransformerShowsAndStoresTheDefaults)
{
    SStep3 s(kPowerTransformer);
    EXPECT_EQ(s.step.Text(Presenter::kPrimaryVoltageField), "100");
    EXPECT_EQ(s.step.Text(Presenter::kIsolationField), "1");
    EXPECT_EQ(s.step.Text(Presenter::kFrequencyField), "50k");
    EXPECT_EQ(s.step.RowCount(), 1);
    EXPECT_EQ(s.step.Text(Presenter::CellControl(0, 0)), "S0");
    EXPECT_EQ(s.step.Text(V(0)), "100");
    EXPECT_EQ(s.step.Text(I(0)), "1");
    EXPECT_EQ(s.step.Qualifier(), "RMS");
    EXPECT_EQ(s.step.Waveform(), Presenter::kSine);

    s.step.SetText(V(0), "0.012k");
    s.step.SetText(I(0), "2.5");
    s.step.OnNext();
    const CTransformerComponent& design = s.project.Design();
    ASSERT_EQ(design.GetSecondaryWindings().size(), 1u);
    EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[0].specifiedVoltage, 12.0);
    EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[0].GetDCCurrent(), 2.5);
    EXPECT_DOUBLE_EQ(design.Power, 30.0);
    EXPECT_DOUBLE_EQ(design.GetFrequency(), 50000.0);
    EXPECT_EQ(design.WaveformType, SINE_WAVEFORM);
    EXPECT_EQ(s.project.shell.navigator.calls, (std::vector<std::string>{"Next 2", "ShowSteps 3", "Switch 3"}));
    EXPECT_TRUE(s.Errors().empty());
}

TEST(TransformerElectrical, SwitchedKindsStoreSpecifiedCurrentsAndPulse)
{
    for (const int kind : {kForwardSingleSwitch, kForwardDoubleSwitch, kFlybackTransformer})
    {
        SCOPED_TRACE(kind);
        SStep3 s(kind, 2);
        EXPECT_EQ(s.step.Qualifier(), "Avg.");
        EXPECT_EQ(s.step.Waveform(), Presenter::kPulse);
        s.step.SetText(V(1), "5");
        s.step.SetText(I(1), "4");
        s.step.OnNext();
        const CTransformerComponent& design = s.project.Design();
        ASSERT_EQ(design.GetSecondaryWindings().size(), 2u);
        EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[1].specifiedCurrent, 4.0);
        EXPECT_DOUBLE_EQ(design.Power, 100.0 + 20.0);
        EXPECT_EQ(design.WaveformType, PULSE_WAVEFORM);

        // The rows come back from the stored windings.
        Presenter again{s.project.shell.Ports()};
        again.Update();
        EXPECT_EQ(again.Text(V(1)), "5");
        EXPECT_EQ(again.Text(I(1)), "4");
    }
}

TEST(TransformerElectrical, NumberRuleAndDutyCycleLimitsByKind)
{
    const std::string unit = test::SNumberReasons().unit;
    struct SCase
    {
        int kind;
        int control;
        const char* text;
        unsigned long message; // 0: accepted
        std::string reason{};  // what the message adds
    };
    const SCase cases[] = {
        {kPowerTransformer, Presenter::kFrequencyField, "50kHz", AppMessage::FrequencyInvalid, unit},
        {kPowerTransformer, Presenter::kFrequencyField, "50kH", AppMessage::FrequencyInvalid, unit},
        {kPowerTransformer, Presenter::kFrequencyField, "50k", 0},
        {kPowerTransformer, Presenter::kFrequencyField, "0", AppMessage::FrequencyInvalid},
        {kPowerTransformer, Presenter::kFrequencyField, "", AppMessage::FrequencyEmpty},
        {kPowerTransformer, Presenter::kPrimaryVoltageField, "100V", AppMessage::PrimaryInvalid, unit},
        {kPowerTransformer, Presenter::kPrimaryVoltageField, "0.1kV", AppMessage::PrimaryInvalid, unit},
        {kPowerTransformer, Presenter::kPrimaryVoltageField, "0.1k", 0},
        {kPowerTransformer, Presenter::kPrimaryVoltageField, "", AppMessage::PrimaryEmpty},
        {kPowerTransformer, Presenter::kIsolationField, "0", 0},
        {kPowerTransformer, Presenter::kIsolationField, "-1", AppMessage::IsolationInvalid},
        {kPowerTransformer, Presenter::kIsolationField, "", AppMessage::IsolationEmpty},
        {kForwardDoubleSwitch, Presenter::kDutyCycleField, "50", 0},
        {kForwardDoubleSwitch, Presenter::kDutyCycleField, "50.1", AppMessage::DutyAboveHalf},
        {kForwardSingleSwitch, Presenter::kDutyCycleField, "100", 0},
        {kForwardSingleSwitch, Presenter::kDutyCycleField, "100.1", AppMessage::DutyInvalid},
        {kFlybackTransformer, Presenter::kDutyCycleField, "100.1", AppMessage::DutyInvalid},
        {kFlybackTransformer, Presenter::kDutyCycleField, "", AppMessage::DutyEmpty},
        {kPowerTransformer, Presenter::kDutyCycleField, "bad", 0}, // not shown for this kind
        {kPowerTransformer, Presenter::kPowerField, "bad", 0},     // computed, never typed
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.control) + " '" + c.text + "'");
        SStep3 s(c.kind);
        s.step.SetText(c.control, c.text);
        s.step.OnLeaveField(c.control);
        if (c.message == 0)
        {
            EXPECT_TRUE(s.Errors().empty());
            s.step.OnNext();
            EXPECT_EQ(s.project.shell.document.wizard.currentStep, 4);
        }
        else
        {
            EXPECT_EQ(s.Errors(),
                      std::vector<std::string>{CRecordingMessages::MessageText(c.message) + c.reason});
            s.step.OnNext();
            EXPECT_EQ(s.project.view.focused, std::vector<int>{c.control});
            EXPECT_EQ(s.project.shell.document.wizard.currentStep, 3);
        }
    }
}

// What no number rule takes (a comma, a second word, infinity, NaN, a number
// too close to zero to be held) is refused at its field or cell with its
// message and, where the message cannot tell, why; nothing goes on to step 4.
TEST(TransformerElectrical, ACommaInfinityAndNaNAreRefusedAtTheirField)
{
    const auto [comma, large, small, unit] = test::SNumberReasons();
    struct SCase
    {
        int control;
        const char* text;
        std::string error;
    };
    const auto text = [](unsigned long message) { return CRecordingMessages::MessageText(message); };
    const SCase cases[] = {
        {Presenter::kFrequencyField, "inf", text(AppMessage::FrequencyInvalid) + large},
        {Presenter::kFrequencyField, "1e999", text(AppMessage::FrequencyInvalid) + large},
        {Presenter::kFrequencyField, "1e308k", text(AppMessage::FrequencyInvalid) + large},
        {Presenter::kFrequencyField, "nan", text(AppMessage::FrequencyInvalid)},
        {Presenter::kFrequencyField, "12,5k", text(AppMessage::FrequencyInvalid) + comma},
        {Presenter::kFrequencyField, "50k Hz", text(AppMessage::FrequencyInvalid) + unit},
        {Presenter::kPrimaryVoltageField, "1,5", text(AppMessage::PrimaryInvalid) + comma},
        {Presenter::kPrimaryVoltageField, "-inf", text(AppMessage::PrimaryInvalid) + large},
        {Presenter::kPrimaryVoltageField, "1 000", text(AppMessage::PrimaryInvalid) + unit},
        {Presenter::kIsolationField, "inf", text(AppMessage::IsolationInvalid) + large},
        {Presenter::kIsolationField, "1e-320", text(AppMessage::IsolationInvalid) + small},
        {Presenter::kIsolationField, "0x10", text(AppMessage::IsolationInvalid) + unit},
        {Presenter::kDutyCycleField, "nan", text(AppMessage::DutyInvalid)},
        {Presenter::kDutyCycleField, "4,5", text(AppMessage::DutyInvalid) + comma},
        {V(0), "1e999", RowMessage(AppMessage::SecondaryVoltage, 1) + large},
        {I(0), "2,5", RowMessage(AppMessage::SecondaryCurrent, 1) + comma},
        {I(0), "nan", RowMessage(AppMessage::SecondaryCurrent, 1)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.control) + " '" + c.text + "'");
        SStep3 s(kFlybackTransformer);
        s.step.SetText(c.control, c.text);
        const bool cell = c.control == V(0) || c.control == I(0);
        s.step.OnLeaveField(cell ? Presenter::kSecondaryList : c.control);
        EXPECT_EQ(s.Errors(), std::vector<std::string>{c.error});
        s.step.OnNext();
        EXPECT_EQ(s.project.shell.document.wizard.currentStep, 3);
    }
}

// Every check runs and writes its line; the last bad field in the form's
// order gets the focus.
TEST(TransformerElectrical, SeveralBadFieldsWriteEveryLine)
{
    SStep3 s(kFlybackTransformer);
    s.step.SetText(Presenter::kPrimaryVoltageField, "");
    s.step.SetText(Presenter::kFrequencyField, "0");
    s.step.SetText(Presenter::kIsolationField, "-1");
    EXPECT_FALSE(s.step.Store());
    EXPECT_EQ(s.Errors(),
              (std::vector<std::string>{CRecordingMessages::MessageText(AppMessage::PrimaryEmpty),
                                        CRecordingMessages::MessageText(AppMessage::FrequencyInvalid),
                                        CRecordingMessages::MessageText(AppMessage::IsolationInvalid)}));
    EXPECT_EQ(s.project.view.focused, std::vector<int>{Presenter::kIsolationField});
}

TEST(TransformerElectrical, EveryBadSecondaryCellIsNamedByItsRow)
{
    SStep3 s(kFlybackTransformer, 3);
    s.step.SetText(V(1), "abc");
    s.step.SetText(I(1), "0");
    s.step.SetText(I(2), "");
    s.step.OnLeaveField(Presenter::kSecondaryList);
    EXPECT_EQ(s.Errors(), (std::vector<std::string>{RowMessage(AppMessage::SecondaryVoltage, 2),
                                                    RowMessage(AppMessage::SecondaryCurrent, 2),
                                                    RowMessage(AppMessage::SecondaryCurrent, 3)}));
    s.step.OnNext();
    EXPECT_EQ(s.project.view.focused, std::vector<int>{Presenter::kSecondaryList});
    EXPECT_TRUE(s.project.Design().GetSecondaryWindings().empty());
}

TEST(TransformerElectrical, APowerTransformerNeedsAWaveform)
{
    SStep3 s(kPowerTransformer);
    s.project.Design().WaveformType = static_cast<WAVEFORMTYPE>(7);
    s.step.Update();
    s.step.OnNext();
    EXPECT_EQ(s.Errors(), std::vector<std::string>{CRecordingMessages::MessageText(AppMessage::NoWaveform)});
    s.step.OnSelectWaveform(Presenter::kPulse);
    s.step.OnNext();
    EXPECT_EQ(s.project.Design().WaveformType, PULSE_WAVEFORM);
}

TEST(TransformerElectrical, ResetWindingOnAndOffBeforeStep4)
{
    SStep3 s(kForwardSingleSwitch);
    EXPECT_TRUE(s.step.ShowsResetWinding());
    s.step.OnResetWinding(true);
    EXPECT_EQ(s.project.Design().VerticalOrNosplitLayoutStack, (std::vector<std::string>{"P0", "RESET", "S0"}));
    s.step.OnNext();
    EXPECT_TRUE(s.project.Design().ResetWindingPresent);

    s.project.Design().BiFiller = true;
    s.project.shell.document.wizard.reachedStep = 2;
    s.step.Update();
    EXPECT_TRUE(s.step.WithResetWinding());
    s.step.OnResetWinding(false);
    EXPECT_EQ(s.project.Design().VerticalOrNosplitLayoutStack, (std::vector<std::string>{"P0", "S0"}));
    s.step.OnNext();
    EXPECT_FALSE(s.project.Design().ResetWindingPresent);
    EXPECT_FALSE(s.project.Design().BiFiller);
    EXPECT_EQ(s.project.Questions(), 0);
}

class TransformerElectricalAfterStep4 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.step.OnNext();
        s.project.Reach(4);
        s.step.Update();
    }
    SStep3 s{kForwardSingleSwitch, 3};
};

TEST_F(TransformerElectricalAfterStep4, NoResetWindingAnsweredNoKeepsTheStack)
{
    s.project.Design().ResetWindingPresent = true;
    s.project.Design().VerticalOrNosplitLayoutStack = {"P0", "RESET", "S0"};
    s.step.Update();
    s.project.shell.messages.answers = {IDNO};
    s.step.OnResetWinding(false);
    EXPECT_EQ(s.project.Questions(), 1);
    EXPECT_TRUE(s.step.WithResetWinding());
    EXPECT_EQ(s.project.Design().VerticalOrNosplitLayoutStack, (std::vector<std::string>{"P0", "RESET", "S0"}));
    EXPECT_EQ(s.project.shell.document.wizard.reachedStep, 4);
}

// Only the computed power differs from its printed text: nobody is asked.
TEST_F(TransformerElectricalAfterStep4, UntouchedFieldsAskNothing)
{
    s.project.Design().Power = 123.456789;
    s.project.Design().SetFrequency(50000.0000001);
    s.step.Update();
    s.step.OnNext();
    EXPECT_EQ(s.project.Questions(), 0);
    EXPECT_EQ(s.project.shell.document.wizard.reachedStep, 4);
}

TEST_F(TransformerElectricalAfterStep4, EditedSecondariesAskOnceAndNoPutsEveryRowBack)
{
    s.step.SetText(V(0), "48");
    s.step.SetText(V(2), "24");
    s.step.SetText(I(1), "3");
    s.project.shell.messages.answers = {IDNO};
    s.step.OnNext();
    EXPECT_EQ(s.project.Questions(), 1);
    EXPECT_EQ(s.project.shell.document.wizard.currentStep, 4) << "the store still succeeds";
    EXPECT_EQ(s.step.Text(V(0)), "100");
    EXPECT_EQ(s.step.Text(V(2)), "100");
    EXPECT_EQ(s.step.Text(I(1)), "1");
    for (const CWinding& winding : s.project.Design().GetSecondaryWindings())
        EXPECT_DOUBLE_EQ(winding.specifiedVoltage, 100.0);

    s.step.SetText(V(2), "24");
    s.step.SetText(I(1), "3");
    s.step.SetText(Presenter::kIsolationField, "2");
    s.project.shell.messages.answers = {IDYES};
    s.step.OnNext();
    EXPECT_EQ(s.project.Questions(), 2) << "after the Yes the isolation is not asked about";
    const CTransformerComponent& design = s.project.Design();
    EXPECT_EQ(s.project.shell.document.GetComponent(2), nullptr);
    EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[2].specifiedVoltage, 24.0);
    EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[1].specifiedCurrent, 3.0);
    EXPECT_DOUBLE_EQ(design.GetVoltageIsolation(), 2.0);
}

TEST_F(TransformerElectricalAfterStep4, WithoutTheCatalogueChangesAreRefused)
{
    s.project.shell.catalogue.connected = false;
    EXPECT_FALSE(s.step.CanEditColumn(1));
    s.step.SetText(Presenter::kDutyCycleField, "40");
    s.step.OnNext();
    EXPECT_TRUE(s.project.shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_EQ(s.step.Text(Presenter::kDutyCycleField), "50");
    EXPECT_DOUBLE_EQ(s.project.Design().DutyCycle, 50.0);
}

} // namespace
} // namespace toroxa
