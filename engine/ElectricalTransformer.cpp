// Electrical design of the power, forward and flyback transformers
// (McLyman, Transformer and Inductor Design Handbook, 4th ed., ch. 7, 13, 14).

#include "engine/ElectricalDesign.h"

#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Turns.h"

#include <algorithm>
#include <cmath>

namespace toroxa::engine
{
namespace
{

SWindingElectrical MakeWinding(const std::string& name, EWindingRole role, int turns, double voltage)
{
    SWindingElectrical w;
    w.name = name;
    w.role = role;
    w.turns = CheckedTurns(turns);
    w.windingVoltage = voltage;
    return w;
}

double Ratio(int turns, int primaryTurns)
{
    return static_cast<double>(turns) / static_cast<double>(primaryTurns);
}

// What every other winding is referred to.
struct SPrimarySide
{
    int turns = 0;
    double voltage = 0.0;
    double inductance = 0.0;
};

// A winding of the given turns on the primary's core: the primary's voltage
// and inductance referred to its turns.
SWindingElectrical Referred(const SPrimarySide& p, const std::string& name, EWindingRole role, int turns)
{
    SWindingElectrical w = MakeWinding(name, role, turns, p.voltage * Ratio(turns, p.turns));
    w.inductance = p.inductance * Ratio(turns, p.turns) * Ratio(turns, p.turns);
    return w;
}

SWindingElectrical Secondary(const SPrimarySide& p, const std::string& name, int turns,
                             const SSecondarySpec& s)
{
    SWindingElectrical w = Referred(p, name, EWindingRole::Secondary, turns);
    w.loadVoltage = s.voltage;
    w.loadCurrent = s.current;
    return w;
}

// The reset winding, the last record: its given turns, else the design's.
SWindingElectrical ResetWinding(const SPrimarySide& p, const SElectricalRequest& r,
                                const std::vector<std::string>& names, int designTurns)
{
    const std::size_t index = names.size() - 1;
    const int given = r.GivenTurns(index);
    return Referred(p, names[index], EWindingRole::Reset, given > 0 ? given : designTurns);
}

// A reset record on a kind that has no reset function: a winding of the
// primary's turns that carries no current.
void AddIdleReset(SElectricalDesign& d, const SElectricalRequest& r, const std::vector<std::string>& names,
                  const SPrimarySide& p)
{
    if (!r.resetWinding)
    {
        return;
    }
    SWindingElectrical reset = ResetWinding(p, r, names, p.turns);
    SetCurrent(reset, physics::CWaveform());
    d.windings.push_back(std::move(reset));
}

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

} // namespace

SElectricalDesign DesignPower(const SElectricalRequest& r, const SCoreModel& core, CDesignOutcome&)
{
    SElectricalDesign d;
    d.outputPower = r.power;
    const auto names = RecordNames(r);
    const bool pulse = r.waveform == physics::PowerWaveform::Pulse;
    const double duty = pulse ? r.duty : 1.0;
    const double vp = r.primaryVoltage;

    int np = r.GivenTurns(0);
    if (np == 0)
    {
        // Faraday's law, N = V/(Kf·f·B·Ae) (McLyman, ch. 7).
        const double b = RequestedFlux(r, core.material);
        np = Require(physics::PowerPrimaryTurns(r.waveform, vp, r.frequency, duty, b, core.ae));
    }
    np = CheckedTurns(np);
    const double bpk = Require(physics::PowerPeakFlux(r.waveform, vp, r.frequency, duty, np, core.ae));
    const double lm = MagnetisingInductance(np, core);

    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, np, vp);
    const double ip = Require(physics::PowerPrimaryCurrent(r.waveform, r.power, vp, r.efficiency, duty));
    SetCurrent(primary, Require(physics::PowerWindingCurrent(r.waveform, ip, duty)));
    primary.inductance = lm;
    d.windings.push_back(std::move(primary));
    const SPrimarySide side{np, vp, lm};

    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        int ns = r.GivenTurns(i + 1);
        if (ns == 0)
        {
            ns = Require(physics::SecondaryTurns(np, vp, s.voltage, r.regulation));
        }
        SWindingElectrical w = Secondary(side, names[i + 1], ns, s);
        // The secondary's current is given as RMS; a pulse carries it for
        // the share D, so its amplitude is Irms/√D.
        const double amplitude = pulse ? s.current / std::sqrt(duty) : s.current;
        SetCurrent(w, Require(physics::PowerWindingCurrent(r.waveform, amplitude, duty)));
        d.windings.push_back(std::move(w));
    }
    AddIdleReset(d, r, names, side);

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

