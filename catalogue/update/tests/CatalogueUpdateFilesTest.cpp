// The update's files beside other programs and other runs: one update at a
// time, no write of another connection lost, the old catalogue kept whole
// (also after a crash left a hot journal), the new one private, a killed
// run's leftovers gone, and each refusal naming the file and its cause.
//
// Connections that must hold a lock across an update live in a child
// process, as another program's would: closing any descriptor of a SQLite
// file drops the locks its process holds on it, and the update reads the
// file's first bytes before it opens it.

#include "catalogue/CatalogueAge.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "catalogue/tests/RewriteFixtures.h"
#include "catalogue/update/CatalogueUpdate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned Mode(const fs::path& file)
{
    struct stat facts = {};
    EXPECT_EQ(::stat(file.c_str(), &facts), 0) << file;
    return facts.st_mode & 0777;
}

// A child process running body with two pipes: Signal() tells the parent,
// Await() waits for the parent's word. Its exit status is 0 when body ran
// through.
class CChild
{
public:
    explicit CChild(const std::function<void(CChild&)>& body)
    {
        EXPECT_EQ(::pipe(m_toChild.data()), 0);
        EXPECT_EQ(::pipe(m_toParent.data()), 0);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(m_toChild[1]);
            ::close(m_toParent[0]);
            int status = 0;
            try
            {
                body(*this);
            }
            catch (...)
            {
                status = 1;
            }
            ::_exit(status);
        }
        ::close(m_toChild[0]);
        ::close(m_toParent[1]);
    }

    ~CChild()
    {
        ::close(m_toChild[1]);
        ::close(m_toParent[0]);
        if (m_pid > 0)
            Wait();
    }

    // In the child: tells the parent; waits for its word.
    void Signal() { (void)!::write(m_toParent[1], "s", 1); }
    void Await()
    {
        char c = 0;
        (void)!::read(m_toChild[0], &c, 1);
    }
    // In the parent.
    bool AwaitChild()
    {
        char c = 0;
        return ::read(m_toParent[0], &c, 1) == 1;
    }
    void Release() { (void)!::write(m_toChild[1], "r", 1); }
    pid_t Pid() const { return m_pid; }
    int Wait()
    {
        int status = -1;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::array<int, 2> m_toChild = {-1, -1};
    std::array<int, 2> m_toParent = {-1, -1};
    pid_t m_pid = -1;
};

class CatalogueUpdateFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::copy_file(TOROXA_SHIPPED_CATALOGUE, m_file);
        fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
        // A user's own vendor and core.
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteWrite("INSERT INTO vendor VALUES ('Acme', 'A. Smith', '', '', '', '', '')");
        db.ExecuteWrite(
            "INSERT INTO core VALUES ('EE', 'Acme', 'AC 1', 1000, 50, 20, 5, 10, 5, 4000, 20, 10, 600)");
    }

    std::vector<std::string> Rows(const fs::path& file, const std::string& sql)
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(file, CConnectionTarget::Missing::Refuse));
        db.ExecuteQuery(sql);
        std::vector<std::string> rows;
        while (db.Fetch())
            rows.push_back(db.GetColumn(1));
        return rows;
    }

    std::string Count(const fs::path& file, const std::string& table)
    {
        const std::vector<std::string> rows = Rows(file, "SELECT COUNT(*) FROM " + table);
        return rows.empty() ? "" : rows[0];
    }

    // The user's rows the fixture wrote, as the catalogue holds them.
    bool HoldsTheUsersRows()
    {
        return Rows(m_file, "SELECT PersonName FROM vendor WHERE VendorName = 'Acme'") ==
                   std::vector<std::string>{"A. Smith"} &&
               Rows(m_file, "SELECT Manufacturer FROM core WHERE Manufacturer_Part_Number = 'AC 1'") ==
                   std::vector<std::string>{"Acme"};
    }

    // The folder's files but the catalogue and its lock file.
    std::vector<std::string> Others()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name != "catalogue.db" && entry.path() != CatalogueLockFile(m_file))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string KeptCopy()
    {
        for (const std::string& name : Others())
            if (name.rfind("catalogue.db.before-update-", 0) == 0)
                return name;
        return {};
    }

    // Runs the installed tool on the fixture's catalogue; its status and what it said. With an
    // ODBC configuration, the tool runs with it and is given no catalogue: it takes the one
    // Toroxa would.
    static int RunTool(const fs::path& catalogue, std::string& said, const fs::path& odbcIni = {})
    {
        const fs::path out = catalogue.parent_path() / ("tool-" + std::to_string(::getpid()) + ".out");
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            if (!odbcIni.empty())
            {
                ::setenv("ODBCINI", odbcIni.c_str(), 1);
                ::execl(TOROXA_UPDATE_TOOL, TOROXA_UPDATE_TOOL, "--shipped", TOROXA_SHIPPED_CATALOGUE,
                        static_cast<char*>(nullptr));
            }
            else
                ::execl(TOROXA_UPDATE_TOOL, TOROXA_UPDATE_TOOL, "--shipped", TOROXA_SHIPPED_CATALOGUE,
                        "--catalogue", catalogue.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        ::waitpid(pid, &status, 0);
        said = FileBytes(out);
        fs::remove(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts the installed tool on the fixture's catalogue, its output on a
    // pipe (output: the reading end); its process.
    static pid_t StartTool(const fs::path& catalogue, int& output)
    {
        std::array<int, 2> pipe = {-1, -1};
        EXPECT_EQ(::pipe(pipe.data()), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::dup2(pipe[1], 1);
            ::dup2(pipe[1], 2);
            ::close(pipe[0]);
            ::execl(TOROXA_UPDATE_TOOL, TOROXA_UPDATE_TOOL, "--shipped", TOROXA_SHIPPED_CATALOGUE,
                    "--catalogue", catalogue.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        output = pipe[0];
        return pid;
    }

    static int Finish(pid_t pid)
    {
        int status = -1;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // In a child: another program's write of vendor "Held", begun and told
    // to the parent, committed at its word.
    void HoldAWrite(CChild& self)
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.BeginTransaction();
        db.ExecuteWrite("INSERT INTO vendor VALUES ('Held', '', '', '', '', '', '')");
        self.Signal();
        self.Await();
        db.Commit();
    }

    // A shipped vendor as the user changed it: the update keeps it and
    // names it, with today's value, in its report.
    void ChangeAShippedVendor()
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteWrite("UPDATE vendor SET PersonName = 'Our buyer' WHERE rowid = (SELECT MIN(rowid) FROM "
                        "vendor WHERE VendorName <> 'Acme')");
    }

    CTempFolder m_folder;
    const fs::path m_file = m_folder.Path() / "catalogue.db";
};

// A second update while one works is refused with a line that says so, and
// touches none of the first one's files; the first keeps the user's rows.
TEST_F(CatalogueUpdateFilesTest, ASecondUpdateWhileOneWorksIsRefused)
{
    std::string said;
    int status = -1;
    std::vector<std::string> during;
    SCatalogueUpdateOptions options;
    options.whileLocked = [&]
    {
        during = Others();
        status = RunTool(m_file, said);
        EXPECT_EQ(Others(), during) << "the second run touched the first one's files";
    };
    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file, options);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(
        said.find("toroxa-update-catalogue (process " + std::to_string(::getpid()) + ") is rewriting it now"),
        std::string::npos)
        << said;
    EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                            [](const std::string& name)
                            { return name.rfind(".catalogue.db.update-", 0) == 0; }))
        << ::testing::PrintToString(during);
    EXPECT_TRUE(HoldsTheUsersRows());
    EXPECT_EQ(Others(), (std::vector<std::string>{update.oldCopy.filename().string()}));
}

