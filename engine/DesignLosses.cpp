#include "engine/DesignLosses.h"

#include "engine/DesignLimits.h"

#include "physics/Copper.h"
#include "physics/CoreLoss.h"
#include "physics/Parasitics.h"
#include "physics/PhysicsConstants.h"
#include "physics/Thermal.h"
#include "physics/Validate.h"
#include "physics/WindingResistance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace toroxa::engine
{
namespace
{

using physics::detail::IsPositive;

// Resistance model of a laid-out winding at a skin depth: round wire by the
// exact skin effect and its proximity loss (Ferreira 1994), foil by Dowell
// 1966, multistrand strand by strand in the round-wire model (Sullivan 1999).
physics::SDowellWinding DowellOf(const SWindingBuild& w, double skinDepth, double portionLayers)
{
    const SConductor& c = w.conductor;
    const double layers = portionLayers > 0.0 ? portionLayers : std::max(1, w.layout.layers);
    switch (c.kind)
    {
    case MULTISTRAND:
        return Require(physics::MultistrandWinding(
            c.bareDiameter, static_cast<int>(std::min(c.strands, 1000000U)),
            std::max(1, w.layout.turnsPerLayer), w.windingLength, layers, skinDepth));
    case FOIL:
        return physics::SDowellWinding{
            Require(physics::FoilPenetration(c.foilThickness, c.foilWidth, w.windingLength, skinDepth)),
            layers};
    default:
        return Require(physics::RoundWireWinding(c.bareDiameter, std::max(1, w.layout.turnsPerLayer),
                                                 w.windingLength, layers, skinDepth));
    }
}

// Windings whose currents flow at the same time: the transformer's primary
// and secondaries (a forward's reset winding conducts alone, a flyback's
// windings one after the other), an inductor's single winding.
std::vector<std::vector<std::size_t>> ConductionGroups(const SElectricalDesign& design)
{
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> together;
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        const EWindingRole role = design.windings[i].role;
        const bool alone = design.kind == EDesignKind::Flyback || design.kind == EDesignKind::Inductor ||
                           role == EWindingRole::Reset;
        if (alone)
        {
            groups.push_back({i});
        }
        else
        {
            together.push_back(i);
        }
    }
    if (!together.empty())
    {
        groups.push_back(std::move(together));
    }
    return groups;
}

bool InGroup(const std::vector<std::size_t>& group, std::size_t i)
{
    return std::find(group.begin(), group.end(), i) != group.end();
}

// Ampere-turns of each section of a group, the primary side positive and the
// secondaries negative, scaled so that the group's MMF returns to zero
// outside the stack (the ideal transformer's balance).
std::vector<double> SectionAmpereTurns(const SElectricalDesign& design, const SBuildResult& build,
                                       const std::vector<std::size_t>& group)
{
    double forward = 0.0;
    double back = 0.0;
    std::vector<double> at(build.sections.size(), 0.0);
    for (std::size_t k = 0; k < build.sections.size(); ++k)
    {
        const SSectionBuild& b = build.sections[k];
        if (!InGroup(group, b.winding))
        {
            continue;
        }
        at[k] = b.turns * design.windings[b.winding].rmsCurrent;
        (design.windings[b.winding].role == EWindingRole::Secondary ? back : forward) += at[k];
    }
    const double scale = forward > 0.0 && back > 0.0 ? forward / back : 1.0;
    for (std::size_t k = 0; k < build.sections.size(); ++k)
    {
        if (InGroup(group, build.sections[k].winding) &&
            design.windings[build.sections[k].winding].role == EWindingRole::Secondary)
        {
            at[k] = -at[k] * scale;
        }
    }
    return at;
}

// Dowell's layer count per winding from the MMF diagram of a split stack: a
// layer whose sides carry the MMFs a·ΔF and b·ΔF (ΔF its own ampere-turns,
// b = a + 1) loses Fr = Δ·[ς1 + 2ab·(ς1 − 2ς2)] (Dowell 1966, one layer), so
// a winding whose layers average ab has Dowell's m² = 1 + 3·mean(ab) (m
// layers from a zero of the MMF give mean(ab) = (m² − 1)/3). 0 for windings
// without a split (their own layer count holds).
std::vector<double> PortionLayers(const SElectricalDesign& design, const SBuildResult& build)
{
    std::vector<double> layers(design.windings.size(), 0.0);
    if (!build.split)
    {
        return layers;
    }
    std::vector<double> sum(design.windings.size(), 0.0);
    std::vector<double> count(design.windings.size(), 0.0);
    for (const auto& group : ConductionGroups(design))
    {
        const std::vector<double> at = SectionAmpereTurns(design, build, group);
        double mmf = 0.0;
        for (std::size_t k = 0; k < build.sections.size(); ++k)
        {
            const SSectionBuild& b = build.sections[k];
            const int p = std::max(1, b.layout.layers);
            if (at[k] == 0.0)
            {
                continue;
            }
            const double step = at[k] / p;
            for (int j = 0; j < p; ++j)
            {
                const double a = mmf / step + j;
                sum[b.winding] += a * (a + 1.0);
                count[b.winding] += 1.0;
            }
            mmf += at[k];
        }
    }
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        if (count[i] > 0.0)
        {
            layers[i] = std::sqrt(std::max(0.25, 1.0 + 3.0 * sum[i] / count[i]));
        }
    }
    return layers;
}

