#include "util/AtomicFile.h"
#include "util/AtomicFileWalk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <signal.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{

using file_walk::ErrnoText;
using file_walk::NonRegularKind;
using file_walk::OpenTargetFolder;

namespace
{

std::mutex g_hookMutex;
WriteFaultHook g_hook;

bool FaultAt(WriteStage stage)
{
    std::lock_guard lock(g_hookMutex);
    return g_hook && g_hook(stage);
}

// The refusal of a target that exists and is not a regular file: a save
// would replace a device node, a pipe or a socket with a regular file.
std::string NotRegularText(const std::string& shown, mode_t mode)
{
    return shown + " is not a regular file (it is " + NonRegularKind(mode) +
           "): nothing was written; save under another name";
}

// Temporary files are named ".<name>.tmp-<pid>-<8 letters>": hidden, tied
// to the file they replace and to the process writing them, so that the
// next save of the same file can tell a leftover of a killed save from a
// save still in progress.
std::string TemporaryPrefix(const std::string& name)
{
    // Keep the whole name within the usual 255-byte limit.
    const std::string stem = name.size() > 200 ? name.substr(0, 200) : name;
    return "." + stem + ".tmp-";
}

constexpr std::size_t kSuffixLength = 8;

std::string TemporaryName(const std::string& name)
{
    static std::atomic<unsigned long> counter{0};
    static const unsigned long seed = std::random_device{}();
    const unsigned long n = seed + counter.fetch_add(1) * 2654435761UL;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    unsigned long v = n ^ static_cast<unsigned long>(getpid());
    for (std::size_t i = 0; i < kSuffixLength; ++i)
    {
        suffix.push_back(digits[v % 36]);
        v /= 36;
    }
    return TemporaryPrefix(name) + std::to_string(::getpid()) + "-" + suffix;
}

// The temporary files this process is writing right now.
std::mutex g_inFlightMutex;
std::set<std::string> g_inFlight;

void MarkInFlight(const std::string& temp, bool on)
{
    std::lock_guard lock(g_inFlightMutex);
    if (on)
        g_inFlight.insert(temp);
    else
        g_inFlight.erase(temp);
}

// The writer's process id of a temporary file of name, or 0 when entry is
// not one.
pid_t WriterOf(std::string_view entry, const std::string& prefix)
{
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix)
        return 0;
    std::string_view rest = entry.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != kSuffixLength)
        return 0;
    long long pid = 0;
    for (const char c : rest.substr(0, dash))
    {
        if (c < '0' || c > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : rest.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return 0;
    return static_cast<pid_t>(pid);
}

// True when no process is writing the temporary file any more: its writer
// has ended, or it is this process and the file is not one of its writes
// in progress.
bool IsLeftOver(pid_t writer, const std::string& entry)
{
    if (writer == ::getpid())
    {
        std::lock_guard lock(g_inFlightMutex);
        return g_inFlight.count(entry) == 0;
    }
    return ::kill(writer, 0) != 0 && errno == ESRCH;
}

// The temporary files of name that saves killed before their rename left
// in the folder: regular files of this user only.
std::vector<std::string> LeftOvers(int folderFd, const std::string& name)
{
    std::vector<std::string> stale;
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return stale;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr)
    {
        ::close(listFd);
        return stale;
    }
    const std::string prefix = TemporaryPrefix(name);
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string entryName = entry->d_name;
        const pid_t writer = WriterOf(entryName, prefix);
        if (writer <= 0 || !IsLeftOver(writer, entryName))
            continue;
        struct stat st = {};
        if (::fstatat(folderFd, entryName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            stale.push_back(entryName);
    }
    ::closedir(dir);
    return stale;
}

// Removes what LeftOvers finds.
void RemoveLeftOvers(int folderFd, const std::string& name)
{
    for (const std::string& entryName : LeftOvers(folderFd, name))
        ::unlinkat(folderFd, entryName.c_str(), 0);
}

bool WriteAll(int fd, std::string_view bytes, std::string& error)
{
    const std::size_t half = bytes.size() / 2;
    std::size_t done = 0;
    bool checked = false;
    while (done < bytes.size() || !checked)
    {
        if (!checked && done >= half)
        {
            checked = true;
            if (FaultAt(WriteStage::Write))
            {
                error = ErrnoText("write", EIO);
                return false;
            }
            continue;
        }
        const std::size_t limit = checked ? bytes.size() : half;
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            error = errno == EFBIG ? ErrnoText("write: the file would pass the file size limit set for this "
                                               "program (ulimit -f)",
                                               errno)
                                   : ErrnoText("write", errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void SetWriteFaultHookForTesting(WriteFaultHook hook)
{
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

namespace
{

// Renames temp to name in the folder; without replace an existing name is
// left alone and the call fails with EEXIST.
int RenameInto(int folderFd, const std::string& temp, const std::string& name, bool replace)
{
    if (replace)
        return ::renameat(folderFd, temp.c_str(), folderFd, name.c_str());
    if (::renameat2(folderFd, temp.c_str(), folderFd, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a second link fails on an existing name.
    if (::linkat(folderFd, temp.c_str(), folderFd, name.c_str(), 0) != 0)
        return -1;
    ::unlinkat(folderFd, temp.c_str(), 0);
    return 0;
}

// Writes bytes to a new temporary file beside name and flushes it as asked;
// temp is its name. On failure nothing is left.
bool PrepareAt(int folderFd, const std::string& name, std::string_view bytes, unsigned newFileMode,
               std::string& temp, std::string& error, Flush flush = Flush::ToDisk)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    {
        error = "not a plain file name: " + name;
        return false;
    }
    // Keep the permission bits of a regular file being replaced.
    mode_t mode = static_cast<mode_t>(newFileMode);
    bool keepMode = false;
    struct stat old = {};
    if (::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (!NonRegularKind(old.st_mode).empty())
        {
            error = NotRegularText("\"" + name + "\"", old.st_mode);
            return false;
        }
        if (S_ISREG(old.st_mode))
        {
            mode = old.st_mode & 07777;
            keepMode = true;
        }
    }

    RemoveLeftOvers(folderFd, name);

    int fd = -1;
    if (!FaultAt(WriteStage::Create))
    {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
        {
            temp = TemporaryName(name);
            MarkInFlight(temp, true); // before it exists, so no other save takes it for a leftover
            fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0)
            {
                const int err = errno;
                MarkInFlight(temp, false);
                errno = err;
                if (err != EEXIST)
                    break;
            }
        }
        if (fd < 0)
            error = ErrnoText("create", errno);
    }
    else
        error = ErrnoText("create", EACCES);
    if (fd < 0)
        return false;

    bool ok = true;
    if (keepMode && ::fchmod(fd, mode) != 0)
    {
        error = ErrnoText("chmod", errno);
        ok = false;
    }
    ok = ok && WriteAll(fd, bytes, error);
    const bool sync = ok && flush == Flush::ToDisk;
    if (sync && FaultAt(WriteStage::Sync))
    {
        error = ErrnoText("sync", EIO);
        ok = false;
    }
    else if (sync && ::fsync(fd) != 0)
    {
        error = ErrnoText("sync", errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok)
    {
        error = ErrnoText("close", errno);
        ok = false;
    }
    if (!ok)
    {
        ::unlinkat(folderFd, temp.c_str(), 0);
        MarkInFlight(temp, false);
    }
    return ok;
}

// Gives the prepared temporary file its name; on failure it is removed.
bool CommitAt(int folderFd, const std::string& name, const std::string& temp, bool replace,
              std::string& error, bool* existed, Flush flush = Flush::ToDisk)
{
    bool ok = true;
    if (FaultAt(WriteStage::Rename))
    {
        error = ErrnoText("rename", EIO);
        ok = false;
    }
    else if (RenameInto(folderFd, temp, name, replace) != 0)
    {
        if (existed)
            *existed = errno == EEXIST;
        error =
            errno == EEXIST && !replace ? std::string("the file exists already") : ErrnoText("rename", errno);
        ok = false;
    }
    if (!ok)
        ::unlinkat(folderFd, temp.c_str(), 0);
    MarkInFlight(temp, false);
    if (ok && flush == Flush::ToDisk)
        ::fsync(folderFd);
    return ok;
}

bool WriteAt(int folderFd, const std::string& name, std::string_view bytes, unsigned newFileMode,
             bool replace, std::string& error, bool* existed, Flush flush = Flush::ToDisk)
{
    std::string temp;
    return PrepareAt(folderFd, name, bytes, newFileMode, temp, error, flush) &&
           CommitAt(folderFd, name, temp, replace, error, existed, flush);
}

} // namespace

bool WriteFileAtomicallyAt(int folderFd, const std::string& name, std::string_view bytes,
                           unsigned newFileMode, std::string& error, Flush flush)
{
    return WriteAt(folderFd, name, bytes, newFileMode, true, error, nullptr, flush);
}

bool CreateFileAtomicallyAt(int folderFd, const std::string& name, std::string_view bytes,
                            unsigned newFileMode, std::string& error, bool& existed)
{
    existed = false;
    struct stat st = {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    {
        existed = true;
        error = "the file exists already";
        return false;
    }
    return WriteAt(folderFd, name, bytes, newFileMode, false, error, &existed);
}

std::optional<SFileAside> MoveAside(const std::filesystem::path& target, std::string& error)
{
    int folderFd = -1;
    std::string name;
    std::filesystem::path folder;
    if (!OpenTargetFolder(target, folderFd, name, error, &folder))
    {
        error = target.string() + ": " + error;
        return std::nullopt;
    }
    struct stat st = {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(folderFd);
        error.clear();
        return std::nullopt; // nothing to set aside
    }
    if (st.st_uid != ::geteuid())
    {
        ::close(folderFd);
        error = target.string() + ": the file belongs to another user and was not moved";
        return std::nullopt;
    }
    std::string temp;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt)
    {
        temp = TemporaryName(name);
        err = ::renameat2(folderFd, name.c_str(), folderFd, temp.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        if (err == EINVAL || err == ENOSYS)
            err = ::linkat(folderFd, name.c_str(), folderFd, temp.c_str(), 0) == 0 &&
                          ::unlinkat(folderFd, name.c_str(), 0) == 0
                      ? 0
                      : errno;
    }
    ::close(folderFd);
    if (err != 0)
    {
        error = target.string() + ": " + ErrnoText("rename", err);
        return std::nullopt;
    }
    return SFileAside{folder, name, temp};
}

bool SaveWasCutShort(const std::filesystem::path& target)
{
    int folderFd = -1;
    std::string name;
    std::string error;
    if (!OpenTargetFolder(target, folderFd, name, error))
        return false;
    const bool cut = !LeftOvers(folderFd, name).empty();
    ::close(folderFd);
    return cut;
}

void RemoveLeftOverTemporaries(const std::filesystem::path& target)
{
    int folderFd = -1;
    std::string name;
    std::string error;
    if (!OpenTargetFolder(target, folderFd, name, error))
        return;
    RemoveLeftOvers(folderFd, name);
    ::close(folderFd);
}

void Discard(const SFileAside& aside)
{
    std::string error;
    const int folderFd = OpenFolderForWriting(aside.folder, error);
    if (folderFd < 0)
        return;
    ::unlinkat(folderFd, aside.temp.c_str(), 0);
    ::close(folderFd);
}

bool PutBack(const SFileAside& aside)
{
    std::string error;
    const int folderFd = OpenFolderForWriting(aside.folder, error);
    if (folderFd < 0)
        return false;
    const bool ok = RenameInto(folderFd, aside.temp, aside.name, false) == 0;
    ::close(folderFd);
    return ok;
}

CPreparedFile::~CPreparedFile()
{
    if (!m_done)
    {
        ::unlinkat(m_folderFd, m_temp.c_str(), 0);
        MarkInFlight(m_temp, false);
    }
    ::close(m_folderFd);
}

bool CPreparedFile::Commit(std::string& error, Replace rule)
{
    if (m_done)
    {
        error = m_target.string() + ": committed already";
        return false;
    }
    m_done = true;
    bool replace = true;
    if (rule == Replace::UsersOwn)
    {
        // A file of ours is replaced; where there is none, none may appear
        // meanwhile and be replaced (the rename then leaves it alone).
        struct stat st = {};
        const bool found = ::fstatat(m_folderFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (found && st.st_uid != ::geteuid())
        {
            ::unlinkat(m_folderFd, m_temp.c_str(), 0);
            MarkInFlight(m_temp, false);
            error = m_target.string() + ": the file belongs to another user and was left as it was";
            return false;
        }
        replace = found;
    }
    if (CommitAt(m_folderFd, m_name, m_temp, replace, error, nullptr))
        return true;
    error = m_target.string() + ": " + error;
    return false;
}

std::unique_ptr<CPreparedFile> PrepareFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes, std::string& error)
{
    int folderFd = -1;
    std::string name;
    std::string temp;
    std::filesystem::path folder;
    if (!OpenTargetFolder(target, folderFd, name, error, &folder))
    {
        error = target.string() + ": " + error;
        return nullptr;
    }
    struct stat old = {};
    if (::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        !NonRegularKind(old.st_mode).empty())
    {
        ::close(folderFd);
        const std::filesystem::path reached = folder / name;
        error = NotRegularText(reached.string(), old.st_mode);
        if (reached != std::filesystem::absolute(target).lexically_normal())
            error = target.string() + " leads to " + error;
        return nullptr;
    }
    if (!PrepareAt(folderFd, name, bytes, 0666, temp, error))
    {
        ::close(folderFd);
        error = target.string() + ": " + error;
        return nullptr;
    }
    return std::unique_ptr<CPreparedFile>(new CPreparedFile(target, folderFd, name, temp));
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error)
{
    const std::unique_ptr<CPreparedFile> prepared = PrepareFileAtomically(target, bytes, error);
    return prepared && prepared->Commit(error);
}

} // namespace toroxa