// Two runs of the tool started together: each updates (one after the other)
// or refuses because the other works, and the user's rows stay.
TEST_F(CatalogueUpdateFilesTest, TwoUpdatesStartedTogetherKeepTheUsersRows)
{
    for (int pair = 0; pair < 8; ++pair)
    {
        SCOPED_TRACE(pair);
        std::array<int, 2> status = {-1, -1};
        std::array<std::string, 2> said;
        {
            // Both wait on one pipe; closing it starts both.
            std::array<int, 2> starter = {-1, -1};
            ASSERT_EQ(::pipe(starter.data()), 0);
            std::array<pid_t, 2> runners = {};
            for (int i = 0; i < 2; ++i)
            {
                runners[i] = ::fork();
                if (runners[i] == 0)
                {
                    ::close(starter[1]);
                    char c = 0;
                    (void)!::read(starter[0], &c, 1);
                    std::string text;
                    const int code = RunTool(m_file, text);
                    Write(m_folder.Path() / ("run" + std::to_string(i) + ".said"), text);
                    ::_exit(code);
                }
            }
            ::close(starter[0]);
            ::close(starter[1]);
            for (int i = 0; i < 2; ++i)
            {
                int raw = -1;
                ::waitpid(runners[i], &raw, 0);
                status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                const fs::path file = m_folder.Path() / ("run" + std::to_string(i) + ".said");
                said[i] = FileBytes(file);
                fs::remove(file);
            }
        }
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(status[i] == 0 ||
                        (status[i] == 1 &&
                         said[i].find("toroxa-update-catalogue (process ") != std::string::npos &&
                         said[i].find(") is rewriting it now") != std::string::npos))
                << status[i] << ": " << said[i];
        }
        EXPECT_TRUE(status[0] == 0 || status[1] == 0);
        ASSERT_TRUE(HoldsTheUsersRows());
        for (const std::string& name : Others())
            EXPECT_EQ(name.rfind("catalogue.db.before-update-", 0), 0u) << name;
    }
}

// A write another program has begun when the update starts makes the update
// refuse as busy; the write, committed after, stays in the catalogue.
TEST_F(CatalogueUpdateFilesTest, AWriteUnderWayMakesTheUpdateRefuseAndLands)
{
    CChild writer([this](CChild& self) { HoldAWrite(self); });
    ASSERT_TRUE(writer.AwaitChild());
    SCatalogueUpdateOptions options;
    options.busyWaitMs = 200;
    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file, options);
    writer.Release();
    EXPECT_EQ(writer.Wait(), 0);
    EXPECT_FALSE(update.updated);
    ASSERT_EQ(update.lines.size(), 1u);
    EXPECT_NE(update.lines[0].find("another program is writing to it"), std::string::npos) << update.lines[0];
    EXPECT_EQ(Rows(m_file, "SELECT VendorName FROM vendor WHERE VendorName = 'Held'"),
              std::vector<std::string>{"Held"});
    EXPECT_TRUE(HoldsTheUsersRows());
    EXPECT_EQ(Others(), std::vector<std::string>{});
}

// A connection open on the catalogue across an update: its write while the
// update holds the catalogue is told busy (as the program's controller tells
// a locked catalogue), and its write after the update lands in the new one.
TEST_F(CatalogueUpdateFilesTest, AConnectionOpenAcrossTheUpdateIsToldBusyThenWritesTheNewCatalogue)
{
    CDbControllerInterface controller;
    controller.SetConnectionTarget(
        CConnectionTarget::SqliteFile(m_file).WithBusyWait(kInteractiveSqliteBusyWaitMs));
    ASSERT_EQ(controller.LoadDatabase(), 0);
    CVendor during;
    during.SetVendorName("During");
    int duringStatus = -1;
    SCatalogueUpdateOptions options;
    options.whileLocked = [&] { duringStatus = controller.SaveVendor(during); };
    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file, options);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    EXPECT_EQ(duringStatus, kStatusCatalogueBusy);
    EXPECT_NE(StatusText(kStatusCatalogueBusy).find("try again"), std::string::npos);

    CVendor after;
    after.SetVendorName("After");
    EXPECT_EQ(controller.SaveVendor(after), 0);
    EXPECT_EQ(Rows(m_file, "SELECT VendorName FROM vendor WHERE VendorName IN ('During', 'After')"),
              std::vector<std::string>{"After"});
    EXPECT_TRUE(HoldsTheUsersRows());
}

// A connection left open across an update (no write meanwhile) writes into
// the new catalogue, not into a replaced file.
TEST_F(CatalogueUpdateFilesTest, AConnectionOpenBeforeTheUpdateWritesIntoTheNewCatalogue)
{
    CIDSQLDirect open;
    open.Connect(CConnectionTarget::SqliteFile(m_file));
    open.ExecuteQuery("SELECT COUNT(*) FROM vendor");
    while (open.Fetch())
    {
    }
    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    open.ExecuteWrite("INSERT INTO vendor VALUES ('Later', '', '', '', '', '', '')");
    EXPECT_EQ(Rows(m_file, "SELECT VendorName FROM vendor WHERE VendorName = 'Later'"),
              std::vector<std::string>{"Later"});
}

