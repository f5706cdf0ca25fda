#include "app/gui/FerrodynApp.h"

#include "app/core/DesignContext.h"
#include "app/core/DocTemplateRules.h"
#include "app/core/ProjectCarry.h"
#include "app/gui/AboutDlg.h"
#include "app/gui/CatalogueWaitDlg.h"
#include "app/gui/DesignFrame.h"
#include "app/gui/DocManager.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/Menus.h"
#include "app/gui/OutputWindow.h"
#include "app/gui/RegisterScreens.h"
#include "app/gui/ResultsFrame.h"
#include "app/gui/SplashWnd.h"
#include "app/gui/WxResourceLoader.h"
#include "framework/HelpSupport.h"
#include "framework/InstallLayout.h"
#include "framework/Messages.h"
#include "framework/SimtraLocator.h"
#include "util/AtomicFile.h"
#include "util/FileSizeSignal.h"
#include "util/ProfilePathList.h"
#include "util/StartFolder.h"

#include <wx/busyinfo.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace toroxa
{
namespace
{

/// Where the single-instance lock lives: the user's runtime folder when
/// there is one, else the program's folder in the user's cache folder
/// ($XDG_CACHE_HOME or ~/.cache), made private on first use.
wxString InstanceLockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && wxDirExists(runtime))
        return wxString::FromUTF8(runtime);
    std::filesystem::path cache;
    if (const char* base = std::getenv("XDG_CACHE_HOME"); base && *base == '/')
        cache = base;
    else
        cache = std::filesystem::path(wxGetHomeDir().utf8_string()) / ".cache";
    const std::filesystem::path folder = cache / "toroxa";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return wxString::FromUTF8(folder.string());
}

/// The framework's own log messages go to the output window (errors and
/// warnings as error lines), never into a box of their own.
class COutputWindowLog : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level > wxLOG_Info)
            return;
        const OutputKind kind = level <= wxLOG_Warning ? OutputKind::Error : OutputKind::Info;
        OutputToWindow(static_cast<int>(kind), text.ToStdString(wxConvUTF8));
    }
};

} // namespace

CFerrodynApp::CFerrodynApp() = default;

CFerrodynApp::~CFerrodynApp() = default;

CFerrodynApp& CFerrodynApp::Get()
{
    return *static_cast<CFerrodynApp*>(wxTheApp);
}

bool CFerrodynApp::Initialize(int& argCount, wxChar** args)
{
    ::setenv("GDK_GL", "disable", 0);
    return wxApp::Initialize(argCount, args);
}

// Start-up steps 1 to 5: the design mode and the program's names, its
// localised texts, picture handlers, messages, status lines, the profile
// and every screen library's pages and dialogs.
void CFerrodynApp::InstallServices()
{
    // 1. Design mode.
    m_core.SetDesignMode(DesignMode::Design);
    SetAppName(kApplicationTitle);
    SetVendorName(kProfileVendor);
    SetAppDisplayName(kApplicationTitle);

    // 2. Localised texts of the module "vmFerrodyn" when installed; English
    // otherwise.
    static CWxResourceLoader resources;
    resources.InstallDefault();
    vmSetResourceLoader(&resources);
    vmLoadResourceDll("vmFerrodyn", kResourceMakeCurrent, true);

    // 5. Picture handlers; messages, status lines and the profile.
    wxInitAllImageHandlers();
    wxLog::DisableTimestamp();
    delete wxLog::SetActiveTarget(new COutputWindowLog);
    vmSetMessagePresenter(&m_presenter);
    SetStatusOutput(&m_output);
    m_profile = std::make_unique<CWxProfileStore>();
    vmSetProfileStore(m_profile.get());
    SetSimtraLocatorForProfiles(vmGetSimtraIniPath);
    m_recentFiles.Load(*m_profile);
    if (!m_recentFiles.GetFiles().empty())
        RememberProjectFolder(std::filesystem::path(m_recentFiles.GetFiles().front()).parent_path());
    // Every screen library registers its pages and dialogs.
    RegisterScreens();
}

// Start-up step 9: the document templates.
void CFerrodynApp::CreateDocumentTemplates()
{
    m_docManager = new CMultDocManager;
    m_designTemplate =
        new CMultMultiDocTemplate(m_docManager, CLASSINFO(CFerrodynDoc), CLASSINFO(CDesignView));
    m_verifyTemplate = new CMultMultiDocTemplate(m_docManager, CLASSINFO(CFerrodynDoc),
                                                 CLASSINFO(CResultsView), wxTEMPLATE_INVISIBLE);
}

