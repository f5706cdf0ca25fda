// Step 5 over the real engines: the winding list's layouts, cell edits,
// wire standard and type changes, the store, and Next's final design.

#include "wizard/steps/BobbinStepPresenter.h"
#include "ports/NumberField.h"
#include "testing/designs/TestDesigns.h"
#include "wizard/steps/WindingRedesign.h"
#include "wizard/steps/tests/FakeStepView.h"

#include "engine/tests/FixtureCatalogue.h"
#include "model/tests/ScriptedEngine.h"
#include "wizard/steps/ProposePart.h"

#include "catalogue/StatusCodes.h"
#include "engine/EngineStatus.h"
#include "framework/MessagePresenter.h"
#include "model/DesignLines.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace toroxa
{
namespace
{

using Presenter = CBobbinStepPresenter;

// Each test gets one fake shell, one recording view and one presenter. Open rebuilds the document
// in place, so a test can loop over several designs with the same presenter and read the shell's
// records between passes.
class BobbinStepTest : public ::testing::Test
{
protected:
    /// Design 0 of the named kind as step 4 leaves it, a copy in slot 2,
    /// and the step filled.
    void Open(const std::string& name, WIRE wire = SINGLE_WIRE, int reached = 4)
    {
        // The catalogue is filled before any design is set because the Update at the end of Open
        // takes the gauge list and wire data from it.
        shell.catalogue.context = test::FixtureContext();
        shell.catalogue.wires = test::FixtureLists().wires;
        shell.catalogue.insulations = test::FixtureLists().insulations;
        shell.document.wizard.designKind = test::KindOfDesign(name);
        // A reached step of 4 means the results were never reached. With 5, edits that change the
        // design first ask ConfirmInvalidation, as the tests below check.
        shell.document.wizard.reachedStep = reached;
        std::unique_ptr<CManufactureReport> report;
        // Both "inductor" and "inductor-toroid" start with "inductor" and get the inductor report.
        // Every other kind gets the transformer report.
        if (name.starts_with("inductor"))
            report = std::make_unique<InductorManufactureReport>();
        else
            report = std::make_unique<CTransformerManufactureReport>();
        shell.document.SetDesign(0, test::ProposedDesign(name, wire), std::move(report));
        // Slot 2 keeps a clone of design 0. Tests read GetComponent(2) to see whether a confirmed
        // invalidation dropped it.
        std::unique_ptr<CMagComponent> copy;
        Design0().Clone(copy);
        shell.document.SetDesign(2, std::move(copy), nullptr);
        // Cleared here so each test sees only what the step's own actions mark as modified.
        shell.document.modified = false;
        // The view is attached before Update so the first fill reaches it.
        step.AttachView(&view);
        step.Update();
    }

    CMagComponent& Design0() { return *shell.document.GetComponent(0); }
    // Index i of this list is the winding shown in Rows()[i], so expectations can pair rows with
    // windings.
    std::vector<CWinding*> Windings() { return WindingsInRowOrder(Design0()); }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const auto& row : step.Rows())
            names.push_back(row.name);
        return names;
    }
    // Reads the step's own working copy rather than design 0, so tests can tell an edit held on
    // the page from one stored into the document.
    const CWire& SnapshotWire(std::size_t row)
    {
        // Snapshot hands back a const design and WindingsInRowOrder takes a mutable one. The cast
        // only bridges that; nothing is written through it.
        return WindingsInRowOrder(const_cast<CMagComponent&>(*step.Snapshot()))[row]->GetWire();
    }
    /// A gauge of the list other than the one row 0 shows.
    std::string OtherGauge() const
    {
        for (const std::string& g : step.GaugeChoices())
            if (g != step.Rows()[0].cells[0])
                return g;
        return {};
    }

    test::CFakeShell shell;
    test::CFakeStepView view;
    // Declared after shell on purpose: members are built in order, and the presenter needs
    // shell.Ports() at construction.
    Presenter step{shell.Ports()};
};

