#include "app/project/DesignTemplates.h"

#include "catalogue/DoubleEx.h"
#include "framework/InstallLayout.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "util/ProfilePathList.h"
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
    std::array<char, 256> buffer{};
    if (file.empty() || ReadProfilePathList(kTemplateSection, key, "", buffer.data(),
                                            static_cast<int>(buffer.size()), file.c_str(), 0) == 0)
        return {};
    return buffer.data();
}

// A template's engineering number (scale suffixes allowed); none when the
// text is empty or no number.
std::optional<double> TemplateNumber(const std::string& text)
{
    doubleEx number;
    number.SetPrecision(5);
    if (text.empty() || !number.Parse(text))
        return std::nullopt;
    return number.GetValue();
}

LAYOUTTYPE LayoutOfText(const std::string& text)
{
    return text == "HORIZONTAL_SPLIT" ? HORIZONTAL_SPLIT
           : text == "VERTICAL_SPLIT" ? VERTICAL_SPLIT
                                      : NO_SPLIT;
}

std::string LayoutName(LAYOUTTYPE layout)
{
    return layout == HORIZONTAL_SPLIT ? "horizontal split"
           : layout == VERTICAL_SPLIT ? "vertical split"
                                      : "no split";
}

// One of the four number keys a template sets in a design.
struct STemplateNumberKey
{
    const char* key;
    const char* name;
    const std::string TemplateProperties::*text;
    double (*get)(const CMagComponent&);
    void (*set)(CMagComponent&, double);
};

const STemplateNumberKey kNumberKeys[] = {
    {"KADJ", "Kadj", &TemplateProperties::kadj, [](const CMagComponent& c) { return c.GetKadj(); },
     [](CMagComponent& c, double x) { c.SetKadj(x); }},
    {"FOIL_WIDTH", "foil width", &TemplateProperties::foilWidth,
     [](const CMagComponent& c) { return c.GetWidth(); }, [](CMagComponent& c, double x) { c.SetWidth(x); }},
    {"BOBIN_THICK", "bobbin thickness", &TemplateProperties::bobbinThick,
     [](const CMagComponent& c) { return c.BobbinThickness; },
     [](CMagComponent& c, double x) { c.BobbinThickness = x; }},
    {"STRAND_FACTOR", "strand factor", &TemplateProperties::strandFactor,
     [](const CMagComponent& c) { return c.GetStrandFactor(); },
     [](CMagComponent& c, double x) { c.SetStrandFactor(x); }},
};

std::string StandardName(STANDARD standard)
{
    return standard == SWG ? "SWG" : "AWG";
}

} // namespace

std::string TemplateFileName(int kind)
{
    switch (kind)
    {
    case kPowerTransformer:
        return "POWERTRANSFORMER.frt";
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        return "FORWARDTRANSFORMER.frt";
    case kFlybackTransformer:
        return "FLYBACKTRANSFORMER.frt";
    case kDcInductor:
        return "INDUCTOR.frt";
    default:
        return {};
    }
}

std::vector<std::filesystem::path> DefaultTemplateFolders()
{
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
        std::error_code ec;
        const std::filesystem::path file = folder / name;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return {};
}

SDesignTemplate ReadDesignTemplate(const std::filesystem::path& file)
{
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
    return t;
}

int ParallelCoresFromText(const std::string& text)
{
    return std::max(LeadingInteger(text), 1);
}

std::vector<std::string> ApplyDesignTemplate(const SDesignTemplate& designTemplate, TemplateProperties& texts,
                                             CMagComponent* slot0)
{
    std::vector<std::string> errors;
    const TemplateProperties& v = designTemplate.values;
    texts = v;
    if (slot0 == nullptr)
        return errors;
    if (!v.wireType.empty())
        slot0->SetWireStandard(v.wireType == "SWG" ? SWG : AWG);
    for (const STemplateNumberKey& key : kNumberKeys)
    {
        const std::string& text = v.*key.text;
        if (const std::optional<double> number = TemplateNumber(text))
            key.set(*slot0, *number);
        else if (!text.empty())
            errors.push_back("Template value " + std::string(key.key) + "=" + text +
                             " is not a number; the design keeps its value.");
    }
    if (CTransformerComponent* transformer = AsTransformer(slot0); transformer && !v.windingLayout.empty())
        transformer->WindingLayoutType = LayoutOfText(v.windingLayout);
    if (!v.parallelCores.empty())
        slot0->NoParallelCores = ParallelCoresFromText(v.parallelCores);
    return errors;
}

std::vector<std::string> TemplateDifferences(const TemplateProperties& v, const CMagComponent& design)
{
    std::vector<std::string> differences;
    const auto differ =
        [&](const std::string& name, const std::string& fromTemplate, const std::string& saved)
    {
        if (fromTemplate != saved)
            differences.push_back(name + " " + fromTemplate + ", not " + saved);
    };
    if (!v.wireType.empty())
        differ("wire standard", StandardName(v.wireType == "SWG" ? SWG : AWG),
               StandardName(design.GetWireStandard()));
    if (const CTransformerComponent* transformer = AsTransformer(&design);
        transformer && !v.windingLayout.empty())
        differ("winding layout", LayoutName(LayoutOfText(v.windingLayout)),
               LayoutName(transformer->WindingLayoutType));
    for (const STemplateNumberKey& key : kNumberKeys)
    {
        const std::optional<double> number = TemplateNumber(v.*key.text);
        if (number && !NearlyEqual(*number, key.get(design)))
            differ(key.name, GeneralText(*number), GeneralText(key.get(design)));
    }
    if (!v.parallelCores.empty())
        differ("parallel cores", std::to_string(ParallelCoresFromText(v.parallelCores)),
               std::to_string(design.NoParallelCores));
    return differences;
}

} // namespace toroxa
