// The output window in use: a 50 Hz mains transformer proposed on the
// ferrite template ends in the engines' long advice to take laminations,
// which the window shows broken into rows that fit it (no sideways
// scrolling) and without the generic "no core part" line after it; the pane
// floats at a usable size, follows a resize and docks again from its
// context menu; a layout saved with the pane floating at 8 x 174 pixels is
// not loaded at start. The pane is dragged as a user drags it: out of its
// dock by its caption and back (by the floating window's title bar as well
// under a window manager), and its sash up to the top, where the centre
// keeps room for the design's tab, also through File > New; and from a
// project saved on step 4 and opened again, with more of the design's lines
// than the window shows (the list scrolled to its end), out by its caption
// in a hand's short moves and back onto the frame by its window. No GTK
// warning on the way.

#include "testing/gui/GuiTestSupport.h"

#include "app/core/AppProfile.h"
#include "app/core/OutputLog.h"
#include "app/core/PaneLayout.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/OutputWindow.h"
#include "framework/Messages.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"
#include "testing/designs/TestDesigns.h"

#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>
#include <wx/display.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace toroxa::test
{
namespace
{

// The layout a drag of the pane's caption saved before the pane had a best
// width: the output window floating at 8 x 174 pixels.
const std::string kTinyFloatingLayout =
    "layout2|name=Client;caption=;state=256;dir=5;layer=0;row=0;pos=0;prop=100000;bestw=-1;besth=-1;"
    "minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    "name=OutputWindow;caption=Output Window;state=2045;dir=3;layer=1;row=0;pos=0;prop=100000;bestw=-1;"
    "besth=150;minw=-1;minh=60;maxw=-1;maxh=-1;floatx=300;floaty=300;floatw=8;floath=174|"
    "dock_size(5,0,0)=22|";

// The power transformer of the test designs (100 W, 230 V to 24 V) on the
// 50 Hz mains, its core left to step 4.
std::unique_ptr<CMagComponent> MainsTransformer()
{
    std::unique_ptr<CMagComponent> design = DesignInputs("power");
    design->SetCore(CCore());
    design->SetFrequency(50.0);
    return design;
}

class COutputPaneTest : public CGuiTestApp
{
    bool WantsSplash() const override { return false; }

    void Prepare() override
    {
        FailOnGtkWarnings();
        PrepareDesignWalk(TOROXA_SHIPPED_CATALOGUE);
        // The profile as the faulty layout left it.
        const std::filesystem::path profile = ProfileFilePath();
        std::error_code error;
        std::filesystem::create_directories(profile.parent_path(), error);
        std::ofstream(profile) << "[" << kLayoutSection << "]\n"
                               << kLayoutKey << "=" << kTinyFloatingLayout << "\n";
    }

    void AddSteps() override
    {
        AddStep("a layout with a pane too small to use is not loaded", [this] { TinyLayoutNotLoaded(); });
        AddStep("the pane floats and docks again by dragging its caption",
                [this] { PaneDraggedOutAndBack(); });
        AddStep("under a window manager the floating pane docks by its title bar",
                [this] { PaneDockedByTitleBar(); });
        AddStep("the pane's sash dragged to the top leaves the centre its room", [this] { SashDraggedUp(); });
        AddStep("the laminations advice fits the window", [this] { LongAdviceFits(); });
        AddStep("a reopened project on step 4: the full pane floats and docks by a hand's drags",
                [this] { ReopenedProjectPaneDragged(); });
        AddStep("the pane floats at a usable size and follows a resize", [this] { PaneFloats(); });
        AddStep("the floating pane docks again from its menu", [this] { PaneDocksAgain(); });
    }

    // Every row of the list within its visible width: nothing to scroll
    // sideways for.
    void CheckRowsFit(const std::string& where)
    {
        CDockingListCtrlWnd& output = GetMainFrame()->GetOutputWindow();
        CZtListCtrl& list = output.GetList();
        const int visible = list.GetClientSize().GetWidth();
        Check(list.GetColumnWidth(0) <= visible,
              where + ": the column (" + std::to_string(list.GetColumnWidth(0)) + " px) within the list's " +
                  std::to_string(visible) + " px");
        // Nothing to scroll sideways: the scroll range within its thumb.
        Check(list.GetScrollRange(wxHORIZONTAL) <= list.GetScrollThumb(wxHORIZONTAL),
              where + ": no sideways scrolling (range " + std::to_string(list.GetScrollRange(wxHORIZONTAL)) +
                  ", thumb " + std::to_string(list.GetScrollThumb(wxHORIZONTAL)) + ")");
        int widest = 0;
        for (int row = 0; row < list.GetItemCount(); ++row)
            widest = std::max(widest, list.GetTextExtent(list.GetItemText(row)).GetWidth());
        Check(widest + COutputRows::kRowPadding <= visible,
              where + ": the widest row (" + std::to_string(widest) + " px) fits");
    }

    // The pointer moved with the button down as a hand moves it, stride
    // pixels at a time (a window the window manager moves must go in small
    // steps: the docking manager takes larger jumps for a window thrown,
    // not placed, and shows no dock for them).
    void MoveHeld(wxPoint from, wxPoint to, int stride = 15)
    {
        const wxPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x), std::abs(way.y)) / stride);
        for (int step = 1; step <= steps; ++step)
        {
            m_sim.MouseMove(from + way * step / steps);
            Settle(10);
        }
        Settle(200);
    }

    void Press(wxPoint at)
    {
        m_sim.MouseMove(at);
        Settle(100);
        m_sim.MouseDown();
        Settle(50);
    }

    void Release()
    {
        m_sim.MouseUp();
        Settle(400);
    }

    // The point on the docked pane's caption, a third of the way along.
    wxPoint CaptionPoint()
    {
        CDockingListCtrlWnd& output = GetMainFrame()->GetOutputWindow();
        return output.GetScreenPosition() + wxPoint(output.GetSize().x / 3, -8);
    }

    wxRect CentreRect() { return GetMainFrame()->GetClientWindow()->GetScreenRect(); }

    bool DockedWithRoom()
    {
        CMainFrame* frame = GetMainFrame();
        return !frame->IsOutputWindowFloating() && wxGetTopLevelParent(&frame->GetOutputWindow()) == frame &&
               frame->GetOutputWindow().IsShownOnScreen() &&
               frame->GetOutputWindow().GetSize().GetHeight() >= 80;
    }

    void PaneDraggedOutAndBack()
    {
        CMainFrame* frame = GetMainFrame();
        const wxPoint caption = CaptionPoint();
        Press(caption);
        const wxPoint out = caption - wxPoint(0, 360);
        MoveHeld(caption, out);
        Check(WaitFor([frame] { return frame->IsOutputWindowFloating(); }, 2000),
              "dragged by its caption, the pane floats");
        Check(wxGetTopLevelParent(&frame->GetOutputWindow()) != frame &&
                  frame->GetOutputWindow().IsShownOnScreen(),
              "in a window of its own, on screen, following the pointer");
        Screenshot(frame, "output-pane-dragged-float");
        // Still held, back down to the bottom edge of the main window, where
        // the docking manager shows the dock it will take. The last stretch
        // slowly, as a hand places it.
        const wxPoint near(caption.x, CentreRect().GetBottom() - 60);
        MoveHeld(out, near);
        MoveHeld(near, near + wxPoint(0, 57), 3);
        Release();
        Check(WaitFor([this] { return DockedWithRoom(); }, 2000),
              "let go at the bottom edge, the pane is docked again with room for its lines");
        Settle(300);
    }

    void PaneDockedByTitleBar()
    {
        CMainFrame* frame = GetMainFrame();
        const wxPoint caption = CaptionPoint();
        Press(caption);
        MoveHeld(caption, caption - wxPoint(0, 360));
        Release();
        Check(WaitFor([frame] { return frame->IsOutputWindowFloating(); }, 2000),
              "dragged out and let go, the pane floats");
        wxWindow* floating = wxGetTopLevelParent(&frame->GetOutputWindow());
        if (!floating || floating == frame)
            return Check(false, "in a window of its own");
        Settle(300);
        const wxPoint outer = floating->GetScreenPosition();
        const wxPoint inner = floating->ClientToScreen(wxPoint(0, 0));
        if (inner.y - outer.y < 8)
        {
            // No window manager: nothing draws a title bar to take it by; the
            // context menu's Dock brings it back.
            frame->DockOutputWindow();
            Check(WaitFor([this] { return DockedWithRoom(); }, 2000), "docked again from its menu");
            return;
        }
        // The window manager moves the window; the docking manager follows
        // the moves and docks the pane where it is let go.
        const wxPoint title(outer.x + floating->GetSize().x / 2, (outer.y + inner.y) / 2);
        Press(title);
        MoveHeld(title, wxPoint(title.x, CentreRect().GetBottom() - 3), 3);
        Release();
        Check(WaitFor([this] { return DockedWithRoom(); }, 3000),
              "its title bar dragged to the bottom edge, the pane is docked again");
        Settle(300);
    }

    void SashDraggedUp()
    {
        CMainFrame* frame = GetMainFrame();
        wxAuiDockArt* art = frame->GetPaneManager().GetArtProvider();
        const int sash = art->GetMetric(wxAUI_DOCKART_SASH_SIZE);
        const wxRect centre = CentreRect();
        const int outputBefore = frame->GetOutputWindow().GetSize().GetHeight();
        // The sash lies between the centre and the pane's caption.
        const wxPoint grip(centre.x + centre.width / 2, centre.GetBottom() + 1 + sash / 2);
        Press(grip);
        MoveHeld(grip, wxPoint(grip.x, centre.y + 4));
        Release();
        const int outputAfter = frame->GetOutputWindow().GetSize().GetHeight();
        Check(outputAfter > outputBefore + 200,
              "the pane grows with its sash: " + std::to_string(outputBefore) + " -> " +
                  std::to_string(outputAfter) + " px");
        Check(CentreRect().height >= 120,
              "the centre keeps 120 px for the tabs: " + std::to_string(CentreRect().height) + " px");
        // The first project opens in that centre.
        OnFileNewProject();
        Check(WaitFor([] { return wxWindow::FindWindowByName("CFerrodynView") != nullptr; }),
              "step 1 is on screen");
        Settle(500);
        Check(CentreRect().height >= 120, "and keeps it with a project open");
        // The page keeps its controls' sizes and scrolls in the small frame.
        wxWindow* host = wxWindow::FindWindowByName("StepHost");
        Check(host && host->GetScrollRange(wxVERTICAL) > host->GetScrollThumb(wxVERTICAL),
              "the step's page scrolls in it");
        Screenshot(frame, "output-pane-sash-up");
        // The sash back where it was.
        const wxPoint up(grip.x, CentreRect().GetBottom() + 1 + sash / 2);
        Press(up);
        MoveHeld(up, grip);
        Release();
        Check(
            WaitFor([frame, outputBefore]
                    { return std::abs(frame->GetOutputWindow().GetSize().GetHeight() - outputBefore) < 20; },
                    2000),
            "dragged back, the pane has its height again");
    }

    void TinyLayoutNotLoaded()
    {
        CMainFrame* frame = GetMainFrame();
        Check(frame && WaitFor([frame] { return frame->IsShownOnScreen(); }), "main window shown");
        // The walk's frame: 1600 x 1000, or the screen where it is smaller.
        const wxRect screen = wxDisplay(frame).GetClientArea();
        frame->SetSize(screen.x, screen.y, std::min(1600, screen.width), std::min(1000, screen.height));
        // Under a window manager its frame and title fit the screen as well.
        if (screen.width <= 1600 && screen.height <= 1000)
            frame->Maximize();
        Settle(300);
        Check(!frame->IsOutputWindowFloating(), "the output window is docked, not floating at 8 x 174");
        Check(frame->IsOutputWindowShown() && frame->GetOutputWindow().GetSize().GetHeight() >= 80,
              "and shown with room for its lines");
    }

    void LongAdviceFits()
    {
        OnFileNewProject();
        Check(WaitFor([] { return wxWindow::FindWindowByName("CFerrodynView") != nullptr; }),
              "step 1 is on screen");
        Settle(300);
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        CProjectDocument& project = document->GetProject();
        project.GetWizardState().designKind = kPowerTransformer;
        project.SetDesign(0, MainsTransformer(), nullptr);
        project.GetWizardState().reachedStep = 3;
        // The ferrite template's vendor and family.
        project.GetTemplateValues().utilFactor = "0.4";
        project.GetTemplateValues().vendor = "Ferroxcube";
        project.GetTemplateValues().family = "ETD";
        ShowSteps(3);
        SwitchDesignStep(3);
        wxWindow* page = nullptr;
        Check(WaitFor(
                  [&page]
                  {
                      page = wxWindow::FindWindowByName("CPowerPhysicalVw");
                      return page && page->IsShownOnScreen();
                  }),
              "step 4's page is on screen");
        Settle(300);
        wxWindow* propose = page ? wxWindow::FindWindowByName("ProposePart", page) : nullptr;
        if (!propose || !propose->IsEnabled())
            return Check(false, "Propose Part is on screen and enabled");
        const std::size_t before = GetOutputLog().GetCount();
        ClickAt(propose->GetScreenRect());

        // The advice as the engines wrote it: one line of the log.
        std::size_t advice = 0;
        const auto advised = [this, before, &advice]
        {
            advice = GetOutputLog().GetCount();
            for (std::size_t line = before; line < GetOutputLog().GetCount(); ++line)
                if (GetOutputLog().GetLines()[line].text.find("the laminations of vendor Laminations") !=
                    std::string::npos)
                    advice = line;
            return advice != GetOutputLog().GetCount();
        };
        WaitFor(advised);
        if (advice == GetOutputLog().GetCount())
            return Check(false, "the proposal advises the laminations");
        std::string noPart;
        vmGetMessageText(noPart, AppMessage::kModule, AppMessage::NoPart);
        for (std::size_t line = before; line < GetOutputLog().GetCount(); ++line)
            Check(GetOutputLog().GetLines()[line].text != noPart,
                  "no generic \"no core part\" line after the specific one");

        CDockingListCtrlWnd& output = GetMainFrame()->GetOutputWindow();
        CZtListCtrl& list = output.GetList();
        Check(WaitFor([&] { return output.GetRows().RowsOfLine(advice).size() > 1; }, 2000),
              "the advice is broken into rows");
        CheckRowsFit("docked");
        // The rows end with the laminations' names, each row on screen.
        const std::vector<std::size_t> rows = output.GetRows().RowsOfLine(advice);
        const std::string last = list.GetItemText(static_cast<long>(rows.back())).utf8_string();
        Check(last.starts_with(std::string(kOutputContinuation)) &&
                  last.find("M600-50A") != std::string::npos,
              "the last row, indented, names the steels: " + last);
        list.EnsureVisible(static_cast<long>(rows.back()));
        Settle(200);
        Screenshot(GetMainFrame(), "output-long-advice");
    }

    // The pointer at a point of the screen: moved there, and waited for
    // until the X server has it there.
    void PointerTo(wxPoint at)
    {
        m_sim.MouseMove(at);
        WaitFor([at] { return wxGetMousePosition() == at; }, 1000);
        Settle(10);
    }

    // Step 4's page of the open project, on screen.
    wxWindow* StepFourPage()
    {
        wxWindow* page = nullptr;
        WaitFor(
            [&page]
            {
                page = wxWindow::FindWindowByName("CPowerPhysicalVw");
                return page && page->IsShownOnScreen();
            });
        return page && page->IsShownOnScreen() ? page : nullptr;
    }

    // The design of the walk saved on step 4, a new project, the saved one
    // opened again; Propose Part until the output window is full of the
    // design's lines. Then the pane is dragged out by its caption as a hand
    // drags it (pressed, ten moves of (+20, -30), let go) and back onto the
    // frame by its window; not a word from GTK on the way.
    void ReopenedProjectPaneDragged()
    {
        CMainFrame* frame = GetMainFrame();
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        // The mains transformer as a design the project file keeps.
        document->GetProject().SetDesign(0, MainsTransformer(),
                                         std::make_unique<CTransformerManufactureReport>());
        const std::string saved = TempFolder() + "/mains.frx";
        document->Modify(true);
        if (!document->DoSaveProject(wxString::FromUTF8(saved), true) || !std::filesystem::exists(saved))
            return Check(false, "the project is saved on step 4");
        OnFileNewProject();
        Check(WaitFor([] { return wxWindow::FindWindowByName("CFerrodynView") != nullptr; }),
              "a new project on step 1");
        Check(OpenDocumentFile(wxString::FromUTF8(saved)) != nullptr, "the saved project opens again");
        wxWindow* page = StepFourPage();
        document = GetActiveDocument();
        if (!page || !document || document->GetProject().GetDesignCount() != 1)
            return Check(false, "the reopened project shows its design on step 4");
        // The utilization factor typed again, and the part proposed until the
        // output window holds more of the design's lines than it shows.
        auto* util = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("UtilFactor", page));
        wxWindow* propose = wxWindow::FindWindowByName("ProposePart", page);
        if (!util || !propose)
            return Check(false, "the utilization factor and Propose Part are on step 4");
        util->SetFocus();
        util->SetValue("0.4");
        if (!WaitFor([propose] { return propose->IsEnabled(); }))
            return Check(false, "Propose Part is enabled");
        const std::size_t first = GetOutputLog().GetCount();
        CZtListCtrl& list = frame->GetOutputWindow().GetList();
        for (int click = 0; click < 12 && list.GetItemCount() <= list.GetCountPerPage(); ++click)
        {
            const std::size_t before = GetOutputLog().GetCount();
            ClickAt(propose->GetScreenRect());
            WaitFor([this, before] { return GetOutputLog().GetCount() > before; });
        }
        // The design's lines, not the field's complaint.
        bool designLines = GetOutputLog().GetCount() > first;
        for (std::size_t line = first; line < GetOutputLog().GetCount(); ++line)
            designLines = designLines && GetOutputLog().GetLines()[line].text.find(
                                             "utilization factor must") == std::string::npos;
        Check(designLines && list.GetItemCount() > list.GetCountPerPage(),
              "the output window holds more of the design's lines than it shows (" +
                  std::to_string(list.GetItemCount()) + " rows, " + std::to_string(list.GetCountPerPage()) +
                  " shown)");

        const wxPoint caption = CaptionPoint();
        PointerTo(caption);
        m_sim.MouseDown();
        wxPoint at = caption;
        for (int move = 0; move < 10; ++move)
            PointerTo(at += wxPoint(20, -30));
        m_sim.MouseUp();
        Check(WaitFor([frame] { return frame->IsOutputWindowFloating(); }),
              "dragged by its caption, it floats");
        wxWindow* floating = wxGetTopLevelParent(&frame->GetOutputWindow());
        Check(floating && floating != frame &&
                  WaitFor([frame] { return frame->GetOutputWindow().IsShownOnScreen(); }),
              "in a window of its own, on screen");
        Screenshot(frame, "output-pane-drag-float");
        if (!floating || floating == frame)
            return;
        const wxPoint outer = floating->GetScreenPosition();
        const wxPoint inner = floating->ClientToScreen(wxPoint(0, 0));
        if (inner.y - outer.y < 8)
        {
            // No window manager: no title bar to take it by.
            frame->DockOutputWindow();
        }
        else
        {
            // Its title bar down onto the bottom edge of the main window's
            // centre, where the docking manager docks it.
            const wxPoint title(outer.x + floating->GetSize().x / 2, (outer.y + inner.y) / 2);
            PointerTo(title);
            m_sim.MouseDown();
            MoveHeld(title, wxPoint(title.x, CentreRect().GetBottom() - 3), 3);
            m_sim.MouseUp();
        }
        Check(WaitFor([this] { return DockedWithRoom(); }), "dragged onto the frame, it is docked again");
        CheckRowsFit("docked after the drags");
        Screenshot(frame, "output-pane-drag-dock");
    }

    void PaneFloats()
    {
        CMainFrame* frame = GetMainFrame();
        wxAuiManager& panes = frame->GetPaneManager();
        wxAuiPaneInfo& pane = panes.GetPane(&frame->GetOutputWindow());
        // The user drags the pane's caption (the bar just above its window)
        // up out of its dock.
        const wxPoint caption = frame->GetOutputWindow().GetScreenPosition() +
                                wxPoint(frame->GetOutputWindow().GetSize().x / 3, -8);
        m_sim.MouseMove(caption);
        Settle(100);
        m_sim.MouseDown();
        for (int step = 1; step <= 12; ++step)
        {
            m_sim.MouseMove(caption - wxPoint(0, 30 * step));
            Settle(30);
        }
        m_sim.MouseUp();
        Settle(300);
        Check(WaitFor([&pane] { return pane.IsFloating(); }, 2000), "the drag floats the pane");
        Check(WaitFor([frame] { return frame->GetOutputWindow().IsShownOnScreen(); }, 2000),
              "the floating output window is on screen");
        Settle(300);
        wxWindow* floating = wxGetTopLevelParent(&frame->GetOutputWindow());
        Check(floating && floating != frame, "it floats in a window of its own");
        if (!floating || floating == frame)
            return;
        const wxSize size = floating->GetSize();
        Check(size.x >= 240 && size.y >= 80,
              "at a usable size: " + std::to_string(size.x) + " x " + std::to_string(size.y));
        CheckRowsFit("floating");
        // A narrower window: the rows follow.
        const std::size_t rowsBefore = frame->GetOutputWindow().GetList().GetItemCount();
        floating->SetSize(520, 240);
        Check(WaitFor(
                  [frame, rowsBefore] {
                      return static_cast<std::size_t>(frame->GetOutputWindow().GetList().GetItemCount()) >
                             rowsBefore;
                  },
                  2000),
              "a narrower window breaks the lines into more rows");
        Settle(300);
        CheckRowsFit("narrower");
        Screenshot(frame, "output-pane-floated");
        Check(CheckPaneLayout(panes.SavePerspective().utf8_string(), {{"OutputWindow", 240, 80}}).usable,
              "the layout saved now is one that loads again");
    }

    void PaneDocksAgain()
    {
        CMainFrame* frame = GetMainFrame();
        // The context menu's Dock.
        frame->DockOutputWindow();
        Check(WaitFor(
                  [frame] {
                      return !frame->IsOutputWindowFloating() &&
                             wxGetTopLevelParent(&frame->GetOutputWindow()) == frame;
                  },
                  2000),
              "the output window is docked again");
        Settle(300);
        Check(frame->GetOutputWindow().IsShownOnScreen() &&
                  frame->GetOutputWindow().GetSize().GetHeight() >= 80,
              "in the main window with room for its lines");
        CheckRowsFit("docked again");
        Screenshot(frame, "output-pane-redocked");
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::COutputPaneTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
