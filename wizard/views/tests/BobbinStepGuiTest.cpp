// Step 5 in the running program on the shipped catalogue: for every kind,
// step 1 picks the kind, design 0 is brought to the state step 4 leaves it
// in through the driver, step 5 shows its bobbin and windings, and Next runs
// the final design and opens the results. For a flyback transformer the walk
// also uses step 5's own commands (wire standard and type, a strand count
// typed into the winding list, Split Windings... through its four pages)
// and opens View > Cross-section of the results, with its tips, for the
// original and for a modified copy made by a results edit.

#include "testing/gui/GuiTestSupport.h"

#include "app/gui/CommandIds.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "catalogue/odbc/DataSource.h"
#include "controls/EditList.h"
#include "model/DesignEngineDriver.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"
#include "ports/fakes/FakePorts.h"
#include "results/views/DesignTabsWindow.h"
#include "results/views/ResultsGridView.h"
#include "testing/designs/TestDesigns.h"
#include "wizard/FDShortCutBar.h"
#include "wizard/views/BobbinView.h"
#include "wizard/views/LayoutSheet.h"
#include "wizard/views/WindowTip.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

namespace toroxa::test
{
namespace
{

class CBobbinStepGuiTest : public CGuiTestApp
{
    bool WantsSplash() const override { return false; }

    void Prepare() override
    {
        // Switching into the results window lays out and draws without a
        // word from GTK.
        FailOnGtkWarnings();
        PrepareDesignWalk(TOROXA_SHIPPED_CATALOGUE);
    }

    void AddSteps() override
    {
        for (const std::string& name : DesignNames())
            AddStep("step 5 of " + name, [this, name] { WalkKind(name); });
        AddStep("step 5's own commands on a flyback transformer", [this] { StepFiveCommands(); });
        AddStep("View > Cross-section of the results", [this] { CrossSection(); });
        AddStep("View > Cross-section of a modified copy", [this] { CopyCrossSection(); });
        AddStep("back on step 5, a wire change asks before the results go", [this] { WireChangeAfterResults(); });
    }

    static wxWindow* Find(const std::string& name) { return wxWindow::FindWindowByName(name); }
    static bool Shown(const std::string& name) { return Find(name) && Find(name)->IsShownOnScreen(); }

    void Click(const std::string& name)
    {
        wxWindow* window = Find(name);
        if (!window || !window->IsShownOnScreen())
            return Check(false, name + " is on screen");
        ClickAt(window->GetScreenRect());
        Settle(100);
    }

    // A new project of the named kind on step 5: step 1 clicked, steps 2 to
    // 4 through the driver, as their pages would leave design 0.
    bool OpenStepFive(const std::string& name)
    {
        const int kind = KindOfDesign(name);
        if (CFerrodynDoc* open = GetActiveDocument())
            open->GetProject().SetModifiedFlag(false);
        OnFileNewProject();
        Check(WaitFor([] { return Shown("CFerrodynView"); }), "step 1 is on screen");
        Settle(300);
        Click("DesignKind" + std::to_string(kind));
        Click("StepNext");
        Check(WaitFor([] { return !Shown("CFerrodynView"); }), "Next leaves step 1");

        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
        {
            Check(false, "a project is open");
            return false;
        }
        CProjectDocument& project = document->GetProject();
        auto component = ProposedDesign(name, SINGLE_WIRE, InstalledDesignContext());
        std::unique_ptr<CManufactureReport> report;
        if (kind == kDcInductor)
            report = std::make_unique<InductorManufactureReport>();
        else
            report = std::make_unique<CTransformerManufactureReport>();
        component->SetName("Untitled");
        project.SetDesign(0, std::move(component), std::move(report));
        project.GetWizardState().reachedStep = 4;
        ShowSteps(4);
        SwitchDesignStep(4);
        const bool shown = WaitFor([] { return Shown("CPhyBobWndVw"); });
        Check(shown, "step 5's page is on screen");
        Settle(300);
        return shown;
    }

