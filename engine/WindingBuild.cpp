#include "engine/WindingBuild.h"

#include "engine/physics/Thermal.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

namespace toroxa::engine
{
namespace
{

bool Positive(double x)
{
    return std::isfinite(x) && x > 0.0;
}

bool UsableWire(const CWire& w)
{
    return Positive(w.GetCopperCrossSectionArea()) && Positive(w.GetBareDiameter());
}

physics::SWireGauge GaugeOf(const CWire& w)
{
    const double insulated = std::max(w.GetInsulatedDiameter(), w.GetBareDiameter());
    return physics::SWireGauge{w.GetGauge(), w.GetCopperCrossSectionArea(), w.GetBareDiameter(), insulated};
}

bool HasInsulationData(const CInsulation& insulation)
{
    return Positive(insulation.GetBreakdownStrength()) &&
           std::any_of(insulation.GetThicknesses().begin(), insulation.GetThicknesses().end(), Positive);
}

// Record indices from the leg outwards: the stack's names first (first
// mention counts), then every other record in record order.
std::vector<std::size_t> StackOrder(const SElectricalDesign& design, const std::vector<std::string>& stack)
{
    std::vector<std::size_t> order;
    const auto taken = [&](std::size_t i) { return std::find(order.begin(), order.end(), i) != order.end(); };
    for (const std::string& entry : stack)
    {
        const std::string name = entry.substr(0, entry.find(' ')); // "P0 1" names section 1 of P0
        for (std::size_t i = 0; i < design.windings.size(); ++i)
        {
            if (!taken(i) && EqualsIgnoringCase(design.windings[i].name, name))
            {
                order.push_back(i);
            }
        }
    }
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        if (!taken(i))
        {
            order.push_back(i);
        }
    }
    return order;
}

bool PrimarySide(EWindingRole role)
{
    return role == EWindingRole::Primary || role == EWindingRole::Reset;
}

// Sections of each winding: the split lists for a vertical split (at least
// one, at most one per turn), else one.
std::vector<int> SectionCounts(const SElectricalDesign& design, const SBuildOptions& options)
{
    std::vector<int> counts(design.windings.size(), 1);
    if (!options.verticalSplit)
    {
        return counts;
    }
    std::size_t secondary = 0;
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        const SWindingElectrical& e = design.windings[i];
        int k = 1;
        if (e.role == EWindingRole::Primary && !options.primarySections.empty())
        {
            k = options.primarySections.front();
        }
        else if (e.role == EWindingRole::Secondary)
        {
            if (secondary < options.secondarySections.size())
            {
                k = options.secondarySections[secondary];
            }
            ++secondary;
        }
        counts[i] = std::clamp(k, 1, std::max(1, e.turns));
    }
    return counts;
}

// The sections from the leg outwards, with their turns.
std::vector<SSectionBuild> SectionOrder(const SElectricalDesign& design, const SBuildOptions& options,
                                        const std::vector<std::size_t>& stack)
{
    const std::vector<int> counts = SectionCounts(design, options);
    const auto section = [&](std::size_t i, int k)
    {
        SSectionBuild b;
        b.winding = i;
        b.index = k;
        const int n = design.windings[i].turns;
        b.turns = n / counts[i] + (k < n % counts[i] ? 1 : 0);
        return b;
    };
    std::vector<SSectionBuild> order;
    if (!options.verticalSplit)
    {
        for (const std::size_t i : stack)
        {
            order.push_back(section(i, 0));
        }
        return order;
    }
    const bool fromOne = std::none_of(options.stack.begin(), options.stack.end(),
                                      [](const std::string& entry)
                                      { return EqualsIgnoringCase(entry.substr(0, entry.find(' ')), "S0"); });
    std::vector<std::vector<bool>> placed(design.windings.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        placed[i].assign(static_cast<std::size_t>(counts[i]), false);
    }
    for (const std::string& entry : options.stack)
    {
        const std::size_t blank = entry.find(' ');
        std::string name = entry.substr(0, blank);
        int k = 0;
        if (blank != std::string::npos)
        {
            try
            {
                k = std::stoi(entry.substr(blank + 1));
            }
            catch (const std::exception&)
            {
                continue; // not a section label
            }
        }
        if (fromOne && name.size() > 1 && (name[0] == 'S' || name[0] == 's'))
        {
            try
            {
                name = "S" + std::to_string(std::stoi(name.substr(1)) - 1);
            }
            catch (const std::exception&)
            {
                continue;
            }
        }
        for (std::size_t i = 0; i < design.windings.size(); ++i)
        {
            if (EqualsIgnoringCase(design.windings[i].name, name) && k >= 0 && k < counts[i] &&
                !placed[i][static_cast<std::size_t>(k)])
            {
                placed[i][static_cast<std::size_t>(k)] = true;
                order.push_back(section(i, k));
            }
        }
    }
    for (const std::size_t i : stack)
    {
        for (int k = 0; k < counts[i]; ++k)
        {
            if (!placed[i][static_cast<std::size_t>(k)])
            {
                order.push_back(section(i, k));
            }
        }
    }
    return order;
}

