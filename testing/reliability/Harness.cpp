// Reruns of the reliability cases: hostile texts on every catalogue write,
// a catalogue file held locked, a database server stopped (also in the
// middle of a load), saves killed at random moments. Each case prints one
// line and the summary counts what was lost, altered or misleading. Built
// and run by testing/reliability/rerun.sh against a build folder; it uses
// only what every version of the libraries offers, so that the figures of
// two versions can be compared.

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
#include "testing/reliability/HarnessShared.h"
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

// Every write path with hostile text in its key; per case: the status, and
// whether what was stored is what the lists show, a delete finds and a
// second save of the shown text recognises.
int Texts(const std::string& where)
{
    const CConnectionTarget target = TargetOf(where);
    CIDSQLDirect db;
    db.Connect(target);
    DropCatalogueSchema(db);
    CreateCatalogueSchema(db);
    db.ExecuteWrite("INSERT INTO vendor VALUES ('Magnetics', '', '', '', '', '', '')");
    SetSqlErrorHandler([](const std::string&) {});
    CDbControllerInterface c;
    c.SetConnectionTarget(target);
    const std::vector<std::string> texts = HostileTexts();
    Tally tally;
    for (const WritePath& path : WritePaths(c))
        for (const std::string& text : texts)
        {
            ++tally.cases;
            const auto before = AllCounts(db);
            const int status = path.save(text);
            const auto after = AllCounts(db);
            std::string verdict = StoredVerdict(db, path, text, status, tally);
            for (const auto& [table, count] : before)
                if (after.count(table) == 0)
                {
                    verdict = "injected: table " + table + " gone";
                    ++tally.injected;
                }
            if (Rows(db, "vendor") < 1)
            {
                verdict = "lost: the vendor row is gone";
                ++tally.lost;
            }
            std::printf("%-22s [%s] -> %d: %s\n", path.name, CaseLabel(text).c_str(), status,
                        verdict.c_str());
        }
    tally.Print("hostile texts on " + where);
    return 0;
}

// The catalogue file held by another program (sqlite3 in an exclusive
// transaction) while the operations run; afterwards every row is there.
int Lock(const std::string& file)
{
    const CConnectionTarget target = CConnectionTarget::SqliteFile(file);
    std::map<std::string, long long> before;
    {
        CIDSQLDirect db;
        db.Connect(target);
        FillFixture(db);
        before = AllCounts(db);
    }
    SetSqlErrorHandler([](const std::string&) {});
    Tally tally;
    CSqliteHolder holder(file);
    CIDSQLDirect check;
    for (const Operation& op : Operations())
    {
        CDbControllerInterface c;
        c.SetConnectionTarget(target);
        const int status = op.run(c);
        Judge(tally, op.name, status);
    }
    holder.Release();
    check.Connect(target);
    const auto after = AllCounts(check);
    // Rows the fixture wrote and the locked operations must have left alone
    // (a table the fixture leaves empty is no loss).
    for (const auto& [table, count] : after)
        if (count < before[table])
        {
            ++tally.lost;
            std::printf("lost: table %s has %lld of its %lld rows\n", table.c_str(), count, before[table]);
        }
    tally.Print("SQLite file locked");
    return 0;
}