struct SCopperState
{
    std::vector<SWindingLosses> windings;
    double total = 0.0;
};

// Copper losses with the copper at temperatureC.
SCopperState CopperAt(double temperatureC, const SElectricalDesign& design, const SBuildResult& build,
                      const std::vector<double>& portionLayers)
{
    const double rho = Require(physics::CopperResistivity(temperatureC));
    const double skin = Require(physics::SkinDepthMm(design.frequency, rho));
    SCopperState state;
    state.windings.resize(design.windings.size());
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        const SWindingElectrical& e = design.windings[i];
        const SWindingBuild& w = build.windings[i];
        SWindingLosses& l = state.windings[i];
        l.dcResistance = Require(physics::DcResistance(rho, w.length, w.conductor.copperArea));
        double factor = 1.0;
        if (w.laidOut && w.windingLength > 0.0)
        {
            factor =
                Require(physics::HarmonicResistanceFactor(e.harmonics, DowellOf(w, skin, portionLayers[i])));
        }
        l.resistance = l.dcResistance * factor;
        l.loss = Require(physics::CopperLoss(e.rmsCurrent, l.resistance));
        l.drop = e.rmsCurrent * l.resistance;
        state.total += l.loss;
    }
    return state;
}

double Distance(const SWindingBuild& inner, const SWindingBuild& outer)
{
    return std::max(0.0, outer.offset - (inner.offset + inner.build));
}

// Leakage inductance of each transformer winding (McLyman, ch. 17): the
// primary against the secondaries as one group, every other winding against
// the primary, each referred to the winding itself.
void AddLeakage(SLossResult& result, const SElectricalDesign& design, const SBuildResult& build)
{
    if (design.kind == EDesignKind::Inductor || design.windings.size() < 2)
    {
        return;
    }
    const SWindingBuild& p = build.windings.front();
    double secondaryBuild = 0.0;
    double meanTurn = p.meanTurnLength;
    double length = p.windingLength;
    int counted = 1;
    double nearest = -1.0;
    for (std::size_t i = 1; i < design.windings.size(); ++i)
    {
        const SWindingBuild& s = build.windings[i];
        if (design.windings[i].role != EWindingRole::Secondary)
        {
            continue;
        }
        secondaryBuild += s.build;
        meanTurn += s.meanTurnLength;
        length += s.windingLength;
        ++counted;
        const double gap = s.offset > p.offset ? Distance(p, s) : Distance(s, p);
        nearest = nearest < 0.0 ? gap : std::min(nearest, gap);
    }
    meanTurn /= counted;
    length /= counted;
    if (IsPositive(length) && nearest >= 0.0)
    {
        result.windings.front().leakage =
            physics::LeakageInductance(design.windings.front().turns, meanTurn, p.build + secondaryBuild,
                                       nearest, length)
                .ValueOr(0.0);
    }
    for (std::size_t i = 1; i < design.windings.size(); ++i)
    {
        const SWindingBuild& s = build.windings[i];
        const double gap = s.offset > p.offset ? Distance(p, s) : Distance(s, p);
        const double pairLength = (p.windingLength + s.windingLength) / 2.0;
        if (!IsPositive(pairLength))
        {
            continue;
        }
        result.windings[i].leakage =
            physics::LeakageInductance(design.windings[i].turns, (p.meanTurnLength + s.meanTurnLength) / 2.0,
                                       p.build + s.build, gap, pairLength)
                .ValueOr(0.0);
    }
}

