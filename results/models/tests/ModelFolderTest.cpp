#include "results/models/ModelFolder.h"
#include "model/ModelNames.h"
#include "results/models/SubcircuitWriter.h"
#include "results/models/tests/ModelFixtures.h"
#include "util/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include <csignal>
#include <ctime>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;

using test::CScratchFolder;
using test::FakeEnvironment;

TEST(ModelFolder, TempRootTakesTheFirstUsableVariable)
{
    CScratchFolder a, b, c, d;
    const std::string none = (a.Path() / "missing").string();
    const struct
    {
        std::map<std::string, std::string> env;
        fs::path expected;
    } cases[] = {
        {{{"TEMP", a.Path()}, {"TMP", b.Path()}, {"TEMPDIR", c.Path()}, {"TMPDIR", d.Path()}}, a.Path()},
        {{{"TMP", b.Path()}, {"TEMPDIR", c.Path()}, {"TMPDIR", d.Path()}}, b.Path()},
        {{{"TEMP", ""}, {"TMP", b.Path()}}, b.Path()},
        {{{"TEMP", none}, {"TEMPDIR", c.Path()}}, c.Path()},
        {{{"TMPDIR", d.Path()}}, d.Path()},
        {{{"TEMP", "c:\\Temp\\"}}, "/tmp"},
        {{}, "/tmp"},
    };
    for (const auto& c2 : cases)
        EXPECT_EQ(ResolveTempRoot(FakeEnvironment(c2.env)), c2.expected);
}

