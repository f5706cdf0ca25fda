#include "app/project/DesignTemplates.h"

#include "catalogue/DoubleEx.h"
#include "framework/InstallLayout.h"
#include "model/TransformerComponent.h"
#include "util/ProfilePathList.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <array>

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

// Applies an engineering number (scale suffixes allowed) through set.
template <class Setter>
void ApplyNumber(const char* key, const std::string& text, std::vector<std::string>& errors, Setter set)
{
    if (text.empty())
        return;
    doubleEx number;
    number.SetPrecision(5);
    if (!number.Parse(text))
    {
        errors.push_back("Template value " + std::string(key) + "=" + text +
                         " is not a number; the design keeps its value.");
        return;
    }
    set(number.GetValue());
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
    ApplyNumber("KADJ", v.kadj, errors, [slot0](double x) { slot0->SetKadj(x); });
    ApplyNumber("FOIL_WIDTH", v.foilWidth, errors, [slot0](double x) { slot0->SetWidth(x); });
    ApplyNumber("BOBIN_THICK", v.bobbinThick, errors, [slot0](double x) { slot0->BobbinThickness = x; });
    ApplyNumber("STRAND_FACTOR", v.strandFactor, errors, [slot0](double x) { slot0->SetStrandFactor(x); });
    if (CTransformerComponent* transformer = AsTransformer(slot0); transformer && !v.windingLayout.empty())
    {
        transformer->WindingLayoutType = v.windingLayout == "HORIZONTAL_SPLIT" ? HORIZONTAL_SPLIT
                                         : v.windingLayout == "VERTICAL_SPLIT" ? VERTICAL_SPLIT
                                                                               : NO_SPLIT;
    }
    if (!v.parallelCores.empty())
        slot0->NoParallelCores = ParallelCoresFromText(v.parallelCores);
    return errors;
}

} // namespace toroxa