// Leakage of a split stack from its MMF diagram (energy method, e.g.
// Hurley & Wölfle 2013, ch. 6): ½·L·I² = ½·µ0·(MLT/bw)·∫F²dx across the
// build, F linear through a section's build and constant across the space
// between sections. Primary: the primary's group referred to the primary;
// a secondary: that, referred to its own turns.
void AddSplitLeakage(SLossResult& result, const SElectricalDesign& design, const SBuildResult& build)
{
    if (design.kind == EDesignKind::Inductor || design.windings.size() < 2)
    {
        return;
    }
    const double ip = design.windings.front().rmsCurrent;
    if (!(ip > 0.0))
    {
        return;
    }
    for (const auto& group : ConductionGroups(design))
    {
        if (!InGroup(group, 0) || group.size() < 2)
        {
            continue;
        }
        const std::vector<double> at = SectionAmpereTurns(design, build, group);
        double mmf = 0.0;
        double integral = 0.0; // A²·mm
        double turnLength = 0.0;
        double length = 0.0;
        double weight = 0.0;
        for (std::size_t k = 0; k < build.sections.size(); ++k)
        {
            const SSectionBuild& b = build.sections[k];
            const double next = mmf + at[k];
            integral += b.build * (mmf * mmf + mmf * next + next * next) / 3.0;
            if (k + 1 < build.sections.size())
            {
                integral += b.separationAfter * next * next;
            }
            if (InGroup(group, b.winding))
            {
                turnLength += b.meanTurnLength * b.build;
                length += build.windings[b.winding].windingLength * b.build;
                weight += b.build;
            }
            mmf = next;
        }
        if (!(weight > 0.0) || !(length > 0.0))
        {
            continue;
        }
        const double mlt = turnLength / weight;
        const double bw = length / weight;
        // µ0·MLT·∫(F/Ip)²dx/bw, mm → m once.
        const double lp = physics::kMu0 * mlt * integral / (ip * ip) / bw * 1e-3;
        const double np = design.windings.front().turns;
        for (const std::size_t i : group)
        {
            const double ratio = design.windings[i].turns / np;
            result.windings[i].leakage = i == 0 ? lp : lp * ratio * ratio;
        }
    }
}

// Self-capacitance of a split winding: its sections in series, each with its
// layers' capacitance (energy method) seeing 1/k of the winding voltage, and
// the faces of consecutive sections of the winding across what lies between
// them, also 1/k of the voltage apart: C = Σ C_section/k² + Σ C_between/k².
double SplitCapacitance(std::size_t i, const SBuildResult& build, double er)
{
    const SWindingBuild& w = build.windings[i];
    std::vector<const SSectionBuild*> own;
    for (const SSectionBuild& b : build.sections)
    {
        if (b.winding == i && b.laidOut)
        {
            own.push_back(&b);
        }
    }
    const double k = static_cast<double>(own.size());
    double c = 0.0;
    for (std::size_t s = 0; s < own.size(); ++s)
    {
        const SSectionBuild& b = *own[s];
        if (b.layout.layers >= 2)
        {
            const auto spacing = physics::LayerSpacing(
                b.layout.insulation.totalMm, w.conductor.insulatedDiameter, w.conductor.bareDiameter);
            if (spacing && IsPositive(spacing.Value()))
            {
                const auto layer =
                    physics::LayerCapacitance(er, b.meanTurnLength, w.windingLength, spacing.Value());
                if (layer)
                {
                    c += physics::WindingCapacitance(layer.Value(), b.layout.layers).ValueOr(0.0) / (k * k);
                }
            }
        }
        if (s + 1 < own.size())
        {
            const double gap = own[s + 1]->offset - (b.offset + b.build);
            const double mlt = 0.5 * (b.meanTurnLength + own[s + 1]->meanTurnLength);
            if (IsPositive(gap))
            {
                c += physics::LayerCapacitance(er, mlt, w.windingLength, gap).ValueOr(0.0) / (k * k);
            }
        }
    }
    return c;
}

