// Requests, their checks, the requested flux density, the area product and
// the inductive magnetic circuit shared by the flyback and the inductor.

#include "engine/ElectricalDesign.h"

#include "engine/DesignLimits.h"
#include "physics/AirGap.h"
#include "physics/AreaProduct.h"
#include "physics/Copper.h"
#include "physics/PhysicsConstants.h"
#include "physics/PowderRollOff.h"
#include "physics/Turns.h"
#include "physics/Validate.h"
#include "model/DesignKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>

namespace toroxa::engine
{

// The gap the reports write for "no gap" is no gap to the physics too.
static_assert(physics::IsGapless(kNoGapMm));

namespace
{

using physics::detail::IsFraction;
using physics::detail::IsNonNegative;
using physics::detail::IsPositive;

void RequireThat(bool condition, unsigned int statusCode = code::kInvalidData)
{
    if (!condition)
    {
        Fail(statusCode);
    }
}

// Refuses an input the design cannot take, with the reason the user reads.
// The reason is written only when the input is refused: every design checks
// its request, and writing the texts of the refusals it passes took longer
// than the checks.
template <class Reason>
requires std::is_invocable_r_v<std::string, Reason>
void RequireThat(bool condition, Reason&& reason, unsigned int statusCode = code::kInvalidData)
{
    if (!condition)
    {
        Fail(statusCode, std::forward<Reason>(reason)());
    }
}

// "<what> of <figure> <unit> asked: enter <wanted>": an input out of range.
std::string Asked(const std::string& what, double value, const std::string& unit, const std::string& wanted)
{
    return what + " of " + PlainFigure(value) + (unit.empty() ? "" : " " + unit) + " asked: enter " + wanted;
}

// The core gives the design no permeability: neither the part's AL nor the
// material's initial permeability is known.
std::string NoPermeability(const SCoreModel& core)
{
    return "the part " + core.partNumber + " in " + core.material.name +
           " has neither an AL value nor an initial permeability: enter the part's AL or the material's "
           "permeability in the catalogue";
}

template <class T> const T& SpecsAs(const CTransformerDesignSpecs& specs)
{
    const auto* typed = dynamic_cast<const T*>(&specs);
    if (typed == nullptr)
    {
        Fail(code::kInvalidComponent);
    }
    return *typed;
}

void FillSecondaries(SElectricalRequest& r, const std::vector<double>& voltages,
                     const std::vector<double>& currents)
{
    r.secondaries.clear();
    for (std::size_t i = 0; i < voltages.size(); ++i)
    {
        r.secondaries.push_back(SSecondarySpec{voltages[i], i < currents.size() ? currents[i] : 0.0});
    }
}

// Effective permeability of the core without gap: from the part's own
// ungapped AL when the catalogue holds one (a mated set's residual gap puts
// it well below the material's), else the material's initial permeability,
// else from whatever AL is known.
double Permeability(const SCoreModel& core)
{
    if (core.alFromTable && core.alUngapped > 0.0 && core.material.powder == nullptr)
    {
        // AL = µ0·µe·Ae/le with AL in nH, Ae in mm², le in mm.
        return core.alUngapped * 1e-9 * core.le * 1e-3 / (physics::kMu0 * core.ae * 1e-6);
    }
    if (core.material.permeability > 0.0)
    {
        return core.material.permeability;
    }
    if (core.alUngapped > 0.0)
    {
        // AL = µ0·µr·Ae/le with AL in nH, Ae in mm², le in mm.
        return core.alUngapped * 1e-9 * core.le * 1e-3 / (physics::kMu0 * core.ae * 1e-6);
    }
    return 0.0;
}

} // namespace

double UngappedAlOf(const SCoreModel& core)
{
    if (core.alUngapped > 0.0)
    {
        return core.alUngapped;
    }
    const double mu = Permeability(core);
    return mu > 0.0 ? physics::AlFromGeometry(core.ae, core.le, mu, 0.0).ValueOr(0.0) : 0.0;
}

double MagnetisingInductance(int turns, const SCoreModel& core)
{
    const double al = UngappedAlOf(core);
    return al > 0.0 ? physics::InductanceFromAl(turns, al).ValueOr(0.0) : 0.0;
}

double BiasedMagnetisingInductance(int turns, double voltSeconds, const SCoreModel& core, bool& saturates)
{
    saturates = false;
    const double unbiased = MagnetisingInductance(turns, core);
    if (core.material.powder == nullptr || !(unbiased > 0.0) || !(voltSeconds > 0.0))
    {
        return unbiased;
    }
    // L falls as its own current rises: iterate L = L0·µ(N·(V·t/L)/le)/µi from L0 down to
    // its upper fixed point. Without one the iteration falls towards L = 0: below a tenth
    // of µi (past the makers' curves) the core counts as saturated.
    constexpr int kMostSteps = 500;
    constexpr double kSettled = 1e-12;
    constexpr double kLeastFraction = 0.1;
    double lm = unbiased;
    for (int step = 0; step < kMostSteps && lm >= kLeastFraction * unbiased; ++step)
    {
        const double field = Require(physics::MagnetisingField(turns, voltSeconds / lm, core.le));
        const double next = unbiased * Require(physics::PermeabilityFraction(*core.material.powder, field));
        if (std::abs(next - lm) <= kSettled * unbiased)
        {
            saturates = next < kLeastFraction * unbiased;
            return next;
        }
        lm = next;
    }
    saturates = true;
    return std::max(lm, kLeastFraction * unbiased);
}

namespace
{

// The remedy of an inductive winding with more turns than a design can have.
constexpr std::string_view kInductiveTurnsRemedy =
    "choose a larger core or ask a lower inductance or current";

// The inductive winding of a request: the inductor's, else the flyback's primary.
std::string InductiveWinding(const SElectricalRequest& r)
{
    return r.kind == EDesignKind::Inductor ? "Winding0" : "P0";
}

SMagneticCircuit UngappedCircuit(double l, double current, int givenTurns, int atLeast,
                                 const SCoreModel& core, const std::string& winding)
{
    const double al = UngappedAlOf(core);
    if (!(al > 0.0))
    {
        Fail(code::kInvalidData, NoPermeability(core));
    }
    SMagneticCircuit c;
    c.turns =
        givenTurns > 0
            ? givenTurns
            : std::max(atLeast, RequireTurns(physics::TurnsFromAl(l, al), winding, kInductiveTurnsRemedy));
    c.inductance = Require(physics::InductanceFromAl(c.turns, al));
    c.peakFlux = Require(physics::PeakFluxFromCurrent(c.inductance, current, c.turns, core.ae));
    return c;
}

SMagneticCircuit PowderCircuit(double l, double current, int givenTurns, const SCoreModel& core,
                               const std::string& winding)
{
    const physics::SPowderMaterial& powder = *core.material.powder;
    const double al = UngappedAlOf(core);
    if (!(al > 0.0))
    {
        Fail(code::kInvalidData, NoPermeability(core));
    }
    SMagneticCircuit c;
    if (givenTurns > 0)
    {
        c.turns = givenTurns;
    }
    else
    {
        const auto turns = physics::PowderTurnsForInductance(powder, l, current, al, core.le);
        if (turns)
        {
            c.turns = turns.Value().turns;
        }
        else if (turns.Fault() == physics::PhysicsFault::Unreachable)
        {
            // The core saturates before it reaches L: wind for L at zero bias
            // and let the flux check report the saturation.
            c.turns = RequireTurns(physics::TurnsFromAl(l, al), winding, kInductiveTurnsRemedy);
            c.unreachable = true;
        }
        else
        {
            Fail(CodeOf(turns.Fault()));
        }
    }
    c.inductance = Require(physics::PowderInductance(powder, c.turns, current, al, core.le));
    c.noLoadInductance = Require(physics::InductanceFromAl(c.turns, al));
    c.peakFlux = Require(physics::PeakFluxFromCurrent(c.inductance, current, c.turns, core.ae));
    return c;
}

} // namespace

bool SElectricalRequest::GapPass() const
{
    return operatingB == 0.0 && fringing == 0.0 && acFluxDensity == 0.0 && std::isfinite(gap) &&
           !physics::IsGapless(gap);
}

namespace
{

// The model's kind of an engine's design kind (the forward's two topologies
// ask alike).
int ModelKind(EDesignKind kind)
{
    switch (kind)
    {
    case EDesignKind::Power:
        return kPowerTransformer;
    case EDesignKind::Forward:
        return kForwardSingleSwitch;
    case EDesignKind::Flyback:
        return kFlybackTransformer;
    case EDesignKind::Inductor:
        return kDcInductor;
    }
    return kDcInductor;
}

} // namespace

double SElectricalRequest::AskedRegulation() const
{
    return AsksRegulation(ModelKind(kind)) ? regulation : 0.0;
}

double SElectricalRequest::AskedRegulationShare() const
{
    return AskedRegulation() / 100.0;
}

FluxDensityField SElectricalRequest::AskedFluxField() const
{
    return FluxDensityFieldOf(ModelKind(kind));
}

std::size_t SElectricalRequest::RecordCount() const
{
    if (kind == EDesignKind::Inductor)
    {
        return inductorWindings;
    }
    return 1 + secondaries.size() + (resetWinding ? 1 : 0);
}

int SElectricalRequest::GivenTurns(std::size_t record) const
{
    return record < givenTurns.size() && givenTurns[record] > 0 ? givenTurns[record] : 0;
}

SElectricalRequest TransformerRequest(const CTransformerDesignSpecs& s, TRANSFORMER engineType)
{
    SElectricalRequest r;
    switch (engineType)
    {
    case POWER_TRANSFORMER:
    {
        const auto& p = SpecsAs<CPowerTransformerDesignSpecs>(s);
        r.kind = EDesignKind::Power;
        if (p.getWaveformType() == SINE_WAVEFORM)
        {
            r.waveform = physics::PowerWaveform::Sine;
        }
        else if (p.getWaveformType() == PULSE_WAVEFORM)
        {
            r.waveform = physics::PowerWaveform::Pulse;
        }
        else
        {
            Fail(code::kInvalidComponent);
        }
        // The requirements give each polarity's share (each switch's duty
        // cycle, 0.5 for a square wave); the engine works with the share of
        // the period in which the voltage is applied. The sine ignores it.
        r.duty = r.waveform == physics::PowerWaveform::Pulse ? 2.0 * p.getDutyCycle() : p.getDutyCycle();
        FillSecondaries(r, s.getSecondaryVoltages(), p.getSecondaryCurrents());
        break;
    }
    case FORWARD_TRANSFORMER:
    {
        const auto& f = SpecsAs<CForwardTransformerDesignSpecs>(s);
        r.kind = EDesignKind::Forward;
        if (f.getTopology() == SINGLE_SWITCH_FORWARD)
        {
            r.topology = physics::ForwardTopology::SingleSwitch;
        }
        else if (f.getTopology() == DOUBLE_SWITCH_FORWARD)
        {
            r.topology = physics::ForwardTopology::DoubleSwitch;
        }
        else
        {
            Fail(code::kInvalidComponent);
        }
        r.resetWinding = f.getResetWindingPresent();
        r.duty = f.getMaxDutyCycle();
        r.acFluxDensity = f.getACFluxDensity();
        FillSecondaries(r, s.getSecondaryVoltages(), f.getSecondaryCurrents());
        break;
    }
    case FLYBACK_TRANSFORMER:
    {
        const auto& f = SpecsAs<CFlybackTransformerDesignSpecs>(s);
        r.kind = EDesignKind::Flyback;
        r.duty = f.getDutyCycle();
        r.gap = f.getGapLength();
        r.fringing = f.getFringingFluxFactor();
        r.maxB = f.getMaxB();
        r.acFluxDensity = f.getACFluxDensity();
        FillSecondaries(r, s.getSecondaryVoltages(), f.getSecondaryCurrents());
        break;
    }
    default:
        Fail(code::kInvalidComponent);
    }
    r.frequency = s.getFrequency();
    r.power = s.getPower();
    r.primaryVoltage = s.getPrimaryVoltage();
    r.efficiency = s.getEfficiency();
    r.regulation = s.getRegulation();
    r.currentDensity = s.getCurrentDensity();
    r.utilisation = s.getUtilFactor();
    r.operatingB = s.getOperatingFluxDensity();
    return r;
}

SElectricalRequest InductorRequest(const CInductorDesignSpecs& s)
{
    SElectricalRequest r;
    r.kind = EDesignKind::Inductor;
    r.frequency = s.getFrequency();
    r.inductance = s.getInductance();
    r.dcCurrent = s.getDCCurrent();
    r.ripple = s.getACCurrent();
    r.currentDensity = s.getCurrentDensity();
    r.utilisation = s.getUtilFactor();
    r.operatingB = s.getOperatingFluxDensity();
    r.maxB = s.getMaxB();
    r.acFluxDensity = s.getACFluxDensity();
    r.gap = s.getGap();
    r.fringing = s.getfringingCoeff();
    return r;
}

void ValidateRequest(const SElectricalRequest& r, bool needsCurrentDensity)
{
    RequireThat(IsPositive(r.frequency),
                [&] { return Asked("frequency", r.frequency, "Hz", "one above 0"); });
    if (needsCurrentDensity)
    {
        RequireThat(IsPositive(r.currentDensity),
                    [&] { return Asked("current density", r.currentDensity, "A/mm²", "one above 0"); });
    }
    if (r.kind == EDesignKind::Inductor)
    {
        RequireThat(IsPositive(r.inductance),
                    [&] { return Asked("inductance", r.inductance, "H", "one above 0"); });
        RequireThat(IsNonNegative(r.dcCurrent),
                    [&] { return Asked("DC current", r.dcCurrent, "A", "0 or more"); });
        RequireThat(IsNonNegative(r.ripple),
                    [&] { return Asked("ripple current", r.ripple, "A", "0 or more"); });
        RequireThat(r.dcCurrent + r.ripple / 2.0 > 0.0,
                    [] {
                        return std::string(
                            "no current asked (DC 0 A, ripple 0 A): enter a DC or a ripple current above 0");
                    });
        return;
    }
    RequireThat(IsPositive(r.power), [&] { return Asked("output power", r.power, "W", "one above 0"); });
    RequireThat(IsPositive(r.primaryVoltage),
                [&] { return Asked("input voltage", r.primaryVoltage, "V", "one above 0"); });
    RequireThat(
        IsFraction(r.efficiency),
        [&] { return Asked("efficiency", 100.0 * r.efficiency, "%", "one above 0 % and at most 100 %"); });
    RequireThat(IsNonNegative(r.regulation) && r.regulation < 100.0,
                [&] { return Asked("regulation", r.regulation, "%", "one from 0 % up to below 100 %"); });
    const bool pulse = r.kind == EDesignKind::Power && r.waveform == physics::PowerWaveform::Pulse;
    const bool usesDuty = r.kind != EDesignKind::Power || pulse;
    if (usesDuty)
    {
        // A pulse's duty cycle is each switch's share, half the share the engine works with.
        RequireThat(IsFraction(r.duty),
                    [&]
                    {
                        return pulse ? Asked("duty cycle", 50.0 * r.duty, "% per switch",
                                             "one above 0 % and at most 50 %")
                                     : Asked("duty cycle", 100.0 * r.duty, "%",
                                             "one above 0 % and below 100 %");
                    });
    }
    if (r.kind == EDesignKind::Forward)
    {
        RequireThat(r.duty < 1.0,
                    [&] { return Asked("maximum duty cycle", 100.0 * r.duty, "%", "one below 100 %"); });
        // The double switch resets through its two clamp diodes in a time
        // equal to the on-time; a reset winding resets in D·Nr/Np, which
        // the reset current checks once the turns are known.
        RequireThat(r.topology != physics::ForwardTopology::DoubleSwitch || r.duty <= 0.5,
                    [&]
                    {
                        return Asked(
                            "maximum duty cycle", 100.0 * r.duty, "%",
                            "at most 50 %: the two-switch forward resets through its clamp diodes in "
                            "as long as it was on");
                    });
    }
    if (r.kind == EDesignKind::Flyback)
    {
        RequireThat(r.duty + physics::kFlybackDwellFraction < 1.0,
                    [&]
                    {
                        return Asked("duty cycle", 100.0 * r.duty, "%",
                                     "one below " +
                                         PlainFigure(100.0 * (1.0 - physics::kFlybackDwellFraction)) +
                                         " %: the secondary discharges and the core rests (" +
                                         PlainFigure(100.0 * physics::kFlybackDwellFraction) +
                                         " % of the period) in what the switch leaves of it");
                    });
    }
    if (r.secondaries.empty())
    {
        Fail(code::kPowerMismatch, "no output asked: enter at least one output voltage and current");
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        const SSecondarySpec& s = r.secondaries[i];
        const auto output = [i] { return "output S" + std::to_string(i) + ": "; };
        RequireThat(IsPositive(s.voltage),
                    [&] { return output() + Asked("voltage", s.voltage, "V", "one above 0"); });
        RequireThat(IsNonNegative(s.current),
                    [&] { return output() + Asked("current", s.current, "A", "0 or more"); });
        sum += s.voltage * s.current;
    }
    if (!(std::abs(sum - r.power) <= kPowerBalanceTolerance * r.power))
    {
        Fail(code::kPowerMismatch, "the outputs take " + PlainFigure(sum) +
                                       " W (the sum of voltage × current) where " + PlainFigure(r.power) +
                                       " W of output power is asked: make the power and the outputs agree");
    }
}

double RequestedFlux(const SElectricalRequest& r, const SMaterialModel& m)
{
    const bool forward = r.kind == EDesignKind::Forward;
    const double limit = forward ? m.bMax - m.br : m.bMax;
    double b = 0.0;
    if (r.AskedFluxField() == FluxDensityField::Maximum)
    {
        const bool maxFirst = r.fluxSource == EFluxSource::MaxBFirst;
        const double first = maxFirst ? r.maxB : r.operatingB;
        const double second = maxFirst ? r.operatingB : r.maxB;
        b = IsPositive(first) ? first : (IsPositive(second) ? second : 0.0);
    }
    else
    {
        b = IsPositive(r.operatingB) ? r.operatingB : 0.0;
    }
    if (b == 0.0)
    {
        b = kDefaultFluxShare * limit;
    }
    if (!(limit > 0.0))
    {
        Fail(code::kFluxAboveBMax, "the material " + m.name + " has no saturation flux density" +
                                       (forward ? " above its remanence" : "") +
                                       ": enter its BMax in the catalogue or choose another material");
    }
    if (!IsPositive(b) || b > limit * (1.0 + 1e-12))
    {
        const std::string allowed =
            forward ? Figure(limit, 3) + " T that " + m.name + " allows a forward's unipolar swing (BMax " +
                          Figure(m.bMax, 3) + " T less Br " + Figure(m.br, 3) + " T)"
                    : Figure(limit, 3) + " T at which " + m.name + " saturates (BMax)";
        Fail(code::kFluxAboveBMax, "flux density " + Figure(b, 3) + " T asked above the " + allowed +
                                       ": ask at most " + Figure(limit, 3) +
                                       " T or choose a material that saturates higher");
    }
    return b;
}

double RequiredAreaProductCm4(const SElectricalRequest& r, const SMaterialModel& m)
{
    if (!IsFraction(r.utilisation))
    {
        Fail(code::kInvalidData,
             Asked("window utilisation", r.utilisation, "", "a share above 0 and at most 1"));
    }
    const double b = RequestedFlux(r, m);
    switch (r.kind)
    {
    case EDesignKind::Power:
        return Require(physics::PowerAreaProductCm4(r.waveform, r.power, r.efficiency, r.duty, b,
                                                    r.currentDensity, r.utilisation, r.frequency));
    case EDesignKind::Forward:
        return Require(physics::ForwardAreaProductCm4(r.power, r.efficiency, r.duty, b, r.currentDensity,
                                                      r.utilisation, r.frequency));
    case EDesignKind::Flyback:
    {
        const double lp = Require(
            physics::FlybackPrimaryInductance(r.power, r.primaryVoltage, r.duty, r.frequency, r.efficiency));
        const double ipk =
            Require(physics::FlybackPrimaryPeakCurrent(r.primaryVoltage, r.duty, r.frequency, lp));
        const double iprms = ipk * std::sqrt(r.duty / 3.0);
        const double d2 = 1.0 - r.duty - physics::kFlybackDwellFraction;
        double referred = 0.0;
        for (const SSecondarySpec& s : r.secondaries)
        {
            // Ns/Np from the volt-seconds balance; secondary RMS of its triangle.
            const double ratio = s.voltage * d2 / (r.primaryVoltage * r.duty);
            referred += ratio * (2.0 * s.current / d2) * std::sqrt(d2 / 3.0);
        }
        return Require(
            physics::FlybackAreaProductCm4(lp, ipk, iprms, referred, b, r.currentDensity, r.utilisation));
    }
    case EDesignKind::Inductor:
    {
        const double ipk = r.dcCurrent + r.ripple / 2.0;
        const double irms = std::sqrt(r.dcCurrent * r.dcCurrent + r.ripple * r.ripple / 12.0);
        return Require(
            physics::InductorAreaProductCm4(r.inductance, ipk, irms, b, r.currentDensity, r.utilisation));
    }
    }
    Fail(code::kInvalidComponent);
}

std::vector<std::string> RecordNames(const SElectricalRequest& r)
{
    std::vector<std::string> names;
    if (r.kind == EDesignKind::Inductor)
    {
        for (std::size_t i = 0; i < r.inductorWindings; ++i)
        {
            names.push_back("Winding" + std::to_string(i));
        }
        return names;
    }
    names.emplace_back("P0");
    for (std::size_t i = 0; i < r.secondaries.size(); ++i)
    {
        names.push_back("S" + std::to_string(i));
    }
    if (r.resetWinding)
    {
        names.emplace_back("RESET");
    }
    return names;
}

SMagneticCircuit DesignMagneticCircuit(double l, double current, int givenTurns, double designFluxT,
                                       const SElectricalRequest& r, const SCoreModel& core)
{
    if (core.material.powder != nullptr)
    {
        return PowderCircuit(l, current, givenTurns, core, InductiveWinding(r));
    }
    if (core.toroid)
    {
        return UngappedCircuit(l, current, givenTurns, 0, core,
                               InductiveWinding(r)); // a ferrite toroid has no gap
    }
    const double mu = Permeability(core);
    if (!(mu > 0.0))
    {
        Fail(code::kInvalidData, NoPermeability(core));
    }
    const double g = core.gapWindowHeight;
    const bool round = core.roundLeg;
    const double ag = core.gapArea;
    const double post = core.gapLegDiameter;
    const physics::CFringingScale* scale = &core.fringingScale;
    SMagneticCircuit c;
    if (r.GapPass())
    {
        c.gapMm = r.gap;
        c.turns = givenTurns > 0
                      ? givenTurns
                      : RequireTurns(physics::TurnsForInductanceWithGap(l, c.gapMm, core.ae, core.le, mu, g,
                                                                        round, ag, post, scale),
                                     InductiveWinding(r), kInductiveTurnsRemedy);
    }
    else if (givenTurns > 0 && std::isfinite(r.gap) && !physics::IsGapless(r.gap))
    {
        c.gapMm = r.gap;
        c.turns = givenTurns;
    }
    else
    {
        const auto gapFor = [&](int turns)
        { return physics::GapForInductance(l, turns, core.ae, core.le, mu, g, round, ag, post, scale); };
        c.turns = givenTurns > 0 ? givenTurns
                                 : RequireTurns(physics::TurnsForPeakFlux(l, current, designFluxT, core.ae),
                                                InductiveWinding(r), kInductiveTurnsRemedy);
        if (givenTurns == 0)
        {
            // Fewer turns than the ungapped core needs for L: the turns of its
            // AL (rounded up), and a gap takes the excess away, so that the
            // inductance is L and no more.
            const double al = UngappedAlOf(core);
            c.turns = al > 0.0 ? std::max(c.turns, RequireTurns(physics::TurnsFromAl(l, al),
                                                                InductiveWinding(r), kInductiveTurnsRemedy))
                               : c.turns;
        }
        auto gap = gapFor(c.turns);
        if (givenTurns == 0)
        {
            // A gap that can be ground: more turns (a lower flux density) until
            // it reaches the least practical gap. Without fringing the gap
            // grows as µ0·N²·Ae/L − le/µe; the fringing only widens it, so
            // the turns of that estimate are the most to try.
            const double needed =
                kLeastGroundGapMm * 1e-3 * (ag > 0.0 ? core.ae / ag : 1.0) + core.le * 1e-3 / mu;
            const double most = std::ceil(std::sqrt(needed * l / (physics::kMu0 * core.ae * 1e-6))) + 1.0;
            const int mostTurns = static_cast<int>(std::min(most, static_cast<double>(kMaxRecordTurns)));
            while ((!gap || gap.Value().gapMm < kLeastGroundGapMm) && c.turns < mostTurns)
            {
                ++c.turns;
                gap = gapFor(c.turns);
            }
        }
        if (!gap)
        {
            if (gap.Fault() != physics::PhysicsFault::Unreachable)
            {
                Fail(CodeOf(gap.Fault()));
            }
            // The core without a gap gives no more than L: no gap, turns from AL.
            return UngappedCircuit(l, current, givenTurns, c.turns, core, InductiveWinding(r));
        }
        c.gapMm = gap.Value().gapMm;
    }
    c.fringing = Require(physics::FringingFactor(c.gapMm, ag > 0.0 ? ag : core.ae, g, round, post, scale));
    c.inductance =
        Require(physics::GappedInductance(c.turns, c.gapMm, core.ae, core.le, mu, g, round, ag, post, scale));
    c.peakFlux = Require(physics::FluxDensityWithGap(c.turns, current, c.gapMm, core.ae, core.le, mu, g,
                                                     round, ag, post, scale));
    return c;
}

std::string SaturatesBeforeInductance(const SCoreModel& core, double inductance, double current)
{
    return core.material.name + " on " + core.partNumber + " cannot hold " + PlainFigure(inductance * 1e3) +
           " mH at " + Figure(current, 2) +
           " A peak: beyond some turns more turns only bias the core harder (it saturates): choose a larger "
           "core or ask a lower inductance or current";
}

std::string SmallGapWarning(const SMagneticCircuit& c)
{
    if (!(c.gapMm > 0.0) || physics::IsGapless(c.gapMm) || !(c.gapMm < kLeastGroundGapMm))
    {
        return {};
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "Gap %.3f mm with %d turns is below the least practical ground gap of %.2g mm: wind more "
                  "turns (a lower flux density) or choose another core.",
                  c.gapMm, c.turns, kLeastGroundGapMm);
    return text;
}

void SetCurrent(SWindingElectrical& w, physics::CWaveform current)
{
    w.current = std::move(current);
    w.peakCurrent = w.current.Peak();
    w.rmsCurrent = w.current.Rms();
    w.harmonics = w.current.Harmonics();
}

int RequireTurns(const physics::Result<int>& turns, const std::string& winding, std::string_view remedy)
{
    if (!turns && turns.Fault() == physics::PhysicsFault::Unreachable)
    {
        Fail(code::kInvalidData, "winding " + winding + " needs more than " +
                                     std::to_string(physics::kMaxTurns) + " turns: " + std::string(remedy));
    }
    return Require(turns);
}

int CheckedTurns(int turns, const std::string& winding, std::string_view remedy)
{
    RequireThat(turns >= 1);
    if (turns > kMaxRecordTurns)
    {
        Fail(code::kInvalidData, "winding " + winding + " needs " + std::to_string(turns) +
                                     " turns, more than the " + std::to_string(kMaxRecordTurns) +
                                     " a winding can have: " + std::string(remedy));
    }
    return turns;
}

SElectricalDesign DesignElectrical(const SElectricalRequest& r, const SCoreModel& core,
                                   CDesignOutcome& outcome)
{
    SElectricalDesign design;
    switch (r.kind)
    {
    case EDesignKind::Power:
        design = DesignPower(r, core, outcome);
        break;
    case EDesignKind::Forward:
        design = DesignForward(r, core, outcome);
        break;
    case EDesignKind::Flyback:
        design = DesignFlyback(r, core, outcome);
        break;
    case EDesignKind::Inductor:
        design = DesignInductor(r, core, outcome);
        break;
    }
    design.kind = r.kind;
    design.frequency = r.frequency;
    const double rho = Require(physics::CopperResistivity(physics::kAmbientTemperatureC));
    design.skinDepthMm = Require(physics::SkinDepthMm(r.frequency, rho));
    if (design.maxB > core.material.bMax)
    {
        outcome.Line(ELineKind::Warning, "peak flux density " + Figure(design.maxB, 3) + " T above the " +
                                             Figure(core.material.bMax, 3) + " T at which " +
                                             core.material.name + " saturates (BMax) on " + core.partNumber +
                                             ": wind more turns, widen the gap or choose a larger core");
        outcome.Error(code::kSaturated);
    }
    for (const std::string& line : design.warnings)
    {
        outcome.Line(ELineKind::Warning, line);
    }
    if (!r.resultLinesLeft)
    {
        for (const std::string& line : design.notes)
        {
            outcome.Line(ELineKind::Info, line);
        }
    }
    // One rule for every kind: an output outside what was asked is no
    // success, on the turns the design chose or on turns given.
    design.errorBesideOutputs = outcome.ErrorCode();
    if (design.outputsMissed)
    {
        outcome.Error(code::kInvalidData);
    }
    return design;
}

bool FaultsOnlyInOutputs(const SElectricalDesign& design, const CDesignOutcome& outcome)
{
    return outcome.ErrorCode() == 0 || (design.outputsMissed && design.errorBesideOutputs == 0 &&
                                        outcome.ErrorCode() == code::kInvalidData);
}

} // namespace toroxa::engine
