// The path walk of the atomic writes and of the opens that follow the same
// rule, and what a path names.

#include "util/AtomicFileWalk.h"
#include "util/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{

namespace file_walk
{

std::string ErrnoText(const char* what, int err)
{
    return std::string(what) + ": " + std::strerror(err);
}

std::string NonRegularKind(mode_t mode)
{
    if (S_ISREG(mode) || S_ISLNK(mode))
        return {};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "not a file";
}

} // namespace file_walk

using file_walk::ErrnoText;
using file_walk::NonRegularKind;

namespace
{

// One folder of the path walked so far, held open.
struct SWalkStep
{
    int fd = -1;
    std::string name;                 // its name in the folder before it ("" for the root)
    uid_t owner = 0;                  // its owner
    std::optional<uid_t> stickyOwner; // owner of the outermost world-writable sticky folder at or above it
};

// Walks a path one name at a time from the root, never letting the kernel
// follow a link: each link is read and followed here, and below a shared
// sticky folder (mode 1777, as /tmp) only when it is the saving user's own
// or belongs to the owner of the outermost such folder (a sticky folder
// another user made inside /tmp changes nothing), the rule the kernel applies with
// fs.protected_symlinks = 1, here whatever that setting is. A link another
// user planted in /tmp, or anywhere below it, would otherwise make a save
// replace a file of ours that it points at. A link naming the file itself
// is also followed only when it is ours or belongs to its folder's owner.
class CPathWalk
{
public:
    /// reading: the walk opens a file to read (only the advice of a refusal differs).
    explicit CPathWalk(bool reading = false) : m_reading(reading) {}
    CPathWalk(const CPathWalk&) = delete;
    CPathWalk& operator=(const CPathWalk&) = delete;
    ~CPathWalk()
    {
        for (const SWalkStep& step : m_steps)
            ::close(step.fd);
    }

