// Cell edits of the results grid and Refresh Design across the design tabs,
// on finished designs from the real engines.

#include "catalogue/DoubleEx.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/EngineStatus.h"
#include "engine/tests/FixtureCatalogue.h"
#include "framework/Messages.h"
#include "model/DesignTypes.h"
#include "model/FullLoadInductance.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "ports/fakes/FakePorts.h"
#include "results/grid/GridKeys.h"
#include "results/grid/RefreshDesign.h"
#include "results/grid/tests/FinishedDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

struct SCellAt
{
    int row = -1;
    int col = -1;
};

/// The cell of an input (the first winding column for a winding input).
SCellAt FindCell(const CResultsGridModel& grid, ResultField field, int winding = -1)
{
    for (int r = 0; r <= grid.GetRowCount(); ++r)
        for (int c = 0; c <= grid.GetColCount(); ++c)
            if (grid.Cell(r, c).field == field && (winding < 0 || grid.Cell(r, c).winding == winding))
                return {r, c};
    return {};
}

std::string MessageText(unsigned long number)
{
    return CRecordingMessages::MessageText(number);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

/// The tabs of a results window as plain grid models.
class CFakeTabs : public IResultsTabsHost
{
public:
    explicit CFakeTabs(CFakeResultsDocument& document) : m_document(document)
    {
        int carried = 0;
        while (carried < kResultsSlotCount && document.HasDesign(carried))
            ++carried;
        tabsModel = std::make_unique<CDesignTabsModel>(carried);
        for (int tab = 0; tab < carried; ++tab)
            AddCopyTab(tab);
    }

    int GetTabCount() const override { return static_cast<int>(grids.size()); }
    CResultsGridModel* GetGrid(int tab) override
    {
        return tab >= 0 && tab < GetTabCount() ? grids[static_cast<std::size_t>(tab)].get() : nullptr;
    }
    CDesignTabsModel& GetTabsModel() override { return *tabsModel; }
    void AddCopyTab(int tab) override
    {
        auto grid = std::make_unique<CResultsGridModel>(tab);
        grid->SetLocked(tab == 0);
        EXPECT_TRUE(grid->BuildResultsGrid(m_document));
        grids.push_back(std::move(grid));
    }
    void ShowGrid(int tab) override { shown.push_back(tab); }
    void RefreshModelTab(int tab) override { modelReloads.push_back(tab); }

    std::unique_ptr<CDesignTabsModel> tabsModel;
    std::vector<std::unique_ptr<CResultsGridModel>> grids;
    std::vector<int> shown;
    std::vector<int> modelReloads;

private:
    CFakeResultsDocument& m_document;
};

/// A project holding the same finished design in its first slots.
struct SProject
{
    /// asked: changes the figures asked on step 2 of each design as stored.
    explicit SProject(const std::string& kind, int designs = 2, WIRE wire = SINGLE_WIRE,
                      const std::function<void(CMagComponent&)>& asked = {})
    {
        for (int slot = 0; slot < designs; ++slot)
        {
            SFinishedDesign design = FinishedDesign(kind, wire);
            if (asked)
                asked(*design.component);
            document.Put(slot, std::move(design));
        }
        tabs = std::make_unique<CFakeTabs>(document);
        editing = std::make_unique<CResultsEditing>(*tabs, document);
        document.output.clear();
        document.modelWrites.clear();
        document.modified = false;
    }

    CResultsGridModel& Grid(int tab)
    {
        CResultsGridModel* grid = tabs->GetGrid(tab);
        if (!grid)
            throw std::out_of_range("no tab " + std::to_string(tab));
        return *grid;
    }
    CellEditOutcome Edit(int tab, ResultField field, const std::string& text, int winding = -1)
    {
        const SCellAt at = FindCell(Grid(tab), field, winding);
        EXPECT_GE(at.row, 0) << "no cell for the input";
        return editing->EditCell(tab, at.row, at.col, text);
    }
    const SResultsCell& CellOf(int tab, ResultField field, int winding = -1)
    {
        const SCellAt at = FindCell(Grid(tab), field, winding);
        return Grid(tab).Cell(at.row, at.col);
    }

    CRecordingMessages messages;
    CFakeResultsDocument document;
    std::unique_ptr<CFakeTabs> tabs;
    std::unique_ptr<CResultsEditing> editing;
};

// ---- Cell checks --------------------------------------------------------------

struct SCheckCase
{
    std::string kind;
    ResultField field;
    std::string text; ///< "BMAX" and "BMAX+" stand for the material's BMax and just above it
    bool accepted;
    unsigned long line;  ///< the error line's message, 0 for none
    std::uint16_t flags; ///< the tab's edit flags afterwards
};

TEST(ResultsCellEdit, EachInputIsCheckedWithItsMessage)
{
    const SCheckCase cases[] = {
        {"flyback", ResultField::OperatingFluxDensity, "abc", false, AppMessage::BadFlux, 0},
        {"flyback", ResultField::OperatingFluxDensity, "0", false, AppMessage::BadFlux, 0},
        {"flyback", ResultField::OperatingFluxDensity, "-0.1", false, AppMessage::BadFlux, 0},
        {"flyback", ResultField::OperatingFluxDensity, "BMAX+", false, AppMessage::BadFlux, 0},
        {"flyback", ResultField::OperatingFluxDensity, "BMAX", true, 0, 0x1},
        {"flyback", ResultField::CurrentDensity, "0", false, AppMessage::NotNegative, 0},
        {"flyback", ResultField::CurrentDensity, "-2", false, AppMessage::NotNegative, 0},
        {"flyback", ResultField::CurrentDensity, "5.5", true, 0, 0x2},
        {"flyback", ResultField::EndInsulation, "-1", false, AppMessage::EndInsulationNegative, 0},
        {"inductor", ResultField::EndInsulation, "x", false, AppMessage::EndInsulationNegative, 0},
        {"flyback", ResultField::EndInsulation, "0.37", true, 0, 0x10},
        {"flyback", ResultField::InterlayerInsulation, "-0.01", false, AppMessage::InterlayerNegative, 0},
        {"flyback", ResultField::InterlayerInsulation, "0.1", true, 0, 0x20},
        {"flyback", ResultField::Gap, "-1", false, AppMessage::GapNegative, 0},
        {"inductor", ResultField::Gap, "1.5", true, 0, 0x40},
        {"flyback", ResultField::Separation, "-3", false, AppMessage::IsolationInvalid, 0},
        {"power", ResultField::Separation, "2.5", true, 0, 0x800},
        {"power", ResultField::OperatingFluxDensity, "150m", true, 0, 0x1},
    };
    for (const SCheckCase& c : cases)
    {
        SCOPED_TRACE(c.kind + " '" + c.text + "'");
        SProject p(c.kind);
        const std::string oldText = p.CellOf(1, c.field).text;
        std::string text = c.text;
        const double bmax = p.Grid(1).GetComponent()->GetCore().GetMaterial().GetBMax();
        if (text == "BMAX")
            text = FormatGeneral(bmax, 15);
        else if (text == "BMAX+")
            text = FormatGeneral(bmax * 1.001, 15);
        const CellEditOutcome outcome = p.Edit(1, c.field, text, c.field == ResultField::WireGauge ? 0 : -1);
        EXPECT_EQ(outcome, c.accepted ? CellEditOutcome::Accepted : CellEditOutcome::Refused);
        EXPECT_EQ(p.Grid(1).GetEditFlags(), c.flags);
        const std::vector<std::string> lines =
            c.line != 0 ? std::vector<std::string>{MessageText(c.line)} : std::vector<std::string>{};
        EXPECT_EQ(p.document.output, lines);
        if (!c.accepted)
        {
            EXPECT_EQ(p.CellOf(1, c.field).text, oldText) << "a refused text leaves the old one";
        }
        EXPECT_EQ(p.CellOf(1, c.field).red, c.flags != 0);
        EXPECT_FALSE(p.document.modified) << "an edit recomputes nothing";
        EXPECT_TRUE(p.messages.boxes.empty());
    }
}

// A text the number reader refuses is refused by every number cell with the
// cell's name and the reader's reason alone (the cell's message is about its
// range: "4,5" was refused first with "must be a number that is not
// negative, and the current density must not be zero"); a text with no
// number at all gets the cell's message. The cell keeps its text and the
// edit copy its value.
TEST(ResultsCellEdit, NumberCellsRefuseWithTheCellsNameAndTheReadersReason)
{
    using F = NumberFault;
    const struct
    {
        ResultField field;
        const char* name;
        AppMessage::Id message;
    } cells[] = {
        {ResultField::OperatingFluxDensity, "Operating flux density", AppMessage::BadFlux},
        {ResultField::CurrentDensity, "Current density", AppMessage::NotNegative},
        {ResultField::EndInsulation, "End insulation", AppMessage::EndInsulationNegative},
        {ResultField::InterlayerInsulation, "Interlayer insulation", AppMessage::InterlayerNegative},
        {ResultField::Gap, "Gap", AppMessage::GapNegative},
        {ResultField::Separation, "Separation", AppMessage::IsolationInvalid},
    };
    const std::pair<std::string, NumberFault> texts[] = {
        {"4,5", F::Comma},           {"12,5m", F::Comma},      {"inf", F::TooLarge},
        {"1e999", F::TooLarge},      {"1e308k", F::TooLarge},  {std::string(10'240, '9'), F::TooLarge},
        {"1e-320", F::TooSmall},     {"+-5", F::TwoSigns},     {"nan", F::NotANumber},
        {"1 000", F::UnknownText},   {"5mAm", F::UnknownText}, {"5 Amm", F::UnknownText},
        {"4 A/mm2", F::UnknownText},
    };
    SProject p("flyback");
    for (const auto& cell : cells)
        for (const auto& [text, fault] : texts)
        {
            SCOPED_TRACE(std::string(cell.name) + " '" + text.substr(0, 12) + "'");
            const std::string oldText = p.CellOf(1, cell.field).text;
            p.document.output.clear();
            EXPECT_EQ(p.Edit(1, cell.field, text), CellEditOutcome::Refused);
            const std::string line = fault == F::NotANumber
                                         ? MessageText(cell.message)
                                         : std::string(cell.name) + ": " + NumberFaultText(fault);
            EXPECT_EQ(p.document.output, std::vector<std::string>{line});
            EXPECT_EQ(p.CellOf(1, cell.field).text, oldText);
            EXPECT_EQ(p.Grid(1).GetEditFlags(), 0);
        }
}

// A strand count typed into the grid is a whole number: "2,5", "1.5" or
// "12abc" are refused with the reason, not cut to 2, 1 or 12; a count beyond
// eight digits is too large, not clamped. The cell shows the count taken.
TEST(ResultsCellEdit, StrandCountsAreWholeNumbersOrRefusedWithTheirReason)
{
    using F = NumberFault;
    struct SStrandCase
    {
        std::string text;
        int strands;              ///< taken; 0: refused
        AppMessage::Id message{}; ///< refused: the line's message
        NumberFault fault = F::None;
    };
    const SStrandCase cases[] = {
        {"2,5", 0, AppMessage::BadStrands, F::Comma},
        {"1.5", 0, AppMessage::BadStrands, F::NotWhole},
        {"12abc", 0, AppMessage::BadStrands, F::UnknownText},
        {"1 000", 0, AppMessage::BadStrands, F::UnknownText},
        {"2k", 0, AppMessage::BadStrands, F::Scaled},
        {"99999999999", 0, AppMessage::BadStrands, F::TooLarge},
        {std::string(10'240, '9'), 0, AppMessage::BadStrands, F::TooLarge},
        {"inf", 0, AppMessage::BadStrands, F::TooLarge},
        {"nan", 0, AppMessage::BadStrands, F::NotANumber},
        {"0", 0, AppMessage::StrandsBelowOne, F::BelowMinimum},
        {"-4", 0, AppMessage::StrandsBelowOne, F::BelowMinimum},
        {"7", 7},
        {"7.0", 7},
        {"1e3", 1000},
    };
    for (const SStrandCase& c : cases)
    {
        SCOPED_TRACE("'" + c.text.substr(0, 12) + "'");
        SProject p("flyback", 2, MULTISTRAND);
        const auto& edit =
            dynamic_cast<CTransformerComponent&>(*p.Grid(1).GetEditComponent()).GetPrimaryWinding();
        const int before = edit.GetWire().GetStrands();
        const std::string oldText = p.CellOf(1, ResultField::Strands, 0).text;
        const CellEditOutcome outcome = p.Edit(1, ResultField::Strands, c.text, 0);
        if (c.strands == 0)
        {
            EXPECT_EQ(outcome, CellEditOutcome::Refused);
            const std::string reason = NumberFaultText(c.fault);
            EXPECT_EQ(p.document.output, std::vector<std::string>{MessageText(c.message) +
                                                                  (reason.empty() ? "" : " " + reason)});
            EXPECT_EQ(edit.GetWire().GetStrands(), before);
            EXPECT_EQ(p.CellOf(1, ResultField::Strands, 0).text, oldText);
        }
        else
        {
            EXPECT_EQ(outcome, CellEditOutcome::Accepted);
            EXPECT_TRUE(p.document.output.empty());
            EXPECT_EQ(edit.GetWire().GetStrands(), c.strands);
            EXPECT_EQ(p.CellOf(1, ResultField::Strands, 0).text, std::to_string(c.strands));
        }
    }
}

TEST(ResultsCellEdit, TypingTheShownValueBackClearsTheFlagAndTheColour)
{
    SProject p("flyback");
    CResultsGridModel& grid = p.Grid(1);
    const double shown = grid.GetComponent()->GetOperatingFluxDensity();
    const std::string shownText = FormatGeneral(shown, 15);

    p.Edit(1, ResultField::OperatingFluxDensity, FormatGeneral(shown * 0.9, 15));
    EXPECT_EQ(grid.GetEditFlags(), 0x1);
    EXPECT_TRUE(p.CellOf(1, ResultField::OperatingFluxDensity).red);
    EXPECT_NEAR(grid.GetEditComponent()->GetOperatingFluxDensity(), shown * 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(grid.GetComponent()->GetOperatingFluxDensity(), shown) << "the shown copy never changes";

    for (int twice = 0; twice < 2; ++twice)
    {
        EXPECT_EQ(p.Edit(1, ResultField::OperatingFluxDensity, shownText), CellEditOutcome::Accepted);
        EXPECT_EQ(grid.GetEditFlags(), 0);
        EXPECT_FALSE(p.CellOf(1, ResultField::OperatingFluxDensity).red);
        EXPECT_DOUBLE_EQ(grid.GetEditComponent()->GetOperatingFluxDensity(), shown);
    }

    // A flyback without a gap: 0 is the shown value, not a change.
    SFinishedDesign gapless = FinishedDesign("flyback");
    gapless.component->SetGap(1e-9);
    p.document.SetDesign(1, std::move(gapless.component), std::move(gapless.report));
    ASSERT_TRUE(grid.BuildResultsGrid(p.document));
    EXPECT_EQ(p.CellOf(1, ResultField::Gap).text, "0");
    EXPECT_EQ(p.Edit(1, ResultField::Gap, "0"), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0);
}

TEST(ResultsCellEdit, GaugeKeepsAnEditedStrandCountAndRestoresTheShownOne)
{
    SProject p("flyback", 2, MULTISTRAND);
    CResultsGridModel& grid = p.Grid(1);
    auto& shownPrimary = dynamic_cast<CTransformerComponent&>(*grid.GetComponent()).GetPrimaryWinding();
    auto& editPrimary = dynamic_cast<CTransformerComponent&>(*grid.GetEditComponent()).GetPrimaryWinding();
    const int shownGauge = shownPrimary.GetWire().GetGauge();
    const int shownStrands = shownPrimary.GetWire().GetStrands();
    const auto& choices = *p.CellOf(1, ResultField::WireGauge, 0).choices;
    const auto other = std::find_if(choices.begin(), choices.end(),
                                    [&](const std::string& g) { return g != std::to_string(shownGauge); });
    ASSERT_NE(other, choices.end());

    EXPECT_EQ(p.Edit(1, ResultField::Strands, "0", 0), CellEditOutcome::Refused);
    EXPECT_EQ(p.document.output, std::vector<std::string>{MessageText(AppMessage::StrandsBelowOne)});
    const std::string strands = std::to_string(shownStrands + 3);
    EXPECT_EQ(p.Edit(1, ResultField::Strands, strands, 0), CellEditOutcome::Accepted);
    EXPECT_EQ(p.Edit(1, ResultField::WireGauge, *other, 0), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0x4 | 0x80);
    EXPECT_EQ(editPrimary.GetWire().GetGauge(), std::stoi(*other));
    EXPECT_EQ(editPrimary.GetWire().GetStrands(), shownStrands + 3) << "the edited strand count stays";
    EXPECT_NE(editPrimary.GetWire().GetCopperCrossSectionArea(),
              shownPrimary.GetWire().GetCopperCrossSectionArea())
        << "the wire was refilled from the catalogue";

    EXPECT_EQ(p.Edit(1, ResultField::WireGauge, std::to_string(shownGauge), 0), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0x80);
    EXPECT_EQ(editPrimary.GetWire().GetGauge(), shownGauge);
    EXPECT_EQ(editPrimary.GetWire().GetStrands(), shownStrands);
    EXPECT_FALSE(p.CellOf(1, ResultField::WireGauge, 0).red);
}

TEST(ResultsCellEdit, InsulationMaterialComesFromTheCatalogue)
{
    SProject p("inductor");
    CResultsGridModel& grid = p.Grid(1);
    // Other letter case: the catalogue's entry, no change.
    std::string lower = kKapton;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_EQ(p.Edit(1, ResultField::InsulationMaterial, lower), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0);

    EXPECT_EQ(p.Edit(1, ResultField::InsulationMaterial, kNomex), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0x8);
    EXPECT_EQ(grid.GetEditComponent()->GetInsulation().GetMaterialName(), kNomex);
    const auto& edit = dynamic_cast<CInductorComponent&>(*grid.GetEditComponent());
    EXPECT_EQ(edit.Windings.front().GetInsulation().GetMaterialName(), kNomex);

    // A name the catalogue lacks: message box; the pending change is
    // withdrawn (its flag cleared) while the cell keeps its text and colour
    // and the edit copy its insulation.
    EXPECT_EQ(p.Edit(1, ResultField::InsulationMaterial, "Paper"), CellEditOutcome::Refused);
    EXPECT_TRUE(p.messages.Showed(AppMessage::InsulationNotFound));
    EXPECT_EQ(grid.GetEditFlags(), 0);
    EXPECT_EQ(p.CellOf(1, ResultField::InsulationMaterial).text, kNomex);
    EXPECT_TRUE(p.CellOf(1, ResultField::InsulationMaterial).red);
    EXPECT_EQ(grid.GetEditComponent()->GetInsulation().GetMaterialName(), kNomex);
}

TEST(ResultsCellEdit, AGaugeIsTakenTypedAsIfPickedAndAnyOtherTextIsRefused)
{
    SProject p("flyback");
    CResultsGridModel& grid = p.Grid(1);
    const auto& choices = *p.CellOf(1, ResultField::WireGauge, 0).choices;
    const std::string shown = p.CellOf(1, ResultField::WireGauge, 0).text;
    const auto other =
        std::find_if(choices.begin(), choices.end(), [&](const std::string& g) { return g != shown; });
    ASSERT_NE(other, choices.end());

    // Typed with blanks around it, a listed gauge is taken as the list's own.
    EXPECT_EQ(p.Edit(1, ResultField::WireGauge, " " + *other + " ", 0), CellEditOutcome::Accepted);
    EXPECT_EQ(grid.GetEditFlags(), 0x4);
    EXPECT_EQ(p.CellOf(1, ResultField::WireGauge, 0).text, *other);
    EXPECT_TRUE(p.document.output.empty());

    // It is read as every typed whole number is: a zero fraction and a sign
    // are taken.
    const int gauge = std::stoi(*other);
    for (const std::string& text : {*other + ".0", "+" + *other, *other + "e0"})
    {
        SCOPED_TRACE("'" + text + "'");
        ASSERT_EQ(p.Edit(1, ResultField::WireGauge, text, 0), CellEditOutcome::Accepted);
        EXPECT_TRUE(p.document.output.empty());
        EXPECT_EQ(p.CellOf(1, ResultField::WireGauge, 0).text, *other) << "shown as the list's own";
        EXPECT_EQ(dynamic_cast<CTransformerComponent&>(*grid.GetEditComponent())
                      .GetPrimaryWinding()
                      .GetWire()
                      .GetGauge(),
                  gauge);
    }

    // Any other text is refused with the gauge's message, and why where the
    // reader knows it.
    const auto why = [](NumberFault fault) { return " " + NumberFaultText(fault); };
    const struct
    {
        std::string text;
        std::string reason;
        std::string quoted; // as the message quotes the text, when cut
    } refused[] = {
        {"999", "", ""},
        {"abc", "", ""},
        {"", "", ""},
        {*other + "x", why(NumberFault::UnknownText), ""},
        // A pasted page is quoted by its first 24 characters and its length.
        {std::string(10'240, '9'), why(NumberFault::TooLarge),
         std::string(24, '9') + "... (10240 characters)"},
        {"1.5", why(NumberFault::NotWhole), ""},
        {*other + ",0", why(NumberFault::Comma), ""},
        {*other + "k", why(NumberFault::Scaled), ""},
        {"1e999", why(NumberFault::TooLarge), ""},
        {"99999999999", why(NumberFault::TooLarge), ""},
        {"+-" + *other, why(NumberFault::TwoSigns), ""},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE("'" + c.text.substr(0, 40) + "'");
        p.document.output.clear();
        EXPECT_EQ(p.Edit(1, ResultField::WireGauge, c.text, 0), CellEditOutcome::Refused);
        std::string line = MessageText(AppMessage::GaugeNotListed);
        line.replace(line.find("%1"), 2, c.quoted.empty() ? c.text : c.quoted);
        EXPECT_EQ(p.document.output, std::vector<std::string>{line + c.reason});
        EXPECT_EQ(grid.GetEditFlags(), 0x4);
        EXPECT_EQ(p.CellOf(1, ResultField::WireGauge, 0).text, *other) << "the cell keeps its value";
    }
}

TEST(ResultsCellEdit, ReadOnlyCellsAreRefusedWithoutAConnection)
{
    SProject p("flyback");
    p.document.connected = false;
    ASSERT_TRUE(p.Grid(1).BuildResultsGrid(p.document));
    EXPECT_EQ(p.Edit(1, ResultField::CurrentDensity, "7"), CellEditOutcome::Refused);
    EXPECT_EQ(p.Grid(1).GetEditFlags(), 0);
    // A label is no input at all.
    EXPECT_EQ(p.editing->EditCell(1, 0, 1, "x"), CellEditOutcome::NoCheck);
}

// ---- Refresh Design ---------------------------------------------------------------

TEST(ResultsRefresh, YesReplacesTheTabsDesignAndItsModel)
{
    SProject p("flyback", 3);
    CMagComponent* before = p.document.GetComponent(1);
    // Saved since the grid was built: the redesign keeps the saved name.
    before->SetName("pt_50Hz_mains_Modified1");
    const double shownDensity = before->GetCurrentDensity();
    p.Edit(1, ResultField::CurrentDensity, FormatGeneral(shownDensity * 1.25, 15));
    ASSERT_TRUE(p.editing->CanRefreshDesign(1));
    p.messages.answers.push_back(IDYES);

    EXPECT_TRUE(p.editing->RefreshDesign(1));
    EXPECT_TRUE(p.messages.Showed(AppMessage::ReplaceOrCopy));
    EXPECT_EQ(p.tabs->GetTabCount(), 3);
    EXPECT_NE(p.document.GetComponent(1), before);
    EXPECT_EQ(p.document.GetComponent(1)->GetName(), "pt_50Hz_mains_Modified1");
    const double redesigned = p.document.GetComponent(1)->GetCurrentDensity();
    EXPECT_NE(redesigned, shownDensity) << "the wire was chosen for the new current density";
    EXPECT_EQ(p.document.GetReport(1)->getDesignStatus(), 0u);
    EXPECT_EQ(p.document.modelWrites, std::vector<int>{1});
    EXPECT_EQ(p.tabs->modelReloads, std::vector<int>{1});
    EXPECT_TRUE(p.document.modified);
    EXPECT_EQ(p.Grid(1).GetEditFlags(), 0);
    EXPECT_FALSE(p.CellOf(1, ResultField::CurrentDensity).red);
    EXPECT_DOUBLE_EQ(*p.CellOf(1, ResultField::CurrentDensity).number, redesigned)
        << "the grid shows the new design";
}

TEST(ResultsRefresh, NoMakesARedesignedCopyAndLeavesTheSourceAlone)
{
    SProject p("flyback", 2);
    const CMagComponent* source = p.document.GetComponent(1);
    const double density = source->GetCurrentDensity() * 1.25;
    p.Edit(1, ResultField::CurrentDensity, FormatGeneral(density, 15));
    p.messages.answers.push_back(IDNO);

    EXPECT_TRUE(p.editing->RefreshDesign(1));
    ASSERT_EQ(p.tabs->GetTabCount(), 3);
    EXPECT_EQ(p.document.GetComponent(1), source) << "the source was not recomputed";
    EXPECT_EQ(p.Grid(1).GetEditFlags(), 0);
    EXPECT_FALSE(p.CellOf(1, ResultField::CurrentDensity).red);
    const CMagComponent* copy = p.document.GetComponent(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), p.document.GetComponent(0)->GetName() + "_Modified2");
    EXPECT_NE(copy->GetCurrentDensity(), source->GetCurrentDensity());
    EXPECT_EQ(p.document.GetReport(2)->getDesignStatus(), 0u);
    EXPECT_EQ(p.Grid(2).GetEditFlags(), 0);
    EXPECT_EQ(p.document.modelWrites, std::vector<int>{2});
    EXPECT_TRUE(p.document.modified);
}

TEST(ResultsRefresh, RedesignWarningsGoToTheOutput)
{
    SProject p("flyback", 2);
    const CMagComponent& c = *p.Grid(1).GetComponent();
    p.Edit(1, ResultField::OperatingFluxDensity, FormatGeneral(c.GetOperatingFluxDensity() * 0.9, 15));
    p.Edit(1, ResultField::Gap, FormatGeneral(std::max(c.GetGap(), 0.1) * 1.2, 15));
    ASSERT_EQ(p.Grid(1).GetEditFlags(), 0x41);
    p.messages.answers.push_back(IDYES);
    p.editing->RefreshDesign(1);
    EXPECT_TRUE(HasLine(p.document.output, std::string(StatusText(60))))
        << "gap and flux density edited together";
}

TEST(ResultsRefresh, WithFiveDesignsItAsksBeforeReplacing)
{
    for (const int answer : {IDNO, IDYES})
    {
        SProject p("inductor", 5);
        const CMagComponent* before = p.document.GetComponent(4);
        p.Edit(4, ResultField::CurrentDensity, FormatGeneral(before->GetCurrentDensity() * 1.2, 15));
        p.messages.answers.push_back(answer);
        EXPECT_EQ(p.editing->RefreshDesign(4), answer == IDYES);
        EXPECT_TRUE(p.messages.Showed(AppMessage::ReplaceNoMoreCopies));
        EXPECT_FALSE(p.messages.Showed(AppMessage::ReplaceOrCopy));
        EXPECT_EQ(p.tabs->GetTabCount(), 5);
        if (answer == IDNO)
        {
            EXPECT_EQ(p.document.GetComponent(4), before);
            EXPECT_EQ(p.Grid(4).GetEditFlags(), 0x2) << "the edit stays pending";
        }
        else
        {
            EXPECT_NE(p.document.GetComponent(4), before);
            EXPECT_EQ(p.Grid(4).GetEditFlags(), 0);
        }
    }
}

TEST(ResultsRefresh, AFailedRedesignKeepsTheDesignAndItsModel)
{
    for (const int answer : {IDYES, IDNO})
    {
        SProject p("power", 2);
        const CMagComponent* before = p.document.GetComponent(1);
        p.Edit(1, ResultField::EndInsulation, "40", 0); // leaves no winding space
        p.messages.answers.push_back(answer);
        EXPECT_FALSE(p.editing->RefreshDesign(1));
        EXPECT_EQ(p.document.GetComponent(1), before);
        EXPECT_EQ(p.tabs->GetTabCount(), 2) << "no copy of a failed redesign";
        EXPECT_TRUE(p.document.modelWrites.empty());
        EXPECT_FALSE(p.document.modified);
        EXPECT_EQ(p.Grid(1).GetEditFlags(), 0x10) << "the edit can still be corrected";
        std::string line;
        vmGetMessageText(line, AppMessage::kModule, AppMessage::RedesignFailed, std::string(StatusText(16)));
        EXPECT_TRUE(HasLine(p.document.output, line));
    }
}

// The fixture catalogue whose look-up of one material answers a status: 29
// after its user deleted it, or the status of a read that failed.
class CWithoutMaterial final : public CForwardingCatalogue
{
public:
    explicit CWithoutMaterial(std::string name, CStatus answer = status::kMaterialNotFound)
        : CForwardingCatalogue(FixtureCatalogue()), m_name(std::move(name)), m_answer(std::move(answer))
    {
    }
    CStatus GetMaterial(const std::string& vendor, const std::string& name, CMaterial& out) const override
    {
        return name == m_name ? m_answer : CForwardingCatalogue::GetMaterial(vendor, name, out);
    }

private:
    std::string m_name;
    CStatus m_answer;
};

// A design whose material was deleted from the catalogue since is not
// redesigned with the material it remembers: the redesign is refused, and
// its box says the material is gone and where to choose another; one whose
// material cannot be read (a right on its table refused) is refused with
// that cause, not told the material is gone.
TEST(ResultsRefresh, ADesignWhoseMaterialWasDeletedOrCannotBeReadIsRefused)
{
    for (const CStatus& answer :
         {CStatus(status::kMaterialNotFound), CStatus(kStatusRightRefused, "magmaterial")})
    {
        SCOPED_TRACE(answer.Code());
        SProject p("power", 2);
        const CMagComponent* before = p.document.GetComponent(1);
        const CCore& core = before->GetCore();
        const CWithoutMaterial catalogue(core.GetMaterial().GetName(), answer);
        p.document.catalogue = &catalogue;
        p.Edit(1, ResultField::CurrentDensity, FormatGeneral(before->GetCurrentDensity() * 1.25, 15));
        p.messages.answers.push_back(IDYES);

        EXPECT_FALSE(p.editing->RefreshDesign(1));
        EXPECT_EQ(p.document.GetComponent(1), before);
        EXPECT_TRUE(p.document.modelWrites.empty());
        ASSERT_FALSE(p.messages.boxes.empty());
        EXPECT_EQ(p.messages.boxes.back().style, MB_OK | MB_ICONERROR);
        const std::string material = "The material " + core.GetMaterial().GetName() + " of " +
                                     core.GetManufacturer() + " this design uses ";
        const std::string reason = answer.Code() == status::kMaterialNotFound
                                       ? "is no longer in the catalogue: choose a material on step 4."
                                       : "could not be read from the catalogue. The catalogue's database "
                                         "server refused this user a right "
                                         "on the catalogue's table Magmaterial (SQLSTATE 42501)";
        EXPECT_NE(p.messages.boxes.back().text.find(material + reason), std::string::npos)
            << p.messages.boxes.back().text;
    }
}

// A redesign refused for a reason the engine names (a current density that
// runs the copper above the temperature limit, typed on a copy or on the
// Original) ends in a box with the status's text and then that reason.
TEST(ResultsRefresh, ARefusedRedesignSaysWhyInItsBox)
{
    for (const int tab : {1, 0})
    {
        SCOPED_TRACE(tab);
        SProject p("power", 2);
        p.messages.answers.push_back(IDYES);
        p.Edit(tab, ResultField::CurrentDensity, "200");
        if (tab == 1)
        {
            EXPECT_FALSE(p.editing->RefreshDesign(1));
        }
        EXPECT_EQ(p.tabs->GetTabCount(), 2);
        ASSERT_FALSE(p.messages.boxes.empty());
        const CRecordingMessages::SBox& box = p.messages.boxes.back();
        EXPECT_EQ(box.style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(box.text.rfind(std::string(StatusText(50)) + "\n\n", 0), 0u) << box.text;
        EXPECT_NE(box.text.find("\nOperating temperature "), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("°C: lower the current density or choose a larger core"), std::string::npos)
            << box.text;
    }
}

// A redesign of a design whose count of parallel cores no design stacks (a
// project file's: no step sets one) is refused, its box naming the count
// and the bound, where it ended in figures of no part.
TEST(ResultsRefresh, ACountOfParallelCoresNoDesignStacksIsRefusedSayingSo)
{
    for (const int cores : {999999, 2147483647})
    {
        SCOPED_TRACE(cores);
        SProject p("power", 2, SINGLE_WIRE,
                   [cores](CMagComponent& design) { design.NoParallelCores = cores; });
        const CMagComponent* before = p.document.GetComponent(1);
        p.messages.answers.push_back(IDYES);
        p.Edit(1, ResultField::CurrentDensity, FormatGeneral(before->GetCurrentDensity() * 1.25, 15));
        EXPECT_FALSE(p.editing->RefreshDesign(1));
        EXPECT_EQ(p.document.GetComponent(1), before);
        ASSERT_FALSE(p.messages.boxes.empty());
        EXPECT_EQ(
            p.messages.boxes.back().text,
            std::string(StatusText(50)) + "\n\nDesign " + before->GetName() + " stacks " +
                std::to_string(cores) +
                " cores in parallel, where a design stacks at most 8 cores in parallel: it is not designed "
                "again; File > New Project starts a design whose template sets the count");
    }
}

// A redesign that is built but misses a figure asked on step 2 becomes the
// copy the user asked for, with a warning line for each figure it misses
// saying by how much; a redesign that cannot be built (its copper above the
// temperature limit) is still refused. The finished power design reaches
// its 90 % and 5 % asked; the cases ask more of it on step 2.
TEST(ResultsRefresh, ARedesignMissingAFigureAskedIsShownWithItsWarning)
{
    struct SCase
    {
        const char* what;
        double efficiency, regulation; ///< % asked on step 2
        double densityFactor;          ///< the edited current density against the design's
        bool shown;
        std::vector<const char*> missed;
    };
    const SCase cases[] = {
        {"efficiency asked above the one reached", 99.9, 5.0, 1.25, true, {"efficiency"}},
        {"regulation asked below the one reached", 90.0, 0.2, 1.25, true, {"regulation"}},
        {"both", 99.9, 0.2, 1.25, true, {"efficiency", "regulation"}},
        {"the copper above the temperature limit", 90.0, 5.0, 50.0, false, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SProject p("power", 2, SINGLE_WIRE,
                   [&c](CMagComponent& design)
                   {
                       CTransformerComponent* t = AsTransformer(&design);
                       ASSERT_NE(t, nullptr);
                       t->Efficiency = c.efficiency;
                       t->Regulation = c.regulation;
                   });
        const double density = p.document.GetComponent(0)->GetCurrentDensity() * c.densityFactor;
        p.Edit(0, ResultField::CurrentDensity, FormatGeneral(density, 15));
        ASSERT_EQ(p.tabs->GetTabCount(), c.shown ? 3 : 2) << ::testing::PrintToString(p.document.output);
        if (!c.shown)
        {
            EXPECT_EQ(p.messages.boxes.back().style, MB_OK | MB_ICONERROR);
            continue;
        }
        const auto* report = dynamic_cast<const CTransformerManufactureReport*>(p.document.GetReport(2));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->getDesignStatus(), 50u) << "the engine's own verdict stays";
        // "the <figure> of <reached> % misses the <asked> % asked on step 2 by
        // |reached − asked| points", figures as the grid shows them.
        std::vector<std::string> expected;
        for (const std::string figure : c.missed)
        {
            const bool efficiency = figure == "efficiency";
            const double reached = efficiency ? report->getEff() : report->getRegulation();
            const double asked = efficiency ? c.efficiency : c.regulation;
            char line[200];
            std::snprintf(
                line, sizeof line,
                "WARNING: the %s of %.1f %% misses the %g %% asked on step 2 by %.1f points (%s it).",
                figure.c_str(), reached, asked, std::abs(reached - asked), efficiency ? "below" : "above");
            expected.emplace_back(line);
            EXPECT_TRUE(HasLine(p.document.output, line)) << ::testing::PrintToString(p.document.output);
        }
        // The printed report names them in the same order, among the other
        // lines shown of the copy.
        std::vector<std::string> printed;
        for (const std::string& note : p.Grid(2).PrintNotes())
            if (note.find("asked on step 2 by") != std::string::npos)
                printed.push_back(note);
        EXPECT_EQ(printed, expected);
    }
}

// A copy whose turns are given (as a project holds the user's) is judged by
// one rule with the design that chose its own: turns that put an output
// outside what was asked end with design error 50 and the output's warning,
// as a missed efficiency does, and the copy is shown with it. Before, every
// turn count given kept status 0. The outputs worked out from the turns: a
// flyback's further output at S0's volts per turn, V0·N1/N0 with the ideal
// rectifier (100 V to 12 V and 24 V, S1 wound with S0's turns: 12 V for 24 V
// asked); a power transformer's open circuit Vp·Ns/Np (230 V to 24 V, two
// secondary turns fewer).
TEST(ResultsRefresh, ACopyWhoseTurnsPutAnOutputOffEndsWith50AndItsWarning)
{
    struct SCase
    {
        const char* kind;
        int secondaries;
        std::function<void(std::vector<CWinding>&)> typeTurns;
    };
    const SCase cases[] = {
        {"flyback", 2, [](std::vector<CWinding>& s) { s[1].SetTurns(s[0].GetTurns()); }},
        {"power", 1, [](std::vector<CWinding>& s) { s[0].SetTurns(s[0].GetTurns() - 2); }},
    };
    const auto significant = [](double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", v);
        return std::string(text);
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CRecordingMessages messages;
        CFakeResultsDocument document;
        SFinishedDesign design = FinishedDesign(c.kind, SINGLE_WIRE, c.secondaries);
        ASSERT_EQ(design.report->getDesignStatus(), 0u);
        CTransformerComponent* typed = AsTransformer(design.component.get());
        ASSERT_NE(typed, nullptr);
        c.typeTurns(typed->GetSecondaryWindings());
        document.Put(0, std::move(design));
        CFakeTabs tabs(document);
        CResultsEditing editing(tabs, document);
        const CResultsGridModel* grid = tabs.GetGrid(0);
        ASSERT_NE(grid, nullptr);
        const SCellAt at = FindCell(*grid, ResultField::Separation);
        ASSERT_GE(at.row, 0);
        editing.EditCell(0, at.row, at.col, "1.5");
        ASSERT_EQ(tabs.GetTabCount(), 2) << "the copy is shown\n"
                                         << ::testing::PrintToString(document.output);
        EXPECT_EQ(document.GetReport(1)->getDesignStatus(), 50u);

        const CTransformerComponent* copy = AsTransformer(document.GetComponent(1));
        ASSERT_NE(copy, nullptr);
        const int np = copy->GetPrimaryWinding().GetTurns();
        const auto& s = copy->GetSecondaryWindings();
        std::string expected;
        if (c.secondaries == 2)
            expected = "WARNING: Output S1: turns " + std::to_string(np) + ":" +
                       std::to_string(s[0].GetTurns()) + ":" + std::to_string(s[1].GetTurns()) +
                       " give about " + significant(12.0 * s[1].GetTurns() / s[0].GetTurns()) +
                       " V before the rectifiers' drops for 24 V asked";
        else
            expected = "WARNING: Output S0: turns " + std::to_string(np) + ":" +
                       std::to_string(s[0].GetTurns()) + " give " +
                       significant(230.0 * s[0].GetTurns() / np) + " V open circuit";
        const auto& lines = copy->GetDesignLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(expected); }))
            << expected << "\n"
            << ::testing::PrintToString(lines);
    }
}

// A figure the results show worse than asked, but within the rounding
// allowance the design is judged with, is not passed over: the output
// window and the printed report name the figure as the grid shows it and
// the one asked (87.96 % shown for 88 % asked of a 230 V to 12 V, 30 VA mains
// transformer on EI 84/28 read "Success" without a word). A figure met, or
// one shown equal to the one asked, says nothing.
TEST(ResultsGridLines, AFigureShownBelowTheOneAskedWithinTheAllowanceSaysSo)
{
    struct SCase
    {
        const char* what;
        double efficiencyAbove;  ///< points asked above the efficiency reached
        double regulationBelow;  ///< points asked below the regulation reached
        double utilisationBelow; ///< points of the window asked below the fill reached
        std::vector<const char*> said;
    };
    const SCase cases[] = {
        {"efficiency 0.04 points short", 0.04, -1.0, -1.0, {"efficiency"}},
        {"regulation 0.03 points over", -1.0, 0.03, -1.0, {"regulation"}},
        {"the window 0.02 points fuller", -1.0, -1.0, 0.02, {"window fill"}},
        {"every figure met", -1.0, -1.0, -1.0, {}},
        {"shown equal to the one asked", 0.00001, -1.0, -1.0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SProject p("power", 1, SINGLE_WIRE,
                   [&c](CMagComponent& design)
                   {
                       CTransformerComponent* t = AsTransformer(&design);
                       ASSERT_NE(t, nullptr);
                       t->Efficiency = t->AchievedEfficiency + c.efficiencyAbove;
                       t->Regulation = t->AchievedRegulation - c.regulationBelow;
                       t->SetUtilFactor((t->UtilisationFactor - c.utilisationBelow) / 100.0);
                   });
        const CTransformerComponent& t = *AsTransformer(p.document.GetComponent(0));
        ASSERT_EQ(p.document.GetReport(0)->getDesignStatus(), 0u);
        std::vector<std::string> expected;
        for (const std::string figure : c.said)
        {
            const double reached = figure == "efficiency"   ? t.AchievedEfficiency
                                   : figure == "regulation" ? t.AchievedRegulation
                                                            : t.UtilisationFactor;
            const double asked = figure == "efficiency"   ? t.Efficiency
                                 : figure == "regulation" ? t.Regulation
                                                          : 100.0 * t.GetUtilFactor();
            const std::string where = figure == "window fill" ? "as the utilisation factor" : "on step 2";
            expected.push_back("INFO: " + figure + " " + ReportText(reached) + " % against " +
                               ReportText(asked) + " % asked " + where +
                               ", within the 0.05-point rounding allowance.");
        }
        // The results window's build writes them into the output window once.
        p.document.output.clear();
        CResultsGridModel shown(0);
        ASSERT_TRUE(shown.BuildResultsGrid(p.document));
        ASSERT_TRUE(shown.BuildResultsGrid(p.document));
        std::vector<std::string> said;
        for (const std::string& line : p.document.output)
            if (line.find("rounding allowance") != std::string::npos)
                said.push_back(line);
        EXPECT_EQ(said, expected);
        // The printed report carries what the window shows of the design.
        EXPECT_EQ(p.Grid(0).PrintNotes(), p.document.output);
    }
}

// A copy's printed report carries the WARNING and INFO lines the output
// window showed of its redesign, in their order (an inductor copy filling
// 55.577 % of the window for the 40 % asked printed "Success" and its fill,
// without the warning the output window gave), and the same lines come
// back with the copy when the project is read again.
TEST(ResultsGridLines, ACopysPrintedReportCarriesTheLinesShownOfIt)
{
    SProject p("inductor", 2, SINGLE_WIRE,
               [](CMagComponent& design) { design.SetUtilFactor(design.UtilisationFactor / 100.0 / 2.0); });
    const double density = p.document.GetComponent(1)->GetCurrentDensity() * 1.1;
    ASSERT_EQ(p.Edit(1, ResultField::CurrentDensity, FormatGeneral(density, 15)), CellEditOutcome::Accepted);
    p.messages.answers.push_back(IDYES);
    p.document.output.clear();
    // The engines' lines reach the output window as the program sends them.
    const engine::LineSink previous = engine::SetEngineLineSink(
        [&p](engine::ELineKind, const std::string& text) { p.document.OutputError(text); });
    const bool redesigned = p.editing->RefreshDesign(1);
    engine::SetEngineLineSink(previous);
    ASSERT_TRUE(redesigned) << ::testing::PrintToString(p.document.output);

    const CMagComponent& copy = *p.document.GetComponent(1);
    char fill[32];
    std::snprintf(fill, sizeof fill, "%.1f", copy.UtilisationFactor);
    const std::string fillWarning = std::string("WARNING: the copper fills ") + fill + " % of the window";
    const std::vector<std::string> notes = p.Grid(1).PrintNotes();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [&](const std::string& note) { return note.starts_with(fillWarning); }))
        << fillWarning << " in " << ::testing::PrintToString(notes);
    // Every WARNING and INFO line the window showed (its progress lines
    // aside), each once, in the window's order.
    std::vector<std::string> shown;
    for (const std::string& line : p.document.output)
        if ((line.starts_with("WARNING") || (line.starts_with("INFO: ") && !line.starts_with("INFO:  "))) &&
            !HasLine(shown, line))
            shown.push_back(line);
    ASSERT_FALSE(shown.empty());
    std::vector<std::string> printed;
    for (const std::string& note : notes)
        if (HasLine(shown, note))
            printed.push_back(note);
    EXPECT_EQ(printed, shown) << ::testing::PrintToString(notes);
}

// A flux density typed into a copy's cell is either the one the redesign
// runs at (the cell shows it again) or a line names both and why; never is
// it dropped without a word (200 mT typed on an inductor copy went back to
// 264.96 mT silently).
TEST(ResultsRefresh, AFluxDensityTypedIntoACopyIsTakenOrSaidWhyNot)
{
    const struct
    {
        const char* kind;
        double share; ///< of the copy's own flux density
    } cases[] = {
        {"power", 0.8},    {"forward-single", 1.1},   {"flyback", 0.8},
        {"inductor", 0.8}, {"inductor-toroid", 0.75},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        SProject p(c.kind, 2);
        const double typed = p.CellOf(1, ResultField::OperatingFluxDensity).number.value_or(0.0) * c.share;
        ASSERT_GT(typed, 0.0);
        ASSERT_EQ(p.Edit(1, ResultField::OperatingFluxDensity, ReportText(typed)), CellEditOutcome::Accepted);
        p.messages.answers.push_back(IDYES);
        p.document.output.clear();
        ASSERT_TRUE(p.editing->RefreshDesign(1)) << ::testing::PrintToString(p.document.output);
        const double shown = p.CellOf(1, ResultField::OperatingFluxDensity).number.value_or(0.0);
        const std::vector<std::string>& output = p.document.output;
        const auto said = std::find_if(
            output.begin(), output.end(),
            [](const std::string& line)
            { return line.find("T typed is not the one the design runs at") != std::string::npos; });
        if (ReportText(shown) == ReportText(typed))
        {
            EXPECT_EQ(said, output.end()) << *said;
            continue;
        }
        ASSERT_NE(said, output.end()) << ::testing::PrintToString(output);
        // Each figure in tesla, the grid's unit, to the grid's five digits
        // (0.2 T, not "200m T").
        EXPECT_EQ(
            said->rfind("INFO: the operating flux density of " + FormatGeneral(typed, 5) + " T typed ", 0),
            0u)
            << *said;
        EXPECT_NE(said->find("; it runs at " + FormatGeneral(shown, 5) + " T, which the copy shows."),
                  std::string::npos)
            << *said;
    }
}

// One redesign (an edit of the Original that becomes a copy, or Refresh
// Design replacing a copy) rebuilds tabs several times and runs several
// engine calls: each warning line is written once.
TEST(ResultsRefresh, ARedesignWritesEachWarningOnce)
{
    for (const int tab : {0, 1})
    {
        SCOPED_TRACE(tab);
        SProject p("power", 2);
        const double density = p.document.GetComponent(tab)->GetCurrentDensity() * 1.25;
        p.document.output.clear();
        p.messages.answers.push_back(IDYES);
        p.Edit(tab, ResultField::CurrentDensity, FormatGeneral(density, 15));
        if (tab == 1)
        {
            ASSERT_TRUE(p.editing->RefreshDesign(1));
        }
        const std::vector<std::string>& output = p.document.output;
        EXPECT_TRUE(std::any_of(output.begin(), output.end(),
                                [](const std::string& line)
                                { return line.find("thicker than two skin depths") != std::string::npos; }))
            << ::testing::PrintToString(output);
        for (const std::string& line : output)
            EXPECT_EQ(std::count(output.begin(), output.end(), line), 1) << line;
    }
}

// A current density typed into a copy is the one its wires are chosen for:
// the gauges of the catalogue reach another, which the grid then shows. A
// line says so with both figures (the cell showed 3.8302 where 4 was typed,
// without a word); every line of the redesign is said once.
TEST(ResultsRefresh, ACopySaysTheCurrentDensityItsWiresReach)
{
    SProject p("power", 2);
    const CMagComponent& shown = *p.Grid(1).GetComponent();
    const double typed = shown.GetCurrentDensity() * 1.25;
    p.Edit(1, ResultField::CurrentDensity, FormatGeneral(typed, 15));
    p.messages.answers.push_back(IDYES);
    p.document.output.clear();
    ASSERT_TRUE(p.editing->RefreshDesign(1));
    const double reached = p.document.GetComponent(1)->GetCurrentDensity();
    ASSERT_FALSE(NearlyEqual(reached, typed));
    const std::vector<std::string>& output = p.document.output;
    const std::string said = "INFO: the current density of " + ReportText(typed) +
                             " A/mm2 typed is met by the " + "catalogue's wire gauges at " +
                             ReportText(reached) + " A/mm2, which the design shows.";
    EXPECT_EQ(std::count(output.begin(), output.end(), said), 1) << ::testing::PrintToString(output);
    EXPECT_EQ(*p.CellOf(1, ResultField::CurrentDensity).number, reached);
    for (const std::string& line : output)
        EXPECT_EQ(std::count(output.begin(), output.end(), line), 1) << line;
}

// The inductor's row shows the inductance asked; the printed report and,
// after a redesign, the output window add the one it has at full load.
TEST(ResultsRefresh, AnInductorSaysItsFullLoadInductance)
{
    SProject p("inductor", 2);
    const CMagComponent& design = *p.document.GetComponent(1);
    const std::string expected = FullLoadInductanceText(design, *p.document.GetReport(1));
    EXPECT_EQ(expected.rfind("Inductance at full load (", 0), 0u) << expected;
    // Then the lines the grid's build shows of the design.
    std::vector<std::string> printed{expected};
    for (const std::string& line : p.Grid(1).OutputLines(p.document.Messages()))
        printed.push_back(line);
    EXPECT_EQ(p.Grid(1).PrintNotes(), printed);
    SProject power("power", 1);
    EXPECT_EQ(power.Grid(0).PrintNotes(), power.Grid(0).OutputLines(power.document.Messages()))
        << "no inductance at full load";

    const double density = design.GetCurrentDensity() * 1.25;
    p.Edit(1, ResultField::CurrentDensity, FormatGeneral(density, 15));
    p.document.output.clear();
    p.messages.answers.push_back(IDYES);
    ASSERT_TRUE(p.editing->RefreshDesign(1));
    const std::string redesigned =
        FullLoadInductanceText(*p.document.GetComponent(1), *p.document.GetReport(1));
    EXPECT_EQ(std::count(p.document.output.begin(), p.document.output.end(), redesigned), 1)
        << ::testing::PrintToString(p.document.output);
}

TEST(ResultsRefresh, TheOriginalAndUneditedTabsOfferNoRefresh)
{
    SProject p("flyback", 2);
    EXPECT_FALSE(p.editing->CanRefreshDesign(1)) << "no edits";
    EXPECT_FALSE(p.editing->RefreshDesign(1));
    p.Grid(0).SetEditFlags(0x2);
    EXPECT_FALSE(p.editing->CanRefreshDesign(0)) << "the Original is locked";
    EXPECT_FALSE(p.editing->RefreshDesign(0));
    EXPECT_TRUE(p.messages.boxes.empty());
}

// ---- The Original tab -----------------------------------------------------------------

TEST(ResultsOriginal, AnAcceptedChangeBecomesANewRedesignedCopy)
{
    SProject p("flyback", 1);
    const CMagComponent* original = p.document.GetComponent(0);
    const double density = original->GetCurrentDensity() * 1.25;
    p.Edit(0, ResultField::CurrentDensity, FormatGeneral(density, 15));

    ASSERT_TRUE(p.messages.Showed(AppMessage::EditMakesCopy));
    EXPECT_EQ(p.messages.boxes.front().style, MB_OK | MB_ICONINFORMATION) << "it informs, nothing failed";
    EXPECT_EQ(p.document.GetComponent(0), original);
    EXPECT_EQ(p.Grid(0).GetEditFlags(), 0);
    EXPECT_NEAR(*p.CellOf(0, ResultField::CurrentDensity).number, original->GetCurrentDensity(), 1e-12)
        << "the Original shows its own value again";
    ASSERT_EQ(p.tabs->GetTabCount(), 2);
    EXPECT_NE(p.document.GetComponent(1)->GetCurrentDensity(), original->GetCurrentDensity());
    EXPECT_EQ(p.document.GetReport(1)->getDesignStatus(), 0u);
    EXPECT_EQ(p.document.GetComponent(1)->GetName(), original->GetName() + "_Modified1");
    EXPECT_EQ(p.Grid(1).GetEditFlags(), 0);
}

TEST(ResultsOriginal, RefusedOrUnchangedEditsMakeNoCopy)
{
    SProject p("flyback", 1);
    const double shown = p.document.GetComponent(0)->GetCurrentDensity();
    EXPECT_EQ(p.Edit(0, ResultField::CurrentDensity, "-1"), CellEditOutcome::Refused);
    EXPECT_EQ(p.Edit(0, ResultField::CurrentDensity, FormatGeneral(shown, 15)), CellEditOutcome::Accepted);
    EXPECT_EQ(p.tabs->GetTabCount(), 1);
    EXPECT_TRUE(p.messages.boxes.empty());
    EXPECT_FALSE(p.document.modified);
}

TEST(ResultsOriginal, AtMostFourCopiesAreMade)
{
    SProject p("inductor", 1);
    const double shown = p.document.GetComponent(0)->GetCurrentDensity();
    for (int copy = 1; copy <= 5; ++copy)
        p.Edit(0, ResultField::CurrentDensity, FormatGeneral(shown * (1.0 + 0.05 * copy), 15));
    EXPECT_EQ(p.tabs->GetTabCount(), 5);
    for (int slot = 1; slot < kResultsSlotCount; ++slot)
        EXPECT_EQ(p.document.GetComponent(slot)->GetName(), "Choke_Modified" + std::to_string(slot));
    EXPECT_TRUE(p.messages.Showed(AppMessage::NoMoreCopies)) << "the fifth edit";
    EXPECT_EQ(p.Grid(0).GetEditFlags(), 0);
    EXPECT_NEAR(*p.CellOf(0, ResultField::CurrentDensity).number, shown, 1e-12);
}

// ---- Keys -------------------------------------------------------------------------

TEST(ResultsGridKeys, TabWrapsFromRowToRow)
{
    struct SCase
    {
        SGridCell from;
        bool backwards;
        SGridCell to;
    };
    // A grid of rows 0..23 and columns 0..6.
    const SCase cases[] = {
        {{3, 2}, false, {3, 3}}, {{3, 6}, false, {4, 0}}, {{23, 6}, false, {23, 6}}, {{3, 2}, true, {3, 1}},
        {{3, 0}, true, {2, 6}},  {{0, 0}, true, {0, 0}},  {{-1, -1}, false, {0, 1}},
    };
    for (const SCase& c : cases)
    {
        const SGridCell to = TabMove(c.from, 23, 6, c.backwards);
        EXPECT_EQ(to, c.to) << c.from.row << "," << c.from.col << (c.backwards ? " shift" : "");
    }
}

} // namespace
} // namespace toroxa::test