    void WalkKind(const std::string& name)
    {
        const int kind = KindOfDesign(name);
        if (!OpenStepFive(name))
            return;
        auto* list = dynamic_cast<wxListCtrl*>(Find("WindingList"));
        Check(list && list->GetItemCount() >= 1, "the winding list has a row per winding");
        Check(list && list->GetItemText(0) == (kind == kDcInductor ? "Winding0" : "P0"), "the first row's name");
        auto* single = dynamic_cast<wxRadioButton*>(Find("WireType0"));
        Check(single && single->GetValue(), "Single is checked");
        Screenshot(GetMainFrame(), "step5-" + name);

        Click("StepNext");
        Check(WaitFor([this] { return GetStepState().reachedStep == 5; }, 20000), "Next reaches the results");
        // Reaching the results moves the project into a results document:
        // the step document is gone, so the results' one is looked up again.
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "the results document is open");
        const CManufactureReport* made = document->GetProject().GetReport(0);
        Check(made && made->getWindingDetails() && !made->getWindingDetails()->empty(),
              "design 0 has the final design's report");
        Check(GetStepState().currentStep == 6, "the results are shown");

        // Saving a design that ended with a status tells the user about it.
        if (made && made->getDesignStatus() != 0)
        {
            GetOutputLog().Clear();
            document->SetFilename(wxString::FromUTF8(TempFolder() + "/" + name + ".fdp"), false);
            document->SetDocumentSaved(true);
            document->Modify(true);
            document->Save();
            bool warned = false;
            for (const auto& line : GetOutputLog().GetLines())
                warned = warned || line.text.find("is saved with design status") != std::string::npos;
            Check(warned, "the save warns about the design status");
        }
        document->GetProject().SetModifiedFlag(false);
    }

    // ---- step 5's own commands and the cross-section ---------------------

    // The menu bar on screen: the active child frame's, else the main window's.
    wxMenuBar* ShownMenuBar()
    {
        wxMDIChildFrame* child = GetMainFrame()->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : GetMainFrame()->GetMenuBar();
    }

    // Whether the View menu on screen holds the command, enabled.
    bool ViewCommandEnabled(int id)
    {
        GetMainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (wxMDIChildFrame* child = GetMainFrame()->GetActiveChild())
            child->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuBar* bar = ShownMenuBar();
        const int viewAt = bar->FindMenu("View");
        if (viewAt == wxNOT_FOUND || !bar->GetMenu(static_cast<size_t>(viewAt))->FindItem(id))
            return false;
        return bar->IsEnabled(id);
    }

    void Choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        GetMainFrame()->GetEventHandler()->ProcessEvent(event);
        Settle(300);
    }

    void EditCell(CEditList* list, int row, int column, const std::string& text)
    {
        ClickAt(list->GetCellScreenRect(row, column));
        Settle(150);
        if (!WaitFor([list] { return list->IsEditing(); }, 2000))
            return Check(false, "the cell editor opens");
        if (auto* editor = dynamic_cast<wxTextCtrl*>(list->GetEditor()))
        {
            editor->SetValue(wxString::FromUTF8(text));
            list->FinishEdit(false);
            Settle(150);
        }
    }

    static void Press(wxWindow* window, int id)
    {
        auto* button = dynamic_cast<wxButton*>(window ? window->FindWindow(id) : nullptr);
        if (!button || !button->IsEnabled())
            return;
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        Settle(150);
    }

    // The split wizard's pages, driven from inside its modal loop once it
    // is on screen: the primary in two sections, a vertical split, the
    // order as offered, Finish.
    void WalkSplitWizard(bool& walked)
    {
        auto* sheet = dynamic_cast<CLayoutSheet*>(wxWindow::FindWindowByName("CLayoutSheet"));
        if (!sheet || !sheet->IsShown())
            return;
        walked = true;
        Settle(300);
        wxDataViewListCtrl* splits = sheet->GetSplitsList();
        Check(splits && splits->GetItemCount() == 2, "the first page lists the primary and the secondary");
        if (splits && splits->GetItemCount() == 2)
            splits->SetTextValue("2", 0, 1);
        Press(sheet, wxID_FORWARD);
        Check(sheet->GetVertical()->GetValue(), "a vertical split is offered");
        Press(sheet, wxID_FORWARD);
        Check(sheet->GetArrangeList()->GetCount() == 3, "three sections to arrange");
        Press(sheet, wxID_FORWARD);
        Check(sheet->GetMatrix()->GetItemCount() == 3, "the final layout lists the three sections");
        Screenshot(sheet, "step5-split-final");
        Press(sheet, wxID_FORWARD); // Finish
    }

