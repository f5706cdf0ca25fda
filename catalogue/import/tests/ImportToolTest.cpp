// toroxa-import --sqlite beside a user's catalogue and beside other runs:
// the old catalogue kept whole beside the new one, no replacement while a
// Toroxa program or an update has it, and two imports at once each on a
// working file of its own. The real tool runs in child processes.

#include "catalogue/CatalogueLock.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include "catalogue/odbc/tests/OdbcTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
    SRun Start(const std::string& barrier = "", const std::vector<int>& parentEnds = {})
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
            ::dup2(err, 2);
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

} // namespace
} // namespace toroxa::test
