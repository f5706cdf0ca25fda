// Electrical design of the flyback transformer in discontinuous conduction
// (McLyman, Transformer and Inductor Design Handbook, 4th ed., ch. 13).

#include "engine/ElectricalDesign.h"

#include "engine/GapBound.h"
#include "engine/TransformerWindings.h"
#include "physics/AirGap.h"
#include "physics/PhysicsConstants.h"
#include "physics/Turns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace toroxa::engine
{
namespace
{

using transformer::AddIdleReset;
using transformer::CopperWindow;
using transformer::MakeWinding;
using transformer::Ratio;
using transformer::Secondary;
using transformer::SignedPercent;
using transformer::Significant;
using transformer::SPrimarySide;

// The share of the period in which a flyback's secondaries must discharge
// at the lowest input and the maximum duty cycle: what the switch leaves,
// less the dead time kFlybackDwellFraction.
double FlybackResetShare(const SElectricalRequest& r)
{
    return 1.0 - r.duty - physics::kFlybackDwellFraction;
}

// The least primary turns on which the secondary i with ns turns discharges
// within that share with an ideal rectifier, Vin·D·Ns/(Np·Vo) ≤ 1 − D − dead time.
int FlybackLeastPrimaryTurns(const SElectricalRequest& r, std::size_t i, int ns)
{
    return RequireTurns(physics::FlybackLeastPrimaryTurns(ns, r.primaryVoltage, r.duty,
                                                          r.secondaries[i].voltage, FlybackResetShare(r)),
                        "P0", kFewerTurnsRemedy);
}

// How far a flyback's outputs may lie from the ones asked, as a fraction:
// the regulation asked, else 5 %.
constexpr double kFlybackOutputTolerance = 0.05;

double FlybackOutputTolerance(const SElectricalRequest& r)
{
    return std::max(r.AskedRegulationShare(), kFlybackOutputTolerance);
}

// The secondaries' turns of a flyback with n1 turns on S0. The secondaries
// of one core see one volts per turn; with output S0 regulated and the ideal
// rectifier the design models, output k lies at V1·Nk/N1. Each free secondary
// after S0 takes the whole turns nearest N1·Vk/V1 (at least one).
struct SFlybackTurnsSet
{
    std::vector<int> turns;
    std::vector<double> outputs; ///< V, each output at S0's volts per turn
    double worstMiss = 0.0;      ///< largest |Vk' − Vk|/Vk
    /// The least primary turns on which each discharges within the off-time
    /// (the largest int beyond physics::kMaxTurns).
    int leastPrimary = 1;
};

SFlybackTurnsSet FlybackTurnsSet(const SElectricalRequest& r, int n1)
{
    SFlybackTurnsSet set;
    const double v1 = r.secondaries.front().voltage;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const double vk = r.secondaries[i].voltage;
        int nk = i == 0 ? n1 : r.GivenTurns(i + 1);
        if (nk == 0)
        {
            nk = static_cast<int>(
                std::min(std::max(1.0, std::round(n1 * vk / v1)), static_cast<double>(physics::kMaxTurns)));
        }
        const double output = v1 * nk / n1;
        set.turns.push_back(nk);
        set.outputs.push_back(output);
        set.worstMiss = std::max(set.worstMiss, std::abs(output - vk) / vk);
        const auto least =
            physics::FlybackLeastPrimaryTurns(nk, r.primaryVoltage, r.duty, vk, FlybackResetShare(r));
        set.leastPrimary =
            least ? std::max(set.leastPrimary, least.Value()) : std::numeric_limits<int>::max();
    }
    return set;
}

// The set of the fewest S0 turns (its given turns, else from one up) whose
// outputs all lie within the tolerance; none when no set on up to
// kMaxRecordTurns primary turns does.
std::optional<SFlybackTurnsSet> LeastFlybackTurnsMeeting(const SElectricalRequest& r)
{
    if (r.secondaries.empty())
    {
        return std::nullopt;
    }
    const int given = r.GivenTurns(1);
    const double tolerance = FlybackOutputTolerance(r);
    for (int n1 = std::max(1, given); n1 <= (given > 0 ? given : kMaxRecordTurns); ++n1)
    {
        SFlybackTurnsSet set = FlybackTurnsSet(r, n1);
        if (set.leastPrimary > kMaxRecordTurns)
        {
            break; // more turns need more primary turns still
        }
        if (set.worstMiss <= tolerance + 1e-9)
        {
            return set;
        }
    }
    return std::nullopt;
}

// The least primary turns on which every secondary discharges within that
// share: on the fewest turns whose outputs meet the tolerance, else on the
// given turns or one.
int FlybackResetPrimaryTurns(const SElectricalRequest& r)
{
    if (const auto meeting = LeastFlybackTurnsMeeting(r))
    {
        return meeting->leastPrimary;
    }
    int least = 1;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        least = std::max(least, FlybackLeastPrimaryTurns(r, i, std::max(1, r.GivenTurns(i + 1))));
    }
    return least;
}

