#pragma once
// Losses and ratings of a built design: DC and AC resistance (Dowell over
// the current's harmonics), copper loss per winding, core loss from the
// catalogue's curves (iGSE for non-sinusoidal flux), leakage inductance,
// winding capacitance, the operating temperature (copper resistance and
// ferrite core loss at ambient + rise, iterated), efficiency and regulation.

#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"
#include "engine/WindingBuild.h"
#include "physics/Thermal.h"

#include <vector>

namespace toroxa::engine
{

struct SWindingLosses
{
    double dcResistance = 0.0; ///< Ω at the operating temperature: the reported winding resistance
    double resistance = 0.0;   ///< Ω, AC-effective at the operating temperature (loss = I_rms²·R)
    double loss = 0.0;         ///< W
    double drop = 0.0;         ///< V, I_rms·R
    double leakage = 0.0;      ///< H
    double capacitance = 0.0;  ///< F
};

struct SLossResult
{
    std::vector<SWindingLosses> windings; ///< record order
    double copperLoss = 0.0;
    double coreLoss = 0.0;
    double totalResistance = 0.0; ///< Ω, the windings' DC resistances summed
    double totalLength = 0.0;
    double temperatureRise = 0.0;
    double operatingTemperature = 0.0;
    double efficiencyPercent = 0.0; ///< transformers
    double regulationPercent = 0.0; ///< transformers (McLyman's α)
    double currentDensity = 0.0;    ///< A/mm², the highest achieved over the windings
    bool runaway = false;           ///< the temperature did not settle (design error 50)
};

/// The surface a wound component cools through and how: the assembled set
/// for E-type cores, the toroid's envelope grown by the windings' build.
struct SCoolingSurface
{
    double areaMm2 = 0.0;
    physics::SurfaceKind kind = physics::SurfaceKind::CoreSet;
};
SCoolingSurface WoundSurface(const SCoreModel& core, const SBuildResult& build);

/// Computes losses and ratings. Warning 48 (core loss 0) when the loss data
/// cannot give the core loss; design error 50 when the temperature does not
/// settle (thermal runaway), the values then taken at one step from ambient.
SLossResult ComputeLosses(const SElectricalDesign& design, const SCoreModel& core, const SBuildResult& build,
                          const std::vector<SWindingRequest>& requests, const SBuildOptions& options,
                          CDesignOutcome& outcome);

/// Core loss in W of the design's flux on the core at the curves' own
/// temperature; nothing (warning 48 through the outcome) when the loss data
/// do not give it, and the value extended from the nearest points, with a
/// warning line that says so, when the frequency or flux density lies
/// outside them.
double CoreLoss(const SElectricalDesign& design, const SCoreModel& core, CDesignOutcome& outcome);

/// The core loss at the core's temperature (°C): a ferrite with a
/// loss-versus-temperature shape from the catalogue scales the curves' loss by
/// R(T)/R(T_curve); any other material keeps the curves' loss, and so does
/// one whose shape gives no factor there, with an info line through outcome
/// when one is given.
double CoreLossAt(double lossAtCurveTemperature, const SElectricalDesign& design, const SCoreModel& core,
                  double coreTemperatureC, CDesignOutcome* outcome = nullptr);

} // namespace toroxa::engine
