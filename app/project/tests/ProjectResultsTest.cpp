// A project file's design status is judged by the results the file holds:
// a design recorded as made (status 0) whose results could come of no
// finished design opens as not made, with a line saying what it lacks.

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectDocumentFixture.h"
#include "catalogue/StatusCodes.h"
#include "model/DesignKinds.h"
#include "model/DesignLines.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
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

class ProjectResultsTest : public test::CProjectDocumentTest
{
protected:
    /// A project of the kind at the results step holding the designs, from
    /// slot 0 on, saved as name and opened into reopened.
    SProjectOutcome SaveResultsAndOpen(int kind, std::vector<test::SFinishedDesign> designs,
                                       const std::string& name, CProjectDocument& reopened) const
    {
        CProjectDocument saved;
        Prepare(saved);
        saved.GetWizardState().designKind = kind;
        saved.GetWizardState().reachedStep = 5;
        for (std::size_t slot = 0; slot < designs.size(); ++slot)
            saved.SetDesign(static_cast<int>(slot), std::move(designs[slot].component),
                            std::move(designs[slot].report));
        return SaveAndOpen(saved, name, reopened);
    }
    /// The same with one design.
    SProjectOutcome SaveResultsAndOpen(int kind, test::SFinishedDesign design, const std::string& name,
                                       CProjectDocument& reopened) const
    {
        std::vector<test::SFinishedDesign> designs;
        designs.push_back(std::move(design));
        return SaveResultsAndOpen(kind, std::move(designs), name, reopened);
    }
};

/// The results grid of a design as the results window builds it.
bool BuildGrid(CResultsGridModel& grid, const CMagComponent& component, const CManufactureReport& report)
{
    const WireList wires;
    const InsulationList insulations;
    return grid.BuildResultsGrid(component, report, false, {wires, insulations}, "design");
}

/// The text of a results grid's "Design Status" cell.
std::string ShownStatus(const CMagComponent& component, const CManufactureReport& report)
{
    CResultsGridModel grid;
    if (!BuildGrid(grid, component, report))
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

        std::vector<test::SFinishedDesign> designs;
        designs.push_back(std::move(spoilt));
        designs.push_back(std::move(made));
        CProjectDocument reopened;
        const SProjectOutcome opened =
            SaveResultsAndOpen(test::KindOfDesign(c.design), std::move(designs), "spoilt.frx", reopened);
        ASSERT_TRUE(opened.Ok()) << opened.detail;
        EXPECT_THAT(opened.errorLines, ::testing::ElementsAre(NotMadeLine("Spoilt", c.lacking)));
        EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 50u);
        EXPECT_EQ(ShownStatus(*reopened.GetComponent(0), *reopened.GetReport(0)), "Error");
        EXPECT_EQ(reopened.GetReport(1)->getDesignStatus(), 0u);
        EXPECT_EQ(ShownStatus(*reopened.GetComponent(1), *reopened.GetReport(1)), "Success");
    }
}

/// The designs of every kind: a power transformer for a sine and for a
/// pulse, both forward converters, the flyback, the inductor on a gapped
/// ferrite and on a powder ring.
const char* const kEveryKind[] = {"power",   "power-pulse", "forward-single", "forward-double",
                                  "flyback", "inductor",    "inductor-toroid"};

