// Step 4 on a real catalogue controller over the SQLite fixture catalogue
// and the real design engines: filling, the selection cascade and its
// questions, the loss-data gate, the flux-density and utilisation rules,
// Propose Part and the winding proposal on Next.

#include "wizard/steps/CoreStepPresenter.h"
#include "wizard/steps/BobbinStepPresenter.h"
#include "wizard/steps/TransformerGeneralPresenter.h"
#include "wizard/steps/tests/CoreStepCatalogue.h"
#include "wizard/steps/tests/FakeStepView.h"

#include "catalogue/DoubleEx.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/EngineStatus.h"
#include "framework/MessagePresenter.h"
#include "model/ComponentVisitor.h"
#include "model/DesignKinds.h"
#include "model/DesignLines.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"

#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace toroxa
{
namespace
{

using Presenter = CCoreStepPresenter;

/// TDK N27 as the catalogue holds it: BMax 410.89 mT, Br 197.18 mT, Hc
/// 19.48 A/m at 100 °C, initial permeability 1811.5.
CMaterial TdkN27()
{
    CMaterial n27;
    n27.SetName("N27");
    n27.SetBMax(0.41089);
    n27.SetBr(0.19718);
    n27.SetHc(19.48);
    n27.SetTemperature(100);
    n27.SetPermeability(1811.5);
    return n27;
}

class CoreStepTest : public test::CoreStepCatalogue
{
protected:
    void SetUp() override
    {
        CoreStepCatalogue::SetUp();
        step.AttachView(&view);
    }

    /// Design 0 of a kind with inputs from which the engine proposes a core
    /// of the fixture, step 3 done.
    void MakeDesign(int kind)
    {
        shell.document.wizard.designKind = kind;
        shell.document.CreateDesignObjects();
        CMagComponent& design = *shell.document.GetComponent(0);
        CInsulation insulation;
        controller.GetInsulation("Kapton", insulation);
        design.SetInsulation(insulation);
        design.SetCurrentDensity(4.0);
        design.SetUtilFactor(0.4);
        design.SetFrequency(100e3);
        CWinding winding;
        winding.SetInsulation(insulation);
        Visit(
            design,
            [&](CTransformerComponent& t)
            {
                // What the fixture's parts reach at 2 W (the flyback's core loss leaves 88 %).
                t.Efficiency = 85.0;
                t.Regulation = 5.0;
                t.DutyCycle = 40.0;
                t.Power = 2.0;
                t.PrimarytoSecondarySeparation = 0.1;
                winding.specifiedVoltage = 12.0;
                t.GetPrimaryWinding() = winding;
                winding.specifiedVoltage = 5.0;
                winding.specifiedCurrent = 0.4;
                winding.SetDCCurrent(0.4);
                t.GetSecondaryWindings() = {winding};
                t.NumSecondaries = 1;
            },
            [&](CInductorComponent& l)
            {
                l.DCCurrent = 0.5;
                l.ACCurrent = 0.1;
                l.Inductance = 10e-6;
                winding.specifiedCurrent = 0.5;
                winding.SetDCCurrent(0.5);
                l.Windings = {winding};
            });
        shell.document.templateValues.utilFactor = "0.4";
        shell.document.wizard.reachedStep = 3;
    }

    CMagComponent& Design() { return *shell.document.GetComponent(0); }

    /// The power transformer designed on E-200 at 0.15 T typed: Next reaches step 5.
    void ReachStepFiveOnE200()
    {
        step.Update();
        step.OnSelectPartNumber("E-200");
        step.OnChangeField(Presenter::kOperatingBField, "0.15");
        step.OnNext();
        ASSERT_EQ(shell.document.wizard.reachedStep, 4) << ::testing::PrintToString(codes);
    }

    /// A power transformer whose template names Magnetics EE: on step 4 the
    /// user chooses a vendor, a family and (when given) a part, types a flux
    /// density (when given), then goes Back.
    void ChooseAndGoBack(const std::string& vendor, const std::string& family, const std::string& part,
                         const std::string& flux = "")
    {
        MakeDesign(kPowerTransformer);
        shell.document.templateValues.vendor = "Magnetics";
        shell.document.templateValues.family = "EE";
        Presenter page(shell.Ports());
        page.Update();
        page.OnSelectVendor(vendor);
        page.OnSelectFamily(family);
        if (!part.empty())
        {
            page.OnSelectPartNumber(part);
            ASSERT_EQ(page.SelectedPart(), part);
        }
        if (!flux.empty())
            page.OnChangeField(Presenter::kOperatingBField, flux);
        page.OnBack();
        ASSERT_EQ(shell.navigator.calls.back(), "Switch 2");
    }

    /// Back on step 2 the user types another current density and presses
    /// Next, and says Yes to resetting the later steps; step 3's Next
    /// follows.
    void ChangeCurrentDensityOnStep2(const std::string& density)
    {
        CInsulation kapton;
        controller.GetInsulation("Kapton", kapton);
        shell.catalogue.insulations = {kapton};
        CTransformerGeneralPresenter general(shell.Ports());
        general.Update();
        general.SetText(CTransformerGeneralPresenter::kCurrentDensityField, density);
        shell.messages.answers = {IDYES};
        general.OnNext();
        ASSERT_EQ(shell.navigator.calls.back(), "Switch 2")
            << ::testing::PrintToString(shell.navigator.calls);
        shell.document.wizard.reachedStep = 3;
    }
    const std::string& Text(int control) { return step.Text(control); }
    bool Has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    Presenter step{shell.Ports()};
    test::CFakeStepView view;
};

TEST_F(CoreStepTest, FirstVisitFillsFromTheCatalogueSelection)
{
    MakeDesign(kPowerTransformer);
    step.Update();

    EXPECT_EQ(step.SelectedVendor(), "Magnetics");
    EXPECT_EQ(step.SelectedFamily(), "EE");
    EXPECT_EQ(step.Families(), (std::vector<std::string>{"EE", "TOROID"}));
    EXPECT_TRUE(Has(step.Vendors(), "O'Brien & Sons"));
    ASSERT_TRUE(step.ChosenCore());
    EXPECT_EQ(step.ChosenCore()->GetFamilyName(), "EE");
    EXPECT_EQ(step.Picture(), Presenter::kPictureECore);
    EXPECT_FALSE(step.IsToroid());
    // Default flux density of the material (0.75 BMax: 0.75 x 0.49 T of F)
    // and the template's factor, in the one form of every figure.
    EXPECT_EQ(step.ChosenCore()->GetMaterial().GetName(), "F");
    EXPECT_EQ(Text(Presenter::kOperatingBField), "367.5m");
    EXPECT_EQ(Text(Presenter::kUtilFactorField), "400m");
    EXPECT_FALSE(step.IsPartBoxEnabled());
    EXPECT_TRUE(step.IsProposeEnabled());
    EXPECT_FALSE(step.IsNextEnabled());
    EXPECT_FALSE(step.LossRows().empty());
    // Every material of the vendor is a row, with six columns.
    EXPECT_EQ(Presenter::MaterialColumns(step.MaterialRows().front())[0],
              step.MaterialRows().front().GetName());
    EXPECT_GE(step.MaterialRows().size(), 3u);
    EXPECT_GT(view.shown, 0);
}

// TDK N27's row as the catalogue holds it: each number keeps a digit's room
// to its neighbour (drawn side by side they read as one number otherwise).
TEST(CoreStepMaterialList, ColumnsHoldTheirTextsApart)
{
    const CMaterial n27 = TdkN27();
    const auto titles = Presenter::MaterialTitles();
    const auto columns = Presenter::MaterialColumns(n27);
    const std::vector<std::vector<std::string>> rows{{titles.begin(), titles.end()},
                                                     {columns.begin(), columns.end()}};
    const auto width = [](const std::string& text) { return 7 * static_cast<int>(text.size()); };
    const std::vector<int> widths = Presenter::MaterialColumnWidths(rows, width);
    ASSERT_EQ(widths.size(), 6u);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            EXPECT_GE(widths[c], width(row[c]) + width("0")) << "\"" << row[c] << "\"";
}

// Every figure of the step in the one form of the results grid and its
// report: the engineering form with at most five significant digits.
TEST(CoreStepFigures, AMaterialRowShowsTheGridsForm)
{
    const CMaterial n27 = TdkN27();
    EXPECT_EQ(Presenter::MaterialColumns(n27),
              (std::array<std::string, 6>{"N27", "410.89m", "197.18m", "19.48", "100", "1.8115k"}));
}

// The fixture's material F (BMax 0.49 T, Br 0.1225 T, Hc 20 A/m, 25 °C,
// permeability 3000; losses of 150 at 100 kHz and 0.2 T, 10 at 25 kHz and
// 0.1 T): its list row, its loss rows and the two fields show one form, so
// that the flux density of a loss row reads as the BMax beside it does.
TEST_F(CoreStepTest, TheStepShowsEveryFigureInOneForm)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    ASSERT_EQ(step.SelectedMaterial(), "F");
    const auto f = std::find_if(step.MaterialRows().begin(), step.MaterialRows().end(),
                                [](const CMaterial& m) { return m.GetName() == "F"; });
    ASSERT_NE(f, step.MaterialRows().end());
    EXPECT_EQ(Presenter::MaterialColumns(*f),
              (std::array<std::string, 6>{"F", "490m", "122.5m", "20", "25", "3k"}));
    std::vector<std::array<std::string, 3>> losses;
    for (const Presenter::SLossRow& row : step.LossRows())
        losses.push_back({row.frequency, row.loss, row.fluxDensity});
    EXPECT_NE(std::find(losses.begin(), losses.end(), std::array<std::string, 3>{"100k", "150", "200m"}),
              losses.end())
        << ::testing::PrintToString(losses);
    EXPECT_NE(std::find(losses.begin(), losses.end(), std::array<std::string, 3>{"25k", "10", "100m"}),
              losses.end());
    // 0.75 x 0.49 T, and the template's "0.4".
    EXPECT_EQ(Text(Presenter::kOperatingBField), "367.5m");
    EXPECT_EQ(Text(Presenter::kUtilFactorField), "400m");
    // What the user types stays as typed.
    step.OnChangeField(Presenter::kOperatingBField, "0.30");
    EXPECT_EQ(Text(Presenter::kOperatingBField), "0.30");
}

TEST_F(CoreStepTest, DefaultFluxDensityPerKind)
{
    CMaterial material;
    material.SetBMax(0.4);
    material.SetBr(0.1);
    for (const auto& [kind, expected] : std::vector<std::pair<int, double>>{{kPowerTransformer, 0.3},
                                                                            {kForwardSingleSwitch, 0.225},
                                                                            {kForwardDoubleSwitch, 0.225},
                                                                            {kFlybackTransformer, 0.3},
                                                                            {kDcInductor, 0.3}})
        EXPECT_DOUBLE_EQ(Presenter::DefaultFluxDensity(material, kind), expected) << kind;
}

TEST_F(CoreStepTest, FluxDensityAndUtilisationRules)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    const double bmax = step.ChosenCore()->GetMaterial().GetBMax();
    const std::string atMax = CZtDoubleEx(bmax).FormatText();
    struct SCase
    {
        int control;
        std::string text;
        bool valid;
    };
    const std::vector<SCase> cases = {
        {Presenter::kOperatingBField, atMax, true},
        {Presenter::kOperatingBField, CZtDoubleEx(bmax + 0.0001).FormatText(), false},
        {Presenter::kOperatingBField, "0", false},
        {Presenter::kOperatingBField, "-0.1", false},
        {Presenter::kOperatingBField, "300m", true},
        {Presenter::kOperatingBField, "0.3 Tesla", false},
        {Presenter::kOperatingBField, "", false},
        {Presenter::kOperatingBField, "abc", false},
        {Presenter::kUtilFactorField, "1", true},
        {Presenter::kUtilFactorField, "1.01", false},
        {Presenter::kUtilFactorField, "0", false},
        {Presenter::kUtilFactorField, "0.5", true},
    };
    for (const SCase& c : cases)
    {
        shell.output.lines.clear();
        step.SetText(c.control, c.text);
        step.OnLeaveField(c.control);
        const std::string message = test::CRecordingMessages::MessageText(
            c.control == Presenter::kOperatingBField ? AppMessage::BadFlux : AppMessage::BadUtilFactor);
        const auto errors = shell.output.Errors();
        // The field's message, and after it why where the message cannot tell.
        const bool refused = std::any_of(errors.begin(), errors.end(),
                                         [&](const std::string& e) { return e.rfind(message, 0) == 0; });
        EXPECT_EQ(!refused, c.valid) << c.text;
        step.SetText(c.control, c.control == Presenter::kOperatingBField ? "0.2" : "0.4");
    }

    // An edited value asks for a new proposal.
    EXPECT_TRUE(step.IsProposeEnabled());
    EXPECT_FALSE(step.IsNextEnabled());
    // A failed check in the store focuses the field and keeps the user.
    step.SetText(Presenter::kUtilFactorField, "2");
    step.OnNext();
    EXPECT_EQ(view.focused.back(), Presenter::kUtilFactorField);
    EXPECT_EQ(shell.navigator.calls.back(), "Next 3");
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
}