// Distance between the winding (section) inner and the next one, outer: the
// isolation separation between the primary and the secondary side, one
// sheet of the outer winding's insulation between windings of one side.
double SeparationBetween(std::size_t inner, std::size_t outer, const SElectricalDesign& design,
                         const std::vector<SWindingRequest>& requests, const SBuildOptions& options)
{
    if (PrimarySide(design.windings[inner].role) != PrimarySide(design.windings[outer].role))
    {
        return options.separationMm;
    }
    const auto& thicknesses = requests[outer].insulation.GetThicknesses();
    double thinnest = 0.0;
    for (const double t : thicknesses)
    {
        if (Positive(t) && (thinnest == 0.0 || t < thinnest))
        {
            thinnest = t;
        }
    }
    return thinnest;
}

double ChooseEndInsulation(const SWindingRequest& req, double windingVoltage, const SBuildOptions& options)
{
    if (req.endInsulation >= 0.0 && std::isfinite(req.endInsulation))
    {
        return req.endInsulation;
    }
    double e = Positive(options.isolationMm) ? options.isolationMm / 2.0 : 0.0;
    if (HasInsulationData(req.insulation))
    {
        const auto sheet = physics::InterLayerInsulation(
            windingVoltage, req.insulation.GetBreakdownStrength(), req.insulation.GetThicknesses());
        if (sheet)
        {
            e = std::max(e, sheet.Value().totalMm);
        }
    }
    return e;
}

std::optional<double> InterLayerChoice(const SWindingRequest& req)
{
    if (req.interLayer >= 0.0 && std::isfinite(req.interLayer))
    {
        return req.interLayer;
    }
    if (HasInsulationData(req.insulation))
    {
        return std::nullopt; // the layout chooses from the material
    }
    return 0.0;
}

class CConductorChooser
{
public:
    CConductorChooser(CWireTables& wires, CDesignOutcome& outcome, double skinDepth,
                      const SBuildOptions& options)
        : m_wires(wires), m_outcome(outcome), m_skinDepth(skinDepth), m_options(options)
    {
    }

    SConductor Choose(const SWindingRequest& req, double rms, double windingLength, unsigned int& flags)
    {
        if (!Positive(req.currentDensity))
        {
            Fail(code::kInvalidData);
        }
        const double area = Require(physics::RequiredCopperArea(rms, req.currentDensity));
        SConductor c;
        c.kind = req.kind;
        c.standard = req.standard;
        switch (req.kind)
        {
        case SINGLE_WIRE:
            SingleWire(req, area, c, flags);
            break;
        case MULTISTRAND:
            Multistrand(req, area, c);
            break;
        case FOIL:
            Foil(req, area, windingLength, c);
            break;
        default:
            Fail(code::kInvalidWireType);
        }
        if (physics::ThickerThanTwoSkinDepths(c.bareDiameter, m_skinDepth))
        {
            flags |= kFlagSkinDepthExceeded;
            m_outcome.Warn(code::kSkinDepth);
        }
        return c;
    }

private:
    // The request's wire, refilled from the catalogue by its gauge when its
    // data are missing; nothing when the engine is to choose. A wire that
    // holds nothing at all (gauge 0 and no sizes, as a new winding's wire
    // is) is no choice: gauge 0 would otherwise refill it with the largest
    // AWG wire.
    std::optional<CWire> GivenWire(const SWindingRequest& req)
    {
        if (!req.wire)
        {
            return std::nullopt;
        }
        const CWire& w = *req.wire;
        if (w.GetGauge() == 0 && !(w.GetCopperCrossSectionArea() > 0.0) && !(w.GetBareDiameter() > 0.0))
        {
            return std::nullopt;
        }
        if (UsableWire(*req.wire))
        {
            return req.wire;
        }
        if (auto found = m_wires.ByGauge(req.standard, req.wire->GetGauge()); found && UsableWire(*found))
        {
            return found;
        }
        m_outcome.Warn(code::kWireNotFoundByGauge);
        return std::nullopt;
    }

