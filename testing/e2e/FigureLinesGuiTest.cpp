// A mains transformer through the running program on the shipped
// catalogue, as a user designs one: 230 V to 12 V, 30 VA at 50 Hz, 88 %
// efficiency, 10 % regulation and 2.1 A/mm² asked on step 2, EI 84/28
// laminations in M400-50A picked by hand on step 4 at 1.05 T, step 5 as
// proposed. Its results show an efficiency a little below the one asked
// (87.97 %), within the rounding allowance the design is judged with: the
// output window says so beside them. The printed report carries the lines
// the output window shows of the design, its magnetising-current warning
// among them; the project saved and opened again shows those lines, and
// none of what came before. File > New is chosen with the mouse on the
// first start and from the results of the opened project; no GTK warning
// may appear anywhere.

#include "testing/e2e/DesignWalk.h"

#include "app/gui/CommandIds.h"
#include "app/gui/MainFrame.h"
#include "catalogue/odbc/DataSource.h"
#include "controls/MultiColumnComboBox.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "results/views/DesignTabsWindow.h"
#include "results/views/ResultsGridView.h"
#include "testing/gui/GuiDriving.h"

#include <wx/choice.h>
#include <wx/print.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

constexpr SKindWalk kMains{"mains",
                           kPowerTransformer,
                           false,
                           "230",
                           "50",
                           "",
                           "12",
                           "2.5",
                           "1.05",
                           /*efficiency*/ "88",
                           /*regulation*/ "10",
                           /*current density*/ "2.1"};

class CFigureLinesTest : public TDesignWalk<CGuiTestApp>
{
    bool WantsSplash() const override { return false; }

    void Prepare() override
    {
        UsePrivateFolders();
        std::error_code error;
        const std::string catalogue = TempFolder() + "/catalogue.db";
        fs::copy_file(TOROXA_SHIPPED_CATALOGUE, catalogue, error);
        SetCatalogueConnectionTarget(CConnectionTarget::SqliteFile(catalogue));
        fs::current_path(TempFolder(), error);
    }

    void AddSteps() override
    {
        FailOnGtkWarnings();
        AddStep("a first start: File > New with the mouse", [this] { MouseFileNew(); });
        AddStep("mains transformer: steps 1 to 3", [this] { InputSteps(kMains); });
        AddStep("mains transformer: EI 84/28 picked on step 4", [this] { PickLaminations(); });
        AddStep("mains transformer: the efficiency below the one asked is said",
                [this] { EfficiencyLine(); });
        AddStep("the printed report carries the lines shown of the design", [this] { PrintedLines(); });
        AddStep("the opened project shows its own lines only", [this] { OpenedLines(); });
        AddStep("File > New with the mouse from the opened project's results", [this] { MouseFileNew(); });
    }

    // File > New as a user chooses it: the File menu clicked, then New; the
    // output window starts empty with the project.
    void MouseFileNew()
    {
        CAnsweredBoxes boxes;
        if (!ClickMenuItem(_("&File"), ID_FILE_NEW_PROJECT))
            return;
        Check(WaitFor([] { return OnScreen("CFerrodynView"); }, 10000),
              "step 1 of a new project is on screen");
        Settle(300);
        Check(GetOutputLog().GetLines().empty(), "the new project's output window is empty");
    }

    std::vector<std::string> OutputTexts()
    {
        std::vector<std::string> texts;
        for (const SOutputLine& line : GetOutputLog().GetLines())
            texts.push_back(line.text);
        return texts;
    }