// The most primary turns a flyback's window holds: the copper Σ N·I/J of the
// primary's triangle during D and the secondaries' during the reset share,
// in the ratio of that share, within Ku of the window; 0 when unknown.
int FlybackPrimaryTurnsInWindow(const SElectricalRequest& r, const SCoreModel& core, double ipk)
{
    const double window = CopperWindow(core);
    if (!(r.currentDensity > 0.0) || !(r.utilisation > 0.0) || !(window > 0.0))
    {
        return 0;
    }
    const double share = FlybackResetShare(r);
    double amperesPerPrimaryTurn = ipk * std::sqrt(r.duty / 3.0);
    for (const SSecondarySpec& s : r.secondaries)
    {
        amperesPerPrimaryTurn += s.voltage * share / (r.primaryVoltage * r.duty) * (2.0 * s.current / share) *
                                 std::sqrt(share / 3.0);
    }
    const double most = r.utilisation * window * r.currentDensity / amperesPerPrimaryTurn;
    return static_cast<int>(std::min(most, static_cast<double>(kMaxRecordTurns)));
}

// Where the flyback's primary turns were raised for the turns set whose
// outputs meet: forSet, and the most primary turns the window holds where
// the set has more (0: it holds them).
struct SRaisedForSet
{
    bool forSet = false;
    int windowTurns = 0;
};

// The flyback's magnetic circuit for the primary inductance lp at the
// design's peak current: its turns given, else those of the flux density
// asked (or of the gap given in the gap pass), and at least those on which
// the secondaries discharge within the off-time (a wider gap keeps lp).
// Discontinuous conduction carries the power only up to Lp: where the turns
// were rounded up on a fixed magnetic path (a toroid or powder without gap,
// the gap given in the gap pass), one turn less while the inductance is
// above it; an inductance still above it, or a small gap, is a warning.
// notRaised says why the turns stayed below the secondaries' discharge;
// raised tells where the turns were raised to them.
SMagneticCircuit FlybackCircuit(SElectricalDesign& d, const SElectricalRequest& r, const SCoreModel& core,
                                double lp, double ipkDesign, CDesignOutcome& outcome, std::string& notRaised,
                                SRaisedForSet& raised)
{
    const int givenNp = r.GivenTurns(0);
    const double designB = (givenNp > 0 || r.GapPass()) ? 0.0 : RequestedFlux(r, core.material);
    SMagneticCircuit circuit = DesignMagneticCircuit(lp, ipkDesign, givenNp, designB, r, core);
    const double mostL = lp * (1.0 + kDcmInductanceMargin);
    const bool gapGiven = r.GapPass();
    SElectricalRequest ungapped = r;
    ungapped.gap = kNoGapMm;
    while (givenNp == 0 && circuit.inductance > mostL && circuit.turns > 1 &&
           (gapGiven || physics::IsGapless(circuit.gapMm)))
    {
        circuit =
            DesignMagneticCircuit(lp, ipkDesign, circuit.turns - 1, designB, gapGiven ? r : ungapped, core);
    }
    const int resetNp = FlybackResetPrimaryTurns(r);
    if (circuit.turns < resetNp)
    {
        const int window = FlybackPrimaryTurnsInWindow(r, core, ipkDesign);
        if (givenNp > 0)
        {
            notRaised = "the primary turns are given";
        }
        else if (gapGiven || core.toroid || core.material.powder != nullptr)
        {
            notRaised = "more turns on " + core.partNumber +
                        (gapGiven ? " with the gap given" : " (no gap)") +
                        " give more primary inductance than discontinuous conduction allows";
        }
        else
        {
            // More turns with a wider gap: the inductance stays lp. A gap
            // beyond what the set holds (GapBound.h), or more primary turns
            // than the window holds, is judged with the set's turns once the
            // secondaries are known: the design carries this one set, so
            // that every figure it gives is of it.
            circuit = DesignMagneticCircuit(lp, ipkDesign, resetNp, 0.0, ungapped, core);
            raised = {true, window > 0 && resetNp > window ? window : 0};
        }
    }
    if (circuit.unreachable)
    {
        outcome.Line(ELineKind::Warning, SaturatesBeforeInductance(core, lp, ipkDesign));
        outcome.Error(code::kSaturated);
    }
    if (circuit.inductance > mostL)
    {
        d.warnings.push_back(
            "Primary inductance " + Significant(circuit.inductance * 1e6, 4) + " µH is above the " +
            Significant(lp * 1e6, 4) + " µH that discontinuous conduction allows at " +
            Significant(r.primaryVoltage, 4) + " V and " + Significant(r.duty * 100.0, 3) +
            " % duty cycle: at the lowest input only about " +
            Significant(100.0 * lp / circuit.inductance, 3) + " % of the " + Significant(r.power, 4) +
            " W can flow; widen the gap, wind fewer turns or choose another core.");
        outcome.Error(code::kInvalidData);
    }
    if (const std::string gap = SmallGapWarning(circuit); !gap.empty())
    {
        d.warnings.push_back(gap);
    }
    return circuit;
}

