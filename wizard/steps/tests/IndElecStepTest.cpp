// Step 3 of a DC inductor: DC current, AC current and frequency, their
// checks and the focus of a failed store, the single winding of a store
// before the step was passed, and changes to a finished design.

#include "wizard/steps/InductorElectricalPresenter.h"
#include "wizard/steps/tests/FakeStepView.h"

#include "framework/MessagePresenter.h"
#include "model/InductorComponent.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

using Presenter = CInductorElectricalPresenter;
constexpr int kDc = Presenter::kDcCurrentField;
constexpr int kAc = Presenter::kAcCurrentField;
constexpr int kFrequency = Presenter::kFrequencyField;

class IndElecStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell.document.wizard.designKind = kDcInductor;
        shell.document.wizard.reachedStep = 2;
        shell.document.CreateDesignObjects();
    }

    CInductorComponent& Inductor()
    {
        return dynamic_cast<CInductorComponent&>(*shell.document.GetComponent(0));
    }

    std::unique_ptr<Presenter> Show()
    {
        auto step = std::make_unique<Presenter>(shell.Ports());
        step->AttachView(&view);
        step->Update();
        return step;
    }

    void Type(Presenter& step, const std::string& dc, const std::string& ac, const std::string& frequency)
    {
        step.SetText(kDc, dc);
        step.SetText(kAc, ac);
        step.SetText(kFrequency, frequency);
    }

    std::vector<std::string> Texts(const Presenter& step) const
    {
        return {step.Text(kDc), step.Text(kAc), step.Text(kFrequency)};
    }

    static std::string Line(unsigned long number) { return test::CRecordingMessages::MessageText(number); }

    test::CFakeShell shell;
    test::CFakeStepView view;
};

// A new design shows its zero currents, and Next is refused until both are
// above 0: an AC current of 0 is not accepted either.
TEST_F(IndElecStepTest, ANewDesignNeedsBothCurrents)
{
    auto step = Show();
    EXPECT_EQ(Texts(*step), (std::vector<std::string>{"0", "0", "50k"}));
    step->OnNext();
    step->SetText(kDc, "2");
    step->OnNext();
    EXPECT_EQ(view.focused, (std::vector<int>{kDc, kAc}));
    // The first Next names both zero currents; the second says nothing new.
    EXPECT_EQ(shell.output.Errors(), (std::vector<std::string>{Line(AppMessage::AcCurrentInvalid),
                                                               Line(AppMessage::DcCurrentInvalid)}));
    EXPECT_EQ(shell.document.wizard.reachedStep, 2);
    EXPECT_TRUE(Inductor().Windings.empty());
}

TEST_F(IndElecStepTest, FieldChecks)
{
    struct SCase
    {
        int control;
        std::string text;
        unsigned long message; // 0: accepted
        std::string reason = {}; // added to the message
    };
    // A unit or other text after the number is refused with why.
    const std::string unit = " " + NumberFaultText(NumberFault::UnknownText);
    const SCase cases[] = {
        {kDc, "", AppMessage::DcCurrentEmpty},
        {kDc, "2A", AppMessage::DcCurrentInvalid, unit},
        {kDc, "-1", AppMessage::DcCurrentInvalid},
        {kDc, "1e-14", AppMessage::DcCurrentInvalid},
        {kDc, "1.5", 0},
        {kAc, "", AppMessage::AcCurrentEmpty},
        {kAc, "2A", AppMessage::AcCurrentInvalid, unit},
        {kAc, "0", AppMessage::AcCurrentInvalid},
        {kAc, "100m", 0},
        {kFrequency, "", AppMessage::FrequencyEmpty},
        {kFrequency, "10x", AppMessage::FrequencyInvalid, unit},
        {kFrequency, "100kHz", AppMessage::FrequencyInvalid, unit},
        {kFrequency, "inf", AppMessage::FrequencyInvalid, " " + NumberFaultText(NumberFault::TooLarge)},
        {kFrequency, "12,5k", AppMessage::FrequencyInvalid, " " + NumberFaultText(NumberFault::Comma)},
        {kFrequency, "10k", 0},
        {kFrequency, "1meg", 0},
    };
    const auto step = Show();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        shell.output.lines.clear();
        step->SetText(c.control, c.text);
        step->OnLeaveField(c.control);
        EXPECT_EQ(shell.output.Errors(), c.message ? std::vector<std::string>{Line(c.message) + c.reason}
                                                   : std::vector<std::string>{});
        step->SetText(c.control, "1");
    }
}