// A utilisation factor refused is said once, whichever check comes first:
// the field left, then Next (or Next first, the field left after it), or the
// field left, then a store from the steps bar. Another text is said again.
TEST_F(CoreStepTest, AUtilisationFactorRefusedIsSaidOnce)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    const std::string message = test::CRecordingMessages::MessageText(AppMessage::BadUtilFactor);
    const auto said = [&]
    {
        return std::count_if(shell.output.lines.begin(), shell.output.lines.end(),
                             [&](const auto& line) { return line.text.rfind(message, 0) == 0; });
    };
    const struct
    {
        const char* text;
        std::function<void()> checks;
    } cases[] = {
        {"1.5",
         [&]
         {
             step.OnLeaveField(Presenter::kUtilFactorField);
             step.OnNext();
         }},
        {"2",
         [&]
         {
             step.OnNext();
             step.OnLeaveField(Presenter::kUtilFactorField);
         }},
        {"3",
         [&]
         {
             step.OnLeaveField(Presenter::kUtilFactorField);
             EXPECT_FALSE(step.Store());
             step.OnLeaveField(Presenter::kUtilFactorField);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        shell.output.lines.clear();
        step.OnChangeField(Presenter::kUtilFactorField, c.text);
        c.checks();
        EXPECT_EQ(said(), 1) << ::testing::PrintToString(shell.output.Errors());
        EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    }
}

// NaN, infinity, a comma or a number too close to zero to be held is no
// flux density or utilisation factor: each fails its field's check with the
// field's message and why, and the store keeps the user on the step.
TEST_F(CoreStepTest, NaNInfinityAndACommaFailTheirField)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    const std::string comma = " " + NumberFaultText(NumberFault::Comma);
    const std::string large = " " + NumberFaultText(NumberFault::TooLarge);
    const std::string small = " " + NumberFaultText(NumberFault::TooSmall);
    const std::string unit = " " + NumberFaultText(NumberFault::UnknownText);
    const struct
    {
        int control;
        const char* text;
        std::string reason;
    } cases[] = {
        {Presenter::kUtilFactorField, "nan", ""},      {Presenter::kUtilFactorField, "inf", large},
        {Presenter::kUtilFactorField, "0,5", comma},   {Presenter::kUtilFactorField, "1e-320", small},
        {Presenter::kUtilFactorField, "0.5 x", unit},  {Presenter::kOperatingBField, "nan", ""},
        {Presenter::kOperatingBField, "1e999", large}, {Presenter::kOperatingBField, "1e308k", large},
        {Presenter::kOperatingBField, "0,2", comma},   {Presenter::kOperatingBField, "-nan", ""},
    };
    const double flux = DesignFluxDensity(Design());
    const double util = Design().GetUtilFactor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        shell.output.lines.clear();
        step.SetText(c.control, c.text);
        step.OnLeaveField(c.control);
        const std::string message = test::CRecordingMessages::MessageText(
            c.control == Presenter::kOperatingBField ? AppMessage::BadFlux : AppMessage::BadUtilFactor);
        EXPECT_EQ(shell.output.Errors(), std::vector<std::string>{message + c.reason});
        step.OnNext();
        EXPECT_EQ(shell.document.wizard.reachedStep, 3);
        EXPECT_EQ(DesignFluxDensity(Design()), flux);
        EXPECT_EQ(Design().GetUtilFactor(), util);
        step.SetText(c.control, c.control == Presenter::kOperatingBField ? "0.2" : "0.4");
    }
}