    const std::vector<physics::SWireGauge>& Table(STANDARD standard)
    {
        const auto& table = m_wires.Gauges(standard);
        if (table.empty())
        {
            Fail(code::kNoWire); // no wire of the standard at all
        }
        return table;
    }

    void UseWire(const physics::SWireGauge& g, SConductor& c)
    {
        c.gauge = g.gauge;
        c.bareDiameter = g.bareDiameterMm;
        c.insulatedDiameter = std::max(g.insulatedDiameterMm, g.bareDiameterMm);
    }

    void SingleWire(const SWindingRequest& req, double area, SConductor& c, unsigned int& flags)
    {
        physics::SWireGauge g;
        if (const auto wire = GivenWire(req))
        {
            g = GaugeOf(*wire);
        }
        else
        {
            c.chosen = true;
            const auto& table = Table(req.standard);
            const auto selected = physics::SelectWire(table, area);
            if (selected)
            {
                g = selected.Value();
            }
            else
            {
                // Nothing reaches the area: the largest wire, flagged.
                g = *std::max_element(table.begin(), table.end(),
                                      [](const auto& a, const auto& b)
                                      { return a.copperAreaMm2 < b.copperAreaMm2; });
                flags |= kFlagNoWireLargeEnough;
                m_outcome.Error(code::kNoWire);
            }
        }
        UseWire(g, c);
        c.strands = 1;
        c.copperArea = g.copperAreaMm2;
        c.pitch = c.insulatedDiameter;
        c.layerBuild = c.insulatedDiameter;
    }

    void Multistrand(const SWindingRequest& req, double area, SConductor& c)
    {
        physics::SWireGauge strand;
        unsigned int strands = req.strands;
        if (const auto wire = GivenWire(req))
        {
            strand = GaugeOf(*wire);
            if (strands == 0)
            {
                m_outcome.Warn(code::kInvalidStrands);
            }
        }
        else
        {
            c.chosen = true;
            const auto& table = Table(req.standard);
            const auto selected = physics::SelectMultistrand(table, area, m_skinDepth);
            if (selected)
            {
                strand = selected.Value().strand;
            }
            else
            {
                // Every wire is thicker than two skin depths: the thinnest
                // serves (the skin-depth flag follows).
                strand = *std::min_element(table.begin(), table.end(),
                                           [](const auto& a, const auto& b)
                                           { return a.bareDiameterMm < b.bareDiameterMm; });
            }
        }
        if (strands == 0)
        {
            strands = static_cast<unsigned int>(area > 0.0 ? Require(physics::StrandCount(strand, area)) : 1);
        }
        UseWire(strand, c);
        c.strands = strands;
        c.copperArea = strand.copperAreaMm2 * strands;
        const int count = static_cast<int>(std::min<unsigned int>(strands, 1000000U));
        const double bundle = Require(physics::BundleDiameter(count, strand, m_options.strandFactor));
        c.pitch = bundle;
        c.layerBuild = bundle;
    }

    void Foil(const SWindingRequest& req, double area, double windingLength, SConductor& c)
    {
        c.foilWidth = Positive(req.foilWidth) ? req.foilWidth : m_options.foilWidthFraction * windingLength;
        if (!Positive(c.foilWidth))
        {
            Fail(code::kNoWindingSpace);
        }
        if (Positive(req.foilThickness))
        {
            c.foilThickness = req.foilThickness;
        }
        else
        {
            c.chosen = true;
            c.foilThickness = area > 0.0
                                  ? Require(physics::SelectFoil(area, c.foilWidth, m_skinDepth)).thicknessMm
                                  : m_skinDepth;
        }
        c.strands = 1;
        c.copperArea = c.foilThickness * c.foilWidth;
        c.bareDiameter = c.foilThickness;
        c.insulatedDiameter = c.foilThickness;
        c.pitch = c.foilWidth;
        c.layerBuild = c.foilThickness;
    }