    // Opens the folder path names (withFile: the folder of the file that
    // its last name names, which is then name); folderFd is opened for
    // reading and is the caller's to close.
    bool Open(const std::filesystem::path& path, bool withFile, int& folderFd, std::string& name,
              std::string& error, std::filesystem::path* folderPath)
    {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        if (ec)
        {
            error = ErrnoText("cannot find the current folder", ec.value());
            return false;
        }
        const std::string text = full.string();
        if (withFile && (text.ends_with('/') || !path.has_filename()))
        {
            error = "not a file name";
            return false;
        }
        std::deque<std::string> todo = Names(text);
        if (!Restart(error))
            return false;
        int links = 0;
        while (!todo.empty())
        {
            const std::string entry = todo.front();
            todo.pop_front();
            const bool last = withFile && todo.empty();
            if (entry == "." || entry == "..")
            {
                if (last)
                {
                    error = "not a file name";
                    return false;
                }
                if (entry == ".." && m_steps.size() > 1)
                {
                    ::close(m_steps.back().fd);
                    m_steps.pop_back();
                }
                continue;
            }
            const SWalkStep& here = m_steps.back();
            if (last)
            {
                struct stat st = {};
                if (::fstatat(here.fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
                {
                    folderFd = OpenReached(error);
                    if (folderFd < 0)
                        return false;
                    name = entry;
                    if (folderPath)
                        *folderPath = Here();
                    return true;
                }
            }
            else
            {
                const int fd =
                    ::openat(here.fd, entry.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0)
                {
                    if (!Push(fd, entry, error))
                        return false;
                    continue;
                }
                if (errno != ENOTDIR && errno != ELOOP)
                {
                    error = ErrnoText(("open folder " + (Here() / entry).string()).c_str(), errno);
                    return false;
                }
            }
            std::string target;
            if (!ReadLink(entry, last, ++links, target, error))
                return false;
            const std::deque<std::string> next = Names(target);
            if (last && (next.empty() || target.ends_with('/')))
            {
                error = "the symbolic link " + (Here() / entry).string() + " names no file";
                return false;
            }
            todo.insert(todo.begin(), next.begin(), next.end());
            if (target.starts_with('/') && !Restart(error))
                return false;
        }
        if (withFile)
        {
            error = "not a file name";
            return false;
        }
        folderFd = OpenReached(error);
        if (folderFd < 0)
            return false;
        if (folderPath)
            *folderPath = Here();
        return true;
    }

private:
    // The folder reached, opened for reading when the user may list it,
    // else only to work in (a folder of mode 0333 is written into without
    // being read): the *at calls need no more.
    int OpenReached(std::string& error) const
    {
        int fd = ::openat(m_steps.back().fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(m_steps.back().fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            error = ErrnoText(("open folder " + Here().string()).c_str(), errno);
        return fd;
    }

    static std::deque<std::string> Names(const std::string& text)
    {
        std::deque<std::string> names;
        std::size_t start = 0;
        while (start <= text.size())
        {
            const std::size_t end = std::min(text.find('/', start), text.size());
            if (end > start)
                names.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }

    // The folder reached so far, as a path without links.
    std::filesystem::path Here() const
    {
        std::filesystem::path path("/");
        for (std::size_t i = 1; i < m_steps.size(); ++i)
            path /= m_steps[i].name;
        return path;
    }

    bool Restart(std::string& error)
    {
        for (const SWalkStep& step : m_steps)
            ::close(step.fd);
        m_steps.clear();
        const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
        {
            error = ErrnoText("open folder /", errno);
            return false;
        }
        return Push(fd, "", error);
    }

    bool Push(int fd, const std::string& name, std::string& error)
    {
        struct stat st = {};
        if (::fstat(fd, &st) != 0)
        {
            error = ErrnoText(("open folder " + (Here() / name).string()).c_str(), errno);
            ::close(fd);
            return false;
        }
        SWalkStep step{fd, name, st.st_uid, std::nullopt};
        if (!m_steps.empty())
            step.stickyOwner = m_steps.back().stickyOwner;
        // The outermost shared sticky folder decides whom to trust below it:
        // a user may make a sticky folder of their own inside /tmp, and its
        // links are no more trustworthy for that.
        if (!step.stickyOwner && (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0)
            step.stickyOwner = st.st_uid;
        m_steps.push_back(step);
        return true;
    }

    // Reads the link entry in the folder reached, when it may be followed.
    bool ReadLink(const std::string& entry, bool last, int links, std::string& target, std::string& error)
    {
        const SWalkStep& here = m_steps.back();
        const std::filesystem::path where = Here() / entry;
        const int fd = ::openat(here.fd, entry.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st = {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISLNK(st.st_mode))
        {
            error = ErrnoText(("open folder " + where.string()).c_str(), fd < 0 ? errno : ENOTDIR);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        const uid_t user = ::geteuid();
        bool trusted = !here.stickyOwner || st.st_uid == user || st.st_uid == *here.stickyOwner;
        if (last)
            trusted = trusted && (st.st_uid == user || st.st_uid == here.owner);
        std::vector<char> text(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t length = trusted ? ::readlinkat(fd, "", text.data(), text.size() - 1) : -1;
        const int err = errno;
        ::close(fd);
        if (!trusted)
        {
            error = "the symbolic link " + where.string() +
                    " was made by another user and is not followed: " +
                    (m_reading ? "open the file by its own name"
                               : "save under another name or in a folder of your own");
            return false;
        }
        if (length <= 0 || links > 40)
        {
            const int reason = length < 0 ? err : (length == 0 ? ENOENT : ELOOP);
            error = ErrnoText(("cannot follow the link " + where.string()).c_str(), reason);
            return false;
        }
        target.assign(text.data(), static_cast<std::size_t>(length));
        return true;
    }

    std::vector<SWalkStep> m_steps;
    bool m_reading = false;
};

} // namespace

namespace file_walk
{

// Opens the folder of the file target names, following links as CPathWalk
// does: folderFd and name are that folder and the file's name in it.
bool OpenTargetFolder(const std::filesystem::path& target, int& folderFd, std::string& name,
                      std::string& error, std::filesystem::path* folderPath, bool reading)
{
    CPathWalk walk(reading);
    return walk.Open(target, true, folderFd, name, error, folderPath);
}

} // namespace file_walk

using file_walk::OpenTargetFolder;

int OpenFolderForWriting(const std::filesystem::path& folder, std::string& error)
{
    CPathWalk walk;
    int fd = -1;
    std::string unused;
    return walk.Open(folder, false, fd, unused, error, nullptr) ? fd : -1;
}

int ReadToEnd(int fd, std::string& bytes, std::size_t most)
{
    char block[65536];
    while (bytes.size() <= most)
    {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    return 0;
}

int OpenFileForReading(const std::filesystem::path& file, std::string& error)
{
    int folderFd = -1;
    std::string name;
    if (!OpenTargetFolder(file, folderFd, name, error, nullptr, true))
        return -1;
    // Not blocking on a pipe; only a regular file is read.
    struct stat st = {};
    const bool found = ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const int fd = !found || NonRegularKind(st.st_mode).empty()
                       ? ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                       : -1;
    const int err = errno;
    ::close(folderFd);
    if (found && !NonRegularKind(st.st_mode).empty())
    {
        error = "it is not a regular file (it is " + NonRegularKind(st.st_mode) + ")";
        return -1;
    }
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        error = fd < 0 ? std::strerror(err) : "it is not a regular file";
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<SFileFacts> LookUpFile(const std::filesystem::path& target, std::string& error)
{
    int folderFd = -1;
    std::string name;
    if (!OpenTargetFolder(target, folderFd, name, error, nullptr, true))
        return std::nullopt;
    SFileFacts facts;
    struct stat st = {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    {
        facts.exists = true;
        facts.regular = S_ISREG(st.st_mode);
        facts.usersOwn = st.st_uid == ::geteuid();
    }
    else if (errno != ENOENT)
    {
        error = std::strerror(errno);
        ::close(folderFd);
        return std::nullopt;
    }
    ::close(folderFd);
    return facts;
}

} // namespace toroxa
