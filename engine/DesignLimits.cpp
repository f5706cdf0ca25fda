#include "engine/DesignLimits.h"

#include "engine/LineFigures.h"
#include "engine/ProposalReport.h"
#include "physics/PhysicsConstants.h"
#include "physics/Thermal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace toroxa::engine
{

double CurieTemperatureC(const SMaterialModel& material)
{
    return material.curieTemperature > 0.0 ? material.curieTemperature : kUnknownCurieC;
}

double OperatingTemperatureLimitC(const SMaterialModel& material)
{
    return std::min(kInsulationClassC, CurieTemperatureC(material) - kCurieMarginK);
}

double LossForRise(double riseK, double surfaceAreaMm2, physics::SurfaceKind kind)
{
    if (!(surfaceAreaMm2 > 0.0) || !(riseK > 0.0))
    {
        return 0.0;
    }
    // The thermal model's rise grows with the loss: bisect it in log space.
    double low = 1e-6;
    double high = 1e6;
    for (int i = 0; i < 60 && high / low > 1.0001; ++i)
    {
        const double mid = std::sqrt(low * high);
        const auto rise = physics::TemperatureRise(mid, surfaceAreaMm2, kind);
        if (rise && rise.Value() > riseK)
        {
            high = mid;
        }
        else
        {
            low = mid;
        }
    }
    return low;
}

std::string Figure(double value, int decimals)
{
    // As "%.*f" prints it in the C locale, without the cost of printf: the
    // engines write these figures into their lines on every design.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error == std::errc())
    {
        return std::string(text, end);
    }
    std::string longer(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, value)) + 1,
                       '\0');
    longer.resize(
        static_cast<std::size_t>(std::snprintf(longer.data(), longer.size(), "%.*f", decimals, value)));
    return longer;
}

