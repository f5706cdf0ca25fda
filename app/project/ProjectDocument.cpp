#include "app/project/ProjectDocument.h"

#include "app/project/FrxArchive.h"
#include "catalogue/StorableText.h"
#include "model/DesignKinds.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "physics/PhysicsConstants.h"
#include "physics/Thermal.h"
#include "ports/MessagePort.h"
#include "ports/NumberField.h"
#include "util/TextCompare.h"
#include "util/TextHelpers.h"

#include "util/AtomicFile.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{

namespace
{

// Larger files are no project files of ours.
constexpr std::uintmax_t kMaxProjectFileBytes = 64u * 1024u * 1024u;

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < CProjectDocument::kSlotCount;
}

} // namespace

CProjectDocument::CProjectDocument() = default;
CProjectDocument::~CProjectDocument() = default;

CMagComponent* CProjectDocument::GetComponent(int slot) const
{
    return ValidSlot(slot) ? m_slots[static_cast<std::size_t>(slot)].component.get() : nullptr;
}

CManufactureReport* CProjectDocument::GetReport(int slot) const
{
    return ValidSlot(slot) ? m_slots[static_cast<std::size_t>(slot)].report.get() : nullptr;
}

void CProjectDocument::SetDesign(int slot, std::unique_ptr<CMagComponent> component,
                                 std::unique_ptr<CManufactureReport> report)
{
    if (!ValidSlot(slot))
        return;
    m_slots[static_cast<std::size_t>(slot)].component = std::move(component);
    m_slots[static_cast<std::size_t>(slot)].report = std::move(report);
}

void CProjectDocument::ClearDesign(int slot)
{
    SetDesign(slot, nullptr, nullptr);
}

int CProjectDocument::GetDesignCount() const
{
    int n = 0;
    while (n < kSlotCount && m_slots[static_cast<std::size_t>(n)].component)
        ++n;
    return n;
}

int CProjectDocument::GetNormalisedDefaultDesign() const
{
    return ValidSlot(m_defaultDesign) && GetComponent(m_defaultDesign) != nullptr ? m_defaultDesign : 0;
}

void CProjectDocument::SetPathName(const std::filesystem::path& path)
{
    m_path = path;
    SetTitle(path.filename().string());
}

bool CProjectDocument::OnNewDocument()
{
    m_wizard.reachedStep = 0;
    return true;
}

std::string CProjectDocument::GetDesignTypeName() const
{
    if (GetComponent(0) == nullptr)
        return {};
    return std::string(DesignKindName(m_wizard.designKind));
}

void CProjectDocument::CreateDesignObjects()
{
    ClearDesign(0);
    SNewDesign design = MakeDesign(m_wizard.designKind);
    if (design.component)
        SetDesign(0, std::move(design.component), std::move(design.report));
}

void CProjectDocument::DeleteDesignCopies()
{
    for (int slot = 1; slot < kSlotCount; ++slot)
        ClearDesign(slot);
}

void CProjectDocument::SetTitle(const std::string& title)
{
    const std::string typeName = GetDesignTypeName();
    if (typeName.empty())
    {
        m_title.clear();
        return;
    }
    std::string fileTitle = title;
    if (fileTitle.find(".frx") != std::string::npos && fileTitle.size() > 4)
        fileTitle.resize(fileTitle.size() - 4);
    m_fileTitle = fileTitle;
    m_title = typeName + "-" + fileTitle;
}

CModelFolder* CProjectDocument::ModelFolder(std::string& error)
{
    if (!m_modelFolder)
        m_modelFolder = CModelFolder::Create(error, m_environment ? m_environment : ProcessEnvironment());
    return m_modelFolder.get();
}

const CModelFolder* CProjectDocument::GetModelFolder(std::string& error)
{
    return ModelFolder(error);
}

std::filesystem::path CProjectDocument::GetModelFilePath(int slot)
{
    std::string error;
    const CMagComponent* component = GetComponent(slot);
    const CModelFolder* folder = ModelFolder(error);
    if (component == nullptr || folder == nullptr)
        return {};
    return folder->ModelFilePath(component->GetName());
}