bool AllTurnsGiven(const SElectricalRequest& r)
{
    bool allGiven = r.GivenTurns(0) > 0;
    for (std::size_t k = 0; k < r.secondaries.size(); ++k)
    {
        allGiven = allGiven && r.GivenTurns(k + 1) > 0;
    }
    return allGiven;
}

// How far output k of the set lies from the one asked, as a share of it.
double FlybackOutputMiss(const SElectricalRequest& r, const SFlybackTurnsSet& set, std::size_t k)
{
    const double vk = r.secondaries[k].voltage;
    return (set.outputs[k] - vk) / vk;
}

// "Output S1: turns 37:5:2 give about 4.8 V before the rectifiers' drops for
// 5 V asked (−4.0 %, tolerance 5 %) with S0 regulated at 12 V, every
// secondary at its volts per turn": output k of the set on np primary turns,
// within the tolerance or not. The design models ideal rectifiers: with a
// diode's drop Vf on each, the output lies at (V1 + Vf)·Nk/N1 − Vf, lower
// than V1·Nk/N1 where Nk < N1.
std::string FlybackOutputLine(const SElectricalRequest& r, int np, const SFlybackTurnsSet& set, std::size_t k,
                              const std::vector<std::string>& names, bool within)
{
    std::string turns = std::to_string(np);
    for (const int n : set.turns)
    {
        turns += ":" + std::to_string(n);
    }
    const double tolerance = 100.0 * FlybackOutputTolerance(r);
    return "Output " + names[k + 1] + ": turns " + turns + " give about " + Significant(set.outputs[k], 4) +
           " V before the rectifiers' drops for " + Significant(r.secondaries[k].voltage, 4) + " V asked (" +
           SignedPercent(FlybackOutputMiss(r, set, k)) +
           (within ? ", within the tolerance of " : ", tolerance ") + Significant(tolerance, 3) +
           " %) with " + names[1] + " regulated at " + Significant(r.secondaries.front().voltage, 4) +
           " V, every secondary at its volts per turn";
}

