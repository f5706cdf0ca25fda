#include "engine/ProposalCandidate.h"

#include "engine/DesignLimits.h"
#include "engine/DesignLosses.h"
#include "engine/DesignPipeline.h"
#include "engine/WindingBuild.h"
#include "engine/physics/Copper.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Thermal.h"
#include "engine/physics/Validate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toroxa::engine::proposal
{

using physics::detail::IsPositive;

namespace
{

// The primary-to-secondary separation a proposal allows for: the winding
// inputs that carry the real one come only with the winding proposal, and a
// new design starts with 1 mm.
constexpr double kProposalSeparationMm = 1.0;
// °C at which the proposal takes copper and ferrite losses: ambient plus the
// rise target.
constexpr double kProposalTemperatureC = physics::kAmbientTemperatureC + kProposalRiseTargetK;
// The lowest flux density the loss limit goes to, as a share of the given.
constexpr double kLowestFluxShare = 0.05;

// The windings as the winding step lays them (single wires, or strands
// where a single wire would be thicker than two skin depths) without
// insulation sheets but with the primary-to-secondary separation and the
// end insulation it sets, laid into the window (the catalogue's bobbin of
// the part, or one derived with the wall thickness): whether they lie in it,
// and their copper loss as the final design computes it. A catalogue without
// wires leaves both open (fits, no copper loss known).
struct SLaidOut
{
    bool fits = true;
    double copperLossW = 0.0;
};

SLaidOut LaidOut(const SElectricalRequest& request, const SElectricalDesign& design, SCoreModel model,
                 const CCore& core, double bobbinWall, double copperAllowanceW,
                 const ICatalogueLookup& catalogue, CWireTables& wires)
{
    STANDARD standard = AWG;
    if (wires.Gauges(AWG).empty())
    {
        if (wires.Gauges(SWG).empty())
        {
            return {};
        }
        standard = SWG;
    }
    CDesignOutcome scratch = CDesignOutcome::Quiet();
    AddWindingWindow(model, core, bobbinWall, &catalogue, scratch);
    SWindingRequest plain;
    plain.standard = standard;
    plain.currentDensity = request.currentDensity;
    SBuildOptions options;
    options.separationMm = kProposalSeparationMm;
    options.isolationMm = kProposalSeparationMm; // the end insulation, as the final design lays it
    const std::vector<SWindingRequest> requests = StrandedWhereTheSkinDepthAsks(
        request, design, model, std::vector<SWindingRequest>(design.windings.size(), plain), options, wires,
        scratch);
    const SBuildResult build = BuildWindings(design, model, requests, options, wires, scratch);
    SLaidOut result;
    result.fits = std::none_of(build.windings.begin(), build.windings.end(),
                               [](const SWindingBuild& w) { return (w.flags & kFlagDoesNotFit) != 0; });
    // The DC copper loss at the ambient temperature, a lower bound of the
    // AC loss at any temperature the windings reach: beyond the allowance the
    // part fails without the AC model.
    const double rho = physics::CopperResistivity(physics::kAmbientTemperatureC).ValueOr(0.0);
    for (std::size_t i = 0; i < build.windings.size() && i < design.windings.size(); ++i)
    {
        const SWindingBuild& w = build.windings[i];
        const double r = physics::DcResistance(rho, w.length, w.conductor.copperArea).ValueOr(0.0);
        result.copperLossW += design.windings[i].rmsCurrent * design.windings[i].rmsCurrent * r;
    }
    if (result.fits && !(result.copperLossW > copperAllowanceW))
    {
        // The copper loss as the final design takes it (AC resistance over
        // the harmonics, at the operating temperature).
        try
        {
            result.copperLossW = ComputeLosses(design, model, build, requests, options, scratch).copperLoss;
        }
        catch (const CEngineFailure&)
        {
            result.fits = false;
        }
    }
    return result;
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
                          double bobbinWall, double allowedW, double copperAllowedW,
                          const ICatalogueLookup& catalogue, CWireTables& wires)
{
    SCandidateDesign result;
    try
    {
        CDesignOutcome scratch = CDesignOutcome::Quiet();
        const SElectricalDesign design = DesignElectrical(request, model, scratch);
        if (scratch.ErrorCode() != 0)
        {
            // 66, or 50: a flyback primary above what discontinuous
            // conduction allows or too few turns for its secondaries to
            // discharge in time, or no turns that bring the outputs within
            // the regulation asked.
            result.fault = scratch.ErrorCode() == code::kSaturated ? ECarryFault::Saturates
                           : request.kind != EDesignKind::Flyback  ? ECarryFault::OutputsMissed
                           : design.secondaryDoesNotReset          ? ECarryFault::SecondaryDoesNotReset
                                                                   : ECarryFault::InductanceAboveDcm;
            return result;
        }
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
        result.coreLossW = std::max(0.0, ProposalCoreLoss(design, model));
        result.windowRead = true;
        const SLaidOut laid =
            LaidOut(request, design, model, core, bobbinWall,
                    std::min(allowedW - result.coreLossW, copperAllowedW), catalogue, wires);
        result.sufficient = laid.fits;
        result.copperLossW = laid.copperLossW;
        result.fault = laid.fits ? ECarryFault::None : ECarryFault::DoesNotLayOut;
    }
    catch (const CEngineFailure& failure)
    {
        // The part cannot carry the design: too few or too many turns (50), or
        // its windings cannot be built.
        result.sufficient = false;
        result.fault =
            failure.Code() == code::kInvalidData ? ECarryFault::TurnsOutOfRange : ECarryFault::DoesNotLayOut;
    }
    return result;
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
