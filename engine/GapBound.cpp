#include "engine/GapBound.h"

#include "engine/DesignLimits.h"
#include "engine/TransformerWindings.h"
#include "physics/AirGap.h"

#include <algorithm>
#include <numbers>

namespace toroxa::engine
{
namespace
{

using transformer::Significant;

// The longest gap of the makers' tables the gap model is checked against
// (physics/tests/PhysicsGappedAlTest.cpp, within 10 %, pot cores 16 %), as a
// share of each set's window height 2·D, by the kind of leg the gap is
// ground into.
struct SModelCheck
{
    double share;
    const char* table;
};
// Ferroxcube E42/21/15 3C90 (2008): 3.96 mm in a 30.3 mm window.
constexpr SModelCheck kRectangularLeg{3.96 / 30.3, "Ferroxcube's E42/21/15 table"};
// TDK ETD 34/17/11 N87 (B66361, 2022): 2.50 mm in a 24.2 mm window.
constexpr SModelCheck kRoundPost{2.50 / 24.2, "TDK's ETD 34/17/11 table"};
// Ferroxcube P14/8 3C81 (2008): 0.68 mm in a 5.8 mm window.
constexpr SModelCheck kPostWithHole{0.68 / 5.8, "Ferroxcube's P14/8 table"};

SModelCheck ModelCheckOf(const SCoreModel& core)
{
    if (!core.roundLeg)
    {
        return kRectangularLeg;
    }
    // A post with a hole: its outer diameter's disc above the gapped ring.
    const double disc = std::numbers::pi / 4.0 * core.gapLegDiameter * core.gapLegDiameter;
    const bool hole = core.gapLegDiameter > 0.0 && core.gapArea > 0.0 && disc > core.gapArea * (1.0 + 1e-6);
    return hole ? kPostWithHole : kRoundPost;
}

// "7.38 mm": a gap as the lines print it.
std::string Mm(double gapMm)
{
    return Significant(gapMm, 3) + " mm";
}

} // namespace

double MostGapMm(const SCoreModel& core)
{
    if (core.toroid || !(core.gapWindowHeight > 0.0))
    {
        return 0.0;
    }
    return kMostGapShareOfWindow * core.gapWindowHeight;
}

SCheckedGap CheckedGap(const SCoreModel& core)
{
    const SModelCheck check = ModelCheckOf(core);
    SCheckedGap checked{check.share * core.gapWindowHeight,
                        "the gap model, checked to " + Significant(100.0 * check.share, 3) +
                            " % of the window height against " + check.table};
    const auto& points = core.fringingScale.Points();
    if (!points.empty() && points.back().gapMm > checked.gapMm)
    {
        checked = {points.back().gapMm, "the part's AL/gap rows"};
    }
    return checked;
}

SGapAgainstBound GapAgainstBound(double gapMm, const SCoreModel& core)
{
    const auto [gap, bound] = DistinctFigures(gapMm, MostGapMm(core), 3);
    return {gap + " mm", bound + " mm, a quarter of the " + Mm(core.gapWindowHeight) + " window height of " +
                             core.partNumber};
}

std::string WindowHoldingTheGap(double gapMm, const SCoreModel& core)
{
    return RoundedUpAbove(gapMm / kMostGapShareOfWindow, core.gapWindowHeight, 3) + " mm";
}

void JudgeGap(SElectricalDesign& design, const SElectricalRequest& request, const SMagneticCircuit& circuit,
              const SCoreModel& core, const std::string& remedy, CDesignOutcome& outcome, bool already)
{
    const double most = MostGapMm(core);
    if (physics::IsGapless(circuit.gapMm) || !(most > 0.0))
    {
        return;
    }
    if (circuit.gapMm > most)
    {
        design.gapBeyondBound = true;
        outcome.Error(code::kInvalidData);
        if (!already)
        {
            // Rows that ask the model's fringing many times over (a row typed
            // with an AL near the ungapped one) drive the gap: say so first.
            constexpr double kFarFromModel = 2.0;
            const double asked = core.fringingScale.At(circuit.gapMm);
            const std::string rows = asked > kFarFromModel
                                         ? "the part's AL/gap rows ask " + PlainFigure(asked) +
                                               " times the gap model's fringing there: check them, or "
                                         : "";
            const SGapAgainstBound against = GapAgainstBound(circuit.gapMm, core);
            design.warnings.push_back(
                "Gap " + against.gap + " with " + std::to_string(circuit.turns) + " turns for " +
                Significant(circuit.inductance * 1e6, 4) + " µH is longer than the " + against.bound +
                ", the longest gap a design gives a set (its fringing field would run through the "
                "winding): " +
                rows + remedy + ".");
        }
        return;
    }
    const SCheckedGap checked = CheckedGap(core);
    if (circuit.gapMm > checked.gapMm * (1.0 + 1e-9) && !request.resultLinesLeft)
    {
        const auto [gap, reach] = DistinctFigures(circuit.gapMm, checked.gapMm, 3);
        design.warnings.push_back("Gap " + gap + " mm on " + core.partNumber +
                                  " lies beyond the gaps up to " + reach + " mm that " + checked.by +
                                  " cover: the inductance at that gap is the model's alone; check it against "
                                  "the maker's AL for the gap or a sample.");
    }
}

} // namespace toroxa::engine