    CWireTables& m_wires;
    CDesignOutcome& m_outcome;
    double m_skinDepth;
    const SBuildOptions& m_options;
};

void MarkNotFitting(SWindingBuild& w, const SWindingElectrical& e, CDesignOutcome& outcome,
                    unsigned int statusCode)
{
    w.flags |= kFlagDoesNotFit;
    if (e.role == EWindingRole::Primary)
    {
        w.flags |= kFlagPrimaryNoLayout;
    }
    outcome.Error(statusCode);
}

void AnnounceChoice(const std::vector<SWindingRequest>& requests, CDesignOutcome& outcome, bool done)
{
    bool single = false;
    bool litz = false;
    bool foil = false;
    for (const SWindingRequest& r : requests)
    {
        single = single || (r.kind == SINGLE_WIRE && !r.wire);
        litz = litz || (r.kind == MULTISTRAND && !r.wire);
        foil = foil || (r.kind == FOIL && !Positive(r.foilThickness));
    }
    if (single)
    {
        outcome.Progress(done ? code::kProposingSingleDone : code::kProposingSingle);
    }
    if (litz)
    {
        outcome.Progress(done ? code::kProposingLitzDone : code::kProposingLitz);
    }
    if (foil)
    {
        outcome.Progress(done ? code::kProposingFoilDone : code::kProposingFoil);
    }
}

// A winding's figures from its sections: layers and build add up, the mean
// turn is the turn-weighted mean, the offset that of its innermost section.
void GatherSections(SBuildResult& result, const SElectricalDesign& design)
{
    for (std::size_t i = 0; i < result.windings.size(); ++i)
    {
        SWindingBuild& w = result.windings[i];
        bool first = true;
        double turnLength = 0.0;
        for (const SSectionBuild& b : result.sections)
        {
            if (b.winding != i)
            {
                continue;
            }
            if (first)
            {
                w.offset = b.offset;
                w.layout = b.layout;
                w.build = 0.0;
                first = false;
            }
            else
            {
                w.layout.layers += b.layout.layers;
                w.layout.buildMm += b.layout.buildMm;
                w.layout.turnsInLayer.insert(w.layout.turnsInLayer.end(), b.layout.turnsInLayer.begin(),
                                             b.layout.turnsInLayer.end());
            }
            w.build += b.build;
            w.separationAfter = b.separationAfter;
            turnLength += b.turns * b.meanTurnLength;
        }
        const int turns = design.windings[i].turns;
        w.meanTurnLength = turns > 0 ? turnLength / turns : 0.0;
    }
}

void LayOnBobbin(SBuildResult& result, const SElectricalDesign& design, const SCoreModel& core,
                 const std::vector<SWindingRequest>& requests, const SBuildOptions& options,
                 CDesignOutcome& outcome)
{
    const physics::SCentreLeg leg{core.legLx, core.legLy, core.roundLeg && core.parallel == 1};
    double offset = 0.0;
    for (std::size_t k = 0; k < result.sections.size(); ++k)
    {
        SSectionBuild& b = result.sections[k];
        const std::size_t i = b.winding;
        SWindingBuild& w = result.windings[i];
        const SWindingElectrical& e = design.windings[i];
        b.offset = offset;
        b.laidOut = w.laidOut;
        if (w.laidOut)
        {
            const SWindingRequest& req = requests[i];
            physics::SBobbinWinding bw;
            bw.turns = b.turns;
            bw.pitchMm = w.conductor.pitch;
            bw.layerBuildMm = w.conductor.layerBuild;
            bw.foil = w.conductor.kind == FOIL;
            bw.voltsPerTurn = std::abs(e.windingVoltage) / e.turns;
            bw.breakdownVPerMm = req.insulation.GetBreakdownStrength();
            bw.insulationThicknessesMm = req.insulation.GetThicknesses();
            bw.interLayerInsulationMm = InterLayerChoice(req);
            const auto layout = physics::LayoutOnBobbin(bw, w.windingLength);
            if (!layout)
            {
                if (layout.Fault() != physics::PhysicsFault::NoWindingSpace)
                {
                    Fail(CodeOf(layout.Fault()));
                }
                w.laidOut = false;
                b.laidOut = false;
                MarkNotFitting(w, e, outcome, code::kNoWindingSpace);
            }
            else
            {
                b.layout = layout.Value();
                b.build = b.layout.buildMm;
            }
        }
        offset += b.build;
        if (k + 1 < result.sections.size())
        {
            b.separationAfter =
                SeparationBetween(i, result.sections[k + 1].winding, design, requests, options);
            offset += b.separationAfter;
        }
        b.meanTurnLength = Require(physics::MeanTurnLengthOnLeg(leg, b.offset, b.build));
    }
    for (const SSectionBuild& b : result.sections)
    {
        SWindingBuild& w = result.windings[b.winding];
        if (b.offset + b.build > core.windowBuild * (1.0 + 1e-12) && (w.flags & kFlagDoesNotFit) == 0)
        {
            MarkNotFitting(w, design.windings[b.winding], outcome, code::kDoesNotFit);
        }
    }
    GatherSections(result, design);
    result.totalBuild = offset;
}

