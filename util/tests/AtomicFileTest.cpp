#include "util/AtomicFile.h"
#include "framework/tests/TestSupport.h"
#include "util/FileSizeSignal.h"
#include "util/tests/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test
{
protected:
    void TearDown() override { SetWriteFaultHookForTesting({}); }
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    test::CTempFolder m_scratch;
    const fs::path m_folder = m_scratch.Path();
};

TEST_F(AtomicFile, WritesAndReplacesKeepingThePermissionBits)
{
    const fs::path target = m_folder / "a.frx";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, std::string("one\0two", 7), error)) << error;
    EXPECT_EQ(test::ReadText(target), std::string("one\0two", 7));
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(target, "second", error)) << error;
    EXPECT_EQ(test::ReadText(target), "second");
    struct stat st = {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFile, AFailureAtAnyStageLeavesTheOldFileWhole)
{
    const fs::path target = m_folder / "project.frx";
    const std::string old(10000, 'o');
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, old, error));
    for (const WriteStage failing :
         {WriteStage::Create, WriteStage::Write, WriteStage::Sync, WriteStage::Rename})
    {
        SCOPED_TRACE(static_cast<int>(failing));
        SetWriteFaultHookForTesting([failing](WriteStage stage) { return stage == failing; });
        error.clear();
        EXPECT_FALSE(WriteFileAtomically(target, std::string(20000, 'n'), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(test::ReadText(target), old);
        EXPECT_EQ(EntryCount(), 1u); // no temporary file left behind
    }
}

TEST_F(AtomicFile, ALinkedTargetIsWrittenThroughTheLink)
{
    fs::create_directory(m_folder / "real");
    const fs::path real = m_folder / "real" / "p.frx";
    std::ofstream(real) << "old";
    const fs::path link = m_folder / "link.frx";
    fs::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadText(real), "new");
}

// In a shared sticky folder (mode 1777, as /tmp) a link that another user
// planted under the name being saved is never followed: the file it points
// at stays as it was, and the error names the file. A link of the user or
// of the folder's owner is followed as before.
TEST_F(AtomicFile, ALinkAnotherUserPlantedInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a link as another user needs root";
    constexpr uid_t kOtherUser = 65534; // nobody
    const fs::path shared = m_folder / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path victim = m_folder / "victim.txt";
    std::ofstream(victim) << "the victim's own file";
    const auto plant = [&](const fs::path& link, const fs::path& to, uid_t owner)
    {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    };

    plant(shared / "p.frx", victim, kOtherUser);
    // A chain: the user's own link leads to the planted one.
    plant(m_folder / "mine.frx", shared / "p.frx", ::geteuid());
    for (const fs::path& target : {shared / "p.frx", m_folder / "mine.frx"})
    {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(target, "the project", error)) << target;
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
        EXPECT_EQ(test::ReadText(victim), "the victim's own file");
        EXPECT_TRUE(fs::is_symlink(shared / "p.frx"));
    }

    // A sticky folder another user made inside the shared one (the scratch
    // folder lies in /tmp) is theirs, and so are its links: only the owner
    // of the outermost shared folder is trusted below it.
    const fs::path owned = m_folder / "owned";
    fs::create_directory(owned);
    ASSERT_EQ(::chmod(owned.c_str(), 01777), 0);
    ASSERT_EQ(::chown(owned.c_str(), kOtherUser, kOtherUser), 0);
    plant(owned / "q.frx", victim, kOtherUser);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(owned / "q.frx", "through the owner's link", error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
    EXPECT_EQ(test::ReadText(victim), "the victim's own file");
}

