// Every design kind through the running program on the shipped catalogue,
// as a user works: the kind on step 1, the values typed on steps 2 and 3,
// Propose Part on step 4, the bobbin and windings of step 5 as proposed,
// the results; a results cell edited and refreshed into a modified copy;
// the project saved, closed and opened again with the same designs, tabs
// and model library; every model of the library simulated in ngspice.

#include "testing/e2e/DesignWalk.h"

#include "app/core/HelpTopics.h"
#include "app/gui/MainFrame.h"
#include "app/project/DesignTemplates.h"
#include "catalogue/odbc/DataSource.h"
#include "framework/InstallLayout.h"
#include "model/DesignKinds.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "results/models/tests/SpiceAdapter.h"
#include "results/views/DesignTabsWindow.h"
#include "results/views/ResultsGridView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

constexpr SKindWalk kWalks[] = {
    {"power-sine", kPowerTransformer, false, "230", "50k", "", "24", "2", "100m"},
    {"power-pulse", kPowerTransformer, true, "48", "100k", "", "12", "4", "100m"},
    {"forward-single", kForwardSingleSwitch, false, "48", "100k", "40", "5", "10", "100m"},
    {"forward-double", kForwardDoubleSwitch, false, "300", "100k", "40", "12", "8", "100m"},
    {"flyback", kFlybackTransformer, false, "48", "100k", "45", "12", "2.5", ""},
    {"inductor", kDcInductor, false, "100u", "100k", "", "5", "1", ""},
};

// A power transformer whose turns land below the flux density asked: 48 V
// to 1 V at 100 kHz needs at least 48 primary turns for one secondary turn,
// far more than Faraday's law asks of a ferrite core at 100 mT.
constexpr SKindWalk kLowOutputWalk = {
    "power-low-output", kPowerTransformer, false, "48", "100k", "", "1", "5", "100m"};

constexpr double kAl = 1e-5;           // H per turn², the spice adapter's common AL
constexpr double kCoupling = 0.999999; // near-perfect coupling

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A model's text without its "Generated ... on <time>" line, which
/// changes every time the library is written.
std::string ModelWithoutTime(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string kept;
    while (std::getline(in, line))
        if (line.find("Generated") == std::string::npos)
            kept += line + '\n';
    return kept;
}

/// What a saved project must show again after it is opened.
struct SProjectPicture
{
    int designs = 0;
    std::vector<std::string> tabs;
    std::vector<std::string> parts;
    std::vector<std::vector<int>> turns;
    std::vector<std::string> models;
};


class CEndToEndTest : public TDesignWalk<CGuiTestApp>
{
    bool WantsSplash() const override { return false; }

    void Prepare() override
    {
        // Switching into the results window lays out and draws without a
        // word from GTK.
        FailOnGtkWarnings();
        UsePrivateFolders();
        std::error_code error;
        if (const char* prefix = std::getenv("TOROXA_E2E_PREFIX"); prefix && *prefix)
        {
            // The installation's own start-up finds and copies its catalogue.
            m_prefix = prefix;
        }
        else
        {
            const std::string catalogue = TempFolder() + "/catalogue.db";
            fs::copy_file(TOROXA_SHIPPED_CATALOGUE, catalogue, error);
            SetCatalogueConnectionTarget(CConnectionTarget::SqliteFile(catalogue));
        }
        fs::current_path(TempFolder(), error);
    }

