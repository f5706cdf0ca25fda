// Electrical design of the power and forward transformers (the flyback's is
// in ElectricalFlyback.cpp)
// (McLyman, Transformer and Inductor Design Handbook, 4th ed., ch. 7, 13, 14).

#include "engine/ElectricalDesign.h"

#include "engine/DesignLimits.h"
#include "engine/TransformerWindings.h"
#include "physics/AirGap.h"
#include "physics/Copper.h"
#include "physics/PhysicsConstants.h"
#include "physics/Turns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace toroxa::engine
{
namespace
{

using transformer::AddIdleReset;
using transformer::CopperWindow;
using transformer::MakeWinding;
using transformer::Ratio;
using transformer::Referred;
using transformer::ResetWinding;
using transformer::Secondary;
using transformer::SignedPercent;
using transformer::Significant;
using transformer::SPrimarySide;

// The reset winding of a single-switch forward: as many turns as the
// primary while the duty cycle allows it; above one half, the most turns
// that still return the flux within the off-time, D·Nr/Np ≤ 1 − D
// (Erickson & Maksimović, Fundamentals of Power Electronics, 2nd ed.,
// §6.3.2: D ≤ 1/(1 + Nr/Np)). Duty cycles that leave less than one turn
// are refused by the reset current.
int ResetTurns(int primaryTurns, double duty)
{
    if (!(duty > 0.5) || !(duty < 1.0))
    {
        return primaryTurns;
    }
    // The small allowance keeps an exact quotient (D = 2/3, Np = 10 → 5) from
    // rounding a turn away.
    const double most = static_cast<double>(primaryTurns) * (1.0 - duty) / duty;
    return std::max(1, static_cast<int>(std::floor(most + 1e-9)));
}

// The least tolerance of an output from the one asked that the turns search
// works to, as a fraction: a regulation asked below it (0 in many published
// worked designs, which leave the drop to the rectifier) would ask for a
// whole-turn ratio exact to the last digit.
constexpr double kLeastOutputTolerance = 0.01;

// The forward's design allowance above an output asked (it asks no
// regulation): its output at full load and the duty asked may lie up to a
// tenth above the one asked, so that at the lowest input the converter runs
// at no less than about D/1.1 (91 % of the duty asked).
constexpr double kForwardOutputBand = 0.10;

// The copper temperature of the windings' drops in the turns search, before
// the design knows its own: ambient plus the proposal's rise target.
constexpr double kDropTemperatureC = physics::kAmbientTemperatureC + kProposalRiseTargetK;

// A magnetising current above this share of the load's is worth a line.
constexpr double kMagnetisingShareWarned = 0.2;

// The significant digits of a result the results grid also shows (its
// magnetising inductance, in the grid's engineering notation).
constexpr int kResultDigits = 5;

// Warns when the primary's magnetising current exceeds a fifth of the load
// current reflected into it: the primary then carries mostly reactive current.
void WarnOfMagnetisingCurrent(SElectricalDesign& d, const char* measure)
{
    const SWindingElectrical& p = d.windings.front();
    if (!(p.magnetisingCurrent > kMagnetisingShareWarned * p.reflectedLoadCurrent))
    {
        return;
    }
    d.warnings.push_back("Magnetising current " + Significant(p.magnetisingCurrent, 3) + " A (" + measure +
                         ") is more than a fifth of the load current " +
                         Significant(p.reflectedLoadCurrent, 3) + " A in the primary (Lm " +
                         Engineering(p.inductance, kResultDigits, "H") +
                         "): it is in the primary's RMS current and copper loss; a core material "
                         "of higher permeability, more turns or a larger core lowers it.");
}

// What the turns search of a transformer's outputs starts from.
struct SOutputSide
{
    int leastPrimary = 0; ///< the turns of the flux density asked
    int givenPrimary = 0; ///< > 0: the turns given
    bool roundUp = false; ///< a tenth more primary turns may bring the outputs nearer
    bool reach = false;   ///< outputs above the ones asked meet (the forward's duty lowers them)
    /// The primary's voltage in the outputs' form: the winding voltage (power
    /// transformer), Vin·D (forward: the output at the duty asked).
    double voltage = 0.0;
    const char* voltageForm = ""; ///< how the output lines qualify the open-circuit voltage
    /// The open-circuit outputs the search aims at: the outputs asked times
    /// 1 + allowance (the power transformer's McLyman allowance for the
    /// full-load drop), or the outputs asked at full load with the drops below.
    std::vector<double> targets;
    double allowance = 0.0;
    std::vector<int> given;             ///< secondaries' given turns (0: free)
    double primaryDrop = 0.0;           ///< V per primary turn at full load (see DropPerTurn)
    std::vector<double> secondaryDrops; ///< V per turn of each secondary at full load
    /// The power transformer with a regulation asked and its drops known: the
    /// outputs asked and the windings' own drop per turn (see DropPerTurn), which
    /// judge the pair the allowance gives (physics::SOutputTurnsSearch::askedVoltages).
    std::vector<double> asked;
    double ownDrop = 0.0;
    double fluxTurns = 0.0;  ///< T·turns: the flux density of one primary turn
    double primaryRms = 0.0; ///< A, the load's current in the primary
    std::vector<double> secondaryRms;
};

// Volts a turn of a winding drops at full load, in the outputs' form: a wire
// that carries its RMS current at the current density J has the area I/J and
// so drops ρ·MLT·J per turn at that current, ρ at kDropTemperatureC and MLT
// the core's mean turn. form converts the RMS figure: 1 for a sine, 1/√D for
// a flat top carried during the share D, √D for that flat top averaged over
// the period (a forward's output). 0 when J or the mean turn is not known.
double DropPerTurn(const SElectricalRequest& r, const SCoreModel& core, double form)
{
    if (!(r.currentDensity > 0.0) || !(core.meanTurn > 0.0))
    {
        return 0.0;
    }
    const double rho = Require(physics::CopperResistivity(kDropTemperatureC));
    return rho * (core.meanTurn * 1e-3) * (r.currentDensity * 1e6) * form;
}

// The most primary turns the window holds: the copper Σ N·I/J of the load
// currents (secondaries in the ratio of their targets) within Ku of the
// window; 0 when the current density, Ku or the window is not known.
int MostPrimaryTurnsInWindow(const SElectricalRequest& r, const SCoreModel& core, const SOutputSide& side)
{
    const double window = CopperWindow(core);
    if (!(r.currentDensity > 0.0) || !(r.utilisation > 0.0) || !(window > 0.0))
    {
        return 0;
    }
    double amperesPerPrimaryTurn = side.primaryRms;
    for (std::size_t i = 0; i < side.targets.size(); ++i)
    {
        amperesPerPrimaryTurn += side.targets[i] / side.voltage * side.secondaryRms[i];
    }
    if (!(amperesPerPrimaryTurn > 0.0))
    {
        return 0;
    }
    const double most = r.utilisation * window * r.currentDensity / amperesPerPrimaryTurn;
    return static_cast<int>(std::min(most, static_cast<double>(kMaxRecordTurns)));
}

// The figure of an output on the turns found, and whether it misses.
struct SOutputFigure
{
    double openCircuit = 0.0; ///< Vp·Ns/Np (a forward's at the duty asked)
    double fullLoad = 0.0;    ///< less the windings' drops
    double asked = 0.0;
    double miss = 0.0; ///< (full load − asked)/asked
};

SOutputFigure OutputFigure(const SOutputSide& side, const physics::STurnsChoice& turns, std::size_t i)
{
    SOutputFigure f;
    const double ns = turns.secondaries[i];
    f.openCircuit = side.voltage * ns / turns.primary;
    if (side.ownDrop > 0.0)
    {
        // The power transformer judged on its own drops.
        f.fullLoad = ns * (side.voltage / turns.primary - 2.0 * side.ownDrop);
        f.asked = side.asked[i];
    }
    else
    {
        f.fullLoad = ns * (side.voltage / turns.primary - side.primaryDrop - side.secondaryDrops[i]) /
                     (1.0 + side.allowance);
        f.asked = side.targets[i] / (1.0 + side.allowance);
    }
    f.miss = (f.fullLoad - f.asked) / f.asked;
    return f;
}

// "Output S0: turns 59:6 give 23.39 V open circuit, about 23.3 V at full
// load for 24 V asked (-2.9 %": the start of an output's line, on np:ns.
std::string OutputVoltsLine(const std::string& name, int np, int ns, const SOutputFigure& f,
                            const char* voltageForm)
{
    return "Output " + name + ": turns " + std::to_string(np) + ":" + std::to_string(ns) + " give " +
           Significant(f.openCircuit, 4) + " V open circuit" + voltageForm + ", about " +
           Significant(f.fullLoad, 4) + " V at full load for " + Significant(f.asked, 4) + " V asked (" +
           SignedPercent(f.miss);
}

// The turns whose full-load outputs, Vp·Ns/Np less the windings' own drops
// at the current density (DropPerTurn), come within the regulation asked
// (physics::OutputTurns); a forward's at the duty asked from the one asked up
// to kForwardOutputBand above it (the first primary count from the least on
// which every output lies in that band). More primary turns (a lower flux
// density) as far as the window holds them. When no pair meets, a line per output that
// misses (by how much, and what would meet it) and outputsMissed (design
// error 50, the turns given or not), unless a forward's outputs only lie
// above the band (the converter runs at a lower duty cycle, which the line
// names).
physics::STurnsChoice OutputTurnsOnCore(SElectricalDesign& d, const SElectricalRequest& r,
                                        const SCoreModel& core, const SOutputSide& side,
                                        const std::vector<std::string>& names)
{
    physics::SOutputTurnsSearch search;
    search.leastPrimary = side.givenPrimary > 0 ? side.givenPrimary : side.leastPrimary;
    search.roundingPrimary = side.givenPrimary > 0 || !side.roundUp
                                 ? search.leastPrimary
                                 : physics::MostPrimaryTurnsForRounding(search.leastPrimary);
    search.mostPrimary = side.givenPrimary > 0
                             ? side.givenPrimary
                             : std::max(search.roundingPrimary, MostPrimaryTurnsInWindow(r, core, side));
    search.primaryVoltage = side.voltage;
    search.targetVoltages = side.targets;
    search.givenSecondaryTurns = side.given;
    search.tolerance =
        side.reach ? kLeastOutputTolerance : std::max(r.AskedRegulationShare(), kLeastOutputTolerance);
    search.reach = side.reach;
    search.above = side.reach ? kForwardOutputBand : std::numeric_limits<double>::infinity();
    search.primaryDropPerTurn = side.primaryDrop;
    search.secondaryDropPerTurn = side.secondaryDrops;
    if (side.ownDrop > 0.0)
    {
        search.askedVoltages = side.asked;
        search.ownPrimaryDropPerTurn = side.ownDrop;
        search.ownSecondaryDropPerTurn.assign(side.asked.size(), side.ownDrop);
    }
    const bool allGiven = side.givenPrimary > 0 &&
                          std::all_of(side.given.begin(), side.given.end(), [](int n) { return n > 0; });
    search.lookBeyond = !allGiven; // its line says "change the turns"
    const auto searched = physics::OutputTurns(search);
    if (!searched && searched.Fault() == physics::PhysicsFault::Unreachable && !side.targets.empty())
    {
        // A secondary beyond physics::kMaxTurns: the output of the highest voltage.
        const auto highest = std::max_element(side.targets.begin(), side.targets.end());
        const auto i = static_cast<std::size_t>(highest - side.targets.begin());
        Fail(code::kInvalidData, "winding " + names[i + 1] + " needs more than " +
                                     std::to_string(physics::kMaxTurns) + " turns for " +
                                     Significant(*highest, 4) + " V from " + Significant(side.voltage, 4) +
                                     " V on " + std::to_string(search.leastPrimary) +
                                     " primary turns: " + std::string(kFewerTurnsRemedy));
    }
    const physics::SOutputTurns found = Require(searched);
    if (found.meets)
    {
        return found.choice;
    }
    const physics::STurnsChoice& turns = found.choice;
    bool fallsShort = false;
    for (std::size_t i = 0; i < side.targets.size(); ++i)
    {
        fallsShort = fallsShort || OutputFigure(side, turns, i).miss < -search.tolerance - 1e-9;
    }
    const bool onlyAbove = side.reach && !fallsShort;
    d.outputsMissed = !onlyAbove;
    std::string remedy;
    if (allGiven)
    {
        remedy = "change the turns";
    }
    else
    {
        remedy = "no pair of turns up to " + std::to_string(search.mostPrimary) + " primary turns" +
                 (side.givenPrimary > 0
                      ? " (given)"
                      : " (what the window holds at " + Significant(r.currentDensity, 3) + " A/mm²)") +
                 " comes within " +
                 (onlyAbove ? Significant(100.0 * kForwardOutputBand, 3) + " % above it" : "it");
        if (found.beyond.primary > 0)
        {
            remedy += "; " + std::to_string(found.beyond.primary);
            for (const int ns : found.beyond.secondaries)
            {
                remedy += ":" + std::to_string(ns);
            }
            remedy += " would, at " + InUnit(side.fluxTurns / found.beyond.primary, 3, "T");
        }
        remedy += ": choose a core with a larger window or another cross-section, or another flux density";
    }
    for (std::size_t i = 0; i < side.targets.size(); ++i)
    {
        const SOutputFigure f = OutputFigure(side, turns, i);
        const bool above = side.reach && f.miss > kForwardOutputBand + 1e-9;
        if (!(side.reach ? f.miss < -search.tolerance - 1e-9 || above
                         : std::abs(f.miss) > search.tolerance + 1e-9))
        {
            continue;
        }
        std::string how;
        if (!side.reach)
        {
            how = ", regulation asked " + Significant(r.AskedRegulation(), 3) + " %";
        }
        else if (!above)
        {
            how = ", not reached";
        }
        std::string line =
            OutputVoltsLine(names[i + 1], turns.primary, turns.secondaries[i], f, side.voltageForm) + how +
            "): ";
        if (above)
        {
            // The output follows the duty cycle: the loop brings it down to the one asked.
            line += "the converter will run at about " + Significant(100.0 * r.duty / (1.0 + f.miss), 2) +
                    " % duty cycle instead of the " + Significant(100.0 * r.duty, 3) + " % asked; ";
        }
        d.warnings.push_back(line + remedy + ".");
        d.outputsWarned.push_back(i);
    }
    return turns;
}

// The least primary turns of a power transformer: those given, else those
// that keep the flux density asked (Faraday's law, N = V/(Kf·f·B·Ae),
// McLyman, ch. 7); refused out of range.
int PowerLeastPrimaryTurns(const SElectricalRequest& r, const SCoreModel& core, double duty)
{
    int leastNp = r.GivenTurns(0);
    if (leastNp == 0)
    {
        const double b = RequestedFlux(r, core.material);
        leastNp = RequireTurns(
            physics::PowerPrimaryTurns(r.waveform, r.primaryVoltage, r.frequency, duty, b, core.ae), "P0",
            kFewerTurnsRemedy);
    }
    return CheckedTurns(leastNp, "P0", kFewerTurnsRemedy);
}

// The turns search of a power transformer's outputs, from its least primary
// turns and the primary's load current ip: the pair whose full-load outputs
// come within the regulation asked (a pulse: the nearest of up to a tenth
// more primary turns), with the load's RMS currents for the copper the
// window must hold (sine: the RMS asked; pulse: the flat tops during the
// share D). McLyman's allowance, Ns = Np·(Vs/Vp)·(1 + α), gives the pair;
// with a regulation asked and the current density known, the windings' own
// drops judge it (DropPerTurn: the RMS figure for a sine, 1/√D of it for the
// flat top carried during the share D, whose amplitude the output is): where
// Vp·Ns/Np less those drops lies above the output asked by more than the
// regulation, the pair nearest the outputs asked by those drops is taken.
SOutputSide PowerOutputSide(const SElectricalRequest& r, const SCoreModel& core, int leastNp, double duty,
                            double ip)
{
    const bool pulse = r.waveform == physics::PowerWaveform::Pulse;
    const double vp = r.primaryVoltage;
    SOutputSide output;
    output.leastPrimary = leastNp;
    output.givenPrimary = r.GivenTurns(0);
    output.roundUp = pulse;
    output.voltage = vp;
    output.fluxTurns = Require(physics::PowerPeakFlux(r.waveform, vp, r.frequency, duty, 1, core.ae));
    output.primaryRms = pulse ? ip * std::sqrt(duty) : ip;
    output.allowance = r.AskedRegulationShare();
    output.ownDrop = output.allowance > 0.0 ? DropPerTurn(r, core, pulse ? 1.0 / std::sqrt(duty) : 1.0) : 0.0;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        output.asked.push_back(r.secondaries[i].voltage);
        output.targets.push_back(r.secondaries[i].voltage * (1.0 + output.allowance));
        output.secondaryDrops.push_back(0.0);
        output.given.push_back(r.GivenTurns(i + 1));
        output.secondaryRms.push_back(pulse ? r.secondaries[i].current / std::sqrt(duty)
                                            : r.secondaries[i].current);
    }
    return output;
}

// The power transformer's primary and secondaries on the turns found.
void AddPowerWindings(SElectricalDesign& d, const SElectricalRequest& r,
                      const std::vector<std::string>& names, const SPrimarySide& side,
                      const physics::STurnsChoice& turns, double duty, double ip)
{
    const bool pulse = r.waveform == physics::PowerWaveform::Pulse;
    // Primary: the load's current (sine: RMS; pulse: the flat-top amplitude
    // Po/(η·Vp·D)) and the magnetising current of Lm.
    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, side.turns, side.voltage);
    const double im = side.inductance > 0.0
                          ? Require(physics::PowerMagnetisingCurrent(r.waveform, side.voltage, r.frequency,
                                                                     duty, side.inductance))
                          : 0.0;
    SetCurrent(primary, Require(physics::PowerPrimaryWaveform(r.waveform, ip, im, duty)));
    primary.inductance = side.inductance;
    primary.magnetisingCurrent = im;
    primary.reflectedLoadCurrent = ip;
    d.windings.push_back(std::move(primary));

    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        SWindingElectrical w = Secondary(side, names[i + 1], turns.secondaries[i], s);
        // Sine: the current asked is RMS. Pulse: it is the rectified output
        // current, the mean of |i|, so the flat-top amplitude is I/D and the
        // power the output voltage (the flat top) times I, as asked.
        const double amplitude = pulse ? s.current / duty : s.current;
        SetCurrent(w, Require(physics::PowerWindingCurrent(r.waveform, amplitude, duty)));
        d.windings.push_back(std::move(w));
    }
}