// The secondaries' turns of a flyback on np primary turns: of the sets
// (FlybackTurnsSet) that discharge within the off-time on np, the one with
// the most turns on S0 whose outputs all lie within the tolerance (with one
// output: the most turns whose discharge fits, as ever); when none does,
// the nearest, and a line for each output off by more, naming its voltage
// and the turns that would meet (outputsMissed: design error 50, the turns
// given or not). When not even one turn of S0 fits, the fewest turns that
// meet (the discharge line of FlybackSecondary follows). An output of the
// set taken more than kOutputOffNoted off the one asked gets a note in the
// same words: the results give no figure of it.
std::vector<int> FlybackSecondaryTurns(SElectricalDesign& d, const SElectricalRequest& r, int np,
                                       const std::vector<std::string>& names, const std::string& notRaised)
{
    if (r.secondaries.empty())
    {
        return {};
    }
    const SSecondarySpec& first = r.secondaries.front();
    const double tolerance = FlybackOutputTolerance(r);
    const int given = r.GivenTurns(1);
    const int most = given > 0 ? given
                               : Require(physics::FlybackSecondaryTurns(np, r.primaryVoltage, r.duty,
                                                                        first.voltage, FlybackResetShare(r)));
    std::optional<SFlybackTurnsSet> nearest;
    for (int n1 = most; n1 >= 1; --n1)
    {
        SFlybackTurnsSet set = FlybackTurnsSet(r, n1);
        if (set.leastPrimary > np && given == 0)
        {
            continue;
        }
        if (set.worstMiss <= tolerance + 1e-9)
        {
            for (std::size_t k = 1; k < r.secondaries.size(); ++k)
            {
                if (std::abs(FlybackOutputMiss(r, set, k)) > kOutputOffNoted + 1e-9)
                {
                    d.notes.push_back(FlybackOutputLine(r, np, set, k, names, true) + ".");
                }
            }
            return set.turns;
        }
        if (!nearest || set.worstMiss < nearest->worstMiss - 1e-12)
        {
            nearest = std::move(set);
        }
        if (given > 0)
        {
            break;
        }
    }
    const std::optional<SFlybackTurnsSet> meeting = LeastFlybackTurnsMeeting(r);
    if (!nearest)
    {
        return meeting ? meeting->turns : FlybackTurnsSet(r, 1).turns;
    }
    d.outputsMissed = true;
    const bool allGiven = AllTurnsGiven(r);
    std::string remedy;
    if (allGiven)
    {
        remedy = "change the turns";
    }
    else if (meeting)
    {
        remedy = "the fewest whole turns that meet it are " + std::to_string(meeting->leastPrimary);
        for (const int n : meeting->turns)
        {
            remedy += ":" + std::to_string(n);
        }
        remedy += (notRaised.empty() ? "" : ", and " + notRaised) +
                  ": choose a core that takes a gap or has a larger window, or another flux density";
    }
    else
    {
        remedy = "no whole turns meet it: change the outputs asked";
    }
    for (std::size_t k = 1; k < r.secondaries.size(); ++k)
    {
        if (const double miss = FlybackOutputMiss(r, *nearest, k); std::abs(miss) > tolerance + 1e-9)
        {
            d.warnings.push_back(FlybackOutputLine(r, np, *nearest, k, names, false) + "; " + remedy + ".");
        }
    }
    return nearest->turns;
}

// The flyback's secondary i with ns turns on np primary turns. A discharge
// with an ideal rectifier at the lowest input beyond the off-time less the
// dead time is a line naming the least primary turns that would fit it, and
// design error 50 unless every turn count was given.
int FlybackSecondary(SElectricalDesign& d, const SElectricalRequest& r, std::size_t i, int np, int ns,
                     const std::string& name, const std::string& notRaised, CDesignOutcome& outcome)
{
    const SSecondarySpec& s = r.secondaries[i];
    const double vin = r.primaryVoltage;
    const double share = FlybackResetShare(r);
    ns = CheckedTurns(ns, name, kFewerTurnsRemedy);
    const double discharge =
        Require(physics::FlybackDischargeFraction(vin, r.duty, s.voltage, Ratio(ns, np)));
    if (discharge > share + 1e-9)
    {
        if (!AllTurnsGiven(r))
        {
            outcome.Error(code::kInvalidData);
        }
        const int least = Require(physics::FlybackLeastPrimaryTurns(ns, vin, r.duty, s.voltage, share));
        d.secondaryDoesNotReset = true;
        d.warnings.push_back(
            "Secondary " + name + ": turns " + std::to_string(np) + ":" + std::to_string(ns) +
            " discharge into " + Significant(s.voltage, 4) + " V in " + Significant(100.0 * discharge, 3) +
            " % of the period at " + Significant(vin, 4) + " V and " + Significant(100.0 * r.duty, 3) +
            " % duty cycle (D + D2 = " + Significant(r.duty + discharge, 3) + "), more than the " +
            Significant(100.0 * share, 3) + " % the off-time leaves after " +
            Significant(100.0 * physics::kFlybackDwellFraction, 3) +
            " % of dead time: the converter would leave discontinuous conduction; it needs at least " +
            std::to_string(least) + " primary turns" + (notRaised.empty() ? "" : ", and " + notRaised) +
            ": choose a core that takes a gap or has a larger window, a lower maximum duty cycle, or fewer "
            "secondary turns.");
    }
    return ns;
}