TEST_F(CoreStepTest, FamilyAndVendorChangesRefillWhatLiesBelow)
{
    MakeDesign(kDcInductor);
    step.Update();

    step.OnSelectFamily("TOROID");
    ASSERT_TRUE(step.ChosenCore());
    EXPECT_EQ(step.ChosenCore()->geometry.GetManufacturerPartNumber(), "T-10");
    EXPECT_EQ(step.SelectedMaterial(), "Kool Mu");
    EXPECT_TRUE(step.IsToroid());
    EXPECT_EQ(step.Picture(), Presenter::kPictureToroid);
    EXPECT_EQ(Text(Presenter::kOperatingBField), "750m"); // 0.75 x 1 T of Kool Mu
    EXPECT_FALSE(step.IsNextEnabled());
    EXPECT_TRUE(step.IsProposeEnabled());
    EXPECT_EQ(controller.GetCurrentFamily(), "TOROID");

    // Ferroxcube makes an ETD family only: no picture for it.
    step.OnSelectVendor("Ferroxcube");
    EXPECT_EQ(step.SelectedFamily(), "ETD");
    EXPECT_EQ(step.PartBoxItems(), std::vector<std::string>{"ETD-29"});
    ASSERT_TRUE(step.ChosenCore());
    EXPECT_EQ(step.ChosenCore()->GetMaterial().GetName(), "3C90");
    EXPECT_FALSE(step.IsToroid());
    EXPECT_EQ(step.Picture(), 0);
    // A later E family sets the picture, but it stays hidden on this visit.
    step.OnSelectVendor("Magnetics");
    EXPECT_EQ(step.SelectedFamily(), "EE");
    EXPECT_EQ(step.Picture(), 0);

    // A vendor without cores: the selection fails and nothing is chosen.
    step.OnSelectVendor("O'Brien & Sons");
    EXPECT_FALSE(step.ChosenCore());
    EXPECT_TRUE(step.PartBoxItems().empty());
    EXPECT_FALSE(step.IsNextEnabled());
    EXPECT_FALSE(reports.empty());
    // Design 0 never took any of these cores.
    EXPECT_TRUE(Design().GetCore().geometry.GetManufacturerPartNumber().empty());
}

/// Magnetics makes T-20 in P as well: both its families offer P, neither first.
class CoreStepSharedMaterial : public CoreStepTest
{
    void Prepare(CIDSQLDirect& db) override
    {
        db.ExecuteWrite(
            "INSERT INTO " + std::string(kTablePartNumMaterialMap) + " VALUES (?, ?, ?, ?)",
            {std::string("T-20"), std::string("P"), std::string("Magnetics"), std::string("TOROID")});
    }
};

// Another family keeps the material shown where it offers it (the family's
// first material otherwise), with its default flux density: P's BMax is
// 0.5 T, Kool Mu's 1 T.
TEST_F(CoreStepSharedMaterial, AnotherFamilyKeepsTheMaterialItOffers)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    ASSERT_EQ(step.SelectedFamily(), "EE");
    step.OnSelectMaterial("P");
    ASSERT_EQ(step.SelectedMaterial(), "P");
    const struct
    {
        const char* picked; // the material picked before the move ("": none)
        const char* family;
        const char* material;
        const char* flux;
    } moves[] = {{"", "TOROID", "P", "375m"},
                 {"", "EE", "P", "375m"},
                 {"", "TOROID", "P", "375m"},
                 // EE does not offer Kool Mu: its first material.
                 {"Kool Mu", "EE", "F", "367.5m"}};
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.family);
        if (*move.picked != '\0')
            step.OnSelectMaterial(move.picked);
        step.OnSelectFamily(move.family);
        EXPECT_EQ(step.SelectedFamily(), move.family);
        EXPECT_EQ(step.SelectedMaterial(), move.material);
        EXPECT_EQ(controller.GetCurrentMaterial(), move.material);
        EXPECT_EQ(Text(Presenter::kOperatingBField), move.flux);
        ASSERT_TRUE(step.ChosenCore());
        EXPECT_EQ(step.ChosenCore()->GetMaterial().GetName(), move.material);
    }
}

TEST_F(CoreStepTest, ReselectRestoresTheShownChoiceAfterTheCatalogueMovedOn)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.OnSelectFamily("TOROID");
    step.OnSelectPartNumber("T-20");
    ASSERT_EQ(step.SelectedPart(), "T-20");

    // A data-entry dialog reloaded the controller's lists and selection.
    controller.SelectVendor("Ferroxcube");
    step.Reselect();
    EXPECT_EQ(controller.GetCurrentVendor(), "Magnetics");
    EXPECT_EQ(controller.GetCurrentFamily(), "TOROID");
    EXPECT_EQ(step.SelectedFamily(), "TOROID");
    EXPECT_EQ(step.SelectedPart(), "T-20");
    ASSERT_TRUE(step.ChosenCore());
    EXPECT_EQ(step.ChosenCore()->geometry.GetManufacturerPartNumber(), "T-20");
    EXPECT_EQ(step.ChosenCore()->GetMaterial().GetName(), "Kool Mu");
}