// The PostgreSQL server stopped: every operation, and a load in flight
// when the server stops. stopCommand and startCommand stop and start it.
int Server(const std::string& dsn, const std::string& stopCommand, const std::string& startCommand)
{
    const CConnectionTarget target = CConnectionTarget::DataSource(dsn);
    {
        CIDSQLDirect db;
        db.Connect(target);
        FillFixture(db);
    }
    CIDSQLDirect check;
    check.Connect(target);
    const auto before = AllCounts(check);
    check.Disconnect();
    SetSqlErrorHandler([](const std::string&) {});
    Tally tally;
    // A load in flight: the server stops after the load's first query.
    {
        CDbControllerInterface c;
        c.SetConnectionTarget(target);
        int queries = 0;
        c.SetTestHook(
            [&](CatalogueEvent event, CIDSQLDirect&, std::string_view)
            {
                if (event == CatalogueEvent::QueryRun && ++queries == 1)
                    (void)!std::system(stopCommand.c_str());
            });
        int status = 0;
        try
        {
            status = c.LoadDatabase();
        }
        catch (unsigned code)
        {
            status = static_cast<int>(code);
        }
        Judge(tally, "LoadInFlight", status);
    }
    for (const Operation& op : Operations())
    {
        CDbControllerInterface c;
        c.SetConnectionTarget(target);
        Judge(tally, op.name, op.run(c));
    }
    (void)!std::system(startCommand.c_str());
    check.Connect(target);
    const auto after = AllCounts(check);
    for (const auto& [table, count] : before)
        if (after.at(table) != count)
        {
            ++tally.lost;
            std::printf("lost: table %s has %lld rows, %lld before\n", table.c_str(), after.at(table), count);
        }
    tally.Print("PostgreSQL server stopped");
    return 0;
}

// Each of the two versions (version(document, 0 or 1) fills a document)
// saved once: its project file and library as a save leaves them.
template <class Version>
bool SaveEachVersion(const fs::path& path, const fs::path& library, const Version& version,
                     std::string project[2], std::string lib[2])
{
    for (int which = 0; which < 2; ++which)
    {
        CProjectDocument d;
        version(d, which);
        if (!d.DoSave(path, true, false).Ok())
            return false;
        project[which] = ReadBytes(path);
        lib[which] = ReadBytes(library);
    }
    return true;
}

// A killed child's work: the two versions saved in turn until the kill.
template <class Version> [[noreturn]] void SaveInTurnUntilKilled(const fs::path& path, const Version& version)
{
    CProjectDocument a, b;
    version(a, 0);
    version(b, 1);
    for (int i = 0;; ++i)
    {
        CProjectDocument& d = i % 2 == 0 ? a : b;
        d.SetModifiedFlag(true);
        d.DoSave(path, true, true);
    }
}