void LayOnToroid(SBuildResult& result, const SElectricalDesign& design, const SCoreModel& core,
                 const std::vector<SWindingRequest>& requests, const SBuildOptions& options,
                 CDesignOutcome& outcome)
{
    const double hole = core.innerDiameter / 2.0;
    double used = 0.0;
    bool full = false;
    for (std::size_t k = 0; k < result.stack.size(); ++k)
    {
        const std::size_t i = result.stack[k];
        SWindingBuild& w = result.windings[i];
        const SWindingElectrical& e = design.windings[i];
        const SWindingRequest& req = requests[i];
        w.offset = used;
        const double d = w.conductor.insulatedDiameter;
        const double free = hole - used;
        // The length along the leg is the hole's circumference at the first layer.
        w.windingLength = std::max(0.0, 2.0 * std::numbers::pi * (free - d / 2.0) - w.endInsulation);
        if (full || !(free > d))
        {
            full = true;
            w.laidOut = false;
            MarkNotFitting(w, e, outcome, code::kDoesNotFit);
        }
        else
        {
            physics::SToroidWinding tw;
            tw.turns = e.turns;
            tw.conductorDiameterMm = d;
            tw.freeRadiusMm = free;
            tw.endGapMm = w.endInsulation;
            tw.voltsPerTurn = std::abs(e.windingVoltage) / e.turns;
            tw.breakdownVPerMm = req.insulation.GetBreakdownStrength();
            tw.insulationThicknessesMm = req.insulation.GetThicknesses();
            tw.interLayerInsulationMm = InterLayerChoice(req);
            const auto layout = physics::LayoutOnToroid(tw);
            if (!layout)
            {
                if (layout.Fault() != physics::PhysicsFault::DoesNotFit)
                {
                    Fail(CodeOf(layout.Fault()));
                }
                full = true;
                w.laidOut = false;
                MarkNotFitting(w, e, outcome, code::kDoesNotFit);
            }
            else
            {
                w.layout = layout.Value();
                w.build = w.layout.buildMm;
            }
        }
        used += w.build;
        if (k + 1 < result.stack.size())
        {
            w.separationAfter = SeparationBetween(i, result.stack[k + 1], design, requests, options);
            used += w.separationAfter;
        }
        w.meanTurnLength = Require(physics::MeanTurnLengthOnToroid(core.outerDiameter, core.innerDiameter,
                                                                   core.height, w.offset, w.build));
    }
    result.totalBuild = used;
    for (const std::size_t i : result.stack)
    {
        const SWindingBuild& w = result.windings[i];
        SSectionBuild b;
        b.winding = i;
        b.turns = design.windings[i].turns;
        b.layout = w.layout;
        b.laidOut = w.laidOut;
        b.offset = w.offset;
        b.build = w.build;
        b.separationAfter = w.separationAfter;
        b.meanTurnLength = w.meanTurnLength;
        result.sections.push_back(b);
    }
}

} // namespace

