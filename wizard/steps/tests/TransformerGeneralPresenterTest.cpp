// Step 2 of a transformer: first-visit texts from the template, the field
// rules, the store into design 0 and its layout stack, and the questions
// once step 3 was reached.

#include "wizard/steps/TransformerGeneralPresenter.h"
#include "wizard/steps/tests/TransformerStepTestSupport.h"

namespace toroxa
{
namespace
{

using Presenter = CTransformerGeneralPresenter;
using test::CRecordingMessages;

class TransformerGeneralTest : public ::testing::Test
{
protected:
    explicit TransformerGeneralTest(int kind = kPowerTransformer) : project(kind)
    {
        project.shell.document.templateValues.currentDensity = "4.5";
        project.shell.document.templateValues.insulationMaterial = "myl";
        step.AttachView(&project.view);
        step.Update();
    }

    /// A step 2 whose fields all pass.
    void FillValid()
    {
        step.SetText(Presenter::kSecondariesField, "3");
        step.SetText(Presenter::kCurrentDensityField, "5");
        step.SetText(Presenter::kEfficiencyField, "90");
        step.SetText(Presenter::kRegulationField, "4");
    }

    std::vector<std::string> Errors() const { return project.shell.output.Errors(); }

    test::STransformerProject project;
    Presenter step{project.shell.Ports()};
};

TEST_F(TransformerGeneralTest, FirstVisitShowsTheTemplateAndTheDefaults)
{
    EXPECT_EQ(step.Text(Presenter::kEfficiencyField), "95");
    EXPECT_EQ(step.Text(Presenter::kRegulationField), "5") << "a 5 % drop, not 95 %";
    EXPECT_EQ(step.Text(Presenter::kSecondariesField), "1");
    // Read and printed again, in the form the results grid shows it.
    EXPECT_EQ(step.Text(Presenter::kCurrentDensityField), ReportText(4.5));
    EXPECT_EQ(step.Text(Presenter::kCurrentDensityField), "4.5");
    EXPECT_EQ(step.SelectedInsulation(), "Mylar") << "the template's material, found by its beginning";
    ASSERT_EQ(step.InsulationRows().size(), 2u);
    EXPECT_EQ(step.InsulationRows()[0], (Presenter::InsulationRow{"Kapton", "7000", "0.025,0.05"}));
    EXPECT_TRUE(step.ShowsRegulation());

    // A template material the catalogue does not hold (deleted in the
    // insulation editor) is told, with the template file that names it, and
    // no other takes its place; without a template material the first one.
    // An unreadable template density leaves the field empty.
    test::STransformerProject other(kFlybackTransformer);
    other.shell.document.templateValues.insulationMaterial = "Teflon";
    other.shell.document.templateValues.currentDensity = "lots";
    other.shell.document.templateValues.file = "/opt/toroxa/Templates/FLYBACKTRANSFORMER.frt";
    Presenter flyback{other.shell.Ports()};
    flyback.Update();
    EXPECT_EQ(flyback.SelectedInsulation(), "");
    EXPECT_EQ(
        flyback.InsulationNote(),
        "The insulation material Teflon of the design template /opt/toroxa/Templates/FLYBACKTRANSFORMER.frt "
        "is not in the catalogue: choose a material (or enter it with Tools > Data Entry > Insulation).");
    flyback.OnSelectInsulation(0);
    EXPECT_EQ(flyback.SelectedInsulation(), "Kapton");
    EXPECT_EQ(flyback.InsulationNote(), "");
    other.shell.document.templateValues.insulationMaterial = "";
    flyback.Update();
    EXPECT_EQ(flyback.SelectedInsulation(), "Kapton");
    EXPECT_EQ(flyback.Text(Presenter::kCurrentDensityField), "");
    EXPECT_EQ(flyback.Text(Presenter::kRegulationField), "5");
    EXPECT_FALSE(flyback.ShowsRegulation());
}

TEST_F(TransformerGeneralTest, FieldRulesRefuseWithTheFieldsMessages)
{
    const std::string unit = test::SNumberReasons().unit;
    struct SCase
    {
        int control;
        const char* text;
        unsigned long message; // 0: accepted
        std::string reason{};  // what the message adds
    };
    const SCase cases[] = {
        {Presenter::kSecondariesField, "", AppMessage::Secondaries},
        {Presenter::kSecondariesField, "0", AppMessage::Secondaries},
        {Presenter::kSecondariesField, "2;", AppMessage::Secondaries, unit},
        {Presenter::kSecondariesField, "9", 0},
        {Presenter::kCurrentDensityField, "", AppMessage::CurrentDensityEmpty},
        {Presenter::kCurrentDensityField, "abc", AppMessage::CurrentDensityInvalid},
        {Presenter::kCurrentDensityField, "0", AppMessage::CurrentDensityInvalid},
        {Presenter::kCurrentDensityField, "-2", AppMessage::CurrentDensityInvalid},
        {Presenter::kCurrentDensityField, "4.5V", AppMessage::CurrentDensityInvalid, unit},
        {Presenter::kCurrentDensityField, "4500m", 0},
        {Presenter::kEfficiencyField, "", AppMessage::EfficiencyEmpty},
        {Presenter::kEfficiencyField, "95%", AppMessage::EfficiencyInvalid, unit},
        {Presenter::kEfficiencyField, "101", AppMessage::EfficiencyAbove},
        {Presenter::kEfficiencyField, "0.1k", 0},
        {Presenter::kEfficiencyField, "100", 0},
        {Presenter::kRegulationField, "", AppMessage::RegulationEmpty},
        {Presenter::kRegulationField, "x", AppMessage::RegulationInvalid},
        {Presenter::kRegulationField, "100.5", AppMessage::RegulationAbove},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.control) + " '" + c.text + "'");
        project.shell.output.lines.clear();
        step.SetText(c.control, c.text);
        step.OnLeaveField(c.control);
        if (c.message == 0)
            EXPECT_TRUE(Errors().empty());
        else
            EXPECT_EQ(Errors(),
                      std::vector<std::string>{CRecordingMessages::MessageText(c.message) + c.reason});
        EXPECT_TRUE(project.view.focused.empty()) << "leaving a field never moves the focus";
    }
}