TEST_F(CoreStepTest, PartChoiceBeforeAndAfterLaterSteps)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.SetText(Presenter::kOperatingBField, "0.2");
    step.OnSelectPartNumber("E-200");
    EXPECT_TRUE(shell.messages.boxes.empty());
    EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-200");
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), 0.2);
    EXPECT_FALSE(Design().IsCoreSelected());
    EXPECT_EQ(step.SelectedPart(), "E-200");
    EXPECT_TRUE(step.IsNextEnabled());
    EXPECT_FALSE(Text(Presenter::kCoreVolume).empty());

    // Step 5 was reached: the question; No shows the old part and changes nothing.
    shell.document.wizard.reachedStep = 4;
    shell.messages.answers = {IDNO};
    step.OnSelectPartNumber("E-100");
    EXPECT_TRUE(shell.messages.Showed(AppMessage::ConfirmInvalidation));
    EXPECT_EQ(step.SelectedPart(), "E-200");
    EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-200");
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);

    // Yes resets the design and the next part choices write the default flux
    // density, with a line that says so (in tesla, as the results grid).
    shell.messages.answers = {IDYES};
    shell.output.lines.clear();
    step.OnSelectPartNumber("E-100");
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    EXPECT_TRUE(shell.document.wizard.partChoiceFlag);
    EXPECT_TRUE(shell.document.modified);
    EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-100");
    const double expected = 0.75 * Design().GetCore().GetMaterial().GetBMax();
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), expected);
    EXPECT_EQ(Text(Presenter::kOperatingBField), "367.5m"); // 0.75 x 0.49 T of F
    ASSERT_EQ(shell.output.lines.size(), 1u);
    EXPECT_EQ(shell.output.lines[0].kind, static_cast<int>(OutputKind::Info));
    EXPECT_EQ(
        shell.output.lines[0].text,
        "INFO: the part picked by hand is designed at a flux density of 0.3675 T, three quarters of the "
        "BMax of F (0.49 T), not at the 0.2 T shown before; type a flux density on step 4 to design at "
        "another.");
    // E-100 has AL values in material F: 2000 first.
    EXPECT_FALSE(Design().GetCore().GetAlGapValues().ALValues().empty());
    EXPECT_EQ(Text(Presenter::kAlValue), "2k");
    // Another part of the same material keeps that flux density: no line.
    shell.output.lines.clear();
    step.OnSelectPartNumber("E-200");
    EXPECT_EQ(Text(Presenter::kOperatingBField), "367.5m");
    EXPECT_TRUE(shell.output.lines.empty());
}

TEST_F(CoreStepTest, MaterialChoices)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    ASSERT_TRUE(step.ChosenCore());
    const std::string first = step.ChosenCore()->GetMaterial().GetName();
    const std::string other = first == "F" ? "P" : "F";

    step.OnSelectMaterial(other);
    EXPECT_EQ(step.SelectedMaterial(), other);
    EXPECT_EQ(controller.GetCurrentMaterial(), other);
    EXPECT_EQ(step.ChosenCore()->GetMaterial().GetName(), other);
    EXPECT_TRUE(step.IsProposeEnabled());
    EXPECT_FALSE(shell.document.wizard.noPartFlag);

    // A vendor material outside the family blocks the checks and Next.
    step.OnSelectMaterial("Kool Mu");
    EXPECT_TRUE(shell.document.wizard.noPartFlag);
    EXPECT_FALSE(step.IsProposeEnabled());
    const auto errors = shell.output.Errors();
    EXPECT_NE(
        std::find(errors.begin(), errors.end(), test::CRecordingMessages::MessageText(AppMessage::NoPart)),
        errors.end());
    step.SetText(Presenter::kOperatingBField, "abc");
    step.OnLeaveField(Presenter::kOperatingBField);
    EXPECT_FALSE(step.IsNextEnabled());
    EXPECT_EQ(shell.output.Errors().size(), errors.size());

    // The title row selects the first material.
    step.OnSelectMaterialRow(0);
    EXPECT_FALSE(shell.document.wizard.noPartFlag);
    EXPECT_EQ(step.SelectedMaterial(), step.MaterialRows().front().GetName());
}

// The user picks a part by hand in another family than the template's (and
// of another vendor), goes back to step 2 and changes the current density,
// which resets the later steps: step 4 shows the vendor, family, material
// and part picked before, with Next enabled, not the template's choice.
// The part and the flux density the user set on step 4 outlive a change on
// step 2: both shown again, Next enabled. The flux density the page shows
// before any is typed is its material's default, 0.75 BMax, kept as well.
TEST_F(CoreStepTest, AChangeOnStep2KeepsTheCoreChoice)
{
    struct SCase
    {
        std::string vendor, family, material, part;
        std::string typed; // "" none
        double flux;       // T, kept
        std::string shown;
    };
    const SCase cases[] = {
        {"Magnetics", "TOROID", "Kool Mu", "T-20", "0.6", 0.6, "600m"},
        {"Ferroxcube", "ETD", "3C90", "ETD-29", "0.2", 0.2, "200m"},
        // 3C90 in the fixture: BMax 0.47 T.
        {"Ferroxcube", "ETD", "3C90", "ETD-29", "", 0.75 * 0.47, "352.5m"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.part + " " + c.typed);
        ChooseAndGoBack(c.vendor, c.family, c.part, c.typed);
        ChangeCurrentDensityOnStep2("5");
        EXPECT_DOUBLE_EQ(Design().GetCurrentDensity(), 5.0);

        Presenter again(shell.Ports());
        again.Update();
        EXPECT_EQ(again.SelectedVendor(), c.vendor);
        EXPECT_EQ(again.SelectedFamily(), c.family);
        EXPECT_EQ(again.SelectedMaterial(), c.material);
        EXPECT_EQ(again.SelectedPart(), c.part);
        ASSERT_TRUE(again.ChosenCore());
        EXPECT_EQ(again.ChosenCore()->geometry.GetManufacturerPartNumber(), c.part);
        EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), c.part);
        EXPECT_TRUE(again.IsPartBoxEnabled());
        EXPECT_TRUE(again.IsNextEnabled());
        EXPECT_FALSE(again.Text(Presenter::kCoreVolume).empty());
        EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), c.flux);
        EXPECT_EQ(again.Text(Presenter::kOperatingBField), c.shown);
    }
}

// A vendor and family chosen without a part outlive the change as well; a
// change of the component kind makes a new design, and the template's
// choice comes back.
TEST_F(CoreStepTest, AChangeOnStep2KeepsAFamilyChosenWithoutAPart)
{
    ChooseAndGoBack("Magnetics", "TOROID", "");
    ChangeCurrentDensityOnStep2("5");
    Presenter again(shell.Ports());
    again.Update();
    EXPECT_EQ(again.SelectedVendor(), "Magnetics");
    EXPECT_EQ(again.SelectedFamily(), "TOROID");
    EXPECT_EQ(again.SelectedPart(), "");
    EXPECT_FALSE(again.IsNextEnabled());
    EXPECT_TRUE(again.IsProposeEnabled());

    // Another kind: a new design, the template's vendor and family.
    shell.document.ClearDesign(0);
    MakeDesign(kFlybackTransformer);
    Presenter fresh(shell.Ports());
    fresh.Update();
    EXPECT_EQ(fresh.SelectedFamily(), "EE");
}

// A part no longer listed (deleted in the catalogue meanwhile) is not kept:
// its vendor and family are, and Next waits for a part.
TEST_F(CoreStepTest, APartGoneFromTheCatalogueIsNotKept)
{
    ChooseAndGoBack("Magnetics", "TOROID", "T-20");
    ASSERT_EQ(controller.DeleteCore(Design().GetCore()), 0);
    ChangeCurrentDensityOnStep2("5");
    Presenter again(shell.Ports());
    again.Update();
    EXPECT_EQ(again.SelectedFamily(), "TOROID");
    EXPECT_EQ(again.SelectedPart(), "");
    EXPECT_EQ(again.PartBoxItems(), std::vector<std::string>{"T-10"});
    EXPECT_FALSE(again.IsNextEnabled());
}