// The turns search of a forward's outputs: at the duty asked, Vin·D·Ns/Np
// less the drops, from the output asked up to kForwardOutputBand above it
// (more primary turns, from the least, bring a rounded-up secondary nearer);
// the load's currents (reflected into the primary) flow during D.
SOutputSide ForwardOutputSide(const SElectricalRequest& r, const SCoreModel& core, int leastNp,
                              double reflected)
{
    const double vin = r.primaryVoltage;
    const double duty = r.duty;
    SOutputSide output;
    output.leastPrimary = CheckedTurns(leastNp, "P0", kFewerTurnsRemedy);
    output.givenPrimary = r.GivenTurns(0);
    output.voltage = vin * duty;
    output.fluxTurns = Require(physics::FluxSwingFromVoltSeconds(vin, duty / r.frequency, 1, core.ae));
    output.voltageForm = " at the duty asked";
    output.reach = true;
    output.primaryRms = reflected * std::sqrt(duty);
    // The drop of the flat top carried during D, 1/√D times the RMS figure,
    // averaged over the period as the output is: √D.
    output.primaryDrop = DropPerTurn(r, core, std::sqrt(duty));
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        output.targets.push_back(r.secondaries[i].voltage);
        output.secondaryDrops.push_back(DropPerTurn(r, core, std::sqrt(duty)));
        output.given.push_back(r.GivenTurns(i + 1));
        output.secondaryRms.push_back(r.secondaries[i].current * std::sqrt(duty));
    }
    return output;
}

