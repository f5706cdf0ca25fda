// toroxa-import --sqlite beside a user's catalogue and beside other runs:
// the old catalogue kept whole beside the new one, no replacement while a
// Toroxa program or an update has it, and two imports at once each on a
// working file of its own. The real tool runs in child processes.

#include "catalogue/CatalogueLock.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "catalogue/tests/RewriteFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

std::vector<std::string> Rows(const fs::path& file, const std::string& sql)
{
    CIDSQLDirect db;
    db.Connect(CConnectionTarget::SqliteFile(file, CConnectionTarget::Missing::Refuse));
    db.ExecuteQuery(sql);
    std::vector<std::string> rows;
    while (db.Fetch())
        rows.push_back(db.GetColumn(1));
    db.Disconnect();
    return rows;
}

void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One run of the tool, its output in files of the test's folder.
struct SRun
{
    pid_t pid = -1;
    fs::path out;
    fs::path err;

    int Finish() const
    {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

class ImportToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = (fs::temp_directory_path() / "toroxa-import-tool-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_root = folder;
        m_folder = m_root / "data";
        m_file = m_folder / "catalogue.db";
    }

    void TearDown() override { fs::remove_all(m_root); }

    // Starts toroxa-import --sqlite m_file; barrier, when set, is passed on
    // as the tool's test barrier ("<ready fd>:<go fd>"), and the child
    // closes the other ends (parentEnds).
    SRun Start(const std::string& barrier = "", const std::vector<int>& parentEnds = {}, int errPipe = -1)
    {
        SRun run;
        const std::string tag = std::to_string(m_runs++);
        run.out = m_root / ("out-" + tag);
        run.err = m_root / ("err-" + tag);
        const std::string log = (m_root / ("import-" + tag + ".log")).string();
        run.pid = ::fork();
        if (run.pid == 0)
        {
            const int out = ::open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(errPipe >= 0 ? errPipe : err, 2);
            for (const int end : parentEnds)
                ::close(end);
            if (!barrier.empty())
                ::setenv("TOROXA_IMPORT_TEST_BARRIER", barrier.c_str(), 1);
            ::execl(TOROXA_IMPORT_TOOL, TOROXA_IMPORT_TOOL, "--data", TOROXA_CATALOGUE_DATA_DIR, "--log",
                    log.c_str(), "--sqlite", m_file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return run;
    }

    // A catalogue made by the tool, with a record the user entered.
    void MakeUsersCatalogue()
    {
        ASSERT_EQ(Start().Finish(), 0);
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file, CConnectionTarget::Missing::Refuse));
        db.ExecuteWrite("INSERT INTO vendor VALUES ('Own Cores Ltd', '', '', '', '', '', '')");
        db.Disconnect();
    }

    // The files of the catalogue's folder other than the catalogue and its lock file.
    std::vector<std::string> Others() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path() != m_file && entry.path() != CatalogueLockFile(m_file))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A child process writing vendors "W<n>" into the catalogue, one after
    // the other, each committed on its own, until stop exists: it tells
    // the parent on ready once the first is committed and names each one
    // it was told committed in the file committed.
    static pid_t StartWriter(const fs::path& catalogue, const fs::path& committed, const fs::path& stop,
                             int ready)
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(catalogue, CConnectionTarget::Missing::Refuse));
        std::ofstream told(committed);
        for (int n = 0; !fs::exists(stop); ++n)
        {
            const std::string name = "W" + std::to_string(n);
            try
            {
                db.ExecuteWrite("INSERT INTO vendor VALUES (?, '', '', '', '', '', '')", {name});
            }
            catch (const CDbException&)
            {
                continue; // refused busy: not committed
            }
            told << name << "\n" << std::flush;
            if (n == 0)
                (void)!::write(ready, "c", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::_exit(0);
    }

    // A child process, as another program, that opens the catalogue and
    // does work with it, then holds the connection as it is until the
    // parent lets it go (Release), and does then with it.
    struct SHolder
    {
        pid_t pid = -1;
        int go = -1;

        void Release()
        {
            ::close(go);
            ::waitpid(pid, nullptr, 0);
        }
    };

    SHolder StartHolder(const std::function<void(CIDSQLDirect&)>& work,
                        const std::function<void(CIDSQLDirect&)>& then = {}) const
    {
        std::array<int, 2> ready = {};
        std::array<int, 2> go = {};
        EXPECT_EQ(::pipe(ready.data()), 0);
        EXPECT_EQ(::pipe(go.data()), 0);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            ::close(ready[0]);
            ::close(go[1]);
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(m_file, CConnectionTarget::Missing::Refuse));
            work(db);
            (void)!::write(ready[1], "r", 1);
            char c = 0;
            (void)!::read(go[0], &c, 1);
            if (then)
                then(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the other program did not get to hold the catalogue";
        ::close(ready[0]);
        return {pid, go[1]};
    }

    std::string KeptCopy(const std::string& prefix) const
    {
        for (const std::string& name : Others())
            if (name.rfind(prefix, 0) == 0)
                return name;
        return {};
    }

    fs::path m_root;
    fs::path m_folder;
    fs::path m_file;
    int m_runs = 0;
};