// A flux density typed after a part is picked by hand: a valid one keeps
// Next enabled and goes into the design on Next (the winding proposal runs
// at it); one the material cannot carry (F: BMax 0.49 T) or no number
// disables Next and the page says why. Picking another part keeps the typed
// value.
TEST_F(CoreStepTest, AFluxDensityTypedAfterAPartPickIsDesignedWith)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.OnSelectPartNumber("E-200");
    ASSERT_TRUE(step.IsNextEnabled());
    // Material F holds BMax 0.49 T.
    const std::string bmaxText = test::CRecordingMessages::MessageText(AppMessage::BadFlux);
    const std::string limit = " BMax of F: 0.49 T.";
    const struct
    {
        const char* text;
        bool next;
        std::string note;
    } cases[] = {
        {"0.5", false, bmaxText + limit},
        {"0", false, bmaxText + limit},
        {"0,2", false, bmaxText + " " + NumberFaultText(NumberFault::Comma) + limit},
        {"", false, bmaxText + limit},
        {"0.49", true, ""},
        {"150m", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        step.OnChangeField(Presenter::kOperatingBField, c.text);
        EXPECT_EQ(step.IsNextEnabled(), c.next);
        EXPECT_EQ(step.FieldNote(), c.note);
        step.OnLeaveField(Presenter::kOperatingBField);
        EXPECT_EQ(step.IsNextEnabled(), c.next);
    }
    // Another part, and back: the typed 150 mT stays.
    step.OnSelectPartNumber("E-100");
    step.OnSelectPartNumber("E-200");
    EXPECT_EQ(Text(Presenter::kOperatingBField), "150m");
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), 0.15);
    EXPECT_TRUE(step.IsNextEnabled());

    // After the pick the user types 0.12 T once more and goes Back: the
    // store writes it, and step 4 shows it with the part again.
    step.OnChangeField(Presenter::kOperatingBField, "0.12");
    step.OnBack();
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), 0.12);
    Presenter again(shell.Ports());
    again.Update();
    EXPECT_EQ(again.SelectedPart(), "E-200");
    EXPECT_EQ(again.Text(Presenter::kOperatingBField), "120m");
    EXPECT_TRUE(again.IsNextEnabled());
    // Next lays the windings for it (whole turns reach at most that flux density).
    again.OnNext();
    EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-200");
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 4") << ::testing::PrintToString(codes);
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_LE(Design().GetOperatingFluxDensity(), 0.12);
}

// Back on step 4 after step 5 was reached, the user types another flux
// density for the part the design has: Next asks about resetting the later
// steps and, on Yes, designs the windings again at the typed value.
TEST_F(CoreStepTest, AFluxDensityTypedOnARevisitIsDesignedWithAfterTheQuestion)
{
    MakeDesign(kPowerTransformer);
    ReachStepFiveOnE200();

    Presenter again(shell.Ports());
    again.Update();
    again.OnChangeField(Presenter::kOperatingBField, "0.12");
    EXPECT_TRUE(again.IsNextEnabled());
    again.OnLeaveField(Presenter::kOperatingBField);
    EXPECT_TRUE(again.IsNextEnabled());
    shell.messages.answers = {IDYES};
    ASSERT_TRUE(again.Store());
    EXPECT_TRUE(shell.messages.Showed(AppMessage::ConfirmInvalidation));
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), 0.12);
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    again.OnNext();
    EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-200");
    EXPECT_EQ(shell.document.wizard.reachedStep, 4) << ::testing::PrintToString(codes);
    EXPECT_LE(Design().GetOperatingFluxDensity(), 0.12);
}

// An interleaved design whose windings do not fit the smallest part's
// window (P0 and S0 in two sections each): the refusal names the layout and
// the wire type and the way to step 5, where they are set, stays open (the
// steps bar lists it, Next leads there) with the windings that did not fit.
TEST_F(CoreStepTest, AWindowFitRefusalKeepsTheWayToStepFiveOpen)
{
    MakeDesign(kPowerTransformer);
    auto& t = *AsTransformer(&Design());
    t.Power = 16.0;
    t.GetSecondaryWindings()[0].specifiedCurrent = 3.2;
    t.GetSecondaryWindings()[0].SetDCCurrent(3.2);
    t.PrimarytoSecondarySeparation = 1.0;
    t.WindingLayoutType = VERTICAL_SPLIT;
    t.VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
    t.NumberofVerticalPrimarySections = {2};
    t.NumberofVerticalSecondarySections = {2};
    step.Update();
    step.OnSelectPartNumber("E-200");
    step.OnSelectPartNumber("E-100");
    step.OnChangeField(Presenter::kOperatingBField, "0.03");
    ASSERT_TRUE(step.IsNextEnabled());
    shell.navigator.calls.clear();

    step.OnNext();
    ASSERT_FALSE(shell.messages.boxes.empty()) << ::testing::PrintToString(codes);
    const std::string& text = shell.messages.boxes.back().text;
    EXPECT_EQ(text.rfind(std::string(StatusText(32)) + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nThe windings are laid out as Vertical Split (P0 0, S0 0, P0 1, S0 1) in "),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find(": step 5 (Next) sets the winding layout and the wire type; or choose a larger part."),
        std::string::npos)
        << text;
    EXPECT_EQ(shell.navigator.listedSteps, 4);
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_TRUE(step.IsNextEnabled());
    EXPECT_GT(t.GetPrimaryWinding().GetTurns(), 0);
    EXPECT_EQ(t.WindingLayoutType, VERTICAL_SPLIT);
    step.OnNext();
    ASSERT_FALSE(shell.navigator.calls.empty());
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 4") << ::testing::PrintToString(shell.navigator.calls);
}

// A wire the catalogue cannot give while the winding proposal is copied into
// the design is no wire of the gauge alone: Next ends with the cause, the
// design keeps its windings and step 5 stays out of reach.
TEST_F(CoreStepTest, AWireThatCannotBeReadEndsTheWindingProposalWithItsCause)
{
    class CBusyWires final : public test::CForwardingCatalogue
    {
    public:
        using test::CForwardingCatalogue::CForwardingCatalogue;
        CStatus FindWireByGauge(int, const std::string&, CWire&) const override
        {
            return kStatusCatalogueBusy;
        }
    };
    const CBusyWires busy(*shell.catalogue.context.catalogue);
    shell.catalogue.context.catalogue = &busy;
    MakeDesign(kPowerTransformer);
    ASSERT_NE(AsTransformer(&Design()), nullptr);
    const CWinding primary = AsTransformer(&Design())->GetPrimaryWinding();
    step.Update();
    step.OnSelectPartNumber("E-200");
    step.OnChangeField(Presenter::kOperatingBField, "0.15");
    step.OnNext();
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    ASSERT_FALSE(shell.messages.boxes.empty());
    const std::string& text = shell.messages.boxes.back().text;
    EXPECT_EQ(text.rfind(std::string(StatusText(kStatusCatalogueBusy)) + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(" wire of gauge "), std::string::npos) << text;
    EXPECT_NE(text.find(" could not be read from the catalogue. " + CauseText(kStatusCatalogueBusy)),
              std::string::npos)
        << text;
    const CTransformerComponent* transformer = AsTransformer(&Design());
    ASSERT_NE(transformer, nullptr);
    const CWinding& kept = transformer->GetPrimaryWinding();
    EXPECT_EQ(kept.GetTurns(), primary.GetTurns());
    EXPECT_EQ(kept.GetWire(), primary.GetWire());
    EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<unsigned>(kStatusCatalogueBusy)),
              codes.end());
}

