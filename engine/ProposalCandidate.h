#pragma once
// One candidate part of the core proposal judged at one flux density: the
// design on it, whether the part carries it, and its losses as the final
// design takes them; the budgets those losses are held to.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/ProposalReport.h"
#include "engine/WindingBuild.h"

namespace toroxa::engine::proposal
{

// Relative accuracy of the loss-limited flux density.
inline constexpr double kFluxTolerance = 0.005;

// A candidate's design at one flux density: whether the part carries it
// (no saturation, copper Σ N·I_rms/J within Ku of the window, windings laid
// out as the winding step lays them), and its losses (core loss at the
// proposal's temperature, copper).
struct SCandidateDesign
{
    bool sufficient = false;
    double coreLossW = 0.0;
    double copperLossW = 0.0;
    ECarryFault fault = ECarryFault::None;
    bool windowRead = false; ///< the windings were laid into the part's bobbin window
};

// The design of the request on the core; copper above copperAllowedW, or
// core and copper above allowedW, make it insufficient.
SCandidateDesign Evaluate(const SElectricalRequest& request, const CCore& core, const SCoreModel& model,
                          double bobbinWall, double allowedW, double copperAllowedW,
                          const ICatalogueLookup& catalogue, CWireTables& wires);

// The request with the flux density the proposal chose.
SElectricalRequest WithFlux(SElectricalRequest request, double flux);

// The core loss (W) of the request at flux density b on the model, or a
// negative value when the design or the loss data do not give it.
double CoreLossAtFlux(const SElectricalRequest& request, const SCoreModel& model, double b);

// The flux density at which the core loss on the model meets the budget,
// at most givenB: bisection in log B (the loss rises with B as B^β).
double LossLimitedFlux(const SElectricalRequest& request, const SCoreModel& model, double givenB,
                       double budgetW);

// The surface of the wound candidate the thermal model takes: the assembled
// set, or the bare toroid (its winding build is not known yet).
double ProposalSurface(const SCoreModel& model);

// The total loss the efficiency asked allows, Po·(1/η − 1); no limit for
// the inductor or an efficiency outside (0, 1).
double LossBudgetOfEfficiency(const SElectricalRequest& request);

// The copper loss the regulation asked allows, α·Po (McLyman's α = Pcu/Po,
// ch. 6); no limit where no regulation is asked (every kind but the power
// transformer).
double CopperBudgetOfRegulation(const SElectricalRequest& request);

} // namespace toroxa::engine::proposal