std::vector<std::string> CProjectDocument::WriteSubcircuitFiles()
{
    std::vector<std::string> errors;
    const CMagComponent* first = GetComponent(0);
    if (first == nullptr)
        return errors;
    std::string error;
    const CModelFolder* folder = ModelFolder(error);
    if (folder == nullptr)
    {
        errors.push_back("No model file can be written: " + error + ".");
        return errors;
    }
    const CSubcircuitWriter writer(*folder, m_clock);
    const int kind = first->GetKind();
    for (int slot = 0; slot < kSlotCount && GetComponent(slot) != nullptr; ++slot)
    {
        const SModelWriteResult result = writer.WriteSubcircuit(kind, *GetComponent(slot));
        if (!result.ok)
            errors.push_back(result.error);
    }
    return errors;
}

SModelWriteResult CProjectDocument::WriteSubcircuitFile(int slot)
{
    SModelWriteResult result;
    const CMagComponent* first = GetComponent(0);
    const CMagComponent* component = GetComponent(slot);
    if (first == nullptr || component == nullptr)
    {
        result.error = "No model is written: design " + std::to_string(slot) + " does not exist.";
        return result;
    }
    std::string error;
    const CModelFolder* folder = ModelFolder(error);
    if (folder == nullptr)
    {
        result.error = "No model file can be written: " + error + ".";
        return result;
    }
    return CSubcircuitWriter(*folder, m_clock).WriteSubcircuit(first->GetKind(), *component);
}

std::vector<std::filesystem::path> CProjectDocument::TemplateFolders() const
{
    return m_templateFolders.empty() ? DefaultTemplateFolders() : m_templateFolders;
}

std::vector<std::string> CProjectDocument::LoadTemplateDefaults()
{
    const SDesignTemplate designTemplate =
        ReadDesignTemplate(FindTemplateFile(m_wizard.designKind, TemplateFolders()));
    return ApplyDesignTemplate(designTemplate, m_templateValues, GetComponent(0));
}

namespace
{

/// Whether a path names a design template (".frt", in any case).
bool IsDesignTemplatePath(const std::filesystem::path& path)
{
    return EqualsIgnoringCase(path.extension().string(), ".frt");
}

/// Reads and checks a project file into file; an outcome that is not Ok
/// says why it cannot be opened.
SProjectOutcome ReadProjectFileAt(const std::filesystem::path& path, bool catalogueConnected,
                                  SProjectFile& file)
{
    SProjectOutcome outcome;
    // The path is walked name by name as a save walks it: a project saved in
    // a folder path longer than PATH_MAX opens again.
    std::string error;
    const int fd = OpenFileForReading(path, error);
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
    {
        if (fd >= 0)
            ::close(fd);
        outcome.status = ProjectStatus::ReadFailed;
        outcome.detail = VisibleText(path.string(), std::string_view::npos) + ": " +
                         (fd < 0 ? error : std::string("cannot be opened"));
        return outcome;
    }
    const auto tooLarge = [&]
    {
        outcome.status = ProjectStatus::UnexpectedFormat;
        outcome.detail = ShownFileName(path) + " is too large for a project file";
        return outcome;
    };
    if (IsDesignTemplatePath(path))
    {
        ::close(fd);
        outcome.status = ProjectStatus::UnexpectedFormat;
        outcome.detail =
            ShownFileName(path) + " is a design template, not a project; templates are read by New Project";
        return outcome;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxProjectFileBytes)
    {
        ::close(fd);
        return tooLarge();
    }
    // Read no further than past the limit: a file that grows past it while
    // read is refused as well.
    std::string bytes;
    const int readError = ReadToEnd(fd, bytes, kMaxProjectFileBytes);
    ::close(fd);
    if (readError != 0)
    {
        outcome.status = ProjectStatus::ReadFailed;
        outcome.detail = VisibleText(path.string(), std::string_view::npos) + ": " + std::strerror(readError);
        return outcome;
    }
    if (bytes.size() > kMaxProjectFileBytes)
        return tooLarge();
    try
    {
        file = ReadProjectFile(bytes);
    }
    catch (const CFrxNewerVersionError& newer)
    {
        outcome.status = ProjectStatus::UnexpectedFormat;
        outcome.detail =
            ShownFileName(path) + " was saved by a newer version of the program (project file version " +
            newer.Version() + "); this version reads project files up to version " + kProjectFileVersion;
        return outcome;
    }
    catch (const CFrxFormatError&)
    {
        // What the reader tripped over (a step or count read from foreign
        // bytes) means nothing to the user: the file is simply not a project.
        outcome.status = ProjectStatus::UnexpectedFormat;
        outcome.detail = ShownFileName(path) + " is not a project file of this program";
        return outcome;
    }
    outcome.reachedStep = file.reachedStep;
    if (file.reachedStep < kResultsStep && !catalogueConnected)
        outcome.status = ProjectStatus::CatalogueNeeded;
    if (IsNewerProjectFileVersion(file.version))
        outcome.newerVersion = file.version;
    return outcome;
}

/// The status a design is shown with when its file records a success
/// without the results behind it: ERROR, invalid calculated data.
constexpr unsigned kStatusNotMade = 50;

/// The windings a design has, as its final design lists them: a
/// transformer's primary, its outputs and its reset winding where it has
/// one; an inductor's windings.
std::vector<const CWinding*> DesignWindings(const CMagComponent& c)
{
    std::vector<const CWinding*> windings;
    Visit(
        c,
        [&](const CTransformerComponent& t)
        {
            windings.push_back(&t.GetPrimaryWinding());
            for (const CWinding& w : t.GetSecondaryWindings())
                windings.push_back(&w);
            if (t.ResetWindingPresent)
                windings.push_back(&t.GetResetWinding());
        },
        [&](const CInductorComponent& l)
        {
            for (const CWinding& w : l.Windings)
                windings.push_back(&w);
        });
    return windings;
}

/// "a", "a and b", "a, b and c".
std::string JoinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return joined;
}

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