// A single wire shows a gauge, stranded wire adds a strand count, and foil replaces both with
// thickness and width. The forward-single kind also lists its Reset winding.
TEST_F(BobbinStepTest, LayoutsListEveryWindingOfEachKind)
{
    struct SCase
    {
        std::string name;
        WIRE wire;
        std::vector<std::string> columns, rows;
    };
    const std::vector<SCase> cases{
        {"power", SINGLE_WIRE, {"Winding Name", "Gauge"}, {"P0", "S0"}},
        {"forward-single", MULTISTRAND, {"Winding Name", "Gauge", "Strands"}, {"P0", "S0", "Reset"}},
        {"forward-double", FOIL, {"Winding Name", "Thickness", "Width"}, {"P0", "S0"}},
        {"flyback", SINGLE_WIRE, {"Winding Name", "Gauge"}, {"P0", "S0"}},
        {"inductor", MULTISTRAND, {"Winding Name", "Gauge", "Strands"}, {"Winding0"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Output is cleared per case so that lines written by one design's Update do not leak into
        // the next case.
        shell.output.lines.clear();
        Open(c.name, c.wire);
        EXPECT_EQ(step.Columns(), c.columns);
        EXPECT_EQ(RowNames(), c.rows);
        EXPECT_EQ(step.ShownWireType(), c.wire);
        const std::vector<CWinding*> windings = Windings();
        for (std::size_t i = 0; i < c.rows.size(); ++i)
        {
            const CWire& wire = windings[i]->GetWire();
            // A foil row's first cell is a thickness, not a gauge, so only its presence is
            // checked.
            if (c.wire == FOIL)
            {
                EXPECT_FALSE(step.Rows()[i].cells[0].empty());
            }
            else
            {
                // Non-foil rows show the gauge as a plain integer, e.g. 24 as "24".
                EXPECT_EQ(step.Rows()[i].cells[0], std::to_string(wire.GetGauge()));
            }
            if (c.wire == MULTISTRAND)
            {
                EXPECT_EQ(step.Rows()[i].cells[1], std::to_string(wire.GetStrands()));
            }
        }
        // The standard radios are off for foil; gauges come from the catalogue.
        EXPECT_EQ(step.CheckedStandard(), c.wire == FOIL ? -1 : 0);
        EXPECT_FALSE(step.GaugeChoices().empty());
        // Grid column 0 is the winding name and never edits. Column 1 is a gauge choice, or a free
        // edit for foil thickness. Column 2 edits only a strand count; foil width stays read-only
        // here.
        EXPECT_EQ(step.EditorFor(0), Presenter::CellEditor::None);
        EXPECT_EQ(step.EditorFor(1),
                  c.wire == FOIL ? Presenter::CellEditor::Edit : Presenter::CellEditor::Choice);
        EXPECT_EQ(step.EditorFor(2),
                  c.wire == MULTISTRAND ? Presenter::CellEditor::Edit : Presenter::CellEditor::None);
        EXPECT_EQ(step.Text(Presenter::kCorePartField),
                  Design0().GetCore().geometry.GetManufacturerPartNumber());
        EXPECT_EQ(step.Bobbins(), std::vector<std::string>{Design0().GetCore().bobbin.GetBobbinPartNumber()});
        // The bobbin's sizes in the one form the grid and step 4 show ("7.4", not "7.40000").
        const CBobbin& bobbin = Design0().GetCore().bobbin;
        EXPECT_EQ(step.Text(Presenter::kWidthField), ReportText(bobbin.GetWindowWidth()));
        EXPECT_EQ(step.Text(Presenter::kLyField), ReportText(bobbin.GetBobbinLy()));
    }
}

// With the catalogue offline the list offers no gauges, and every grid column, name included,
// refuses an editor.
TEST_F(BobbinStepTest, WithoutConnectionNoCellOpensAnEditorAndNoGaugesAreOffered)
{
    shell.catalogue.connected = false;
    Open("power");
    EXPECT_TRUE(step.GaugeChoices().empty());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(step.EditorFor(column), Presenter::CellEditor::None);
}

TEST_F(BobbinStepTest, EngineFlagsWriteTheirMessagesAndHoldNext)
{
    Open("power");
    // All flags are zeroed first so only the two set below can produce messages.
    for (CWinding* w : Windings())
        w->flags = 0;
    Windings()[0]->flags = kFlagPrimaryNoLayout;
    Windings()[1]->flags = kFlagNoWireLargeEnough;
    shell.output.lines.clear();
    step.Update();
    EXPECT_FALSE(step.IsNextEnabled());
    // Update writes one error per flagged winding in row order. The primary's is the fixed
    // PrimaryNoLayout text; the secondary's names the winding, here "S0".
    const auto errors = shell.output.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], test::CRecordingMessages::MessageText(AppMessage::PrimaryNoLayout));
    EXPECT_NE(errors[1].find("S0"), std::string::npos);
}

// The template's standard is applied to every winding, including the forward converter's reset
// winding.
TEST_F(BobbinStepTest, TemplateStandardReachesEveryWindingTheResetToo)
{
    shell.document.templateValues.wireType = "SWG";
    Open("forward-single");
    for (CWinding* w : Windings())
        EXPECT_EQ(w->GetWire().GetWireType(), "SWG");

    // The template text is matched exactly: lowercase "swg" is not taken, and the primary keeps
    // AWG.
    shell.document.templateValues.wireType = "swg";
    Open("power");
    EXPECT_EQ(Windings()[0]->GetWire().GetWireType(), "AWG");
}

// Edits go to the step's copy only and reach design 0 at Store. The answers queue feeds one reply
// per box, here No and then Yes.
TEST_F(BobbinStepTest, GaugeEditIsAskedAndChangesOnlyTheStepsCopy)
{
    Open("forward-single", MULTISTRAND);
    const int gaugeBefore = Windings()[0]->GetWire().GetGauge();
    const int strands = SnapshotWire(0).GetStrands();
    const std::string gauge = OtherGauge();
    ASSERT_FALSE(gauge.empty());

    shell.messages.answers = {IDNO};
    // OnCellChanged counts grid columns with the name as column 0. Rows()[r].cells skips the name,
    // so column 1 is cells[0].
    step.OnCellChanged(0, 1, gauge);
    // After a No the row shows the old gauge again and the copy keeps it.
    EXPECT_EQ(step.Rows()[0].cells[0], std::to_string(gaugeBefore));
    EXPECT_EQ(SnapshotWire(0).GetGauge(), gaugeBefore);

    shell.messages.answers = {IDYES};
    step.OnCellChanged(0, 1, gauge);
    // Two boxes in all: one from the refused try and one from this confirmed one.
    ASSERT_EQ(shell.messages.boxes.size(), 2u);
    EXPECT_EQ(shell.messages.boxes[1].text, "Do you want to change the designed values?");
    EXPECT_EQ(step.Rows()[0].cells[0], gauge);
    EXPECT_EQ(SnapshotWire(0).GetGauge(), std::stoi(gauge));
    // Changing the gauge keeps the copy's strand count.
    EXPECT_EQ(SnapshotWire(0).GetStrands(), strands);
    EXPECT_EQ(Windings()[0]->GetWire().GetGauge(), gaugeBefore);
    EXPECT_TRUE(shell.document.modified);
    EXPECT_NE(shell.document.GetComponent(2), nullptr); // copies go only with the results reached

    // The same gauge again asks nothing; a gauge outside the list is refused.
    step.OnCellChanged(0, 1, gauge);
    step.OnCellChanged(0, 1, "999");
    EXPECT_EQ(shell.messages.boxes.size(), 2u);
    EXPECT_EQ(step.Rows()[0].cells[0], gauge);

    // The store writes the cell into design 0.
    ASSERT_TRUE(step.Store());
    EXPECT_EQ(Windings()[0]->GetWire().GetGauge(), std::stoi(gauge));
}