    // True when every one of part lies in whole in lines, in the same order.
    static bool InOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& lines)
    {
        auto at = lines.begin();
        for (const std::string& line : part)
        {
            at = std::find(at, lines.end(), line);
            if (at == lines.end())
                return false;
            ++at;
        }
        return true;
    }

    static CDesignTabsWindow* Tabs()
    {
        return dynamic_cast<CDesignTabsWindow*>(wxWindow::FindWindowByName("DesignTabs"));
    }

    void PrintedLines()
    {
        CDesignTabsWindow* tabs = Tabs();
        CDesignTabPage* page = tabs ? tabs->GetTabPage(0) : nullptr;
        CFerrodynDoc* document = GetActiveDocument();
        const CMagComponent* design = document ? document->GetProject().GetComponent(0) : nullptr;
        if (!page || !design)
            return Check(false, "the results are open");
        const std::vector<std::string>& made = design->GetDesignLines();
        const std::vector<std::string> shown = OutputTexts();
        const auto magnetising = std::find_if(shown.begin(), shown.end(),
                                              [](const std::string& line)
                                              { return line.starts_with("WARNING: Magnetising current "); });
        Check(magnetising != shown.end(), "the output window warns of the magnetising current");
        Check(InOrderWithin(made, shown), "the design's lines are the output window's, in its order");
        const std::vector<std::string> notes = page->GetResultsView()->GetModel().PrintNotes();
        for (const std::string& note : notes)
            std::cout << "  printed: " << note << '\n';
        Check(magnetising != shown.end() && std::count(notes.begin(), notes.end(), *magnetising) == 1,
              "the printed report carries the magnetising-current warning");
        Check(InOrderWithin(notes, shown), "every printed line is the output window's, in its order");
        // Each line the final design was made with is printed once.
        for (const std::string& line : made)
            Check(std::count(notes.begin(), notes.end(), line) == 1, "printed once: " + line);
        std::unique_ptr<wxPrintout> printout(page->MakePrintout());
        if (!printout)
            return Check(false, "a printout of the results");
        bool printed = false;
        const wxImage table = PrintedPage(*printout, 1, printed);
        Check(printed, "the table's page printed");
        const wxImage lines = PrintedPage(*printout, 2, printed);
        Check(printed, "the lines' page printed after the table's");
        int dark = 0;
        for (int y = 0; y < lines.GetHeight(); ++y)
            for (int x = 0; x < lines.GetWidth(); ++x)
                dark += lines.GetRed(x, y) < 128 ? 1 : 0;
        Check(dark > 500, "the lines' page carries text");
        table.SaveFile(wxString::FromUTF8(ScreenshotPath("mains-printed-table.png")), wxBITMAP_TYPE_PNG);
        lines.SaveFile(wxString::FromUTF8(ScreenshotPath("mains-printed-lines.png")), wxBITMAP_TYPE_PNG);
    }

    void OpenedLines()
    {
        CAnsweredBoxes boxes;
        CFerrodynDoc* document = GetActiveDocument();
        CDesignTabsWindow* tabs = Tabs();
        CDesignTabPage* page = tabs ? tabs->GetTabPage(0) : nullptr;
        const CMagComponent* design = document ? document->GetProject().GetComponent(0) : nullptr;
        if (!document || !page || !design)
            return Check(false, "the results are open");
        const std::vector<std::string> made = design->GetDesignLines();
        const std::vector<std::string> gridLines = page->GetResultsView()->GetModel().OutputLines(Messages());
        const std::string project = TempFolder() + "/mains.frx";
        Check(document->DoSaveProject(wxString::FromUTF8(project), true), "the project is saved");
        // A line of something else before the open, as a closed design's.
        OutputMessage(static_cast<int>(OutputKind::Info), "INFO: a line of the project before");
        Check(OpenDocumentFile(wxString::FromUTF8(project)) != nullptr,
              "File > Open opens the saved project");
        Check(
            WaitFor([this]
                    { return GetActiveTemplate() == DocTemplate::Verify && GetStepState().currentStep == 6; },
                    10000),
            "it opens at its results");
        Settle(500);
        const std::vector<std::string> shown = OutputTexts();
        for (const std::string& line : shown)
            std::cout << "  after the open: " << line << '\n';
        Check(std::find(shown.begin(), shown.end(), "INFO: a line of the project before") == shown.end(),
              "the lines from before the open are gone");
        Check(!made.empty() && shown.size() >= made.size() &&
                  std::equal(made.begin(), made.end(), shown.begin()),
              "the output window begins with the design's own lines, as shown when it was made");
        Check(InOrderWithin(gridLines, shown), "and shows the results' lines again");
        Screenshot(GetMainFrame(), "mains-opened-output-window");
    }

    // A choice made as the list reports it: the entry selected, then the
    // list's change notice.
    void Choose(const char* name, const std::string& entry)
    {
        auto* choice = dynamic_cast<wxChoice*>(Find(name, "CPowerPhysicalVw"));
        const int index = choice ? choice->FindString(wxString::FromUTF8(entry)) : wxNOT_FOUND;
        if (index == wxNOT_FOUND)
            return Check(false, std::string(name) + " offers " + entry);
        choice->SetSelection(index);
        wxCommandEvent changed(wxEVT_CHOICE, choice->GetId());
        changed.SetEventObject(choice);
        changed.SetInt(index);
        changed.SetString(choice->GetString(static_cast<unsigned>(index)));
        choice->GetEventHandler()->ProcessEvent(changed);
        Settle(200);
    }

    void PickMaterial(const std::string& name)
    {
        auto* material = dynamic_cast<CMultiColumnComboBox*>(Find("CoreMaterial", "CPowerPhysicalVw"));
        int row = 0;
        for (int r = 1; material && row == 0 && r < material->Rows().RowCount(); ++r)
            if (material->Rows().Text(r, 0) == name)
                row = r;
        if (row == 0)
            return Check(false, "the material list offers " + name);
        material->SetSelection(row);
        wxCommandEvent picked(wxEVT_COMBOBOX, material->GetId());
        picked.SetEventObject(material);
        picked.SetInt(row);
        material->GetEventHandler()->ProcessEvent(picked);
        Settle(200);
    }

    void PickLaminations()
    {
        CAnsweredBoxes boxes;
        if (!OnScreen("CPowerPhysicalVw"))
            return Check(false, "step 4 is on screen");
        Settle(300);
        Choose("CoreVendor", "Laminations");
        Choose("CoreFamily", "EI");
        PickMaterial("M400-50A");
        Choose("CorePartNumber", "EI 84/28");
        Type("OperatingB", kMains.operatingB, "CPowerPhysicalVw");
        CFerrodynDoc* document = GetActiveDocument();
        const CMagComponent* design = document ? document->GetProject().GetComponent(0) : nullptr;
        Check(design && design->GetCore().geometry.GetManufacturerPartNumber() == "EI 84/28",
              "EI 84/28 is design 0's core");
        NextToResults();
    }

    void EfficiencyLine()
    {
        CFerrodynDoc* document = GetActiveDocument();
        const CMagComponent* design = document ? document->GetProject().GetComponent(0) : nullptr;
        const CManufactureReport* report = document ? document->GetProject().GetReport(0) : nullptr;
        if (!design || !report)
            return Check(false, "the results are open");
        const CTransformerComponent* t = AsTransformer(design);
        std::cout << "design status " << report->getDesignStatus() << ", efficiency "
                  << (t ? t->AchievedEfficiency : 0.0) << " % for " << (t ? t->Efficiency : 0.0)
                  << " % asked, regulation " << (t ? t->AchievedRegulation : 0.0) << " %\n";
        Check(report->getDesignStatus() == 0, "the design succeeds");
        Check(t && t->AchievedEfficiency < 88.0 && t->AchievedEfficiency >= 88.0 - 0.05,
              "its efficiency lies below the 88 % asked, within the rounding allowance");
        const std::string line = "INFO: efficiency " + ReportText(t ? t->AchievedEfficiency : 0.0) +
                                 " % against 88 % asked on step 2, within the 0.05-point rounding allowance.";
        const auto said = [this, &line]
        {
            const auto& lines = GetOutputLog().GetLines();
            return std::any_of(lines.begin(), lines.end(),
                               [&line](const SOutputLine& l) { return l.text == line; });
        };
        if (!WaitFor(said, 5000))
            PrintOutput();
        Check(said(), "the output window says: " + line);
        Settle(300);
        Screenshot(GetMainFrame(), "efficiency-below-target-line");
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CFigureLinesTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
