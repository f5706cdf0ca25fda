// The program starts on an empty catalogue and says so in the output window;
// a second start ends at once; File > Initialize loads the catalogue once
// it is filled; File > New opens step 1; the step switch moves the designs
// into the results window and back; help opens; the output window copies.

#include "testing/gui/GuiDriving.h"
#include "testing/gui/GuiTestSupport.h"
#include "util/StartFolder.h"

#include "app/core/AppProfile.h"
#include "app/core/OutputLog.h"
#include "app/core/tests/TestPresenter.h"
#include "app/gui/AboutDlg.h"
#include "app/gui/CommandIds.h"
#include "app/gui/DesignFrame.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/OutputWindow.h"
#include "app/gui/ResultsFrame.h"
#include "app/gui/SplashWnd.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "framework/InstallLayout.h"
#include "framework/Messages.h"
#include "model/TransformerComponent.h"
#include "util/AtomicFile.h"
#include "util/tests/FileTestSupport.h"
#include "wizard/FDShortCutBar.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/process.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace toroxa::test
{
namespace
{

bool LogHas(const COutputLog& log, const std::string& text, OutputKind kind)
{
    return std::any_of(log.GetLines().begin(), log.GetLines().end(),
                       [&](const SOutputLine& line) { return line.text == text && line.kind == kind; });
}

std::string Message(unsigned long number)
{
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number);
    return text;
}

class CShellTest : public CGuiTestApp
{
    void Prepare() override
    {
        // Switching into the results window lays out and draws without a
        // word from GTK.
        FailOnGtkWarnings();
        // No session bus: the program must start without automation.
        UsePrivateFolders();
        // The start picture waits for the walk's first click, however long
        // the steps before it take on a busy machine.
        CSplashWnd::SetDisplayTime(ScaledMs(60000));
        const std::string temp = TempFolder();
        m_catalogue = temp + "/catalogue.db";
        // An empty catalogue: the schema without rows.
        SetCatalogueConnectionTarget(CConnectionTarget::SqliteFile(m_catalogue));
        CIDSQLDirect db;
        db.Connect(CatalogueConnectionTarget());
        CreateCatalogueSchema(db);
    }

    void AddSteps() override
    {
        AddStep("main window after start", [this] { MainWindowAfterStart(); });
        AddStep("screenshot with the splash", [this] { Screenshot(GetMainFrame(), "gui-shell-splash.png"); });
        AddStep("splash takes the first click", [this] { SplashTakesTheFirstClick(); });
        AddStep("screenshot", [this] { Screenshot(GetMainFrame(), "shell-main.png"); });
        AddStep("a second instance ends at once", [this] { SecondInstanceEnds(); });
        AddStep("File > Initialize after filling the catalogue", [this] { InitializeLoadsTheCatalogue(); });
        AddStep("File > New shows step 1", [this] { NewShowsStepOne(); });
        AddStep("the step switch moves the designs", [this] { StepSwitchMovesDesigns(); });
        AddStep("steps-bar click goes back to step 2", [this] { StepsBarClickGoesBack(); });
        AddStep("screenshot with a project", [this] { Screenshot(GetMainFrame(), "gui-shell-project.png"); });
        AddStep("Save writes the project file", [this] { SaveWritesTheFile(); });
        AddStep("Open of the saved project shows its step", [this] { OpenShowsTheSavedStep(); });
        AddStep("a recent file opens again", [this] { RecentFileOpens(); });
        AddStep("a project in a folder path past PATH_MAX opens again", [this] { LongPathOpensAgain(); });
        AddStep("File > New on a modified project asks once", [this] { NewAsksOnce(); });
        AddStep("a template or a foreign file is refused, the project stays",
                [this] { ForeignOpenRefused(); });
        AddStep("a later version's file asks before it opens and is not saved over",
                [this] { LaterVersionAsksAndIsKept(); });
        AddStep("output window copies selected lines", [this] { OutputWindowCopies(); });
        AddStep("a closed output window comes back from View", [this] { OutputWindowComesBack(); });
        AddStep("output lines wait for the layout of a new window", [this] { OutputWaitsForLayout(); });
        AddStep("F1 opens the topic of the step", [this] { HelpOpens(); });
        AddStep("a numbered question shows its icon and answers", [this] { QuestionBox(); });
        AddStep("the about box", [this] { AboutBox(); });
    }

    void MainWindowAfterStart()
    {
        CMainFrame* frame = GetMainFrame();
        Check(frame && WaitFor([frame] { return ManagedState(frame).viewable; }), "main window shown");
        if (!frame)
            return;
        Check(!HasDocument() && GetActiveTemplate() == DocTemplate::None, "no document open after start");
        Check(frame->IsOutputWindowShown(), "output window shown");
        Check(!frame->IsStepsBarShown(), "steps bar hidden while no project is open");
        const COutputLog& log = GetOutputLog();
        Check(LogHas(log, StatusLineText(54), OutputKind::Error),
              "output window lists the empty vendor table (54)");
        Check(LogHas(log, Message(AppMessage::EmptyTable), OutputKind::Error),
              "output window lists message 1091");
        Check(LogHas(log, "Automation is unavailable (no session bus).", OutputKind::Info),
              "output window says automation is unavailable");
        // Each line in one row or more (a line wider than the window is
        // broken into rows).
        CDockingListCtrlWnd& output = frame->GetOutputWindow();
        bool everyLine = output.GetList().GetItemCount() == static_cast<int>(output.GetRows().RowCount());
        for (std::size_t line = 0; line < log.GetCount(); ++line)
            everyLine = everyLine && !output.GetRows().RowsOfLine(line).empty();
        Check(everyLine, "output list shows every line");
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuBar* menus = frame->GetMenuBar();
        Check(menus && !menus->IsEnabled(ID_FILE_NEW_PROJECT), "File > New disabled on an empty catalogue");
        Check(menus && menus->IsEnabled(ID_FILE_INITIALIZE),
              "File > Initialize enabled on an empty catalogue");
        Check(menus && !menus->IsEnabled(ID_VIEW_STEPS), "Steps View disabled without a project");
        Check(frame->GetStatusBar() && frame->GetStatusBar()->GetFieldsCount() == 4,
              "status bar with four panes");
        Check(frame->GetToolBar() && frame->GetToolBar()->GetToolsCount() == 7, "tool bar with its buttons");
        // The whole window on the screen, its status bar in sight, with or
        // without a window manager. A manager frames and maximises the frame
        // a while after it is shown (GTK first asks it for the frame's
        // extents); without one the program sizes the frame itself. The
        // checks wait for the frame's final place and size.
        wxStatusBar* status = frame->GetStatusBar();
        const auto inSight = [status]
        { return status && wxDisplay(0u).GetClientArea().Contains(status->GetScreenRect()); };
        const bool settled = WaitFor(
            [frame, &inSight]
            {
                const SManagedState state = ManagedState(frame);
                return state.viewable && (!HasWindowManager() || (state.managed && state.maximised)) &&
                       inSight();
            },
            10000);
        const SManagedState state = ManagedState(frame);
        Check(state.viewable, "main window on the screen");
        if (HasWindowManager())
            Check(state.managed && state.maximised, "main window maximised by the window manager");
        Check(inSight(), "status bar within the screen");
        if (!settled)
            std::cout << "  " << WindowManagerState(frame) << '\n';
    }

    void SplashTakesTheFirstClick()
    {
        Check(CSplashWnd::IsShownNow(), "splash shown over the main window");
        CZtListCtrl& list = GetMainFrame()->GetOutputWindow().GetList();
        // The first line where the frame, placed by the window manager, shows it.
        const wxRect line = SteadyScreenRect(
            [&list]
            {
                wxRect item;
                list.GetItemRect(0, item);
                item.SetPosition(list.ClientToScreen(item.GetPosition()));
                return item;
            });
        Check(!line.IsEmpty(), "the first output line on the screen");
        ClickAt(line);
        Check(WaitFor([] { return !CSplashWnd::IsShownNow(); }, 2000), "first click closes the splash");
        Check(list.GetSelectedItemCount() == 0, "first click does not reach the window");
        ClickAt(line);
        Check(list.GetSelectedItemCount() == 1, "the next click does");
    }

    void SecondInstanceEnds()
    {
        wxStopWatch watch;
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        int exitCode = -1;
        bool ended = false;
        auto* process = new wxProcess;
        process->Bind(wxEVT_END_PROCESS,
                      [&](wxProcessEvent& event)
                      {
                          exitCode = event.GetExitCode();
                          ended = true;
                      });
        const char* command[] = {TOROXA_PROGRAM, nullptr};
        const long pid = wxExecute(command, wxEXEC_ASYNC, process, &env);
        Check(pid > 0, "second instance started");
        Check(WaitFor([&] { return ended; }, 15000), "second instance ended by itself");
        Check(exitCode == 0, "second instance ended with code 0");
        Check(watch.Time() < ScaledMs(10000), "second instance ended at once");
        Check(GetMainFrame() && GetMainFrame()->IsShown(), "first instance untouched");
        if (!ended && pid > 0)
            wxProcess::Kill(static_cast<int>(pid), wxSIGKILL);
    }

    void InitializeLoadsTheCatalogue()
    {
        // The shipped catalogue takes the empty one's place, as if the user
        // had filled the tables.
        std::error_code error;
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, m_catalogue,
                                   std::filesystem::copy_options::overwrite_existing, error);
        Check(!error, "shipped catalogue copied");
        CMainFrame* frame = GetMainFrame();
        FocusForKeys(frame->GetOutputWindow().GetList());
        m_sim.Char('i', wxMOD_CONTROL);
        Check(WaitFor([this] { return !GetCore().IsCatalogueFailed(); }, 5000),
              "Ctrl+I reloads the catalogue");

        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        Check(frame->GetMenuBar()->IsEnabled(ID_FILE_NEW_PROJECT), "File > New enabled after the reload");
        Check(!frame->GetMenuBar()->IsEnabled(ID_FILE_INITIALIZE), "File > Initialize disabled again");
    }

    void NewShowsStepOne()
    {
        CMainFrame* frame = GetMainFrame();
        FocusForKeys(frame->GetOutputWindow().GetList());
        m_sim.Char('n', wxMOD_CONTROL);
        Check(WaitFor([this] { return HasDocument(); }, 5000), "Ctrl+N opens a project");
        Check(GetActiveTemplate() == DocTemplate::Design, "the project is in the Design template");
        Check(GetOutputLog().GetCount() == 0, "File > New cleared the output window");
        Check(frame->IsStepsBarShown(), "steps bar shown");
        CFDShortCutBar& bar = frame->GetStepsBar();
        Check(bar.GetItemCount() == 1 && bar.GetItemText(0) == "Step 1: Component Selection",
              "steps bar lists step 1");
        Check(GetStepState().currentStep == 1 && GetStepState().reachedStep == 0,
              "step 1 current, nothing reached");
        CFerrodynDoc* document = GetActiveDocument();
        Check(document && wxWindow::FindWindowByName("CFerrodynView") != nullptr,
              "the Design frame shows step 1");
        (void)document;
    }

    void StepSwitchMovesDesigns()
    {
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        // What steps 1 to 5 would leave behind: a flyback design holding what
        // steps 2 and 3 stored, and two copies.
        SStepState state = GetStepState();
        state.designKind = kFlybackTransformer;
        state.reachedStep = 4;
        state.currentStep = 5;
        SetStepState(state);
        document->CreateDesignObjects();
        auto* flyback = dynamic_cast<CTransformerComponent*>(document->GetProject().GetComponent(0));
        Check(flyback != nullptr, "design 0 is the flyback");
        if (!flyback)
            return;
        flyback->Efficiency = 90.0;
        flyback->SetCurrentDensity(4.0);
        Check(flyback->GetInsulation().LoadFromCatalogue("Kapton HN", *GetPorts().catalogue.Insulations()),
              "design 0 has the catalogue's insulation");
        for (int slot = 1; slot <= 2; ++slot)
        {
            std::unique_ptr<CMagComponent> component;
            std::unique_ptr<CManufactureReport> report;
            document->GetProject().GetComponent(0)->Clone(component);
            document->GetProject().GetReport(0)->clone(report);
            document->GetProject().SetDesign(slot, std::move(component), std::move(report));
        }
        document->Modify(true);
        document->SetDocumentTitle("buck.frx");
        CMainFrame* frame = GetMainFrame();
        const int layouts = frame->GetPaneLayoutCount();
        SwitchDesignStep(5);
        Settle(300);
        WaitFor([frame] { return !frame->IsWaitingForLayout(); }, 2000);
        // The steps bar closes with the wizard's document and opens again
        // with the results': the panes end as they were and are not laid out
        // (nor the frame painted) again.
        Check(frame->GetPaneLayoutCount() == layouts, "the panes are not laid out again");
        Check(GetActiveTemplate() == DocTemplate::Verify, "step 6 is in the Verify template");
        CFerrodynDoc* results = GetActiveDocument();
        Check(results != nullptr, "a document holds the results");
        if (!results)
            return;
        Check(GetStepState().currentStep == 6 && GetStepState().reachedStep == 5,
              "step 6 current and reached");
        Check(results->IsModified(), "the modified flag travelled");
        Check(results->GetUserReadableName() == "Flyback Transformer-buck", "the title travelled");
        auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("DesignTabs"));
        Check(tabs && tabs->GetPageCount() == 3, "three design tabs");
        if (tabs && tabs->GetPageCount() == 3)
            Check(tabs->GetPageText(0) == "Original" && tabs->GetPageText(2) == "Modified:2", "tab texts");
        Check(GetMainFrame()->GetStepsBar().GetItemCount() == 6, "steps bar lists all six steps");
    }

    void StepsBarClickGoesBack()
    {
        CFDShortCutBar& bar = GetMainFrame()->GetStepsBar();
        // The bar lays itself out again after the switch into the results;
        // click where step 2 stays.
        const wxRect item = SteadyScreenRect([&bar] { return bar.GetItemScreenRect(1); }, 3000);
        Check(!item.IsEmpty(), "step 2 item on screen");
        ClickAt(item);
        Check(WaitFor([this] { return GetActiveTemplate() == DocTemplate::Design; }, 3000),
              "a click on step 2 leaves the results");
        Check(GetStepState().currentStep == 2 && GetStepState().reachedStep == 5,
              "step 2 current, 5 still reached (step " + std::to_string(GetStepState().currentStep) + " of " +
                  std::to_string(GetStepState().reachedStep) + ")");
        Check(wxWindow::FindWindowByName("CGeneralQueries") != nullptr,
              "the transformer's step 2 view is shown");
        CFerrodynDoc* document = GetActiveDocument();
        Check(document && document->GetProject().GetComponent(2) != nullptr, "the copies came back");
        Check(GetSlot0Kind() == kFlybackTransformer, "design 0 keeps its kind");
    }

    void SaveWritesTheFile()
    {
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        m_project = TempFolder() + "/buck.frx";
        // Design 0 wound in SWG and interleaved (P-S-P-S), unlike the
        // template of its kind (AWG, no split).
        if (auto* design = dynamic_cast<CTransformerComponent*>(document->GetProject().GetComponent(0)))
        {
            design->SetWireStandard(SWG);
            design->WindingLayoutType = VERTICAL_SPLIT;
            design->NumberofVerticalPrimarySections = {2};
            design->NumberofVerticalSecondarySections = {2};
            design->VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
        }
        // What Save As does after its dialog.
        Check(document->DoSaveProject(wxString::FromUTF8(m_project), true), "Save As succeeded");
        Check(std::filesystem::is_regular_file(m_project), "buck.frx written");
        Check(!document->IsModified(), "the project is no longer modified");
        Check(document->GetUserReadableName() == "Flyback Transformer-buck", "the title follows the file");
        Check(!GetRecentFiles().GetFiles().empty() && GetRecentFiles().GetFiles().front() == m_project,
              "the file heads the recent files");
        Check(StartFolder(IsFolder) == std::filesystem::path(TempFolder()),
              "the next Open or Save dialog starts in the folder of the project just saved");
        wxMenu* file = nullptr;
        GetMainFrame()->GetMenuBar(); // the main menu lists them as well
        file = GetMainFrame()->GetFileMenu();
        Check(file && file->FindItem(wxID_FILE1) != nullptr, "the File menu lists the recent file");
    }

    void OpenShowsTheSavedStep()
    {
        // Another project first, so that opening has to close it.
        OnFileNewProject();
        Settle(200);
        Check(GetActiveTemplate() == DocTemplate::Design && GetStepState().reachedStep == 0,
              "a new project is open");
        // The flyback's template as shipped (AWG, no split), found where an
        // installed program keeps it while the project opens.
        const std::string root = TempFolder() + "/install";
        const std::filesystem::path templates =
            std::filesystem::path(root) / "share" / "toroxa" / "Templates";
        std::filesystem::create_directories(templates);
        std::ofstream(templates / "FLYBACKTRANSFORMER.frt")
            << "[TEMPLATE_PROP]\nWIRETYPE=AWG\nWINDING_LAYOUT=NO_SPLIT\n";
        const char* before = std::getenv(kInstallRootVariable);
        const std::string kept = before ? before : "";
        ::setenv(kInstallRootVariable, root.c_str(), 1);
        const bool opened = OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr;
        if (before)
            ::setenv(kInstallRootVariable, kept.c_str(), 1);
        else
            ::unsetenv(kInstallRootVariable);
        Check(opened, "the saved project opens");
        // The results are shown once the open's step switch has run.
        Check(
            WaitFor([this]
                    { return GetActiveTemplate() == DocTemplate::Verify && GetStepState().currentStep == 6; },
                    3000),
            "the project opens at its results step");
        CFerrodynDoc* document = GetActiveDocument();
        Check(document && document->GetProject().GetDesignCount() == 3, "its three designs are back");
        Check(GetStepState().currentStep == 6 && GetStepState().reachedStep == 5, "step 6 current");
        Check(GetMainFrame()->GetStepsBar().GetItemCount() == 6, "steps bar lists all six steps");
        Check(GetSlot0Kind() == kFlybackTransformer, "design 0 is the flyback");
        // It comes back as saved, SWG and interleaved; one line says where
        // the template of its kind differs.
        const auto* design =
            document ? dynamic_cast<const CTransformerComponent*>(document->GetProject().GetComponent(0))
                     : nullptr;
        Check(design && design->GetWireStandard() == SWG && design->WindingLayoutType == VERTICAL_SPLIT &&
                  design->VerticalOrNosplitLayoutStack.size() == 4,
              "design 0 keeps its SWG wire and its split layout");
        int said = 0;
        for (std::size_t i = 0; i < GetOutputLog().GetCount(); ++i)
            said +=
                GetOutputLog().GetLines()[i].text.find("wire standard AWG, not SWG; winding layout no split, "
                                                       "not vertical split") != std::string::npos
                    ? 1
                    : 0;
        std::string lines;
        for (const auto& line : GetOutputLog().GetLines())
            lines += "\n  " + line.text;
        Check(said == 1, "one line names where the template differs:" + lines);
        Settle(300);
        Screenshot(GetMainFrame(), "reopened-swg-split.png");
        Check(WaitFor([this] { return GetMainFrame()->GetTitle() == "Toroxa - Flyback Transformer-buck"; },
                      2000),
              "the main window's title names the project: " + GetMainFrame()->GetTitle().utf8_string());
    }

    // One question with Yes, No and Cancel, in words about a new project;
    // no second save question follows (a framework box would hang the walk).
    void NewAsksOnce()
    {
        IMessagePresenter* const previous = vmGetMessagePresenter();
        auto answers = std::make_unique<CScriptedPresenter>();
        answers->answer = IDCANCEL;
        std::string expected;
        vmGetMessageText(expected, AppMessage::kModule, AppMessage::SaveBeforeNew);

        GetActiveDocument()->Modify(true);
        const std::string kept = "a line of the project so far";
        OutputMessage(0, kept);
        OnFileNewProject();
        Settle(200);
        Check(answers->texts == std::vector<std::string>{expected},
              "File > New asks one question about a new project");
        Check(LogHas(GetOutputLog(), kept, OutputKind::Info), "Cancel keeps the output window's lines");
        Check(!answers->styles.empty() && answers->styles.front() == (MB_YESNOCANCEL | MB_ICONQUESTION),
              "with Yes, No and Cancel");
        Check(GetActiveTemplate() == DocTemplate::Verify && GetActiveDocument() &&
                  GetActiveDocument()->IsModified(),
              "Cancel keeps the modified project");

        answers->texts.clear();
        answers->answer = IDNO;
        OnFileNewProject();
        Settle(200);
        Check(answers->texts.size() == 1U, "No: no second question");
        Check(GetActiveTemplate() == DocTemplate::Design && GetStepState().reachedStep == 0,
              "and a new project at step 1");
        Check(!LogHas(GetOutputLog(), kept, OutputKind::Info),
              "the new project starts with an empty output window");
        answers.reset();
        vmSetMessagePresenter(previous);
        // The saved project again, as the later steps expect.
        RecentFileOpens();
    }

    void RecentFileOpens()
    {
        wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
        recent.SetEventObject(GetMainFrame());
        GetMainFrame()->GetEventHandler()->ProcessEvent(recent);
        Settle(300);
        Check(GetActiveTemplate() == DocTemplate::Verify && HasDocument(),
              "the recent file opened the project");
        Check(GetActiveDocument() && GetActiveDocument()->GetFilename() == wxString::FromUTF8(m_project),
              "from its path");
    }

    // Saved in a 5,084-byte folder path (PATH_MAX is 4,096), the project
    // opens from the recent files and from File > Open: it has not
    // vanished. The saved project of the other steps heads the list again.
    void LongPathOpensAgain()
    {
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        const std::filesystem::path top = std::filesystem::path(TempFolder()) / "deep";
        std::filesystem::create_directory(top);
        const std::filesystem::path deep = test::MakeDeepFolder(top, 5084);
        if (deep.empty())
            return Check(false, "a 5,084-byte folder path is made");
        const std::string path = (deep / "deep.frx").string();
        document->Modify(true);
        Check(document->DoSaveProject(wxString::FromUTF8(path), true), "Save As into the long path");
        std::string error;
        const std::optional<SFileFacts> saved = LookUpFile(path, error);
        Check(saved && saved->regular, "the project file is written there");
        OnFileNewProject();
        Settle(200);
        wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
        recent.SetEventObject(GetMainFrame());
        GetMainFrame()->GetEventHandler()->ProcessEvent(recent);
        Settle(300);
        Check(GetActiveDocument() && GetActiveDocument()->GetFilename() == wxString::FromUTF8(path) &&
                  GetActiveDocument()->GetProject().GetDesignCount() == 3,
              "the recent file opened the project in the long path");
        Check(!GetRecentFiles().GetFiles().empty() && GetRecentFiles().GetFiles().front() == path,
              "it stays in the recent files");
        OnFileNewProject();
        Settle(200);
        Check(OpenDocumentFile(wxString::FromUTF8(path)) != nullptr, "File > Open opens it");
        Check(OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr, "the saved project opens again");
        Settle(300);
        test::RemoveBelow(top);
    }

    void ForeignOpenRefused()
    {
        CFerrodynDoc* before = GetActiveDocument();
        if (!before)
            return Check(false, "a project is open");
        const std::string folder = TempFolder();
        const std::string designTemplate = folder + "/INDUCTOR.frt";
        const std::string foreign = folder + "/photo.frx";
        {
            std::ofstream(designTemplate) << "; Toroxa design template\nCurrentDensity=4\n";
            std::ofstream out(foreign, std::ios::binary);
            for (int i = 0; i < 512; ++i)
                out.put(static_cast<char>((i * 71 + 5) & 0xFF));
        }
        for (const std::string& path : {designTemplate, foreign})
        {
            wxString shown;
            CallAfter(
                [this, &shown]
                {
                    Settle(200);
                    for (wxWindow* top : wxTopLevelWindows)
                    {
                        if (top->IsShown() && dynamic_cast<wxDialog*>(top))
                            shown = TextsOf(top);
                    }
                    m_sim.Char(WXK_RETURN);
                });
            Check(OpenDocumentFile(wxString::FromUTF8(path)) == nullptr, path + " is refused");
            Check(shown.Contains("cannot be opened") && !shown.Contains("step"),
                  path + ": the box says the file is no project");
            Check(GetActiveDocument() == before && GetActiveTemplate() == DocTemplate::Verify,
                  "the open project stays open");
            Check(before->GetFilename() == wxString::FromUTF8(m_project) && !before->IsModified() &&
                      before->GetProject().GetDesignCount() == 3,
                  "the open project is unchanged");
        }
    }

    // A project file that a later version wrote (its version text 3.0, its
    // records ours): the open asks through the message port; No keeps the
    // open project, Yes opens it, and a save to its own path writes nothing.
    void LaterVersionAsksAndIsKept()
    {
        CFerrodynDoc* before = GetActiveDocument();
        if (!before)
            return Check(false, "a project is open");
        const auto bytesOf = [](const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        const std::string later = TempFolder() + "/later.frx";
        const std::string laterBytes = "\x03"
                                       "3.0" +
                                       bytesOf(m_project).substr(4);
        std::ofstream(later, std::ios::binary) << laterBytes;

        IMessagePresenter* const previous = vmGetMessagePresenter();
        auto answers = std::make_unique<CScriptedPresenter>();
        answers->answer = IDNO;
        Check(OpenDocumentFile(wxString::FromUTF8(later)) == nullptr,
              "No: the later version's file stays closed");
        Check(
            answers->texts.size() == 1U &&
                answers->texts[0].find("later.frx was saved by a newer version of the program (project file "
                                       "version 3.0). This version reads and writes project files of version "
                                       "2.1") == 0,
            "the question names the file and both versions");
        Check(GetActiveDocument() == before && before->GetFilename() == wxString::FromUTF8(m_project),
              "the open project stays open");

        answers->texts.clear();
        answers->answer = IDYES;
        Check(OpenDocumentFile(wxString::FromUTF8(later)) != nullptr, "Yes opens it");
        Settle(300);
        CFerrodynDoc* opened = GetActiveDocument();
        Check(opened && opened->GetProject().SaveAsDue() && opened->GetProject().GetDesignCount() == 3,
              "read as this version's, with Save As due");
        if (opened)
        {
            // What Save did before it went to Save As: write the file's own path.
            opened->Modify(true);
            answers->texts.clear();
            Check(!opened->DoSaveProject(wxString::FromUTF8(later), true),
                  "a save to its own path is refused");
            Check(answers->texts.size() == 1U &&
                      answers->texts[0].find("is kept as it is; use Save As") != std::string::npos,
                  "and the box says why");
            Check(bytesOf(later) == laterBytes, "the later version's file is as it was");
            opened->Modify(false);
        }
        answers.reset();
        vmSetMessagePresenter(previous);
        // The saved project again, as the later steps expect.
        Check(OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr, "the saved project opens again");
        Settle(300);
    }

    static wxString TextsOf(wxWindow* window)
    {
        wxString texts = window->GetLabel() + "\n";
        for (wxWindow* child : window->GetChildren())
            texts += TextsOf(child);
        return texts;
    }

    void OutputWindowCopies()
    {
        OutputMessage(0, "first line");
        OutputMessage(0, "second line");
        CZtListCtrl& list = GetMainFrame()->GetOutputWindow().GetList();
        list.SetItemState(list.GetItemCount() - 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list.SetItemState(list.GetItemCount() - 2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        FocusForKeys(list);
        m_sim.Char('c', wxMOD_CONTROL);
        Check(WaitFor([] { return ClipboardText().EndsWith("first line\r\nsecond line\r\n"); }, 2000),
              "Ctrl+C put the selected lines on the clipboard");
    }

    void OutputWindowComesBack()
    {
        CMainFrame* frame = GetMainFrame();
        // What the pane's close button does.
        frame->GetPaneManager().ClosePane(frame->GetPaneManager().GetPane(&frame->GetOutputWindow()));
        frame->GetPaneManager().Update();
        Settle(100);
        Check(!frame->IsOutputWindowShown(), "the output window is closed");
        // The command's own state, whichever menu bar (main or results) shows it.
        const auto state = [frame]
        {
            wxUpdateUIEvent probe(ID_VIEW_MESSAGES);
            probe.SetEventObject(frame);
            frame->ProcessWindowEvent(probe);
            return std::pair<bool, bool>(probe.GetEnabled(), probe.GetChecked());
        };
        Check(state().first, "View > Message View enabled with a project");
        Check(!state().second, "and unchecked");
        wxCommandEvent view(wxEVT_MENU, ID_VIEW_MESSAGES);
        frame->GetEventHandler()->ProcessEvent(view);
        Check(WaitFor([frame] { return frame->GetOutputWindow().IsShownOnScreen(); }, 2000),
              "View > Message View shows it again");
        Check(frame->GetOutputWindow().GetSize().GetHeight() > 20, "with room for its lines");
        Check(state().second, "View > Message View is checked");
    }

    void OutputWaitsForLayout()
    {
        CMainFrame* frame = GetMainFrame();
        CDockingListCtrlWnd& output = frame->GetOutputWindow();
        Check(WaitFor([frame] { return !frame->IsWaitingForLayout(); }, 2000),
              "lines paint at once while no window is new");
        // A window made now is sized with GTK's next frame; painting the
        // list or laying the panes out before that would draw it unsized.
        auto* fresh = new wxPanel(&output, wxID_ANY, wxDefaultPosition, wxSize(10, 10));
        Check(frame->IsWaitingForLayout(), "a new window makes the painting wait");
        const int before = output.GetList().GetItemCount();
        OutputMessage(0, "while a window waits");
        Check(output.GetList().GetItemCount() == before + 1, "the line is listed all the same");
        const bool stepsShown = frame->GetStepsBar().IsShownOnScreen();
        const auto toggleSteps = [frame, stepsShown](bool back)
        {
            if (stepsShown != back)
                frame->HideStepsBar();
            else
                frame->ShowStepsBar();
        };
        toggleSteps(false);
        Check(WaitFor([frame] { return !frame->IsWaitingForLayout(); }, 2000),
              "the next frame ends the wait");
        Check(WaitFor([frame, stepsShown] { return frame->GetStepsBar().IsShownOnScreen() != stepsShown; },
                      2000),
              "and the pane layout asked for meanwhile follows");
        toggleSteps(true);
        WaitFor([frame, stepsShown] { return frame->GetStepsBar().IsShownOnScreen() == stepsShown; }, 2000);
        fresh->Destroy();
    }

    void HelpOpens()
    {
        FocusForKeys(GetMainFrame()->GetOutputWindow().GetList());
        m_sim.Char(WXK_F1);
        wxWindow* help = nullptr;
        Check(WaitFor([&] { return (help = GetHelpSystem().GetHelpWindow()) != nullptr && help->IsShown(); },
                      5000),
              "F1 opens the help window");
        Check(GetHelpSystem().GetLastTag() == "108", "F1 while the results are shown asks for topic 108");
        if (help)
        {
            // Where the window manager places it.
            Check(WaitFor([help, this] { return CentredOver(help, GetMainFrame(), wxSize(900, 640)); }),
                  "the help window opens centred on the main window, large enough for its pages");
            Screenshot(help, "gui-shell-help.png");
            help->Close(true);
        }
    }

    void AfterClose() override
    {
        Check(!vmGetProfileStore().GetProfileString(kLayoutSection, kLayoutKey, "").empty(),
              "closing the main window kept the pane layout");
        Check(vmGetProfileStore().GetProfileString(kRecentFileSection, RecentFileKey(1), "") == m_project,
              "the recent files are in the profile");
    }

    void QuestionBox()
    {
        // The box is modal: look at it and answer from inside its loop.
        wxString title;
        CallAfter(
            [this, &title]
            {
                Settle(300);
                wxWindow* box = nullptr;
                for (wxWindow* top : wxTopLevelWindows)
                {
                    if (top->IsShown() && dynamic_cast<wxDialog*>(top) != nullptr)
                        box = top;
                }
                if (box)
                {
                    title = box->GetLabel();
                    Screenshot(box, "gui-shell-question.png");
                }
                m_sim.Char(WXK_RETURN);
            });
        const int answer =
            vmMessageBox(AppMessage::kModule, AppMessage::ConfirmInvalidation, MB_YESNO | MB_ICONQUESTION, 0);
        Check(answer == IDYES, "Enter answers Yes");
        Check(title == "Toroxa", "the box carries the program's title");
    }

    void AboutBox()
    {
        auto* about = new FECAboutDlg(GetMainFrame());
        about->Show();
        Settle(200);
        Check(about->GetTitle() == "About Toroxa", "caption About Toroxa");
        Check(!about->GetInfo().version.empty(), "the version is shown");
        auto* notice = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("Acknowledgements", about));
        Check(notice && notice->GetValue().Contains("OpenMagnetics"),
              "the acknowledgements show the catalogue data's notice");
        Screenshot(about, "gui-shell-about.png");
        about->Destroy();
    }

    std::string m_catalogue;
    std::string m_project;
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CShellTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
