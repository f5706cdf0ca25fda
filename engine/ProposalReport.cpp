#include "engine/ProposalReport.h"

#include "engine/DesignLimits.h"
#include "physics/NameKey.h"
#include "physics/Validate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

namespace toroxa::engine::proposal
{

using physics::detail::IsPositive;

double CoreWindowArea(const CCoreGeometry& g, bool toroid)
{
    return toroid ? std::numbers::pi / 4.0 * g.GetWindowWidth() * g.GetWindowWidth()
                  : g.GetWindowHeight() * g.GetWindowWidth();
}

double StackAreaProduct(const CCoreGeometry& g, unsigned int parallel, bool toroid)
{
    double ap = g.GetAreaProduct();
    if (!IsPositive(ap))
    {
        ap = CoreWindowArea(g, toroid) * g.GetMinCrossSectionArea();
    }
    return ap * static_cast<double>(parallel);
}

std::string Watts(double w)
{
    return Figure(w, w < 10.0 ? 2 : 1) + " W";
}

namespace
{

// The parts of a vendor's family in a material: false when the catalogue
// holds none; a read that fails ends the design with its cause.
bool ReadParts(const std::string& vendor, const std::string& family, const std::string& material,
               const ICatalogueLookup& catalogue, std::vector<CCoreGeometry>& parts)
{
    const CStatus read = catalogue.GetCoresForMaterial(vendor, family, material, parts);
    RequireRead(read, "the " + family + " parts of " + vendor + " in " + material);
    return read == 0 && !parts.empty();
}

} // namespace

// Mains (50, 60 Hz) and aircraft (400 Hz) frequencies, and below: where
// electrical steel, not ferrite, makes the core.
constexpr double kSteelFrequencyHz = 1000.0;

// At mains and aircraft frequencies on a material that is not an electrical
// steel: the catalogue's steels whose laminations it holds (", at 50 Hz ..."),
// or "" when it holds none.
std::string LaminationsHint(const SElectricalRequest& request, const SMaterialModel& material,
                            const ICatalogueLookup& catalogue)
{
    if (!(request.frequency <= kSteelFrequencyHz) || material.kind == EMaterialKind::ElectricalSteel)
    {
        return {};
    }
    std::vector<CMaterialProperties> steels;
    const CStatus read = catalogue.GetMaterialsOfKind(EMaterialKind::ElectricalSteel, steels);
    RequireRead(read, "the catalogue's electrical steels");
    if (read != 0)
    {
        return {};
    }
    // Per vendor, in the catalogue's order: "vendor V, family EI, in A or B".
    std::vector<std::pair<std::string, std::string>> offers;
    for (const CMaterialProperties& steel : steels)
    {
        std::vector<CCoreGeometry> parts;
        if (!ReadParts(steel.manufacturer, kLaminationFamily, steel.name, catalogue, parts))
        {
            continue;
        }
        if (offers.empty() || offers.back().first != steel.manufacturer)
        {
            offers.emplace_back(steel.manufacturer, steel.name);
        }
        else
        {
            offers.back().second += " or " + steel.name;
        }
    }
    std::string text;
    for (const auto& [vendor, names] : offers)
    {
        text += (text.empty() ? "" : "; ") + std::string("the laminations of vendor ") + vendor +
                ", family " + kLaminationFamily + ", in " + names;
    }
    return text.empty() ? text : "at " + Figure(request.frequency, 0) + " Hz electrical steel fits: " + text;
}

// A family's smallest part whose area product is more than this many times
// the one needed is worth a look at the smaller families.
constexpr double kSmallerFamilyFactor = 2.0;
// Families of other shapes asked for smaller parts, and how many are named.
constexpr std::array<const char*, 16> kOtherFamilies = {
    "EE",  "EFD", "EP", "EQ",       "ER",        "ETD",       "PQ", "RM",
    "POT", "PM",  "EC", "PLANAR E", "PLANAR ER", "PLANAR EL", "UU", "TOROID"};
constexpr std::size_t kSmallerPartsNamed = 3;

namespace
{

// Of the vendor's other families in the material, the smallest part of each
// that reaches the area product and is smaller than taken: its area product
// and name ("E 13/7/4 (EE)"), smallest first. A read that fails throws.
std::vector<std::pair<double, std::string>> SmallerOfOtherFamilies(const CCoreInputsBase& inputs,
                                                                   double neededMm4, double taken,
                                                                   unsigned int parallel,
                                                                   const ICatalogueLookup& catalogue)
{
    std::vector<std::pair<double, std::string>> smaller;
    for (const char* family : kOtherFamilies)
    {
        if (physics::detail::SameName(family, inputs.getCoreFamilyName()))
        {
            continue;
        }
        std::vector<CCoreGeometry> others;
        if (!ReadParts(inputs.getCoreVendor(), family, inputs.getCoreMaterialName(), catalogue, others))
        {
            continue;
        }
        const bool ring = std::string_view(family) == "TOROID";
        const CCoreGeometry* best = nullptr;
        for (const CCoreGeometry& p : others)
        {
            const double ap = StackAreaProduct(p, parallel, ring);
            if (ap >= neededMm4 && ap < taken &&
                (best == nullptr || ap < StackAreaProduct(*best, parallel, ring)))
            {
                best = &p;
            }
        }
        if (best != nullptr)
        {
            smaller.emplace_back(StackAreaProduct(*best, parallel, ring),
                                 best->GetManufacturerPartNumber() + " (" + family + ")");
        }
    }
    std::sort(smaller.begin(), smaller.end());
    return smaller;
}

} // namespace

// When the part taken is its family's smallest and far larger than needed:
// an info line naming the smallest parts of the vendor's other families in
// the material that reach the area product and are smaller (nothing is
// chosen for the user). A hint only: a read of the other families that fails
// is told as a line, and the proposal keeps its part.
void TellOfSmallerFamilies(const CCoreInputsBase& inputs, const std::vector<CCoreGeometry>& parts,
                           const CCoreGeometry& chosen, double neededMm4, unsigned int parallel, bool toroid,
                           const ICatalogueLookup& catalogue, CDesignOutcome& outcome)
{
    const double taken = StackAreaProduct(chosen, parallel, toroid);
    const bool smallest =
        std::none_of(parts.begin(), parts.end(),
                     [&](const CCoreGeometry& p) { return StackAreaProduct(p, parallel, toroid) < taken; });
    if (!smallest || !(taken > kSmallerFamilyFactor * neededMm4) || !(neededMm4 > 0.0))
    {
        return;
    }
    std::vector<std::pair<double, std::string>> smaller;
    try
    {
        smaller = SmallerOfOtherFamilies(inputs, neededMm4, taken, parallel, catalogue);
    }
    catch (const CCatalogueReadFailure& failure)
    {
        outcome.Line(ELineKind::Warning, "smaller parts of families other than " +
                                             inputs.getCoreFamilyName() +
                                             " were not looked for: " + failure.Reason());
        return;
    }
    if (smaller.empty())
    {
        return;
    }
    std::string names;
    for (std::size_t i = 0; i < smaller.size() && i < kSmallerPartsNamed; ++i)
    {
        names += (i == 0 ? "" : ", ") + smaller[i].second;
    }
    outcome.Line(ELineKind::Info,
                 chosen.GetManufacturerPartNumber() + ", the smallest " + inputs.getCoreFamilyName() +
                     " part in " + inputs.getCoreMaterialName() + ", has an area product of " +
                     Figure(taken, 0) + " mm⁴ where the design needs " + Figure(neededMm4, 0) +
                     " mm⁴: smaller parts of other families reach it, " + names);
}

namespace
{

// What the cause of a part that does not carry the design asks the user to do;
// steelRemedy where electrical steel fits and its laminations come first
// (nullptr: the same remedy).
struct SFaultText
{
    const char* what;
    const char* remedy;
    const char* steelRemedy = nullptr;
};

SFaultText FaultText(ECarryFault fault)
{
    switch (fault)
    {
    case ECarryFault::Saturates:
        return {"saturates", "lower the flux density or choose another family"};
    case ECarryFault::InductanceAboveDcm:
        return {"gives more primary inductance than discontinuous conduction allows",
                "choose a family that takes a gap, or a lower permeability"};
    case ECarryFault::SecondaryDoesNotReset:
        return {"has too few primary turns for a secondary to discharge within the off-time less its dead "
                "time (discontinuous conduction)",
                "choose a family that takes a gap or has a larger window, or a lower maximum duty cycle"};
    case ECarryFault::GapBeyondBound:
        return {"needs a gap longer than a quarter of its window's height (its fringing field would run "
                "through the winding)",
                "choose a family of taller windows, or what the line of its design below names"};
    case ECarryFault::OutputsMissed:
        return {"has no turns within its window that bring the outputs within the regulation asked",
                "choose a family with a larger window, or another flux density"};
    case ECarryFault::CopperOverWindow:
        return {"needs more copper than its window holds at the utilisation factor",
                "raise the current density or the utilisation factor, or choose another family",
                // A higher current density would only burn the copper a mains core of the wrong
                // material asks for.
                "raise the utilisation factor or choose another family"};
    case ECarryFault::DoesNotLayOut:
        return {"does not hold the windings laid out as the winding step lays them",
                "choose another family or a larger bobbin window"};
    case ECarryFault::LossesAboveBudget:
        return {"needs, at the flux density its loss budget allows, more area product than it has",
                "choose a material of lower loss or another family"};
    case ECarryFault::NoModel:
        return {"has catalogue data the design cannot use (a cross-section, path length or window of zero)",
                "check the part's data in the catalogue"};
    case ECarryFault::TurnsOutOfRange:
    case ECarryFault::None:
        break;
    }
    return {"needs a turn count out of range", "choose another flux density or another family"};
}

} // namespace

// Says why no part came back: the area product needed against the largest
// the family offers, or why the largest part that reaches it cannot carry
// the design; at mains and aircraft frequencies the laminations that fit.
void WriteDeadEnd(const CCoreInputsBase& inputs, const std::vector<CCoreGeometry>& parts,
                  unsigned int parallel, bool toroid, double neededMm4, ECarryFault fault,
                  const CCoreGeometry& faultPart, const std::string& laminations, CDesignOutcome& outcome)
{
    const std::string family = inputs.getCoreFamilyName() + " part in " + inputs.getCoreMaterialName();
    const auto largest = std::max_element(
        parts.begin(), parts.end(),
        [&](const CCoreGeometry& a, const CCoreGeometry& b)
        { return StackAreaProduct(a, parallel, toroid) < StackAreaProduct(b, parallel, toroid); });
    const double offered = StackAreaProduct(*largest, parallel, toroid);
    if (offered < neededMm4 || fault == ECarryFault::None)
    {
        outcome.Line(ELineKind::Warning,
                     "no " + family + " is large enough: the design needs an area product of " +
                         Figure(neededMm4, 0) + " mm⁴, the largest offered, " +
                         largest->GetManufacturerPartNumber() + ", has " + Figure(offered, 0) + " mm⁴: " +
                         // Where steel fits, its laminations are the way on: a higher current density
                         // would only burn the copper a mains core of the wrong material asks for.
                         (laminations.empty()
                              ? std::string("choose a larger family or parallel cores, or a higher current "
                                            "density")
                              : laminations + "; else choose a larger family or parallel cores"));
        return;
    }
    const SFaultText text = FaultText(fault);
    const std::string remedy =
        laminations.empty()
            ? std::string(text.remedy)
            : laminations + "; else " + (text.steelRemedy != nullptr ? text.steelRemedy : text.remedy);
    outcome.Line(ELineKind::Warning, "no " + family +
                                         " carries the design: " + faultPart.GetManufacturerPartNumber() +
                                         ", the largest that reaches the area product of " +
                                         Figure(neededMm4, 0) + " mm⁴, " + text.what + ": " + remedy);
}

// Warns of an empty vendor, family or material; without any of them, or
// without a catalogue, there is no core to propose.
void CheckCoreChoice(const CCoreInputsBase& inputs, const ICatalogueLookup* catalogue,
                     CDesignOutcome& outcome)
{
    if (inputs.getCoreVendor().empty())
    {
        outcome.Warn(code::kEmptyVendor);
    }
    if (inputs.getCoreFamilyName().empty())
    {
        outcome.Warn(code::kEmptyFamily);
    }
    if (inputs.getCoreMaterialName().empty())
    {
        outcome.Warn(code::kEmptyMaterial);
    }
    std::string missing;
    for (const auto& [field, value] :
         {std::pair<const char*, const std::string&>{"vendor", inputs.getCoreVendor()},
          {"family", inputs.getCoreFamilyName()},
          {"material", inputs.getCoreMaterialName()}})
    {
        if (value.empty())
        {
            missing += (missing.empty() ? "" : ", ") + std::string(field);
        }
    }
    if (!missing.empty())
    {
        Fail(code::kNoCore, "no core " + missing + " chosen: choose the core's vendor, family and material");
    }
    if (catalogue == nullptr)
    {
        Fail(code::kNoCore);
    }
}

// The family's parts in the material; none fails the proposal.
std::vector<CCoreGeometry> PartsOfChoice(const CCoreInputsBase& inputs, const ICatalogueLookup& catalogue,
                                         CDesignOutcome& outcome)
{
    std::vector<CCoreGeometry> parts;
    if (!ReadParts(inputs.getCoreVendor(), inputs.getCoreFamilyName(), inputs.getCoreMaterialName(),
                   catalogue, parts))
    {
        outcome.Warn(code::kNoCoreOfMaterial);
        Fail(code::kNoCore, "the catalogue holds no " + inputs.getCoreFamilyName() + " part of " +
                                inputs.getCoreVendor() + " in " + inputs.getCoreMaterialName() +
                                ": choose another material or family");
    }
    return parts;
}

// The part chosen meets no budget: what the losses allowed are, what the
// part loses and what would meet them.
void WarnOfLossesAboveBudget(const SElectricalRequest& request, const CCoreInputsBase& inputs,
                             const std::string& materialName, const SCandidate& chosen, double copperBudget,
                             CDesignOutcome& outcome)
{
    std::string reason = chosen.budgetReason;
    if (std::isfinite(copperBudget))
    {
        reason += "; the " + Figure(request.AskedRegulation(), 1) + " % regulation asked allows " +
                  Watts(copperBudget) + " of copper loss";
    }
    std::string remedy = "choose a material of lower loss, another family or parallel cores";
    // The copper loss follows the current density (I²·ρ·l/A with A = I/J).
    if (chosen.copperLossW > chosen.copperAllowedW && chosen.copperAllowedW > 0.0 &&
        request.currentDensity > 0.0)
    {
        const double density =
            std::floor(request.currentDensity * chosen.copperAllowedW / chosen.copperLossW * 10.0) / 10.0;
        if (density >= 0.1)
        {
            remedy = "about " + Figure(density, 1) + " A/mm² instead of the " +
                     Figure(request.currentDensity, 1) + " A/mm² asked would meet it, or " + remedy;
        }
    }
    outcome.Line(ELineKind::Warning, "no " + inputs.getCoreFamilyName() + " part in " + materialName +
                                         " meets the losses allowed (" + reason + "); " +
                                         chosen.part.GetManufacturerPartNumber() +
                                         ", the one of the lowest losses, loses about " +
                                         Watts(chosen.totalLossW) + ", " + Watts(chosen.copperLossW) +
                                         " of it in the copper: " + remedy);
}

} // namespace toroxa::engine::proposal
