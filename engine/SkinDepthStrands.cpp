// The default path's conductors where the skin depth asks: every winding in
// strands of one gauge of at most two skin depths in place of single wires
// thicker than that, when they fit the window and lose no more copper or keep
// what was asked, and the lines that say which was taken and why
// (DesignPipeline.h).

#include "engine/DesignLimits.h"
#include "engine/DesignPipeline.h"
#include "physics/WireSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::engine
{
namespace
{

// The single wire the engine would choose for a winding's current density
// (the largest of the table when none reaches it); nothing without a table.
std::optional<physics::SWireGauge> SingleWireFor(const SWindingRequest& request, double rms,
                                                 CWireTables& wires)
{
    const auto& table = wires.Gauges(request.standard);
    const double area = physics::RequiredCopperArea(rms, request.currentDensity).ValueOr(0.0);
    if (table.empty() || !(area > 0.0))
    {
        return std::nullopt;
    }
    if (const auto selected = physics::SelectWire(table, area))
    {
        return selected.Value();
    }
    return *std::max_element(table.begin(), table.end(),
                             [](const auto& a, const auto& b) { return a.copperAreaMm2 < b.copperAreaMm2; });
}

// Strand gauges tried, from the thickest of at most two skin depths down:
// ten AWG steps thin a strand about threefold and cut its proximity loss,
// n²·ds⁶ at the same copper n·ds², about tenfold.
constexpr std::size_t kStrandGaugesTried = 10;
/// The share of the copper loss a finer strand gauge must save to be taken
/// over a thicker one: about the same loss is fewer, cheaper strands.
constexpr double kFinerStrandsGain = 0.01;

struct SWindingTrial
{
    std::vector<SWindingRequest> requests;
    SBuildResult build;
    SLossResult losses;
    bool fits = false; ///< every winding fits the window (losses only then)
};

// The windings of the requests built, and their losses when they fit the
// window; nothing when they give no design.
std::optional<SWindingTrial> TryWindings(const SElectricalDesign& e, const SCoreModel& core,
                                         std::vector<SWindingRequest> requests, const SBuildOptions& options,
                                         CWireTables& wires)
{
    try
    {
        CDesignOutcome trial = CDesignOutcome::Quiet();
        SWindingTrial t{std::move(requests), {}, {}, false};
        t.build = BuildWindings(e, core, t.requests, options, wires, trial);
        t.fits = std::none_of(t.build.windings.begin(), t.build.windings.end(),
                              [](const SWindingBuild& w) { return (w.flags & kFlagDoesNotFit) != 0; });
        if (!t.fits)
        {
            return t;
        }
        if (trial.ErrorCode() != 0)
        {
            return std::nullopt;
        }
        t.losses = ComputeLosses(e, core, t.build, t.requests, options, trial);
        if (trial.ErrorCode() != 0)
        {
            return std::nullopt;
        }
        return t;
    }
    catch (const CEngineFailure&)
    {
        return std::nullopt; // no design
    }
}

// What the strand search found: the strands taken (nothing when none fit),
// and the thickest gauge tried with the build its windings need, for the
// line that says why the single wires stay.
struct SStrandSearch
{
    std::optional<SWindingTrial> chosen;
    int thickestGauge = 0;
    double thickestBuildMm = 0.0;
};

// Every winding in strands of one gauge of at most two skin depths, as many
// as its current density needs: of the gauges tried whose windings fit the
// window, the one of the lowest copper loss, a finer one (more strands)
// only where it saves more than kFinerStrandsGain.
SStrandSearch ChooseStrands(const SElectricalDesign& e, const SCoreModel& core,
                            const std::vector<SWindingRequest>& requests, const SBuildOptions& options,
                            CWireTables& wires)
{
    const STANDARD standard = requests.front().standard;
    const auto& gauges = wires.Gauges(standard);
    const auto& catalogueWires = wires.Wires(standard);
    std::vector<std::size_t> thin;
    for (std::size_t k = 0; k < gauges.size() && k < catalogueWires.size(); ++k)
    {
        if (!physics::ThickerThanTwoSkinDepths(gauges[k].bareDiameterMm, e.skinDepthMm))
        {
            thin.push_back(k);
        }
    }
    std::sort(thin.begin(), thin.end(),
              [&](std::size_t a, std::size_t b)
              { return gauges[a].bareDiameterMm > gauges[b].bareDiameterMm; });
    thin.resize(std::min(thin.size(), kStrandGaugesTried));
    SStrandSearch search;
    for (const std::size_t k : thin)
    {
        std::vector<SWindingRequest> stranded = requests;
        for (std::size_t i = 0; i < stranded.size() && i < e.windings.size(); ++i)
        {
            SWindingRequest& r = stranded[i];
            const double area =
                physics::RequiredCopperArea(e.windings[i].rmsCurrent, r.currentDensity).ValueOr(0.0);
            r.kind = MULTISTRAND;
            r.standard = standard;
            r.wire = catalogueWires[k];
            r.strands =
                static_cast<unsigned int>(area > 0.0 ? physics::StrandCount(gauges[k], area).ValueOr(1) : 1);
        }
        auto trial = TryWindings(e, core, std::move(stranded), options, wires);
        if (trial && search.thickestGauge == 0)
        {
            search.thickestGauge = gauges[k].gauge;
            search.thickestBuildMm = trial->build.totalBuild;
        }
        if (!trial || !trial->fits)
        {
            continue;
        }
        // A finer gauge (more strands) must save more than kFinerStrandsGain.
        if (!search.chosen ||
            trial->losses.copperLoss < (1.0 - kFinerStrandsGain) * search.chosen->losses.copperLoss)
        {
            search.chosen = std::move(trial);
        }
    }
    return search;
}

} // namespace

bool StrandsKeepWhatWasAsked(const SElectricalRequest& asked, const SLossResult& stranded,
                             const SLossResult& single)
{
    if (!(asked.efficiency > 0.0) || !(stranded.efficiencyPercent >= 100.0 * asked.efficiency))
    {
        return false;
    }
    if (asked.AskedRegulation() > 0.0 && stranded.regulationPercent > asked.AskedRegulation())
    {
        return false;
    }
    return stranded.temperatureRise <= std::max(kProposalRiseTargetK, single.temperatureRise);
}

namespace
{

// Why the single wires stand although thicker than two skin depths: no
// strands of at most two skin depths fit, or they would lose more copper than
// the single wires and miss what was asked; "" where the strands are taken.
std::string WhySinglesStand(const SElectricalRequest& asked, const SStrandSearch& search,
                            const SCoreModel& core, const std::optional<SWindingTrial>& singles)
{
    const bool singlesFit = singles && singles->fits;
    const double singleLoss =
        singlesFit ? singles->losses.copperLoss : std::numeric_limits<double>::infinity();
    std::string why;
    const auto& stranded = search.chosen;
    if (!stranded)
    {
        why = "no strands of at most two skin depths fit the window at the current density asked";
        if (search.thickestGauge != 0)
        {
            why += " (in gauge " + std::to_string(search.thickestGauge) + " the windings build " +
                   Figure(search.thickestBuildMm, 2) + " mm where the window holds " +
                   Figure(core.windowBuild, 2) + " mm)";
        }
    }
    else if (singlesFit && stranded->losses.copperLoss > singleLoss &&
             !StrandsKeepWhatWasAsked(asked, stranded->losses, singles->losses))
    {
        why = "strands of at most two skin depths would lose " + Figure(stranded->losses.copperLoss, 2) +
              " W of copper against " + Figure(singleLoss, 2) + " W";
        if (asked.efficiency > 0.0)
        {
            why += ", " + Figure(stranded->losses.efficiencyPercent, 1) + " % efficiency for " +
                   Figure(100.0 * asked.efficiency, 1) + " % asked";
            if (asked.AskedRegulation() > 0.0)
            {
                why += ", regulation " + Figure(stranded->losses.regulationPercent, 1) + " % for " +
                       Figure(asked.AskedRegulation(), 1) + " % asked";
            }
        }
        why += ", rise " + Figure(stranded->losses.temperatureRise, 0) + " K";
    }
    return why;
}

} // namespace

// The default path's single wires keep the engine's skin-depth rule: when
// the wire for the current density of some winding would be thicker than
// two skin depths, every winding is laid in strands of at most two skin
// depths instead (one wire type per design, as the winding step shows it),
// provided the stranded windings fit the window and either lose no more
// copper than the single wires or keep the efficiency, regulation and rise
// asked. An info line names each winding whose single wire broke the rule
// and its strands; where the single wires stand (warning 2), the line names
// each such winding, its diameter against 2δ and why strands were not taken.
std::vector<SWindingRequest> StrandedWhereTheSkinDepthAsks(const SElectricalRequest& asked,
                                                           const SElectricalDesign& e, const SCoreModel& core,
                                                           const std::vector<SWindingRequest>& requests,
                                                           const SBuildOptions& options, CWireTables& wires,
                                                           CDesignOutcome& outcome)
{
    std::vector<std::pair<std::size_t, physics::SWireGauge>> thick;
    for (std::size_t i = 0; i < requests.size() && i < e.windings.size(); ++i)
    {
        const auto single = SingleWireFor(requests[i], e.windings[i].rmsCurrent, wires);
        if (requests[i].kind == SINGLE_WIRE && single &&
            physics::ThickerThanTwoSkinDepths(single->bareDiameterMm, e.skinDepthMm))
        {
            thick.emplace_back(i, *single);
        }
    }
    if (thick.empty())
    {
        return requests;
    }
    // The single wires' losses as the design computes them.
    const auto singles = TryWindings(e, core, requests, options, wires);
    const bool singlesFit = singles && singles->fits;
    const double singleLoss =
        singlesFit ? singles->losses.copperLoss : std::numeric_limits<double>::infinity();
    const SStrandSearch search = ChooseStrands(e, core, requests, options, wires);
    const auto& stranded = search.chosen;
    const std::string rule = "thicker than two skin depths (2 × " + Figure(e.skinDepthMm, 3) + " mm at " +
                             Figure(e.frequency / 1e3, 1) + " kHz)";
    const std::string why = WhySinglesStand(asked, search, core, singles);
    if (!why.empty())
    {
        for (const auto& [i, single] : thick)
        {
            outcome.Line(ELineKind::Info,
                         e.windings[i].name + ": single wire gauge " + std::to_string(single.gauge) + " (" +
                             Figure(single.bareDiameterMm, 2) + " mm) kept although " + rule + ": " + why);
        }
        return requests;
    }
    const SBuildResult& build = stranded->build;
    for (const auto& [i, single] : thick)
    {
        const SConductor& c = build.windings[i].conductor;
        outcome.Line(ELineKind::Info,
                     e.windings[i].name + ": the single wire for the current density, gauge " +
                         std::to_string(single.gauge) + " (" + Figure(single.bareDiameterMm, 2) +
                         " mm), is " + rule + ": the windings are proposed in strands, " +
                         e.windings[i].name + " " + std::to_string(c.strands) + " × gauge " +
                         std::to_string(c.gauge) + " (" + Figure(c.bareDiameter, 2) + " mm), " +
                         Figure(stranded->losses.copperLoss, 2) + " W of copper " +
                         (singlesFit ? "against " + Figure(singleLoss, 2) + " W in single wire"
                                     : "(the single wires do not fit the window)"));
    }
    return stranded->requests;
}

} // namespace toroxa::engine