// The circuit of a turns set whose secondaries discharge on leastPrimary
// primary turns, as FlybackCircuit designs it where the turns are free: the
// turns of the flux density asked, raised to leastPrimary with a wider gap.
SMagneticCircuit SetCircuit(const SElectricalRequest& r, const SCoreModel& core, int leastPrimary)
{
    const double lp = Require(
        physics::FlybackPrimaryInductance(r.power, r.primaryVoltage, r.duty, r.frequency, r.efficiency));
    const double ipk = Require(physics::FlybackPrimaryPeakCurrent(r.primaryVoltage, r.duty, r.frequency, lp));
    SElectricalRequest ungapped = r;
    ungapped.gap = kNoGapMm;
    ungapped.givenTurns.clear();
    SMagneticCircuit circuit =
        DesignMagneticCircuit(lp, ipk, 0, RequestedFlux(ungapped, core.material), ungapped, core);
    if (circuit.turns < leastPrimary)
    {
        circuit = DesignMagneticCircuit(lp, ipk, leastPrimary, 0.0, ungapped, core);
    }
    return circuit;
}

// "20:4:1": a primary's and its secondaries' turns.
std::string TurnsText(int np, const std::vector<int>& secondaries)
{
    std::string text = std::to_string(np);
    for (const int n : secondaries)
    {
        text += ":" + std::to_string(n);
    }
    return text;
}

// The highest whole-percent maximum duty cycle below the one asked at which
// the same secondaries (n1 turns on S0) hold the gap within the bound on the
// core, as a remedy in that set's figures; empty when none from 5 % does.
std::string DutyHoldingTheGap(const SElectricalRequest& r, const SCoreModel& core, int n1, double most)
{
    constexpr int kLowestDutyPercent = 5;
    for (int percent = static_cast<int>(std::ceil(100.0 * r.duty - 1e-9)) - 1; percent >= kLowestDutyPercent;
         --percent)
    {
        SElectricalRequest lower = r;
        lower.duty = percent / 100.0;
        const SFlybackTurnsSet set = FlybackTurnsSet(lower, n1);
        if (set.leastPrimary > kMaxRecordTurns)
        {
            continue;
        }
        try
        {
            const SMagneticCircuit c = SetCircuit(lower, core, set.leastPrimary);
            if (c.gapMm <= most && c.peakFlux <= core.material.bMax)
            {
                return "a maximum duty cycle of " + std::to_string(percent) + " % (" +
                       TurnsText(c.turns, set.turns) + ", gap " + Significant(c.gapMm, 3) + " mm)";
            }
        }
        catch (const CEngineFailure&)
        {
        }
    }
    return {};
}

// Of the outputs after S0, the one whose own set, away from this one, leaves
// the others the shortest gap within the bound on the core, as a remedy in
// that set's figures; empty where none does or turns were given.
std::string FewerOutputsHoldingTheGap(const SElectricalRequest& r, const SCoreModel& core,
                                      const std::vector<std::string>& names, double most)
{
    std::string best;
    double shortest = most;
    for (std::size_t k = 1; k < r.secondaries.size() && r.givenTurns.empty(); ++k)
    {
        SElectricalRequest fewer = r;
        fewer.secondaries.erase(fewer.secondaries.begin() + static_cast<std::ptrdiff_t>(k));
        fewer.power -= r.secondaries[k].voltage * r.secondaries[k].current;
        const auto meeting = fewer.power > 0.0 ? LeastFlybackTurnsMeeting(fewer) : std::nullopt;
        if (!meeting)
        {
            continue;
        }
        try
        {
            const SMagneticCircuit c = SetCircuit(fewer, core, meeting->leastPrimary);
            if (c.gapMm <= shortest && c.peakFlux <= core.material.bMax)
            {
                shortest = c.gapMm;
                best = names[k + 1] + " (" + Significant(r.secondaries[k].voltage, 4) +
                       " V) on a transformer of its own (the others " + TurnsText(c.turns, meeting->turns) +
                       ", gap " + Significant(c.gapMm, 3) + " mm)";
            }
        }
        catch (const CEngineFailure&)
        {
        }
    }
    return best;
}