/// The results of a design, by name, whose figure in the design or in its
/// report is not a finite number.
std::vector<std::string> ResultsNotFinite(const CMagComponent& c, const CManufactureReport& r)
{
    const CTransformerManufactureReport* tr = AsTransformer(&r);
    const InductorManufactureReport* lr = AsInductor(&r);
    const double fringing = tr ? tr->getFringingFluxFactor() : lr ? lr->getFringingCoef() : 0.0;
    const std::pair<const char*, bool> results[] = {
        {"core loss", AllFinite({c.CoreLoss, r.getCoreLoss()})},
        {"copper loss", AllFinite({c.TotalCuLoss, r.getTotalCuLoss()})},
        {"temperature rise", AllFinite({c.TempRise, r.getTempRise()})},
        {"window fill", AllFinite({c.UtilisationFactor, r.getUtilisationFactor()})},
        {"efficiency", AllFinite({c.AchievedEfficiency, tr ? tr->getEff() : 0.0})},
        {"regulation", AllFinite({c.AchievedRegulation, tr ? tr->getRegulation() : 0.0})},
        {"flux density", AllFinite({c.MaxB, c.ACFluxDensity, c.GetOperatingFluxDensity(), r.getMaxB(),
                                    r.getACFluxDensity(), r.getOperatingB()})},
        {"build-up", AllFinite({c.TotalBuildUp, r.getTotalBuildUp()})},
        {"resistance", AllFinite({c.TotalResistance, r.getTotalResistance()})},
        {"wire length", AllFinite({r.getTotalLength()})},
        {"skin depth", AllFinite({c.SkinDepth, r.getSkinDepth()})},
        {"fringing factor", AllFinite({c.FringingFactor, fringing})},
    };
    std::vector<std::string> names;
    for (const auto& [name, finite] : results)
        if (!finite)
            names.emplace_back(name);
    return names;
}

/// The windings (numbered from 1 in the order the report lists them) whose
/// figures in the design or in its report are not all finite numbers.
std::vector<std::string> WindingsNotFinite(const CMagComponent& c, const CManufactureReport& r)
{
    const std::vector<const CWinding*> windings = DesignWindings(c);
    const WindingDetails* entries = r.getWindingDetails();
    const std::size_t listed = entries ? entries->size() : 0;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < std::max(windings.size(), listed); ++i)
    {
        bool finite = true;
        if (i < windings.size())
        {
            const CWinding& w = *windings[i];
            finite = AllFinite({w.GetLoss(), w.GetBuildup(), w.GetResistance(), w.GetVoltage(),
                                w.GetLeakageInductance(), w.GetCapacitance(), w.GetInductance()});
        }
        if (i < listed)
        {
            const CWindingParameter& p = (*entries)[i];
            finite = finite &&
                     AllFinite({p.getLoss(), p.getBuildup(), p.getResistance(), p.getLength(), p.getVoltage(),
                                p.getLeakageInductance(), p.getCap(), p.getInductance()});
        }
        if (!finite)
            numbers.push_back(std::to_string(i + 1));
    }
    return numbers;
}

