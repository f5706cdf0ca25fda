// A project file's design status is judged by the results the file holds:
// a design recorded as made (status 0) whose results could come of no
// finished design opens as not made, with a line saying what it lacks.

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectDocumentFixture.h"
#include "model/DesignKinds.h"
#include "results/grid/ResultsGridModel.h"
#include "testing/designs/TestDesigns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace toroxa
{
namespace
{

using ProjectResultsTest = test::CProjectDocumentTest;

/// The text of a results grid's "Design Status" cell.
std::string ShownStatus(const CMagComponent& component, const CManufactureReport& report)
{
    const WireList wires;
    const InsulationList insulations;
    CResultsGridModel grid;
    if (!grid.BuildResultsGrid(component, report, false, {wires, insulations}, "design"))
        return "no grid";
    for (int row = 0; row <= grid.GetRowCount(); ++row)
        if (grid.Cell(row, kColInputLabel).text == "Design Status")
            return grid.Cell(row, kColInputValue).text;
    return "no status row";
}

/// The line of a design the file records as made without what backs it.
std::string NotMadeLine(const std::string& design, const std::string& lacking)
{
    return "The project file spoilt.frx records design " + design +
           " as made (design status 0, Success) without the results that back it: " + lacking +
           ". The design is shown as not made (design status 50); Next on step 5 designs it again.";
}

const std::string kAllZero = "its core loss, copper loss, temperature rise and window fill are all 0 (none "
                             "reaches a millionth of a watt, a degree or a percent)";

/// Every result figure of a design and its report set to value.
void SetEveryResult(CMagComponent& c, CManufactureReport& r, double value)
{
    c.CoreLoss = c.TotalCuLoss = c.TempRise = c.UtilisationFactor = c.AchievedEfficiency = value;
    c.AchievedRegulation = c.TotalBuildUp = c.TotalResistance = c.SkinDepth = c.FringingFactor = value;
    c.MaxB = c.ACFluxDensity = value;
    r.setCoreLoss(value);
    r.setTotalCuLoss(value);
    r.setTempRise(value);
    r.setUtilisationFactor(value);
    r.setTotalBuildUp(value);
    r.setTotalResistance(value);
    if (auto* t = AsTransformer(&r))
        t->setEff(value);
}

// Each damaged file opens as not made with the line naming what it lacks,
// beside a finished design of the same kind that opens as made: the file,
// design status 0, with one winding listed and its results 0; every result
// not a number; a core loss of 1e-300 W and the rest 0; the winding list
// cut to one of three with the results kept; no winding and no result.
TEST_F(ProjectResultsTest, ASuccessTheResultsDoNotBackOpensAsNotMadeSayingWhatItLacks)
{
    using Spoil = std::function<void(CMagComponent&, CManufactureReport&)>;
    const auto cutList = [](std::size_t kept)
    {
        return [kept](CMagComponent&, CManufactureReport& r)
        {
            if (WindingDetails* entries = r.getWindingDetails())
                entries->resize(kept);
        };
    };
    struct SCase
    {
        std::string design;
        int secondaries;
        Spoil spoil;
        std::string lacking;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<SCase> cases = {
        {"power", 1,
         [&](CMagComponent& c, CManufactureReport& r)
         {
             cutList(1)(c, r);
             SetEveryResult(c, r, 0.0);
         },
         "it lists 1 winding of the 2 it has; " + kAllZero},
        {"flyback", 1, [&](CMagComponent& c, CManufactureReport& r) { SetEveryResult(c, r, nan); },
         "its core loss, copper loss, temperature rise, window fill, efficiency, regulation, flux density, "
         "build-up, resistance, skin depth and fringing factor are not finite numbers"},
        {"inductor", 1,
         [](CMagComponent& c, CManufactureReport& r)
         {
             SetEveryResult(c, r, 0.0);
             c.CoreLoss = 1e-300;
             r.setCoreLoss(1e-300);
         },
         kAllZero},
        {"forward-double", 2, cutList(1), "it lists 1 winding of the 3 it has"},
        {"forward-single", 1, cutList(2), "it lists 2 windings of the 3 it has"}, // no reset winding
        {"flyback", 2,
         [nan](CMagComponent& c, CManufactureReport& r)
         {
             Visit(
                 c,
                 [](CTransformerComponent& t)
                 { t.GetSecondaryWindings()[1].SetLoss(std::numeric_limits<double>::infinity()); },
                 [](CInductorComponent&) {});
             if (WindingDetails* entries = r.getWindingDetails())
                 entries->front().setBuildup(nan);
         },
         "the figures of windings 1 and 3 are not all finite numbers"},
    };
    // No winding listed and no result, of every kind.
    const std::pair<const char*, int> windingsOfKind[] = {
        {"power", 2},   {"power-pulse", 2}, {"forward-single", 3}, {"forward-double", 2},
        {"flyback", 2}, {"inductor", 1},    {"inductor-toroid", 1}};
    for (const auto& [design, windings] : windingsOfKind)
        cases.push_back({design, 1,
                         [](CMagComponent& c, CManufactureReport& r)
                         {
                             c.ClearResults();
                             c.ResetWindingResults();
                             r.resetValues();
                         },
                         "it lists no winding of the " + std::to_string(windings) + " it has; " + kAllZero});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.design + " " + c.lacking);
        test::SFinishedDesign spoilt = test::FinishedDesign(c.design, SINGLE_WIRE, c.secondaries);
        test::SFinishedDesign made = test::FinishedDesign(c.design, SINGLE_WIRE, c.secondaries);
        ASSERT_EQ(spoilt.report->getDesignStatus(), 0u);
        spoilt.component->SetName("Spoilt");
        c.spoil(*spoilt.component, *spoilt.report);
        made.component->SetName("Made");

        CProjectDocument saved;
        Prepare(saved);
        saved.GetWizardState().designKind = test::KindOfDesign(c.design);
        saved.GetWizardState().reachedStep = 5;
        saved.SetDesign(0, std::move(spoilt.component), std::move(spoilt.report));
        saved.SetDesign(1, std::move(made.component), std::move(made.report));
        CProjectDocument reopened;
        const SProjectOutcome opened = SaveAndOpen(saved, "spoilt.frx", reopened);
        ASSERT_TRUE(opened.Ok()) << opened.detail;
        EXPECT_THAT(opened.errorLines, ::testing::ElementsAre(NotMadeLine("Spoilt", c.lacking)));
        EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 50u);
        EXPECT_EQ(ShownStatus(*reopened.GetComponent(0), *reopened.GetReport(0)), "Error");
        EXPECT_EQ(reopened.GetReport(1)->getDesignStatus(), 0u);
        EXPECT_EQ(ShownStatus(*reopened.GetComponent(1), *reopened.GetReport(1)), "Success");
    }
}