// The line of a flyback whose primary turns were raised for the fewest whole
// turns that meet every output (no set of the part has fewer primary turns,
// and the gap grows with them) where the part cannot hold that set: the
// outputs, the set's turns and discharge, and what it needs beyond the part,
// its gap against the bound or its primary turns against those the window
// holds (windowTurns, 0: it holds them), with what would hold the gap, each
// in figures of one set.
std::string FlybackSetLine(const SElectricalRequest& r, const SCoreModel& core, const SMagneticCircuit& c,
                           const std::vector<int>& secondaryTurns, const std::vector<std::string>& names,
                           bool gapBeyond, int windowTurns, bool quiet)
{
    std::string outputs;
    double longest = 0.0;
    for (std::size_t k = 0; k < r.secondaries.size() && k < secondaryTurns.size(); ++k)
    {
        const double vk = r.secondaries[k].voltage;
        outputs += (k == 0 ? "" : ", ") + names[k + 1] + " " + Significant(vk, 4) + " V";
        longest = std::max(longest, physics::FlybackDischargeFraction(r.primaryVoltage, r.duty, vk,
                                                                      Ratio(secondaryTurns[k], c.turns))
                                        .ValueOr(0.0));
    }
    const std::string which =
        r.secondaries.size() == 1
            ? "Output " + outputs + ": the fewest primary turns on which whole secondary turns discharge " +
                  "within the off-time, "
            : "Outputs " + outputs + ": the fewest whole turns that put each within " +
                  Significant(100.0 * FlybackOutputTolerance(r), 3) +
                  " % and discharge within the off-time, ";
    std::string line = which + TurnsText(c.turns, secondaryTurns) +
                       " (D + D2 = " + Significant(r.duty + longest, 3) + "), need ";
    if (gapBeyond)
    {
        const SGapAgainstBound against = GapAgainstBound(c.gapMm, core);
        line += "a gap of " + against.gap + " for the " + Significant(c.inductance * 1e6, 4) +
                " µH of discontinuous conduction, longer than the " + against.bound +
                ", the longest gap a design gives a set" + (windowTurns > 0 ? ", and " : "");
    }
    if (windowTurns > 0)
    {
        line += std::to_string(c.turns) + " primary turns where the window of " + core.partNumber +
                " holds " + std::to_string(windowTurns) + " at " + Significant(r.currentDensity, 3) +
                " A/mm²";
    }
    if (quiet)
    {
        return line + ".";
    }
    std::vector<std::string> remedies;
    if (gapBeyond)
    {
        const double most = MostGapMm(core);
        for (std::string remedy : {DutyHoldingTheGap(r, core, secondaryTurns.front(), most),
                                   FewerOutputsHoldingTheGap(r, core, names, most)})
        {
            if (!remedy.empty())
            {
                remedies.push_back(std::move(remedy));
            }
        }
        remedies.push_back("a core whose window is at least " + WindowHoldingTheGap(c.gapMm, core) +
                           " high at this cross-section");
        line += "; the gap would hold with ";
        for (std::size_t i = 0; i < remedies.size(); ++i)
        {
            line += (i == 0 ? "" : i + 1 == remedies.size() ? ", or " : ", ") + remedies[i];
        }
    }
    if (windowTurns > 0)
    {
        line += std::string("; ") + (gapBeyond ? "the turns" : "they") +
                " would fit a core of larger window, a lower maximum duty cycle or fewer outputs on one "
                "transformer";
    }
    return line + ".";
}