/// Below this a loss (W), a temperature rise (°C) or a window fill (%) is no
/// result of a design: the smallest part wound with one turn of the finest
/// wire fills far more than a millionth of a percent of its window.
constexpr double kLeastResult = 1e-6;

// The bounds a finished design's results keep, from the physics the engines
// design by, each far beyond what a finished design reaches so that only a
// figure no part can have is refused. No loss, rise, fill or efficiency is
// below 0: the losses heat the part above its surroundings.
//
// A transformer's loss is at most the power it delivers: above it its
// efficiency, Po/(Po + losses), would be below 50 %, where a finished
// design meets the efficiency asked on step 2 (95 % unless the user types
// another); the engines' designs lose a few percent of Po.
//
// An inductor has no power of its own (nor has a transformer whose power is
// no positive number), and its loss is held by what a part sheds: at the
// rise of kMostRise the engines' thermal laws (physics/Thermal.h) shed
// 10 kW only through a quarter of a square metre or more (a wound toroid
// 0.26 m², a lamination 0.4 m², a core set 2.4 m²), over three times the
// surface of the largest lamination the catalogue ships (EI 150, 790 cm²),
// which at the rise a finished design keeps (below the 180 °C of
// insulation class H) sheds some 200 W.
constexpr double kMostShedLoss = 10e3; // W
/// K: the rise to the operating temperature at which the engines stop a
/// design as running away (1000 °C); a finished design keeps below 180 °C.
constexpr double kMostRise = physics::kMaxOperatingTemperatureC - physics::kAmbientTemperatureC;
/// %: a window full of copper. Round wires pack at most 91 % of it and
/// foils lose their insulation's share; a winding that does not fit ends
/// the design with an error, not a success.
constexpr double kMostFill = 100.0;
/// %: Po/(Po + losses) reaches 100 only without losses.
constexpr double kMostEfficiency = 100.0;

/// A result of a design with its figures in the design and its report, its
/// unit and the most it may be.
struct SBoundedResult
{
    const char* name;
    std::vector<double> figures;
    const char* unit;
    double most;
    std::string mostText; ///< "the 100 W the design delivers", "100 %"
};

/// The results of a design whose figure (in the design or its report) is
/// a finite number outside its bounds, one phrase for each bound broken:
/// "its core loss of -1.5 W is below 0", "its core loss (2 W) and copper
/// loss (3 W) are above the 1 W the design delivers".
std::vector<std::string> ResultsOutOfBounds(const CMagComponent& c, const CManufactureReport& r)
{
    const CTransformerManufactureReport* tr = AsTransformer(&r);
    const CTransformerComponent* t = AsTransformer(&c);
    const bool delivers = t && std::isfinite(t->Power) && t->Power > 0.0;
    const double mostLoss = delivers ? t->Power : kMostShedLoss;
    const std::string mostLossText = delivers ? "the " + SentenceText(t->Power) + " W the design delivers"
                                              : SentenceText(kMostShedLoss) + " W, more than any part sheds";
    std::vector<SBoundedResult> results = {
        {"core loss", {c.CoreLoss, r.getCoreLoss()}, "W", mostLoss, mostLossText},
        {"copper loss", {c.TotalCuLoss, r.getTotalCuLoss()}, "W", mostLoss, mostLossText},
        {"temperature rise",
         {c.TempRise, r.getTempRise()},
         "K",
         kMostRise,
         SentenceText(kMostRise) + " K, the rise at which the engines stop a design as running away"},
        {"window fill",
         {c.UtilisationFactor, r.getUtilisationFactor()},
         "%",
         kMostFill,
         SentenceText(kMostFill) + " %, a window full of copper"},
    };
    // An inductor's efficiency is no result of its design.
    if (t && tr)
        results.push_back({"efficiency",
                           {c.AchievedEfficiency, tr->getEff()},
                           "%",
                           kMostEfficiency,
                           SentenceText(kMostEfficiency) + " %"});
    // The results breaking each bound (name and figure), in the order found.
    struct SBroken
    {
        std::string bound;
        std::vector<std::pair<std::string, std::string>> results;
    };
    std::vector<SBroken> broken;
    for (const SBoundedResult& result : results)
    {
        // A figure that is no finite number is named as such, not here.
        const auto outside =
            std::find_if(result.figures.begin(), result.figures.end(),
                         [&](double v) { return std::isfinite(v) && !(v >= 0.0 && v <= result.most); });
        if (outside == result.figures.end())
            continue;
        const std::string bound = *outside < 0.0 ? "below 0" : "above " + result.mostText;
        auto it =
            std::find_if(broken.begin(), broken.end(), [&](const SBroken& b) { return b.bound == bound; });
        if (it == broken.end())
            it = broken.insert(broken.end(), {bound, {}});
        it->results.emplace_back(result.name, SentenceText(*outside) + " " + result.unit);
    }
    std::vector<std::string> phrases;
    for (const SBroken& b : broken)
    {
        const bool one = b.results.size() == 1;
        std::vector<std::string> names;
        for (const auto& [name, figure] : b.results)
            names.push_back(one ? name + " of " + figure : name + " (" + figure + ")");
        phrases.push_back("its " + JoinedNames(names) + (one ? " is " : " are ") + b.bound);
    }
    return phrases;
}