// While a Toroxa program has the catalogue open the update refuses, naming
// the cause; once it closes, the update goes through.
TEST_F(CatalogueUpdateFilesTest, RefusesWhileTheProgramHasTheCatalogueOpen)
{
    const std::string before = FileBytes(m_file);
    {
        const CCatalogueLock open = CCatalogueLock::HoldOpen(m_file);
        ASSERT_TRUE(open.Held());
        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        EXPECT_FALSE(update.updated);
        ASSERT_EQ(update.lines.size(), 1u);
        EXPECT_NE(update.lines[0].find("Toroxa has it open. Close Toroxa first"), std::string::npos)
            << update.lines[0];
        EXPECT_EQ(FileBytes(m_file), before);
        EXPECT_EQ(Others(), std::vector<std::string>{});
    }
    EXPECT_TRUE(UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file).updated);
}

// A crash leaves the catalogue's latest state to SQLite: a hot journal to roll
// a write back, or committed rows still in the write-ahead log. The copy kept
// beside is that state, whole, and the new catalogue holds the user's rows.
TEST_F(CatalogueUpdateFilesTest, TheKeptCopyIsWholeAfterACrash)
{
    struct SCase
    {
        const char* name;
        const char* journal; // what the crash leaves beside the file
        std::vector<std::string> statements;
        std::vector<std::string> vendors; // the user's vendors the kept copy and the new catalogue hold
    };
    const std::vector<SCase> cases = {
        {"in the middle of a write",
         "-journal",
         {"PRAGMA cache_size = 8", "BEGIN", "DELETE FROM AlGap", "DELETE FROM vendor"},
         {"Acme"}},
        {"after a commit to the write-ahead log",
         "-wal",
         {"PRAGMA journal_mode = WAL", "INSERT INTO vendor VALUES ('Logged', '', '', '', '', '', '')"},
         {"Acme", "Logged"}},
    };
    const std::string pristine = FileBytes(m_file);
    const std::string alGapRows = Count(m_file, "AlGap");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Others())
            fs::remove(m_folder.Path() / name);
        Write(m_file, pristine);
        CChild crash(
            [&](CChild&)
            {
                CIDSQLDirect db;
                db.Connect(CConnectionTarget::SqliteFile(m_file));
                for (const std::string& statement : c.statements)
                    db.ExecuteWrite(statement);
                ::_exit(0); // no commit, no rollback, no checkpoint: as a crash leaves it
            });
        ASSERT_EQ(crash.Wait(), 0);
        ASSERT_GT(fs::file_size(m_file.string() + c.journal), 0u) << "no " << c.journal << " beside it";

        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
        EXPECT_EQ(Rows(update.oldCopy, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(Count(update.oldCopy, "AlGap"), alGapRows);
        const std::string users =
            "SELECT VendorName FROM vendor WHERE VendorName IN ('Acme', 'Logged') ORDER BY 1";
        EXPECT_EQ(Rows(update.oldCopy, users), c.vendors);
        EXPECT_EQ(Rows(m_file, users), c.vendors);
        EXPECT_TRUE(HoldsTheUsersRows());
    }
}

// The new catalogue and the copy kept beside are the owner's alone, whatever
// the old file's mode; a killed run's leftovers are removed, nothing else.
TEST_F(CatalogueUpdateFilesTest, TheNewFileIsPrivateAndLeftoversOfKilledRunsGo)
{
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    ASSERT_EQ(Mode(m_file), 0644u);
    const std::string ended = std::to_string(EndedProcess());
    const std::vector<std::string> leftovers = {
        ".catalogue.db.update-" + ended + "-abcdefgh",
        ".catalogue.db.update-" + ended + "-abcdefgh-journal",
        ".catalogue.db.before-update-20250101-120000.tmp-" + ended + "-abcdefgh",
        "catalogue.db.updating",
    };
    for (const std::string& name : leftovers)
        Write(m_folder.Path() / name, "left by a killed run");
    Write(m_folder.Path() / "notes.txt", "the user's");

    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    EXPECT_EQ(Mode(m_file), 0600u);
    EXPECT_EQ(Mode(update.oldCopy), 0600u);
    EXPECT_EQ(Others(), (std::vector<std::string>{update.oldCopy.filename().string(), "notes.txt"}));
    EXPECT_TRUE(HoldsTheUsersRows());
}