// The forward's reset winding, when there is one, of magnetising current
// peak im; returns the share of the period the flux takes to return: as long
// as the on-time scaled by Nr/Np with a reset winding, the on-time through
// the two diodes of the double-switch forward, the off-time through a clamp
// otherwise.
double AddForwardReset(SElectricalDesign& d, const SElectricalRequest& r,
                       const std::vector<std::string>& names, const SPrimarySide& side, double im)
{
    const double duty = r.duty;
    const int np = side.turns;
    const bool doubleSwitch = r.topology == physics::ForwardTopology::DoubleSwitch;
    double fall = doubleSwitch ? duty : 1.0 - duty;
    if (r.resetWinding)
    {
        SWindingElectrical reset = ResetWinding(side, r, names, doubleSwitch ? np : ResetTurns(np, duty));
        if (doubleSwitch)
        {
            SetCurrent(reset, physics::CWaveform()); // the diodes reset the core
        }
        else
        {
            const double resetShare = duty * Ratio(reset.turns, np);
            if (duty + resetShare > 1.0 + 1e-9)
            {
                Fail(code::kInvalidData,
                     "the reset winding of " + std::to_string(reset.turns) + " turns on " +
                         std::to_string(np) + " primary turns resets the core in " +
                         Significant(100.0 * resetShare, 3) + " % of the period, more than the " +
                         Significant(100.0 * (1.0 - duty), 3) + " % the maximum duty cycle of " +
                         Significant(100.0 * duty, 3) +
                         " % leaves: lower the maximum duty cycle, or wind more primary turns (a lower flux "
                         "density or a core of smaller cross-section)");
            }
            SetCurrent(reset, Require(physics::ForwardResetCurrent(im, duty, Ratio(reset.turns, np))));
            fall = duty * Ratio(reset.turns, np);
        }
        d.windings.push_back(std::move(reset));
    }
    return fall;
}

} // namespace

