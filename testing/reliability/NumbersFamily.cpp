// Typed numbers: the texts a user types into the catalogue editors and the
// wizard steps, read by the product's number rules.

#include "testing/reliability/HarnessShared.h"

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectFixtures.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/MaterialEditorPresenter.h"
#include "dataentry/editors/VendorEditorPresenter.h"
#include "ports/NumberField.h"
#include "ports/fakes/FakePorts.h"
#include "testing/reliability/Families.h"
#include "util/IniFile.h"
#include "util/TextHelpers.h"
#include "wizard/steps/CoreStepPresenter.h"
#include "wizard/steps/InductorElectricalPresenter.h"
#include "wizard/steps/InductorGeneralValuesPresenter.h"
#include "wizard/steps/TransformerElectricalPresenter.h"
#include "wizard/steps/TransformerGeneralPresenter.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace toroxa;
namespace fs = std::filesystem;

namespace
{

using namespace reliability::shared;

// Typed numbers: the texts a user types into the catalogue editors and the
// wizard steps, read by the product's number rules.

// What a typed text holds, as a reader of it sees it.
enum class TextKind
{
    Fine,
    Empty,      // nothing, or white space only
    Comma,      // a decimal comma
    Unknown,    // text after the number that is no scale ("1 000", "0x10")
    TooLarge,   // infinite, or beyond the range of a double
    NotANumber, // "nan"
    TooSmall,   // closer to zero than a double holds it
};

// A typed text and what it means: the value a reader takes it for, or none
// when it holds no value a field can keep (an empty text, infinity, NaN, a
// number beyond the range of a double). The meaning is a long double, so
// that a number a double holds only without its full precision
// ("1e-320") is told from its rounding.
struct SNumberCase
{
    std::string text;
    std::optional<long double> meaning;
    TextKind kind;
};

std::vector<SNumberCase> NumberTexts()
{
    return {{"1,5", 1.5L, TextKind::Comma},
            {"12,5", 12.5L, TextKind::Comma},
            {"4,7m", 4.7e-3L, TextKind::Comma},
            {"1,5e3", 1500.0L, TextKind::Comma},
            {"1 000", 1000.0L, TextKind::Unknown},
            {"0x10", 16.0L, TextKind::Unknown},
            {"inf", std::nullopt, TextKind::TooLarge},
            {"-inf", std::nullopt, TextKind::TooLarge},
            {"nan", std::nullopt, TextKind::NotANumber},
            {"1e999", std::nullopt, TextKind::TooLarge},
            {"1e308k", std::nullopt, TextKind::TooLarge},
            {"1e-320", 1e-320L, TextKind::TooSmall},
            {"0." + std::string(323, '0') + "1", std::nullopt, TextKind::TooSmall},
            {"", std::nullopt, TextKind::Empty},
            {" ", std::nullopt, TextKind::Empty},
            {"12.5", 12.5L, TextKind::Fine},
            {"4.7m", 4.7e-3L, TextKind::Fine},
            {"1.5e3", 1500.0L, TextKind::Fine}};
}

std::string Shown(double value)
{
    return FormatGeneral(value, 7);
}

// A text that was taken: "ok" when the value kept is what the text means
// (within tolerance, relative), else what was altered.
std::string TakenVerdict(const SNumberCase& c, double value, long double tolerance, Tally& tally)
{
    std::string wrong;
    if (c.kind == TextKind::Empty)
        wrong = "an empty text was taken as " + Shown(value);
    else if (!c.meaning)
        wrong = "taken as " + Shown(value) + ", which is not what the text means";
    else if (!std::isfinite(value) || std::fabs(value - *c.meaning) > tolerance * std::fabs(*c.meaning))
        wrong = "taken as " + Shown(value);
    if (wrong.empty())
        return "ok: read as " + Shown(value);
    ++tally.altered;
    return "ALTERED: " + wrong;
}

// A text that was refused with message: "ok" when the message names the
// field (one of names) and claims no cause the text does not have.
std::string RefusedVerdict(const SNumberCase& c, const std::string& message,
                           const std::vector<std::string>& names, Tally& tally)
{
    std::string wrong;
    const bool positive = c.meaning && *c.meaning > 0.0L;
    const bool toldSmall = Says(message, {"too close to zero"});
    if (message.empty())
        wrong = "refused without a message";
    else if (!std::any_of(names.begin(), names.end(),
                          [&](const std::string& n) { return Says(message, {n.c_str()}); }))
        wrong = "the message names no field";
    else if (Says(message, {"is empty", "is Empty"}) && c.kind != TextKind::Empty)
        wrong = "the message says the field is empty";
    else if (Says(message, {"decimal mark"}) && c.kind != TextKind::Comma)
        wrong = "the message blames a decimal comma";
    else if (Says(message, {"too large"}) && c.kind != TextKind::TooLarge)
        wrong = "the message says the number is too large";
    else if (toldSmall && c.kind != TextKind::TooSmall)
        wrong = "the message says the number is too close to zero";
    else if (positive && !toldSmall && c.kind != TextKind::Comma && c.kind != TextKind::Unknown &&
             Says(message, {"greater than 0", "must not be negative", "above zero", "greater than zero"}) &&
             !Says(message, {"not greater than", "at most", "between"}))
        wrong = "the message blames the sign of a number above zero";
    if (wrong.empty())
        return "ok: refused: " + OneLine(message);
    ++tally.misleading;
    return "MISLEADING: " + wrong + ": " + OneLine(message);
}

// The catalogue's own number reading (stored figures, model and project
// files): a refusal leaves the message to its caller.
void ParseDoubleCases()
{
    Tally tally;
    for (const SNumberCase& c : NumberTexts())
    {
        ++tally.cases;
        const std::optional<double> value = ParseDouble(c.text);
        const std::string verdict = value ? TakenVerdict(c, *value, 1e-12L, tally) : "ok: refused";
        std::printf("%-34s [%s] -> %s\n", "ParseDouble", CaseLabel(c.text).c_str(), verdict.c_str());
    }
    tally.Print("numbers read from stored figures and files (ParseDouble; no typed text reaches it)");
}

// A number of the material editor: an edit field (column 0) or a column of
// the core-loss grid, the names its messages may give it and where a saved
// material keeps it.
struct SMaterialNumberField
{
    const char* name;
    int field;
    int column;
    std::vector<std::string> names;
    std::function<std::vector<double>(const CMaterial&, const CCoreLossFigures&)> stored;
};

std::vector<SMaterialNumberField> MaterialNumberFields()
{
    const auto one = [](double (CMaterial::*get)() const) {
        return [get](const CMaterial& m, const CCoreLossFigures&) { return std::vector<double>{(m.*get)()}; };
    };
    const auto column = [](int which)
    {
        return [which](const CMaterial&, const CCoreLossFigures& figures)
        {
            std::vector<double> values;
            for (const SCoreLossPoint& p : figures.GetPoints())
            {
                if (which == 1)
                    values.push_back(p.frequency);
                for (double v : which == 2 ? p.losses : which == 3 ? p.fluxDensities : std::vector<double>{})
                    values.push_back(v);
            }
            return values;
        };
    };
    return {
        {"material BMax", kMaterialBMax, 0, {"BMax"}, one(&CMaterial::GetBMax)},
        {"material Br", kMaterialBr, 0, {"Br"}, one(&CMaterial::GetBr)},
        {"material Hc", kMaterialHc, 0, {"Hc"}, one(&CMaterial::GetHc)},
        {"material Temperature", kMaterialTemperature, 0, {"Temperature"}, one(&CMaterial::GetTemperature)},
        {"material Permeability",
         kMaterialPermeability,
         0,
         {"Permeability", "Permeablity"},
         one(&CMaterial::GetPermeability)},
        {"material Frequency", kMaterialFrequency, 0, {"Frequency"}, one(&CMaterial::GetFrequency)},
        {"material loss grid frequency", -1, 1, {"frequency"}, column(1)},
        {"material loss grid loss", -1, 2, {"loss"}, column(2)},
        {"material loss grid flux", -1, 3, {"flux", "B Val"}, column(3)},
    };
}

// One text typed into one number of a new material, the other fields and
// grid rows good, then Save through the real controller: the message, or
// the value the catalogue keeps.
std::string MaterialCase(const CConnectionTarget& target, const SMaterialNumberField& number,
                         const SNumberCase& c, Tally& tally)
{
    CMaterialEntry entry(target, "N87");
    // A frequency goes into both rows of its group, a loss or flux into the
    // first row.
    if (number.column > 0)
        for (int row = 1; row <= (number.column == 1 ? 2 : 1); ++row)
            entry.view.cells[{row, number.column}] = c.text;
    if (number.field >= 0)
        entry.view.texts[number.field] = c.text;
    if (!entry.Save())
        return RefusedVerdict(c, BoxTexts(entry.messages), number.names, tally);
    CDbControllerInterface reader;
    reader.SetConnectionTarget(target);
    CControllerCatalogue stored(reader);
    std::vector<CMaterial> materials;
    stored.GetMaterialsOfVendor("Magnetics", materials);
    CCoreLossFigures figures;
    stored.LoadCoreLossFigures("Magnetics", "N87", figures);
    const auto found = std::find_if(materials.begin(), materials.end(),
                                    [](const CMaterial& m) { return m.GetName() == "N87"; });
    std::string verdict;
    if (found == materials.end())
    {
        ++tally.lost;
        verdict = "LOST: reported saved, not in the catalogue";
    }
    else
    {
        // The catalogue keeps six significant digits: the value nearest the
        // meaning is judged.
        const std::vector<double> values = number.stored(*found, figures);
        double nearest = values.empty() ? kNoValue : values.front();
        for (double v : values)
            if (c.meaning && std::fabs(v - *c.meaning) < std::fabs(nearest - *c.meaning))
                nearest = v;
        verdict = TakenVerdict(c, nearest, 5e-6L, tally);
    }
    CMaterial saved;
    saved.SetName("N87");
    saved.SetManufacturer("Magnetics");
    entry.controller.DeleteMaterial(saved);
    return verdict;
}

// A wizard step with its number fields' reading in view.
template <class Step> class TStepProbe : public Step
{
public:
    using Step::NumberField;
    using Step::Step;
};

// One text typed into one field of a step, which then loses the focus: the
// error line it writes, or the value the step reads from it.
template <class Step>
std::string StepCase(int designKind, int control, const std::vector<std::string>& names, const SNumberCase& c,
                     Tally& tally)
{
    test::CFakeShell shell;
    shell.catalogue.connected = false;
    shell.document.wizard.designKind = designKind;
    shell.document.wizard.reachedStep = 1;
    shell.document.CreateDesignObjects();
    TStepProbe<Step> step(shell.Ports());
    step.Update();
    step.SetText(control, c.text);
    step.OnLeaveField(control);
    std::string errors;
    for (const std::string& line : shell.output.Errors())
        errors += (errors.empty() ? "" : "\n") + line;
    errors += BoxTexts(shell.messages);
    if (!errors.empty())
        return RefusedVerdict(c, errors, names, tally);
    const SNumberRead read = step.NumberField(control).Read();
    if (!read.IsValid())
    {
        ++tally.misleading;
        return "MISLEADING: refused without a message";
    }
    return TakenVerdict(c, read.value, 1e-12L, tally);
}

struct SStepNumber
{
    const char* name;
    std::function<std::string(const SNumberCase&, Tally&)> run;
};

std::vector<SStepNumber> StepNumbers()
{
    using IE = CInductorElectricalPresenter;
    using IG = CInductorGeneralValuesPresenter;
    using CS = CCoreStepPresenter;
    using TG = CTransformerGeneralPresenter;
    using TE = CTransformerElectricalPresenter;
    const auto at = [](auto probe, int kind, int control, std::vector<std::string> names)
    { return [=](const SNumberCase& c, Tally& t) { return probe(kind, control, names, c, t); }; };
    return {
        {"inductor current density",
         at(StepCase<IG>, kDcInductor, IG::kCurrentDensityField, {"current density"})},
        {"inductor inductance", at(StepCase<IG>, kDcInductor, IG::kInductanceField, {"inductance"})},
        {"inductor DC current", at(StepCase<IE>, kDcInductor, IE::kDcCurrentField, {"DC current", "dc"})},
        {"inductor AC current", at(StepCase<IE>, kDcInductor, IE::kAcCurrentField, {"AC current", "ripple"})},
        {"inductor frequency", at(StepCase<IE>, kDcInductor, IE::kFrequencyField, {"frequency"})},
        {"core flux density", at(StepCase<CS>, kDcInductor, CS::kOperatingBField, {"flux"})},
        {"core utilisation factor", at(StepCase<CS>, kDcInductor, CS::kUtilFactorField, {"utili"})},
        {"transformer current density",
         at(StepCase<TG>, kFlybackTransformer, TG::kCurrentDensityField, {"current density"})},
        {"transformer efficiency",
         at(StepCase<TG>, kFlybackTransformer, TG::kEfficiencyField, {"efficiency"})},
        {"transformer regulation", at(StepCase<TG>, kPowerTransformer, TG::kRegulationField, {"regulation"})},
        {"transformer primary voltage",
         at(StepCase<TE>, kFlybackTransformer, TE::kPrimaryVoltageField, {"primary", "input voltage"})},
        {"transformer frequency", at(StepCase<TE>, kFlybackTransformer, TE::kFrequencyField, {"frequency"})},
        {"transformer isolation", at(StepCase<TE>, kFlybackTransformer, TE::kIsolationField, {"isolation"})},
        {"transformer duty cycle", at(StepCase<TE>, kFlybackTransformer, TE::kDutyCycleField, {"duty"})},
    };
}

} // namespace

