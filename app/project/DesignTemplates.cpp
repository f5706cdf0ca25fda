/*
 * Finds the design-template file for a component kind, reads its keys as raw text, applies them to
 * a design, and lists where a saved design differs from a template. TemplateFileName picks the
 * file name, FindTemplateFile searches DefaultTemplateFolders for it, and ReadDesignTemplate
 * collects every key's text. ApplyDesignTemplate copies those texts out and sets the wire
 * standard, the four kNumberKeys values, the winding layout and the parallel cores on the design.
 * It returns one sentence for each value it could not take. TemplateDifferences reuses the same
 * text parsing and the kNumberKeys table, so a value is judged the same way when it is applied and
 * when it is compared.
 */
#include "app/project/DesignTemplates.h"

#include "framework/InstallLayout.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "util/ProfilePathList.h"
#include "util/TextCompare.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace toroxa
{

namespace
{

// Every key is read with the profile path-list rules, 255 characters at most.
std::string ReadKey(const std::filesystem::path& file, const char* key)
{
    // An empty path and a read that returns 0 both give an empty text, so a missing file, a
    // missing key and an empty value all look the same to callers.
    std::array<char, 256> buffer{};
    if (file.empty() || ReadProfilePathList(kTemplateSection, key, "", buffer.data(),
                                            static_cast<int>(buffer.size()), file.c_str(), 0) == 0)
        return {};
    return buffer.data();
}

// A template's number as the forms read their numbers: a scale suffix
// allowed, no unit or other text after it, not negative.
SNumberRead ReadTemplateNumber(const std::string& text,
                               const SNumberRule& rule = NumberRule::kStepValueOrZero)
{
    return ReadNumber(text, rule);
}

std::optional<double> TemplateNumber(const std::string& text)
{
    // Valid() yields the number only for a valid read; an empty or refused text gives no value.
    return ReadTemplateNumber(text).Valid();
}

// Why a template's number is not taken, as the end of a sentence.
std::string NotTakenReason(NumberFault fault)
{
    // Any fault not listed below, including a new NumberFault value, falls to "it is no number".
    switch (fault)
    {
    case NumberFault::Zero:
        return "a number above zero is needed";
    case NumberFault::Negative:
        return "a negative number is no value of it";
    case NumberFault::LongUnit:
    case NumberFault::UnknownText:
        return "a number is written alone, in the value's unit, without a unit or text after it";
    case NumberFault::Comma:
        return "the decimal mark is the point (12.5, not 12,5)";
    case NumberFault::TooLarge:
        return "the number is too large";
    case NumberFault::TooSmall:
        return "the number is too close to zero to be held";
    case NumberFault::NotWhole:
        return "a whole number is needed";
    case NumberFault::Scaled:
        return "a whole number is written alone, without a scale, unit or text after it";
    case NumberFault::BelowMinimum:
        return "at least 1 is needed";
    default:
        return "it is no number";
    }
}

// "The design template /…/POWERTRANSFORMER.frt holds CURRENT_DESNSITY=5A,
// which is not taken (a number is written alone, …): <what follows>."
std::string NotTakenLine(const std::filesystem::path& file, const char* key, const std::string& text,
                         const std::string& reason, const std::string& consequence)
{
    return "The design template " + file.string() + " holds " + key + "=" + text + ", which is not taken (" +
           reason + "): " + consequence + ".";
}

std::string NotTakenLine(const std::filesystem::path& file, const char* key, const std::string& text,
                         const SNumberRead& read, const std::string& consequence)
{
    return NotTakenLine(file, key, text, NotTakenReason(read.fault), consequence);
}

// The texts a key takes, as its reason says them.
std::string KnownTexts(std::initializer_list<const char*> texts)
{
    // {"AWG", "SWG"} gives "the values are AWG and SWG, in capitals". With three texts, the
    // separator is "" for i = 0, ", " for i = 1 (since 2 != 3) and " and " for i = 2, giving
    // "NO_SPLIT, VERTICAL_SPLIT and HORIZONTAL_SPLIT".
    std::string said = "the values are ";
    std::size_t i = 0;
    for (const char* text : texts)
    {
        said += std::string(i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + text;
        ++i;
    }
    return said + ", in capitals";
}

// WIRETYPE: AWG or SWG; any other text is taken as AWG.
std::optional<STANDARD> StandardOfText(const std::string& text)
{
    // The match is case-sensitive, so "awg" is not known. StandardOrAwg then yields AWG, and
    // ApplyDesignTemplate reports the text as not taken.
    if (text == "AWG")
        return AWG;
    if (text == "SWG")
        return SWG;
    return std::nullopt;
}

STANDARD StandardOrAwg(const std::string& text)
{
    return StandardOfText(text).value_or(AWG);
}

// WINDING_LAYOUT: NO_SPLIT, VERTICAL_SPLIT or HORIZONTAL_SPLIT; any other
// text is taken as no split.
std::optional<LAYOUTTYPE> KnownLayoutOfText(const std::string& text)
{
    // Also case-sensitive; an unknown text becomes NO_SPLIT through LayoutOfText, and
    // ApplyDesignTemplate reports it.
    if (text == "NO_SPLIT")
        return NO_SPLIT;
    if (text == "VERTICAL_SPLIT")
        return VERTICAL_SPLIT;
    if (text == "HORIZONTAL_SPLIT")
        return HORIZONTAL_SPLIT;
    return std::nullopt;
}

LAYOUTTYPE LayoutOfText(const std::string& text)
{
    return KnownLayoutOfText(text).value_or(NO_SPLIT);
}

std::string LayoutName(LAYOUTTYPE layout)
{
    // Any layout other than the two splits is named "no split".
    return layout == HORIZONTAL_SPLIT ? "horizontal split"
           : layout == VERTICAL_SPLIT ? "vertical split"
                                      : "no split";
}

// Where a design uses a value a template sets (a field its design reads).
bool UsesKadj(const CMagComponent& design)
{
    // A transformer's step 2 takes it; an inductor has no such field.
    return AsTransformer(&design) != nullptr;
}

bool UsesFoilWidth(const CMagComponent& design)
{
    return design.GetWireType() == FOIL;
}

bool UsesStrandFactor(const CMagComponent& design)
{
    return design.GetWireType() == MULTISTRAND;
}

bool IsToroidDesign(const CMagComponent& design)
{
    // The family name is compared without regard to case, so "toroid" and "Toroid" both count.
    return EqualsIgnoringCase(design.GetCore().GetFamilyName(), "TOROID");
}

bool UsesBobbinThickness(const CMagComponent& design)
{
    // A toroid is wound without a bobbin.
    return !IsToroidDesign(design);
}

// One of the four number keys a template sets in a design: the value as
// the design's field holds it, its unit after a number as shown.
struct STemplateNumberKey
{
    // The template key as written in the file and in error sentences.
    const char* key;
    // The lower-case name used in the sentences.
    const char* name;
    // Pointer-to-member selecting this key's raw text inside TemplateProperties.
    const std::string TemplateProperties::*text;
    double (*get)(const CMagComponent&);
    void (*set)(CMagComponent&, double);
    // Decides whether the design reads this value at all; TemplateDifferences compares only when
    // it returns true.
    bool (*uses)(const CMagComponent&);
    // Formats a value in the key's unit for the sentences.
    std::string (*shown)(double);
};

std::string Plain(double value)
{
    return GeneralText(value);
}

std::string Millimetres(double value)
{
    return GeneralText(value) + " mm";
}

// The foil width is held as the share of the winding length the foil
// covers (1 where it is no share between 0 and 1).
std::string ShareOfWindingLength(double value)
{
    // A value of 0.8 is shown as 80 % of the winding length. A value of 0 or 1.5 falls outside 0
    // to 1 and takes the second form.
    return value > 0.0 && value <= 1.0 ? GeneralText(value * 100.0) + " % of the winding length"
                                       : GeneralText(value) + " (the whole winding length)";
}

// The order of this table is the order in which ApplyDesignTemplate reports refused values and
// TemplateDifferences lists differences.
const STemplateNumberKey kNumberKeys[] = {
    {"KADJ", "Kadj", &TemplateProperties::kadj, [](const CMagComponent& c) { return c.GetKadj(); },
     [](CMagComponent& c, double x) { c.SetKadj(x); }, UsesKadj, Plain},
    {"FOIL_WIDTH", "foil width", &TemplateProperties::foilWidth,
     [](const CMagComponent& c) { return c.GetWidth(); }, [](CMagComponent& c, double x) { c.SetWidth(x); },
     UsesFoilWidth, ShareOfWindingLength},
    {"BOBIN_THICK", "bobbin thickness", &TemplateProperties::bobbinThick,
     [](const CMagComponent& c) { return c.BobbinThickness; },
     [](CMagComponent& c, double x) { c.BobbinThickness = x; }, UsesBobbinThickness, Millimetres},
    {"STRAND_FACTOR", "strand factor", &TemplateProperties::strandFactor,
     [](const CMagComponent& c) { return c.GetStrandFactor(); },
     [](CMagComponent& c, double x) { c.SetStrandFactor(x); }, UsesStrandFactor, Plain},
};

// The template's numbers that the steps read as they show them: the rule
// of the step's field and what the step does without the value.
struct SStepNumberKey
{
    const char* key;
    const std::string TemplateProperties::*text;
    // Chosen when the design is a transformer; inductorRule is used otherwise.
    const SNumberRule* transformerRule;
    const SNumberRule* inductorRule;
    // The end of the error sentence when the text is refused.
    const char* consequence;
};

// These keys are only checked here; ApplyDesignTemplate sets none of their values in the design.
const SStepNumberKey kStepNumberKeys[] = {
    {"CURRENT_DESNSITY", &TemplateProperties::currentDensity, &NumberRule::kStepValue,
     &NumberRule::kFiniteNumber, "step 2 shows no current density; type one there"},
    {"RESISTIVITY", &TemplateProperties::resistivity, &NumberRule::kStepValue, &NumberRule::kFiniteNumber,
     "the design keeps its resistivity"},
    {"UTIL_FACTOR", &TemplateProperties::utilFactor, &NumberRule::kCoreStepValue, &NumberRule::kCoreStepValue,
     "step 4 shows the text as read and refuses it until a utilisation factor is typed there"},
};

std::string StandardName(STANDARD standard)
{
    // Any standard other than SWG is named AWG.
    return standard == SWG ? "SWG" : "AWG";
}

} // namespace

std::string TemplateFileName(int kind)
{
    switch (kind)
    {
    case kPowerTransformer:
        return "POWERTRANSFORMER.frt";
    // Both forward-converter kinds share one template file.
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        return "FORWARDTRANSFORMER.frt";
    case kFlybackTransformer:
        return "FLYBACKTRANSFORMER.frt";
    case kDcInductor:
        return "INDUCTOR.frt";
    default:
        // An unknown kind gives an empty name, which FindTemplateFile treats as having no
        // template.
        return {};
    }
}

std::vector<std::filesystem::path> DefaultTemplateFolders()
{
    // The folder beside the executable is listed first; FindTemplateFile takes the first folder
    // holding the file, so that copy wins over the one under the install root.
    std::vector<std::filesystem::path> folders;
    const std::string program = vmGetExecutablePath();
    if (!program.empty())
        folders.push_back(std::filesystem::path(program).parent_path() / kTemplateFolderName);
    const std::string root = kvsGetInstallRoot();
    if (!root.empty())
        folders.push_back(std::filesystem::path(root) / "share" / "toroxa" / kTemplateFolderName);
    return folders;
}

std::filesystem::path FindTemplateFile(int kind, const std::vector<std::filesystem::path>& folders)
{
    const std::string name = TemplateFileName(kind);
    if (name.empty())
        return {};
    for (const std::filesystem::path& folder : folders)
    {
        // The error_code overload makes an unreadable folder count as not holding the file instead
        // of throwing.
        std::error_code ec;
        const std::filesystem::path file = folder / name;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

SDesignTemplate ReadDesignTemplate(const std::filesystem::path& file)
{
    // Each key is read on its own; any absent key leaves its text empty.
    SDesignTemplate t;
    t.file = file;
    TemplateProperties& v = t.values;
    t.designType = ReadKey(file, "DESIGN_TYPE");
    v.vendor = ReadKey(file, "VENDOR");
    v.family = ReadKey(file, "FAMILY");
    v.wireType = ReadKey(file, "WIRETYPE");
    v.currentDensity = ReadKey(file, "CURRENT_DESNSITY");
    v.windingGap = ReadKey(file, "WINDING_GAP");
    v.utilFactor = ReadKey(file, "UTIL_FACTOR");
    v.kadj = ReadKey(file, "KADJ");
    v.resistivity = ReadKey(file, "RESISTIVITY");
    v.insulationMaterial = ReadKey(file, "INSULATION_MATERIAL");
    v.foilWidth = ReadKey(file, "FOIL_WIDTH");
    v.bobbinThick = ReadKey(file, "BOBIN_THICK");
    v.strandFactor = ReadKey(file, "STRAND_FACTOR");
    v.windingLayout = ReadKey(file, "WINDING_LAYOUT");
    v.parallelCores = ReadKey(file, "PARALEL_CORES");
    // v.file stays unset for an empty path, while t.file always holds the path as given.
    if (!file.empty())
        v.file = file.string();
    return t;
}

SWholeNumberRead ParallelCoresFromText(const std::string& text)
{
    // Accepts whole numbers from 1 to kMostParallelCores.
    return ReadWholeNumber(text, 1, kMostParallelCores);
}

std::vector<std::string> ApplyDesignTemplate(const SDesignTemplate& designTemplate, TemplateProperties& texts,
                                             CMagComponent* slot0)
{
    std::vector<std::string> errors;
    const TemplateProperties& v = designTemplate.values;
    // The raw texts are copied out even when there is no design, so callers still see every value.
    texts = v;
    if (slot0 == nullptr)
        return errors;
    // An empty WIRETYPE leaves the design's standard alone. An unknown text still sets AWG and
    // adds a sentence saying so.
    if (!v.wireType.empty())
    {
        slot0->SetWireStandard(StandardOrAwg(v.wireType));
        if (!StandardOfText(v.wireType))
            errors.push_back(NotTakenLine(designTemplate.file, "WIRETYPE", v.wireType,
                                          KnownTexts({"AWG", "SWG"}), "the design's wire standard is AWG"));
    }
    for (const STemplateNumberKey& key : kNumberKeys)
    {
        const std::string& text = v.*key.text;
        const SNumberRead read = ReadTemplateNumber(text);
        // A valid number is set on the design, and an invalid one is reported with the value the
        // design keeps. Any other read state is neither set nor reported.
        if (read.IsValid())
            key.set(*slot0, read.value);
        else if (read.state == NumberState::Invalid)
            errors.push_back(NotTakenLine(designTemplate.file, key.key, text, read,
                                          "the design keeps its " + std::string(key.name) + " of " +
                                              key.shown(key.get(*slot0))));
    }
    // Any design that is not a transformer is checked with each key's inductorRule.
    const bool inductor = AsTransformer(slot0) == nullptr;
    for (const SStepNumberKey& key : kStepNumberKeys)
    {
        const std::string& text = v.*key.text;
        const SNumberRead read = ReadNumber(text, inductor ? *key.inductorRule : *key.transformerRule);
        if (read.state == NumberState::Invalid)
            errors.push_back(NotTakenLine(designTemplate.file, key.key, text, read, key.consequence));
    }
    // Only a transformer has a winding layout; an empty WINDING_LAYOUT leaves it unchanged.
    if (CTransformerComponent* transformer = AsTransformer(slot0); transformer && !v.windingLayout.empty())
    {
        transformer->WindingLayoutType = LayoutOfText(v.windingLayout);
        if (!KnownLayoutOfText(v.windingLayout))
            errors.push_back(NotTakenLine(designTemplate.file, "WINDING_LAYOUT", v.windingLayout,
                                          KnownTexts({"NO_SPLIT", "VERTICAL_SPLIT", "HORIZONTAL_SPLIT"}),
                                          "the design's winding layout is " + LayoutName(NO_SPLIT)));
    }
    // A count above kMostParallelCores is explained with MostParallelCoresText; any other refused
    // count uses the general reason.
    if (const SWholeNumberRead cores = ParallelCoresFromText(v.parallelCores); cores.IsValid())
        slot0->NoParallelCores = cores.value;
    else if (cores.state == NumberState::Invalid)
        errors.push_back(NotTakenLine(
            designTemplate.file, "PARALEL_CORES", v.parallelCores,
            cores.fault == NumberFault::TooLarge ? MostParallelCoresText() : NotTakenReason(cores.fault),
            "the design keeps its number of parallel cores, " + std::to_string(slot0->NoParallelCores)));
    return errors;
}

std::vector<std::string> TemplateDifferences(const TemplateProperties& v, const CMagComponent& design)
{
    std::vector<std::string> differences;
    // Each difference reads as name, template value, then saved value, e.g. "wire standard SWG,
    // not AWG".
    const auto differ =
        [&](const std::string& name, const std::string& fromTemplate, const std::string& saved)
    {
        if (fromTemplate != saved)
            differences.push_back(name + " " + fromTemplate + ", not " + saved);
    };
    // A foil winding has no gauge, so no wire standard.
    if (!v.wireType.empty() && design.GetWireType() != FOIL)
        differ("wire standard", StandardName(StandardOrAwg(v.wireType)),
               StandardName(design.GetWireStandard()));
    // Toroid transformers are skipped, so their layout is never listed as a difference.
    if (const CTransformerComponent* transformer = AsTransformer(&design);
        transformer && !IsToroidDesign(design) && !v.windingLayout.empty())
        differ("winding layout", LayoutName(LayoutOfText(v.windingLayout)),
               LayoutName(transformer->WindingLayoutType));
    for (const STemplateNumberKey& key : kNumberKeys)
    {
        // A key is compared only when its text is a valid number and the design uses the field.
        // NearlyEqual keeps tiny rounding gaps from being listed.
        const std::optional<double> number = TemplateNumber(v.*key.text);
        if (number && key.uses(design) && !NearlyEqual(*number, key.get(design)))
            differ(key.name, key.shown(*number), key.shown(key.get(design)));
    }
    // An inductor is designed on one core.
    if (const std::optional<int> cores = ParallelCoresFromText(v.parallelCores).Valid();
        cores && AsTransformer(&design))
        differ("parallel cores", std::to_string(*cores), std::to_string(design.NoParallelCores));
    return differences;
}

} // namespace toroxa