std::string PlainFigure(double value)
{
    char text[400];
    // From 1000 on, whole units rather than an exponent ("5000000", not "5e+06").
    if (std::abs(value) >= 1000.0)
    {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    return Significant(value, 3);
}

namespace
{

// Design errors whose lines ask for room in the window (a larger core or a
// higher current density): where one stands, the limits' lines do not ask
// for a lower current density as well.
bool WindowAsksForRoom(unsigned int error)
{
    return error == code::kNoWire || error == code::kNoWindingSpace || error == code::kDoesNotFit;
}

// The current density named where none from the estimate down meets: the
// first below the one asked, in steps of 0.1 A/mm² down to just above the
// estimate, on which the design meets (in tenths); 0 where none does.
double MeetingBelowAsked(double estimateTenths, const SElectricalRequest& request,
                         const CurrentDensityCheck& meetsAt)
{
    for (double tenths = std::ceil(request.currentDensity * 10.0 - 1e-9) - 1.0; tenths > estimateTenths;
         tenths -= 1.0)
    {
        if (meetsAt(tenths / 10.0))
        {
            return tenths;
        }
    }
    return 0.0;
}

// What the larger parts of the family answer (SLargerPartCheck): not known
// where nothing checks them (the proposal's trial designs) or the catalogue
// holds no parts of the family.
std::optional<SLargerPartMeeting> AskLarger(const SLargerPartCheck& larger, bool lower)
{
    return larger.firstMeeting ? larger.firstMeeting(lower) : std::nullopt;
}

bool MeetsAtAsked(const SLargerPartMeeting& found, const SElectricalRequest& request)
{
    return !found.part.empty() && !(found.currentDensity < request.currentDensity);
}

// "the design on EI 48/16 meets it at 4 A/mm²"
std::string MeetsOn(const SLargerPartMeeting& found)
{
    return "the design on " + found.part + " meets it at " + PlainFigure(found.currentDensity) + " A/mm²";
}

// "no larger EI part in M600-50A meets it at 4 A/mm²"
std::string NoLargerMeets(const SLargerPartCheck& larger, const SElectricalRequest& request)
{
    return "no larger " + larger.family + " meets it at " + PlainFigure(request.currentDensity) + " A/mm²";
}

// The figure's line where the copper drives the loss and no current density
// found on the part meets: a larger core where one of the family meets at
// the current density asked (not known: as it stands), else that none does
// and the lower current density on which a larger part meets, if any.
std::string LargerCoreOrNone(const std::string& figure, const SElectricalRequest& request,
                             const SLargerPartCheck& larger)
{
    const std::optional<SLargerPartMeeting> found = AskLarger(larger, true);
    if (!found)
    {
        return figure + " needs a larger core";
    }
    if (MeetsAtAsked(*found, request))
    {
        return figure + " needs a larger core: " + MeetsOn(*found);
    }
    const std::string none = figure + ": " + NoLargerMeets(larger, request);
    if (!found->part.empty())
    {
        return none + ", and " + MeetsOn(*found);
    }
    return none + ", nor at a lower current density: choose another family or material, or ask for less";
}

// What would meet a figure whose copper loss may be at most allowedCopperW:
// where the core loses at least as much as the copper (coreCounts: the
// figure counts the core loss), the flux density fluxT drove the loss and is
// named with what the core takes of the budget; else the current density
// scaled down with the copper loss (I²·ρ·l/A with A = I/J: the loss follows
// J), rounded down to 0.1 A/mm², and with meetsAt lowered in steps of
// 0.1 A/mm² until the design on the part meets (none meets: the first that
// does below the one asked, above the estimate), so that a user who follows
// the line meets at once; a larger core only where larger finds a part of
// the family that meets at the current density asked, else a line that none
// does; when that leaves nothing (the core alone
// takes what the efficiency allows, or a regulation asked near 0), a lower
// flux density or a larger core. When the windings already lack room
// (windowFull), a lower current density or a lower flux density (more turns)
// would contradict the window's advice: a larger core, or for the efficiency
// a material of lower loss, instead.
std::string WhatMeets(const std::string& figure, const SElectricalRequest& request, const SLossResult& losses,
                      double allowedCopperW, double fluxT, bool coreCounts, bool windowFull,
                      const CurrentDensityCheck& meetsAt, const SLargerPartCheck& larger)
{
    // In tenths of A/mm², whole numbers, so that the steps stay on the grid.
    double tenths = losses.copperLoss > 0.0 && allowedCopperW > 0.0
                        ? std::floor(request.currentDensity * allowedCopperW / losses.copperLoss * 10.0)
                        : 0.0;
    const bool coreDrives = coreCounts && losses.coreLoss >= losses.copperLoss;
    if (tenths >= 1.0 && !windowFull && !coreDrives && meetsAt)
    {
        const double estimate = tenths;
        while (tenths >= 1.0 && !meetsAt(tenths / 10.0))
        {
            tenths -= 1.0;
        }
        if (tenths < 1.0)
        {
            tenths = MeetingBelowAsked(estimate, request, meetsAt);
        }
        if (tenths < 1.0)
        {
            return LargerCoreOrNone(figure, request, larger); // the copper drives the loss
        }
    }
    const double density = tenths / 10.0;
    if (density >= 0.1 && windowFull)
    {
        return figure + (coreCounts ? " needs a larger core or a core material of lower loss"
                                    : " needs a larger core");
    }
    if (density >= 0.1 && !coreDrives)
    {
        const std::optional<SLargerPartMeeting> found = AskLarger(larger, false);
        const std::string orLarger = !found ? " (or a larger core)"
                                     : MeetsAtAsked(*found, request)
                                         ? " (or a larger core: " + MeetsOn(*found) + ")"
                                         : "; " + NoLargerMeets(larger, request);
        return figure + " needs about " + PlainFigure(density) + " A/mm² instead of the " +
               PlainFigure(request.currentDensity) + " A/mm² asked" + orLarger;
    }
    if (!coreCounts)
    {
        return LargerCoreOrNone(figure, request, larger);
    }
    const std::string at = fluxT > 0.0 ? " at the flux density of " + InUnit(fluxT, 3, "T") : "";
    return "the core loses " + Figure(losses.coreLoss, 2) + " W" + at + " (the copper " +
           Figure(losses.copperLoss, 2) + " W) of the " +
           Figure(request.power * (1.0 / request.efficiency - 1.0), 2) + " W the " + figure +
           " allows: lower the flux density or choose a larger core";
}

// The efficiency and regulation achieved against the ones asked: a miss is
// design error 50 with a line naming the figure and what would meet it.
// True when a figure is missed.
bool CheckAskedFigures(const SElectricalRequest& request, const SLossResult& losses, double fluxT,
                       bool windowFull, const CurrentDensityCheck& meetsAt, const SLargerPartCheck& larger,
                       CDesignOutcome& outcome)
{
    bool missed = false;
    // An efficiency of 100 % asks for nothing (worked designs take it for the currents), as in
    // the proposal's budget.
    const double askedEfficiency = request.efficiency * 100.0;
    if (askedEfficiency > 0.0 && request.efficiency < 1.0 &&
        losses.efficiencyPercent < askedEfficiency - kAskedFigureTolerance)
    {
        // Po·(1/η − 1) of losses in all; the core's stays.
        const double allowed = request.power * (1.0 / request.efficiency - 1.0) - losses.coreLoss;
        outcome.Line(ELineKind::Warning, "efficiency " + Figure(losses.efficiencyPercent, 1) +
                                             " % below the " + Figure(askedEfficiency, 1) + " % asked: " +
                                             WhatMeets(PlainFigure(askedEfficiency) + " %", request, losses,
                                                       allowed, fluxT, true, windowFull, meetsAt, larger));
        outcome.Error(code::kInvalidData);
        missed = true;
    }
    const double askedRegulation = request.AskedRegulation();
    if (askedRegulation > 0.0 && losses.regulationPercent > askedRegulation + kAskedFigureTolerance)
    {
        // α = Pcu/Po (McLyman, ch. 6): the copper may lose α·Po.
        outcome.Line(ELineKind::Warning,
                     "regulation " + Figure(losses.regulationPercent, 1) + " % above the " +
                         Figure(askedRegulation, 1) + " % asked: " +
                         WhatMeets("regulation of " + PlainFigure(askedRegulation) + " %", request, losses,
                                   request.AskedRegulationShare() * request.power, fluxT, false, windowFull,
                                   meetsAt, larger));
        outcome.Error(code::kInvalidData);
        missed = true;
    }
    return missed;
}

} // namespace

bool CheckDesignLimits(const SElectricalRequest& request, const SElectricalDesign& design,
                       const SCoreModel& core, const SLossResult& losses, bool runaway,
                       CDesignOutcome& outcome, const CurrentDensityCheck& meetsAt,
                       const SLargerPartCheck& larger)
{
    const double limit = OperatingTemperatureLimitC(core.material);
    // The window's advice comes first; these lines then give another remedy.
    const bool windowFull = WindowAsksForRoom(outcome.ErrorCode());
    const bool hot = runaway || losses.operatingTemperature > limit;
    if (hot)
    {
        const std::string remedy = losses.coreLoss >= losses.copperLoss
                                       ? "lower the flux density or choose a larger core"
                                   : windowFull ? "choose a larger core"
                                                : "lower the current density or choose a larger core";
        const std::string cause =
            runaway ? "operating temperature does not settle (thermal runaway beyond " +
                          Figure(physics::kMaxOperatingTemperatureC, 0) + " °C)"
                    : "operating temperature " + Figure(losses.operatingTemperature, 0) + " °C";
        outcome.Line(ELineKind::Warning,
                     cause + " above the limit of " + Figure(limit, 0) + " °C: " + remedy);
        outcome.Error(code::kInvalidData);
    }
    if (request.kind == EDesignKind::Inductor)
    {
        return false;
    }
    // Outputs outside what was asked are a figure asked missed, as the
    // efficiency and the regulation are.
    const bool builtSoFar = !hot && FaultsOnlyInOutputs(design, outcome);
    // The flux density reached in the field step 4 asks it in (the kind's).
    const double flux = FluxDensityIn(request.AskedFluxField(), design.operatingB, design.maxB);
    const bool missed = CheckAskedFigures(request, losses, flux, windowFull, meetsAt, larger, outcome);
    return (missed || design.outputsMissed) && builtSoFar;
}

bool RiseWithinTarget(double riseK)
{
    return !(riseK > kProposalRiseTargetK + kRiseTolerance);
}

bool FillWithinAsked(const SElectricalRequest& request, double utilisationPercent)
{
    const double asked = 100.0 * request.utilisation;
    return !(asked > 0.0 && utilisationPercent > asked + kAskedFigureTolerance);
}

void WarnOfRiseAndFill(const SElectricalRequest& request, const SCoreModel& core, const SLossResult& losses,
                       double utilisationPercent, CDesignOutcome& outcome)
{
    // Above the operating limit its own line speaks of the temperature.
    if (!RiseWithinTarget(losses.temperatureRise) &&
        losses.operatingTemperature <= OperatingTemperatureLimitC(core.material))
    {
        const std::string remedy = losses.coreLoss >= losses.copperLoss
                                       ? "a lower flux density or a larger core"
                                       : "a lower current density or a larger core";
        outcome.Line(ELineKind::Warning, "temperature rise " + Figure(losses.temperatureRise, 1) +
                                             " K above the " + Figure(kProposalRiseTargetK, 0) +
                                             " K a proposed core is sized for (" +
                                             proposal::Watts(losses.coreLoss) + " core loss, " +
                                             proposal::Watts(losses.copperLoss) + " copper loss): " + remedy +
                                             " would keep it cooler");
    }
    const double asked = 100.0 * request.utilisation;
    if (!FillWithinAsked(request, utilisationPercent))
    {
        outcome.Line(ELineKind::Warning, "the copper fills " + Figure(utilisationPercent, 1) +
                                             " % of the window, more than the utilisation factor of " +
                                             PlainFigure(request.utilisation) + " asked (" +
                                             Figure(asked, 1) +
                                             " %): check that it can be wound, or choose a larger core");
    }
}

} // namespace toroxa::engine
