#include "engine/CoreProposal.h"

#include "engine/CoreModel.h"
#include "engine/DesignLimits.h"
#include "engine/DesignLosses.h"
#include "engine/DesignPipeline.h"
#include "engine/ProposalCandidate.h"
#include "engine/ProposalParts.h"
#include "engine/ProposalReport.h"
#include "engine/WindingBuild.h"
#include "physics/Copper.h"
#include "physics/NameKey.h"
#include "physics/PhysicsConstants.h"
#include "physics/Thermal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace toroxa::engine
{
namespace
{

using proposal::CAlTables;
using proposal::Candidate;
using proposal::CopperBudgetOfRegulation;
using proposal::CoreLossAtFlux;
using proposal::CoreWindowArea;
using proposal::DefaultWindingSetup;
using proposal::ECarryFault;
using proposal::Evaluate;
using proposal::FiguresOf;
using proposal::FindMaterial;
using proposal::kFluxTolerance;
using proposal::LossBudgetOfEfficiency;
using proposal::LossLimitedFlux;
using proposal::ProposalSurface;
using proposal::SCandidate;
using proposal::SCandidateDesign;
using proposal::SPartFigures;
using proposal::StackAreaProduct;
using proposal::Watts;
using proposal::WindowOf;
using proposal::WithFlux;
using proposal::WoundWindow;

// Flux densities tried on a part above the one its core's share of the
// losses allows, up to the given one, where copper dominates.
constexpr int kFluxSteps = 4;
// Further flux densities tried between the neighbours of the one that came
// nearest to what was asked, and the lowest share of the given one tried
// where the core's share of the losses allows the given one.
constexpr int kRefineSteps = 4;
constexpr double kLowestRefinedShare = 0.6;
// Flux densities tried below the lowest of those, down to this share of the
// one the core's share of the losses allows, where the part met nothing
// there: on a low-permeability core the magnetising current, and with it
// the copper loss, falls with the flux density, and a winding of more,
// thinner turns may lay out where fewer did not.
constexpr int kLowerSteps = 3;
constexpr double kLowestShareOfLimited = 0.3;

// A part judged, among the parts of its area product and volume: two parts
// alike in dimensions and AL/gap table carry a design alike, and alike in
// the window they are wound in too where the judgement laid the windings
// into it (a design takes a part's first bobbin with a window).
struct STiedPart
{
    const CCoreGeometry* part = nullptr;
    bool windowRead = false;
    std::optional<SPartFigures> figures{};
    std::optional<WoundWindow> window{};
};

// The search over the parts, smallest first.
struct SProposalSearch
{
    const SElectricalRequest& request;
    const CCoreInputsBase& inputs;
    const CCore& current;
    const CMaterial& material;
    const SMaterialModel& materialModel;
    unsigned int parallel;
    double bobbinWall;
    const ICatalogueLookup& catalogue;
    bool toroid;
    double givenFlux;
    /// The power and forward transformer's flux density may be lowered for the losses.
    bool lowerable;
    double efficiencyBudget;
    /// The winding inputs the design on the part lays its windings with.
    const SDesignSetup& winding;
    CWireTables wires{&catalogue};
    CAlTables alTables{inputs, catalogue};
    double copperBudget = CopperBudgetOfRegulation(request);
    double copperAllowed = proposal::CopperAllowedOfAsked(request);
    double totalAllowed = proposal::LossAllowedOfEfficiency(request);
    /// Of the parts that reached the area product but did not carry the
    /// design, the largest and why.
    ECarryFault fault = ECarryFault::None;
    CCoreGeometry faultPart{};
    /// The judgement of the part last judged laid its windings into its window.
    bool windowRead = false;
    /// How far the design last judged is from what was asked (SCandidate::excess).
    double lastExcess = 0.0;
    /// The parts of one area product and volume being walked, and the
    /// bobbins they are wound on once asked (all at once).
    std::vector<std::string> tiedNumbers{};
    std::optional<std::map<std::string, std::optional<CBobbin>>> tiedBobbins{};

    // Keeps the fault of the largest part examined.
    void Remember(ECarryFault why, const CCoreGeometry& part)
    {
        if (fault == ECarryFault::None ||
            StackAreaProduct(part, parallel, toroid) >= StackAreaProduct(faultPart, parallel, toroid))
        {
            fault = why;
            faultPart = part;
        }
    }

    // A part as the search judges it: its model, the losses its surface and
    // the efficiency allow, and the flux density its core's share allows.
    struct SPrepared
    {
        CCore core;
        SCoreModel model;
        double allowedW = 0.0;
        std::string budgetReason;
        double budgetW = 0.0;
        double lossAtGivenW = 0.0;
        double limitedFlux = 0.0;
    };

    std::optional<SPrepared> Prepare(const CCoreGeometry& part);
    std::optional<SCandidate> At(const SPrepared& p, double flux, bool prune, bool remember);
    std::vector<double> FluxesFrom(double limited) const;
    std::vector<double> FluxesBelow(double lowest, double limited) const;
    // A flux density tried on a part and how far its design was from what
    // was asked there (SCandidate::excess).
    struct STried
    {
        double flux = 0.0;
        double excess = 0.0;
    };
    std::optional<SCandidate> Judge(const CCoreGeometry& part);
    std::optional<SCandidate> Downward(const SPrepared& p, std::vector<STried>& tried);
    std::optional<SCandidate> GoldenSection(const SPrepared& p, std::vector<STried> tried);
    std::vector<const CCoreGeometry*> Reaching(const std::vector<CCoreGeometry>& parts) const;
    bool AlikeToOneJudged(const CCoreGeometry& part, std::vector<STiedPart>& tie);
    // The smallest part that carries the design within the budget; when none
    // does, the part of the lowest losses (meetsBudget false).
    std::optional<SCandidate> Run(const std::vector<CCoreGeometry>& parts);
    std::optional<SCandidate> LowestLosses(const std::vector<const CCoreGeometry*>& distinct);
    // The lines of the design on a part, as the final design writes them.
    void TellDesignOn(const CCoreGeometry& part);

    // The parts of one area product and volume from first on, walked next.
    template <typename Iterator, typename Tied> void NoteTied(Iterator first, Iterator last, const Tied& tied)
    {
        tiedNumbers.clear();
        tiedBobbins.reset();
        for (Iterator at = first; at != last && tied(**at, **first); ++at)
        {
            tiedNumbers.push_back((*at)->GetManufacturerPartNumber());
        }
    }
    // The bobbins of the parts of one area product and volume are asked only
    // where a judgement read the window, and then only the one each is wound
    // on, for all of them at once.
    WoundWindow TiedWindowOf(const CCoreGeometry& part)
    {
        if (!tiedBobbins)
        {
            tiedBobbins.emplace();
            catalogue.GetWindingBobbins(tiedNumbers, *tiedBobbins);
        }
        return WindowOf(part, catalogue, *tiedBobbins);
    }
};

std::optional<SProposalSearch::SPrepared> SProposalSearch::Prepare(const CCoreGeometry& part)
{
    SPrepared p;
    p.core = Candidate(inputs, current, part, material, alTables.Of(part.GetManufacturerPartNumber()));
    try
    {
        // The candidate carries the material resolved once for the
        // proposal, loss curves and engineering data included: the
        // model looks nothing up.
        p.model = MagneticModel(p.core, parallel, materialModel);
    }
    catch (const CEngineFailure&)
    {
        return std::nullopt;
    }
    // A part without a surface area in the catalogue has no rise criterion.
    const double surface = ProposalSurface(p.model);
    const auto cooling = Cooling(p.model);
    const double riseBudget = surface > 0.0 ? LossForRise(kProposalRiseTargetK, surface, cooling)
                                            : std::numeric_limits<double>::infinity();
    p.allowedW = std::min(efficiencyBudget, riseBudget);
    p.budgetReason = efficiencyBudget <= riseBudget
                         ? "the " + Figure(request.efficiency * 100.0, 1) + " % efficiency asked allows " +
                               Watts(p.allowedW) + " of losses"
                         : "a rise of " + Figure(kProposalRiseTargetK, 0) + " K on its surface allows " +
                               Watts(p.allowedW) + " of losses";
    p.budgetW = kCoreLossShare * p.allowedW;
    p.lossAtGivenW = CoreLossAtFlux(request, p.model, givenFlux);
    p.limitedFlux = lowerable ? LossLimitedFlux(request, p.model, givenFlux, p.budgetW) : givenFlux;
    return p;
}

// The part designed at the flux density; prune: a part whose DC copper loss
// already exceeds the losses allowed fails without the AC model (its copper
// loss is then the DC one); remember: a part that does not carry the design
// is the dead end's.
std::optional<SCandidate> SProposalSearch::At(const SPrepared& p, double flux, bool prune, bool remember)
{
    const CCoreGeometry& part = p.core.geometry;
    SCandidate c;
    c.part = part;
    c.budgetReason = p.budgetReason;
    c.budgetW = p.budgetW;
    c.lossAtGivenW = p.lossAtGivenW;
    c.flux = flux;
    lastExcess = std::numeric_limits<double>::infinity();
    const SElectricalRequest designed = WithFlux(request, flux);
    c.requiredAreaProductMm4 = physics::AreaProductCm4ToMm4(RequiredAreaProductCm4(designed, materialModel));
    if (!(StackAreaProduct(part, parallel, toroid) >= c.requiredAreaProductMm4))
    {
        if (remember)
        {
            Remember(ECarryFault::LossesAboveBudget, part); // the flux density its losses allow is too low
        }
        return std::nullopt;
    }
    const proposal::SPrune limits{prune, copperAllowed,
                                  prune ? p.allowedW : std::numeric_limits<double>::infinity(), totalAllowed};
    const SCandidateDesign design = Evaluate(designed, p.core, p.model, winding, limits, catalogue, wires);
    windowRead = windowRead || design.windowRead;
    if (!design.sufficient)
    {
        if (remember)
        {
            Remember(design.fault, part);
        }
        return std::nullopt;
    }
    c.totalLossW = design.coreLossW + design.copperLossW;
    c.copperLossW = design.copperLossW;
    c.copperAllowedW = std::min(efficiencyBudget - design.coreLossW, copperBudget);
    c.meetsBudget = design.meets;
    c.excess = design.excess;
    lastExcess = design.excess;
    return c;
}

// The flux densities a part is judged at: the one its core's share of the
// losses allows, then, where that lies below the given one, steps up to the
// given one (copper may dominate, and fewer turns meet the budget).
std::vector<double> SProposalSearch::FluxesFrom(double limited) const
{
    std::vector<double> fluxes{limited};
    if (limited < givenFlux * (1.0 - kFluxTolerance))
    {
        for (int i = 1; i <= kFluxSteps; ++i)
        {
            fluxes.push_back(limited * std::pow(givenFlux / limited, static_cast<double>(i) / kFluxSteps));
        }
    }
    return fluxes;
}

// The flux densities below the lowest one tried on a part, down to
// kLowestShareOfLimited of the one its core's share of the losses allows,
// in geometric steps; none for a flux density that may not be lowered.
std::vector<double> SProposalSearch::FluxesBelow(double lowest, double limited) const
{
    std::vector<double> fluxes;
    const double floor = kLowestShareOfLimited * limited;
    if (!lowerable || !(lowest > floor * (1.0 + kFluxTolerance)))
    {
        return fluxes;
    }
    for (int i = 1; i <= kLowerSteps; ++i)
    {
        fluxes.push_back(lowest * std::pow(floor / lowest, static_cast<double>(i) / kLowerSteps));
    }
    return fluxes;
}

// The part within the budget at the first of its flux densities that brings
// it there, or nothing: the flux densities its losses allow up to the given
// one, then the downward search, then the golden-section search between the
// neighbours of the one that came nearest.
std::optional<SCandidate> SProposalSearch::Judge(const CCoreGeometry& part)
{
    windowRead = false;
    const auto prepared = Prepare(part);
    if (!prepared)
    {
        Remember(ECarryFault::NoModel, part);
        return std::nullopt;
    }
    bool first = true;
    std::vector<double> fluxes = FluxesFrom(prepared->limitedFlux);
    if (lowerable && fluxes.size() == 1)
    {
        // The core's share of the losses allows the given flux density: a
        // lower one, tried after it, may still bring the copper and core
        // together within what was asked.
        fluxes.push_back(givenFlux * kLowestRefinedShare);
    }
    std::vector<STried> tried;
    for (const double flux : fluxes)
    {
        auto c = At(*prepared, flux, true, first);
        first = false;
        if (c && c->meetsBudget)
        {
            return c;
        }
        tried.push_back({flux, lastExcess});
    }
    if (!lowerable)
    {
        return std::nullopt;
    }
    if (auto c = Downward(*prepared, tried))
    {
        return c;
    }
    return GoldenSection(*prepared, std::move(tried));
}

// Met at none of the flux densities tried: lower, where copper, fit or rise
// bind. A lower flux density needs a larger area product: past the part's,
// the lower ones are not tried. Each one tried joins tried.
std::optional<SCandidate> SProposalSearch::Downward(const SPrepared& p, std::vector<STried>& tried)
{
    const double lowest = std::min_element(tried.begin(), tried.end(),
                                           [](const STried& a, const STried& b) { return a.flux < b.flux; })
                              ->flux;
    for (const double flux : FluxesBelow(lowest, p.limitedFlux))
    {
        const double needed =
            physics::AreaProductCm4ToMm4(RequiredAreaProductCm4(WithFlux(request, flux), materialModel));
        if (!(StackAreaProduct(p.core.geometry, parallel, toroid) >= needed))
        {
            break;
        }
        auto c = At(p, flux, true, false);
        if (c && c->meetsBudget)
        {
            return c;
        }
        tried.push_back({flux, lastExcess});
    }
    return std::nullopt;
}

// The design is nearest to what was asked between the neighbours of the
// flux density that came nearest: a golden-section search in log B between
// them (losses, copper and fill change smoothly with B but for whole turns
// and gauges); the first flux density that meets the budget, or nothing.
std::optional<SCandidate> SProposalSearch::GoldenSection(const SPrepared& p, std::vector<STried> tried)
{
    std::sort(tried.begin(), tried.end(), [](const STried& a, const STried& b) { return a.flux < b.flux; });
    const auto nearestAt = std::min_element(
        tried.begin(), tried.end(), [](const STried& a, const STried& b) { return a.excess < b.excess; });
    if (nearestAt == tried.end() || !std::isfinite(nearestAt->excess))
    {
        return std::nullopt;
    }
    const auto nearest = static_cast<std::size_t>(nearestAt - tried.begin());
    double low = std::log(tried[nearest == 0 ? 0 : nearest - 1].flux);
    double high = std::log(tried[std::min(nearest + 1, tried.size() - 1)].flux);
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = high - golden * (high - low);
    double b = low + golden * (high - low);
    const auto judgeAt = [&](double logB) -> std::pair<std::optional<SCandidate>, double>
    {
        auto c = At(p, std::exp(logB), true, false);
        return {c, lastExcess};
    };
    auto [ca, ea] = judgeAt(a);
    if (ca && ca->meetsBudget)
    {
        return ca;
    }
    auto [cb, eb] = judgeAt(b);
    if (cb && cb->meetsBudget)
    {
        return cb;
    }
    for (int i = 0; i < kRefineSteps; ++i)
    {
        const bool lower = ea <= eb;
        if (lower)
        {
            high = b;
            b = a;
            eb = ea;
            a = high - golden * (high - low);
        }
        else
        {
            low = a;
            a = b;
            ea = eb;
            b = low + golden * (high - low);
        }
        auto [c, e] = judgeAt(lower ? a : b);
        if (c && c->meetsBudget)
        {
            return c;
        }
        (lower ? ea : eb) = e;
    }
    return std::nullopt;
}

// The parts that reach the area product needed at the given flux density (a
// lowered flux density only raises it), smallest first: by area product, then
// volume, the catalogue's order among equals.
std::vector<const CCoreGeometry*> SProposalSearch::Reaching(const std::vector<CCoreGeometry>& parts) const
{
    const double neededAtGiven =
        physics::AreaProductCm4ToMm4(RequiredAreaProductCm4(WithFlux(request, givenFlux), materialModel));
    std::vector<const CCoreGeometry*> order;
    for (const CCoreGeometry& part : parts)
    {
        if (StackAreaProduct(part, parallel, toroid) >= neededAtGiven)
        {
            order.push_back(&part);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](const CCoreGeometry* a, const CCoreGeometry* b)
                     {
                         const double apA = StackAreaProduct(*a, parallel, toroid);
                         const double apB = StackAreaProduct(*b, parallel, toroid);
                         return apA != apB ? apA < apB : a->GetCoreVolume() < b->GetCoreVolume();
                     });
    return order;
}

// Whether the part is alike to one judged of its size: its verdict is that
// one's. The windows are asked only where that judgement read its own.
bool SProposalSearch::AlikeToOneJudged(const CCoreGeometry& part, std::vector<STiedPart>& tie)
{
    const SPartFigures figures = FiguresOf(part, alTables);
    std::optional<WoundWindow> window;
    for (STiedPart& judged : tie)
    {
        if (!judged.figures)
        {
            judged.figures = FiguresOf(*judged.part, alTables);
        }
        if (!(*judged.figures == figures))
        {
            continue;
        }
        if (!judged.windowRead || toroid)
        {
            return true;
        }
        if (!judged.window)
        {
            judged.window = TiedWindowOf(*judged.part);
        }
        if (!window)
        {
            window = TiedWindowOf(part);
        }
        if (*judged.window == *window)
        {
            return true;
        }
    }
    return false;
}

std::optional<SCandidate> SProposalSearch::Run(const std::vector<CCoreGeometry>& parts)
{
    // "Meets the budget" need not grow with the area product (a family of
    // two stack heights per size: a taller stack of a smaller size may meet
    // where a flat one of the next size fails), so every part is judged in
    // turn until one meets it. Of parts alike in every figure (a catalogue of
    // repeated sizes) the first stands for the rest: they are equally large
    // and carry a design alike.
    const std::vector<const CCoreGeometry*> order = Reaching(parts);
    std::vector<const CCoreGeometry*> distinct;
    std::vector<STiedPart> tie; // the distinct parts judged of one area product and volume
    const auto tied = [&](const CCoreGeometry& a, const CCoreGeometry& b)
    {
        return StackAreaProduct(a, parallel, toroid) == StackAreaProduct(b, parallel, toroid) &&
               a.GetCoreVolume() == b.GetCoreVolume();
    };
    for (auto at = order.begin(); at != order.end(); ++at)
    {
        const CCoreGeometry* part = *at;
        if (!tie.empty() && !tied(*part, *tie.front().part))
        {
            tie.clear();
        }
        if (tie.empty())
        {
            NoteTied(at, order.end(), tied);
        }
        if (!tie.empty() && AlikeToOneJudged(*part, tie))
        {
            continue;
        }
        distinct.push_back(part);
        if (auto c = Judge(*part))
        {
            return c;
        }
        tie.push_back({part, windowRead});
    }
    return LowestLosses(distinct);
}

// No part meets the budget: the one of the lowest losses with the AC model
// (at the flux density its core's share allows), then of its flux densities
// up to the given one and down to the lowest tried the one of the lowest
// losses.
std::optional<SCandidate> SProposalSearch::LowestLosses(const std::vector<const CCoreGeometry*>& distinct)
{
    std::optional<SCandidate> best;
    std::optional<SPrepared> bestPart;
    for (const CCoreGeometry* part : distinct)
    {
        auto prepared = Prepare(*part);
        if (!prepared)
        {
            continue;
        }
        auto c = At(*prepared, prepared->limitedFlux, false, false);
        if (c && (!best || c->totalLossW < best->totalLossW))
        {
            best = std::move(c);
            bestPart = std::move(prepared);
        }
    }
    if (!best)
    {
        return best;
    }
    std::vector<double> fluxes = FluxesFrom(best->flux);
    const std::vector<double> below = FluxesBelow(best->flux, bestPart->limitedFlux);
    fluxes.insert(fluxes.end(), below.begin(), below.end());
    for (const double flux : fluxes)
    {
        auto c = At(*bestPart, flux, false, false);
        if (c && (c->meetsBudget || c->totalLossW < best->totalLossW))
        {
            best = std::move(c);
        }
    }
    return best;
}

// The electrical design on the part at the flux density it was judged at,
// its lines written as a final design writes them: where a part needs a gap
// longer than it holds, they name its turns, gap and the bound, and what
// would hold it.
void SProposalSearch::TellDesignOn(const CCoreGeometry& part)
{
    const auto prepared = Prepare(part);
    if (!prepared)
    {
        return;
    }
    try
    {
        CDesignOutcome told(nullptr);
        SElectricalRequest refused = WithFlux(request, prepared->limitedFlux);
        refused.resultLinesLeft = true;
        DesignElectrical(refused, prepared->model, told);
    }
    catch (const CEngineFailure&)
    {
        // Its cause is the dead end's already.
    }
}

} // namespace

using proposal::CheckCoreChoice;
using proposal::LaminationsHint;
using proposal::PartsOfChoice;
using proposal::TellOfSmallerFamilies;
using proposal::WarnOfLossesAboveBudget;
using proposal::WriteDeadEnd;

SCoreProposal ProposeCoreFor(const SElectricalRequest& request, const CCoreInputsBase& inputs,
                             const CCore& current, unsigned int parallel, double bobbinWall,
                             const ICatalogueLookup* catalogue, CDesignOutcome& outcome,
                             const SDesignSetup* winding)
{
    CheckCoreChoice(inputs, catalogue, outcome);
    ValidateRequest(request, true);
    parallel = parallel < 1 ? 1U : parallel;
    const std::vector<CCoreGeometry> parts = PartsOfChoice(inputs, *catalogue, outcome);

    const CMaterial material = FindMaterial(inputs, current, *catalogue, outcome);
    const std::string vendor =
        material.GetManufacturer().empty() ? inputs.getCoreVendor() : material.GetManufacturer();
    const SMaterialModel materialModel = MaterialModelOf(material, vendor, catalogue);
    TellOfMaterialDefaults(materialModel, outcome);

    SCoreProposal proposal;
    const double givenFlux = RequestedFlux(request, materialModel);
    proposal.requestedFlux = givenFlux;
    proposal.requiredAreaProductMm4 =
        physics::AreaProductCm4ToMm4(RequiredAreaProductCm4(request, materialModel));
    CCore probe = current;
    probe.SetFamilyName(inputs.getCoreFamilyName());
    const bool toroid = probe.IsToroid();
    // The flux density the final design takes from the design inputs is the
    // operating flux density of the power and forward transformer; the
    // flyback and the inductor keep their peak flux density (MaxB).
    const bool lowerable = request.AskedFluxField() == FluxDensityField::Operating;
    const double efficiencyBudget = LossBudgetOfEfficiency(request);

    SDesignSetup laying = winding != nullptr ? *winding : DefaultWindingSetup(*catalogue);
    laying.bobbinWallMm = bobbinWall;
    laying.parallel = parallel;
    SProposalSearch search{request,    inputs, current,   material,  materialModel,    parallel, bobbinWall,
                           *catalogue, toroid, givenFlux, lowerable, efficiencyBudget, laying};
    const auto choice = search.Run(parts);
    if (!choice)
    {
        WriteDeadEnd(inputs, parts, parallel, toroid, proposal.requiredAreaProductMm4, search.fault,
                     search.faultPart, LaminationsHint(request, materialModel, *catalogue), outcome);
        if (search.fault == ECarryFault::GapBeyondBound)
        {
            search.TellDesignOn(search.faultPart);
        }
        Fail(code::kNoCore);
    }
    const SCandidate& chosen = *choice;
    proposal.requestedFlux = chosen.flux;
    proposal.requiredAreaProductMm4 = chosen.requiredAreaProductMm4;
    if (chosen.flux < givenFlux * (1.0 - kFluxTolerance))
    {
        const std::string core =
            "the " + materialModel.name + " core " + chosen.part.GetManufacturerPartNumber();
        const std::string why =
            chosen.lossAtGivenW > chosen.budgetW
                ? "at " + Figure(givenFlux, 3) + " T " + core + " loses " + Watts(chosen.lossAtGivenW) +
                      ", above its budget of " + Watts(chosen.budgetW) + " (" + chosen.budgetReason + ")"
            : chosen.meetsBudget
                ? "on " + core +
                      " the copper loss, the rise or the windings' fit keep what was asked only at "
                      "the lower one"
                : "on " + core + " the losses are lowest at the lower one";
        outcome.Line(ELineKind::Info, "operating flux density lowered from " + Figure(givenFlux, 3) +
                                          " T to " + Figure(chosen.flux, 3) + " T: " + why);
    }
    if (!chosen.meetsBudget)
    {
        WarnOfLossesAboveBudget(request, inputs, materialModel.name, chosen, search.copperBudget, outcome);
    }
    TellOfSmallerFamilies(inputs, parts, chosen.part, chosen.requiredAreaProductMm4, parallel, toroid,
                          *catalogue, outcome);
    proposal.core = Candidate(inputs, current, chosen.part, material,
                              search.alTables.Of(chosen.part.GetManufacturerPartNumber()));
    return proposal;
}

} // namespace toroxa::engine
