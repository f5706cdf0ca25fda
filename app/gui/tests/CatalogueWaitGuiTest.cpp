// A start while a tool rewrites the program's own catalogue, the tool being
// this test (it takes the catalogue's lock as the tool does). The case is
// the first argument:
//   letgo  toroxa-update-catalogue holds the catalogue: a window names it
//          within 2 s, follows when toroxa-import takes over, and the program
//          goes on to its main window and loads the catalogue once the tool
//          lets go
//   quit   toroxa-import makes the user's first catalogue: Quit on the
//          window ends the program, the catalogue neither copied nor opened
//   unmarked  the catalogue's lock file cannot be opened: no window, the
//          program starts at once and its output window says why and what
//          that means

#include "testing/gui/GuiDriving.h"
#include "testing/gui/GuiTestSupport.h"

#include "app/core/OutputLog.h"
#include "app/gui/CatalogueWaitDlg.h"
#include "app/gui/MainFrame.h"
#include "app/gui/SplashWnd.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/odbc/DataSource.h"

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

/// How soon the window must show after the program starts.
constexpr int kShowWithinMs = 2000;

/// Notes when the waiting window is shown, from wherever in the start.
class CWaitShownSeen : public wxEventFilter
{
public:
    CWaitShownSeen() { wxEvtHandler::AddFilter(this); }
    ~CWaitShownSeen() override { wxEvtHandler::RemoveFilter(this); }
    CWaitShownSeen(const CWaitShownSeen&) = delete;
    CWaitShownSeen& operator=(const CWaitShownSeen&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const auto* window = dynamic_cast<const wxWindow*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SHOW && window && window->GetName() == CCatalogueWaitDlg::kName &&
            static_cast<const wxShowEvent&>(event).IsShown() && m_shownAtMs < 0)
        {
            std::lock_guard lock(m_mutex);
            m_shownAtMs = m_clock.Time();
            m_shown.notify_all();
        }
        return Event_Skip;
    }

    /// Milliseconds from the start to the window's show event; -1 before.
    long ShownAtMs() const { return m_shownAtMs; }

    /// Ends the test when no window has shown within ms: a start that waits
    /// without a word never comes back to the test's steps.
    void EndUnlessShownWithin(int ms)
    {
        m_guard = std::thread(
            [this, ms]
            {
                std::unique_lock lock(m_mutex);
                if (m_shown.wait_for(lock, std::chrono::milliseconds(ms),
                                     [this] { return m_shownAtMs >= 0; }))
                    return;
                std::cout << "FAIL: no window within " << ms
                          << " ms of the start while a tool holds the catalogue\n0 passed, 1 failed\n"
                          << std::flush;
                std::_Exit(1);
            });
        m_guard.detach();
    }

private:
    wxStopWatch m_clock;
    std::atomic<long> m_shownAtMs{-1};
    std::mutex m_mutex;
    std::condition_variable m_shown;
    std::thread m_guard;
};

class CCatalogueWaitTest : public CGuiTestApp
{
    void Prepare() override
    {
        m_case = argc > 1 ? argv[1].utf8_string() : std::string();
        UsePrivateFolders();
        CSplashWnd::SetDisplayTime(ScaledMs(60000));
        if (m_case == "letgo")
        {
            UseCatalogueCopy(TOROXA_SHIPPED_CATALOGUE);
            m_catalogue = fs::path(TempFolder()) / "catalogue.db";
            m_tool = Take(CatalogueRewriter::Update);
        }
        else if (m_case == "quit")
        {
            // The user's catalogue as a first start makes it, from the
            // build's shipped one.
            m_catalogue = fs::path(TempFolder()) / "data" / "toroxa" / "catalogue.db";
            fs::create_directories(m_catalogue.parent_path());
            m_tool = Take(CatalogueRewriter::Import);
        }
        else
        {
            // A folder where the lock file belongs: it cannot be opened for
            // writing, whoever runs the test.
            UseCatalogueCopy(TOROXA_SHIPPED_CATALOGUE);
            m_catalogue = fs::path(TempFolder()) / "catalogue.db";
            fs::create_directories(CatalogueLockFile(m_catalogue));
            return;
        }
        m_boundMs = ScaledMs(kShowWithinMs);
        m_seen.EndUnlessShownWithin(m_boundMs);
    }