    void AddSteps() override
    {
        if (!m_prefix.empty())
            AddStep("the walk runs from the installation", [this] { RunsFromTheInstallation(); });
        const char* only = std::getenv("TOROXA_E2E_KINDS");
        for (const SKindWalk& walk : kWalks)
        {
            if (only && std::string(only).find(walk.name) == std::string::npos)
                continue;
            AddStep(std::string(walk.name) + ": steps 1 to 3", [this, walk] { InputSteps(walk); });
            AddStep(std::string(walk.name) + ": steps 4 and 5", [this, walk] { CoreAndWindings(walk); });
            AddStep(std::string(walk.name) + ": a results cell edited and refreshed",
                    [this, walk] { EditAndRefresh(walk); });
            AddStep(std::string(walk.name) + ": saved and opened again", [this, walk] { SaveAndReopen(walk); });
            AddStep(std::string(walk.name) + ": the models in ngspice", [this, walk] { SimulateModels(walk); });
        }
        if (m_prefix.empty() && (!only || std::string(only).find(kLowOutputWalk.name) != std::string::npos))
        {
            const SKindWalk& walk = kLowOutputWalk;
            AddStep(std::string(walk.name) + ": steps 1 to 3", [this, walk] { InputSteps(walk); });
            AddStep(std::string(walk.name) + ": steps 4 and 5", [this, walk] { CoreAndWindings(walk); });
            AddStep(std::string(walk.name) + ": the results show the flux density of its turns",
                    [this] { ShownFluxDensity(); });
        }
    }

    // ---- the installation ------------------------------------------------