// A design whose results no part can have (a loss, rise, fill or efficiency
// below 0, a loss above the power the transformer delivers, a rise of
// 1e300 K, an efficiency above 100 %), of every kind, opens as not made
// with the line naming each such result, its figure and its bound; a
// result that is no number is named as such, and the printed report of the
// design says nothing of its efficiency against the one asked. The loss
// and rise bounds are the physics' (see ProjectDocument.cpp): the power
// delivered, 960 K above the 40 °C surroundings (1000 °C, where the engines
// stop a design as running away), 10 kW for an inductor.
TEST_F(ProjectResultsTest, AResultNoPartCanHaveOpensAsNotMadeNamingItsBound)
{
    using Spoil = std::function<void(CMagComponent&, CManufactureReport&)>;
    using Lacking = std::function<std::string(const CMagComponent&)>;
    const auto delivered = [](const CMagComponent& c)
    {
        const CTransformerComponent* t = AsTransformer(&c);
        return t ? "above the " + SentenceText(t->Power) + " W the design delivers"
                 : std::string("above 10000 W, more than any part sheds");
    };
    struct SCase
    {
        std::string what;
        Spoil spoil;
        Lacking lacking;
        bool transformersOnly = false;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SCase cases[] = {
        {"a core loss of -1.5 W",
         [](CMagComponent& c, CManufactureReport& r)
         {
             c.CoreLoss = -1.5;
             r.setCoreLoss(-1.5);
         },
         [](const CMagComponent&) { return std::string("its core loss of -1.5 W is below 0"); }},
        {"a core loss and a rise of 1e300",
         [](CMagComponent& c, CManufactureReport& r)
         {
             c.CoreLoss = c.TempRise = 1e300;
             r.setCoreLoss(1e300);
             r.setTempRise(1e300);
         },
         [&](const CMagComponent& c)
         {
             return "its core loss of 1e+300 W is " + delivered(c) +
                    "; its temperature rise of 1e+300 K is above 960 K, the rise at which the engines stop a "
                    "design as running away";
         }},
        {"every result -2", [](CMagComponent& c, CManufactureReport& r) { SetEveryResult(c, r, -2.0); },
         [](const CMagComponent& c)
         {
             return IsTransformerKind(c.GetKind())
                        ? std::string("its core loss (-2 W), copper loss (-2 W), temperature rise (-2 K), "
                                      "window fill (-2 %) and efficiency (-2 %) are below 0")
                        : std::string("its core loss (-2 W), copper loss (-2 W), temperature rise (-2 K) "
                                      "and window fill (-2 %) are below 0");
         }},
        // An inductor's record holds no efficiency nor regulation.
        {"every result not a number",
         [nan](CMagComponent& c, CManufactureReport& r) { SetEveryResult(c, r, nan); },
         [](const CMagComponent& c)
         {
             return "its core loss, copper loss, temperature rise, window fill, " +
                    std::string(IsTransformerKind(c.GetKind()) ? "efficiency, regulation, " : "") +
                    "flux density, build-up, resistance, skin depth and fringing factor are not finite "
                    "numbers";
         }},
        {"an efficiency of 120 %",
         [](CMagComponent& c, CManufactureReport& r)
         {
             c.AchievedEfficiency = 120.0;
             AsTransformer(&r)->setEff(120.0);
         },
         [](const CMagComponent&) { return std::string("its efficiency of 120 % is above 100 %"); }, true},
    };
    for (const char* name : kEveryKind)
        for (const SCase& c : cases)
        {
            const int kind = test::KindOfDesign(name);
            if (c.transformersOnly && !IsTransformerKind(kind))
                continue;
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            test::SFinishedDesign spoilt = test::FinishedDesign(name);
            ASSERT_EQ(spoilt.report->getDesignStatus(), 0u);
            spoilt.component->SetName("Spoilt");
            const std::string lacking = c.lacking(*spoilt.component);
            c.spoil(*spoilt.component, *spoilt.report);

            CProjectDocument reopened;
            const SProjectOutcome opened =
                SaveResultsAndOpen(kind, std::move(spoilt), "spoilt.frx", reopened);
            ASSERT_TRUE(opened.Ok()) << opened.detail;
            EXPECT_THAT(opened.errorLines, ::testing::ElementsAre(NotMadeLine("Spoilt", lacking)));
            EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 50u);
            EXPECT_EQ(ShownStatus(*reopened.GetComponent(0), *reopened.GetReport(0)), "Error");
            // No figure that is no number is judged against the one asked.
            CResultsGridModel grid;
            ASSERT_TRUE(BuildGrid(grid, *reopened.GetComponent(0), *reopened.GetReport(0)));
            EXPECT_THAT(grid.PrintNotes(), ::testing::Not(::testing::Contains(::testing::HasSubstr("nan"))));
        }
}