// After step 5 was reached on E-200, the user comes back to step 4, types
// 0.1 T and picks E-300 (Yes to the reset): Next designs E-300 at the typed
// flux density, its primary turns those of Faraday's law for it, and the
// field keeps the 0.1 T typed (it showed the flux density whole turns
// reached before). A sine's least primary turns: N = V/(4.44·f·B·Ae), 12 V at
// 100 kHz.
TEST_F(CoreStepTest, APartPickedOnARevisitIsDesignedAtTheFluxDensityTyped)
{
    MakeDesign(kPowerTransformer);
    AsTransformer(&Design())->WaveformType = SINE_WAVEFORM;
    ReachStepFiveOnE200();

    Presenter again(shell.Ports());
    again.Update();
    again.OnChangeField(Presenter::kOperatingBField, "0.1");
    shell.messages.answers = {IDYES};
    again.OnSelectPartNumber("E-300");
    ASSERT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-300");
    again.OnNext();
    ASSERT_EQ(shell.document.wizard.reachedStep, 4) << ::testing::PrintToString(codes);
    const double ae = Design().GetCore().geometry.GetMinCrossSectionArea() * 1e-6;
    const int faraday = static_cast<int>(std::ceil(12.0 / (4.44 * 100e3 * 0.1 * ae)));
    const CTransformerComponent* transformer = AsTransformer(&Design());
    ASSERT_NE(transformer, nullptr);
    const int turns = transformer->GetPrimaryWinding().GetTurns();
    // From the least turns up, the outputs' search may add a turn or two (5 V of 12 V asks 12:5).
    EXPECT_GE(turns, faraday);
    EXPECT_LE(turns, faraday + 2);
    EXPECT_DOUBLE_EQ(DesignFluxDensity(Design()), 0.1);
    Presenter back(shell.Ports());
    back.Update();
    EXPECT_EQ(back.Text(Presenter::kOperatingBField), "100m");
}

/// Material F of Magnetics without core-loss points.
class CoreStepWithoutLossData : public CoreStepTest
{
    void Prepare(CIDSQLDirect& db) override
    {
        db.ExecuteWrite("DELETE FROM " + std::string(kTableCoreLossData) + " WHERE MagneticMaterialName = ?",
                        {std::string("F")});
    }
};

TEST_F(CoreStepWithoutLossData, ProposePartRefusesAndMaterialStays)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.OnSelectMaterial("P");
    step.OnSelectPartNumber("E-100");
    ASSERT_EQ(step.ChosenCore()->GetMaterial().GetName(), "P");
    const CCore before = Design().GetCore();

    step.OnSelectMaterial("F");
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoLossData));
    EXPECT_EQ(step.SelectedMaterial(), "P");
    EXPECT_TRUE(step.IsProposeEnabled());
    EXPECT_EQ(Design().GetCore(), before);
}

// A failed proposal leaves design 0 as it was, writes one reason (the
// engine's line when it wrote one, else the status of the failure, never
// the generic status 31 beside a line) and keeps the part list usable.
TEST_F(CoreStepTest, FailedProposalLeavesDesignZeroAsItWasAndThePartListUsable)
{
    struct SCase
    {
        const char* what;
        double power, secondaryCurrent;
        std::size_t engineLines;
        std::vector<unsigned> errorCodes;
    };
    const SCase cases[] = {
        {"power and outputs disagree", 5e6, 0.4, 1, {}},
        {"no part is large enough", 2e4, 4e3, 1, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeDesign(kPowerTransformer);
        CTransformerComponent* t = AsTransformer(&Design());
        ASSERT_NE(t, nullptr);
        t->Power = c.power;
        CWinding& output = t->GetSecondaryWindings().at(0);
        output.specifiedCurrent = c.secondaryCurrent;
        output.SetDCCurrent(c.secondaryCurrent);
        step.Update();
        step.OnSelectPartNumber("E-200");
        const CCore before = Design().GetCore();
        ASSERT_EQ(before.geometry.GetManufacturerPartNumber(), "E-200");
        codes.clear();
        shell.output.lines.clear();

        const CDesignLineRecorder lines;
        step.OnProposePart();
        EXPECT_EQ(Design().GetCore().geometry, before.geometry);
        EXPECT_FALSE(step.IsNextEnabled());
        EXPECT_TRUE(Text(Presenter::kCoreVolume).empty());
        // The engine's reason says more than the generic "no core part was
        // proposed", which does not follow it.
        const auto errors = shell.output.Errors();
        EXPECT_EQ(std::find(errors.begin(), errors.end(),
                            test::CRecordingMessages::MessageText(AppMessage::NoPart)),
                  errors.end());
        EXPECT_EQ(lines.Reasons().size(), c.engineLines) << ::testing::PrintToString(lines.Lines());
        std::vector<unsigned> errorCodes;
        std::copy_if(codes.begin(), codes.end(), std::back_inserter(errorCodes),
                     [](unsigned code) { return StatusSeverity(static_cast<int>(code)) == "ERROR"; });
        EXPECT_EQ(errorCodes, c.errorCodes);

        // A part picked by hand is taken.
        EXPECT_TRUE(step.IsPartBoxEnabled());
        step.OnSelectPartNumber("E-100");
        EXPECT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-100");
        EXPECT_FALSE(Text(Presenter::kCoreVolume).empty());
        EXPECT_TRUE(step.IsNextEnabled());
    }
}

TEST_F(CoreStepTest, NoMaterialRefusesTheStoreWithItsMessage)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.OnSelectVendor("O'Brien & Sons");
    step.SetText(Presenter::kOperatingBField, "0.2");
    step.SetText(Presenter::kUtilFactorField, "0.4");
    step.OnNext();
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoMaterial));
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
}

TEST_F(CoreStepTest, ProposePartShowsTheFluxDensityTheEngineChose)
{
    // Power transformer at 100 kHz at 0.95 BMax: the engine lowers the flux
    // density for the core loss; the field shows what the design now holds.
    MakeDesign(kPowerTransformer);
    step.Update();
    const double typed = 0.95 * step.ChosenCore()->GetMaterial().GetBMax();
    step.SetText(Presenter::kOperatingBField, CZtDoubleEx(typed).FormatText());
    step.OnProposePart();
    ASSERT_FALSE(step.SelectedPart().empty());
    EXPECT_LT(DesignFluxDensity(Design()), typed);
    EXPECT_EQ(Text(Presenter::kOperatingBField), ReportText(DesignFluxDensity(Design())));
}

// The lines the output window shows of a design from the proposal of its
// core on are the design's (its printed report and an opened project carry
// them): the proposal's INFO line on the flux density it lowered comes
// first, once, and stays after step 5's final design; another part drops it.
TEST_F(CoreStepTest, TheProposalsLinesStayTheDesignsAfterItsFinalDesign)
{
    const engine::LineSink previous = engine::SetEngineLineSink(
        [this](engine::ELineKind, const std::string& text) { shell.output.OutputMessage(2, text); });
    MakeDesign(kPowerTransformer);
    step.Update();
    step.SetText(Presenter::kOperatingBField,
                 CZtDoubleEx(0.95 * step.ChosenCore()->GetMaterial().GetBMax()).FormatText());
    step.OnProposePart();
    std::vector<std::string> proposed;
    for (const auto& line : shell.output.lines)
        if (line.text.starts_with("INFO: operating flux density lowered from "))
            proposed.push_back(line.text);
    ASSERT_EQ(proposed.size(), 1u);
    step.OnNext();
    ASSERT_EQ(shell.navigator.calls.back(), "Switch 4");
    CBobbinStepPresenter page(shell.Ports());
    page.AttachView(&view);
    page.Update();
    page.OnNext();
    engine::SetEngineLineSink(previous);
    ASSERT_EQ(shell.document.wizard.reachedStep, 5);
    const std::vector<std::string>& lines = Design().GetDesignLines();
    const std::vector<std::string> proposal = Design().ProposalLines();
    EXPECT_EQ(std::count(proposal.begin(), proposal.end(), proposed[0]), 1);
    ASSERT_GE(lines.size(), proposal.size());
    EXPECT_TRUE(std::equal(proposal.begin(), proposal.end(), lines.begin()));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), proposed[0]), 1);

    // Another part: the proposal's lines are no longer the design's.
    CCore other = Design().GetCore();
    other.geometry.SetManufacturerPartNumber(other.geometry.GetManufacturerPartNumber() + " other");
    Design().SetCore(other);
    EXPECT_TRUE(Design().ProposalLines().empty());
}