    /// True when path lies below folder (both existing).
    static bool Below(const fs::path& path, const fs::path& folder)
    {
        std::error_code error;
        const fs::path inner = fs::weakly_canonical(path, error);
        const fs::path outer = fs::weakly_canonical(folder, error);
        const auto [end, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
        return !error && !path.empty() && end == outer.end();
    }

    /// Checks that what the walk uses comes from the installation and prints
    /// each path as "resolved: <what>: <path>" for the script to check.
    void Resolved(const std::string& what, const fs::path& path, const fs::path& expected)
    {
        std::cout << "resolved: " << what << ": " << path.string() << '\n';
        std::error_code error;
        Check(!path.empty() && fs::equivalent(path, expected, error), what + " is the installation's: " + path.string());
    }

    void RunsFromTheInstallation()
    {
        const fs::path prefix = m_prefix;
        const fs::path share = prefix / "share";
        Check(Below(vmGetExecutablePath(), prefix / "libexec"), "the walk runs from " + vmGetExecutablePath());
        Resolved("installation root", kvsGetInstallRoot(), prefix);
        Resolved("help book", FindHelpBook(kHelpBook), share / "toroxa" / "help" / kHelpBook);
        Resolved("design template", FindTemplateFile(kPowerTransformer, DefaultTemplateFolders()),
                 share / "toroxa" / "Templates" / TemplateFileName(kPowerTransformer));
        Resolved("message catalogue", vmFindInstalledCatalogue("vmMESKFerrodyn.xml"),
                 share / "Velmar" / "MESK" / "ENU" / "vmMESKFerrodyn.xml");
        // The first start copied the installation's catalogue into the user's
        // data folder and loaded that copy.
        const fs::path shipped = share / "toroxa" / "catalogue.db";
        const fs::path copy = fs::path(TempFolder()) / "data" / "toroxa" / "catalogue.db";
        const auto& lines = GetOutputLog().GetLines();
        const auto loaded = std::find_if(lines.begin(), lines.end(), [](const SOutputLine& line)
                                         { return line.text.rfind("Catalogue loaded from ", 0) == 0; });
        if (loaded != lines.end())
            std::cout << "resolved: catalogue: " << loaded->text << '\n';
        Check(loaded != lines.end() &&
                  loaded->text.find("catalogue file \"" + copy.string() + "\": ") != std::string::npos,
              "the start-up line names the user's copy of the catalogue");
        Check(fs::is_regular_file(shipped) && ReadBytes(copy) == ReadBytes(shipped),
              "the user's copy is the installation's shipped catalogue");
        Check(GetCore().IsCatalogueConnected() && !GetCore().IsCatalogueFailed(), "the catalogue is usable");
    }

    void CoreAndWindings(const SKindWalk& walk)
    {
        CAnsweredBoxes boxes;
        if (!OnScreen("CPowerPhysicalVw"))
            return Check(false, "step 4 is on screen");
        Settle(300);
        // At tens of kilohertz a transformer's flux density is set by its
        // core loss, not by saturation: the engineer types it.
        if (*walk.operatingB)
            Type("OperatingB", walk.operatingB, "CPowerPhysicalVw");
        TimedClick("ProposePart", "CPowerPhysicalVw", "Propose Part");
        Check(WaitFor([] { return Find("StepNext", "CPowerPhysicalVw") &&
                                  Find("StepNext", "CPowerPhysicalVw")->IsEnabled(); },
                      10000),
              "Propose Part enables Next");
        CFerrodynDoc* document = GetActiveDocument();
        const CMagComponent* design = document ? document->GetProject().GetComponent(0) : nullptr;
        Check(design && !design->GetCore().geometry.GetManufacturerPartNumber().empty(), "a part was proposed");
        if (!NextToResults())
            return;
        // Reaching the results replaced the step document.
        document = GetActiveDocument();
        const CManufactureReport* report = document ? document->GetProject().GetReport(0) : nullptr;
        Check(report && report->getWindingDetails() && !report->getWindingDetails()->empty(),
              "the final design has its winding report");
    }

    static CDesignTabsWindow* Tabs()
    {
        return dynamic_cast<CDesignTabsWindow*>(wxWindow::FindWindowByName("DesignTabs"));
    }

    static CResultsGridView* GridOf(CDesignTabsWindow* tabs, int tab)
    {
        CDesignTabPage* page = tabs ? tabs->GetTabPage(tab) : nullptr;
        return page ? page->GetResultsView() : nullptr;
    }

    // The wx cell of an input of the grid model.
    static wxGridCellCoords CellOf(const CResultsGridModel& grid, ResultField field)
    {
        for (int r = 0; r <= grid.GetRowCount(); ++r)
            for (int c = 1; c <= grid.GetColCount(); ++c)
                if (grid.Cell(r, c).field == field)
                    return {r, c - 1};
        return {-1, -1};
    }

    // The Original's current density edited: the design is redesigned into
    // Modified:1, then that copy's edit refreshed in place with Ctrl+R. (The
    // model files print six significant digits: resistances compare to 1e-5.)
    void EditAndRefresh(const SKindWalk& walk)
    {
        CDesignTabsWindow* tabs = Tabs();
        CResultsGridView* grid = GridOf(tabs, 0);
        if (!grid)
            return Check(false, "the results grid is shown");
        CAnsweredBoxes boxes; // "Yes" to every question: replace in place
        const wxGridCellCoords at = CellOf(grid->GetModel(), ResultField::CurrentDensity);
        if (at.GetRow() < 0)
            return Check(false, "the current density is an input of the grid");
        const wxString before = grid->GetCellValue(at);
        TypeIntoCell(*grid, at, "4.5");
        Check(WaitFor([tabs] { return tabs->GetPageCount() == 2; }, 15000), "the edit made a modified copy");
        Check(tabs->GetPageCount() == 2 && tabs->GetPageText(1) == "Modified:1", "its tab is Modified:1");
        const CResultsGridView* original = GridOf(tabs, 0);
        Check(original && original->GetCellValue(at) == before, "the Original keeps its value");

        CResultsGridView* copy = GridOf(tabs, 1);
        if (!copy)
            return Check(false, "the copy's grid is shown");
        tabs->SetSelection(1);
        Settle(200);
        // A higher density than the Original's: thinner wires, which the
        // proposed part (the smallest that holds the asked design) still holds.
        TypeIntoCell(*copy, at, "5.5");
        Check(copy->GetModel().GetEditFlags() != 0, "the copy's edit is pending");
        m_sim.Char('r', wxMOD_CONTROL);
        if (!WaitFor([copy] { return copy->GetModel().GetEditFlags() == 0; }, 15000))
        {
            PrintOutput();
            return Check(false, "Ctrl+R refreshed the copy");
        }
        double density = 0.0;
        // The grid shows the density of the wire chosen for the edited one.
        Check(copy->GetCellValue(at).ToCDouble(&density) && density > 0.0 && density <= 5.5 + 1e-9,
              "the copy's wire is chosen for the edited current density (the cell shows \"" +
                  copy->GetCellValue(at).utf8_string() + "\")");
        Check(tabs->GetPageCount() == 2, "refreshed in place");
        Settle(200);
        Screenshot(GetMainFrame(), ScreenshotName(walk));
    }

    // The results grid's operating flux density is the one the turns give
    // (Faraday: B = V/(4.44·f·N·Ae), worked out here from the primary's
    // turns, the 48 V at 100 kHz typed and the part's least cross-section),
    // below the one step 4 asked, which step 4 keeps.
    void ShownFluxDensity()
    {
        CFerrodynDoc* document = GetActiveDocument();
        const auto* design = document ? AsTransformer(document->GetProject().GetComponent(0)) : nullptr;
        CResultsGridView* grid = GridOf(Tabs(), 0);
        if (!design || !grid)
            return Check(false, "the results of the power transformer are shown");
        const wxGridCellCoords at = CellOf(grid->GetModel(), ResultField::OperatingFluxDensity);
        const std::optional<double> number =
            at.GetRow() < 0 ? std::nullopt : grid->GetModel().Cell(at.GetRow(), at.GetCol() + 1).number;
        if (!number)
            return Check(false, "the grid shows an operating flux density");
        const double shown = *number;
        const std::string text = grid->GetCellValue(at).utf8_string();
        const double ae = design->GetCore().geometry.GetMinCrossSectionArea() * 1e-6;
        const int turns = design->GetPrimaryWinding().GetTurns();
        const double faraday = 48.0 / (4.44 * 100e3 * turns * ae);
        const double asked = DesignFluxDensity(*design);
        std::cout << "shown B: asked " << asked << " T, turns " << turns << " on "
                  << design->GetCore().geometry.GetManufacturerPartNumber() << " give " << faraday
                  << " T, the grid shows " << text << '\n';
        Check(faraday < 0.9 * asked, "the turns land below the flux density asked");
        Check(std::abs(shown - faraday) <= 0.01 * faraday,
              "the grid shows the flux density of the turns (" + text + ")");
        const CManufactureReport* report = document->GetProject().GetReport(0);
        Check(report && std::abs(report->getOperatingB() - faraday) <= 0.01 * faraday,
              "the report's head holds it too");
        grid->SetGridCursor(at.GetRow(), at.GetCol());
        grid->MakeCellVisible(at.GetRow(), at.GetCol());
        Settle(200);
        Screenshot(GetMainFrame(), "results-shown-b");
    }

    std::string ScreenshotName(const SKindWalk& walk) const
    {
        if (m_prefix.empty())
            return std::string("e2e-") + walk.name + "-results";
        if (std::string(walk.name) == kWalks[0].name)
            return "e2e-installed-results";
        return std::string("e2e-installed-") + walk.name + "-results";
    }

    SProjectPicture Picture()
    {
        SProjectPicture picture;
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return picture;
        CProjectDocument& project = document->GetProject();
        picture.designs = project.GetDesignCount();
        if (CDesignTabsWindow* tabs = Tabs())
            for (std::size_t i = 0; i < tabs->GetPageCount(); ++i)
                picture.tabs.push_back(tabs->GetPageText(i).utf8_string());
        for (int slot = 0; slot < picture.designs; ++slot)
        {
            const CMagComponent* design = project.GetComponent(slot);
            picture.parts.push_back(design ? design->GetCore().geometry.GetManufacturerPartNumber() : "");
            std::vector<int> turns;
            if (design)
                Visit(
                    *design,
                    [&](const CTransformerComponent& transformer)
                    {
                        turns.push_back(transformer.GetPrimaryWinding().GetTurns());
                        for (const CWinding& s : transformer.GetSecondaryWindings())
                            turns.push_back(s.GetTurns());
                    },
                    [&](const CInductorComponent& inductor)
                    {
                        for (const CWinding& w : inductor.Windings)
                            turns.push_back(w.GetTurns());
                    });
            picture.turns.push_back(turns);
            picture.models.push_back(ModelWithoutTime(ReadBytes(project.GetModelFilePath(slot))));
        }
        return picture;
    }

    void SaveAndReopen(const SKindWalk& walk)
    {
        CAnsweredBoxes boxes;
        CFerrodynDoc* document = GetActiveDocument();
        if (!document || GetStepState().currentStep != 6)
            return Check(false, "the results are open");
        // The designs take the project's name, and ngspice reads a '-' in a
        // subcircuit's name as an operator: the project is named with '_'.
        std::string file = walk.name;
        std::replace(file.begin(), file.end(), '-', '_');
        m_project = TempFolder() + "/" + file + ".frx";
        // What Save As does after its dialog (the designs take the project's name).
        Check(document->DoSaveProject(wxString::FromUTF8(m_project), true), "the project is saved");
        const SProjectPicture before = Picture();
        Check(before.designs >= 1 && !before.models.empty() && !before.models[0].empty(),
              "the saved designs have their models");
        CloseProject();
        Check(WaitFor([this] { return !HasDocument(); }, 5000), "the project is closed");
        Check(OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr, "the saved project opens");
        Check(
            WaitFor([this]
                    { return GetActiveTemplate() == DocTemplate::Verify && GetStepState().currentStep == 6; },
                    5000),
            "it opens at its results");
        Settle(300);
        const SProjectPicture after = Picture();
        Check(after.designs == before.designs, "the same number of designs");
        Check(after.tabs == before.tabs, "the same tabs");
        Check(after.parts == before.parts, "the same cores");
        Check(after.turns == before.turns, "the same turns");
        Check(after.models == before.models, "the same model library");
        for (std::size_t i = 0; i < after.models.size() && i < before.models.size(); ++i)
            if (after.models[i] != before.models[i])
                std::cout << "before:\n" << before.models[i] << "after:\n" << after.models[i];
    }

    // ---- ngspice -------------------------------------------------------

    std::map<std::string, double> Simulate(const std::string& ngspice, const std::string& model,
                                           const std::string& circuit, const std::string& control)
    {
        const fs::path folder = fs::path(TempFolder()) / "spice";
        fs::create_directories(folder);
        const fs::path lib = folder / "model.lib";
        std::ofstream(lib, std::ios::binary) << ToNgspice(model, kAl, kCoupling);
        const std::string deck = "* e2e deck\n.include " + lib.string() + "\n" + circuit + ".control\n" + control +
                                 "quit\n.endc\n.end\n";
        std::string log;
        const auto results = RunNgspice(ngspice, folder.string(), deck, log);
        Check(results.has_value(), "ngspice runs the model" + (results ? std::string() : ": " + log));
        return results.value_or(std::map<std::string, double>{});
    }

    static bool Near(double value, double expected, double tolerance)
    {
        return std::isfinite(value) && std::fabs(value - expected) <= tolerance;
    }

    void SimulateModels(const SKindWalk& walk)
    {
        const auto ngspice = FindNgspice();
        if (!ngspice)
            return Check(true, "ngspice is not installed: models not simulated");
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "the project is open");
        CProjectDocument& project = document->GetProject();
        for (int slot = 0; slot < project.GetDesignCount(); ++slot)
        {
            const std::string model = ReadBytes(project.GetModelFilePath(slot));
            if (model.empty())
                return Check(false, std::string(walk.name) + ": design " + std::to_string(slot) + " has a model file");
            const std::string name = project.GetComponent(slot) ? project.GetComponent(slot)->GetName() : "";
            const std::string what = std::string(walk.name) + " design " + std::to_string(slot);
            if (const CInductorComponent* inductor = AsInductor(project.GetComponent(slot)))
            {
                if (inductor->Windings.empty())
                    return Check(false, what + " has its winding");
                const CWinding& w = inductor->Windings.front();
                auto dc = Simulate(*ngspice, model, "IIN 0 a DC 1\nX1 a 0 " + name + "\n",
                                   "op\nlet r = v(a)\necho \"RESULT r=$&r\"\n");
                Check(Near(dc["r"], w.GetResistance(), 1e-6 + 1e-5 * w.GetResistance()),
                      what + ": the model's resistance is the winding's");
                auto ac = Simulate(*ngspice, model, "VIN a 0 DC 0 AC 1\nX1 a 0 " + name + "\n",
                                   "ac lin 1 1k 1k\nlet z = -1/vin#branch\nlet l = imag(z)/(2*pi*1e3)\n"
                                   "echo \"RESULT l=$&l\"\n");
                const double l = static_cast<double>(w.GetTurns()) * w.GetTurns() * kAl;
                Check(Near(ac["l"], l, l * 0.01), what + ": the model's inductance follows its turns");
                continue;
            }
            const CTransformerComponent* transformer = AsTransformer(project.GetComponent(slot));
            if (!transformer)
                return Check(false, what + " is a transformer");
            const bool reset = transformer->ResetWindingPresent;
            std::vector<std::pair<std::string, const CWinding*>> outputs;
            if (reset)
                outputs.emplace_back("r", &transformer->GetResetWinding());
            for (std::size_t i = 0; i < transformer->GetSecondaryWindings().size(); ++i)
                outputs.emplace_back("o" + std::to_string(i + 1), &transformer->GetSecondaryWindings()[i]);
            const auto pins = [&](const char* primary) {
                std::string text = std::string(primary) + " 0";
                for (const auto& output : outputs)
                    text += " " + output.first + " 0";
                return text;
            };
            // The AC ratio and phase of every winding against the primary.
            std::string circuit = "VIN in 0 DC 0 AC 1\nX1 " + pins("in") + " " + name + "\n";
            std::string control = "ac lin 1 10k 10k\n";
            for (const auto& [node, winding] : outputs)
            {
                circuit += "RL_" + node + " " + node + " 0 1k\n";
                control += "let a_" + node + " = mag(v(" + node + "))/mag(v(in))\nlet p_" + node + " = ph(v(" +
                           node + "))\necho \"RESULT ratio_" + node + "=$&a_" + node + "\"\necho \"RESULT phase_" +
                           node + "=$&p_" + node + "\"\n";
            }
            auto ac = Simulate(*ngspice, model, circuit, control);
            const double np = transformer->GetPrimaryWinding().GetTurns();
            for (const auto& [node, winding] : outputs)
            {
                const double ratio = winding->GetTurns() / np;
                Check(Near(ac["ratio_" + node], ratio, ratio * 0.02), what + ": the turns ratio of " + node);
                Check(Near(ac["phase_" + node], 0.0, 0.05), what + ": the dotted ends of " + node + " in phase");
            }
            // 1 A into every dotted end: each winding's resistance in volts.
            circuit = "IIN 0 in DC 1\nX1 " + pins("in") + " " + name + "\n";
            control = "op\nlet rin = v(in)\necho \"RESULT r_in=$&rin\"\n";
            for (const auto& [node, winding] : outputs)
            {
                circuit += "I_" + node + " 0 " + node + " DC 1\n";
                control += "let r_" + node + " = v(" + node + ")\necho \"RESULT r_" + node + "=$&r_" + node + "\"\n";
            }
            auto dc = Simulate(*ngspice, model, circuit, control);
            const double rp = transformer->GetPrimaryWinding().GetWindingResistance();
            Check(Near(dc["r_in"], rp, 1e-6 + 1e-5 * rp), what + ": the primary's resistance (" +
                                                               std::to_string(dc["r_in"]) + " against " +
                                                               std::to_string(rp) + ")");
            for (const auto& [node, winding] : outputs)
            {
                const double r = winding->GetWindingResistance();
                Check(Near(dc["r_" + node], r, 1e-6 + 1e-5 * r), what + ": the resistance of " + node);
            }
        }
    }

    std::string m_project;
    std::string m_prefix; ///< the installation's prefix, or empty in the build tree
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CEndToEndTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