// Self-capacitance from the layers (energy method) with the insulation's
// permittivity.
void AddCapacitance(SLossResult& result, const SBuildResult& build,
                    const std::vector<SWindingRequest>& requests)
{
    for (std::size_t i = 0; i < build.windings.size(); ++i)
    {
        const SWindingBuild& w = build.windings[i];
        const double er = physics::RelativePermittivity(requests[i].insulation.GetMaterialName());
        const bool sections = std::count_if(build.sections.begin(), build.sections.end(),
                                            [i](const SSectionBuild& b) { return b.winding == i; }) > 1;
        if (sections)
        {
            result.windings[i].capacitance = w.laidOut ? SplitCapacitance(i, build, er) : 0.0;
            continue;
        }
        if (!w.laidOut || w.layout.layers < 2)
        {
            continue;
        }
        const auto spacing = physics::LayerSpacing(w.layout.insulation.totalMm, w.conductor.insulatedDiameter,
                                                   w.conductor.bareDiameter);
        if (!spacing || !IsPositive(spacing.Value()))
        {
            continue;
        }
        const auto layer = physics::LayerCapacitance(er, w.meanTurnLength, w.windingLength, spacing.Value());
        if (layer)
        {
            result.windings[i].capacitance =
                physics::WindingCapacitance(layer.Value(), w.layout.layers).ValueOr(0.0);
        }
    }
}

std::string FrequencyText(double hz)
{
    if (hz < 1e3)
    {
        return Figure(hz, 0) + " Hz";
    }
    if (hz < 1e6)
    {
        return Figure(hz / 1e3, hz < 1e4 ? 1 : 0) + " kHz";
    }
    return Figure(hz / 1e6, 2) + " MHz";
}

std::string FluxText(double tesla)
{
    return tesla < 1.0 ? Figure(tesla * 1e3, tesla < 0.01 ? 1 : 0) + " mT" : Figure(tesla, 2) + " T";
}

/// The output line of a core loss taken beyond the material's curves.
void SayExtrapolated(const SCoreModel& core, std::span<const physics::SLossCurve> curves, double peakB,
                     double frequency, CDesignOutcome& outcome)
{
    const auto extent = physics::LossDataExtent(curves);
    if (!extent)
    {
        return;
    }
    const auto& e = extent.Value();
    outcome.Line(ELineKind::Warning, "core loss extrapolated beyond the loss data of " + core.material.name +
                                         ": " + FrequencyText(frequency) + ", " + FluxText(peakB) +
                                         " lies outside its curves (" + FrequencyText(e.lowestFrequencyHz) +
                                         " to " + FrequencyText(e.highestFrequencyHz) + ", " +
                                         FluxText(e.lowestFluxT) + " to " + FluxText(e.highestFluxT) +
                                         "); the value continues the curves' last measured slopes");
}

// The peak flux density the loss curves are read at (the iGSE's ΔB/2).
double PeakFlux(const SElectricalDesign& design)
{
    return design.sineFlux ? design.sinePeakB : physics::FluxSwing(design.fluxSegments) / 2.0;
}

} // namespace

double CoreLoss(const SElectricalDesign& design, const SCoreModel& core, CDesignOutcome& outcome)
{
    const auto curves = LossCurves(core.material);
    physics::Result<double> density = 0.0;
    bool inside = true;
    if (design.sineFlux)
    {
        if (!(design.sinePeakB > 0.0))
        {
            return 0.0;
        }
        density = physics::InterpolateLossDensity(curves, design.sinePeakB, design.frequency);
        inside = physics::InsideLossData(curves, design.sinePeakB, design.frequency);
    }
    else
    {
        const bool swings = std::any_of(design.fluxSegments.begin(), design.fluxSegments.end(),
                                        [](const physics::SFluxSegment& s) { return s.deltaB != 0.0; });
        if (!swings)
        {
            return 0.0; // pure DC flux: no hysteresis or eddy loss
        }
        density = physics::NonSinusoidalLossDensity(curves, design.fluxSegments, design.frequency);
        inside = physics::InsideLossData(curves, design.fluxSegments, design.frequency);
    }
    if (density && !inside)
    {
        // Extrapolated beyond the material's curves: a line of its own (48 is for no value at all).
        SayExtrapolated(core, curves, PeakFlux(design), design.frequency, outcome);
    }
    if (!density)
    {
        outcome.Warn(code::kNoCoreLoss);
        return 0.0;
    }
    const auto watts = CoreLossOfStack(core, density.Value());
    if (!watts)
    {
        outcome.Warn(code::kNoCoreLoss);
        return 0.0;
    }
    return watts.Value();
}