// Each refusal names the file that cannot serve (the user's or the shipped
// one) and why, and changes nothing.
TEST_F(CatalogueUpdateFilesTest, RefusalsNameTheFileAndTheCause)
{
    const fs::path shipped = m_folder.Path() / "shipped.db";
    const std::string shippedBytes = FileBytes(TOROXA_SHIPPED_CATALOGUE);
    const fs::path otherDatabase = m_folder.Path() / "other.db";
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(otherDatabase));
        db.ExecuteWrite("CREATE TABLE notes (text TEXT)");
    }
    const std::string otherBytes = FileBytes(otherDatabase);
    fs::remove(otherDatabase);
    const std::string garbage(8192, 'x');
    const std::string truncated = shippedBytes.substr(0, shippedBytes.size() / 2);
    struct SCase
    {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> told; // each part of the line
    };
    const std::string user = "The catalogue \"" + m_file.string() + "\" was not changed: ";
    const std::string theShipped =
        "the shipped catalogue \"" + shipped.string() + "\" cannot be read as a catalogue";
    const std::vector<SCase> cases = {
        {"an empty catalogue", [&] { Write(m_file, ""); }, {user + "it cannot be read", "is empty"}},
        {"a catalogue of garbage",
         [&] { Write(m_file, garbage); },
         {user + "it cannot be read", "is damaged"}},
        {"a truncated catalogue",
         [&] { Write(m_file, truncated); },
         {user + "it cannot be read", "is truncated", std::to_string(truncated.size())}},
        {"another database",
         [&] { Write(m_file, otherBytes); },
         {user, "holds none of the catalogue's tables"}},
        {"an empty shipped catalogue", [&] { Write(shipped, ""); }, {user, theShipped, "is empty"}},
        {"a shipped catalogue of garbage",
         [&] { Write(shipped, garbage); },
         {user, theShipped, "is damaged"}},
        {"a truncated shipped catalogue",
         [&] { Write(shipped, truncated); },
         {user, theShipped, "is truncated"}},
        {"a folder in the catalogue's place",
         [&]
         {
             fs::remove(m_file);
             fs::create_directory(m_file);
         },
         {user + "a folder stands where the catalogue file belongs", "Move that folder away"}},
        {"a catalogue of newer data",
         [&]
         {
             CIDSQLDirect db;
             db.Connect(CConnectionTarget::SqliteFile(m_file));
             db.ExecuteWrite("UPDATE CatalogueStamp SET Value = ? WHERE Name = ?",
                             {std::to_string(kShippedDataVersion + 1), std::string(kStampDataVersion)});
         },
         {user + "it holds data of version " + std::to_string(kShippedDataVersion + 1),
          "shipped data (version " + std::to_string(kShippedDataVersion) + ")"}},
    };
    const std::string userBytes = FileBytes(m_file);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_file);
        Write(m_file, userBytes);
        Write(shipped, shippedBytes);
        c.make();
        const std::string before = fs::is_regular_file(m_file) ? FileBytes(m_file) : "";
        const SCatalogueUpdate update = UpdateUserCatalogue(shipped, m_file);
        EXPECT_FALSE(update.updated);
        ASSERT_EQ(update.lines.size(), 1u);
        for (const std::string& part : c.told)
            EXPECT_NE(update.lines[0].find(part), std::string::npos) << part << "\nin: " << update.lines[0];
        EXPECT_EQ(update.lines[0].find("the next start of Toroxa copies the shipped one there"),
                  std::string::npos)
            << update.lines[0];
        EXPECT_EQ(fs::is_regular_file(m_file) ? FileBytes(m_file) : "", before);
        EXPECT_EQ(Others(), std::vector<std::string>{"shipped.db"});
    }
}

