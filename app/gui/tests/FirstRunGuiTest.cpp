// The program as an installation runs it: scripts/tests/firstrun-installed.sh
// installs the build into a temporary prefix, copies this test program into
// <prefix>/bin beside the installed program (so that both find the same
// share folder) and runs it once per case, named by TOROXA_FIRSTRUN_CASE:
//   installed   first start: the shipped catalogue is copied and loads with
//               its counts; help, templates and messages come from the
//               installation; a file named on the command line stays unopened
//   empty       the user's catalogue is empty: the lines name the file and
//               say what to do
//   noshipped   the installation lacks its catalogue: the lines say where the
//               program looked, and nothing is made in the user's folder
//   datasource  "ferrodyn1660" names a server that does not answer: the lines
//               name it with the driver's words, never the password
// TOROXA_FIRSTRUN_PREFIX names the installation prefix.

#include "testing/gui/GuiTestSupport.h"

#include "app/core/HelpTopics.h"
#include "app/core/OutputLog.h"
#include "app/gui/CommandIds.h"
#include "app/gui/MainFrame.h"
#include "app/project/DesignTemplates.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "framework/InstallLayout.h"
#include "framework/Messages.h"

#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

// Gives an empty string for an unset variable, so an unset TOROXA_FIRSTRUN_CASE ends in the
// failing "a known case" step and an unset prefix fails the prefix check.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Looks the numbered text up in the application's message module, so the checks compare against
// the wording the installed message catalogue holds rather than a copy of it.
std::string Message(unsigned long number)
{
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number);
    return text;
}

// Read in binary mode so that comparing two files is byte for byte.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written into the test's data source entry so that the datasource case can check that no output
// line repeats it.
constexpr const char* kPassword = "Sesame-7731";

