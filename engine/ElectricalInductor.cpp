// Electrical design of the DC inductor (McLyman, Transformer and Inductor
// Design Handbook, 4th ed., ch. 8; Magnetics Inc., powder core design).

#include "engine/ElectricalDesign.h"

#include "engine/DesignLimits.h"
#include "engine/GapBound.h"
#include "physics/AirGap.h"
#include "physics/PowderRollOff.h"
#include "physics/Turns.h"

namespace toroxa::engine
{
namespace
{

// What to change when the inductance asked takes more turns than a winding
// can have; on a powder core, the share of its permeability the bias leaves.
std::string TooManyTurns(const SElectricalRequest& r, const SCoreModel& core, double peak, int turns)
{
    // For a core without powder material the reason stays empty, so only the remedy is returned.
    std::string why;
    if (core.material.powder != nullptr)
    {
        // A failed field or fraction reads as 0, so the message is still built.
        const double field = physics::MagnetisingField(turns, peak, core.le).ValueOr(0.0);
        const double share = physics::PermeabilityFraction(*core.material.powder, field).ValueOr(0.0);
        why = "at " + Figure(peak, 2) + " A peak " + core.material.name + " keeps " +
              PlainFigure(100.0 * share) + " % of its permeability on " + core.partNumber + ", so " +
              PlainFigure(r.inductance * 1e3) + " mH takes that many turns: ";
    }
    return why + "choose a larger core or ask a lower inductance or current";
}

} // namespace

SElectricalDesign DesignInductor(const SElectricalRequest& r, const SCoreModel& core, CDesignOutcome& outcome)
{
    SElectricalDesign d;
    const auto names = RecordNames(r);
    // Peak current is the DC plus half the ripple: 2 A with 1 A ripple gives 2.5 A.
    const double peak = r.dcCurrent + r.ripple / 2.0;
    const int given = r.GivenTurns(0);
    // With turns given or a gap pass, a flux density of 0 is handed on, so the circuit is not
    // designed to a flux density target.
    const double designB = (given > 0 || r.GapPass()) ? 0.0 : RequestedFlux(r, core.material);
    const SMagneticCircuit circuit = DesignMagneticCircuit(r.inductance, peak, given, designB, r, core);
    // Saturation records a warning and an error, but the design still goes on to fill in the
    // windings.
    if (circuit.unreachable)
    {
        outcome.Line(ELineKind::Warning, SaturatesBeforeInductance(core, r.inductance, peak));
        outcome.Error(code::kSaturated);
    }
    // The over-limit explanation is built only when the turns exceed kMaxRecordTurns.
    const int turns = CheckedTurns(
        circuit.turns, names.empty() ? std::string("Winding0") : names.front(),
        circuit.turns > kMaxRecordTurns ? TooManyTurns(r, core, peak, circuit.turns) : std::string());
    // Half the ripple swing: L·(ΔI/2)/(N·Ae).
    const double acFlux =
        Require(physics::PeakFluxFromCurrent(circuit.inductance, r.ripple / 2.0, turns, core.ae));
    // The voltage that drives the triangular ripple: L·ΔI over half a period.
    const double voltage = 2.0 * circuit.inductance * r.ripple * r.frequency;
    const physics::CWaveform current = Require(physics::InductorCurrent(r.dcCurrent, r.ripple));

    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SWindingElectrical w;
        w.name = names[i];
        w.role = EWindingRole::Inductor;
        // A winding with its own given turns keeps them, checked on their own; the others take the
        // designed count.
        w.turns = r.GivenTurns(i) > 0 ? CheckedTurns(r.GivenTurns(i), names[i], "give fewer turns") : turns;
        w.windingVoltage = voltage;
        SetCurrent(w, current);
        w.inductance = circuit.inductance;
        // A no-load inductance of 0 falls back to the biased inductance.
        w.noLoadInductance = circuit.noLoadInductance > 0.0 ? circuit.noLoadInductance : circuit.inductance;
        d.windings.push_back(std::move(w));
    }

    d.operatingB = circuit.peakFlux;
    d.maxB = circuit.peakFlux;
    d.acFluxDensity = acFlux;
    d.gapMm = circuit.gapMm > 0.0 ? circuit.gapMm : kNoGapMm;
    d.fringing = circuit.fringing;
    if (const std::string gap = SmallGapWarning(circuit); !gap.empty())
    {
        d.warnings.push_back(gap);
    }
    // The remedy follows the case: gap pass or given turns with a gap, then given turns on a
    // gapless core, then designed turns.
    JudgeGap(d, r, circuit, core,
             r.GapPass() || (given > 0 && !physics::IsGapless(r.gap)) ? "give a shorter gap"
             : given > 0 ? "give fewer turns or choose another core"
                         : "ask a higher flux density (fewer turns) or choose a core of larger cross-section",
             outcome);
    // Without ripple there is no flux swing, so no flux segments are set; otherwise the triangle
    // spans 2·acFlux peak to peak, rising for half the period.
    if (acFlux > 0.0)
    {
        d.fluxSegments = Require(physics::TriangleFlux(2.0 * acFlux, 0.5));
    }
    return d;
}

} // namespace toroxa::engine