void CWireTables::Load(STANDARD standard)
{
    const int key = static_cast<int>(standard);
    if (m_wires.count(key) != 0)
    {
        return;
    }
    std::vector<CWire> wires;
    if (m_catalogue != nullptr)
    {
        m_catalogue->GetWiresOfType(WireStandardText(standard), wires);
    }
    std::vector<CWire> usable;
    std::vector<physics::SWireGauge> gauges;
    for (const CWire& w : wires)
    {
        if (UsableWire(w))
        {
            usable.push_back(w);
            gauges.push_back(GaugeOf(w));
        }
    }
    m_wires[key] = std::move(usable);
    m_gauges[key] = std::move(gauges);
}

const std::vector<CWire>& CWireTables::Wires(STANDARD standard)
{
    Load(standard);
    return m_wires[static_cast<int>(standard)];
}

const std::vector<physics::SWireGauge>& CWireTables::Gauges(STANDARD standard)
{
    Load(standard);
    return m_gauges[static_cast<int>(standard)];
}

std::optional<CWire> CWireTables::ByGauge(STANDARD standard, int gauge)
{
    for (const CWire& w : Wires(standard))
    {
        if (w.GetGauge() == gauge)
        {
            return w;
        }
    }
    return std::nullopt;
}

SBuildResult BuildWindings(const SElectricalDesign& design, const SCoreModel& core,
                           const std::vector<SWindingRequest>& requests, const SBuildOptions& options,
                           CWireTables& wires, CDesignOutcome& outcome)
{
    const std::size_t n = design.windings.size();
    if (requests.size() != n)
    {
        Fail(code::kInvalidComponent);
    }
    for (const SWindingRequest& r : requests)
    {
        if (r.kind != SINGLE_WIRE && r.kind != MULTISTRAND && r.kind != FOIL)
        {
            Fail(code::kInvalidWireType);
        }
        if (r.kind == FOIL && core.toroid)
        {
            Fail(code::kInvalidWireType); // a foil cannot be wound through a toroid
        }
    }
    SBuildResult result;
    result.windings.resize(n);
    result.stack = StackOrder(design, options.stack);

    for (std::size_t i = 0; i < n; ++i)
    {
        SWindingBuild& w = result.windings[i];
        w.endInsulation =
            ChooseEndInsulation(requests[i], std::abs(design.windings[i].windingVoltage), options);
        w.laidOut = true;
        if (!core.toroid)
        {
            const auto length = physics::WindingLength(core.windowLength, w.endInsulation);
            if (!length)
            {
                if (length.Fault() != physics::PhysicsFault::NoWindingSpace)
                {
                    Fail(CodeOf(length.Fault()));
                }
                w.laidOut = false;
                MarkNotFitting(w, design.windings[i], outcome, code::kNoWindingSpace);
                w.windingLength = 0.0;
            }
            else
            {
                w.windingLength = length.Value();
            }
        }
    }

    AnnounceChoice(requests, outcome, false);
    CConductorChooser chooser(wires, outcome, design.skinDepthMm, options);
    for (std::size_t i = 0; i < n; ++i)
    {
        SWindingBuild& w = result.windings[i];
        const double length = w.windingLength > 0.0 ? w.windingLength : core.windowLength;
        w.conductor = chooser.Choose(requests[i], design.windings[i].rmsCurrent, length, w.flags);
    }
    AnnounceChoice(requests, outcome, true);

    outcome.Progress(code::kLayout);
    if (core.toroid)
    {
        LayOnToroid(result, design, core, requests, options, outcome);
    }
    else
    {
        result.sections = SectionOrder(design, options, result.stack);
        result.split = result.sections.size() > result.stack.size();
        LayOnBobbin(result, design, core, requests, options, outcome);
    }
    double copper = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        SWindingBuild& w = result.windings[i];
        w.length = Require(physics::WireLength(design.windings[i].turns, w.meanTurnLength));
        copper += design.windings[i].turns * w.conductor.copperArea;
    }
    const double window = WindowArea(core);
    result.utilisationPercent =
        Positive(window) ? Require(physics::WindowUtilisationPercent(copper, window)) : 0.0;
    const bool placed = std::all_of(result.windings.begin(), result.windings.end(),
                                    [](const SWindingBuild& w) { return (w.flags & kFlagDoesNotFit) == 0; });
    if (placed)
    {
        outcome.Progress(code::kLayoutDone);
    }
    return result;
}

} // namespace toroxa::engine