// Start-up steps 12 and 13: the main frame, and the start-up picture over it.
void CFerrodynApp::CreateMainFrame()
{
    m_frame = new CMainFrame(m_docManager, m_output);
    SetTopWindow(m_frame);
    RegisterFileMenu(m_frame->GetFileMenu());

    if (WantsSplash())
    {
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::ShowSplashScreen(m_frame);
    }
}

// Start-up step 17: the main window maximised.
void CFerrodynApp::ShowMaximised()
{
    // The client size, not the whole size: a whole size whose decoration
    // the window manager has not told yet makes GTK show the window first
    // at a stand-in size of 2 by 1 pixels, too small for its menu and tool
    // bars.
    const wxRect area = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
    m_frame->SetPosition(area.GetPosition());
    m_frame->SetClientSize(area.GetSize());
    m_frame->Maximize();
    m_frame->Show();
    // Shown, the frame knows its menu, tool and status bars: with no window
    // manager to maximise it, the client size above would leave them
    // reaching past the bottom of the screen, the status bar out of sight.
    const wxSize whole = m_frame->GetSize();
    if (whole.x > area.width || whole.y > area.height)
        m_frame->SetSize(area);
    m_frame->FinishLayout();
    m_frame->Update();
    CSplashWnd::BringToFront();
}

bool CFerrodynApp::OnInit()
{
    // A file size limit fails a write (the catalogue's first copy, a save)
    // with a message instead of ending the program.
    IgnoreFileSizeSignal();
    InstallServices();

    // 7. One instance per user: a second start ends at once and silently.
    m_instance = std::make_unique<wxSingleInstanceChecker>();
    if (!m_instance->Create(kSingleInstanceName, InstanceLockFolder()))
        return false;
    if (m_instance->IsAnotherRunning())
    {
        m_secondInstance = true;
        return true;
    }

    // 8. The catalogue's own file, before anything copies or opens it:
    // while a tool rewrites it, a window says so and the start goes on once
    // the tool is done (or ends, when the user quits).
    if (m_catalogueWait.Try() == CatalogueWait::Wait)
    {
        new CCatalogueWaitDlg(m_catalogueWait, m_output,
                              [this](CatalogueWait state)
                              {
                                  if (state == CatalogueWait::Start)
                                      CompleteStart();
                                  else
                                      ExitMainLoop();
                              });
        return true;
    }
    CompleteStart();
    return true;
}

void CFerrodynApp::CompleteStart()
{
    m_started = true;
    CreateDocumentTemplates();
    // 10. Automation on the session bus.
    StartAutomation();
    CreateMainFrame();

    // 15, 16. Catalogue: connection test, status callback, load.
    m_core.StartCatalogue(DefaultCatalogueService(), m_catalogueWait.StartNote());
    InstallProductDesignContext();

    ShowMaximised();

    // 18, 19. What went wrong with the catalogue, and with automation.
    m_core.ReportCatalogueStartup(m_output);
    if (!m_automationProblem.empty())
        m_output.OutputMessage(
            static_cast<int>(OutputKind::Info),
            wxString::Format(_("Automation is unavailable (%s)."), wxString::FromUTF8(m_automationProblem))
                .utf8_string());
}

int CFerrodynApp::OnRun()
{
    if (m_secondInstance)
        return 0;
    return wxApp::OnRun();
}

int CFerrodynApp::OnExit()
{
    if (m_started)
    {
        m_core.ExitCatalogue(DefaultCatalogueService());
        m_automation.Stop();
    }
    if (m_profile)
    {
        if (m_started)
            m_recentFiles.Save(*m_profile);
        m_profile->Flush();
    }
    vmSetProfileStore(nullptr);
    SetSimtraLocatorForProfiles({});
    vmSetMessagePresenter(nullptr);
    SetStatusOutput(nullptr);
    delete m_docManager;
    m_docManager = nullptr;
    m_instance.reset();
    return wxApp::OnExit();
}

