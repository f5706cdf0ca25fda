#include "app/project/ProjectFile.h"

#include "app/project/ProjectRecords.h"
#include "catalogue/StorableText.h"
#include "model/DesignKinds.h"
#include "ports/NumberField.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace toroxa
{

namespace
{

// A flux density as a line gives it: "0.18 T", "NaN", "-inf".
std::string FluxDensityText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.0 ? "inf" : "-inf";
    return GeneralText(value) + " T";
}

// Sets the field of the component's kind that names the flux density it
// asks (ReachedFluxDensity reads it).
void SetKindFluxDensity(CMagComponent& c, double value)
{
    if (FluxDensityFieldOf(c.GetKind()) == FluxDensityField::Maximum)
        c.MaxB = value;
    else
        c.SetOperatingFluxDensity(value);
}

// The component as its record goes into the file: before the final design
// the field of its kind holds the flux density asked on step 4, where a
// reader of "2.0" takes it from.
template <class Component> Component RecordedComponent(const Component& c, bool afterFinalDesign)
{
    Component recorded = c;
    if (!afterFinalDesign && c.GetAskedFluxDensity() > 0.0)
        SetKindFluxDensity(recorded, c.GetAskedFluxDensity());
    return recorded;
}

// True when the design holds the component and report classes of the kind.
bool MatchesKind(const SDesignRef& design, int kind)
{
    if (design.component == nullptr || design.report == nullptr)
        return false;
    if (IsInductorKind(kind))
        return AsInductor(design.component) != nullptr && AsInductor(design.report) != nullptr;
    return AsTransformer(design.component) != nullptr && AsTransformer(design.report) != nullptr;
}

} // namespace

std::string WriteProjectFile(int useTemplate, int reachedStep, int designKind,
                             const std::vector<SDesignRef>& designs, int defaultDesign)
{
    if (!IsDesignKind(designKind))
        throw std::invalid_argument("design kind " + std::to_string(designKind) + " cannot be saved");
    if (reachedStep < 0 || reachedStep > kResultsStep)
        throw std::invalid_argument("step " + std::to_string(reachedStep) + " cannot be saved");
    std::size_t n = 0;
    while (n < designs.size() && n < static_cast<std::size_t>(kMaxDesigns) &&
           MatchesKind(designs[n], designKind))
        ++n;
    const bool withReports = reachedStep >= kResultsStep;

    CFrxWriter out;
    out.WriteText(kProjectFileVersion);
    out.WriteInt32(useTemplate);
    out.WriteInt32(reachedStep);
    out.WriteInt32(designKind);
    out.WriteInt32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
    {
        // MatchesKind made sure the component and the report are of the kind.
        const CManufactureReport* report = designs[i].report;
        Visit(
            *designs[i].component,
            [&](const CTransformerComponent& transformer)
            {
                WriteTransformerComponentRecord(out, RecordedComponent(transformer, withReports));
                if (withReports)
                    WriteTransformerReportRecord(out, *AsTransformer(report));
            },
            [&](const CInductorComponent& inductor)
            {
                WriteInductorComponentRecord(out, RecordedComponent(inductor, withReports));
                if (withReports)
                    WriteInductorReportRecord(out, *AsInductor(report));
            });
    }
    out.WriteText(kProjectFileVersion);
    out.WriteInt32(defaultDesign);
    out.WriteInt32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        out.WriteDouble(designs[i].component->GetAskedFluxDensity());
    // Then each design's lines, which a reader that stops above never sees.
    out.WriteInt32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::vector<std::string>& lines = designs[i].component->GetDesignLines();
        out.WriteCount(lines.size());
        for (const std::string& line : lines)
            out.WriteText(line);
    }
    return out.TakeBytes();
}

namespace
{

// The numbers of a "<major>.<minor>" version text (decimal digits only,
// at most 9 of each); nullopt for any other text.
std::optional<std::pair<int, int>> VersionNumbers(std::string_view version)
{
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int>
    {
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    };
    const std::optional<int> major = number(version.substr(0, dot));
    const std::optional<int> minor = number(version.substr(dot + 1));
    if (!major || !minor)
        return std::nullopt;
    return std::pair{*major, *minor};
}

} // namespace