TEST_F(CoreStepTest, RevisitShowsDesignZerosCore)
{
    MakeDesign(kFlybackTransformer);
    step.Update();
    step.OnProposePart();
    const std::string part = Design().GetCore().geometry.GetManufacturerPartNumber();
    ASSERT_FALSE(part.empty());
    SetDesignFluxDensity(Design(), 0.25);

    // The catalogue moved on meanwhile (another visit, a data-entry dialog).
    controller.SelectVendor("Ferroxcube");
    Presenter again(shell.Ports());
    again.Update();
    EXPECT_EQ(again.SelectedVendor(), "Magnetics");
    EXPECT_EQ(again.SelectedPart(), part);
    EXPECT_EQ(again.Text(Presenter::kOperatingBField), "250m");
    EXPECT_TRUE(again.IsNextEnabled());
    EXPECT_FALSE(again.IsProposeEnabled());
    EXPECT_TRUE(again.IsPartBoxEnabled());
    // The chosen core is a copy: the controller's records are untouched by edits.
    controller.SelectVendor("Ferroxcube");
    again.Reselect();
    EXPECT_EQ(again.SelectedPart(), part);
}

// The material of a designed part deleted in the material editor: the step
// names it as gone and keeps Next off, and the store refuses, until another
// material is chosen.
TEST_F(CoreStepTest, AMaterialGoneFromTheCatalogueStopsTheStepUntilAnotherIsChosen)
{
    MakeDesign(kPowerTransformer);
    step.Update();
    step.OnProposePart();
    const CMaterial material = Design().GetCore().GetMaterial();
    ASSERT_FALSE(material.GetName().empty());
    shell.document.wizard.reachedStep = 4;
    ASSERT_EQ(controller.DeleteMaterial(material), 0);

    Presenter again(shell.Ports());
    again.Update();
    EXPECT_FALSE(again.IsNextEnabled());
    EXPECT_EQ(again.FieldNote(),
              "The material " + material.GetName() + " of " + material.GetManufacturer() +
                  " this design uses is no longer in the catalogue: choose another material.");
    again.OnNext();
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoMaterial));
    EXPECT_EQ(shell.navigator.calls.size(), 1u); // the refused Next only

    again.OnSelectMaterialRow(1);
    EXPECT_EQ(again.FieldNote(), "");
}

// A new design whose template names what the catalogue does not hold with
// a material (a vendor it never held, a family, a family whose cores lost
// their only material): step 4 opens on what remains, the template's vendor
// first, with a line naming the template file, what it named and that the
// catalogue does not hold it; the user's own choice of a vendor ends the line. A template family that keeps
// another material opens on it without a line.
TEST_F(CoreStepTest, ANewDesignWhoseTemplateNamesWhatIsGoneOpensOnWhatRemains)
{
    struct Case
    {
        const char* vendor;
        const char* family;
        const char* deleted; ///< a Magnetics material deleted first, or null
        const char* opensFamily;
        const char* opensMaterial;
        std::string gone; ///< what the line says is gone; empty: no line
    };
    const std::vector<Case> cases = {
        {"Acme", "EE", nullptr, "EE", "F", "the vendor Acme, which is not in the catalogue"},
        {"Magnetics", "PQ", nullptr, "EE", "F", "the family PQ of Magnetics, which is not in the catalogue"},
        {"Magnetics", "EE", "F", "EE", "P", ""},
        {"Magnetics", "TOROID", "Kool Mu", "EE", "P",
         "the family TOROID of Magnetics, whose cores are made in no material of the catalogue"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.vendor) + " " + c.family);
        if (c.deleted)
        {
            CMaterial material;
            ASSERT_EQ(controller.GetMaterial("Magnetics", c.deleted, material), 0);
            ASSERT_EQ(controller.DeleteMaterial(material), 0);
        }
        MakeDesign(kPowerTransformer);
        shell.document.templateValues.vendor = c.vendor;
        shell.document.templateValues.family = c.family;
        shell.document.templateValues.file = "/opt/toroxa/Templates/POWERTRANSFORMER.frt";
        Presenter page(shell.Ports());
        page.Update();
        EXPECT_EQ(page.SelectedVendor(), "Magnetics");
        EXPECT_EQ(page.SelectedFamily(), c.opensFamily);
        EXPECT_EQ(page.SelectedMaterial(), c.opensMaterial);
        EXPECT_TRUE(Has(page.Vendors(), "Ferroxcube"));
        EXPECT_FALSE(page.MaterialRows().empty());
        ASSERT_TRUE(page.ChosenCore());
        EXPECT_EQ(page.ChosenCore()->GetMaterial().GetName(), c.opensMaterial);
        EXPECT_TRUE(page.IsProposeEnabled());
        EXPECT_EQ(page.FieldNote(),
                  c.gone.empty() ? ""
                                 : "The design template /opt/toroxa/Templates/POWERTRANSFORMER.frt names " +
                                       c.gone + ": the lists show what remains.");
        page.OnSelectVendor("Ferroxcube");
        EXPECT_EQ(page.FieldNote(), "");
    }
}

class CoreStepKindsSaturating : public CoreStepTest, public ::testing::WithParamInterface<int>
{
};