int CFerrodynApp::FilterEvent(wxEvent& event)
{
    if (CSplashWnd::PreTranslateAppMessage(event))
        return Event_Processed;
    const wxEventType type = event.GetEventType();
    if (m_frame && (type == wxEVT_KEY_UP))
        m_frame->UpdateLockIndicators();
    if (m_frame && type == wxEVT_CREATE)
        m_frame->OnWindowCreated(dynamic_cast<const wxWindow*>(event.GetEventObject()));
    else if (m_frame && type == wxEVT_PAINT)
        m_frame->OnWindowPainted(dynamic_cast<const wxWindow*>(event.GetEventObject()));
    return Event_Skip;
}

void CFerrodynApp::StartAutomation()
{
    SAutomationCallbacks callbacks;
    // A window is not shown from inside the incoming call: the request
    // waits for the message loop.
    callbacks.showApplication = [this] { CallAfter([this] { ShowMainWindow(); }); };
    callbacks.showDocument = [this]
    {
        CallAfter(
            [this]
            {
                if (CFerrodynDoc* document = GetActiveDocument())
                    document->show();
                else
                    ShowMainWindow();
            });
    };
    std::string reason;
    if (!m_automation.Start(std::move(callbacks), reason))
        m_automationProblem = reason;
}

void CFerrodynApp::ShowMainWindow()
{
    if (!m_frame)
        return;
    if (m_frame->IsIconized())
        m_frame->Iconize(false);
    m_frame->Show();
    m_frame->Raise();
}

// ---------------------------------------------------------------------------
// Documents and templates

wxDocTemplate* CFerrodynApp::TemplateOf(DocTemplate which) const
{
    switch (which)
    {
    case DocTemplate::Design:
        return m_designTemplate;
    case DocTemplate::Verify:
        return m_verifyTemplate;
    case DocTemplate::None:
        break;
    }
    return nullptr;
}

CFerrodynDoc* CFerrodynApp::GetActiveDocument() const
{
    const wxDocTemplate* active = TemplateOf(m_activeTemplate);
    if (!active || !m_docManager)
        return nullptr;
    const wxList documents = m_docManager->GetDocumentsOf(active);
    return documents.IsEmpty() ? nullptr : dynamic_cast<CFerrodynDoc*>(documents.GetFirst()->GetData());
}

void CFerrodynApp::OutputMessage(int kind, const std::string& text)
{
    m_output.OutputMessage(kind, text);
}

void CFerrodynApp::OnFileNewProject()
{
    if (!OpenDocumentFile(wxString()))
        return;
    SStepState state = GetStepState();
    state.currentStep = 1;
    SetStepState(state);
}