bool IsProjectFileVersionText(std::string_view version)
{
    return VersionNumbers(version).has_value();
}

bool IsNewerProjectFileVersion(std::string_view version)
{
    const auto numbers = VersionNumbers(version);
    return numbers && *numbers > *VersionNumbers(kProjectFileVersion);
}

namespace
{

// Files from "2.1" on hold the asked flux densities after the closing fields.
bool HoldsAskedFluxDensities(std::string_view version)
{
    const auto numbers = VersionNumbers(version);
    return numbers && *numbers >= std::pair{2, 1};
}

// A design of a file before "2.1": the field of its kind held the flux
// density asked on step 4 (from the winding proposal on, which wrote the
// reached ones first); it becomes the asked one. Before the final design the
// other field holds a template's or a proposal's value, kept as stored.
// After it, the other field kept the one its turns reach, from which the
// reached pair is read: the power transformer's amplitude is its MaxB, the
// forward's swing its MaxB less the material's Br, the flyback's and the
// inductor's peak their operating flux density.
void TakeEarlierFluxDensities(SDesignSlot& slot, bool afterFinalDesign)
{
    CMagComponent& c = *slot.component;
    c.SetAskedFluxDensity(ReachedFluxDensity(c));
    if (!afterFinalDesign)
        return;
    if (FluxDensityFieldOf(c.GetKind()) == FluxDensityField::Maximum)
    {
        if (c.GetOperatingFluxDensity() > 0.0)
            c.MaxB = c.GetOperatingFluxDensity();
    }
    else
    {
        const double br =
            c.GetKind() == kPowerTransformer ? 0.0 : std::max(c.GetCore().GetMaterial().GetBr(), 0.0);
        if (c.MaxB > br)
            c.SetOperatingFluxDensity(c.MaxB - br);
    }
    slot.report->setOperatingB(c.GetOperatingFluxDensity());
    slot.report->setMaxB(c.MaxB);
}

// Why step 4 would refuse value as the flux density the design asks (as
// the end of a sentence); empty when it takes it.
std::string AskedFluxDensityFault(const CMagComponent& c, double value)
{
    if (std::isnan(value))
        return "it is no number";
    if (std::isinf(value))
        return "it is not finite";
    if (!(value > 0.0) || NearlyEqual(value, 0.0))
        return "a flux density above zero is needed";
    const CMaterial& material = c.GetCore().GetMaterial();
    if (!material.GetName().empty() && !(value <= material.GetBMax()))
        return "it is above " + FluxDensityText(material.GetBMax()) + ", the BMax of " +
               VisibleText(material.GetName());
    return {};
}

// Takes the asked flux density of a "2.1" file as step 4 takes a typed one;
// one it would refuse is dropped (see ProjectFile.h).
void TakeAskedFluxDensity(SProjectFile& file, std::size_t design, double stored)
{
    CMagComponent& c = *file.designs[design].component;
    if (stored == 0.0)
    {
        c.SetAskedFluxDensity(0.0); // none asked
        return;
    }
    std::string reason = AskedFluxDensityFault(c, stored);
    if (reason.empty())
    {
        c.SetAskedFluxDensity(stored);
        return;
    }
    const double recorded = ReachedFluxDensity(c);
    const double used = AskedFluxDensityFault(c, recorded).empty() ? recorded : 0.0;
    c.SetAskedFluxDensity(used);
    file.droppedAskedFluxDensities.push_back({design, stored, std::move(reason), used});
}

} // namespace

