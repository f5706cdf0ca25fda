#include "results/models/ModelFolder.h"

#include "model/ModelNames.h"
#include "util/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{

namespace
{

constexpr const char* kModelExtension = ".lib";

std::string ErrnoText(const std::string& what, int err)
{
    return what + ": " + std::strerror(err);
}

bool IsExistingFolder(const std::string& path)
{
    struct stat st = {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when path is a real folder (not a link) of this user that nobody
// else may enter; a folder of ours with wider rights is narrowed first.
bool IsPrivateFolder(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::filesystem::path> MakeUniqueFolder(const std::filesystem::path& pattern,
                                                      std::string& error)
{
    std::string text = pattern.string();
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
    {
        error = ErrnoText("cannot make the folder " + text, errno);
        return std::nullopt;
    }
    return std::filesystem::path(buffer.data());
}

// When the user's folder name is taken by someone else or is a link, the
// process makes one folder of its own under the temp root instead and uses
// it for every document; the folder goes when the process that made it ends
// (a forked child leaves its parent's folders to the parent and removes its
// own).
class CFallbackFolders
{
public:
    CFallbackFolders() = default;
    CFallbackFolders(const CFallbackFolders&) = delete;
    CFallbackFolders& operator=(const CFallbackFolders&) = delete;
    ~CFallbackFolders()
    {
        std::error_code ec;
        for (const auto& [root, folder] : m_folders)
            if (folder.maker == ::getpid())
                std::filesystem::remove_all(folder.path, ec);
    }

    std::optional<std::filesystem::path> Get(const std::filesystem::path& root, const std::string& userPart,
                                             std::string& error)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_folders.find(root);
        if (found != m_folders.end() && IsPrivateFolder(found->second.path))
            return found->second.path;
        std::optional<std::filesystem::path> made = MakeUniqueFolder(root / (userPart + "-XXXXXX"), error);
        if (made)
            m_folders[root] = {*made, ::getpid()};
        return made;
    }

private:
    struct SFolder
    {
        std::filesystem::path path;
        pid_t maker = 0; ///< the process that made it and removes it
    };
    std::mutex m_mutex;
    std::map<std::filesystem::path, SFolder> m_folders; // temp root -> folder
};

CFallbackFolders& FallbackFolders()
{
    static CFallbackFolders folders;
    return folders;
}

std::string ModelFileName(std::string_view modelName)
{
    return std::string(modelName) + kModelExtension;
}

constexpr std::string_view kDocumentPrefix = "doc-";

// The writer's process id in a document folder's name "doc-<pid>-XXXXXX";
// 0 for a name without one (made by an earlier version: "doc-XXXXXX").
pid_t OwnerOf(std::string_view name)
{
    std::string_view rest = name.substr(kDocumentPrefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10)
        return 0;
    long long pid = 0;
    for (const char c : rest.substr(0, dash))
    {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= 0x3fffffff ? static_cast<pid_t>(pid) : 0;
}

// A folder without its writer's id is left for a day: an earlier version
// may still be using it.
constexpr time_t kUnmarkedFolderAge = 24 * 60 * 60;

// True when the document folder (open as fd) belongs to no live process:
// its lock is free and its writer has ended, or, for a folder of an earlier
// version, nothing has changed in it for a day.
bool IsAbandoned(int fd, std::string_view name)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false; // its document is open
    const pid_t owner = OwnerOf(name);
    if (owner != 0)
        return ::kill(owner, 0) != 0 && errno == ESRCH;
    return st.st_mtime + kUnmarkedFolderAge < ::time(nullptr);
}

// Removes, once per process and user folder, the document folders that
// killed or crashed runs left behind.
void RemoveAbandonedOnce(const std::filesystem::path& userFolder)
{
    static std::mutex mutex;
    static std::set<std::filesystem::path> done;
    {
        std::lock_guard lock(mutex);
        if (!done.insert(userFolder).second)
            return;
    }
    RemoveAbandonedModelFolders(userFolder);
}

} // namespace

void RemoveAbandonedModelFolders(const std::filesystem::path& userFolder)
{
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator it(userFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(kDocumentPrefix))
            entries.push_back(it->path());
    for (const std::filesystem::path& entry : entries)
    {
        const int fd = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (IsAbandoned(fd, entry.filename().string()))
            std::filesystem::remove_all(entry, ec); // links inside are removed, never followed
        ::close(fd);
    }
}

EnvironmentLookup ProcessEnvironment()
{
    return [](const char* name) -> std::optional<std::string>
    {
        const char* value = std::getenv(name);
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

std::filesystem::path ResolveTempRoot(const EnvironmentLookup& environment)
{
    for (const char* name : {"TEMP", "TMP", "TEMPDIR", "TMPDIR"})
    {
        const std::optional<std::string> value = environment ? environment(name) : std::nullopt;
        if (value && IsExistingFolder(*value))
            return std::filesystem::path(*value);
    }
    return std::filesystem::path("/tmp");
}

std::optional<std::filesystem::path> PrivateUserFolder(std::string& error,
                                                       const EnvironmentLookup& environment)
{
    const std::filesystem::path root = ResolveTempRoot(environment);
    const std::string userPart = "toroxa-" + std::to_string(::geteuid());
    const std::filesystem::path folder = root / userPart;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = ErrnoText("cannot make the folder " + folder.string(), errno);
        return std::nullopt;
    }
    if (IsPrivateFolder(folder))
        return folder;
    // The name is taken by something that is not ours: use the process's own folder.
    return FallbackFolders().Get(root, userPart, error);
}

std::unique_ptr<CModelFolder> CModelFolder::Create(std::string& error, const EnvironmentLookup& environment)
{
    const std::optional<std::filesystem::path> user = PrivateUserFolder(error, environment);
    if (!user)
        return nullptr;
    RemoveAbandonedOnce(*user);
    // Named after this process and locked while the document is open, so
    // that a later start can tell a folder a killed run left behind.
    const std::optional<std::filesystem::path> folder = MakeUniqueFolder(
        *user / (std::string(kDocumentPrefix) + std::to_string(::getpid()) + "-XXXXXX"), error);
    if (!folder)
        return nullptr;
    // Opened as the atomic writer opens folders: no link another user
    // planted on the way (below /tmp, say) is followed.
    const int fd = OpenFolderForWriting(*folder, error);
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0)
    {
        error = fd < 0 ? "cannot open the folder " + folder->string() + ": " + error
                       : ErrnoText("cannot open the folder " + folder->string(), errno);
        if (fd >= 0)
            ::close(fd);
        ::rmdir(folder->c_str());
        return nullptr;
    }
    return std::unique_ptr<CModelFolder>(new CModelFolder(*folder, fd));
}

CModelFolder::CModelFolder(std::filesystem::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}

CModelFolder::~CModelFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec); // links inside are removed, never followed
}

