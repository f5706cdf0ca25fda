// Step 2 of a DC inductor: the template's proposals on the first showing,
// the checks of inductance and current density, the insulation list and its
// title row, the store, and changes to a finished design.

#include "wizard/steps/InductorGeneralValuesPresenter.h"
#include "wizard/steps/tests/FakeStepView.h"

#include "catalogue/DbControllerInterface.h"
#include "framework/MessagePresenter.h"
#include "model/InductorComponent.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

using Presenter = CInductorGeneralValuesPresenter;
constexpr int kInsulation = Presenter::kInsulationField;
constexpr int kInductance = Presenter::kInductanceField;
constexpr int kDensity = Presenter::kCurrentDensityField;

void AddInsulation(CDbControllerInterface& controller, const std::string& name, double breakdown,
                   std::vector<double> thicknesses)
{
    auto insulation = std::make_unique<CInsulation>();
    insulation->SetMaterialName(name);
    insulation->SetBreakdownStrength(breakdown);
    insulation->SetThicknesses(std::move(thicknesses));
    controller.GetInsulations().push_back(std::move(insulation));
}

class IndGeneralStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddInsulation(controller, "Kapton", 200, {0.025, 0.05});
        AddInsulation(controller, "Mylar", 150, {0.1});
        AddInsulation(controller, "Nomex", 20, {0.05, 0.08, 0.13});
        shell.catalogue.controller = &controller;
        shell.document.wizard.designKind = kDcInductor;
        shell.document.wizard.reachedStep = 1;
        shell.document.templateValues.insulationMaterial = "Nomex";
        shell.document.templateValues.currentDensity = "3.0";
        shell.document.templateValues.resistivity = "1.8e-8";
        shell.document.CreateDesignObjects();
    }

    CInductorComponent& Inductor()
    {
        return dynamic_cast<CInductorComponent&>(*shell.document.GetComponent(0));
    }

    /// A presenter showing the step, as the wizard creates one per visit.
    std::unique_ptr<Presenter> Show()
    {
        auto step = std::make_unique<Presenter>(shell.Ports());
        step->AttachView(&view);
        step->Update();
        return step;
    }

    /// A design whose later steps were done: Kapton, 10 mH, 4 A/mm2.
    std::unique_ptr<Presenter> ShowFinished()
    {
        CInsulation kapton;
        kapton.SetMaterialName("Kapton");
        Inductor().SetInsulation(kapton);
        Inductor().Inductance = 0.01;
        Inductor().SetCurrentDensity(4);
        shell.document.wizard.reachedStep = 4;
        return Show();
    }

    std::vector<std::string> Texts(const Presenter& step) const
    {
        return {step.Text(kInsulation), step.Text(kInductance), step.Text(kDensity)};
    }

    CDbControllerInterface controller;
    test::CFakeShell shell;
    test::CFakeStepView view;
};

TEST_F(IndGeneralStepTest, ListsTheCataloguesInsulationsBelowTheirTitles)
{
    const auto step = Show();
    EXPECT_EQ(Presenter::TitleRow(), (Presenter::Row{" Name ", "Breakdown (V/mm)", "Thickness (mm)"}));
    EXPECT_EQ(step->Rows(), (std::vector<Presenter::Row>{{"Kapton", "200", "0.025,0.05"},
                                                         {"Mylar", "150", "0.1"},
                                                         {"Nomex", "20", "0.05,0.08,0.13"}}));
    EXPECT_EQ(view.shown, 1);
}