std::vector<std::string> PowerOutputLines(const SElectricalRequest& r, const SElectricalDesign& d,
                                          const std::vector<double>& resistances)
{
    std::vector<std::string> lines;
    if (r.kind != EDesignKind::Power || d.windings.size() < r.secondaries.size() + 1 ||
        resistances.size() < d.windings.size())
    {
        return lines;
    }
    const auto names = RecordNames(r);
    // The output is the flat top's amplitude: a pulse's RMS currents carried during the share D.
    const double form = r.waveform == physics::PowerWaveform::Pulse ? 1.0 / std::sqrt(r.duty) : 1.0;
    const SWindingElectrical& p = d.windings.front();
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        if (std::find(d.outputsWarned.begin(), d.outputsWarned.end(), i) != d.outputsWarned.end())
        {
            continue; // the turns search's own line names it
        }
        const SWindingElectrical& s = d.windings[i + 1];
        const double ratio = Ratio(s.turns, p.turns);
        SOutputFigure f;
        f.openCircuit = p.windingVoltage * ratio;
        f.fullLoad = f.openCircuit -
                     form * (p.rmsCurrent * resistances[0] * ratio + s.rmsCurrent * resistances[i + 1]);
        f.asked = r.secondaries[i].voltage;
        f.miss = (f.fullLoad - f.asked) / f.asked;
        if (!(std::abs(f.miss) > kOutputOffNoted + 1e-9))
        {
            continue;
        }
        std::string verdict;
        if (const double asked = r.AskedRegulation(); asked > 0.0)
        {
            verdict = (std::abs(f.miss) <= r.AskedRegulationShare() + 1e-9 ? ", within the regulation of "
                                                                           : ", regulation asked ") +
                      Significant(asked, 3) + " %";
        }
        lines.push_back(OutputVoltsLine(names[i + 1], p.turns, s.turns, f, "") + verdict + ").");
    }
    return lines;
}