// A damaged catalogue is named damaged, in the words the importer uses too,
// and left as it is.
TEST_F(CatalogueUpdateFilesTest, ADamagedCatalogueIsToldDamagedAndLeftAsItIs)
{
    const std::string whole = FileBytes(m_file);
    for (const SDamagedCatalogue& c : DamagedCatalogues())
    {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(whole);
        Write(m_file, damaged);
        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        EXPECT_FALSE(update.updated);
        ASSERT_EQ(update.lines.size(), 1u);
        EXPECT_NE(update.lines[0].find("\"" + m_file.string() +
                                       "\" was not changed: it cannot be read as a catalogue: it " + c.told),
                  std::string::npos)
            << update.lines[0];
        EXPECT_EQ(update.lines[0].find("status"), std::string::npos) << update.lines[0];
        EXPECT_TRUE(FileBytes(m_file) == damaged) << "the damaged file was changed";
        EXPECT_EQ(Others(), std::vector<std::string>{});
    }
}

// The working files killed runs of either tool left are removed by the next
// update; those of a run still alive stay.
TEST_F(CatalogueUpdateFilesTest, LeftoversOfEndedRunsOfEitherToolGoALiveRunsStay)
{
    const std::vector<std::string> ended = RewriteWorkingFiles(EndedProcess());
    std::vector<std::string> alive = RewriteWorkingFiles(::getpid());
    for (const std::vector<std::string>& names : {ended, alive})
        for (const std::string& name : names)
            Write(m_folder.Path() / name, "left by a run");
    std::string said;
    ASSERT_EQ(RunTool(m_file, said), 0) << said;
    alive.push_back(KeptCopy());
    std::sort(alive.begin(), alive.end());
    EXPECT_EQ(Others(), alive);
    EXPECT_TRUE(HoldsTheUsersRows());
}

// A program that reads the catalogue when the update would commit makes it
// refuse, naming a reader; the refused update leaves no report of records
// it did not carry over, nor any other file, and the catalogue as it was.
TEST_F(CatalogueUpdateFilesTest, AReaderAtTheCommitMakesTheUpdateRefuseWithNoReport)
{
    ChangeAShippedVendor();
    const std::string before = FileBytes(m_file);
    CChild reader(
        [this](CChild& self)
        {
            self.Await();
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(m_file));
            db.BeginTransaction();
            db.ExecuteQuery("SELECT COUNT(*) FROM vendor");
            while (db.Fetch())
            {
            }
            self.Signal();
            self.Await();
            db.Commit();
        });
    SCatalogueUpdateOptions options;
    options.busyWaitMs = 200;
    options.whileLocked = [&]
    {
        reader.Release();
        ASSERT_TRUE(reader.AwaitChild());
    };
    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file, options);
    reader.Release();
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_FALSE(update.updated);
    ASSERT_EQ(update.lines.size(), 1u);
    EXPECT_NE(update.lines[0].find("another program is reading it"), std::string::npos) << update.lines[0];
    EXPECT_EQ(Others(), std::vector<std::string>{});
    EXPECT_TRUE(FileBytes(m_file) == before) << "the catalogue was changed";
    // Let go, the same update goes through and names the changed vendor in its report.
    const SCatalogueUpdate again = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
    ASSERT_TRUE(again.updated) << ::testing::PrintToString(again.lines);
    EXPECT_EQ(Others(), (std::vector<std::string>{again.oldCopy.filename().string(),
                                                  "catalogue.db.update-report-1.txt"}));
}

// The report is the owner's alone from the start, whatever the umask, and a
// link at its name (dangling, so that a write through it would make a file
// elsewhere) is not followed: the report takes the next name.
TEST_F(CatalogueUpdateFilesTest, TheReportIsTheOwnersAloneAndNeverWrittenThroughALink)
{
    ChangeAShippedVendor();
    const std::string pristine = FileBytes(m_file);
    const fs::path elsewhere = m_folder.Path() / "elsewhere.txt";
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}})
    {
        SCOPED_TRACE(mask);
        for (const std::string& name : Others())
            fs::remove(m_folder.Path() / name);
        Write(m_file, pristine);
        fs::create_symlink(elsewhere, m_folder.Path() / "catalogue.db.update-report-1.txt");
        const mode_t was = ::umask(mask);
        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        ::umask(was);
        ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
        EXPECT_FALSE(fs::exists(elsewhere)) << "the report was written through the link";
        const fs::path report = m_folder.Path() / "catalogue.db.update-report-2.txt";
        ASSERT_TRUE(fs::is_regular_file(report));
        EXPECT_EQ(Mode(report), 0600u);
        EXPECT_NE(FileBytes(report).find("Our buyer"), std::string::npos) << FileBytes(report);
    }
}