// A design the engines finished, of every kind (a power transformer for a
// sine and for a pulse, both forward converters, the flyback, the inductor
// on a gapped ferrite and on a powder ring; with one output and with two),
// saved and opened again, still shows its success, with no line.
TEST_F(ProjectResultsTest, EveryFinishedDesignOpensAgainAsMade)
{
    for (const char* name : {"power", "power-pulse", "forward-single", "forward-double", "flyback",
                             "inductor", "inductor-toroid"})
    {
        const int kind = test::KindOfDesign(name);
        for (int secondaries = 1; secondaries <= (IsTransformerKind(kind) ? 2 : 1); ++secondaries)
        {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(secondaries));
            test::SFinishedDesign finished = test::FinishedDesign(name, SINGLE_WIRE, secondaries);
            ASSERT_EQ(finished.report->getDesignStatus(), 0u);
            CProjectDocument saved;
            Prepare(saved);
            saved.GetWizardState().designKind = kind;
            saved.GetWizardState().reachedStep = 5;
            saved.SetDesign(0, std::move(finished.component), std::move(finished.report));
            CProjectDocument reopened;
            const SProjectOutcome opened = SaveAndOpen(saved, "made.frx", reopened);
            ASSERT_TRUE(opened.Ok()) << opened.detail;
            EXPECT_THAT(opened.errorLines, ::testing::IsEmpty());
            EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 0u);
            EXPECT_EQ(ShownStatus(*reopened.GetComponent(0), *reopened.GetReport(0)), "Success");
        }
    }
}

} // namespace
} // namespace toroxa