    void StepFiveCommands()
    {
        CRecordingMessages boxes;
        boxes.defaultAnswer = IDYES;
        if (!OpenStepFive("flyback"))
            return;
        Check(!ViewCommandEnabled(ID_VIEW_CROSS_SECTION), "Cross-section waits for the final design");
        CProjectDocument& project = GetActiveDocument()->GetProject();
        const auto design = [&project] { return dynamic_cast<CTransformerComponent*>(project.GetComponent(0)); };

        // SWG: the windings are proposed again from the SWG table.
        Click("WireStandard1");
        Check(WaitFor(
                  [&]
                  {
                      const CTransformerComponent* d = design();
                      return d && d->GetWireStandard() == SWG;
                  }),
              "SWG proposes the windings again");
        // Each check reads design 0 once (it is null while there is none).
        const CTransformerComponent* d = design();
        Check(d && d->GetPrimaryWinding().GetWire().GetWireType() == "SWG", "the primary's wire is SWG");

        // Litz: multistrand windings, and the list shows their strands.
        Click("WireType1");
        auto* list = dynamic_cast<CEditList*>(Find("WindingList"));
        Check(WaitFor([list] { return list && list->GetColumnCount() == 3; }), "Litz lists the strands");
        d = design();
        Check(d && d->GetWireType() == MULTISTRAND, "design 0 is wound in Litz");
        if (!list || list->GetColumnCount() != 3)
            return;

        // A strand count typed into the primary's row, confirmed.
        const std::string strands = list->GetCellText(0, 2) == "1" ? "2" : "1";
        boxes.boxes.clear();
        EditCell(list, 0, 2, strands);
        Check(list->GetCellText(0, 2) == strands, "the primary's row holds the typed strands");
        Check(!boxes.boxes.empty(), "the change is asked about");

        // Split Windings...: the wizard's four pages, then the layout shown.
        bool walked = false;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [this, &walked, &driver](wxTimerEvent&) {
            if (walked)
                return;
            WalkSplitWizard(walked);
            if (walked)
                driver.Stop();
        });
        driver.Start(200);
        Click("SplitWindings");
        Check(WaitFor([&walked] { return walked; }, 10000), "Split Windings... opens the wizard");
        driver.Stop();
        Check(WaitFor([] { return !wxWindow::FindWindowByName("CLayoutSheet"); }, 5000), "Finish closes the wizard");
        d = design();
        Check(d && d->WindingLayoutType == VERTICAL_SPLIT &&
                  d->NumberofVerticalPrimarySections == std::vector<int>{2},
              "design 0 has the vertical split");
        auto* positions = dynamic_cast<wxListBox*>(Find("WindingPositions"));
        Check(positions && positions->IsShownOnScreen() && positions->GetCount() == 3,
              "step 5 lists the winding positions");
        Settle(200);
        Screenshot(GetMainFrame(), "step5-litz-split");