SElectricalDesign DesignPower(const SElectricalRequest& r, const SCoreModel& core,
                              CDesignOutcome& /*outcome*/)
{
    SElectricalDesign d;
    d.outputPower = r.power;
    const auto names = RecordNames(r);
    const bool pulse = r.waveform == physics::PowerWaveform::Pulse;
    const double duty = pulse ? r.duty : 1.0;
    const double vp = r.primaryVoltage;

    const int leastNp = PowerLeastPrimaryTurns(r, core, duty);
    const double ip = Require(physics::PowerPrimaryCurrent(r.waveform, r.power, vp, r.efficiency, duty));
    const physics::STurnsChoice turns =
        OutputTurnsOnCore(d, r, core, PowerOutputSide(r, core, leastNp, duty, ip), names);
    const int np = CheckedTurns(turns.primary, names[0], kFewerTurnsRemedy);
    const double bpk = Require(physics::PowerPeakFlux(r.waveform, vp, r.frequency, duty, np, core.ae));
    const SPrimarySide side{np, vp, MagnetisingInductance(np, core)};
    AddPowerWindings(d, r, names, side, turns, duty, ip);
    AddIdleReset(d, r, names, side);
    WarnOfMagnetisingCurrent(d, pulse ? "peak" : "RMS");

    d.operatingB = bpk;
    d.maxB = bpk;
    d.acFluxDensity = bpk;
    if (pulse)
    {
        d.fluxSegments = Require(physics::BipolarPulseFlux(2.0 * bpk, duty));
    }
    else
    {
        d.sineFlux = true;
        d.sinePeakB = bpk;
    }
    return d;
}

