#pragma once
// The limits a design is held to and the budget the core proposal sizes
// with (engine/README.md, "Limits and budgets", gives each with its source).
//
// - Operating temperature: the lower of the insulation class (IEC 60085
//   class H, 180 °C) and the core material's Curie temperature less a
//   margin. Above it the final design ends with design error 50 and an
//   output line naming the cause and the remedy.
// - Efficiency and regulation: an achieved efficiency below the one asked,
//   or a regulation above it, ends with design error 50 and a line with
//   both figures and what would meet the one asked (the current density;
//   where the core loses at least as much as the copper, the flux density
//   that drove it: a lower one or a larger core).
// - Proposal budget: the losses the efficiency asked allows,
//   Po·(1/η − 1), and the losses the candidate's surface sheds at the
//   proposal's rise target; the core may take its share of the lower one.

#include "engine/CoreModel.h"
#include "engine/DesignLosses.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"
#include "model/ManufactureReport.h"
#include "physics/Thermal.h"

#include <functional>
#include <optional>
#include <string>

namespace toroxa::engine
{

/// °C, IEC 60085 thermal class H: the insulation class the engines assume
/// for magnet wire, bobbin and tape (no input names one).
inline constexpr double kInsulationClassC = 180.0;
/// K kept below the Curie temperature: near it the permeability peaks and
/// collapses and the saturation flux density falls towards zero.
inline constexpr double kCurieMarginK = 30.0;
/// K, the temperature rise the core proposal sizes for.
inline constexpr double kProposalRiseTargetK = 50.0;
/// K by which a finished design's rise may exceed kProposalRiseTargetK
/// before a warning (rounding of the report's figure).
inline constexpr double kRiseTolerance = 0.5;
/// Share of the loss budget the proposal gives the core: a transformer's
/// efficiency is highest where core loss equals copper loss.
inline constexpr double kCoreLossShare = 0.5;
/// Percentage points by which an achieved efficiency or regulation may miss
/// the one asked before a warning (rounding of the report's figures).
inline constexpr double kAskedFigureTolerance = toroxa::kAskedFigureTolerance;

/// The material's Curie temperature in °C: the maker's figure the catalogue
/// holds for it, else kUnknownCurieC.
double CurieTemperatureC(const SMaterialModel& material);

/// The highest operating temperature a design may reach, °C.
double OperatingTemperatureLimitC(const SMaterialModel& material);

/// Total loss in W a surface of surfaceAreaMm2 sheds at a rise of riseK
/// (the inverse of the thermal model of its kind); 0 when the area is not
/// positive.
double LossForRise(double riseK, double surfaceAreaMm2,
                   physics::SurfaceKind kind = physics::SurfaceKind::CoreSet);

/// A figure with the given number of decimals ("239", "94.1").
std::string Figure(double value, int decimals);

/// A figure as typed: at most three significant digits, no trailing zeros
/// ("88", "2.5", "0.001"); from 1000 on in whole units ("5000000").
std::string PlainFigure(double value);

/// Whether the design on the same part, wound at the given current density
/// (A/mm²) as the winding proposal winds it, ends without a design error.
using CurrentDensityCheck = std::function<bool(double)>;

/// The larger parts of the design's family (its vendor, family and
/// material), as a missed figure's line names them where the copper drives
/// the loss: the first on which the design, wound at the current density
/// asked as the winding proposal winds it, ends without a design error.
struct SLargerPartMeeting
{
    std::string part;            ///< "" where no larger part meets
    double currentDensity = 0.0; ///< A/mm², the one asked or, where none meets at it, a lower one
};
struct SLargerPartCheck
{
    std::string family; ///< how the line names the parts: "EI part in M600-50A"
    /// The first larger part that meets at the current density asked; where
    /// none does and lower is true, one that meets at a lower current
    /// density, the highest found. None where the catalogue holds no parts
    /// of the family.
    std::function<std::optional<SLargerPartMeeting>(bool lower)> firstMeeting;
};

/// Checks the operating temperature against its limit (design error 50
/// and a line when above, also after a thermal runaway that ComputeLosses
/// recorded, runaway true) and the achieved efficiency and regulation
/// against the ones asked (design error 50 and a line when missed). True
/// when a missed figure asked (an output outside what was asked among them,
/// SElectricalDesign::outputsMissed) is the design's one fault (no other
/// design error before, the temperature within its limit). The current density a missed
/// figure's line names is the estimate (the copper loss in proportion to
/// the current density, rounded down to 0.1 A/mm²) and, with meetsAt, the
/// first below it in steps of 0.1 A/mm² on which the design meets, else the
/// first below the one asked down to the estimate; a larger core only where
/// larger finds one of the family that meets at the current density asked
/// (where it finds none, the line says so and names the current density that
/// meets, if any).
bool CheckDesignLimits(const SElectricalRequest& request, const SElectricalDesign& design,
                       const SCoreModel& core, const SLossResult& losses, bool runaway,
                       CDesignOutcome& outcome, const CurrentDensityCheck& meetsAt = {},
                       const SLargerPartCheck& larger = {});

/// Whether the rise stays within the kProposalRiseTargetK a proposed core
/// is sized for, and whether the copper fills no more of the window
/// (utilisationPercent) than the utilisation factor asked (both within the
/// tolerance of their warnings).
bool RiseWithinTarget(double riseK);
bool FillWithinAsked(const SElectricalRequest& request, double utilisationPercent);

/// Warning lines, the status unchanged: a temperature rise above the
/// kProposalRiseTargetK a proposed core is sized for, and copper filling
/// more of the window (utilisationPercent) than the utilisation factor asked;
/// no rise line where the operating temperature is above its limit (that
/// check's line names it).
void WarnOfRiseAndFill(const SElectricalRequest& request, const SCoreModel& core, const SLossResult& losses,
                       double utilisationPercent, CDesignOutcome& outcome);

} // namespace toroxa::engine