/// What a design of the results step that records a success (status 0)
/// lacks of the results that back it, one phrase each; none when it lacks
/// nothing. A design the engines finished has every result a finite number,
/// a loss, a rise or a window fill above nothing, and one entry in its
/// report for each of its windings.
std::vector<std::string> ResultsLacking(const CMagComponent& c, const CManufactureReport& r)
{
    std::vector<std::string> lacking;
    if (r.getDesignStatus() != 0)
        return lacking;
    const std::size_t has = DesignWindings(c).size();
    const WindingDetails* entries = r.getWindingDetails();
    const std::size_t listed = entries ? entries->size() : 0;
    if (listed < has)
        lacking.push_back("it lists " +
                          (listed == 0 ? std::string("no winding")
                                       : CountText(static_cast<long long>(listed), "winding", "windings")) +
                          " of the " + std::to_string(has) + " it has");
    if (const std::vector<std::string> names = ResultsNotFinite(c, r); !names.empty())
        lacking.push_back("its " + JoinedNames(names) +
                          (names.size() == 1 ? " is not a finite number" : " are not finite numbers"));
    if (const std::vector<std::string> numbers = WindingsNotFinite(c, r); !numbers.empty())
        lacking.push_back("the figures of " + std::string(numbers.size() == 1 ? "winding " : "windings ") +
                          JoinedNames(numbers) + " are not all finite numbers");
    for (std::string& phrase : ResultsOutOfBounds(c, r))
        lacking.push_back(std::move(phrase));
    const double results[] = {c.CoreLoss, c.TotalCuLoss, c.TempRise, c.UtilisationFactor};
    if (std::all_of(std::begin(results), std::end(results),
                    [](double v) { return v >= 0.0 && v < kLeastResult; }))
        lacking.emplace_back("its core loss, copper loss, temperature rise and window fill are all 0 (none "
                             "reaches a millionth of a watt, a degree or a percent)");
    return lacking;
}

/// Shows such designs as not made, with a line saying what the file lacks.
void MarkDesignsWithoutResults(std::array<SDesignSlot, kMaxDesigns>& slots, const std::string& fileName,
                               std::vector<std::string>& lines)
{
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
    {
        CMagComponent* component = slots[slot].component.get();
        CManufactureReport* report = slots[slot].report.get();
        if (!component || !report)
            continue;
        const std::vector<std::string> lacking = ResultsLacking(*component, *report);
        if (lacking.empty())
            continue;
        report->setDesignStatus(kStatusNotMade);
        component->DesignStatus = static_cast<int>(kStatusNotMade);
        std::string said;
        for (const std::string& phrase : lacking)
            said += (said.empty() ? "" : "; ") + phrase;
        lines.push_back("The project file " + fileName + " records design " +
                        VisibleText(component->GetName()) +
                        " as made (design status 0, Success) without the results that back it: " + said +
                        ". The design is shown as not made (design status " + std::to_string(kStatusNotMade) +
                        ")" + (slot == 0 ? "; Next on step 5 designs it again." : "."));
    }
}

} // namespace

std::string ShownFileName(const std::filesystem::path& path)
{
    return VisibleText(path.filename().string(), std::string_view::npos);
}