    void AddSteps() override
    {
        if (m_case == "letgo")
        {
            AddStep("a window names the update within 2 s",
                    [this] { WindowNamesTheTool("toroxa-update-catalogue", "is updating"); });
            AddStep("screenshot", [this] { Screenshot(WaitWindow(), "catalogue-wait.png"); });
            AddStep("the window follows when an import takes over", [this] { TextFollowsANewHolder(); });
            AddStep("the start goes on once the tool lets go", [this] { StartGoesOn(); });
        }
        else if (m_case == "quit")
        {
            AddStep("a window names the import within 2 s",
                    [this] { WindowNamesTheTool("toroxa-import", "is rewriting"); });
            AddStep("Quit ends the program", [this] { QuitEnds(); });
        }
        else if (m_case == "unmarked")
        {
            AddStep("the start goes on and says why the catalogue is not marked open",
                    [this] { UnmarkedIsTold(); });
            AddStep("screenshot", [this] { Screenshot(GetMainFrame(), "catalogue-unmarked.png"); });
        }
        else
        {
            AddStep("a known case", [this] { Check(false, "the first argument names a case: " + m_case); });
        }
    }

    void AfterClose() override
    {
        if (m_case != "quit")
            return;
        Check(!m_mainFrameSeen, "no main window was made");
        Check(!fs::exists(m_catalogue), "the catalogue was not copied");
        Check(std::none_of(GetOutputLog().GetLines().begin(), GetOutputLog().GetLines().end(),
                           [](const SOutputLine& line) { return line.text.find("Catalogue") == 0; }),
              "the catalogue was not opened");
    }

    CCatalogueLock Take(CatalogueRewriter tool)
    {
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        CCatalogueLock lock = CCatalogueLock::TakeForUpdate(m_catalogue, tool, refusal, why);
        if (!lock.Held())
            std::cout << "the test cannot take the catalogue's lock: " << why << '\n';
        return lock;
    }

    static CCatalogueWaitDlg* WaitWindow()
    {
        return dynamic_cast<CCatalogueWaitDlg*>(wxWindow::FindWindowByName(CCatalogueWaitDlg::kName));
    }

    /// The waiting window is gone from the screen (it may wait for its
    /// deletion yet).
    static bool WaitWindowGone()
    {
        const CCatalogueWaitDlg* window = WaitWindow();
        return !window || !window->IsShown();
    }

    /// The text the window shows, its lines as one (the window breaks it to
    /// its width).
    static std::string Shown(const CCatalogueWaitDlg& window)
    {
        std::string text;
        for (const char c : window.GetMessage().utf8_string())
            if (!((c == ' ' || c == '\n') && (text.empty() || text.back() == ' ')))
                text += c == '\n' ? ' ' : c;
        return text;
    }

    std::string Holder(const std::string& tool) const
    {
        return tool + " (process " + std::to_string(::getpid()) + ")";
    }

    void WindowNamesTheTool(const std::string& tool, const std::string& verb)
    {
        Check(m_tool.Held(), "the test holds the catalogue as " + tool);
        const bool shown = WaitFor([this] { return m_seen.ShownAtMs() >= 0; }, kShowWithinMs);
        Check(shown && m_seen.ShownAtMs() <= m_boundMs,
              "the window shows " + std::to_string(m_seen.ShownAtMs()) + " ms after the start (within " +
                  std::to_string(m_boundMs) + " ms)");
        CCatalogueWaitDlg* window = WaitWindow();
        Check(window && WaitFor([window] { return ManagedState(window).viewable; }, kShowWithinMs),
              "the window is on the screen");
        if (!window)
            return;
        const std::string text = Shown(*window);
        std::cout << "   window: " << text << '\n';
        Check(text.find(Holder(tool) + " " + verb + " Toroxa's catalogue \"" + m_catalogue.string() + "\"") !=
                  std::string::npos,
              "the window names " + tool + ", its process and the catalogue");
        Check(text.find("Toroxa will start as soon as it is done.") != std::string::npos,
              "the window says the program starts when the tool is done");
        Check(window->FindWindow(wxID_EXIT) != nullptr, "the window has Quit");
        Check(GetMainFrame() == nullptr, "no main window while the tool holds the catalogue");
    }