// AddSteps reads m_case, so it needs Prepare to have filled the members first; each step then
// checks one part of what the installed program showed at start.
class CFirstRunTest : public CGuiTestApp
{
    void Prepare() override
    {
        m_case = Env("TOROXA_FIRSTRUN_CASE");
        m_prefix = Env("TOROXA_FIRSTRUN_PREFIX");
        UsePrivateFolders();
        // The path where the checks expect the user's catalogue, under the test's private data
        // folder.
        m_userCatalogue = fs::path(TempFolder()) / "data" / "toroxa" / "catalogue.db";
        // The user's ODBC configuration is the test's own: empty, or one
        // data source on a port nothing listens on.
        const fs::path ini = fs::path(TempFolder()) / "odbc.ini";
        // Opening the stream creates the file in every case, so ODBCINI always names an existing
        // file; only the datasource case writes an entry into it.
        std::ofstream out(ini);
        if (m_case == "datasource")
        {
            // Kept so that the unreachable-source check can look for this port number in the error
            // line.
            m_port = ClosedLocalPort();
            out << "[ferrodyn1660]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << m_port
                << "\nDatabase=toroxa\nUsername=toroxa\nPassword=" << kPassword << "\n";
        }
        // Closed here so the entry is on disk before ODBCINI points the program at the file.
        out.close();
        ::setenv("ODBCINI", ini.c_str(), 1);
        ::unsetenv(kInstallRootVariable);
        if (m_case == "empty")
        {
            // A catalogue with every table and no rows, as an earlier start
            // without a shipped catalogue left it.
            fs::create_directories(m_userCatalogue.parent_path());
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(m_userCatalogue));
            // Builds the tables in that file and adds no rows, which is the state the empty case
            // checks for.
            CreateCatalogueSchema(db);
        }
    }

    // The first step is added for every case; the rest depend on m_case.
    void AddSteps() override
    {
        AddStep("the program runs from the installation", [this] { RunsFromTheInstallation(); });
        if (m_case == "installed")
        {
            AddStep("the shipped catalogue is copied and loads", [this] { ShippedCatalogueLoads(); });
            AddStep("help, templates and messages of the installation", [this] { InstalledDataIsUsed(); });
            AddStep("a file named on the command line stays unopened", [this] { CommandLineFileUnopened(); });
            AddStep("screenshot", [this] { Screenshot(GetMainFrame(), "firstrun-installed.png"); });
        }
        else if (m_case == "empty")
        {
            AddStep("an empty catalogue is named with what to do", [this] { EmptyCatalogueIsTold(); });
            AddStep("screenshot", [this] { Screenshot(GetMainFrame(), "firstrun-emptycatalogue.png"); });
        }
        else if (m_case == "noshipped")
        {
            AddStep("a missing shipped catalogue is told, nothing made", [this] { MissingShippedIsTold(); });
        }
        else if (m_case == "datasource")
        {
            AddStep("an unreachable data source is named", [this] { UnreachableDataSourceIsTold(); });
            AddStep("screenshot", [this] { Screenshot(GetMainFrame(), "firstrun-datasource.png"); });
        }
        else
        {
            AddStep("a known case", [this] { Check(false, "TOROXA_FIRSTRUN_CASE names a case: " + m_case); });
        }
    }

    /// The output line of kind holding every one of parts, or null.
    const SOutputLine* FindLine(OutputKind kind, std::initializer_list<std::string> parts) const
    {
        // GetOutputLog is called on a non-const object, hence the cast; the lines are only read.
        const auto& lines = const_cast<CFirstRunTest*>(this)->GetOutputLog().GetLines();
        const auto hit = std::find_if(lines.begin(), lines.end(),
                                      [&](const SOutputLine& line)
                                      {
                                          // A line matches when its kind is equal and every part
                                          // occurs somewhere in its text, in any order. For
                                          // example, {"no shipped catalogue at", path} matches a
                                          // line holding both strings.
                                          return line.kind == kind &&
                                                 std::all_of(parts.begin(), parts.end(), [&](const std::string& p)
                                                             { return line.text.find(p) != std::string::npos; });
                                      });
        return hit == lines.end() ? nullptr : &*hit;
    }

    // Echoes every output line to standard output, so a failing run's log shows what the program
    // reported.
    void PrintLines()
    {
        for (const SOutputLine& line : GetOutputLog().GetLines())
            std::cout << "   output: " << line.text << '\n';
    }

    bool NewEnabled()
    {
        // Runs the update-UI handlers of the whole frame first, so the menu's enabled state
        // reflects the current catalogue state.
        GetMainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return GetMainFrame()->GetMenuBar()->IsEnabled(ID_FILE_NEW_PROJECT);
    }

    void RunsFromTheInstallation()
    {
        PrintLines();
        Check(!m_prefix.empty(), "TOROXA_FIRSTRUN_PREFIX is set");
        std::error_code error;
        // With an error_code, fs::equivalent returns false instead of throwing when either path
        // does not exist.
        Check(fs::equivalent(kvsGetInstallRoot(), m_prefix, error),
              "the installation root is the prefix: " + kvsGetInstallRoot());
        // WaitFor polls until the frame is on screen.
        Check(GetMainFrame() && WaitFor([this] { return GetMainFrame()->IsShownOnScreen(); }), "main window shown");
        Check(GetMainFrame()->GetTitle() == "Toroxa", "the title is the program's while no project is open");
    }

    void ShippedCatalogueLoads()
    {
        const fs::path shipped = fs::path(m_prefix) / "share" / "toroxa" / "catalogue.db";
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(shipped, CConnectionTarget::Missing::Refuse));
        // Counted from the shipped file itself, so the expected line follows whatever catalogue is
        // installed. For example, 12 vendors and 340 cores give "12 vendors, 340 cores, ..." up to
        // the insulation materials and the final full stop.
        const std::string counts = std::to_string(CountRows(db, "vendor")) + " vendors, " +
                                   std::to_string(CountRows(db, "core")) + " cores, " +
                                   std::to_string(CountRows(db, "Magmaterial")) + " materials, " +
                                   std::to_string(CountRows(db, "WireDetails")) + " wires, " +
                                   std::to_string(CountRows(db, "InsulationMaterial")) + " insulation materials.";
        // The line must name the user's copy in quotes, not the shipped file.
        Check(FindLine(OutputKind::Info, {"Catalogue loaded from catalogue file \"" + m_userCatalogue.string() +
                                              "\": " + counts}) != nullptr,
              "the start-up line counts the shipped catalogue: " + counts);
        Check(ReadAll(m_userCatalogue) == ReadAll(shipped), "the user's catalogue is the shipped one");
        struct stat st = {};
        // The 0777 mask keeps only the permission bits; 0600 means the owner may read and write,
        // and group and others have no access.
        Check(::stat(m_userCatalogue.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600,
              "the user's catalogue is private");
        Check(GetCore().IsCatalogueConnected() && !GetCore().IsCatalogueFailed(), "the catalogue is usable");
        Check(NewEnabled(), "File > New enabled");
        // In this case no line of the Error kind may appear at all.
        Check(std::none_of(GetOutputLog().GetLines().begin(), GetOutputLog().GetLines().end(),
                           [](const SOutputLine& line) { return line.kind == OutputKind::Error; }),
              "no error line");
    }

    void InstalledDataIsUsed()
    {
        const fs::path share = fs::path(m_prefix) / "share";
        std::error_code error;
        Check(fs::equivalent(FindHelpBook(kHelpBook), share / "toroxa" / "help" / kHelpBook, error),
              "the help book of the installation");
        // Template 4 is checked as a sample of the template lookup through the default folders.
        Check(fs::equivalent(FindTemplateFile(4, DefaultTemplateFolders()),
                             share / "toroxa" / "Templates" / TemplateFileName(4), error),
              "the design templates of the installation");
        const std::string catalogue = vmFindInstalledCatalogue("vmMESKFerrodyn.xml");
        // rfind with position 0 is a starts-with test: the message catalogue must lie under
        // share/Velmar/MESK of the prefix.
        Check(!catalogue.empty() && catalogue.rfind((share / "Velmar" / "MESK").string(), 0) == 0,
              "the message catalogue of the installation: " + catalogue);
    }

    void CommandLineFileUnopened()
    {
        // argc is the application's command-line count; without a named file the following check
        // would prove nothing.
        Check(argc > 1, "a file was named on the command line");
        Check(!HasDocument() && GetActiveTemplate() == DocTemplate::None, "no project open after start");
    }

    void EmptyCatalogueIsTold()
    {
        // The status text for 54 must also appear as an error line.
        Check(FindLine(OutputKind::Error, {StatusLineText(54)}) != nullptr, "status 54 as an error line");
        Check(FindLine(OutputKind::Error, {"The catalogue in use is the file \"" + m_userCatalogue.string() + "\"",
                                           "move that file away"}) != nullptr,
              "a line names the file and what to do");
        Check(FindLine(OutputKind::Error, {Message(AppMessage::EmptyTable)}) != nullptr, "message 1091");
        // With the empty catalogue, File > New must stay disabled.
        Check(!NewEnabled(), "File > New disabled");
        Check(GetMainFrame()->IsOutputWindowShown(), "the output window shows the lines");
    }

    void MissingShippedIsTold()
    {
        const fs::path shipped = fs::path(m_prefix) / "share" / "toroxa" / "catalogue.db";
        // Here the status text for 53 is expected as an info line, while the empty case expects
        // its status as an error line.
        Check(FindLine(OutputKind::Info, {StatusLineText(53)}) != nullptr, "status 53");
        // A single line must name both the shipped path that was looked for and the user's
        // catalogue path.
        Check(FindLine(OutputKind::Error, {"no shipped catalogue at \"" + shipped.string() + "\"",
                                           m_userCatalogue.string()}) != nullptr,
              "the line says where the program looked");
        Check(FindLine(OutputKind::Error, {Message(AppMessage::NotConnected)}) != nullptr, "message 1090");
        Check(!fs::exists(m_userCatalogue), "no catalogue was made in the user's folder");
        Check(!GetCore().IsCatalogueConnected() && !NewEnabled(), "not connected, File > New disabled");
    }

    void UnreachableDataSourceIsTold()
    {
        // The line must carry the data source name, the port written into odbc.ini (from the
        // driver's message) and a reference to the ODBC configuration, in any order.
        Check(FindLine(OutputKind::Error, {"The data source \"ferrodyn1660\" cannot be reached: ",
                                           std::to_string(m_port), "ODBC configuration"}) != nullptr,
              "the line names the data source with the driver's words");
        Check(FindLine(OutputKind::Error, {Message(AppMessage::NotConnected)}) != nullptr, "message 1090");
        // Scans lines of every kind, not only errors.
        Check(std::none_of(GetOutputLog().GetLines().begin(), GetOutputLog().GetLines().end(),
                           [](const SOutputLine& line) { return line.text.find(kPassword) != std::string::npos; }),
              "the password is never shown");
        // With a data source configured, the user's catalogue file must not be created.
        Check(!fs::exists(m_userCatalogue), "the embedded catalogue is not touched");
    }

    std::string m_case;
    std::string m_prefix;
    fs::path m_userCatalogue;
    // Stays 0 outside the datasource case.
    int m_port = 0;
};

} // namespace
} // namespace toroxa::test

// Declares the application without a main of its own; the main below hands the command line to
// RunGuiTest.
wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CFirstRunTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