const char* const kOwnVendor = "SELECT VendorName FROM vendor WHERE VendorName = 'Own Cores Ltd'";

// An import over the user's catalogue keeps the old file beside the new one,
// the user's records readable in it, private, and says where it is.
TEST_F(ImportToolTest, KeepsTheOldCatalogueBeside)
{
    MakeUsersCatalogue();
    const SRun run = Start();
    ASSERT_EQ(run.Finish(), 0) << FileBytes(run.err);

    const std::vector<std::string> others = Others();
    ASSERT_EQ(others.size(), 1u) << ::testing::PrintToString(others);
    EXPECT_EQ(others[0].rfind("catalogue.db.before-import-", 0), 0u) << others[0];
    const fs::path kept = m_folder / others[0];
    EXPECT_EQ(Rows(kept, kOwnVendor), std::vector<std::string>{"Own Cores Ltd"});
    EXPECT_EQ(Rows(kept, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    struct stat facts = {};
    ASSERT_EQ(::stat(kept.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);
    EXPECT_NE(FileBytes(run.out).find(kept.string()), std::string::npos) << FileBytes(run.out);
    // The new catalogue is the shipped one alone.
    EXPECT_EQ(Rows(m_file, kOwnVendor), std::vector<std::string>{});
}

// While a Toroxa program has the catalogue open, or an update works on it,
// the import refuses, naming the cause, and the file stays as it was.
TEST_F(ImportToolTest, RefusesWhileTheCatalogueIsTaken)
{
    struct SCase
    {
        const char* name;
        bool program; // else an update
        std::string says;
    };
    const SCase cases[] = {
        {"program open", true, "Toroxa has it open. Close Toroxa first"},
        {"update under way", false,
         "toroxa-update-catalogue (process " + std::to_string(::getpid()) +
             ") is rewriting it now. Wait until that one is done"},
    };
    MakeUsersCatalogue();
    const std::string before = FileBytes(m_file);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        const CCatalogueLock held =
            c.program ? CCatalogueLock::HoldOpen(m_file)
                      : CCatalogueLock::TakeForUpdate(m_file, CatalogueRewriter::Update, refusal, why);
        ASSERT_TRUE(held.Held()) << why;
        const SRun run = Start();
        EXPECT_EQ(run.Finish(), 1);
        EXPECT_NE(FileBytes(run.err).find(c.says), std::string::npos) << FileBytes(run.err);
        EXPECT_TRUE(FileBytes(m_file) == before) << "the catalogue was changed";
        EXPECT_EQ(Others(), std::vector<std::string>{});
    }
}

// Two imports started together: both are held once their catalogues are
// written, each on a working file of its own, then let go. Both end with a
// whole catalogue in place and nothing of theirs left beside it.
TEST_F(ImportToolTest, TwoImportsAtOnceKeepTheirOwnWorkingFiles)
{
    std::array<int, 2> ready = {};
    std::array<int, 2> go = {};
    ASSERT_EQ(::pipe(ready.data()), 0);
    ASSERT_EQ(::pipe(go.data()), 0);
    const std::string barrier = std::to_string(ready[1]) + ":" + std::to_string(go[0]);
    const SRun first = Start(barrier, {ready[0], go[1]});
    const SRun second = Start(barrier, {ready[0], go[1]});
    ::close(ready[1]);
    ::close(go[0]);

    char bytes[2] = {};
    std::size_t got = 0;
    while (got < 2)
    {
        const ssize_t n = ::read(ready[0], bytes + got, 2 - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(got, 2u) << "a run ended before it had written its catalogue";
    const std::vector<std::string> working = fs::exists(m_folder) ? Others() : std::vector<std::string>{};
    ::close(go[1]);
    ::close(ready[0]);
    const int firstStatus = first.Finish();
    const int secondStatus = second.Finish();

    EXPECT_EQ(working.size(), 2u) << ::testing::PrintToString(working);
    EXPECT_EQ(firstStatus, 0) << FileBytes(first.err);
    EXPECT_EQ(secondStatus, 0) << FileBytes(second.err);
    EXPECT_EQ(Rows(m_file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // As many rows as each run says it wrote.
    std::size_t rows = 0;
    for (const std::string& table :
         Rows(m_file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))
        rows += std::stoul(Rows(m_file, "SELECT COUNT(*) FROM \"" + table + "\"").at(0));
    for (const SRun* run : {&first, &second})
        EXPECT_NE(FileBytes(run->out).find("catalogue written: " + std::to_string(rows) + " rows"),
                  std::string::npos)
            << FileBytes(run->out);
    EXPECT_EQ(Others(), std::vector<std::string>{});
}

// An import beside a program that writes into the catalogue all the while:
// every row the writer was told committed is in the copy kept beside (it
// was there before the import took the catalogue) or in the new catalogue
// (it came after); none is lost.
TEST_F(ImportToolTest, AnImportBesideAWriterLosesNoCommittedRow)
{
    MakeUsersCatalogue();
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(run);
        for (const std::string& name : Others())
            fs::remove(m_folder / name);
        const fs::path committed = m_root / "committed";
        const fs::path stop = m_root / "stop";
        fs::remove(stop);
        std::array<int, 2> ready = {};
        ASSERT_EQ(::pipe(ready.data()), 0);
        const pid_t writer = StartWriter(m_file, committed, stop, ready[1]);
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the writer committed nothing";
        ::close(ready[0]);
        const SRun import = Start();
        const int status = import.Finish();
        Write(stop, "");
        int writerStatus = -1;
        ::waitpid(writer, &writerStatus, 0);
        ASSERT_EQ(status, 0) << FileBytes(import.err);

        const std::string kept = KeptCopy("catalogue.db.before-import-");
        ASSERT_FALSE(kept.empty()) << ::testing::PrintToString(Others());
        const std::string written = "SELECT VendorName FROM vendor WHERE VendorName LIKE 'W%'";
        std::vector<std::string> found = Rows(m_folder / kept, written);
        for (const std::string& name : Rows(m_file, written))
            found.push_back(name);
        std::istringstream told(FileBytes(committed));
        std::size_t rows = 0;
        for (std::string name; std::getline(told, name); ++rows)
            EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name << " was lost";
        EXPECT_GT(rows, 0u);
        EXPECT_EQ(Rows(m_file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
}

// A catalogue in write-ahead-log mode, held open by a program that has
// committed rows to its log: the import writes into that file, so the log
// stays with the file it belongs to, and the catalogue holds the import's
// rows alone, whole, while the program is open and after it closed.
TEST_F(ImportToolTest, AnImportOverALoggedCatalogueHeldOpenHoldsTheImportsRowsAlone)
{
    MakeUsersCatalogue();
    SHolder holder = StartHolder(
        [](CIDSQLDirect& db)
        {
            for (const char* setting : {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0"})
            {
                db.ExecuteQuery(setting);
                while (db.Fetch())
                {
                }
            }
            for (int n = 0; n < 50; ++n)
                db.ExecuteWrite("INSERT INTO vendor VALUES (?, '', '', '', '', '', '')",
                                {"Logged " + std::to_string(n)});
        });
    ASSERT_GT(fs::file_size(m_file.string() + "-wal"), 0u);
    const SRun run = Start();
    const int status = run.Finish();
    const char* const users =
        "SELECT COUNT(*) FROM vendor WHERE VendorName LIKE 'Logged %' OR VendorName = 'Own Cores Ltd'";
    ASSERT_EQ(status, 0) << FileBytes(run.err);
    const auto holdsTheImportsRowsAlone = [&]
    {
        EXPECT_EQ(Rows(m_file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(Rows(m_file, users), std::vector<std::string>{"0"});
    };
    {
        SCOPED_TRACE("while the program is open");
        holdsTheImportsRowsAlone();
    }
    holder.Release();
    {
        SCOPED_TRACE("after it closed");
        holdsTheImportsRowsAlone();
    }
    // The copy kept beside holds what the program had committed.
    const std::string kept = KeptCopy("catalogue.db.before-import-");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(Rows(m_folder / kept, users), std::vector<std::string>{"51"});
}

// A catalogue SQLite cannot read is named as the update names it; its bytes
// are kept beside as said, and a new catalogue is written in its place.
TEST_F(ImportToolTest, ADamagedCatalogueIsKeptBesideAndANewOneWritten)
{
    MakeUsersCatalogue();
    const std::string whole = FileBytes(m_file);
    for (const SDamagedCatalogue& c : DamagedCatalogues())
    {
        SCOPED_TRACE(c.name);
        for (const std::string& name : Others())
            fs::remove(m_folder / name);
        const std::string damaged = c.damage(whole);
        Write(m_file, damaged);
        const SRun run = Start();
        ASSERT_EQ(run.Finish(), 0) << FileBytes(run.err);
        const std::string said = FileBytes(run.out);
        EXPECT_NE(said.find("\"" + m_file.string() +
                            "\" was replaced: it cannot be read as a catalogue: it " + c.told),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("the new catalogue was written in its place"), std::string::npos) << said;
        const std::string kept = KeptCopy("catalogue.db.damaged-");
        if (damaged.empty())
            EXPECT_EQ(Others(), std::vector<std::string>{});
        else
        {
            ASSERT_EQ(Others(), std::vector<std::string>{kept});
            EXPECT_NE(said.find("It is kept as " + (m_folder / kept).string()), std::string::npos) << said;
            EXPECT_TRUE(FileBytes(m_folder / kept) == damaged) << "the damaged bytes were not kept";
        }
        EXPECT_EQ(Rows(m_file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(Rows(m_file, kOwnVendor), std::vector<std::string>{});
    }
}

// The working files killed runs of either tool left are removed by the next
// import; those of a run still alive stay.
TEST_F(ImportToolTest, LeftoversOfEndedRunsOfEitherToolGoALiveRunsStay)
{
    MakeUsersCatalogue();
    const std::vector<std::string> ended = RewriteWorkingFiles(EndedProcess());
    std::vector<std::string> alive = RewriteWorkingFiles(::getpid());
    for (const std::vector<std::string>& names : {ended, alive})
        for (const std::string& name : names)
            Write(m_folder / name, "left by a run");
    const SRun run = Start();
    ASSERT_EQ(run.Finish(), 0) << FileBytes(run.err);
    alive.push_back(KeptCopy("catalogue.db.before-import-"));
    std::sort(alive.begin(), alive.end());
    EXPECT_EQ(Others(), alive);
}

// An import that meets another program's write under way says, before it
// waits, that it waits; once the write is done it goes through, and the
// write is in the copy kept beside.
TEST_F(ImportToolTest, AnImportThatMeetsALockSaysItWaits)
{
    MakeUsersCatalogue();
    SHolder writer = StartHolder(
        [](CIDSQLDirect& db)
        {
            db.BeginTransaction();
            db.ExecuteWrite("INSERT INTO vendor VALUES ('Held', '', '', '', '', '', '')");
        },
        [](CIDSQLDirect& db) { db.Commit(); });
    std::array<int, 2> err = {};
    ASSERT_EQ(::pipe(err.data()), 0);
    const SRun run = Start("", {err[0], writer.go}, err[1]);
    ::close(err[1]);
    const std::string waiting = "toroxa-import: waiting for another program's lock on " + m_file.string();
    std::string said = ReadUntil(err[0], waiting);
    writer.Release();
    said += ReadUntil(err[0], "\x04");
    ::close(err[0]);
    ASSERT_EQ(run.Finish(), 0) << said;
    EXPECT_NE(said.find(waiting + " (up to "), std::string::npos) << said;
    EXPECT_EQ(Rows(m_folder / KeptCopy("catalogue.db.before-import-"),
                   "SELECT VendorName FROM vendor WHERE VendorName = 'Held'"),
              std::vector<std::string>{"Held"});
}

} // namespace
} // namespace toroxa::test