// A winding proposal that ends with an error-class status (66 for a core
// that saturates) keeps the user on this step for every kind: a box names
// the status, Next is disabled, the furthest step stays and design 0 keeps
// its windings.
TEST_P(CoreStepKindsSaturating, ErrorStatusKeepsTheUserOnTheStep)
{
    MakeDesign(GetParam());
    Visit(
        Design(),
        [](CTransformerComponent& t)
        {
            t.Power = 400.0;
            t.GetSecondaryWindings()[0].specifiedCurrent = 80.0;
            t.GetSecondaryWindings()[0].SetDCCurrent(80.0);
        },
        [](CInductorComponent& l)
        {
            l.DCCurrent = 40.0;
            l.Inductance = 10e-3;
            l.Windings[0].SetDCCurrent(40.0);
        });
    step.Update();
    // The list shows E-100 already; picking another part first makes the
    // pick of E-100 reach the design.
    step.OnSelectPartNumber("E-300");
    step.OnSelectPartNumber("E-100");
    ASSERT_EQ(Design().GetCore().geometry.GetManufacturerPartNumber(), "E-100");
    const std::unique_ptr<CMagComponent> before = [&]
    {
        std::unique_ptr<CMagComponent> copy;
        Design().Clone(copy);
        return copy;
    }();
    shell.navigator.calls.clear();

    const CDesignLineRecorder lines;
    step.OnNext();
    ASSERT_FALSE(shell.messages.boxes.empty()) << ::testing::PrintToString(codes);
    // The status's own text, then the engines' reasons.
    const std::string& text = shell.messages.boxes.back().text;
    EXPECT_EQ(text.rfind("ERROR:", 0), 0u) << text;
    EXPECT_EQ(text.find("lacks its dimensions"), std::string::npos) << text;
    EXPECT_EQ(shell.messages.boxes.back().style, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(lines.Reasons().empty());
    for (std::string reason : lines.Reasons())
    {
        // Each reason starts its line as a sentence does.
        reason.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
        EXPECT_NE(text.find("\n" + reason), std::string::npos) << text;
    }
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
    EXPECT_FALSE(step.IsNextEnabled());
    EXPECT_TRUE(shell.navigator.calls.empty()) << ::testing::PrintToString(shell.navigator.calls);
    Visit(
        Design(), [&](const CTransformerComponent& t) { EXPECT_EQ(t, *AsTransformer(before.get())); },
        [&](const CInductorComponent& l) { EXPECT_EQ(l, *AsInductor(before.get())); });
}

// A design that runs above its temperature limit (20 W on the proposed
// part at the default flux density): the refusal box carries the engine's
// lines that say why and what to change under the status text.
TEST_F(CoreStepTest, ARefusedWindingProposalSaysWhyInItsBox)
{
    MakeDesign(kPowerTransformer);
    CTransformerComponent* t = AsTransformer(&Design());
    ASSERT_NE(t, nullptr);
    t->Power = 20.0;
    CWinding& output = t->GetSecondaryWindings().at(0);
    output.specifiedCurrent = 4.0;
    output.SetDCCurrent(4.0);
    step.Update();
    step.OnProposePart();
    ASSERT_FALSE(step.SelectedPart().empty()) << ::testing::PrintToString(codes);
    Design().SetCurrentDensity(10.0); // the fixture's wires carry it

    step.OnNext();
    ASSERT_FALSE(shell.messages.boxes.empty()) << ::testing::PrintToString(codes);
    const std::string& text = shell.messages.boxes.back().text;
    EXPECT_EQ(text.rfind(std::string(StatusText(50)) + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nOperating temperature "), std::string::npos) << text;
    EXPECT_NE(text.find("°C: lower the flux density or choose a larger core"), std::string::npos) << text;
    EXPECT_EQ(shell.document.wizard.reachedStep, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CoreStepKindsSaturating,
                         ::testing::Values(kPowerTransformer, kForwardSingleSwitch, kForwardDoubleSwitch,
                                           kFlybackTransformer, kDcInductor));

class CoreStepKinds : public CoreStepTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CoreStepKinds, ProposePartSelectsTheProposedCoreAndNextProposesWindings)
{
    MakeDesign(GetParam());
    step.Update();
    step.OnProposePart();
    const std::string part = Design().GetCore().geometry.GetManufacturerPartNumber();
    ASSERT_FALSE(part.empty()) << ::testing::PrintToString(codes);
    EXPECT_TRUE(Has(step.PartBoxItems(), part));
    EXPECT_EQ(step.SelectedPart(), part);
    EXPECT_TRUE(Design().IsCoreSelected());
    EXPECT_TRUE(step.IsNextEnabled());
    EXPECT_FALSE(step.IsProposeEnabled());
    EXPECT_FALSE(Text(Presenter::kCoreVolume).empty());
    EXPECT_EQ(view.focused.back(), Presenter::kCoreVolume);

    step.OnNext();
    ASSERT_EQ(shell.navigator.calls.back(), "Switch 4") << ::testing::PrintToString(codes);
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_TRUE(shell.document.modified);
    const int turns = Visit(
        Design(), [](const CTransformerComponent& t) { return t.GetPrimaryWinding().GetTurns(); },
        [](const CInductorComponent& l) { return l.Windings[0].GetTurns(); });
    EXPECT_GT(turns, 0);
    // The first proposal may lay the windings in strands: the design's wire type follows them.
    const std::vector<int> kinds = Visit(
        Design(),
        [](const CTransformerComponent& t)
        {
            std::vector<int> k{t.GetPrimaryWinding().wireKind};
            for (const CWinding& w : t.GetSecondaryWindings())
                k.push_back(w.wireKind);
            return k;
        },
        [](const CInductorComponent& l) { return std::vector<int>{l.Windings[0].wireKind}; });
    for (const int kind : kinds)
        EXPECT_EQ(kind, static_cast<int>(Design().GetWireType())) << ::testing::PrintToString(kinds);

    // Back on this step later: Next goes straight on and keeps the windings.
    const std::size_t before = codes.size();
    step.Update();
    EXPECT_TRUE(step.IsNextEnabled());
    step.OnNext();
    EXPECT_EQ(codes.size(), before);
    EXPECT_FALSE(shell.messages.Showed(AppMessage::ConfirmInvalidation));
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 4");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CoreStepKinds,
                         ::testing::Values(kPowerTransformer, kForwardSingleSwitch, kForwardDoubleSwitch,
                                           kFlybackTransformer, kDcInductor));

// Step 5 over the same catalogue: a data-entry dialog that closes over the
// page (here: a bobbin added and another one's sizes edited in the
// catalogue) leaves what the page holds and has not stored, and the page
// finds its chosen bobbin again by key with the record as it is now.
class BobbinStepCatalogueTest : public CoreStepTest
{
};

TEST_F(BobbinStepCatalogueTest, ACatalogueChangeKeepsWhatThePageHolds)
{
    MakeDesign(kPowerTransformer);
    CCore& core = Design().GetCore();
    core.geometry.SetManufacturerPartNumber("E-100");
    std::vector<CBobbin> bobbins;
    controller.GetBobbinsOfPart("E-100", bobbins);
    ASSERT_EQ(bobbins.size(), 2U);
    core.bobbin = bobbins[0];
    shell.document.wizard.reachedStep = 4;

    CBobbinStepPresenter page(shell.Ports());
    page.AttachView(&view);
    page.Update();
    EXPECT_EQ(page.Bobbins(), (std::vector<std::string>{"B-100A", "B-100B"}));
    ASSERT_FALSE(page.GaugeChoices().empty());

    // The user picks another bobbin and confirms a gauge, and stores neither.
    page.OnSelectBobbin("B-100B");
    std::string gauge;
    for (const std::string& g : page.GaugeChoices())
        if (g != page.Rows()[0].cells[0])
            gauge = g;
    ASSERT_FALSE(gauge.empty());
    shell.messages.answers = {IDYES};
    page.OnCellChanged(0, 1, gauge);
    ASSERT_EQ(page.Rows()[0].cells[0], gauge);

    // Tools > Data Entry > Bobbin: B-100B gets new sizes, B-100C is added.
    CBobbin edited = bobbins[1];
    ASSERT_EQ(controller.DeleteBobbin(edited), 0);
    edited.SetWindowWidth(11.0);
    ASSERT_EQ(controller.SaveBobbin(edited), 0);
    CBobbin added = bobbins[1];
    added.SetBobbinPartNumber("B-100C");
    ASSERT_EQ(controller.SaveBobbin(added), 0);
    page.Reselect();

    EXPECT_EQ(page.Bobbins(), (std::vector<std::string>{"B-100A", "B-100B", "B-100C"}));
    EXPECT_EQ(page.SelectedBobbin(), "B-100B");
    EXPECT_EQ(page.Text(CBobbinStepPresenter::kWidthField), "11");
    EXPECT_EQ(page.Rows()[0].cells[0], gauge);
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_EQ(Design().GetCore().bobbin.GetBobbinPartNumber(), "B-100A") << "nothing was stored yet";

    ASSERT_TRUE(page.Store());
    EXPECT_EQ(Design().GetCore().bobbin.GetBobbinPartNumber(), "B-100B");
    EXPECT_DOUBLE_EQ(Design().GetCore().bobbin.GetWindowWidth(), 11.0);
    EXPECT_EQ(std::to_string(WindingsInRowOrder(Design())[0]->GetWire().GetGauge()), gauge);
}

} // namespace
} // namespace toroxa