// What no number rule takes (a comma, a second word, infinity, NaN, a number
// too close to zero to be held) is refused at its field with the field's
// message and, where the message cannot tell, why; the design keeps its value.
TEST_F(TransformerGeneralTest, ACommaInfinityAndNaNAreRefusedAtTheirField)
{
    const auto [comma, large, small, unit] = test::SNumberReasons();
    struct SCase
    {
        int control;
        const char* text;
        unsigned long message;
        std::string reason;
    };
    const SCase cases[] = {
        {Presenter::kCurrentDensityField, "4,5", AppMessage::CurrentDensityInvalid, comma},
        {Presenter::kCurrentDensityField, "inf", AppMessage::CurrentDensityInvalid, large},
        {Presenter::kCurrentDensityField, "1e999", AppMessage::CurrentDensityInvalid, large},
        {Presenter::kCurrentDensityField, "1e308k", AppMessage::CurrentDensityInvalid, large},
        {Presenter::kCurrentDensityField, "nan", AppMessage::CurrentDensityInvalid, ""},
        {Presenter::kCurrentDensityField, "1e-320", AppMessage::CurrentDensityInvalid, small},
        {Presenter::kEfficiencyField, "92,5", AppMessage::EfficiencyInvalid, comma},
        {Presenter::kEfficiencyField, "nan", AppMessage::EfficiencyInvalid, ""},
        {Presenter::kEfficiencyField, "9 5", AppMessage::EfficiencyInvalid, unit},
        {Presenter::kRegulationField, "nan", AppMessage::RegulationInvalid, ""},
        {Presenter::kRegulationField, "0x10", AppMessage::RegulationInvalid, unit},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.control) + " '" + c.text + "'");
        FillValid();
        project.shell.output.lines.clear();
        step.SetText(c.control, c.text);
        step.OnLeaveField(c.control);
        EXPECT_EQ(Errors(), std::vector<std::string>{CRecordingMessages::MessageText(c.message) + c.reason});
        EXPECT_FALSE(step.Store());
        EXPECT_EQ(project.view.focused.back(), c.control);
    }
}