// Links in the folders of a saved path, planted below a shared sticky
// folder (mode 1777) by another user, are refused by the writer itself: the
// kernel is never left to follow them, so the rows hold whatever
// fs.protected_symlinks says (the kernel's refusal would be a bare EACCES,
// never an error naming the link). The scratch folder lies outside any
// sticky folder (not in /tmp) so that each row decides where one is.
TEST(AtomicFileLinks, AFolderLinkIsFollowedBelowASharedFolderOnlyWhenItsOwnerMayBeTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting links as another user needs root";
    constexpr uid_t kOther = 4242;       // plants the links
    constexpr uid_t kFolderOwner = 4243; // owns the shared folder
    std::string pattern = "/toroxa-links-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    struct SRemove
    {
        fs::path path;
        ~SRemove()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remove{root};
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const auto folder = [&](const fs::path& path, mode_t mode, uid_t owner)
    {
        fs::create_directory(path);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    };
    const auto plant = [&](const fs::path& link, const fs::path& to, uid_t owner)
    {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    };
    const fs::path victim = root / "victim"; // the saving user's own folder
    const fs::path shared = root / "shared";
    folder(victim, 0755, 0);
    folder(shared, 01777, kFolderOwner);
    folder(shared / "theirs", 0755, kOther);
    folder(root / "open", 0777, 0);
    plant(shared / "planted", victim, kOther);
    plant(shared / "mine", victim, 0);
    plant(shared / "owners", victim, kFolderOwner);
    plant(shared / "p.frx", victim / "p.frx", kOther);
    plant(shared / "theirs" / "deeper", victim, kOther);
    plant(root / "open" / "planted", victim, kOther);
    plant(root / "alias", shared, kOther);
    // Another user's own folders below the shared one: a sticky one (1777)
    // in a folder of theirs, and one right in the shared folder, each with a
    // link to the victim's folder and one to the victim's file.
    folder(shared / "x", 0755, kOther);
    folder(shared / "x" / "theirs", 01777, kOther);
    folder(shared / "sticky", 01777, kOther);
    for (const fs::path& theirs : {shared / "x" / "theirs", shared / "sticky"})
    {
        plant(theirs / "proj", victim, kOther);
        plant(theirs / "p.frx", victim / "p.frx", kOther);
    }

    struct SRow
    {
        const char* what;
        fs::path target;
        fs::path refusedLink; // empty: the save goes through to the victim's file
    };
    const std::vector<SRow> rows = {
        {"another user's folder link in a 1777 folder", shared / "planted" / "p.frx", shared / "planted"},
        {"the saver's own folder link there", shared / "mine" / "p.frx", {}},
        {"a folder link of the sticky folder's owner", shared / "owners" / "p.frx", {}},
        {"another user's link to the file itself", shared / "p.frx", shared / "p.frx"},
        {"another user's link in their folder below the 1777 folder", shared / "theirs" / "deeper" / "p.frx",
         shared / "theirs" / "deeper"},
        {"another user's link in a world-writable folder without the sticky bit",
         root / "open" / "planted" / "p.frx",
         {}},
        {"another user's link above the 1777 folder, then the saver's own",
         root / "alias" / "mine" / "p.frx",
         {}},
        {"another user's folder link in their own 1777 folder inside the shared one",
         shared / "x" / "theirs" / "proj" / "p.frx", shared / "x" / "theirs" / "proj"},
        {"another user's link to the file in their own 1777 folder inside the shared one",
         shared / "x" / "theirs" / "p.frx", shared / "x" / "theirs" / "p.frx"},
        {"another user's folder link in their 1777 folder right in the shared one",
         shared / "sticky" / "proj" / "p.frx", shared / "sticky" / "proj"},
        {"another user's link to the file in their 1777 folder right in the shared one",
         shared / "sticky" / "p.frx", shared / "sticky" / "p.frx"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::ofstream(victim / "p.frx") << "old";
        std::string error;
        const bool saved = WriteFileAtomically(row.target, "new", error);
        if (row.refusedLink.empty())
        {
            EXPECT_TRUE(saved) << error;
            EXPECT_EQ(test::ReadText(victim / "p.frx"), "new");
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(test::ReadText(victim / "p.frx"), "old");
        EXPECT_NE(error.find("link " + row.refusedLink.string() + " "), std::string::npos) << error;
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
        EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
        // A folder opened to write into follows the same rule.
        if (row.refusedLink != row.target)
        {
            error.clear();
            EXPECT_EQ(OpenFolderForWriting(row.target.parent_path(), error), -1);
            EXPECT_NE(error.find(row.refusedLink.string()), std::string::npos) << error;
        }
    }
}

// A save killed between writing its temporary file and the rename leaves
// the file behind. While its writer lives, other saves of the same file
// leave it alone; once the writer is gone, the file tells that the save
// was cut short, and the next save removes it, and nothing that belongs to
// another file or is not such a leftover.
TEST_F(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeftBehind)
{
    const fs::path target = m_folder / "project.frx";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "first", error)) << error;
    const std::vector<std::string> kept = {".other.frx.tmp-1-abcdefgh", ".project.frx.tmp-1-abcdefgh",
                                           ".project.frx.tmp-x-abcdefgh", ".project.frx.tmp-1-short",
                                           "project.frx.tmp-1-abcdefgh"};
    for (const std::string& name : kept)
        std::ofstream(m_folder / name) << "not ours to remove";
    const auto leftovers = [this, &kept]
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".project.frx.tmp-", 0) == 0 &&
                std::find(kept.begin(), kept.end(), name) == kept.end())
                names.push_back(name);
        }
        return names;
    };

    // A writer that stops just before its rename, until it is killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
    {
        ::close(ready[0]);
        SetWriteFaultHookForTesting(
            [&ready](WriteStage stage)
            {
                if (stage == WriteStage::Rename)
                {
                    (void)!::write(ready[1], "r", 1);
                    for (;;)
                        ::pause();
                }
                return false;
            });
        std::string childError;
        WriteFileAtomically(target, "never renamed", childError);
        ::_exit(1);
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(leftovers().size(), 1u);
    EXPECT_FALSE(SaveWasCutShort(target)) << "a save in progress is not cut short";

    ASSERT_TRUE(WriteFileAtomically(target, "second", error)) << error;
    EXPECT_EQ(leftovers().size(), 1u) << "a live writer's file was removed";

    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::ReadText(target), "second");
    EXPECT_EQ(leftovers().size(), 1u);
    EXPECT_TRUE(SaveWasCutShort(target));

    ASSERT_TRUE(WriteFileAtomically(target, "third", error)) << error;
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(SaveWasCutShort(target));
    EXPECT_EQ(test::ReadText(target), "third");
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(m_folder / name)) << name;
}