// A design the engines finished, of every kind, with one output and with
// two, wound with single wire, stranded wire and foil, saved and opened
// again, still shows its success, with no line.
TEST_F(ProjectResultsTest, EveryFinishedDesignOpensAgainAsMade)
{
    for (const char* name : kEveryKind)
    {
        const int kind = test::KindOfDesign(name);
        for (int secondaries = 1; secondaries <= (IsTransformerKind(kind) ? 2 : 1); ++secondaries)
            for (const WIRE wire : {SINGLE_WIRE, MULTISTRAND, FOIL})
            {
                // No foil is wound through a ring.
                if (wire == FOIL && std::string(name) == "inductor-toroid")
                    continue;
                SCOPED_TRACE(std::string(name) + " " + std::to_string(secondaries) + " wire " +
                             std::to_string(wire));
                test::SFinishedDesign finished = test::FinishedDesign(name, wire, secondaries);
                ASSERT_EQ(finished.report->getDesignStatus(), 0u);
                CProjectDocument reopened;
                const SProjectOutcome opened =
                    SaveResultsAndOpen(kind, std::move(finished), "made.frx", reopened);
                ASSERT_TRUE(opened.Ok()) << opened.detail;
                EXPECT_THAT(opened.errorLines, ::testing::IsEmpty());
                EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 0u);
                EXPECT_EQ(ShownStatus(*reopened.GetComponent(0), *reopened.GetReport(0)), "Success");
            }
    }
}

// A count of parallel cores no design stacks (a project file's: the
// templates hold theirs from 1 to 8 and no step sets one) stays as the file
// holds it, and is named with the bound when the file opens and again when
// the design is run again as Next on step 5 runs it: a transformer's ends
// in an error saying so, not in figures of no part (an area product of
// 1e10 mm4, a gap of metres); an inductor, designed on one core whatever
// its count, is designed.
TEST_F(ProjectResultsTest, ACountOfParallelCoresNoDesignStacksIsNamedOnOpenAndWhenDesignedAgain)
{
    std::vector<std::pair<std::string, int>> cases = {{"inductor", 0}};
    for (const char* name : {"power", "forward-single", "flyback", "inductor"})
        for (const int cores : {999999, 2147483647})
            cases.emplace_back(name, cores);
    for (const auto& [name, cores] : cases)
    {
        SCOPED_TRACE(name + " " + std::to_string(cores));
        const int kind = test::KindOfDesign(name);
        const bool transformer = IsTransformerKind(kind);
        test::SFinishedDesign finished = test::FinishedDesign(name);
        finished.component->SetName("Stacked");
        // As the program writes it: a transformer's file holds the
        // count in its report, an inductor's in both records.
        finished.component->NoParallelCores = cores;
        finished.report->setNoParallelCores(static_cast<unsigned>(cores));
        CProjectDocument reopened;
        const SProjectOutcome opened = SaveResultsAndOpen(kind, std::move(finished), "stacked.frx", reopened);
        ASSERT_TRUE(opened.Ok()) << opened.detail;

        const std::string fault =
            "tacked stacks " + std::to_string(cores) + " cores in parallel, where a design stacks " +
            (cores > 0 ? "at most 8 cores in parallel" : "at least 1 core") + ": " +
            (transformer ? "it is not designed again; File > New Project starts a design whose template "
                           "sets the count"
                         : "an inductor is designed on one core, whatever the count");
        EXPECT_THAT(opened.errorLines,
                    ::testing::ElementsAre("In the project file stacked.frx, design S" + fault + "."));
        CMagComponent& design = *reopened.GetComponent(0);
        EXPECT_EQ(design.NoParallelCores, cores);
        EXPECT_EQ(reopened.GetReport(0)->getDesignStatus(), 0u);

        CDesignLineRecorder lines;
        CDesignEngineDriver driver(test::FixtureContext());
        const unsigned status = Visit(
            design,
            [&](CTransformerComponent& t)
            {
                CTransformerManufactureReport report;
                driver.TransformerFinalStep(t, report);
                return report.getDesignStatus();
            },
            [&](CInductorComponent& l)
            {
                InductorManufactureReport report;
                driver.InductorFinalStep(l, report);
                return report.getDesignStatus();
            });
        if (transformer)
        {
            EXPECT_EQ(status, 50u);
            EXPECT_EQ(RefusalText(status, lines.Reasons()),
                      std::string(StatusText(50)) + "\n\nDesign S" + fault);
        }
        else
        {
            EXPECT_EQ(status, 0u);
        }
    }
}

} // namespace
} // namespace toroxa