static void ReadProjectBody(CFrxReader& in, SProjectFile& file)
{
    const int layout = file.version == kProjectFileVersion1 ? kLayoutVersion1 : kLayoutCurrent;
    file.useTemplate = in.ReadInt32();
    file.reachedStep = in.ReadInt32();
    file.designKind = in.ReadInt32();
    if (file.reachedStep < 0 || file.reachedStep > kResultsStep)
        throw CFrxFormatError("the project file names step " + std::to_string(file.reachedStep));
    if (!IsDesignKind(file.designKind))
        throw CFrxFormatError("the project file names design kind " + std::to_string(file.designKind));
    const std::int32_t n = in.ReadInt32();
    if (n < 0 || n > kMaxDesigns)
        throw CFrxFormatError("the project file holds " + std::to_string(n) + " designs");
    const bool withReports = file.reachedStep >= kResultsStep;
    for (std::int32_t i = 0; i < n; ++i)
    {
        SDesignSlot slot;
        if (IsInductorKind(file.designKind))
        {
            auto component = std::make_unique<CInductorComponent>();
            auto report = std::make_unique<InductorManufactureReport>();
            ReadInductorComponentRecord(in, *component, layout);
            if (withReports)
                ReadInductorReportRecord(in, *report);
            slot.component = std::move(component);
            slot.report = std::move(report);
        }
        else
        {
            auto component = std::make_unique<CTransformerComponent>();
            auto report = std::make_unique<CTransformerManufactureReport>();
            ReadTransformerComponentRecord(in, *component, layout);
            if (withReports)
            {
                ReadTransformerReportRecord(in, *report);
                // A transformer's record holds no count of parallel cores: its
                // report holds the one it was designed on (0 in a report
                // written without one).
                if (const unsigned cores = report->getNoParallelCores(); cores != 0)
                    component->NoParallelCores =
                        static_cast<int>(std::min<unsigned>(cores, std::numeric_limits<int>::max()));
            }
            slot.component = std::move(component);
            slot.report = std::move(report);
        }
        file.designs.push_back(std::move(slot));
    }
    file.closingVersion = in.ReadText();
    file.defaultDesign = file.closingVersion == kProjectFileVersion1 ? 0 : in.ReadInt32();
    if (!HoldsAskedFluxDensities(file.version))
    {
        // The asked flux density an earlier file gives goes through the
        // rules a "2.1" file's goes through, so that the file written back
        // reads as it was read.
        for (std::size_t i = 0; i < file.designs.size(); ++i)
        {
            TakeEarlierFluxDensities(file.designs[i], withReports);
            TakeAskedFluxDensity(file, i, file.designs[i].component->GetAskedFluxDensity());
        }
        return;
    }
    if (in.ReadInt32() != n)
        throw CFrxFormatError("the project file's asked flux densities are not one for each design");
    for (std::size_t i = 0; i < file.designs.size(); ++i)
        TakeAskedFluxDensity(file, i, in.ReadDouble());
    // A file written before the designs kept their lines ends here.
    if (in.Remaining() == 0)
        return;
    if (in.ReadInt32() != n)
        throw CFrxFormatError("the project file's design lines are not one set for each design");
    for (SDesignSlot& slot : file.designs)
    {
        // Each line takes at least its length byte.
        std::vector<std::string> lines(in.ReadCount(1));
        for (std::string& line : lines)
            line = in.ReadText();
        slot.component->SetDesignLines(std::move(lines));
    }
}


SProjectFile ReadProjectFile(std::string_view bytes)
{
    CFrxReader in(bytes);
    SProjectFile file;
    file.version = in.ReadText();
    // Every project file begins with its version text: anything else is
    // some other file, however its bytes might read on.
    if (!IsProjectFileVersionText(file.version))
        throw CFrxFormatError("the file does not begin with a project file version");
    try
    {
        ReadProjectBody(in, file);
    }
    catch (const CFrxFormatError&)
    {
        // A later version's file is read as far as its layout agrees with
        // ours; where it does not, the user is told why, not just "damaged".
        if (IsNewerProjectFileVersion(file.version))
            throw CFrxNewerVersionError(file.version);
        throw;
    }
    return file;
}

std::string DroppedFluxDensityLine(std::string_view fileName, const SProjectFile& file,
                                   const SDroppedFluxDensity& dropped)
{
    const CMagComponent& design = *file.designs.at(dropped.design).component;
    const std::string instead = dropped.used > 0.0 ? "the design asks " + FluxDensityText(dropped.used) +
                                                         " instead, the flux density its record holds"
                                                   : "the design asks none instead: type one on step 4";
    return "The project file " + std::string(fileName) + " holds " + FluxDensityText(dropped.stored) +
           " as the flux density design " + VisibleText(design.GetName()) + " asks, which is not taken (" +
           dropped.reason + "): " + instead + ".";
}

} // namespace toroxa