// The count of secondaries is read as every typed count is: blanks round
// it and a zero fraction are taken; the refusal names the field and its
// range (the message) and adds why where the message cannot tell. A refused
// count leaves design 0's count alone; a taken one is what Next stores.
TEST_F(TransformerGeneralTest, TheCountOfSecondariesIsRefusedWithItsReason)
{
    const std::string message = CRecordingMessages::MessageText(AppMessage::Secondaries);
    const auto reason = [](NumberFault fault) { return " " + NumberFaultText(fault); };
    struct SCase
    {
        const char* text;
        std::optional<std::string> reason; // none: taken
        int stored;                        // the count design 0 holds after Next
    };
    const SCase cases[] = {
        {"2,5", reason(NumberFault::Comma), 1},
        {"2.5", reason(NumberFault::NotWhole), 1},
        {"2k", reason(NumberFault::Scaled), 1},
        {"10", reason(NumberFault::TooLarge), 1},
        {"99999999999", reason(NumberFault::TooLarge), 1},
        {"1e3", reason(NumberFault::TooLarge), 1},
        {"+-2", reason(NumberFault::TwoSigns), 1},
        {"0", "", 1},
        {"-3", "", 1},
        {"abc", "", 1},
        {" 2 ", std::nullopt, 2},
        {"4.0", std::nullopt, 4},
        {"9", std::nullopt, 9},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        test::STransformerProject fresh(kPowerTransformer);
        fresh.shell.document.templateValues.currentDensity = "4.5";
        fresh.shell.document.templateValues.insulationMaterial = "myl";
        Presenter page{fresh.shell.Ports()};
        page.Update();
        page.SetText(Presenter::kSecondariesField, c.text);
        page.OnLeaveField(Presenter::kSecondariesField);
        const bool taken = !c.reason;
        const std::vector<std::string> errors = fresh.shell.output.Errors();
        if (taken)
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{message + *c.reason});
        page.OnNext();
        EXPECT_EQ(fresh.Design().NumSecondaries, c.stored);
        EXPECT_EQ(fresh.shell.document.wizard.currentStep, taken ? 3 : 2);
    }
}

TEST_F(TransformerGeneralTest, NextWritesDesignZeroAndTheLayoutStack)
{
    FillValid();
    step.SetText(Presenter::kEfficiencyField, "0.09k");
    step.OnNext();
    const CTransformerComponent& design = project.Design();
    EXPECT_DOUBLE_EQ(design.Efficiency, 90.0);
    EXPECT_DOUBLE_EQ(design.GetCurrentDensity(), 5.0);
    EXPECT_DOUBLE_EQ(design.Regulation, 4.0);
    EXPECT_EQ(design.NumSecondaries, 3);
    EXPECT_EQ(design.GetInsulation().GetMaterialName(), "Mylar");
    EXPECT_DOUBLE_EQ(design.GetInsulation().GetBreakdownStrength(), 5000.0);
    EXPECT_EQ(design.VerticalOrNosplitLayoutStack, (std::vector<std::string>{"P0", "S0", "S1", "S2"}));
    EXPECT_EQ(project.shell.navigator.calls, (std::vector<std::string>{"Next 1", "ShowSteps 2", "Switch 2"}));
    EXPECT_TRUE(Errors().empty());
}

// A failed store names its reason even inside Next and changes nothing.
TEST_F(TransformerGeneralTest, FailedStoresSayWhyAndLeaveTheDesignAlone)
{
    const CTransformerComponent before = project.Design();

    FillValid();
    step.SetText(Presenter::kEfficiencyField, "101");
    step.OnLeaveField(Presenter::kEfficiencyField);
    step.OnNext();
    EXPECT_EQ(Errors(),
              std::vector<std::string>{CRecordingMessages::MessageText(AppMessage::EfficiencyAbove)})
        << "the line written on leaving the field is not repeated";
    EXPECT_EQ(project.view.focused, std::vector<int>{Presenter::kEfficiencyField});

    FillValid();
    project.shell.output.lines.clear();
    project.shell.catalogue.connected = false;
    project.shell.catalogue.insulations.clear();
    step.Update(); // no catalogue and no material in the design: nothing to select
    FillValid();
    step.OnNext();
    EXPECT_EQ(Errors(), std::vector<std::string>{CRecordingMessages::MessageText(AppMessage::NoInsulation)});

    project.shell.catalogue.insulations = test::TestInsulations();
    project.shell.catalogue.connected = true;
    step.Update();
    FillValid();
    project.shell.output.lines.clear();
    step.SetText(Presenter::kCurrentDensityField, "5kAm");
    step.OnBack();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("current density"), std::string::npos) << Errors()[0];
    EXPECT_TRUE(project.Design() == before);
    EXPECT_EQ(project.shell.navigator.calls.back(), "Back 1");
    EXPECT_EQ(project.shell.document.wizard.currentStep, 2);
}