void CFerrodynApp::OnFileOpenProject()
{
    const wxString folder = wxString::FromUTF8(StartFolder(IsFolder).string());
    wxFileDialog dialog(m_frame, _("Open"), folder, wxString(), kOpenProjectFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDocumentFile(dialog.GetPath());
}

CFerrodynDoc* CFerrodynApp::OpenDocumentFile(const wxString& path)
{
    const bool fromFile = !path.empty();
    bool atResults = false;
    if (fromFile)
    {
        // A file that cannot be opened is refused before the open project
        // is closed: the project stays on screen as it was.
        const std::filesystem::path file(path.ToStdString(wxConvUTF8));
        const SProjectOutcome check = CProjectDocument::CheckOpenable(file, GetCore().IsCatalogueConnected());
        if (!check.Ok())
        {
            CFerrodynDoc::ShowOpenFailure(path, check);
            return nullptr;
        }
        // A later version's file is opened only when the user says so.
        if (!ConfirmOpenAsThisVersion(file, check, Messages()))
            return nullptr;
        atResults = check.reachedStep >= kResultsStep;
    }
    if (!m_navigator.CloseBeforeOpen(fromFile ? ProjectOpening::File : ProjectOpening::New))
        return nullptr;
    // A new project starts with an empty output window, and an opened one
    // with its own lines only; a Cancel above keeps the lines.
    m_output.Clear();
    // A project that reached its results opens in the results' document
    // straight away: a wizard window made for it would be built, laid out
    // and painted only to be closed again when the results show.
    m_activeTemplate = atResults ? DocTemplate::Verify : DocTemplate::Design;
    wxDocument* created =
        TemplateOf(m_activeTemplate)->CreateDocument(path, fromFile ? wxDOC_SILENT : wxDOC_NEW);
    auto* document = dynamic_cast<CFerrodynDoc*>(created);
    if (!document)
        return nullptr;
    if (!(fromFile ? document->OnOpenDocument(path) : document->OnNewDocument()))
    {
        document->Modify(false);
        document->DeleteAllViews();
        m_activeTemplate = DocTemplate::Design;
        HideStepsBar();
        return nullptr;
    }
    // The results hold the designs as a move to them carries them.
    if (atResults)
        CarryDesigns(document->GetProject(), document->GetProject().GetWizardState().designKind);
    if (fromFile)
        AddRecentFile(path.ToStdString(wxConvUTF8));
    m_navigator.AfterOpen();
    if (fromFile && m_frame)
        m_frame->PostGoToStep(GetStepState().reachedStep);
    return document;
}

void CFerrodynApp::OpenRecentFile(std::size_t index)
{
    const auto& files = m_recentFiles.GetFiles();
    if (index >= files.size())
        return;
    const std::string path = files[index];
    // Looked up name by name as a save walks it: a project in a folder path
    // longer than PATH_MAX has not vanished. A path that cannot be followed
    // at all is left to the open, which says why.
    std::string error;
    const std::optional<SFileFacts> file = LookUpFile(path, error);
    if (file && !file->exists)
    {
        // A vanished file leaves the list.
        m_recentFiles.Remove(index);
        RefreshRecentFileMenus();
        OutputMessage(
            static_cast<int>(OutputKind::Error),
            wxString::Format(_("The project %s no longer exists."), wxString::FromUTF8(path)).utf8_string());
        return;
    }
    OpenDocumentFile(wxString::FromUTF8(path));
}

void CFerrodynApp::AddRecentFile(const std::string& path)
{
    m_recentFiles.Add(path);
    // The next file dialog, and a new design's library, start there.
    if (!path.empty())
        RememberProjectFolder(std::filesystem::path(path).parent_path());
    if (m_profile)
        m_recentFiles.Save(*m_profile);
    RefreshRecentFileMenus();
}

void CFerrodynApp::RegisterFileMenu(wxMenu* fileMenu)
{
    if (!fileMenu)
        return;
    m_fileMenus.push_back(fileMenu);
    UpdateRecentFilesMenu(fileMenu, m_recentFiles.GetFiles());
}

void CFerrodynApp::UnregisterFileMenu(wxMenu* fileMenu)
{
    std::erase(m_fileMenus, fileMenu);
}

void CFerrodynApp::RefreshRecentFileMenus()
{
    for (wxMenu* menu : m_fileMenus)
        UpdateRecentFilesMenu(menu, m_recentFiles.GetFiles());
}

void CFerrodynApp::OnFileInitialize()
{
    m_core.InitializeCatalogue(DefaultCatalogueService(), m_output);
}

void CFerrodynApp::OnDocumentClosing(CFerrodynDoc* document)
{
    if (document && document->GetDocumentTemplate() == TemplateOf(m_activeTemplate))
        m_activeTemplate = DocTemplate::None;
    HideStepsBar();
}

void CFerrodynApp::OnMainFrameClosing()
{
    m_fileMenus.clear();
    m_frame = nullptr;
}

// ---------------------------------------------------------------------------
// Step switch

void CFerrodynApp::GoToStep(int step)
{
    m_navigator.GoToStep(step);
}

void CFerrodynApp::OnStepBarClick(int index)
{
    CFerrodynDoc* document = GetActiveDocument();
    if (!document)
        return;
    const bool stored = ValidateCurrentStep();
    if (stored)
        document->SetLeavingStepFlag();
    if (!m_navigator.StepBarClick(index, stored) && m_frame)
        m_frame->MarkStep(GetStepState().currentStep - 1);
}

bool CFerrodynApp::ValidateCurrentStep()
{
    CFerrodynDoc* document = GetActiveDocument();
    if (!document || m_activeTemplate != DocTemplate::Design)
        return true;
    for (wxList::compatibility_iterator node = document->GetViews().GetFirst(); node; node = node->GetNext())
    {
        auto* view = dynamic_cast<CDesignView*>(node->GetData());
        if (view && view->GetChildFrame() && view->GetChildFrame()->GetCurrentPage())
            return view->GetChildFrame()->GetCurrentPage()->StoreStep();
    }
    return true;
}

void CFerrodynApp::SetDesignMode(DesignMode mode)
{
    // Verify mode would need a third template that does not exist: the
    // mode is only stored.
    m_core.SetDesignMode(mode);
}

void CFerrodynApp::ShowSteps(int n)
{
    ListSteps(n);
}

bool CFerrodynApp::HasDocument() const
{
    return GetActiveDocument() != nullptr;
}

SStepState CFerrodynApp::GetStepState() const
{
    if (const CFerrodynDoc* document = GetActiveDocument())
        return StepStateOf(document->GetProject());
    return const_cast<CFerrodynAppCore&>(m_core).GetSpareStepState();
}

void CFerrodynApp::SetStepState(const SStepState& state)
{
    if (CFerrodynDoc* document = GetActiveDocument())
        toroxa::SetStepState(document->GetProject(), state);
    else
        m_core.GetSpareStepState() = state;
    if (m_frame)
        m_frame->MarkStep(state.currentStep - 1);
}

int CFerrodynApp::GetSlot0Kind() const
{
    const CFerrodynDoc* document = GetActiveDocument();
    const CMagComponent* component = document ? document->GetProject().GetComponent(0) : nullptr;
    return component ? component->GetKind() : -1;
}

bool CFerrodynApp::IsModified() const
{
    const CFerrodynDoc* document = GetActiveDocument();
    return document && document->IsModified();
}

void CFerrodynApp::MarkModified()
{
    if (CFerrodynDoc* document = GetActiveDocument())
        document->Modify(true);
}

void CFerrodynApp::InvalidateDesigns(int reachedStep)
{
    CFerrodynDoc* document = GetActiveDocument();
    if (!document)
        return;
    if (CMagComponent* component = document->GetProject().GetComponent(0))
        component->ResetDesign(reachedStep);
    document->DeleteDesignCopies();
}

bool CFerrodynApp::MoveProject(DocTemplate target, int designKind)
{
    CFerrodynDoc* document = GetActiveDocument();
    wxDocTemplate* targetTemplate = TemplateOf(target);
    if (!document || !targetTemplate)
        return false;
    const bool modified = document->IsModified();
    const bool saved = document->GetDocumentSaved();
    const wxString path = wxString::FromUTF8(document->GetProject().GetPathName().string());
    const std::string fileTitle = document->GetProject().GetFileTitle();
    // The project itself travels, with only its complete designs.
    std::unique_ptr<CProjectDocument> project = document->TakeProject();
    CarryDesigns(*project, designKind);
    CFerrodynDoc::SetCarriedProject(std::move(project));

    // The old document goes without a question: its designs travel on.
    const wxList closing = m_docManager->GetDocumentsOf(TemplateOf(m_activeTemplate));
    for (wxList::compatibility_iterator node = closing.GetFirst(); node; node = node->GetNext())
    {
        auto* old = static_cast<wxDocument*>(node->GetData());
        old->Modify(false);
        m_docManager->CloseDocument(old, true);
    }
    m_activeTemplate = target;
    wxDocument* created = targetTemplate->CreateDocument(wxString(), wxDOC_NEW);
    auto* moved = dynamic_cast<CFerrodynDoc*>(created);
    if (!moved || !moved->OnNewDocument())
    {
        CFerrodynDoc::SetCarriedProject(nullptr);
        if (created)
            created->DeleteAllViews();
        m_activeTemplate = DocTemplate::None;
        return false;
    }
    moved->Modify(modified);
    if (!path.empty())
    {
        moved->SetFilename(path, true);
        moved->SetDocumentSaved(saved);
        AddRecentFile(path.ToStdString(wxConvUTF8));
    }
    moved->SetDocumentTitle(fileTitle);
    return true;
}

bool CFerrodynApp::SaveProject()
{
    CFerrodynDoc* document = GetActiveDocument();
    return !document || document->Save();
}

bool CFerrodynApp::SaveIfModified()
{
    CFerrodynDoc* document = GetActiveDocument();
    return !document || document->OnSaveModified();
}

void CFerrodynApp::CloseProject()
{
    if (wxDocTemplate* active = TemplateOf(m_activeTemplate))
    {
        const wxList documents = m_docManager->GetDocumentsOf(active);
        for (wxList::compatibility_iterator node = documents.GetFirst(); node; node = node->GetNext())
        {
            auto* document = static_cast<wxDocument*>(node->GetData());
            document->Modify(false);
            m_docManager->CloseDocument(document, true);
        }
    }
    HideStepsBar();
    m_activeTemplate = DocTemplate::None;
}

bool CFerrodynApp::ShowStepView(StepView view)
{
    CFerrodynDoc* document = GetActiveDocument();
    return document && document->ReplaceActiveView(view);
}

void CFerrodynApp::UpdateAllViews()
{
    if (CFerrodynDoc* document = GetActiveDocument())
        document->UpdateAllViews();
}

void CFerrodynApp::ShowViewFailure()
{
    Messages().ShowText("Failed 0", MB_OK);
}

void CFerrodynApp::ShowStepsBar()
{
    if (m_frame)
        m_frame->ShowStepsBar();
}

void CFerrodynApp::HideStepsBar()
{
    if (m_frame)
        m_frame->HideStepsBar();
}

void CFerrodynApp::ListSteps(int reachedStep)
{
    if (!m_frame)
        return;
    m_frame->ShowSteps(reachedStep);
    m_frame->MarkStep(GetStepState().currentStep - 1);
}

void CFerrodynApp::WriteSubcircuitFiles()
{
    if (CFerrodynDoc* document = GetActiveDocument())
        document->WriteSubcircuitFiles();
}

void CFerrodynApp::RefreshResultsTabs()
{
    CFerrodynDoc* document = GetActiveDocument();
    if (!document)
        return;
    wxBusyCursor busy;
    for (wxList::compatibility_iterator node = document->GetViews().GetFirst(); node; node = node->GetNext())
    {
        if (auto* view = dynamic_cast<CResultsView*>(node->GetData()); view && view->GetChildFrame())
            view->GetChildFrame()->RefreshAllTabs(*document);
    }
}

// ---------------------------------------------------------------------------
// Help, web pages and the about box

void CFerrodynApp::WinHelpInternal(unsigned id)
{
    if (m_frame && m_activeTemplate == DocTemplate::None)
    {
        SStepState state = GetStepState();
        state.currentStep = 0;
        m_core.GetSpareStepState() = state;
    }
    WinHelp(MapHelpContext(id, GetStepState().currentStep));
}

void CFerrodynApp::WinHelp(unsigned id)
{
    unsigned topic = EffectiveHelpTopic(id, CHelpSystem::FindContextHelpId(wxWindow::FindFocus()));
    // Nothing to go by: the main window's topic.
    if (topic == 0)
        topic = kMainFrameHelpId;
    if (!m_core.IsHelpInitialised())
        m_core.SetHelpInitialised(InitHelpSystem());
    ShowBookPage(kHelpBook, HelpTag(topic));
}

void CFerrodynApp::WinHelpForWindow(const wxWindow* window)
{
    const unsigned own = CHelpSystem::FindContextHelpId(window);
    WinHelp(own != 0 ? own : MapHelpContext(0, GetStepState().currentStep));
}

bool CFerrodynApp::InitHelpSystem()
{
    if (vmGetExecutablePath().empty())
    {
        OutputMessage(static_cast<int>(OutputKind::Error), Messages().Text(AppMessage::ProgramUnknown));
        return false;
    }
    const int error = m_help.Initialize();
    if (error != 0)
    {
        Messages().Show(AppMessage::HelpStartFailed, 0, error);
        return false;
    }
    return true;
}

void CFerrodynApp::OnHelpDocumentation()
{
    if (!m_core.IsHelpInitialised())
        m_core.SetHelpInitialised(InitHelpSystem());
    if (!m_core.IsHelpInitialised())
        return;
    ShowBookPage(kDocumentationBook, kDocumentationTag);
}

void CFerrodynApp::OpenWebPage(WebPage page)
{
    // Each web resource is a page of the program's own help book.
    if (!m_core.IsHelpInitialised())
        m_core.SetHelpInitialised(InitHelpSystem());
    ShowBookPage(kHelpBook, WebPageTag(page));
}

void CFerrodynApp::ShowBookPage(const std::string& book, const std::string& tag)
{
    int error = 0;
    {
        wxBusyCursor busy;
        error = m_help.ShowTag(book, tag);
    }
    if (error != 0)
        vmShowHelpError(error);
}

void CFerrodynApp::OnAppAbout()
{
    FECAboutDlg about(m_frame);
    about.ShowModal();
}

} // namespace toroxa