        // A data-entry dialog opened and closed over the changed page: the
        // page keeps the typed strands (confirmed, not stored yet) and the
        // split, and design 0 is not touched.
        d = design();
        const int storedStrands = d ? d->GetPrimaryWinding().GetWire().GetStrands() : -1;
        bool dialogShown = false;
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&dialogShown, &closer](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows)
            {
                auto* dialog = dynamic_cast<wxDialog*>(top);
                if (dialog && dialog->IsModal())
                {
                    dialogShown = true;
                    closer.Stop();
                    dialog->EndModal(wxID_CANCEL);
                    return;
                }
            }
        });
        closer.Start(300);
        Choose(ID_DATA_BOBBIN);
        closer.Stop();
        Check(dialogShown, "Tools > Data Entry > Bobbin opens its dialog over step 5");
        Settle(300);
        Check(list->GetCellText(0, 2) == strands, "after the dialog the row still holds the typed strands");
        Check(positions && positions->IsShownOnScreen() && positions->GetCount() == 3,
              "and the winding positions of the split");
        d = design();
        Check(d && d->GetPrimaryWinding().GetWire().GetStrands() == storedStrands,
              "design 0 gets them only with the store");
        Screenshot(GetMainFrame(), "step5-after-dataentry");

        // Next: the final design with what was chosen here.
        Click("StepNext");
        Check(WaitFor([this] { return GetStepState().currentStep == 6; }, 30000), "Next reaches the results");
        Settle(300);
        // The results document replaced the step document.
        CFerrodynDoc* document = GetActiveDocument();
        const auto* made =
            document ? dynamic_cast<const CTransformerComponent*>(document->GetProject().GetComponent(0)) : nullptr;
        Check(made && made->GetWireType() == MULTISTRAND &&
                  std::to_string(made->GetPrimaryWinding().GetWire().GetStrands()) == strands,
              "the final design keeps the typed strands");
        Check(made && made->WindingLayoutType == VERTICAL_SPLIT, "and the split");
        const CManufactureReport* report = document ? document->GetProject().GetReport(0) : nullptr;
        Check(report && report->getDesignStatus() == 0,
              "the windings fit (status " + std::to_string(report ? report->getDesignStatus() : -1) + ")");
    }

    static CBobbinView* OpenedDrawing()
    {
        auto* frame = dynamic_cast<wxFrame*>(wxWindow::FindWindowByName("CrossSectionFrame"));
        if (!frame || !WaitFor([frame] { return frame->IsShownOnScreen(); }))
            return nullptr;
        for (wxWindow* child : frame->GetChildren())
            if (auto* view = dynamic_cast<CBobbinView*>(child))
                return view;
        return nullptr;
    }

    static bool SameTips(const std::vector<layout::STip>& a, const std::vector<layout::STip>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const layout::STip& x, const layout::STip& y) {
            return x.text == y.text && x.rect.left == y.rect.left && x.rect.top == y.rect.top &&
                   x.rect.right == y.rect.right && x.rect.bottom == y.rect.bottom;
        });
    }

    // The Original's current density typed into its grid makes Modified:1;
    // with that tab selected, the cross-section is the copy's. 4 A/mm²: at 3
    // the split Litz flyback's bundles, no denser than their enamelled strands
    // pack, no longer fit its window.
    void CopyCrossSection()
    {
        CRecordingMessages boxes;
        boxes.defaultAnswer = IDYES;
        auto* tabs = dynamic_cast<CDesignTabsWindow*>(wxWindow::FindWindowByName("DesignTabs"));
        CResultsGridView* grid = tabs && tabs->GetTabPage(0) ? tabs->GetTabPage(0)->GetResultsView() : nullptr;
        if (!grid)
            return Check(false, "the results grid is shown");
        wxGridCellCoords at(-1, -1);
        const CResultsGridModel& model = grid->GetModel();
        for (int r = 0; r <= model.GetRowCount(); ++r)
            for (int c = 1; c <= model.GetColCount(); ++c)
                if (model.Cell(r, c).field == ResultField::CurrentDensity)
                    at = wxGridCellCoords(r, c - 1);
        if (at.GetRow() < 0)
            return Check(false, "the current density is an input of the grid");
        TypeIntoCell(*grid, at, grid->GetCellValue(at) == "4" ? "4.5" : "4");
        if (!WaitFor([tabs] { return tabs->GetPageCount() == 2; }, 15000))
        {
            for (const auto& box : boxes.boxes)
                std::cout << "box: " << box.text << '\n';
            for (const auto& line : GetOutputLog().GetLines())
                std::cout << "output: " << line.text << '\n';
            return Check(false, "the edit made Modified:1");
        }
        tabs->SetSelection(1);
        Settle(300);
        Check(ViewCommandEnabled(ID_VIEW_CROSS_SECTION), "View > Cross-section is offered for the copy");
        Choose(ID_VIEW_CROSS_SECTION);
        CBobbinView* view = OpenedDrawing();
        if (!view)
            return Check(false, "the cross-section window opens");
        Settle(300);
        CProjectDocument& project = GetActiveDocument()->GetProject();
        const int slot = tabs->GetTabPage(1)->GetDesignIndex();
        const wxSize size = view->GetClientSize();
        const layout::SCrossSection copy =
            layout::BuildCrossSection(project.GetComponent(slot), project.GetReport(slot), false,
                                      std::min(size.x, CBobbinView::kSurfaceSize),
                                      std::min(size.y, CBobbinView::kSurfaceSize));
        Check(slot != 0 && SameTips(view->GetPicture().tips, copy.tips), "the window draws Modified:1");
        wxWindow* frame = view->GetParent();
        frame->Close();
        Check(WaitFor([] { return !wxWindow::FindWindowByName("CrossSectionFrame"); }), "the window closes");
        project.SetModifiedFlag(false);
    }

    // The steps bar leads from the results back to step 5; a wire type
    // change there asks first, then drops the copies and lowers the
    // reached step, so that Next designs again.
    void WireChangeAfterResults()
    {
        CRecordingMessages boxes;
        boxes.defaultAnswer = IDYES;
        CFDShortCutBar& bar = GetMainFrame()->GetStepsBar();
        wxRect item;
        WaitFor(
            [&] {
                const wxRect before = bar.GetItemScreenRect(4);
                Settle(200);
                item = bar.GetItemScreenRect(4);
                return !item.IsEmpty() && item == before;
            },
            3000);
        if (item.IsEmpty())
            return Check(false, "the steps bar lists step 5");
        ClickAt(item);
        if (!WaitFor([] { return Shown("CPhyBobWndVw"); }, 10000))
            return Check(false, "a click on step 5 leaves the results");
        Settle(300);
        Check(GetStepState().reachedStep == 5, "the results are still reached");
        Click("WireType0");
        Check(WaitFor([this] { return GetStepState().reachedStep == 4; }, 10000), "Single lowers the reached step");
        Check(boxes.Showed(AppMessage::ConfirmInvalidation), "the change was asked about first");
        // Step 5's document again: the results' one is gone.
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "step 5's project is open");
        const CProjectDocument& project = document->GetProject();
        Check(project.GetComponent(0) && project.GetComponent(0)->GetWireType() == SINGLE_WIRE,
              "design 0 is wound in single wire");
        bool copies = false;
        for (int slot = 1; slot < CProjectDocument::kSlotCount; ++slot)
            copies = copies || project.GetComponent(slot) != nullptr;
        Check(!copies, "the modified copy is gone");
        document->GetProject().SetModifiedFlag(false);
    }

    void CrossSection()
    {
        if (GetStepState().currentStep != 6)
            return Check(false, "the results are shown");
        Check(ViewCommandEnabled(ID_VIEW_CROSS_SECTION), "View > Cross-section is offered for the results");
        Choose(ID_VIEW_CROSS_SECTION);
        CBobbinView* view = OpenedDrawing();
        if (!view)
            return Check(false, "the cross-section window opens with its drawing");
        wxWindow* frame = view->GetParent();
        // Where the window manager places it.
        Check(WaitFor([frame, this] { return CentredOver(frame, GetMainFrame(), wxSize(720, 560)); }),
              "the cross-section opens centred on the main window at a size that shows the drawing");
        const layout::SCrossSection& picture = view->GetPicture();
        Check(picture.kind != layout::PictureKind::None && !picture.shapes.turnCircles.empty(), "the turns are drawn");
        // The mouse resting on a drawn item shows its name.
        CWindowTip* tip = view->GetTipWindow();
        if (!tip || tip->GetTips().empty())
            return Check(false, "the drawing has tips");
        const layout::STip target = tip->GetTips().front();
        const wxPoint at((target.rect.left + target.rect.right) / 2, (target.rect.top + target.rect.bottom) / 2);
        m_sim.MouseMove(view->ClientToScreen(at));
        Settle(100);
        m_sim.MouseMove(view->ClientToScreen(at + wxPoint(1, 0)));
        Check(WaitFor([tip] { return tip->IsTipShown(); }, 4000), "the tip \"" + target.text + "\" shows");
        Screenshot(frame, "crosssection-flyback-results");
        frame->Close();
        Check(WaitFor([] { return !wxWindow::FindWindowByName("CrossSectionFrame"); }), "the window closes");
        if (CFerrodynDoc* document = GetActiveDocument())
            document->GetProject().SetModifiedFlag(false);
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CBobbinStepGuiTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
