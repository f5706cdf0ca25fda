#include "engine/DesignPipeline.h"
#include "util/CountCasts.h"

#include "engine/CoreProposal.h"
#include "engine/DesignLimits.h"
#include "physics/Validate.h"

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
    if (!request.resultLinesLeft)
    {
        std::vector<double> resistances;
        for (const SWindingLosses& w : losses.windings)
        {
            resistances.push_back(w.dcResistance);
        }
        for (const std::string& line : PowerOutputLines(request, e, resistances))
        {
            outcome.Line(ELineKind::Info, line);
        }
    }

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