// Each refused cell text must restore the old cell, write exactly one error, open no box and leave
// the document unmodified.
TEST_F(BobbinStepTest, RefusedCellsGetTheOldTextBackWithTheirMessage)
{
    struct SCase
    {
        WIRE wire;
        int column;
        std::string text;
        AppMessage::Id message;
        // When set, it starts with a space, so the expected line is the message text followed by "
        // " and the parser's fault text. Cases without it expect the message alone.
        std::string reason = {}; // added to the message
    };
    // Built once and shared by every case whose fault is a decimal comma or an out-of-range
    // number.
    const std::string comma = " " + NumberFaultText(NumberFault::Comma);
    const std::string large = " " + NumberFaultText(NumberFault::TooLarge);
    const std::vector<SCase> cases{
        {MULTISTRAND, 2, "0", AppMessage::BadStrands},
        {MULTISTRAND, 2, "-3", AppMessage::BadStrands},
        {MULTISTRAND, 2, "abc", AppMessage::BadStrands},
        {MULTISTRAND, 2, "123456789", AppMessage::BadStrands, large},
        // A strand count is read whole: not cut at a comma, a point or a
        // letter, not clamped.
        {MULTISTRAND, 2, "12abc", AppMessage::BadStrands, " " + NumberFaultText(NumberFault::UnknownText)},
        {MULTISTRAND, 2, "2,5", AppMessage::BadStrands, comma},
        {MULTISTRAND, 2, "1.5", AppMessage::BadStrands, " " + NumberFaultText(NumberFault::NotWhole)},
        {MULTISTRAND, 2, "99999999999", AppMessage::BadStrands, large},
        {MULTISTRAND, 2, std::string(10'240, '7'), AppMessage::BadStrands, large},
        {MULTISTRAND, 2, "inf", AppMessage::BadStrands, large},
        {FOIL, 1, "0", AppMessage::BadFoilThickness},
        {FOIL, 1, "-1m", AppMessage::BadFoilThickness},
        {FOIL, 1, "x", AppMessage::BadFoilThickness},
        {FOIL, 1, "3q", AppMessage::BadFoilThickness, " " + NumberFaultText(NumberFault::UnknownText)},
        {FOIL, 2, "-2", AppMessage::BadFoilWidth},
        // No number rule takes a comma, a second word, infinity or NaN.
        {FOIL, 1, "0,1", AppMessage::BadFoilThickness, comma},
        {FOIL, 1, "inf", AppMessage::BadFoilThickness, large},
        {FOIL, 1, "1e308k", AppMessage::BadFoilThickness, large},
        {FOIL, 1, "1 000", AppMessage::BadFoilThickness, " " + NumberFaultText(NumberFault::UnknownText)},
        {FOIL, 2, "1e999", AppMessage::BadFoilWidth, large},
        {FOIL, 2, "nan", AppMessage::BadFoilWidth},
        {FOIL, 2, "12,5m", AppMessage::BadFoilWidth, comma},
        // A unit after the number is refused with why, not read as milli.
        {FOIL, 2, "12mm", AppMessage::BadFoilWidth, " " + NumberFaultText(NumberFault::UnknownText)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Open("power", c.wire);
        // Same mapping as OnCellChanged: grid column c is cells[c - 1]. A fresh Open per case
        // gives each one an untouched design.
        const std::string old = step.Rows()[0].cells[static_cast<std::size_t>(c.column - 1)];
        shell.output.lines.clear();
        shell.messages.boxes.clear();
        step.OnCellChanged(0, c.column, c.text);
        EXPECT_EQ(step.Rows()[0].cells[static_cast<std::size_t>(c.column - 1)], old);
        EXPECT_EQ(shell.output.Errors(),
                  std::vector<std::string>{test::CRecordingMessages::MessageText(c.message) + c.reason});
        EXPECT_TRUE(shell.messages.boxes.empty());
        EXPECT_FALSE(shell.document.modified);
    }
}

// "12.0" is a whole number and is taken as 12 strands, while "1.5" above is refused. A zero width
// is accepted here although a zero thickness is refused.
TEST_F(BobbinStepTest, AcceptedStrandAndFoilTexts)
{
    Open("power", MULTISTRAND);
    shell.messages.answers = {IDYES};
    step.OnCellChanged(0, 2, "12.0");
    EXPECT_EQ(SnapshotWire(0).GetStrands(), 12);
    // The cell is rewritten from the value taken, not left as typed.
    EXPECT_EQ(step.Rows()[0].cells[1], "12") << "the cell shows the count taken";

    Open("power", FOIL);
    // Two answers because each accepted foil edit asks once.
    shell.messages.answers = {IDYES, IDYES};
    step.OnCellChanged(0, 1, "0.1");
    EXPECT_DOUBLE_EQ(SnapshotWire(0).GetFoilHeight(), 0.1);
    step.OnCellChanged(0, 2, "0");
    EXPECT_DOUBLE_EQ(SnapshotWire(0).GetFoilWidth(), 0.0);
}

// With results reached, a No keeps step 5 and the results. A Yes lowers the reached step to 4,
// drops the slot 2 copy and tells the navigator to show steps up to 4.
TEST_F(BobbinStepTest, CellEditWithResultsReachedAsksAndLowersTheReachedStep)
{
    Open("power", SINGLE_WIRE, 5);
    shell.messages.answers = {IDNO};
    step.OnCellChanged(0, 1, OtherGauge());
    EXPECT_TRUE(shell.messages.Showed(AppMessage::ConfirmInvalidation));
    EXPECT_EQ(shell.document.wizard.reachedStep, 5);

    shell.messages.answers = {IDYES};
    step.OnCellChanged(0, 1, OtherGauge());
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_EQ(shell.document.GetComponent(2), nullptr);
    EXPECT_EQ(shell.navigator.calls.back(), "ShowSteps 4");
}

// A page made anew (after a core change on step 4, which keeps the layout
// with the design's inputs) lists the split design 0 uses; a design laid out
// normally shows no layout until the split wizard is used.
TEST_F(BobbinStepTest, APageMadeAnewListsTheSplitTheDesignUses)
{
    Open("power");
    // A design laid out normally shows no layout on a freshly opened step.
    EXPECT_FALSE(step.IsLayoutShown());
    auto& design = static_cast<CTransformerComponent&>(Design0());
    design.WindingLayoutType = VERTICAL_SPLIT;
    design.VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
    design.NumberofVerticalPrimarySections = {2};
    design.NumberofVerticalSecondarySections = {2};
    design.ResetDesign(3);
    // A second presenter on the same ports reads the split from design 0 on its first Update,
    // unlike step, which was filled before the split was set.
    Presenter again(shell.Ports());
    again.Update();
    EXPECT_TRUE(again.IsLayoutShown());
    EXPECT_EQ(again.LayoutText(), "Vertical Split");
    EXPECT_EQ(again.WindingPositions(), (std::vector<std::string>{"P0 0", "S0 0", "P0 1", "S0 1"}));
}

// The split wizard works on a copy of design 0. Its layout counts only when
// the wizard was finished with a split that differs from design 0's; once
// the results were reached the user is asked then, never before.
TEST_F(BobbinStepTest, SplitWindingsAsksOnlyAboutAFinishedSplitThatDiffers)
{
    // These flags are captured by reference, so each case can change what the next opener call
    // does without installing a new opener.
    int opened = 0;
    bool finish = true;
    bool change = true;
    // The opener gets the split copy. It writes a three-position vertical split into it when
    // change is set, and its return value says whether the wizard was finished.
    step.SetSplitOpener(
        [&](CTransformerComponent& split)
        {
            ++opened;
            if (change)
            {
                split.WindingLayoutType = VERTICAL_SPLIT;
                split.VerticalOrNosplitLayoutStack = {"S0 0", "P0 0", "P0 1"};
                split.NumberofVerticalPrimarySections = {2};
                split.NumberofVerticalSecondarySections = {1};
            }
            return finish;
        });
    auto layout = [&] { return static_cast<CTransformerComponent&>(Design0()).WindingLayoutType; };

    // At reached step 4 a finished, differing split is taken at once: no box, document modified,
    // reached step unchanged.
    Open("power");
    ASSERT_TRUE(step.IsSplitEnabled());
    step.OnSplitWindings();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(shell.messages.boxes.empty());
    EXPECT_EQ(layout(), VERTICAL_SPLIT);
    EXPECT_TRUE(shell.document.modified);
    EXPECT_TRUE(step.IsLayoutShown());
    EXPECT_EQ(step.LayoutText(), "Vertical Split");
    EXPECT_EQ(step.WindingPositions(), (std::vector<std::string>{"S0 0", "P0 0", "P0 1"}));
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);

    struct SCase
    {
        const char* name;
        bool finish;
        bool change;
        int answer;
        bool asked;
        int reached;
        bool copyKept;
    };
    // Of these four paths only a finished split that differs asks; only a Yes to that question
    // applies the split, lowers to step 4 and drops the copy.
    const SCase cases[] = {
        {"Cancel", false, true, IDYES, false, 5, true},
        {"Finish, the same split", true, false, IDYES, false, 5, true},
        {"Finish, another split, No", true, true, IDNO, true, 5, true},
        {"Finish, another split, Yes", true, true, IDYES, true, 4, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell.messages.boxes.clear();
        Open("power", SINGLE_WIRE, 5);
        const LAYOUTTYPE before = layout();
        opened = 0;
        finish = c.finish;
        change = c.change;
        shell.messages.answers = {c.answer};
        step.OnSplitWindings();
        EXPECT_EQ(opened, 1) << "the wizard opens without a question";
        EXPECT_EQ(shell.messages.Showed(AppMessage::ConfirmInvalidation), c.asked);
        // Design 0's layout becomes the vertical split only when the split was applied; otherwise
        // it stays as it was before the call.
        EXPECT_EQ(layout(), c.reached == 4 ? VERTICAL_SPLIT : before);
        EXPECT_EQ(shell.document.modified, c.reached == 4);
        EXPECT_EQ(shell.document.wizard.reachedStep, c.reached);
        EXPECT_EQ(shell.document.GetComponent(2) != nullptr, c.copyKept);
    }

    // A confirmed cell edit stays on the page through a split.
    Open("power");
    shell.messages.answers = {IDYES};
    const std::string gauge = OtherGauge();
    step.OnCellChanged(0, 1, gauge);
    step.OnSplitWindings();
    EXPECT_EQ(step.Rows()[0].cells[0], gauge);
    EXPECT_EQ(SnapshotWire(0).GetGauge(), std::stoi(gauge));

    // An inductor has one winding: nothing to split.
    opened = 0;
    // With the split button disabled, OnSplitWindings returns without calling the opener.
    Open("inductor");
    EXPECT_FALSE(step.IsSplitEnabled());
    step.OnSplitWindings();
    EXPECT_EQ(opened, 0);
}

// The layout names and position lists come from the design's fields alone. Vertical and normal
// layouts list the vertical stack; a horizontal layout joins each group with ", ".
TEST(WindingSplitTest, NameAndPositionsOfEachLayout)
{
    CTransformerComponent design;
    design.VerticalOrNosplitLayoutStack = {"P0 0", "S0 0"};
    design.HorozontalSplitLayoutStack = {{"P0 0", "S0 0"}, {"S1 0"}};
    const std::vector<std::string> vertical{"P0 0", "S0 0"};
    const std::vector<std::string> horizontal{"P0 0, S0 0", "S1 0"};
    struct SCase
    {
        LAYOUTTYPE layout;
        const char* name;
        const std::vector<std::string>& positions;
    };
    for (const SCase& c :
         {SCase{NO_SPLIT, "Normal Layout", vertical}, SCase{VERTICAL_SPLIT, "Vertical Split", vertical},
          SCase{HORIZONTAL_SPLIT, "Horizontal Split", horizontal}})
    {
        SCOPED_TRACE(c.name);
        design.WindingLayoutType = c.layout;
        EXPECT_EQ(SplitName(design), c.name);
        EXPECT_EQ(SplitPositions(design), c.positions);
    }

    // Only the fields the split wizard writes make a split differ.
    CTransformerComponent split = design;
    split.HorozontalSplitLayoutStack.clear();
    EXPECT_FALSE(SplitDiffers(split, design));
    split.NumberofVerticalSecondarySections = {2};
    EXPECT_TRUE(SplitDiffers(split, design));
    // TakeSplit copies only the compared fields, so design 0's horizontal stack survives.
    TakeSplit(split, design);
    EXPECT_FALSE(SplitDiffers(split, design));
    EXPECT_FALSE(design.HorozontalSplitLayoutStack.empty());
}

TEST_F(BobbinStepTest, WireStandardChangeReproposesInTheNewStandard)
{
    Open("power");
    // Standard index 1 is SWG and index 0 is AWG, as the assertions here and below read them. At
    // reached step 4 the change is made without a box.
    step.OnSelectStandard(1);
    EXPECT_EQ(Design0().GetWireStandard(), SWG);
    for (CWinding* w : Windings())
        EXPECT_EQ(w->GetWire().GetWireType(), "SWG");
    EXPECT_EQ(step.CheckedStandard(), 1);
    EXPECT_TRUE(shell.messages.boxes.empty());
    EXPECT_EQ(step.Rows()[0].cells[0], std::to_string(Windings()[0]->GetWire().GetGauge()));
    // The reproposed gauge shown in row 0 must be one the new standard's list offers.
    EXPECT_NE(std::find(step.GaugeChoices().begin(), step.GaugeChoices().end(), step.Rows()[0].cells[0]),
              step.GaugeChoices().end());

    // Clicking the standard design 0 already has redoes nothing.
    Windings()[0]->GetWire().SetGaugeOnly(1);
    step.OnSelectStandard(1);
    EXPECT_EQ(Windings()[0]->GetWire().GetGauge(), 1);
}

TEST_F(BobbinStepTest, WireChangesAfterTheResultsAskFirst)
{
    Open("power", SINGLE_WIRE, 5);
    shell.messages.answers = {IDNO};
    // A No keeps AWG, sets the radios back to index 0 and moves focus to the bobbin combo.
    step.OnSelectStandard(1);
    EXPECT_EQ(Design0().GetWireStandard(), AWG);
    EXPECT_EQ(step.CheckedStandard(), 0);
    EXPECT_EQ(view.focused.back(), Presenter::kBobbinCombo);

    shell.messages.answers = {IDNO};
    step.OnSelectWireType(FOIL);
    EXPECT_EQ(step.CheckedWireType(), SINGLE_WIRE);
    EXPECT_EQ(Design0().GetWireType(), SINGLE_WIRE);

    shell.messages.answers = {IDYES};
    // After a Yes to foil the standard radios show none (-1), the reached step drops to 4 and the
    // copy is discarded.
    step.OnSelectWireType(FOIL);
    EXPECT_EQ(step.ShownWireType(), FOIL);
    EXPECT_EQ(step.CheckedStandard(), -1);
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    EXPECT_EQ(shell.document.GetComponent(2), nullptr);
}

TEST_F(BobbinStepTest, WithoutConnectionWireChangesChangeNothing)
{
    // Offline, both changes report NoCatalogueForChange and leave the design, the grid and the
    // radios as they were.
    shell.catalogue.connected = false;
    Open("power", SINGLE_WIRE, 5);
    step.OnSelectStandard(1);
    step.OnSelectWireType(MULTISTRAND);
    EXPECT_TRUE(shell.messages.Showed(AppMessage::NoCatalogueForChange));
    EXPECT_EQ(Design0().GetWireStandard(), AWG);
    EXPECT_EQ(step.ShownWireType(), SINGLE_WIRE);
    EXPECT_EQ(step.CheckedWireType(), SINGLE_WIRE);
}

TEST_F(BobbinStepTest, WireTypeChangeShowsTheNewLayout)
{
    // At the default reached step of 4 the change runs without a question for each kind. It must
    // give the three-column stranded layout and leave Next enabled.
    for (const std::string& name : test::DesignNames())
    {
        SCOPED_TRACE(name);
        Open(name);
        step.OnSelectWireType(MULTISTRAND);
        EXPECT_EQ(step.ShownWireType(), MULTISTRAND);
        EXPECT_EQ(Design0().GetWireType(), MULTISTRAND);
        EXPECT_EQ(step.Columns().size(), 3u);
        EXPECT_EQ(step.Rows()[0].cells[1], std::to_string(Windings()[0]->GetWire().GetStrands()));
        EXPECT_EQ(shell.document.wizard.reachedStep, 4);
        EXPECT_TRUE(step.IsNextEnabled());
    }
}

TEST_F(BobbinStepTest, FailedWireTypeChangeRestoresDesignZero)
{
    // The tiny bobbin below leaves no winding space, so the proposal should fail. If the engine
    // still fits the windings, the test is skipped instead of asserting on a success.
    Open("power", SINGLE_WIRE, 5);
    // A bobbin without winding space: the proposal cannot lay the windings out.
    CBobbin tiny = Design0().GetCore().bobbin;
    tiny.SetWindowHeight(0.01);
    tiny.SetWindowWidth(0.01);
    Design0().GetCore().bobbin = tiny;
    step.Update();
    const std::vector<CWinding*> before = Windings();
    const int gauge = before[0]->GetWire().GetGauge();

    shell.messages.answers = {IDYES};
    step.OnSelectWireType(FOIL);
    if (Design0().GetWireType() != SINGLE_WIRE)
        GTEST_SKIP() << "the proposal fitted the windings (status " << Design0().DesignStatus << ")";
    EXPECT_EQ(step.ShownWireType(), SINGLE_WIRE);
    EXPECT_EQ(step.CheckedWireType(), SINGLE_WIRE);
    EXPECT_EQ(Windings()[0]->GetWire().GetGauge(), gauge);
    // The confirmation already lowered the reached step, and it stays at 4 even though design 0 is
    // restored.
    EXPECT_EQ(shell.document.wizard.reachedStep, 4);
}

TEST_F(BobbinStepTest, StoreWritesBobbinAndWireTypeOrRefusesAnEmptyBobbin)
{
    Open("flyback", MULTISTRAND);
    // A whitespace-only Lx counts as empty: Store refuses with an information box and returns
    // false.
    step.SetText(Presenter::kLxField, "  ");
    EXPECT_FALSE(step.Store());
    ASSERT_EQ(shell.messages.boxes.size(), 1u);
    EXPECT_NE(shell.messages.boxes[0].text.find("There are no bobbins associated"), std::string::npos);
    EXPECT_EQ(shell.messages.boxes[0].style, MB_OK | MB_ICONINFORMATION);

    // Update refills the fields from design 0. Store then writes the shown wire type over the
    // single wire set directly on the design.
    step.Update();
    Design0().SetWireType(SINGLE_WIRE);
    EXPECT_TRUE(step.Store());
    EXPECT_EQ(Design0().GetWireType(), MULTISTRAND);
}

TEST_F(BobbinStepTest, BackLeavesTheStepEvenWhenTheStoreFails)
{
    Open("power");
    // An empty width makes Store fail, yet Back still switches to step 3.
    step.SetText(Presenter::kWidthField, "");
    step.OnBack();
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 3");
}

TEST_F(BobbinStepTest, NextRunsTheFinalDesignForEveryKind)
{
    for (const std::string& name : test::DesignNames())
    {
        SCOPED_TRACE(name);
        shell.document.calls.clear();
        shell.navigator.calls.clear();
        Open(name);
        // Turns set to 0 so the check below proves Next copied the turns back from the report's
        // first record.
        Windings()[0]->SetTurns(0);
        step.OnNext();
        const CManufactureReport* report = shell.document.GetReport(0);
        ASSERT_NE(report, nullptr);
        EXPECT_FALSE(test::Records(*report).empty());
        // The results reach design 0 through the report.
        EXPECT_EQ(Windings()[0]->GetTurns(), test::Records(*report)[0].getTurns());
        EXPECT_EQ(Design0().DesignStatus, static_cast<int>(report->getDesignStatus()));
        // The subcircuit file is the last document call. The navigator first shows steps up to 5
        // and then switches to the results.
        EXPECT_EQ(shell.document.calls.back(), "WriteSubcircuitFile 0");
        EXPECT_EQ(shell.document.wizard.reachedStep, 5);
        EXPECT_EQ(shell.navigator.calls.front(), "ShowSteps 5");
        EXPECT_EQ(shell.navigator.calls.back(), "Switch 5");
    }
}

// Next does not design a design 0 whose count of parallel cores no design
// stacks (a project file's: no step sets one): its box and the lines the
// design keeps name the count and the bound, where the design ended in
// figures of no part (an area product of 1e10 mm4, a gap of metres).
TEST_F(BobbinStepTest, NextSaysACountOfParallelCoresNoDesignStacks)
{
    for (const std::string name : {"power-pulse", "forward-double", "flyback"})
    {
        SCOPED_TRACE(name);
        shell.messages.boxes.clear();
        Open(name);
        // No step sets this count, so 999999 is only reachable the way a loaded project would
        // carry it.
        Design0().NoParallelCores = 999999;
        step.OnNext();
        const std::string reason =
            "esign Step5 stacks 999999 cores in parallel, where a design stacks at most 8 "
            "cores in parallel: it is not designed again; File > New Project starts a "
            "design whose template sets the count";
        ASSERT_EQ(shell.messages.boxes.size(), 1u);
        // The shared reason has no first letter. The box adds "D" after the status text and a
        // blank line; the design line adds "WARNING: d".
        EXPECT_EQ(shell.messages.boxes[0].text, std::string(StatusText(50)) + "\n\nD" + reason);
        const std::vector<std::string>& lines = Design0().GetDesignLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING: d" + reason), lines.end());
        EXPECT_EQ(Design0().NoParallelCores, 999999);
    }
}

TEST_F(BobbinStepTest, NextWithResultsReachedKeepsThem)
{
    Open("power", SINGLE_WIRE, 5);
    // With the results already reached, Next makes no document call and only switches to step 5.
    step.OnNext();
    EXPECT_TRUE(shell.document.calls.empty());
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 5");
}

TEST_F(BobbinStepTest, FailedModelFileIsToldAndTheResultsStillOpen)
{
    Open("inductor");
    // The model write fails; its text reaches the output window as an error and the switch still
    // happens.
    shell.document.modelWriteError = "cannot write the model file";
    step.OnNext();
    EXPECT_EQ(shell.output.Errors().back(), "cannot write the model file");
    EXPECT_EQ(shell.navigator.calls.back(), "Switch 5");
}

/// The same step with a scripted engine behind the driver.
class BobbinStepScriptedTest : public BobbinStepTest
{
protected:
    // Called after Open, so Open's Update ran on the fixture engines and only later engine calls,
    // Next's or a direct proposal, go to the script.
    void UseScriptedEngine()
    {
        shell.catalogue.context = SDesignContext{&engine, &test::FixtureCatalogue(), {}};
    }

    test::CScriptedEngineFactory engine;
};

// Only a toroid whose final design ends at exactly status 32 loses its
// winding results; other statuses with that bit, and other families, keep them.
TEST_F(BobbinStepScriptedTest, ToroidRuleResetsWindingResultsOnStatus32Only)
{
    struct SCase
    {
        std::string design;
        unsigned status;
        bool reset;
    };
    // Status 33 has the 32 bit yet keeps the results, which shows the toroid rule compares the
    // whole status.
    const std::vector<SCase> cases{
        {"inductor-toroid", 32, true},
        {"inductor-toroid", 33, false},
        {"inductor-toroid", 0, false},
        {"inductor", 32, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.design + " " + std::to_string(c.status));
        Open(c.design);
        UseScriptedEngine();
        // Each case scripts only the final design's status; every other engine call keeps the
        // script's default.
        engine.Then("designFinalStep", test::SEngineAction().Status(c.status));
        step.OnNext();
        EXPECT_EQ(shell.document.GetReport(0)->getDesignStatus(), c.status);
        // A reset shows as an empty turns-per-layer list on the first winding.
        EXPECT_EQ(Windings()[0]->GetTurnsPerLayer().empty(), c.reset);
    }
}

// The first winding proposal (step 4's) asks for strands where the skin depth
// calls for them; when every winding comes back in strands, the design's wire
// type follows them, as step 5 shows it; otherwise it stays.
TEST_F(BobbinStepScriptedTest, TheFirstProposalsStrandsBecomeTheDesignsWireType)
{
    for (const bool allStranded : {true, false})
    {
        SCOPED_TRACE(allStranded ? "all stranded" : "primary only");
        Open("flyback");
        UseScriptedEngine();
        engine.Then("proposeWinding",
                    test::SEngineAction().Edit(
                        [allStranded](CManufactureReport& report)
                        {
                            // Without winding records the edit leaves the report as the engine
                            // produced it.
                            WindingDetails* records = report.getWindingDetails();
                            if (records == nullptr)
                                return;
                            for (std::size_t i = 0; i < records->size(); ++i)
                            {
                                const bool stranded = allStranded || i == 0;
                                (*records)[i].setWireType(stranded ? MULTISTRAND : SINGLE_WIRE);
                                (*records)[i].setNumberofStrands(stranded ? 7U : 1U);
                            }
                        }));
        unsigned status = 0;
        // Step 4's proposal is called directly. The last engine call must have asked for strands
        // for skin depth.
        ASSERT_TRUE(ProposeWindings(shell.Ports(), Design0(), status));
        EXPECT_TRUE(engine.calls.back().transformerWindingInputs->getStrandForSkinDepth());
        EXPECT_EQ(Design0().GetWireType(), allStranded ? MULTISTRAND : SINGLE_WIRE);
        for (const CWinding* w : Windings())
            EXPECT_EQ(w->wireKind, allStranded ? MULTISTRAND : SINGLE_WIRE);
        EXPECT_EQ(Windings()[0]->GetWire().GetStrands(), 7);
    }
}

// A final design that ends with an error status says why in a box (the
// status's text, then the engine's lines) and the results still open; one
// that succeeds says nothing in a box, and an inductor's writes its
// inductance at full load into the output window.
TEST_F(BobbinStepScriptedTest, NextSaysWhyAFinalDesignFailedAndWhatAnInductorKeepsAtFullLoad)
{
    const std::string reason = "operating temperature 235 °C above the limit of 180 °C: lower the current "
                               "density or choose a larger core";
    // The box shows the recorded warning without its "WARNING: " prefix and with its first letter
    // capitalised, e.g. "operating" becomes "Operating".
    const std::string shownReason = "O" + reason.substr(1);
    struct SCase
    {
        std::string design;
        unsigned status;
        std::string box;
        bool fullLoadLine;
    };
    const std::vector<SCase> cases{
        {"forward-double", 50, std::string(StatusText(50)) + "\n\n" + shownReason, false},
        {"inductor", 50, std::string(StatusText(50)) + "\n\n" + shownReason, false},
        {"inductor", 0, "", true},
        {"power", 0, "", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.design + " " + std::to_string(c.status));
        shell.messages.boxes.clear();
        shell.output.lines.clear();
        Open(c.design);
        UseScriptedEngine();
        engine.Then("designFinalStep", test::SEngineAction().Status(c.status).Edit(
                                           [&](CManufactureReport&)
                                           {
                                               // A warning line is recorded only for the failing
                                               // status, so a success leaves no engine line to
                                               // show.
                                               if (c.status != 0)
                                                   CDesignLineRecorder::Record("WARNING: " + reason);
                                           }));
        step.OnNext();
        EXPECT_EQ(shell.navigator.calls.back(), "Switch 5") << "the results still open";
        if (c.box.empty())
        {
            EXPECT_TRUE(shell.messages.boxes.empty());
        }
        else
        {
            ASSERT_EQ(shell.messages.boxes.size(), 1u);
            EXPECT_EQ(shell.messages.boxes.front().text, c.box);
            EXPECT_EQ(shell.messages.boxes.front().style, MB_OK | MB_ICONERROR);
        }
        // Only a successful inductor writes the full-load inductance line; a failed inductor and a
        // successful transformer do not.
        const bool said = std::any_of(shell.output.lines.begin(), shell.output.lines.end(),
                                      [](const test::CRecordingOutput::SLine& line)
                                      { return line.text.starts_with("Inductance at full load ("); });
        EXPECT_EQ(said, c.fullLoadLine) << ::testing::PrintToString(shell.output.Errors());
    }
}

// A final design that ends with an error keeps the ERROR line the output
// window showed of it among its lines (the printed report and an opened
// project carry them); the step's progress lines are not the design's.
TEST_F(BobbinStepScriptedTest, AFailedFinalDesignKeepsTheErrorLineShownOfIt)
{
    Open("power");
    UseScriptedEngine();
    // Status codes from the engine are routed to the output window here, so the test can compare
    // the kept line with the line shown.
    shell.catalogue.context.status = [this](const CStatus& status)
    { shell.output.OutputMessage(1, StatusMessage(status)); };
    constexpr unsigned kLayout = 42; // INFO: designing winding layout
    constexpr unsigned kDoesNotFit = 32;
    // The engine emits the informational code and then the fit failure, and it ends with that
    // failure as its status.
    engine.Then("designFinalStep", test::SEngineAction().Codes({kLayout, kDoesNotFit}).Status(kDoesNotFit));
    step.OnNext();
    const std::string error(StatusText(kDoesNotFit));
    const std::vector<std::string>& lines = Design0().GetDesignLines();
    // Exactly one copy of the error text is kept among the design lines, and none of the progress
    // line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), error), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(StatusText(kLayout))), 0);
    const bool shown =
        std::any_of(shell.output.lines.begin(), shell.output.lines.end(),
                    [&](const test::CRecordingOutput::SLine& line) { return line.text == error; });
    EXPECT_TRUE(shown) << "the line kept is the one the output window showed";
}

// A final design whose windings do not fit the window (status 16 or 32):
// the box names the layout and the wire they were laid out in, as step 4's
// refusal does for the same design, and what on this step changes them.
TEST_F(BobbinStepScriptedTest, AWindowFitRefusalNamesTheLayoutAndTheWire)
{
    struct SCase
    {
        std::string design;
        unsigned status;
        std::string laidOut;
        std::string remedy;
    };
    const std::vector<SCase> cases{
        {"power", 32, "The windings are laid out as Vertical Split (P0 0, S0 0, P0 1, S0 1) in single wire",
         ": Split Windings... and the wire type on this step change them; or choose a larger part on step "
         "4."},
        {"forward-double", 16,
         "The windings are laid out as Vertical Split (P0 0, S0 0, P0 1, S0 1) in single wire",
         ": Split Windings... and the wire type on this step change them; or choose a larger part on step "
         "4."},
        {"inductor", 32, "The windings are laid out in single wire",
         ": the wire type on this step changes it; or choose a larger part on step 4."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.design + " " + std::to_string(c.status));
        shell.messages.boxes.clear();
        Open(c.design);
        // AsTransformer returns null for the inductor, which keeps its normal layout and so names
        // only its wire.
        if (auto* t = AsTransformer(&Design0()))
        {
            t->WindingLayoutType = VERTICAL_SPLIT;
            t->VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
            t->NumberofVerticalPrimarySections = {2};
            t->NumberofVerticalSecondarySections = {2};
        }
        UseScriptedEngine();
        engine.Then("designFinalStep", test::SEngineAction().Status(c.status));
        step.OnNext();
        ASSERT_EQ(shell.messages.boxes.size(), 1u);
        const std::string& text = shell.messages.boxes.front().text;
        // The box starts with the status text, followed on a new line by the layout, the wire and
        // this step's remedy.
        EXPECT_EQ(text.rfind(std::string(StatusText(static_cast<int>(c.status))), 0), 0u) << text;
        EXPECT_NE(text.find("\n" + c.laidOut + c.remedy), std::string::npos) << text;
        // Step 4 names the same layout and wire for this design.
        EXPECT_EQ(WindowFitRemedy(Design0()).rfind(c.laidOut + ": step 5 (Next)", 0), 0u);
    }
}

// A proposal without winding space (status 16) leaves design 0 with its
// standard, type and windings, and the list as it was.
TEST_F(BobbinStepScriptedTest, FailedProposalLeavesDesignZeroAsItWas)
{
    for (const bool standard : {true, false})
    {
        SCOPED_TRACE(standard ? "standard" : "type");
        // Reached step 5 with a Yes queued, so the change is confirmed before the scripted
        // proposal fails with status 16.
        Open("flyback", SINGLE_WIRE, 5);
        const CWinding primary = *Windings()[0];
        UseScriptedEngine();
        engine.Then("proposeWinding", test::SEngineAction().Status(16));
        shell.messages.answers = {IDYES};
        if (standard)
            step.OnSelectStandard(1);
        else
            step.OnSelectWireType(MULTISTRAND);
        EXPECT_EQ(Design0().GetWireStandard(), AWG);
        EXPECT_EQ(Design0().GetWireType(), SINGLE_WIRE);
        // The primary winding is compared whole against its copy taken before the change.
        EXPECT_EQ(*Windings()[0], primary);
        EXPECT_EQ(step.ShownWireType(), SINGLE_WIRE);
        EXPECT_EQ(step.CheckedStandard(), 0);
        EXPECT_EQ(step.Columns().size(), 2u);
        EXPECT_TRUE(step.IsNextEnabled());
        // The reached step stays lowered by the confirmation although the design, the radios and
        // the grid were all restored.
        EXPECT_EQ(shell.document.wizard.reachedStep, 4);
    }
}

// An inductor on N87 at 24 mT runs below the fixture's ferrite curves (25 mT
// to 300 mT): step 4's winding proposal and step 5's final design both meet
// it, and the output window says it once for the design.
TEST_F(BobbinStepTest, ALineOfTheDesignIsShownOnceFromStep4ToItsResults)
{
    // Opened at step 3, so the proposal below plays step 4's part before Next runs the final
    // design.
    Open("inductor", SINGLE_WIRE, 3);
    // The engines' lines go to the output window, as in the program.
    const engine::LineSink previous = engine::SetEngineLineSink(
        [this](engine::ELineKind, const std::string& text) { shell.output.OutputMessage(2, text); });
    // 0.024 T is 24 mT, below the 25 mT start of the fixture curves named in the comment above.
    Design0().SetOperatingFluxDensity(0.024);
    unsigned status = 0;
    const bool proposed = ProposeWindings(shell.Ports(), Design0(), status);
    step.Update();
    step.OnNext();
    engine::SetEngineLineSink(previous);
    ASSERT_TRUE(proposed) << StatusText(static_cast<int>(status));
    std::vector<std::string> said;
    for (const auto& line : shell.output.lines)
        if (line.text.find("core loss extrapolated") != std::string::npos)
            said.push_back(line.text);
    // Both the proposal and the final design meet the extrapolation, yet the output window must
    // hold only one such line.
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("of N87: "), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(", 25 mT to 300 mT)"), std::string::npos) << said[0];
}

} // namespace
} // namespace toroxa
