#pragma once
// The application object: start-up and shut-down, the single-instance
// guard, the Design and Verify templates, the profile and the recent files,
// the catalogue at start-up and File > Initialize, the automation service,
// help, and the window side of the design-step switch (IStepHost).

#include "app/automation/AutomationServer.h"
#include "app/core/AppProfile.h"
#include "app/core/CatalogueWaitPresenter.h"
#include "app/core/FerrodynAppCore.h"
#include "app/core/HelpTopics.h"
#include "app/core/OutputLog.h"
#include "app/core/StepNavigator.h"
#include "app/gui/AppPorts.h"
#include "app/gui/HelpSystem.h"
#include "app/gui/WxMessagePresenter.h"
#include "app/gui/WxProfileStore.h"

#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>
#include <string>
#include <vector>

class wxDocTemplate;
class wxMenu;

namespace toroxa
{

class CFerrodynDoc;
class CMainFrame;
class CMultDocManager;

/// The name of the single-instance lock.
inline constexpr const char* kSingleInstanceName = "FerrodynMutexName16.6.0";

class CFerrodynApp : public wxApp, public IStepHost
{
public:
    CFerrodynApp();
    ~CFerrodynApp() override;

    /// The running application.
    static CFerrodynApp& Get();

    // wxApp
    /// Before the toolkit starts: the program draws nothing with OpenGL, so
    /// GTK is told not to probe it (which loads the GL driver) unless the
    /// user's environment says otherwise.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    // What the views, the document and the main frame use.
    CFerrodynAppCore& GetCore() { return m_core; }
    CStepNavigator& GetNavigator() { return m_navigator; }
    COutputLog& GetOutputLog() { return m_output; }
    /// The ports through which the screens reach the shell.
    SShellPorts GetPorts() { return m_ports.Get(); }
    CMainFrame* GetMainFrame() const { return m_frame; }
    CAutomationServer& GetAutomation() { return m_automation; }
    CHelpSystem& GetHelpSystem() { return m_help; }
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }
    /// The first document of the active template, or null.
    CFerrodynDoc* GetActiveDocument() const;
    /// True when this start found another instance running and ends.
    bool IsSecondInstance() const { return m_secondInstance; }

    /// Appends a line to the output window (kind 2: an error, which shows it).
    void OutputMessage(int kind, const std::string& text);

    // File commands.
    void OnFileNewProject();
    void OnFileOpenProject();
    /// Opens a project file, or starts a new project for an empty path.
    /// Null when the open was given up (the reason was shown).
    CFerrodynDoc* OpenDocumentFile(const wxString& path);
    void OpenRecentFile(std::size_t index);
    void AddRecentFile(const std::string& path);
    void RegisterFileMenu(wxMenu* fileMenu);
    void UnregisterFileMenu(wxMenu* fileMenu);
    void OnFileInitialize();

    // The step switch.
    int SwitchDesignStep(unsigned step) { return m_navigator.SwitchDesignStep(step); }
    void GoToStep(int step);
    void OnStepBarClick(int index);
    /// The store operation of the step on screen; true when it may be left
    /// (also when no document or no step page is open).
    bool ValidateCurrentStep();
    void SetDesignMode(DesignMode mode);
    /// Lists the steps 0 to n in the steps bar.
    void ShowSteps(int n);

    // Help, web pages, about box.
    void WinHelpInternal(unsigned id);
    void WinHelp(unsigned id);
    void WinHelpForWindow(const wxWindow* window);
    bool InitHelpSystem();
    void OnHelpDocumentation();
    void OpenWebPage(WebPage page);
    void OnAppAbout();

    /// Brings the main window forward (automation show).
    void ShowMainWindow();

    // Called by the document and the main frame.
    void OnDocumentClosing(CFerrodynDoc* document);
    void OnMainFrameClosing();

    // IStepHost
    DocTemplate GetActiveTemplate() const override { return m_activeTemplate; }
    bool HasDocument() const override;
    SStepState GetStepState() const override;
    void SetStepState(const SStepState& state) override;
    int GetSlot0Kind() const override;
    bool IsModified() const override;
    void MarkModified() override;
    void InvalidateDesigns(int reachedStep) override;
    bool MoveProject(DocTemplate target, int designKind) override;
    bool SaveProject() override;
    void CloseProject() override;
    /// The framework's save-if-modified step (it asks and saves).
    bool SaveIfModified();
    bool ShowStepView(StepView view) override;
    void UpdateAllViews() override;
    void ShowViewFailure() override;
    void ShowStepsBar() override;
    void HideStepsBar() override;
    void ListSteps(int reachedStep) override;
    void WriteSubcircuitFiles() override;
    void RefreshResultsTabs() override;
    IMessagePort& Messages() override { return GetPorts().messages; }

protected:
    /// Start-up may leave out the picture (the GUI tests do not).
    virtual bool WantsSplash() const { return true; }

private:
    // The stages of start-up (OnInit).
    void InstallServices();
    /// The start once the catalogue is the program's: the document
    /// templates, automation, the main window, the catalogue and what went
    /// wrong with it.
    void CompleteStart();
    void CreateDocumentTemplates();
    void CreateMainFrame();
    void ShowMaximised();
    wxDocTemplate* TemplateOf(DocTemplate which) const;
    void RefreshRecentFileMenus();
    void StartAutomation();
    /// Shows a page of a help book under the wait cursor; a failure shows
    /// the help-error box.
    void ShowBookPage(const std::string& book, const std::string& tag);

    CFerrodynAppCore m_core;
    CStepNavigator m_navigator{*this};
    COutputLog m_output;
    CAppPorts m_ports{*this};
    CWxMessagePresenter m_presenter;
    std::unique_ptr<CWxProfileStore> m_profile;
    CRecentFileList m_recentFiles;
    std::vector<wxMenu*> m_fileMenus;
    std::unique_ptr<wxSingleInstanceChecker> m_instance;
    bool m_secondInstance = false;
    CCatalogueWaitPresenter m_catalogueWait{DefaultCatalogueService()};
    bool m_started = false; ///< the start went past the catalogue's wait
    CMultDocManager* m_docManager = nullptr;
    wxDocTemplate* m_designTemplate = nullptr;
    wxDocTemplate* m_verifyTemplate = nullptr;
    DocTemplate m_activeTemplate = DocTemplate::None;
    CMainFrame* m_frame = nullptr;
    CAutomationServer m_automation;
    std::string m_automationProblem;
    CHelpSystem m_help;
};

} // namespace toroxa