// The hidden regulation of the switched kinds is neither checked nor asked about.
TEST(TransformerGeneralKinds, SwitchedKindsSkipTheHiddenRegulation)
{
    for (const int kind : {kForwardSingleSwitch, kForwardDoubleSwitch, kFlybackTransformer})
    {
        SCOPED_TRACE(kind);
        test::STransformerProject project(kind);
        project.shell.document.templateValues.currentDensity = "4";
        Presenter step{project.shell.Ports()};
        step.Update();
        step.SetText(Presenter::kRegulationField, "bad");
        step.OnNext();
        EXPECT_EQ(project.shell.document.wizard.currentStep, 3);
        EXPECT_TRUE(project.shell.output.lines.empty());
    }
}

// Once stored, step 2 shows what the user entered, not the template again.
TEST_F(TransformerGeneralTest, AStoredStepShowsItsOwnValuesAgain)
{
    FillValid();
    step.SetText(Presenter::kEfficiencyField, "88.5");
    step.OnBack();
    project.shell.document.templateValues.currentDensity = "6";
    Presenter again{project.shell.Ports()};
    again.Update();
    EXPECT_EQ(again.Text(Presenter::kEfficiencyField), "88.50000");
    EXPECT_EQ(again.Text(Presenter::kCurrentDensityField), "5");
    EXPECT_EQ(again.Text(Presenter::kRegulationField), "4");
    EXPECT_EQ(again.Text(Presenter::kSecondariesField), "3");
    EXPECT_EQ(again.SelectedInsulation(), "Mylar");
}

// After the catalogue's materials were edited the list is read again; the
// typed texts stay, the chosen material stays while it exists.
TEST_F(TransformerGeneralTest, CatalogueEditsRereadTheListAndKeepWhatWasTyped)
{
    step.SetText(Presenter::kEfficiencyField, "91");
    CInsulation nomex;
    nomex.SetMaterialName("Nomex");
    nomex.SetBreakdownStrength(20000);
    nomex.SetThicknesses({0.05});
    CInsulation mylar;
    mylar.SetMaterialName("Mylar");
    mylar.SetBreakdownStrength(5000);
    mylar.SetThicknesses({0.1});
    project.shell.catalogue.insulations = {nomex, mylar};
    const int shownBefore = project.view.shown;
    step.OnCatalogueChanged();
    ASSERT_EQ(step.InsulationRows().size(), 2u);
    EXPECT_EQ(step.InsulationRows()[0][0], "Nomex");
    EXPECT_EQ(step.SelectedInsulation(), "Mylar");
    EXPECT_EQ(step.SelectedRow(), 1);
    EXPECT_EQ(step.Text(Presenter::kEfficiencyField), "91");
    EXPECT_GT(project.view.shown, shownBefore);

    // The chosen material was deleted: nothing is selected, the step says
    // why, and the store refuses.
    project.shell.catalogue.insulations = {nomex};
    step.OnCatalogueChanged();
    EXPECT_EQ(step.SelectedRow(), -1);
    EXPECT_EQ(step.InsulationNote(), "The insulation material Mylar this design uses is no longer in the "
                                     "catalogue: choose another material.");
    FillValid();
    project.shell.output.lines.clear();
    EXPECT_FALSE(step.Store());
    EXPECT_EQ(Errors(), std::vector<std::string>{CRecordingMessages::MessageText(AppMessage::NoInsulation)});
}

class TransformerGeneralAfterStep3 : public TransformerGeneralTest
{
protected:
    void SetUp() override
    {
        FillValid();
        step.OnNext();
        project.Reach(3);
        step.Update();
    }
};

