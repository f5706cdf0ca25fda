#include "engine/DesignPipeline.h"
#include "util/CountCasts.h"

#include "engine/CoreProposal.h"
#include "engine/DesignLimits.h"
#include "physics/Validate.h"
#include "physics/WireSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace toroxa::engine
{
namespace
{

using physics::detail::IsFraction;
using physics::detail::IsPositive;

bool HasData(const CInsulation& insulation)
{
    return IsPositive(insulation.GetBreakdownStrength()) && !insulation.GetThicknesses().empty();
}

void WriteCommon(const SCoreModel& core, const SElectricalDesign& e, const std::string& insulationName,
                 CManufactureReport& report)
{
    report.setVendorName(core.vendor);
    report.setPartNumber(core.partNumber);
    report.setFamilyName(core.family);
    report.setCorematerialName(core.material.name);
    report.setBobbinName(core.bobbinName);
    report.setInsulationMaterialName(insulationName);
    report.setGap(e.gapMm);
    report.setOperatingB(e.operatingB);
    report.setMaxB(e.maxB);
    report.setACFluxDensity(e.acFluxDensity);
    report.setFrequency(e.frequency);
    report.setSkinDepth(e.skinDepthMm);
    report.setNoParallelCores(core.parallel);
    Visit(
        report,
        [&](CTransformerManufactureReport& t)
        {
            t.setFringingFluxFactor(e.fringing);
            t.setPower(e.outputPower);
        },
        [&](InductorManufactureReport& i) { i.setFringingCoef(e.fringing); });
}

CWindingParameter ElectricalRecord(const SWindingElectrical& w)
{
    CWindingParameter r;
    r.setWindingName(w.name);
    r.setWindingVoltage(w.windingVoltage);
    r.setACCurrent(w.peakCurrent);
    r.setDCCurremt(w.rmsCurrent);
    r.setInductance(w.inductance);
    r.setNoLoadInductance(w.noLoadInductance);
    r.setTurns(NonNegativeCount(w.turns));
    r.setflag(0);
    return r;
}

CWindingParameter FullRecord(const SWindingElectrical& e, const SWindingBuild& b, const SWindingLosses& l,
                             double resistivity)
{
    CWindingParameter r = ElectricalRecord(e);
    const SConductor& c = b.conductor;
    r.setVoltage(l.drop);
    r.setTurnsperlayer(b.laidOut ? b.layout.turnsInLayer : std::vector<int>{});
    r.setNumberoflayers(b.laidOut ? NonNegativeCount(b.layout.layers) : 0U);
    r.setInterlayerInsulation(b.laidOut ? b.layout.insulation.totalMm : 0.0);
    r.setBuildup(b.build);
    r.setLength(b.length);
    r.setResistance(l.dcResistance); // DC at the operating temperature; AC effects are in the loss
    r.setLoss(l.loss);
    r.setEndInsulation(b.endInsulation);
    r.setWireType(c.kind);
    r.setWireStandard(c.standard);
    if (c.kind == FOIL)
    {
        r.setFoilHeight(c.foilThickness);
        r.setFoilWidth(c.foilWidth);
        r.setWireGauge(0);
        r.setNumberofStrands(0);
    }
    else
    {
        r.setWireGauge(NonNegativeCount(c.gauge));
        r.setNumberofStrands(c.strands);
    }
    r.setWindtoWindInsu(b.separationAfter);
    r.setResistivity(resistivity);
    r.setCap(l.capacitance);
    r.setLeakageInductance(l.leakage);
    r.setflag(b.flags);
    return r;
}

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

namespace
{

SCoreModel CoreOf(const SDesignSetup& setup, const ICatalogueLookup* catalogue, CDesignOutcome& outcome)
{
    if (setup.core == nullptr)
    {
        Fail(code::kInvalidData);
    }
    return MagneticModel(*setup.core, setup.parallel, catalogue, outcome);
}

// The request on the core designed as the winding proposal designs it: its
// turns and conductors chosen for the request's current density, the
// setup's wire kind and build options; whether it ends without a design
// error, and its losses where its windings were rated.
struct SProposedTrial
{
    bool meets = false;
    std::optional<SLossResult> losses;
};

SProposedTrial TryAsProposed(SElectricalRequest request, const SCoreModel& core, const SDesignSetup& setup,
                             CWireTables& wires, const ICatalogueLookup* catalogue)
{
    SProposedTrial trial;
    try
    {
        request.givenTurns.clear();
        SDesignSetup proposal = setup;
        proposal.requests.clear();
        CDesignOutcome quiet = CDesignOutcome::Quiet();
        const SElectricalDesign e = DesignElectrical(request, core, quiet);
        const SLaidWindings laid = LayWindings(request, e, core, proposal, wires, catalogue, quiet);
        trial.losses = RateWindings(request, e, core, laid, proposal.options, quiet).losses;
        trial.meets = quiet.ErrorCode() == 0;
    }
    catch (const CEngineFailure&)
    {
        trial.meets = false;
    }
    return trial;
}

// The design on the part at another current density as the winding proposal
// makes it, for the check of the current density a missed figure's line
// names; each current density designed once.
CurrentDensityCheck CurrentDensityCheckOn(const SElectricalRequest& request, const SDesignSetup& setup,
                                          const SCoreModel& core, CWireTables& wires,
                                          const ICatalogueLookup* catalogue)
{
    auto known = std::make_shared<std::map<double, bool>>();
    return [=, &setup, &core, &wires](double currentDensity)
    {
        if (const auto found = known->find(currentDensity); found != known->end())
        {
            return found->second;
        }
        SElectricalRequest at = request;
        at.currentDensity = currentDensity;
        const bool meets = TryAsProposed(at, core, setup, wires, catalogue).meets;
        known->emplace(currentDensity, meets);
        return meets;
    };
}

// Current densities tried below a larger part's estimate, in 0.1 A/mm²
// steps, before the next part is taken.
constexpr int kLargerPartSteps = 3;

// The share of its copper loss a design may keep for the efficiency and the
// regulation asked, the core's loss staying; 0 where neither is asked.
double CopperShareAllowed(const SElectricalRequest& request, const SLossResult& losses)
{
    double allowed = std::numeric_limits<double>::infinity();
    if (request.efficiency > 0.0 && request.efficiency < 1.0)
    {
        allowed = request.power * (1.0 / request.efficiency - 1.0) - losses.coreLoss;
    }
    if (request.AskedRegulation() > 0.0)
    {
        allowed = std::min(allowed, request.AskedRegulationShare() * request.power);
    }
    return std::isfinite(allowed) && losses.copperLoss > 0.0 ? allowed / losses.copperLoss : 0.0;
}

// A part of the family as Propose Part hands it over: its AL/gap table in
// the material, wound on its own first bobbin; a read that fails ends the
// design with its cause, as every look-up of the design does.
CCore FamilyPart(const CCore& own, const CCoreGeometry& part, const ICatalogueLookup& catalogue)
{
    CCore core = own;
    core.geometry = part;
    const std::string& number = part.GetManufacturerPartNumber();
    const std::string& material = own.GetMaterial().GetName();
    CAlGapValues table;
    const CStatus read = catalogue.GetAlGapValues(material, own.GetManufacturer(), number, table);
    RequireRead(read, "the AL/gap values of the part " + number + " in " + material);
    core.SetAlGapValues(read == 0 ? table : CAlGapValues());
    CBobbin bobbin;
    bobbin.SetShapeCodeRaw(core.ShapeCode());
    core.bobbin = bobbin;
    return core;
}

// The search of the larger parts of a design's family (after its own in the
// catalogue's order of area product), each designed as the winding proposal
// designs it on that part's window: the first that meets at the current
// density asked; where none does and lower is asked, the part and the
// highest current density below the one asked on which one meets, each part
// tried from the estimate its losses give (the copper loss following the
// current density) down kLargerPartSteps steps of 0.1 A/mm².
class CLargerParts
{
public:
    CLargerParts(const SElectricalRequest& request, const SDesignSetup& setup, const SCoreModel& own,
                 CWireTables& wires, const ICatalogueLookup& catalogue)
        : m_request(request), m_setup(setup), m_own(own), m_wires(wires), m_catalogue(catalogue)
    {
    }

    std::optional<SLargerPartMeeting> Find(bool lower)
    {
        if (!m_atAsked)
        {
            m_atAsked = AtAsked();
        }
        if (!*m_atAsked || !(*m_atAsked)->part.empty() || !lower)
        {
            return *m_atAsked;
        }
        if (!m_below)
        {
            m_below = Below();
        }
        return m_below;
    }

private:
    struct STried
    {
        CCore core;
        SCoreModel model;
        SLossResult losses;
    };

    std::optional<SLargerPartMeeting> AtAsked()
    {
        const CCore& core = *m_setup.core;
        const std::string& vendor = core.GetManufacturer();
        const std::string& material = core.GetMaterial().GetName();
        std::vector<CCoreGeometry> parts;
        const CStatus read = m_catalogue.GetCoresForMaterial(vendor, core.GetFamilyName(), material, parts);
        RequireRead(read, "the " + core.GetFamilyName() + " parts of " + vendor + " in " + material);
        if (read != 0)
        {
            return std::nullopt;
        }
        const std::string& ownNumber = core.geometry.GetManufacturerPartNumber();
        const auto ownAt = std::find_if(parts.begin(), parts.end(),
                                        [&](const CCoreGeometry& part)
                                        { return part.GetManufacturerPartNumber() == ownNumber; });
        for (auto part = ownAt == parts.end() ? parts.begin() : std::next(ownAt); part != parts.end(); ++part)
        {
            if (ownAt != parts.end() || part->GetAreaProduct() > core.geometry.GetAreaProduct())
            {
                if (Try(*part, m_request.currentDensity))
                {
                    return SLargerPartMeeting{part->GetManufacturerPartNumber(), m_request.currentDensity};
                }
            }
        }
        return SLargerPartMeeting{};
    }

    SLargerPartMeeting Below()
    {
        SLargerPartMeeting best;
        double bestTenths = 0.0;
        const double belowAsked = std::ceil(m_request.currentDensity * 10.0 - 1e-9) - 1.0;
        for (const STried& tried : m_tried)
        {
            const double estimate =
                std::floor(m_request.currentDensity * CopperShareAllowed(m_request, tried.losses) * 10.0);
            const double from = std::min(estimate, belowAsked);
            for (double tenths = from; tenths > bestTenths && tenths > from - kLargerPartSteps; tenths -= 1.0)
            {
                if (Meets(tried, tenths / 10.0))
                {
                    best = {tried.core.geometry.GetManufacturerPartNumber(), tenths / 10.0};
                    bestTenths = tenths;
                }
            }
        }
        return best;
    }

    // The design on the part at the current density; a part rated at the
    // one asked is kept for the search below it.
    bool Try(const CCoreGeometry& part, double currentDensity)
    {
        try
        {
            STried tried{FamilyPart(*m_setup.core, part, m_catalogue), {}, {}};
            CDesignOutcome quiet = CDesignOutcome::Quiet();
            tried.model = MagneticModel(tried.core, m_setup.parallel, m_own.material);
            AddWindingWindow(tried.model, tried.core, m_setup.bobbinWallMm, &m_catalogue, quiet);
            if (quiet.ErrorCode() != 0)
            {
                return false;
            }
            SElectricalRequest at = m_request;
            at.currentDensity = currentDensity;
            SDesignSetup on = m_setup;
            on.core = &tried.core;
            const SProposedTrial trial = TryAsProposed(at, tried.model, on, m_wires, &m_catalogue);
            if (!trial.meets && trial.losses)
            {
                tried.losses = *trial.losses;
                m_tried.push_back(std::move(tried));
            }
            return trial.meets;
        }
        catch (const CEngineFailure&)
        {
            return false; // a part whose model or window cannot be had does not meet
        }
    }

    bool Meets(const STried& tried, double currentDensity)
    {
        SElectricalRequest at = m_request;
        at.currentDensity = currentDensity;
        SDesignSetup on = m_setup;
        on.core = &tried.core;
        return TryAsProposed(at, tried.model, on, m_wires, &m_catalogue).meets;
    }

    const SElectricalRequest& m_request;
    const SDesignSetup& m_setup;
    const SCoreModel& m_own;
    CWireTables& m_wires;
    const ICatalogueLookup& m_catalogue;
    std::optional<std::optional<SLargerPartMeeting>> m_atAsked;
    std::optional<SLargerPartMeeting> m_below;
    std::vector<STried> m_tried;
};

// The larger parts of the core's family for a missed figure's line, looked
// for once, when the line asks.
SLargerPartCheck LargerPartCheckOn(const SElectricalRequest& request, const SDesignSetup& setup,
                                   const SCoreModel& core, CWireTables& wires,
                                   const ICatalogueLookup* catalogue)
{
    SLargerPartCheck check;
    if (catalogue == nullptr || setup.core == nullptr)
    {
        return check;
    }
    check.family = core.family + " part in " + core.material.name;
    auto parts = std::make_shared<CLargerParts>(request, setup, core, wires, *catalogue);
    check.firstMeeting = [parts](bool lower) { return parts->Find(lower); };
    return check;
}

} // namespace

double FractionOrOne(double value)
{
    return IsFraction(value) ? value : 1.0;
}

CInsulation ResolveInsulation(const std::string& name, const CInsulation* given,
                              const ICatalogueLookup* catalogue, CDesignOutcome& outcome)
{
    if (given != nullptr && HasData(*given))
    {
        return *given;
    }
    const std::string wanted =
        given != nullptr && !given->GetMaterialName().empty() ? given->GetMaterialName() : name;
    CInsulation found;
    if (catalogue != nullptr && !wanted.empty())
    {
        const CStatus read = catalogue->GetInsulation(wanted, found);
        RequireRead(read, "the insulation material " + wanted);
        if (read == 0 && found.GetMaterialName() == wanted)
        {
            return found;
        }
    }
    outcome.Warn(code::kInsulationNotFound);
    CInsulation empty = given != nullptr ? *given : CInsulation();
    if (empty.GetMaterialName().empty())
    {
        empty.SetMaterialName(wanted);
    }
    return empty;
}

std::vector<SWindingRequest> RequestsFromWindingData(const std::vector<SWindingData>& windings,
                                                     const std::string& insulationName, double currentDensity,
                                                     const ICatalogueLookup* catalogue,
                                                     CDesignOutcome& outcome)
{
    std::vector<SWindingRequest> requests;
    requests.reserve(windings.size());
    for (const SWindingData& data : windings)
    {
        if (!data.physical || !data.electrical)
        {
            Fail(code::kInvalidWireType);
        }
        const CPhysicalWindingData& p = *data.physical;
        SWindingRequest r;
        r.kind = p.getWireType();
        r.interLayer = p.getdInterLayerInsulation();
        r.endInsulation = p.getdEndInsulation();
        r.insulation = ResolveInsulation(insulationName, &p.getInsulation(), catalogue, outcome);
        r.currentDensity = IsPositive(data.electrical->getdCurrentDensity())
                               ? data.electrical->getdCurrentDensity()
                               : currentDensity;
        if (const auto* single = dynamic_cast<const CSingleWirePhysicalWindingData*>(&p))
        {
            r.standard = single->geteWireStandard();
            if (const CWire* wire = single->getWire())
            {
                r.wire = *wire;
            }
        }
        if (const auto* multi = dynamic_cast<const CMultistrandPhysicalWindingData*>(&p))
        {
            r.strands = multi->getiNumberofStrands();
        }
        if (const auto* foil = dynamic_cast<const CFoilPhysicalWindingData*>(&p))
        {
            r.foilThickness = foil->getdFoilHeight();
            r.foilWidth = foil->getdFoilWidth();
        }
        requests.push_back(std::move(r));
    }
    return requests;
}

std::vector<int> GivenTurnsOf(const std::vector<SWindingData>& windings)
{
    std::vector<int> turns;
    turns.reserve(windings.size());
    for (const SWindingData& data : windings)
    {
        turns.push_back(data.electrical ? std::max(0, data.electrical->getiTurns()) : 0);
    }
    return turns;
}

void RunElectrical(const SElectricalRequest& request, const SDesignSetup& setup,
                   const ICatalogueLookup* catalogue, CDesignOutcome& outcome, CManufactureReport& report)
{
    ValidateRequest(request, false);
    const SCoreModel core = CoreOf(setup, catalogue, outcome);
    const SElectricalDesign e = DesignElectrical(request, core, outcome);
    WriteCommon(core, e, setup.insulationName, report);
    report.setCurrentDensity(request.currentDensity);
    WindingDetails records;
    records.reserve(e.windings.size());
    for (const SWindingElectrical& w : e.windings)
    {
        records.push_back(ElectricalRecord(w));
    }
    report.setWindingDetails(std::move(records));
    if (outcome.ErrorCode() != 0)
    {
        Fail(outcome.ErrorCode());
    }
}

SLaidWindings LayWindings(const SElectricalRequest& request, const SElectricalDesign& e,
                          const SCoreModel& core, const SDesignSetup& setup, CWireTables& wires,
                          const ICatalogueLookup* catalogue, CDesignOutcome& outcome)
{
    SLaidWindings laid;
    laid.requests = setup.requests;
    if (laid.requests.empty())
    {
        const CInsulation insulation = ResolveInsulation(setup.insulationName, nullptr, catalogue, outcome);
        SWindingRequest r;
        r.kind = setup.defaultKind;
        r.standard = setup.defaultStandard;
        r.insulation = insulation;
        r.currentDensity = request.currentDensity;
        laid.requests.assign(e.windings.size(), r);
    }
    if (laid.requests.size() != e.windings.size())
    {
        Fail(code::kInvalidComponent);
    }
    if (setup.requests.empty() && setup.strandForSkinDepth)
    {
        laid.requests =
            StrandedWhereTheSkinDepthAsks(request, e, core, laid.requests, setup.options, wires, outcome);
    }
    laid.build = BuildWindings(e, core, laid.requests, setup.options, wires, outcome);
    return laid;
}

SRatedDesign RateWindings(const SElectricalRequest& request, const SElectricalDesign& e,
                          const SCoreModel& core, const SLaidWindings& laid, const SBuildOptions& options,
                          CDesignOutcome& outcome, const CurrentDensityCheck& meetsAt,
                          const SLargerPartCheck& larger)
{
    SRatedDesign rated;
    const bool builtSoFar = FaultsOnlyInOutputs(e, outcome);
    rated.losses = ComputeLosses(e, core, laid.build, laid.requests, options, outcome);
    rated.missesOnlyAskedFigures = CheckDesignLimits(
        request, e, core, rated.losses, builtSoFar && rated.losses.runaway, outcome, meetsAt, larger);
    WarnOfRiseAndFill(request, core, rated.losses, laid.build.utilisationPercent, outcome);
    return rated;
}

void RunFullDesign(const SElectricalRequest& request, const SDesignSetup& setup,
                   const ICatalogueLookup* catalogue, CDesignOutcome& outcome, CManufactureReport& report)
{
    report.setMissesOnlyAskedFigures(false);
    ValidateRequest(request, true);
    SCoreModel core = CoreOf(setup, catalogue, outcome);
    AddWindingWindow(core, *setup.core, setup.bobbinWallMm, catalogue, outcome);
    const SElectricalDesign e = DesignElectrical(request, core, outcome);

    CWireTables wires(catalogue);
    const SLaidWindings laid = LayWindings(request, e, core, setup, wires, catalogue, outcome);
    const SBuildResult& build = laid.build;
    const SRatedDesign rated = RateWindings(request, e, core, laid, setup.options, outcome,
                                            CurrentDensityCheckOn(request, setup, core, wires, catalogue),
                                            LargerPartCheckOn(request, setup, core, wires, catalogue));
    const SLossResult& losses = rated.losses;
    report.setMissesOnlyAskedFigures(rated.missesOnlyAskedFigures);

    WriteCommon(core, e, setup.insulationName, report);
    report.setCurrentDensity(losses.currentDensity);
    report.setCoreLoss(losses.coreLoss);
    report.setTotalCuLoss(losses.copperLoss);
    report.setTotalBuildUp(build.totalBuild);
    report.setTotalLength(losses.totalLength);
    report.setTotalResistance(losses.totalResistance);
    report.setUtilisationFactor(build.utilisationPercent);
    report.setTempRise(losses.temperatureRise);
    if (CTransformerManufactureReport* t = AsTransformer(&report))
    {
        t->setEff(losses.efficiencyPercent);
        t->setRegulation(losses.regulationPercent);
    }
    WindingDetails records;
    records.reserve(e.windings.size());
    for (std::size_t i = 0; i < e.windings.size(); ++i)
    {
        records.push_back(
            FullRecord(e.windings[i], build.windings[i], losses.windings[i], setup.resistivity));
    }
    report.setWindingDetails(std::move(records));
    if (outcome.ErrorCode() != 0)
    {
        Fail(outcome.ErrorCode());
    }
}

CCore CoreForOneCallDesign(const SElectricalRequest& request, const CCore& core, unsigned int parallel,
                           double bobbinWall, const ICatalogueLookup* catalogue, CDesignOutcome& outcome,
                           const SDesignSetup& winding)
{
    const CCoreGeometry& g = core.geometry;
    if (IsPositive(g.GetMinCrossSectionArea()) && IsPositive(g.GetMagneticPathLength()) &&
        IsPositive(g.GetWindowHeight()) && IsPositive(g.GetWindowWidth()))
    {
        return core;
    }
    CCoreInputsBase inputs;
    inputs.setCoreVendor(core.GetManufacturer());
    inputs.setCoreFamilyName(core.GetFamilyName());
    inputs.setCoreMaterialName(core.GetMaterial().GetName());
    return ProposeCoreFor(request, inputs, core, parallel, bobbinWall, catalogue, outcome, &winding).core;
}

} // namespace toroxa::engine