SElectricalDesign DesignForward(const SElectricalRequest& r, const SCoreModel& core, CDesignOutcome& outcome)
{
    SElectricalDesign d;
    d.outputPower = r.power;
    const auto names = RecordNames(r);
    const double vin = r.primaryVoltage;
    const double duty = r.duty;

    int leastNp = r.GivenTurns(0);
    if (leastNp == 0)
    {
        // N = Vin·D/(f·ΔB·Ae) (McLyman, ch. 14).
        const double swing = RequestedFlux(r, core.material);
        leastNp = RequireTurns(physics::ForwardPrimaryTurns(vin, r.frequency, duty, swing, core.ae), names[0],
                               kFewerTurnsRemedy);
    }
    const double reflected = Require(physics::ForwardReflectedCurrent(r.power, vin, r.efficiency, duty));
    const physics::STurnsChoice turns =
        OutputTurnsOnCore(d, r, core, ForwardOutputSide(r, core, leastNp, reflected), names);
    const int np = CheckedTurns(turns.primary, names[0], kFewerTurnsRemedy);
    const double swing = Require(physics::FluxSwingFromVoltSeconds(vin, duty / r.frequency, np, core.ae));
    // The magnetising current is unipolar: on a powder core it biases the core.
    bool saturates = false;
    const double lm = BiasedMagnetisingInductance(np, vin * duty / r.frequency, core, saturates);
    if (saturates)
    {
        outcome.Line(ELineKind::Warning,
                     "the magnetising current biases " + core.material.name + " on " + core.partNumber +
                         " below a tenth of its permeability with " + std::to_string(np) +
                         " primary turns (it saturates): choose a larger core, a material of lower "
                         "permeability or a higher frequency");
        outcome.Error(code::kSaturated);
    }
    const double im = lm > 0.0 ? Require(physics::MagnetisingPeakCurrent(vin, duty, r.frequency, lm)) : 0.0;

    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, np, vin);
    SetCurrent(primary, Require(physics::ForwardPrimaryCurrent(r.topology, reflected, im, duty)));
    primary.inductance = lm;
    primary.magnetisingCurrent = im;
    primary.reflectedLoadCurrent = reflected;
    d.windings.push_back(std::move(primary));
    WarnOfMagnetisingCurrent(d, "peak");
    const SPrimarySide side{np, vin, lm};

    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        const int ns = turns.secondaries[i];
        SWindingElectrical w = Secondary(side, names[i + 1], ns, s);
        SetCurrent(w, Require(physics::ForwardSecondaryCurrent(s.current, duty)));
        d.windings.push_back(std::move(w));
    }
    const double fall = AddForwardReset(d, r, names, side, im);

    d.operatingB = swing;
    d.maxB = core.material.br + swing;
    d.acFluxDensity = swing / 2.0;
    d.fluxSegments = Require(physics::UnipolarFlux(swing, duty, std::min(fall, 1.0 - duty)));
    return d;
}

} // namespace toroxa::engine