std::string NewerVersionQuestion(const std::filesystem::path& path, const std::string& fileVersion)
{
    const std::string version = kProjectFileVersion;
    return ShownFileName(path) + " was saved by a newer version of the program (project file version " +
           VisibleText(fileVersion) + "). This version reads and writes project files of version " + version +
           ": whatever the newer version added to the file is not read, and a save would write the project "
           "without it.\n\nOpen the project read as version " +
           version + "? The file stays as it is: Save asks for a name.";
}

bool ConfirmOpenAsThisVersion(const std::filesystem::path& path, const SProjectOutcome& check,
                              IMessagePort& messages)
{
    if (check.newerVersion.empty())
        return true;
    return messages.ShowText(NewerVersionQuestion(path, check.newerVersion), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

SProjectOutcome CProjectDocument::CheckOpenable(const std::filesystem::path& path, bool catalogueConnected)
{
    SProjectFile file;
    return ReadProjectFileAt(path, catalogueConnected, file);
}

SProjectOutcome CProjectDocument::OnOpenDocument(const std::filesystem::path& path, bool catalogueConnected)
{
    SProjectFile file;
    SProjectOutcome outcome = ReadProjectFileAt(path, catalogueConnected, file);
    if (!outcome.Ok())
        return outcome;

    std::vector<std::string> droppedLines;
    for (const SDroppedFluxDensity& dropped : file.droppedAskedFluxDensities)
        droppedLines.push_back(DroppedFluxDensityLine(ShownFileName(path), file, dropped));

    // Everything was read: the document takes the file's state.
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (static_cast<std::size_t>(slot) < file.designs.size())
            m_slots[static_cast<std::size_t>(slot)] = std::move(file.designs[static_cast<std::size_t>(slot)]);
        else
            ClearDesign(slot);
    }
    m_defaultDesign = file.defaultDesign;
    m_wizard.useTemplate = file.useTemplate;
    m_wizard.reachedStep = file.reachedStep;
    m_wizard.designKind = file.designKind;
    m_wizard.currentStep = file.reachedStep + 1;
    m_wizard.noPartFlag = false;
    m_wizard.partChoiceFlag = false;
    m_modified = false;
    m_newerVersion = outcome.newerVersion;
    SetPathName(path);

    // A file's lines are shown as its names are: a control character, a
    // line break or a direction mark stored in one is shown as its bytes,
    // so that a line never makes a second row that reads as the program's.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (const CMagComponent* design = GetComponent(slot))
            for (const std::string& line : design->GetDesignLines())
                outcome.designLines.push_back(VisibleText(line, std::string_view::npos));
    outcome.errorLines = std::move(droppedLines);
    if (m_wizard.reachedStep >= kResultsStep)
        MarkDesignsWithoutResults(m_slots, ShownFileName(path), outcome.errorLines);
    // A count of parallel cores no design stacks stays as the file holds it,
    // named with the bound; a design run on it says the same.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (const CMagComponent* design = GetComponent(slot))
            if (const std::string fault = ParallelCoresFault(*design); !fault.empty())
                outcome.errorLines.push_back("In the project file " + ShownFileName(path) + ", " + fault +
                                             ".");
    for (std::string& line : WriteSubcircuitFiles())
        outcome.errorLines.push_back(std::move(line));
    RebuildCutShortLibrary(outcome);
    // The new contents a killed save left beside the project are no version
    // of it; the library's go once it is built again, with the next write.
    RemoveLeftOverTemporaries(path);
    // The template of the kind gives the values of new designs; the designs
    // read stay as saved.
    const SDesignTemplate designTemplate =
        ReadDesignTemplate(FindTemplateFile(m_wizard.designKind, TemplateFolders()));
    m_templateValues = designTemplate.values;
    if (const CMagComponent* design = GetComponent(0))
    {
        const std::vector<std::string> differences = TemplateDifferences(m_templateValues, *design);
        std::string line;
        for (const std::string& difference : differences)
            line += (line.empty() ? "" : "; ") + difference;
        if (!line.empty())
            outcome.noteLines.push_back("The designs keep the values they were saved with; the " +
                                        std::string(DesignKindName(m_wizard.designKind)) +
                                        " template, which new designs take, differs from " +
                                        VisibleText(design->GetName()) + " in " + line + ".");
    }
    return outcome;
}

} // namespace toroxa