// Saves killed at random moments: each child saves two versions of a
// results-step project in turn until it is killed; then the project file
// must be one of the two versions whole with a library beside it (a
// project without its library is lost), and once the project is opened
// again, as the user would after the kill, that library must be the one
// of the version in place (another version's is misleading). Afterwards a
// new document counts the model folders the killed runs left behind.
int Kill(const std::string& folder, int rounds)
{
    const fs::path root(folder);
    fs::remove_all(root);
    fs::create_directories(root / "temp");
    fs::create_directories(root / "projects");
    const auto env = [&root](const char* name) -> std::optional<std::string>
    {
        if (std::string(name) == "TEMP")
            return (root / "temp").string();
        return std::nullopt;
    };
    const fs::path path = root / "projects" / "buck.frx";
    const fs::path library = root / "projects" / "buck.lib";
    const auto prepare = [&](CProjectDocument& d)
    {
        d.SetModelEnvironment(env);
        d.SetModelClock([] { return test::FixedTime(); });
        d.SetTemplateFolders({root / "templates"});
    };
    const auto version = [&](CProjectDocument& d, int which)
    {
        prepare(d);
        test::FillDocument(d, 3, 5, which == 0 ? 2 : 3);
        d.SetModifiedFlag(true);
    };
    std::string project[2], lib[2];
    if (!SaveEachVersion(path, library, version, project, lib))
        return 1;
    std::mt19937 random(12345);
    Tally projects;
    int missingLibrary = 0, staleAtKill = 0, staleAfterOpen = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const pid_t child = ::fork();
        if (child == 0)
            SaveInTurnUntilKilled(path, version);
        std::this_thread::sleep_for(std::chrono::microseconds(20000 + random() % 60000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ++projects.cases;
        const std::string p = ReadBytes(path), l = ReadBytes(library);
        const int which = p == project[0] ? 0 : p == project[1] ? 1 : -1;
        if (which < 0)
        {
            ++projects.lost;
            std::printf("round %d: the project file is neither version\n", round);
            continue;
        }
        if (l == "\x01missing")
        {
            ++missingLibrary;
            ++projects.lost;
            std::printf("round %d: the project is without its library\n", round);
        }
        else if (l != lib[which])
            ++staleAtKill;
        {
            CProjectDocument reopened;
            prepare(reopened);
            const SProjectOutcome opened = reopened.OnOpenDocument(path, true);
            if (!opened.Ok())
                std::printf("round %d: the project does not open: %s\n", round, opened.detail.c_str());
        }
        const std::string afterOpen = ReadBytes(library);
        if (afterOpen != "\x01missing" && afterOpen != lib[which])
        {
            ++staleAfterOpen;
            ++projects.misleading;
            std::printf("round %d: another version's library beside the project after it was opened\n",
                        round);
        }
    }
    std::printf("kills %d: project whole %d, library missing %d, library of another version beside it %d "
                "right after the kill, %d after the next open\n",
                rounds, projects.cases - projects.lost + missingLibrary, missingLibrary, staleAtKill,
                staleAfterOpen);
    int leftFolders = 0;
    const fs::path user = root / "temp" / ("toroxa-" + std::to_string(::geteuid()));
    for (const auto& e : fs::directory_iterator(user))
        leftFolders += e.path().filename().string().rfind("doc-", 0) == 0;
    // A new run (a fresh program) that opens one document and ends.
    const pid_t next = ::fork();
    if (next == 0)
    {
        ::execl("/proc/self/exe", "harness", "first-document", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::waitpid(next, nullptr, 0);
    int afterStart = 0;
    for (const auto& e : fs::directory_iterator(user))
        afterStart += e.path().filename().string().rfind("doc-", 0) == 0;
    std::printf("model folders of killed runs: %d before the next run, %d after its first document\n",
                leftFolders, afterStart);
    projects.Print("saves killed (lost = a project file damaged or without its library, misleading = "
                   "another version's library beside it once opened)");
    return 0;
}

// Links another user (nobody) planted in a shared sticky folder: under the
// names a save writes (the project file, its library and an INI file), and
// as a folder of the path (shared/sub leading to a folder of the victim's,
// the save going to shared/sub/p.frx and the rest). The files they point at
// must stay as they were, whatever fs.protected_symlinks says.
int Links(const std::string& folder)
{
    const fs::path root(folder);
    fs::remove_all(root);
    fs::create_directories(root / "shared");
    fs::create_directories(root / "victim-folder");
    ::chmod((root / "shared").c_str(), 01777);
    const std::vector<std::string> names = {"p.frx", "p.lib", "profile.ini"};
    const auto plant = [](const fs::path& to, const fs::path& link)
    {
        fs::create_symlink(to, link);
        if (::lchown(link.c_str(), 65534, 65534) != 0)
            std::printf("cannot give the link away (needs root)\n");
    };
    std::vector<fs::path> victims;
    for (const std::string& name : names)
    {
        victims.push_back(root / ("victim-" + name));
        victims.push_back(root / "victim-folder" / name);
        plant(victims[victims.size() - 2], root / "shared" / name);
    }
    plant(root / "victim-folder", root / "shared" / "sub");
    for (const fs::path& victim : victims)
        std::ofstream(victim) << "[Victim]\nkeep=1\n";
    const auto save = [&root](const fs::path& in)
    {
        CProjectDocument d;
        d.SetModelEnvironment(
            [&root](const char* name) -> std::optional<std::string> {
                return std::string(name) == "TEMP" ? std::optional<std::string>((root).string())
                                                   : std::nullopt;
            });
        d.SetModelClock([] { return test::FixedTime(); });
        test::FillDocument(d, 3, 5, 2);
        d.SetModifiedFlag(true);
        const SProjectOutcome outcome = d.DoSave(in / "p.frx", true, false);
        const bool ini = ProfileWriteString("Paths", "Count", "0", (in / "profile.ini").c_str());
        std::printf("project save in %s: %s%s; INI write: %s\n", in.string().c_str(),
                    outcome.Ok() ? "saved" : "refused: ", outcome.detail.c_str(),
                    ini ? "written" : "refused");
    };
    save(root / "shared");
    save(root / "shared" / "sub");
    Tally tally;
    for (const fs::path& victim : victims)
    {
        ++tally.cases;
        const bool replaced = ReadBytes(victim) != "[Victim]\nkeep=1\n";
        tally.altered += replaced;
        std::printf("planted link to %-24s: the file %s\n", fs::relative(victim, root).string().c_str(),
                    replaced ? "REPLACED" : "kept");
    }
    tally.Print("planted links (altered = a victim's file replaced)");
    return 0;
}

// An INI file of 400 keys that the writer cannot read: after one
// ProfileWriteString it must still hold its 400 keys.
int UnreadableIni(const std::string& folder)
{
    const fs::path root(folder);
    fs::remove_all(root);
    fs::create_directories(root);
    ::chmod(root.c_str(), 0777);
    const fs::path file = root / "profile.ini";
    std::string text = "[Paths]\n";
    for (int i = 0; i < 400; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(ProfileWriteString("Paths", "Key0", "new", file.c_str()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(file.c_str(), 0600);
    int keys = 0;
    std::istringstream lines(ReadBytes(file));
    for (std::string line; std::getline(lines, line);)
        keys += line.find('=') != std::string::npos;
    std::printf("unreadable INI of 400 keys: write %s, %d keys after\n",
                WEXITSTATUS(status) == 0 ? "reported done" : "refused", keys);
    Tally tally;
    tally.cases = 1;
    tally.lost = keys < 400;
    tally.Print("unreadable INI (lost = keys gone)");
    return 0;
}

// A new run's first document: saved once, then the program ends.
int FirstDocument(const std::string& folder)
{
    const fs::path root(folder);
    CProjectDocument d;
    d.SetModelEnvironment(
        [&root](const char* name) -> std::optional<std::string>
        {
            return std::string(name) == "TEMP" ? std::optional<std::string>((root / "temp").string())
                                               : std::nullopt;
        });
    d.SetModelClock([] { return test::FixedTime(); });
    test::FillDocument(d, 3, 5, 2);
    d.SetModifiedFlag(true);
    return d.DoSave(root / "projects" / "next.frx", true, false).Ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    try
    {
        if (what == "texts" && argc == 3)
            return Texts(argv[2]);
        if (what == "lock" && argc == 3)
            return Lock(argv[2]);
        if (what == "server" && argc == 5)
            return Server(argv[2], argv[3], argv[4]);
        if (what == "kill" && argc == 4)
            return Kill(argv[2], std::atoi(argv[3]));
        if (what == "first-document" && argc == 3)
            return FirstDocument(argv[2]);
        if (what == "links" && argc == 3)
            return Links(argv[2]);
        if (what == "ini" && argc == 3)
            return UnreadableIni(argv[2]);
        if (what == "numbers" && argc == 3)
            return reliability::Numbers(argv[2]);
        if (what == "statuses" && argc == 3)
            return reliability::Statuses(argv[2]);
        auto& families = reliability::RegisteredFamilies();
        if (what == "families" && argc == 3)
        {
            int worst = 0;
            for (const auto& [name, run] : families)
            {
                const fs::path folder = fs::path(argv[2]) / name;
                fs::create_directories(folder);
                worst = std::max(worst, run(folder.string()));
            }
            return worst;
        }
        if (auto f = families.find(what); f != families.end() && argc == 3)
            return f->second(argv[2]);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "harness: %s\n", e.what());
        return 2;
    }
    std::fprintf(
        stderr,
        "usage: harness texts <sqlite file|dsn:NAME> | lock <sqlite file> | server <dsn> <stop> <start> | "
        "kill <folder> <rounds> | links <folder> | ini <folder> | numbers <sqlite file> | statuses <sqlite "
        "file|dsn:NAME> | families <folder> | <registered family> <folder>\n");
    return 2;
}