double CoreLossAt(double lossAtCurveTemperature, const SElectricalDesign& design, const SCoreModel& core,
                  double coreTemperatureC, CDesignOutcome* outcome)
{
    if (core.material.temperatureShape.empty() || !(lossAtCurveTemperature > 0.0))
    {
        return lossAtCurveTemperature;
    }
    const double peakB = PeakFlux(design);
    const auto factor = physics::FerriteTemperatureFactor(core.material.temperatureShape, design.frequency,
                                                          std::isfinite(peakB) && peakB > 0.0 ? peakB : 0.0,
                                                          core.material.curveTemperature, coreTemperatureC);
    if (factor)
    {
        return lossAtCurveTemperature * factor.Value();
    }
    if (outcome != nullptr)
    {
        outcome->Line(ELineKind::Info,
                      "the core loss of " + core.material.name + " is taken as its curves give it at " +
                          PlainFigure(core.material.curveTemperature) +
                          " °C: its loss against temperature gives no factor to the core's " +
                          PlainFigure(coreTemperatureC) + " °C at " + FrequencyText(design.frequency) +
                          " and " + FluxText(peakB));
    }
    return lossAtCurveTemperature;
}

SCoolingSurface WoundSurface(const SCoreModel& core, const SBuildResult& build)
{
    // The wound component's surface (McLyman, ch. 6): the assembled set for
    // E-type cores, the toroid's envelope grown by the build.
    if (core.toroid)
    {
        return {Require(physics::ToroidWoundSurfaceArea(core.outerDiameter, core.innerDiameter, core.height,
                                                        build.totalBuild)),
                physics::SurfaceKind::WoundToroid};
    }
    return {core.surfaceArea, Cooling(core)};
}

SLossResult ComputeLosses(const SElectricalDesign& design, const SCoreModel& core, const SBuildResult& build,
                          const std::vector<SWindingRequest>& requests, const SBuildOptions& /*options*/,
                          CDesignOutcome& outcome)
{
    SLossResult result;
    const double curveCoreLoss = CoreLoss(design, core, outcome);

    const SCoolingSurface wound = WoundSurface(core, build);
    const double surface = wound.areaMm2;
    // Copper and core at one temperature, the core's loss from its curves
    // scaled to that temperature.
    const std::vector<double> portionLayers = PortionLayers(design, build);
    const auto lossAt = [&](double temperature)
    {
        return CopperAt(temperature, design, build, portionLayers).total +
               CoreLossAt(curveCoreLoss, design, core, temperature);
    };
    const auto cooling = wound.kind;
    const auto settled =
        physics::SolveOperatingTemperature(lossAt, surface, physics::kAmbientTemperatureC, cooling);
    if (settled)
    {
        result.operatingTemperature = settled.Value().temperatureC;
    }
    else
    {
        // Thermal runaway: report one step from ambient and fail the design.
        const double rise =
            Require(physics::TemperatureRise(lossAt(physics::kAmbientTemperatureC), surface, cooling));
        result.operatingTemperature = physics::kAmbientTemperatureC + rise;
        result.runaway = true;
        outcome.Error(code::kInvalidData);
    }
    result.coreLoss = CoreLossAt(curveCoreLoss, design, core, result.operatingTemperature, &outcome);
    SCopperState copper = CopperAt(result.operatingTemperature, design, build, portionLayers);
    result.windings = std::move(copper.windings);
    result.copperLoss = copper.total;
    result.temperatureRise =
        Require(physics::TemperatureRise(result.copperLoss + result.coreLoss, surface, cooling));
    result.operatingTemperature = physics::kAmbientTemperatureC + result.temperatureRise;

    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        result.totalResistance += result.windings[i].dcResistance;
        result.totalLength += build.windings[i].length;
        const double area = build.windings[i].conductor.copperArea;
        if (area > 0.0)
        {
            result.currentDensity = std::max(result.currentDensity, design.windings[i].rmsCurrent / area);
        }
    }
    if (build.split)
    {
        AddSplitLeakage(result, design, build);
    }
    else
    {
        AddLeakage(result, design, build);
    }
    AddCapacitance(result, build, requests);
    if (design.kind != EDesignKind::Inductor)
    {
        result.efficiencyPercent =
            Require(physics::EfficiencyPercent(design.outputPower, result.copperLoss, result.coreLoss));
        result.regulationPercent = Require(physics::RegulationPercent(result.copperLoss, design.outputPower));
    }
    return result;
}

} // namespace toroxa::engine