// The template's insulation is taken when a listed name begins with it;
// otherwise the catalogue's first one, or none without a catalogue (the list
// then holds only the design's own insulation, here none). The template's
// current density shows as the results grid shows it ("2.6", not "2.60000").
TEST_F(IndGeneralStepTest, FirstShowingProposesTheTemplatesValues)
{
    struct SCase
    {
        std::string insulation;
        std::string density;
        bool connected;
        std::vector<std::string> texts;
    };
    const SCase cases[] = {
        {"Nomex", "3.0", true, {"Nomex", "1u", "3"}}, {"myl", "2.6", true, {"Mylar", "1u", "2.6"}},
        {"Teflon", "2.6", true, {"", "1u", "2.6"}}, // told, not replaced
        {"", "abc", true, {"Kapton", "1u", ""}},      {"Nomex", "2.6", false, {"", "1u", "2.6"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.insulation + (c.connected ? " connected" : " offline"));
        shell.document.templateValues.insulationMaterial = c.insulation;
        shell.document.templateValues.currentDensity = c.density;
        shell.document.templateValues.file = "/t/INDUCTOR.frt";
        shell.catalogue.connected = c.connected;
        const auto step = Show();
        EXPECT_EQ(Texts(*step), c.texts);
        EXPECT_EQ(step->Rows().size(), c.connected ? 3u : 0u);
        EXPECT_EQ(step->InsulationNote(),
                  c.insulation != "Teflon"
                      ? ""
                      : "The insulation material Teflon of the design template /t/INDUCTOR.frt is not in the "
                        "catalogue: choose a material (or enter it with Tools > Data Entry > Insulation).");
        EXPECT_EQ(step->SelectedRow(), c.texts[0] == "Kapton"  ? 1
                                       : c.texts[0].empty()    ? -1
                                       : c.texts[0] == "Mylar" ? 2
                                                               : 3);
    }
    EXPECT_DOUBLE_EQ(Inductor().GetResistivityOfWire(), 1.8e-8);
}

TEST_F(IndGeneralStepTest, FieldChecksRefuseEmptyUnreadableAndNonPositiveValues)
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
        {kInductance, "", AppMessage::InductanceEmpty},
        {kInductance, "0", AppMessage::InductanceInvalid},
        {kInductance, "-1u", AppMessage::InductanceInvalid},
        {kInductance, "1x", AppMessage::InductanceInvalid, unit},
        {kInductance, "nan", AppMessage::InductanceInvalid},
        {kInductance, "1e999", AppMessage::InductanceInvalid, " " + NumberFaultText(NumberFault::TooLarge)},
        {kInductance, "4,7u", AppMessage::InductanceInvalid, " " + NumberFaultText(NumberFault::Comma)},
        {kInductance, "1u", 0},
        {kInductance, "47 uH", AppMessage::InductanceInvalid, unit},
        {kInductance, "47 u", 0},
        {kDensity, "", AppMessage::CurrentDensityEmpty},
        {kDensity, "0", AppMessage::CurrentDensityInvalid},
        {kDensity, "abc", AppMessage::CurrentDensityInvalid},
        {kDensity, "2A", AppMessage::CurrentDensityInvalid, unit},
        {kDensity, "2.6", 0},
    };
    const auto step = Show();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        shell.output.lines.clear();
        step->SetText(c.control, c.text);
        step->OnLeaveField(c.control);
        if (c.message == 0)
            EXPECT_TRUE(shell.output.Errors().empty());
        else
            EXPECT_EQ(shell.output.Errors(),
                      std::vector<std::string>{test::CRecordingMessages::MessageText(c.message) + c.reason});
        step->SetText(c.control, "1");
    }
}

TEST_F(IndGeneralStepTest, ABadStoreFocusesTheInductanceWhenBothFieldsAreBad)
{
    const auto step = Show();
    step->SetText(kDensity, "0");
    step->SetText(kInductance, "");
    step->OnNext();
    step->SetText(kInductance, "1u");
    step->OnNext();
    EXPECT_EQ(view.focused, (std::vector<int>{kInductance, kDensity}));
    // The first Next names both fields, current density first.
    EXPECT_EQ(
        shell.output.Errors(),
        (std::vector<std::string>{test::CRecordingMessages::MessageText(AppMessage::CurrentDensityInvalid),
                                  test::CRecordingMessages::MessageText(AppMessage::InductanceEmpty)}));
    EXPECT_EQ(shell.document.wizard.reachedStep, 1);
    EXPECT_EQ(shell.navigator.calls, (std::vector<std::string>{"Next 1", "Next 1"}));
}

TEST_F(IndGeneralStepTest, NextWritesTheValuesAndTheCataloguesInsulation)
{
    const auto step = Show();
    step->OnSelectInsulation(1);
    step->SetText(kInductance, "470u");
    step->SetText(kDensity, "3.5");
    step->OnNext();
    EXPECT_DOUBLE_EQ(Inductor().Inductance, 470e-6);
    EXPECT_DOUBLE_EQ(Inductor().GetCurrentDensity(), 3.5);
    EXPECT_EQ(Inductor().GetInsulation(), *controller.GetInsulations()[0]);
    EXPECT_EQ(shell.document.wizard.reachedStep, 2);
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 2");
}

// The title row is no choice: the first insulation takes its place, or with
// none listed the choice is cleared and the next store asks for one.
TEST_F(IndGeneralStepTest, ChoosingTheTitleRow)
{
    auto step = Show();
    step->SetText(kInsulation, "Nomex");
    step->OnSelectInsulation(0);
    EXPECT_EQ(step->Text(kInsulation), "Kapton");
    EXPECT_EQ(step->SelectedRow(), 1);
    EXPECT_TRUE(shell.output.Errors().empty());

    controller.GetInsulations().clear();
    step = Show();
    step->OnSelectInsulation(0);
    EXPECT_EQ(step->Text(kInsulation), "");
    EXPECT_EQ(shell.output.Errors(), std::vector<std::string>{test::CRecordingMessages::MessageText(
                                         AppMessage::NoInsulationListed)});
    step->OnNext();
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoInsulationChosen));
    EXPECT_EQ(shell.document.wizard.reachedStep, 1);
    EXPECT_EQ(Inductor().GetInsulation().GetMaterialName(), "");
}