std::filesystem::path CModelFolder::ModelFilePath(std::string_view modelName) const
{
    return m_path / ModelFileName(modelName);
}

bool CModelFolder::WriteModelFile(std::string_view modelName, std::string_view text, std::string& error) const
{
    if (!IsValidModelName(modelName))
    {
        error = ModelNameRefusal(modelName);
        return false;
    }
    // The document's folder goes with the document: its models are written
    // again from the designs, never read back after a crash.
    if (!WriteFileAtomicallyAt(m_fd, ModelFileName(modelName), text, 0600, error, Flush::No))
    {
        error = ModelFilePath(modelName).string() + ": " + error;
        return false;
    }
    return true;
}

std::optional<std::string> CModelFolder::ReadModelFile(std::string_view modelName, std::string& error) const
{
    if (!IsValidModelName(modelName))
    {
        error = ModelNameRefusal(modelName);
        return std::nullopt;
    }
    const std::string path = ModelFilePath(modelName).string();
    const int fd = ::openat(m_fd, ModelFileName(modelName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        error = ErrnoText(path, errno);
        return std::nullopt;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        error = path + ": not a regular file";
        return std::nullopt;
    }
    std::string text;
    const int readError = ReadToEnd(fd, text);
    ::close(fd);
    if (readError != 0)
    {
        error = ErrnoText(path, readError);
        return std::nullopt;
    }
    return text;
}

bool CModelFolder::RemoveModelFile(std::string_view modelName) const
{
    if (!IsValidModelName(modelName))
        return true; // such a name never had a file here
    return ::unlinkat(m_fd, ModelFileName(modelName).c_str(), 0) == 0 || errno == ENOENT;
}

bool CModelFolder::ModelFileExists(std::string_view modelName) const
{
    struct stat st = {};
    return IsValidModelName(modelName) &&
           ::fstatat(m_fd, ModelFileName(modelName).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace toroxa