TEST_F(TransformerGeneralAfterStep3, UnchangedTextsAskNothing)
{
    // Design values with more digits than the page prints.
    project.Design().SetCurrentDensity(5.000000001);
    step.Update();
    step.OnNext();
    EXPECT_EQ(project.Questions(), 0);
    EXPECT_EQ(project.shell.document.wizard.reachedStep, 3);
    EXPECT_NE(project.shell.document.GetComponent(2), nullptr);
}

TEST_F(TransformerGeneralAfterStep3, EachChangedInputAsksAndNoPutsItBack)
{
    step.SetText(Presenter::kEfficiencyField, "80");
    step.SetText(Presenter::kCurrentDensityField, "7");
    project.shell.messages.answers = {IDYES, IDNO};
    step.OnNext();
    EXPECT_EQ(project.Questions(), 1) << "after the Yes no further input asks";
    EXPECT_EQ(project.shell.document.wizard.reachedStep, 2);
    EXPECT_EQ(project.shell.document.GetComponent(2), nullptr) << "the copies went with the reset";
    EXPECT_DOUBLE_EQ(project.Design().Efficiency, 80.0);
    EXPECT_DOUBLE_EQ(project.Design().GetCurrentDensity(), 7.0);

    project.Reach(3);
    step.Update();
    step.SetText(Presenter::kEfficiencyField, "70");
    step.SetText(Presenter::kSecondariesField, "2");
    project.shell.messages.answers = {IDNO, IDNO};
    step.OnNext();
    EXPECT_EQ(project.Questions(), 3);
    EXPECT_EQ(step.Text(Presenter::kEfficiencyField), "80");
    EXPECT_EQ(step.Text(Presenter::kSecondariesField), "3");
    EXPECT_DOUBLE_EQ(project.Design().Efficiency, 80.0);
    EXPECT_EQ(project.Design().NumSecondaries, 3);
    EXPECT_EQ(project.shell.document.wizard.reachedStep, 3);
    EXPECT_EQ(project.Design().VerticalOrNosplitLayoutStack.size(), 4u);
}

TEST_F(TransformerGeneralAfterStep3, AnotherInsulationAsksAtOnce)
{
    project.shell.messages.answers = {IDNO};
    step.OnSelectInsulation(0);
    EXPECT_EQ(step.SelectedInsulation(), "Mylar");
    EXPECT_EQ(project.shell.document.wizard.reachedStep, 3);

    project.shell.messages.answers = {IDYES};
    step.OnSelectInsulation(0);
    EXPECT_EQ(step.SelectedInsulation(), "Kapton");
    EXPECT_EQ(project.shell.navigator.calls.back(), "ShowSteps 1");
    step.OnNext();
    EXPECT_EQ(project.Design().GetInsulation().GetMaterialName(), "Kapton");

    // Without the catalogue the change is refused with a box.
    project.Reach(3);
    project.shell.catalogue.connected = false;
    step.OnSelectInsulation(1);
    EXPECT_TRUE(project.shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_EQ(step.SelectedInsulation(), "Kapton");
}

// Without a catalogue an edited number is put back with an output line
// 1009 and no box; the count of secondaries is told in a box. The store
// goes on with the stored values.
TEST_F(TransformerGeneralAfterStep3, WithoutTheCatalogueEditedNumbersGoBackWithALine)
{
    project.shell.catalogue.connected = false;
    const double density = project.Design().GetCurrentDensity();
    const std::string line = CRecordingMessages::MessageText(AppMessage::NoCatalogueForChange);
    step.SetText(Presenter::kEfficiencyField, "80");
    step.SetText(Presenter::kCurrentDensityField, "7");
    project.shell.output.lines.clear();
    EXPECT_TRUE(step.Store());
    EXPECT_EQ(Errors(), (std::vector<std::string>{line, line}));
    EXPECT_FALSE(project.shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_EQ(step.Text(Presenter::kEfficiencyField), "90");
    EXPECT_DOUBLE_EQ(project.Design().GetCurrentDensity(), density);
    EXPECT_EQ(project.shell.document.wizard.reachedStep, 3);

    step.SetText(Presenter::kSecondariesField, "2");
    project.shell.output.lines.clear();
    EXPECT_TRUE(step.Store());
    EXPECT_TRUE(project.shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(project.Design().NumSecondaries, 3);
}

} // namespace
} // namespace toroxa