// An insulation added or deleted in data entry shows at once; a chosen one
// that is gone is no longer chosen, while typed values stay.
TEST_F(IndGeneralStepTest, TheListFollowsTheCatalogue)
{
    const auto step = Show();
    step->SetText(kInductance, "2m");
    AddInsulation(controller, "Teflon", 60, {0.05});
    step->OnCatalogueChanged();
    EXPECT_EQ(step->Rows().size(), 4u);
    EXPECT_EQ(step->SelectedRow(), 3);
    controller.GetInsulations().erase(controller.GetInsulations().begin() + 2);
    step->OnCatalogueChanged();
    EXPECT_EQ(step->SelectedRow(), -1);
    EXPECT_EQ(step->Text(kInsulation), "");
    EXPECT_EQ(step->Text(kInductance), "2m");
}

// Back to step 1 and Next again before passing this step: what the user
// stored is shown again, not the template's proposals, and the template's
// resistivity is not applied over it a second time.
TEST_F(IndGeneralStepTest, OnceStoredTheStepShowsTheDesignsValues)
{
    auto step = Show();
    step->OnSelectInsulation(2);
    step->SetText(kDensity, "5");
    step->OnBack();
    ASSERT_EQ(shell.navigator.calls.back(), "Switch 0");
    ASSERT_EQ(shell.document.wizard.reachedStep, 1);
    Inductor().SetResistivityOfWire(2e-8);

    step = Show();
    EXPECT_EQ(Texts(*step), (std::vector<std::string>{"Mylar", "1u", "5"}));
    EXPECT_DOUBLE_EQ(Inductor().GetResistivityOfWire(), 2e-8);
}

// A finished design asks before an input changes: No puts the stored value
// back and the store goes on; Yes lowers the reached step once for all
// changed inputs. Texts the user did not edit are no change, even where the
// shown text rounds the stored value, and neither is a change of case.
TEST_F(IndGeneralStepTest, ChangesToAFinishedDesign)
{
    {
        SCOPED_TRACE("No");
        auto step = ShowFinished();
        step->OnSelectInsulation(3);
        shell.messages.answers = {IDNO};
        EXPECT_TRUE(step->Store());
        EXPECT_EQ(step->Text(kInsulation), "Kapton");
        EXPECT_EQ(Inductor().GetInsulation().GetMaterialName(), "Kapton");
        EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    }
    {
        SCOPED_TRACE("Yes");
        auto step = ShowFinished();
        step->SetText(kDensity, "5");
        step->SetText(kInductance, "20m");
        shell.messages.answers = {IDYES};
        shell.messages.boxes.clear();
        EXPECT_TRUE(step->Store());
        EXPECT_EQ(shell.messages.boxes.size(), 1u);
        EXPECT_EQ(shell.document.wizard.reachedStep, 1);
        EXPECT_DOUBLE_EQ(Inductor().GetCurrentDensity(), 5);
        EXPECT_DOUBLE_EQ(Inductor().Inductance, 0.02);
    }
    {
        SCOPED_TRACE("unchanged");
        auto step = ShowFinished();
        Inductor().SetCurrentDensity(2.654321);
        step = Show();
        step->SetText(kInsulation, "KAPTON");
        step->SetText(kInductance, "10m");
        shell.messages.boxes.clear();
        EXPECT_TRUE(step->Store());
        EXPECT_TRUE(shell.messages.boxes.empty());
        EXPECT_DOUBLE_EQ(Inductor().GetCurrentDensity(), 2.654321);
        EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    }
    {
        SCOPED_TRACE("offline");
        auto step = ShowFinished();
        shell.catalogue.connected = false;
        step->SetText(kInductance, "20m");
        shell.messages.boxes.clear();
        EXPECT_TRUE(step->Store());
        EXPECT_TRUE(shell.messages.Showed(AppMessage::NoCatalogueForChange));
        EXPECT_EQ(step->Text(kInductance), "10m");
        EXPECT_DOUBLE_EQ(Inductor().Inductance, 0.01);
    }
}

TEST_F(IndGeneralStepTest, HelpAndCancelUseTheStepsTopicAndQuestion)
{
    const auto step = Show();
    step->OnHelp();
    shell.messages.answers = {IDNO};
    step->OnCancel();
    EXPECT_TRUE(shell.messages.Showed(AppMessage::CancelDesign));
    EXPECT_EQ(shell.navigator.calls, std::vector<std::string>{"Help 116"});
}

} // namespace
} // namespace toroxa
