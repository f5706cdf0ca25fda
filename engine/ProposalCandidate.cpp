#include "engine/ProposalCandidate.h"

#include "engine/DesignLimits.h"
#include "engine/DesignLosses.h"
#include "engine/DesignPipeline.h"
#include "engine/EngineStatus.h"
#include "engine/WindingBuild.h"
#include "physics/Copper.h"
#include "physics/PhysicsConstants.h"
#include "physics/Thermal.h"
#include "physics/Validate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toroxa::engine::proposal
{

using physics::detail::IsPositive;

namespace
{

// °C at which the proposal takes ferrite losses for its flux density: ambient
// plus the rise target.
constexpr double kProposalTemperatureC = physics::kAmbientTemperatureC + kProposalRiseTargetK;
// The lowest flux density the loss limit goes to, as a share of the given.
constexpr double kLowestFluxShare = 0.05;

// The DC copper loss of the laid windings at the ambient temperature: a lower
// bound of the copper loss the design computes at any temperature it reaches.
double DcCopperLoss(const SElectricalDesign& design, const SBuildResult& build)
{
    const double rho = physics::CopperResistivity(physics::kAmbientTemperatureC).ValueOr(0.0);
    double loss = 0.0;
    for (std::size_t i = 0; i < build.windings.size() && i < design.windings.size(); ++i)
    {
        const SWindingBuild& w = build.windings[i];
        const double r = physics::DcResistance(rho, w.length, w.conductor.copperArea).ValueOr(0.0);
        loss += design.windings[i].rmsCurrent * design.windings[i].rmsCurrent * r;
    }
    return loss;
}

// Whether that lower bound already fails the design: its copper alone above
// the copper the efficiency and the regulation asked allow, or, on the wound
// surface, above the rise target.
bool FailsOnDcCopper(double dcCopperW, double copperAllowedW, const SCoreModel& model,
                     const SBuildResult& build)
{
    if (dcCopperW > copperAllowedW)
    {
        return true;
    }
    try
    {
        const SCoolingSurface surface = WoundSurface(model, build);
        const auto rise = physics::TemperatureRise(dcCopperW, surface.areaMm2, surface.kind);
        return rise && !RiseWithinTarget(rise.Value());
    }
    catch (const CEngineFailure&)
    {
        return false;
    }
}

// A figure over what it may be; 0 where no limit (or none asked).
double Share(double value, double limit)
{
    return limit > 0.0 && std::isfinite(limit) ? value / limit : 0.0;
}

bool Fits(const SBuildResult& build, const CDesignOutcome& outcome)
{
    return outcome.ErrorCode() != code::kNoWindingSpace && outcome.ErrorCode() != code::kDoesNotFit &&
           std::none_of(build.windings.begin(), build.windings.end(),
                        [](const SWindingBuild& w) { return (w.flags & kFlagDoesNotFit) != 0; });
}

// The core loss of the design on the model at the proposal's temperature,
// from the curves and waveform the final design uses; 0 when the loss data
// do not give it.
double ProposalCoreLoss(const SElectricalDesign& design, const SCoreModel& model)
{
    CDesignOutcome scratch = CDesignOutcome::Quiet();
    const double atCurves = CoreLoss(design, model, scratch);
    return atCurves > 0.0 ? CoreLossAt(atCurves, design, model, kProposalTemperatureC) : 0.0;
}

} // namespace

SCandidateDesign Evaluate(const SElectricalRequest& request, const CCore& core, const SCoreModel& model,
                          const SDesignSetup& winding, const SPrune& prune, const ICatalogueLookup& catalogue,
                          CWireTables& wires)
{
    SCandidateDesign result;
    result.excess = std::numeric_limits<double>::infinity();
    try
    {
        CDesignOutcome scratch = CDesignOutcome::Quiet();
        const SElectricalDesign design = DesignElectrical(request, model, scratch);
        if (scratch.ErrorCode() != 0)
        {
            // 66, or 50: a gap longer than the set holds, a flyback primary
            // above what discontinuous conduction allows or too few turns for
            // its secondaries to discharge in time, or no turns that bring
            // the outputs within the regulation asked.
            result.fault = scratch.ErrorCode() == code::kSaturated ? ECarryFault::Saturates
                           : design.gapBeyondBound                 ? ECarryFault::GapBeyondBound
                           : request.kind != EDesignKind::Flyback  ? ECarryFault::OutputsMissed
                           : design.secondaryDoesNotReset          ? ECarryFault::SecondaryDoesNotReset
                                                                   : ECarryFault::InductanceAboveDcm;
            return result;
        }
        // The copper at the current density, Σ N·I_rms/J, a lower bound of
        // the copper the windings lay: beyond the window's share it cannot fit.
        double copper = 0.0;
        for (const SWindingElectrical& w : design.windings)
        {
            copper += w.turns * w.rmsCurrent / request.currentDensity;
        }
        if (!(copper <= request.utilisation * CoreWindowArea(core.geometry, model.toroid)))
        {
            result.fault = ECarryFault::CopperOverWindow;
            return result;
        }
        result.windowRead = true;
        if (wires.Gauges(AWG).empty() && wires.Gauges(SWG).empty())
        {
            // A catalogue without wires lays nothing: the core loss alone is judged.
            result.coreLossW = std::max(0.0, ProposalCoreLoss(design, model));
            result.sufficient = true;
            result.meets = result.coreLossW <= prune.withoutWiresW;
            result.excess =
                prune.withoutWiresW > 0.0 ? result.coreLossW / prune.withoutWiresW : result.excess;
            return result;
        }
        // The windings laid and rated as the design on the part lays and
        // rates them: the winding inputs' conductors, strands and build
        // options, the part's window, the same losses and limits.
        SDesignSetup setup = winding;
        setup.core = &core;
        SCoreModel wound = model;
        CDesignOutcome laying = CDesignOutcome::Quiet();
        AddWindingWindow(wound, core, setup.bobbinWallMm, &catalogue, laying);
        const SLaidWindings laid = LayWindings(request, design, wound, setup, wires, &catalogue, laying);
        result.sufficient = Fits(laid.build, laying);
        result.fault = result.sufficient ? ECarryFault::None : ECarryFault::DoesNotLayOut;
        const double dcCopperW = DcCopperLoss(design, laid.build);
        if (!result.sufficient ||
            (prune.active && FailsOnDcCopper(dcCopperW, prune.copperAllowedW, wound, laid.build)))
        {
            result.coreLossW = std::max(0.0, ProposalCoreLoss(design, model));
            result.copperLossW = dcCopperW;
            return result;
        }
        const SRatedDesign rated = RateWindings(request, design, wound, laid, setup.options, laying);
        result.coreLossW = rated.losses.coreLoss;
        result.copperLossW = rated.losses.copperLoss;
        result.meets = laying.ErrorCode() == 0 && RiseWithinTarget(rated.losses.temperatureRise) &&
                       FillWithinAsked(request, laid.build.utilisationPercent);
        result.excess = std::max(
            {Share(result.coreLossW + result.copperLossW, prune.totalAllowedW),
             Share(result.copperLossW, prune.copperAllowedW),
             Share(rated.losses.temperatureRise, kProposalRiseTargetK + kRiseTolerance),
             Share(laid.build.utilisationPercent, 100.0 * request.utilisation + kAskedFigureTolerance)});
    }
    catch (const CEngineFailure& failure)
    {
        // The part cannot carry the design: too few or too many turns (50), or
        // its windings cannot be built.
        result.sufficient = false;
        result.meets = false;
        result.fault =
            failure.Code() == code::kInvalidData ? ECarryFault::TurnsOutOfRange : ECarryFault::DoesNotLayOut;
    }
    return result;
}

double LossAllowedOfEfficiency(const SElectricalRequest& request)
{
    double allowed = std::numeric_limits<double>::infinity();
    if (request.kind != EDesignKind::Inductor && request.efficiency > 0.0 && request.efficiency < 1.0 &&
        IsPositive(request.power))
    {
        const double lowest = request.efficiency - kAskedFigureTolerance / 100.0;
        allowed = lowest > 0.0 ? request.power * (1.0 / lowest - 1.0) : allowed;
    }
    return allowed;
}

double CopperAllowedOfAsked(const SElectricalRequest& request)
{
    double allowed = LossAllowedOfEfficiency(request);
    if (request.AskedRegulation() > 0.0 && IsPositive(request.power))
    {
        allowed =
            std::min(allowed, (request.AskedRegulation() + kAskedFigureTolerance) / 100.0 * request.power);
    }
    return allowed;
}

// The request with the flux density the proposal chose.
SElectricalRequest WithFlux(SElectricalRequest request, double flux)
{
    request.operatingB = flux;
    return request;
}

// The core loss (W) of the request at flux density b on the model, or a
// negative value when the design or the loss data do not give it.
double CoreLossAtFlux(const SElectricalRequest& request, const SCoreModel& model, double b)
{
    try
    {
        CDesignOutcome scratch = CDesignOutcome::Quiet();
        const SElectricalDesign design = DesignElectrical(WithFlux(request, b), model, scratch);
        return ProposalCoreLoss(design, model);
    }
    catch (const CEngineFailure&)
    {
        return -1.0;
    }
}

// The flux density at which the core loss on the model meets the budget,
// at most givenB: bisection in log B (the loss rises with B as B^β).
double LossLimitedFlux(const SElectricalRequest& request, const SCoreModel& model, double givenB,
                       double budgetW)
{
    const double atGiven = CoreLossAtFlux(request, model, givenB);
    if (!(atGiven > budgetW) || !(budgetW > 0.0))
    {
        return givenB; // within the budget, or no loss data: the given flux density stands
    }
    double high = givenB;
    double low = givenB * kLowestFluxShare;
    const double atLow = CoreLossAtFlux(request, model, low);
    if (!(atLow >= 0.0 && atLow <= budgetW))
    {
        return low; // even the lowest flux density the proposal tries exceeds the budget
    }
    for (int i = 0; i < 40 && high / low > 1.0 + kFluxTolerance; ++i)
    {
        const double mid = std::sqrt(low * high);
        const double loss = CoreLossAtFlux(request, model, mid);
        if (loss >= 0.0 && loss <= budgetW)
        {
            low = mid;
        }
        else
        {
            high = mid;
        }
    }
    return low;
}

// The surface of the wound candidate the thermal model takes: the assembled
// set, or the bare toroid (its winding build is not known yet).
double ProposalSurface(const SCoreModel& model)
{
    if (model.toroid)
    {
        return physics::ToroidWoundSurfaceArea(model.outerDiameter, model.innerDiameter, model.height, 0.0)
            .ValueOr(0.0);
    }
    return model.surfaceArea;
}

// The total loss the efficiency asked allows, Po·(1/η − 1); no limit for
// the inductor or an efficiency outside (0, 1).
double LossBudgetOfEfficiency(const SElectricalRequest& request)
{
    if (request.kind == EDesignKind::Inductor || !(request.efficiency > 0.0 && request.efficiency < 1.0) ||
        !IsPositive(request.power))
    {
        return std::numeric_limits<double>::infinity();
    }
    return request.power * (1.0 / request.efficiency - 1.0);
}

// The copper loss the regulation asked allows, α·Po (McLyman's α = Pcu/Po,
// ch. 6); no limit where no regulation is asked (every kind but the power
// transformer).
double CopperBudgetOfRegulation(const SElectricalRequest& request)
{
    if (!(request.AskedRegulation() > 0.0) || !IsPositive(request.power))
    {
        return std::numeric_limits<double>::infinity();
    }
    return request.AskedRegulationShare() * request.power;
}

} // namespace toroxa::engine::proposal