// A save never replaces what is not a regular file: a device node, a named
// pipe, a socket or a folder under the target's name (or at the end of the
// user's own link) is refused before anything is written, with an error
// that names it, and stays what it was.
TEST_F(AtomicFile, ATargetThatIsNotARegularFileIsRefusedBeforeAnythingIsWritten)
{
    const fs::path fifo = m_folder / "pipe.frx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = m_folder / "socket.frx";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const fs::path folder = m_folder / "folder.frx";
    fs::create_directory(folder);
    const fs::path link = m_folder / "link.frx"; // the user's own link to the pipe
    fs::create_symlink(fifo, link);
    struct SRow
    {
        fs::path target;
        fs::path node; // what must stay as it is
        const char* kind;
    };
    std::vector<SRow> rows = {
        {fifo, fifo, "a named pipe"},
        {socketPath, socketPath, "a socket"},
        {folder, folder, "a folder"},
        {link, fifo, "a named pipe"},
    };
    // A device node as /dev/null is (character device 1,3), made here.
    const fs::path device = m_folder / "null.frx";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
        rows.push_back({device, device, "a device"});
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.target.string());
        struct stat before = {};
        ASSERT_EQ(::lstat(row.node.c_str(), &before), 0);
        const std::size_t entries = EntryCount();
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(row.target, "the project", error));
        EXPECT_NE(error.find(row.node.string() + " is not a regular file"), std::string::npos) << error;
        EXPECT_NE(error.find(row.kind), std::string::npos) << error;
        struct stat after = {};
        ASSERT_EQ(::lstat(row.node.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(EntryCount(), entries); // no temporary file either
        // The same inside an open folder.
        const int folderFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folderFd, 0);
        error.clear();
        EXPECT_FALSE(WriteFileAtomicallyAt(folderFd, row.node.filename().string(), "x", 0600, error));
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
        ::close(folderFd);
        ASSERT_EQ(::lstat(row.node.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    ::close(sock);
}

// With SIGXFSZ ignored (as every program of the tree does at its start), a
// save past the file size limit fails with EFBIG and says so; the old file
// stays whole and the process lives on. The save runs in a child whose
// files may not grow past 4 KiB.
TEST_F(AtomicFile, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    const fs::path target = m_folder / "big.frx";
    const std::string old(1000, 'o');
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, old, error)) << error;
    const test::SChildOutcome child = test::RunInChild(
        [&target](std::string& said)
        {
            IgnoreFileSizeSignal();
            const rlimit limit{4096, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return WriteFileAtomically(target, std::string(20000, 'n'), said) ? 1 : 0;
        });
    ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
    EXPECT_EQ(child.status, 0) << "the save did not fail";
    EXPECT_NE(child.said.find(target.string()), std::string::npos) << child.said;
    EXPECT_NE(child.said.find("file size limit"), std::string::npos) << child.said;
    EXPECT_EQ(test::ReadText(target), old);
    EXPECT_EQ(EntryCount(), 1u);
}

// A folder the user may write into and search but not list (mode 0333) is
// saved into as any other: the writer never needs to read it. Run as
// another user (root reads every folder).
TEST(AtomicFileFolders, AWriteAndSearchOnlyFolderIsSavedInto)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as another user needs root";
    constexpr uid_t kUser = 4244;
    const test::COpenScratch root;
    ASSERT_FALSE(root.Path().empty());
    const fs::path drop = root.Path() / "drop";
    fs::create_directory(drop);
    std::ofstream(drop / "old.frx") << "old";
    ASSERT_EQ(::chown(drop.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chown((drop / "old.frx").c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(drop.c_str(), 0333), 0);
    const test::SChildOutcome child = test::RunInChild(
        [&drop](std::string& said)
        {
            return (WriteFileAtomically(drop / "new.frx", "new", said) ? 0 : 1) |
                   (WriteFileAtomically(drop / "old.frx", "replaced", said) ? 0 : 2);
        },
        kUser);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0) << "1: a new file, 2: a file replaced: " << child.said;
    EXPECT_EQ(test::ReadText(drop / "new.frx"), "new");
    EXPECT_EQ(test::ReadText(drop / "old.frx"), "replaced");
}

// A reader stops soon after a limit (a file over it is told by its size, not
// read whole) and hands back a failed read's errno.
TEST_F(AtomicFile, ReadToEndStopsPastItsLimitAndTellsAFailedRead)
{
    const fs::path file = m_folder / "big.bin";
    const std::string bytes(300'000, 'x');
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, bytes, error)) << error;
    for (const std::size_t most : {std::string::npos, std::size_t{100'000}})
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string read = "head:";
        EXPECT_EQ(ReadToEnd(fd, read, most), 0);
        ::close(fd);
        if (most == std::string::npos)
            EXPECT_EQ(read, "head:" + bytes);
        else
            EXPECT_TRUE(read.size() > most && read.size() < bytes.size()) << read.size();
    }
    const int folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string read;
    EXPECT_EQ(ReadToEnd(folder, read), EISDIR);
    ::close(folder);
}

// A commit that may replace only the user's own file leaves another user's
// file whole, also one made after the new contents were prepared, and a
// move aside never takes it; the user's own file is replaced. Run as root,
// whom the kernel lets replace anything.
TEST_F(AtomicFile, AnotherUsersFileIsNeverReplacedNorMovedWhereOnlyTheUsersOwnMayBe)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    const fs::path theirs = m_folder / "theirs.lib";
    const fs::path ours = m_folder / "ours.lib";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(ours, "old", error)) << error;
    const auto ownersFile = [&] // made after the prepare, as another user would
    {
        std::ofstream(theirs, std::ios::binary) << "their own file";
        return ::chown(theirs.c_str(), 65534, 65534) == 0;
    };
    for (const bool madeBefore : {true, false})
    {
        SCOPED_TRACE(madeBefore ? "there before the prepare" : "made after the prepare");
        fs::remove(theirs);
        ASSERT_TRUE(!madeBefore || ownersFile());
        const std::unique_ptr<CPreparedFile> prepared = PrepareFileAtomically(theirs, "new", error);
        ASSERT_TRUE(prepared) << error;
        ASSERT_TRUE(madeBefore || ownersFile());
        EXPECT_FALSE(prepared->Commit(error, CPreparedFile::Replace::UsersOwn));
        EXPECT_EQ(test::ReadText(theirs), "their own file");
        EXPECT_FALSE(MoveAside(theirs, error));
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
        EXPECT_EQ(test::ReadText(theirs), "their own file");
        EXPECT_EQ(EntryCount(), 2u); // no temporary file left
    }
    const std::unique_ptr<CPreparedFile> prepared = PrepareFileAtomically(ours, "new", error);
    ASSERT_TRUE(prepared && prepared->Commit(error, CPreparedFile::Replace::UsersOwn)) << error;
    EXPECT_EQ(test::ReadText(ours), "new");
}

TEST_F(AtomicFile, AMissingFolderIsAnError)
{
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(m_folder / "no" / "such.frx", "x", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace toroxa