TEST(ModelFolder, UserFolderIsPrivateAndDocumentFoldersAreApart)
{
    CScratchFolder root;
    const auto env = FakeEnvironment({{"TEMP", root.Path()}});
    std::string error;
    const auto user = PrivateUserFolder(error, env);
    ASSERT_TRUE(user) << error;
    EXPECT_EQ(user->parent_path(), root.Path());
    struct stat st = {};
    ASSERT_EQ(::lstat(user->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto first = CModelFolder::Create(error, env);
    auto second = CModelFolder::Create(error, env);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(first->GetPath(), second->GetPath());
    EXPECT_EQ(first->GetPath().parent_path(), *user);
    ASSERT_TRUE(first->WriteModelFile("Untitled", "one", error)) << error;
    ASSERT_TRUE(second->WriteModelFile("Untitled", "two", error)) << error;
    EXPECT_EQ(first->ReadModelFile("Untitled", error).value_or(""), "one");
    EXPECT_EQ(second->ReadModelFile("Untitled", error).value_or(""), "two");
    ASSERT_EQ(::lstat(first->ModelFilePath("Untitled").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const fs::path gone = first->GetPath();
    first.reset();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(second->GetPath()));
}

// The document folders that killed runs left behind go when the next run
// makes its first document folder; the folders of live documents, of an
// earlier version changed within the day, and what is not a document folder
// stay.
TEST(ModelFolder, FoldersOfEndedRunsAreRemovedAtTheFirstDocument)
{
    CScratchFolder root;
    const auto env = FakeEnvironment({{"TEMP", root.Path()}});
    std::string error;
    const auto user = PrivateUserFolder(error, env);
    ASSERT_TRUE(user) << error;

    // A run that ended: its pid is free again.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // A live document of another process: this one's child, which holds its lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0)
    {
        std::string childError;
        const auto doc = CModelFolder::Create(childError, env);
        const std::string path = doc ? doc->GetPath().string() : std::string();
        if (::write(ready[1], path.c_str(), path.size() + 1) < 0)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char livePath[4096] = {};
    ASSERT_GT(::read(ready[0], livePath, sizeof livePath - 1), 1);

    const auto make = [&](const std::string& name, bool old)
    {
        fs::create_directories(*user / name / "inner");
        std::ofstream(*user / name / "x.lib") << "model";
        if (old)
        {
            const struct timeval times[2] = {{::time(nullptr) - 2 * 86400, 0},
                                             {::time(nullptr) - 2 * 86400, 0}};
            ::utimes((*user / name).c_str(), times);
        }
        return *user / name;
    };
    const fs::path killed = make("doc-" + std::to_string(ended) + "-abcdef", false);
    const fs::path earlierOld = make("doc-qwerty", true);
    const fs::path earlierRecent = make("doc-asdfgh", false);
    const fs::path other = make("keep-" + std::to_string(ended) + "-abcdef", true);

    auto doc = CModelFolder::Create(error, env);
    ASSERT_TRUE(doc) << error;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(earlierOld));
    EXPECT_TRUE(fs::exists(earlierRecent));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(livePath)) << livePath;
    EXPECT_TRUE(fs::exists(doc->GetPath()));

    // Once the live run is killed, its folder is left over: the sweep takes it,
    // and never this process's open document.
    ::kill(live, SIGKILL);
    ASSERT_EQ(::waitpid(live, nullptr, 0), live);
    ::close(ready[0]);
    ::close(ready[1]);
    RemoveAbandonedModelFolders(*user);
    EXPECT_FALSE(fs::exists(livePath));
    EXPECT_TRUE(fs::exists(doc->GetPath()));
}

TEST(ModelFolder, WiderRightsAreNarrowedAndAForeignLinkIsNotUsed)
{
    CScratchFolder root;
    const auto env = FakeEnvironment({{"TEMP", root.Path()}});
    const fs::path expected = root.Path() / ("toroxa-" + std::to_string(::geteuid()));
    ASSERT_EQ(::mkdir(expected.c_str(), 0777), 0);
    ::chmod(expected.c_str(), 0777);
    std::string error;
    auto user = PrivateUserFolder(error, env);
    ASSERT_TRUE(user);
    EXPECT_EQ(*user, expected);
    struct stat st = {};
    ::lstat(expected.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted under the user's folder name is never followed.
    CScratchFolder elsewhere;
    fs::remove(expected);
    fs::create_directory_symlink(elsewhere.Path(), expected);
    user = PrivateUserFolder(error, env);
    ASSERT_TRUE(user);
    EXPECT_NE(*user, expected);
    EXPECT_EQ(user->parent_path(), root.Path());
    ::lstat(user->c_str(), &st);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// With the user's folder name taken, every document of a process shares the
// one folder the process made, and the folder is gone once the process ends.
TEST(ModelFolder, ATakenNameGivesOneFolderForTheProcessRemovedAtExit)
{
    CScratchFolder root, elsewhere;
    const auto env = FakeEnvironment({{"TEMP", root.Path()}});
    fs::create_directory_symlink(elsewhere.Path(), root.Path() / ("toroxa-" + std::to_string(::geteuid())));
    const auto otherFolders = [&root]
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(root.Path()))
            if (!entry.is_symlink())
                found.push_back(entry.path());
        return found;
    };

    int channel[2], proceed[2];
    ASSERT_EQ(::pipe(channel), 0);
    ASSERT_EQ(::pipe(proceed), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(channel[0]);
        ::close(proceed[1]);
        std::string error;
        int code = 0;
        {
            auto first = CModelFolder::Create(error, env);
            auto second = CModelFolder::Create(error, env);
            const auto user = PrivateUserFolder(error, env);
            if (!first || !second || !user)
                code = 2;
            else if (first->GetPath().parent_path() != *user || second->GetPath().parent_path() != *user)
                code = 3;
            else if (!first->WriteModelFile("M", "text", error))
                code = 4;
        }
        (void)!::write(channel[1], "x", 1);
        char go = 0;
        (void)!::read(proceed[0], &go, 1);
        std::exit(code); // a normal end of the program
    }
    ::close(channel[1]);
    ::close(proceed[0]);
    char done = 0;
    ASSERT_EQ(::read(channel[0], &done, 1), 1);
    ::close(channel[0]);
    EXPECT_EQ(otherFolders().size(), 1u); // one folder, however many documents
    (void)!::write(proceed[1], "x", 1);
    ::close(proceed[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(otherFolders().empty());
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

TEST(ModelFolder, LinksInTheDocumentFolderAreNeitherFollowedNorRead)
{
    CScratchFolder root, outside;
    std::string error;
    auto folder = CModelFolder::Create(error, FakeEnvironment({{"TEMP", root.Path()}}));
    ASSERT_TRUE(folder) << error;
    const fs::path victim = outside.Path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, folder->ModelFilePath("D1"));
    EXPECT_FALSE(folder->ReadModelFile("D1", error));
    EXPECT_FALSE(folder->ModelFileExists("D1"));
    ASSERT_TRUE(folder->WriteModelFile("D1", "model", error)) << error;
    EXPECT_EQ(test::ReadFileBytes(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(folder->ModelFilePath("D1")));
    EXPECT_EQ(folder->ReadModelFile("D1", error).value_or(""), "model");
}

// A refused name is told with the rule it breaks and the character that
// breaks it; control characters appear as \xNN, never as themselves.
TEST(ModelFolder, NamesThatCannotNameAFileAreRefusedWithTheRuleTheyBreak)
{
    CScratchFolder root;
    std::string error;
    auto folder = CModelFolder::Create(error, FakeEnvironment({{"TEMP", root.Path()}}));
    ASSERT_TRUE(folder);
    const std::string netlist =
        ", one of the characters \" ` < > % \\ ^ [ ] + $ , @ : ; / ! # ? = & * that a "
        "netlist or a path gives a meaning to";
    const std::string dot = "begins with \".\", which a netlist reads as a command";
    const struct
    {
        std::string name;
        std::string refusal; ///< empty: a valid name
    } cases[] = {
        {"", "the model name \"\" is empty"},
        {".", "the model name \".\" " + dot},
        {"..", "the model name \"..\" " + dot},
        {"../escape", "the model name \"../escape\" " + dot},
        {"a/b", "the model name \"a/b\" holds \"/\"" + netlist},
        {"with blank", "the model name \"with blank\" holds a blank"},
        {"semi;colon#", "the model name \"semi;colon#\" holds \";\"" + netlist},
        {"ctl\x01", "the model name \"ctl\\x01\" holds the control character \\x01"},
        {"tab\there", "the model name \"tab\\x09here\" holds the control character \\x09"},
        {"line\nbreak", "the model name \"line\\x0Abreak\" holds the control character \\x0A"},
        {"esc\x1B[31m", "the model name \"esc\\x1B[31m\" holds the control character \\x1B"},
        {"del\x7F", "the model name \"del\\x7F\" holds the control character \\x7F"},
        {"c1\xC2\x85@", "the model name \"c1\\xC2\\x85@\" holds the control character \\xC2\\x85"},
        {"caf\xE9", "the model name \"caf\\xE9\" holds bytes that are not UTF-8 (\\xE9)"},
        {"cut\xE2\x82", "the model name \"cut\\xE2\\x82\" holds bytes that are not UTF-8 (\\xE2)"},
        {std::string(201, 'x'),
         "the model name \"" + std::string(60, 'x') + "... (201 bytes)\" is 201 bytes long, more than 200"},
        {std::string(200, 'x'), ""},
        {"Untitled", ""},
        {"buck_Modified1", ""},
        {"tr-1.v2", ""},
        {"Übertrager", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(ModelNameRefusal(c.name), c.refusal);
        EXPECT_EQ(IsValidModelName(c.name), c.refusal.empty());
        error.clear();
        EXPECT_EQ(folder->WriteModelFile(c.name, "x", error), c.refusal.empty());
        if (!c.refusal.empty())
        {
            EXPECT_EQ(error, c.refusal);
        }
    }
    EXPECT_FALSE(fs::exists(root.Path() / "escape.lib"));
}

// The document folder goes with the program: a model file replaces the old
// one in one rename, but the write does not wait for the disk (a busy disk
// held a click that writes the models up for hundreds of milliseconds).
TEST(ModelFolder, AModelFileIsReplacedWholeWithoutWaitingForTheDisk)
{
    CScratchFolder root;
    std::string error;
    auto folder = CModelFolder::Create(error, FakeEnvironment({{"TEMP", root.Path()}}));
    ASSERT_TRUE(folder);
    ASSERT_TRUE(folder->WriteModelFile("L1", "old", error)) << error;
    std::vector<WriteStage> stages;
    SetWriteFaultHookForTesting(
        [&stages](WriteStage stage)
        {
            stages.push_back(stage);
            return false;
        });
    const bool written = folder->WriteModelFile("L1", "new", error);
    SetWriteFaultHookForTesting({});
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(stages, (std::vector<WriteStage>{WriteStage::Create, WriteStage::Write, WriteStage::Rename}));
    EXPECT_EQ(folder->ReadModelFile("L1", error), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder->GetPath()), fs::directory_iterator()), 1);
}

TEST(SubcircuitWriter, WritesIntoTheFolderAndRemovesStaleModelsOnRefusal)
{
    CScratchFolder root;
    std::string error;
    auto folder = CModelFolder::Create(error, FakeEnvironment({{"TEMP", root.Path()}}));
    ASSERT_TRUE(folder);
    const CSubcircuitWriter writer(*folder, [] { return test::FixedTime(); });
    CTransformerComponent fb1 = test::MakeFB1();
    SModelWriteResult result = writer.WriteFlybackSubcircuit(fb1);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, folder->ModelFilePath("FB1"));
    EXPECT_EQ(test::ReadFileBytes(result.path), FlybackSubcircuitText(fb1, test::FixedTime()).text);

    fb1.GetPrimaryWinding().SetTurns(-1);
    result = writer.WriteSubcircuit(kFlybackTransformer, fb1);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(folder->ModelFilePath("FB1"))); // the stale model is gone

    const CInductorComponent empty = test::MakeInductor("L0", -1, 0.0, 0.2, test::MakeECore());
    result = writer.WriteInductorSubcircuit(empty);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(fs::exists(result.path));
    EXPECT_EQ(fs::file_size(result.path), 0u);
}

TEST(SubcircuitWriter, AFailedWriteLeavesNoStaleModel)
{
    CScratchFolder root;
    std::string error;
    auto folder = CModelFolder::Create(error, FakeEnvironment({{"TEMP", root.Path()}}));
    ASSERT_TRUE(folder);
    const CSubcircuitWriter writer(*folder, [] { return test::FixedTime(); });
    ASSERT_TRUE(writer.WriteFlybackSubcircuit(test::MakeFB1()).ok);
    SetWriteFaultHookForTesting([](WriteStage stage) { return stage == WriteStage::Write; });
    const SModelWriteResult result = writer.WriteFlybackSubcircuit(test::MakeFB1());
    SetWriteFaultHookForTesting({});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(folder->ModelFilePath("FB1")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder->GetPath()), fs::directory_iterator()), 0);
}

} // namespace
} // namespace toroxa