// Every typed text through the catalogue's reading, the material editor's
// fields and grid (saved through the controller on a SQLite file) and the
// number fields of the wizard steps. A text taken with another value than
// it means is altered; one refused with a message that names no field or
// claims another cause is misleading.
int reliability::Numbers(const std::string& file)
{
    const CConnectionTarget target = CConnectionTarget::SqliteFile(file);
    {
        CIDSQLDirect db;
        db.Connect(target);
        FillFixture(db);
    }
    SetSqlErrorHandler([](const std::string&) {});
    ParseDoubleCases();
    Tally tally;
    for (const SMaterialNumberField& number : MaterialNumberFields())
        for (const SNumberCase& c : NumberTexts())
        {
            ++tally.cases;
            const std::string verdict = MaterialCase(target, number, c, tally);
            std::printf("%-34s [%s] -> %s\n", number.name, CaseLabel(c.text).c_str(), verdict.c_str());
        }
    for (const SStepNumber& number : StepNumbers())
        for (const SNumberCase& c : NumberTexts())
        {
            ++tally.cases;
            const std::string verdict = number.run(c, tally);
            std::printf("%-34s [%s] -> %s\n", number.name, CaseLabel(c.text).c_str(), verdict.c_str());
        }
    tally.Print("typed numbers (the material editor saved through the controller, the wizard steps)");
    return 0;
}