SElectricalDesign DesignForward(const SElectricalRequest& r, const SCoreModel& core, CDesignOutcome&)
{
    SElectricalDesign d;
    d.outputPower = r.power;
    const auto names = RecordNames(r);
    const double vin = r.primaryVoltage;
    const double duty = r.duty;
    const bool doubleSwitch = r.topology == physics::ForwardTopology::DoubleSwitch;

    int np = r.GivenTurns(0);
    if (np == 0)
    {
        // N = Vin·D/(f·ΔB·Ae) (McLyman, ch. 14).
        const double swing = RequestedFlux(r, core.material);
        np = Require(physics::ForwardPrimaryTurns(vin, r.frequency, duty, swing, core.ae));
    }
    np = CheckedTurns(np);
    const double swing = Require(physics::FluxSwingFromVoltSeconds(vin, duty / r.frequency, np, core.ae));
    const double lm = MagnetisingInductance(np, core);
    const double im = lm > 0.0 ? Require(physics::MagnetisingPeakCurrent(vin, duty, r.frequency, lm)) : 0.0;
    const double reflected = Require(physics::ForwardReflectedCurrent(r.power, vin, r.efficiency, duty));

    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, np, vin);
    SetCurrent(primary, Require(physics::ForwardPrimaryCurrent(r.topology, reflected, im, duty)));
    primary.inductance = lm;
    d.windings.push_back(std::move(primary));
    const SPrimarySide side{np, vin, lm};

    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        int ns = r.GivenTurns(i + 1);
        if (ns == 0)
        {
            // The secondary's pulse amplitude Vo/D in the primary's form.
            ns = Require(physics::SecondaryTurns(np, vin, s.voltage / duty, r.regulation));
        }
        SWindingElectrical w = Secondary(side, names[i + 1], ns, s);
        SetCurrent(w, Require(physics::ForwardSecondaryCurrent(s.current, duty)));
        d.windings.push_back(std::move(w));
    }

    // The flux returns during the reset: as long as the on-time scaled by
    // Nr/Np with a reset winding, the on-time through the two diodes of the
    // double-switch forward, the off-time through a clamp otherwise.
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
            SetCurrent(reset, Require(physics::ForwardResetCurrent(im, duty, Ratio(reset.turns, np))));
            fall = duty * Ratio(reset.turns, np);
        }
        d.windings.push_back(std::move(reset));
    }

    d.operatingB = swing;
    d.maxB = core.material.br + swing;
    d.acFluxDensity = swing / 2.0;
    d.fluxSegments = Require(physics::UnipolarFlux(swing, duty, std::min(fall, 1.0 - duty)));
    return d;
}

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
    const int givenNp = r.GivenTurns(0);
    const double designB = (givenNp > 0 || r.GapPass()) ? 0.0 : RequestedFlux(r, core.material);
    const SMagneticCircuit circuit = DesignMagneticCircuit(lp, ipkDesign, givenNp, designB, r, core);
    if (circuit.unreachable)
    {
        outcome.Error(code::kSaturated);
    }
    const int np = CheckedTurns(circuit.turns);
    const double l = circuit.inductance;
    // The peak current follows the inductance the core really gives.
    const double ipk = Require(physics::FlybackPrimaryPeakCurrent(vin, duty, r.frequency, l));
    const double bpk = circuit.peakFlux * ipk / ipkDesign;

    SWindingElectrical primary = MakeWinding(names[0], EWindingRole::Primary, np, vin);
    SetCurrent(primary, Require(physics::FlybackPrimaryCurrent(ipk, duty)));
    primary.inductance = l;
    d.windings.push_back(std::move(primary));
    const SPrimarySide side{np, vin, l};

    const double designDischarge = 1.0 - duty - physics::kFlybackDwellFraction;
    double longestDischarge = 0.0;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        int ns = r.GivenTurns(i + 1);
        if (ns == 0)
        {
            ns = Require(
                physics::FlybackSecondaryTurns(np, vin, duty, s.voltage, designDischarge, r.regulation));
            // Rounding the turns up lengthens the discharge; one turn less
            // when that would leave discontinuous conduction.
            const double longer = Require(physics::FlybackDischargeFraction(
                vin, duty, s.voltage * (1.0 + r.regulation), Ratio(ns, np)));
            if (ns > 1 && longer > 1.0 - duty)
            {
                --ns;
            }
        }
        ns = CheckedTurns(ns);
        // The discharge of this secondary into its output (with the drop
        // allowance), kept inside the off-time.
        double discharge = Require(
            physics::FlybackDischargeFraction(vin, duty, s.voltage * (1.0 + r.regulation), Ratio(ns, np)));
        discharge = std::min(discharge, 1.0 - duty);
        longestDischarge = std::max(longestDischarge, discharge);
        SWindingElectrical w = Secondary(side, names[i + 1], ns, s);
        SetCurrent(w, Require(physics::FlybackSecondaryCurrent(s.current, duty, discharge)));
        d.windings.push_back(std::move(w));
    }
    AddIdleReset(d, r, names, side);

    d.operatingB = bpk;
    d.maxB = bpk;
    d.acFluxDensity = bpk / 2.0;
    d.gapMm = circuit.gapMm > 0.0 ? circuit.gapMm : kNoGapReportMm;
    d.fringing = circuit.fringing;
    d.fluxSegments = Require(physics::UnipolarFlux(bpk, duty, longestDischarge));
    return d;
}

} // namespace toroxa::engine