    void TextFollowsANewHolder()
    {
        // The update ends and an import takes the catalogue before the
        // program's next try.
        m_tool = CCatalogueLock();
        m_tool = Take(CatalogueRewriter::Import);
        const std::string import = Holder("toroxa-import") + " is rewriting";
        CCatalogueWaitDlg* window = WaitWindow();
        Check(window &&
                  WaitFor([window, import] { return Shown(*window).find(import) != std::string::npos; }),
              "the window names the import");
        Check(GetMainFrame() == nullptr, "still no main window");
    }

    void StartGoesOn()
    {
        m_tool = CCatalogueLock();
        Check(WaitFor([this] { return GetMainFrame() && GetMainFrame()->IsShownOnScreen(); }),
              "the main window shows once the tool lets go");
        Check(WaitFor(WaitWindowGone), "the waiting window is gone");
        Check(GetCore().IsCatalogueConnected() && !GetCore().IsCatalogueFailed(), "the catalogue is loaded");
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        const CCatalogueLock update =
            CCatalogueLock::TakeForUpdate(m_catalogue, CatalogueRewriter::Update, refusal, why);
        Check(!update.Held() && refusal == CCatalogueLock::Refusal::ProgramOpen,
              "the program holds its catalogue open: an update is refused");
    }

    void UnmarkedIsTold()
    {
        Check(GetMainFrame() && WaitFor([this] { return GetMainFrame()->IsShownOnScreen(); }),
              "the main window shows");
        Check(m_seen.ShownAtMs() < 0 && WaitWindow() == nullptr, "no waiting window");
        const auto& lines = GetOutputLog().GetLines();
        const auto note = std::find_if(lines.begin(), lines.end(),
                                       [](const SOutputLine& line) {
                                           return line.text.rfind("Toroxa cannot mark its catalogue", 0) == 0;
                                       });
        Check(note != lines.end() && note->kind == OutputKind::Error &&
                  note->text.find("\"" + CatalogueLockFile(m_catalogue).string() +
                                  "\" is there but cannot be opened for writing") != std::string::npos &&
                  note->text.find("could replace the catalogue while Toroxa runs") != std::string::npos,
              "an error line names the lock file, what to do and what may happen meanwhile");
        Check(GetMainFrame()->IsOutputWindowShown(), "the output window shows the line");
        Check(GetCore().IsCatalogueConnected() && !GetCore().IsCatalogueFailed(), "the catalogue is loaded");
    }

    void QuitEnds()
    {
        CCatalogueWaitDlg* window = WaitWindow();
        auto* quit = window ? dynamic_cast<wxButton*>(window->FindWindow(wxID_EXIT)) : nullptr;
        const wxRect rect = quit ? SteadyScreenRect([quit] { return quit->GetScreenRect(); }) : wxRect();
        Check(!rect.IsEmpty(), "Quit is on the screen");
        if (rect.IsEmpty())
            return;
        ClickAt(rect);
        Check(WaitFor(WaitWindowGone), "the window is gone");
        m_mainFrameSeen = GetMainFrame() != nullptr;
    }

    std::string m_case;
    fs::path m_catalogue;
    CCatalogueLock m_tool;
    CWaitShownSeen m_seen;
    int m_boundMs = 0;
    bool m_mainFrameSeen = false;
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CCatalogueWaitTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