// The flyback's gap judged against the set (GapBound.h): where the turns
// were raised for the turns set and the part cannot hold it, that set's line
// (a primary beyond the window also as a secondary that cannot discharge on
// the turns the part holds); else the gap's own, with the remedy of what
// fixed the gap.
void JudgeFlybackSet(SElectricalDesign& d, const SElectricalRequest& r, const SCoreModel& core,
                     const SMagneticCircuit& circuit, const std::vector<int>& secondaryTurns,
                     const std::vector<std::string>& names, const SRaisedForSet& raised,
                     CDesignOutcome& outcome)
{
    const double most = MostGapMm(core);
    const bool gapBeyond = raised.forSet && most > 0.0 && circuit.gapMm > most;
    const int windowTurns = raised.forSet ? raised.windowTurns : 0;
    if (gapBeyond || windowTurns > 0)
    {
        d.warnings.push_back(FlybackSetLine(r, core, circuit, secondaryTurns, names, gapBeyond, windowTurns,
                                            outcome.IsQuiet()));
    }
    if (windowTurns > 0)
    {
        d.secondaryDoesNotReset = true;
        outcome.Error(code::kInvalidData);
    }
    const std::string remedy =
        r.GapPass() || (r.GivenTurns(0) > 0 && !physics::IsGapless(r.gap)) ? "give a shorter gap"
        : r.GivenTurns(0) > 0 ? "give fewer primary turns or choose another core"
                              : "ask a higher maximum flux density (fewer turns) or choose a core of "
                                "larger cross-section";
    JudgeGap(d, r, circuit, core, remedy, outcome, gapBeyond);
}

} // namespace

SElectricalDesign DesignFlyback(const SElectricalRequest& r, const SCoreModel& core, CDesignOutcome& outcome)
{
    SElectricalDesign d;
    d.outputPower = r.power;
    const auto names = RecordNames(r);
    const double vin = r.primaryVoltage;
    const double duty = r.duty;

    // DCM energy balance at the minimum input voltage and the maximum duty
    // cycle (McLyman, ch. 13).
    const double lp =
        Require(physics::FlybackPrimaryInductance(r.power, vin, duty, r.frequency, r.efficiency));
    const double ipkDesign = Require(physics::FlybackPrimaryPeakCurrent(vin, duty, r.frequency, lp));
    std::string notRaised;
    SRaisedForSet raised;
    const SMagneticCircuit circuit = FlybackCircuit(d, r, core, lp, ipkDesign, outcome, notRaised, raised);
    const int np = CheckedTurns(circuit.turns, names[0], kFewerTurnsRemedy);
    const double l = circuit.inductance;
    // The peak current follows the inductance the core really gives.
    const double ipk = Require(physics::FlybackPrimaryPeakCurrent(vin, duty, r.frequency, l));
    const double bpk = circuit.peakFlux * ipk / ipkDesign;

    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, np, vin);
    SetCurrent(primary, Require(physics::FlybackPrimaryCurrent(ipk, duty)));
    primary.inductance = l;
    d.windings.push_back(std::move(primary));
    const SPrimarySide side{np, vin, l};

    const std::vector<int> secondaryTurns = FlybackSecondaryTurns(d, r, np, names, notRaised);
    double longestDischarge = 0.0;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        const int ns = FlybackSecondary(d, r, i, np, secondaryTurns[i], names[i + 1], notRaised, outcome);
        // The discharge of this secondary into its output with an ideal
        // rectifier, kept inside the off-time.
        double discharge = Require(physics::FlybackDischargeFraction(vin, duty, s.voltage, Ratio(ns, np)));
        discharge = std::min(discharge, 1.0 - duty);
        longestDischarge = std::max(longestDischarge, discharge);
        SWindingElectrical w = Secondary(side, names[i + 1], ns, s);
        SetCurrent(w, Require(physics::FlybackSecondaryCurrent(s.current, duty, discharge)));
        d.windings.push_back(std::move(w));
    }
    AddIdleReset(d, r, names, side);
    JudgeFlybackSet(d, r, core, circuit, secondaryTurns, names, raised, outcome);

    d.operatingB = bpk;
    d.maxB = bpk;
    d.acFluxDensity = bpk / 2.0;
    d.gapMm = circuit.gapMm > 0.0 ? circuit.gapMm : kNoGapMm;
    d.fringing = circuit.fringing;
    d.fluxSegments = Require(physics::UnipolarFlux(bpk, duty, longestDischarge));
    return d;
}

} // namespace toroxa::engine