// The update says what it does to the catalogue's mode: a file open to
// others becomes the owner's alone; a link to a file others use (a team's
// shared catalogue) keeps that file's mode.
TEST_F(CatalogueUpdateFilesTest, AModeChangeIsSaid)
{
    const fs::path shared = m_folder.Path() / "team" / "catalogue.db";
    fs::create_directory(shared.parent_path());
    fs::copy_file(m_file, shared);
    struct SCase
    {
        const char* name;
        fs::path file; // the catalogue's file, after any link
        unsigned mode;
        bool link;
        unsigned after;
        std::vector<std::string> told;
    };
    const std::vector<SCase> cases = {
        {"a file others can read", m_file, 0644, false, 0600, {"(mode 0644)", "yours alone (mode 0600)"}},
        {"a link to a team's file",
         shared,
         0660,
         true,
         0660,
         {"link to \"" + shared.string() + "\"", "(mode 0660)", "left as it is"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.link)
        {
            fs::remove(m_file);
            fs::create_symlink(c.file, m_file);
        }
        fs::permissions(c.file, static_cast<fs::perms>(c.mode));
        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
        EXPECT_EQ(Mode(c.file), c.after);
        std::string told;
        for (const std::string& line : update.lines)
            told += line + "\n";
        for (const std::string& part : c.told)
            EXPECT_NE(told.find(part), std::string::npos) << part << "\nin: " << told;
        EXPECT_EQ(Mode(update.oldCopy), 0600u);
        EXPECT_TRUE(HoldsTheUsersRows());
    }
}

// An update that meets another program's write under way says, before it
// waits, that it waits; once the write is done it goes through, and the
// write is in the copy kept beside and in the new catalogue.
TEST_F(CatalogueUpdateFilesTest, AnUpdateThatMeetsALockSaysItWaits)
{
    CChild writer([this](CChild& self) { HoldAWrite(self); });
    ASSERT_TRUE(writer.AwaitChild());
    int output = -1;
    const pid_t tool = StartTool(m_file, output);
    const std::string waiting =
        "toroxa-update-catalogue: waiting for another program's lock on " + m_file.string();
    std::string said = ReadUntil(output, waiting);
    writer.Release();
    EXPECT_EQ(writer.Wait(), 0);
    said += ReadUntil(output, "\x04");
    ::close(output);
    EXPECT_EQ(Finish(tool), 0) << said;
    EXPECT_NE(said.find(waiting + " (up to "), std::string::npos) << said;
    const std::string held = "SELECT VendorName FROM vendor WHERE VendorName = 'Held'";
    EXPECT_EQ(Rows(m_folder.Path() / KeptCopy(), held), std::vector<std::string>{"Held"});
    EXPECT_EQ(Rows(m_file, held), std::vector<std::string>{"Held"});
}

// A shared catalogue (the data source "ferrodyn1660" is defined) is not the tool's: its refusal
// says how one is brought up to date and what that costs the team, as the age note of such a
// catalogue says it.
TEST_F(CatalogueUpdateFilesTest, ADataSourceIsToldThatFillingItAgainLosesWhatItsTeamEntered)
{
    const fs::path ini = m_folder.Path() / "odbc.ini";
    Write(ini, "[" + CatalogueDataSourceName() +
                   "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=5432\nDatabase=toroxa\n");
    std::string refusal;
    EXPECT_EQ(RunTool(m_file, refusal, ini), 1) << refusal;
    EXPECT_NE(refusal.find("the catalogue is the data source \"" + CatalogueDataSourceName() + "\""),
              std::string::npos)
        << refusal;
    const std::string note = CatalogueAgeNote({}, CatalogueKind::Shared); // made before the stamp
    for (const std::string& told : {refusal, note})
        for (const char* said :
             {"toroxa-import --dsn", "replaces every row it holds",
              "what your team entered in it (parts, materials, AL/gap rows) is lost unless"})
            EXPECT_NE(told.find(said), std::string::npos) << said << "\nin: " << told;
}

} // namespace
} // namespace toroxa::test