// Every check runs: with all three fields bad all three lines are written,
// in the order AC current, DC current, frequency, and the frequency gets the
// focus. A store before a steps-bar click writes them each time; Next's
// silenced checks write each reason once.
TEST_F(IndElecStepTest, AllThreeBadFieldsWriteTheirLinesAndTheFrequencyGetsTheFocus)
{
    const std::vector<std::string> all{Line(AppMessage::AcCurrentInvalid), Line(AppMessage::DcCurrentEmpty),
                                       Line(AppMessage::FrequencyInvalid)};
    const auto step = Show();
    Type(*step, "", "x", "0");
    EXPECT_FALSE(step->Store());
    EXPECT_EQ(shell.output.Errors(), all);
    EXPECT_EQ(view.focused, std::vector<int>{kFrequency});

    shell.output.lines.clear();
    step->OnNext();
    EXPECT_TRUE(shell.output.Errors().empty()) << "each reason is on screen already";

    auto fresh = Show();
    Type(*fresh, "", "x", "0");
    fresh->OnNext();
    fresh->OnNext();
    EXPECT_EQ(shell.output.Errors(), all);
    EXPECT_EQ(view.focused, (std::vector<int>{kFrequency, kFrequency, kFrequency, kFrequency}));
    EXPECT_EQ(shell.document.wizard.reachedStep, 2);
}

// Every store before the step was passed leaves exactly one default
// winding; once step 4 was reached the windings stay as they are.
TEST_F(IndElecStepTest, StoreWritesTheValuesAndOneWinding)
{
    auto step = Show();
    Type(*step, "3", "0.5", "10k");
    ASSERT_TRUE(step->Store());
    Inductor().Windings.front().SetWindingName("kept?");
    ASSERT_TRUE(step->Store());
    EXPECT_EQ(Inductor().Windings.size(), 1u);
    EXPECT_EQ(Inductor().Windings.front(), CWinding{});
    EXPECT_DOUBLE_EQ(Inductor().DCCurrent, 3);
    EXPECT_DOUBLE_EQ(Inductor().ACCurrent, 0.5);
    EXPECT_DOUBLE_EQ(Inductor().GetFrequency(), 10000);

    step->OnNext();
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 3");
    Inductor().Windings.resize(2);
    step = Show();
    ASSERT_TRUE(step->Store());
    EXPECT_EQ(Inductor().Windings.size(), 2u);
}

// After step 4 was reached, a DC current within the shared tolerance of the
// stored one is no change; the AC current and the frequency must be equal.
// No keeps (and shows) the stored value, Yes lowers the reached step.
TEST_F(IndElecStepTest, ChangesToAFinishedDesign)
{
    struct SCase
    {
        int control;
        std::string text;
        bool asked;
        double typed;
    };
    const SCase cases[] = {
        {kDc, "2.0000000000001", false, 2.0000000000001},
        {kDc, "2.001", true, 2.001},
        {kAc, "0.5000000000001", true, 0.5000000000001},
        {kFrequency, "20000.00000001", true, 20000.00000001},
    };
    for (const SCase& c : cases)
    {
        for (const int answer : {IDNO, IDYES})
        {
            SCOPED_TRACE(c.text + (answer == IDYES ? " Yes" : " No"));
            Inductor().DCCurrent = 2;
            Inductor().ACCurrent = 0.5;
            Inductor().SetFrequency(20000);
            Inductor().Windings.resize(2);
            shell.document.wizard.reachedStep = 4;
            shell.messages.boxes.clear();
            shell.messages.answers = {answer};
            const auto step = Show();
            const std::string shown = step->Text(c.control);
            step->SetText(c.control, c.text);
            ASSERT_TRUE(step->Store());
            EXPECT_EQ(shell.messages.Showed(AppMessage::ConfirmInvalidation), c.asked);
            const bool applied = c.asked && answer == IDYES;
            EXPECT_EQ(shell.document.wizard.reachedStep, applied ? 2 : 4);
            EXPECT_EQ(Inductor().Windings.size(), applied ? 1u : 2u);
            const double stored = c.control == kDc   ? Inductor().DCCurrent
                                  : c.control == kAc ? Inductor().ACCurrent
                                                     : Inductor().GetFrequency();
            EXPECT_EQ(stored, applied ? c.typed : c.control == kDc ? 2 : c.control == kAc ? 0.5 : 20000);
            if (c.asked && answer == IDNO)
            {
                EXPECT_EQ(step->Text(c.control), shown);
            }
        }
    }
}

TEST_F(IndElecStepTest, WithoutACatalogueAChangeIsUndone)
{
    Inductor().DCCurrent = 2;
    Inductor().ACCurrent = 0.5;
    shell.document.wizard.reachedStep = 4;
    shell.catalogue.connected = false;
    const auto step = Show();
    step->SetText(kAc, "1");
    ASSERT_TRUE(step->Store());
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_EQ(step->Text(kAc), "500m");
    EXPECT_DOUBLE_EQ(Inductor().ACCurrent, 0.5);
}

} // namespace
} // namespace toroxa
