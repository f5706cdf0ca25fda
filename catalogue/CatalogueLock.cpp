#include "catalogue/CatalogueLock.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

constexpr off_t kOpenByte = 0;
constexpr off_t kUpdatingByte = 1;

// Locks one byte of fd; false when another description holds it (wait
// false) or on an error (errno set).
bool LockByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int rc = -1;
    do
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool HeldElsewhere()
{
    return errno == EAGAIN || errno == EACCES;
}

std::string Quoted(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

// The name of a user, else the number.
std::string UserName(uid_t uid)
{
    std::array<char, 1024> buffer = {};
    struct passwd entry = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return "user " + std::to_string(uid);
}

// Opens (or makes) the lock file for its byte locks; -1 with why saying
// what stands in the way and what to do.
int OpenLockFile(const std::filesystem::path& file, std::string& why)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    const int error = errno;
    struct stat facts = {};
    if (::lstat(file.c_str(), &facts) != 0)
    {
        why = "its lock file " + Quoted(file) + " cannot be made (" + std::strerror(error) +
              "): make the catalogue's folder writable for you";
        return -1;
    }
    char mode[8] = {};
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(facts.st_mode & 07777));
    why = "its lock file " + Quoted(file) + " is there but cannot be opened for writing (" +
          std::strerror(error) + "; it belongs to " + UserName(facts.st_uid) + ", mode " + mode +
          "): make it yours and writable (chmod u+rw, or chown it to you as root), or remove it while "
          "no Toroxa program and no catalogue tool runs";
    return -1;
}

// Names the holder in the lock file (held by this description).
void WriteHolder(int fd, CatalogueRewriter tool)
{
    const std::string text = std::string(RewriterName(tool)) + " " + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
    {
        // The name only helps others tell the holder: a failed write changes nothing else.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
}

// The holder of a lock just found held: a tool names itself right after it
// takes the lock, so a name not there yet is looked for a moment longer.
SCatalogueHolder HolderOnceNamed(const std::filesystem::path& catalogue)
{
    SCatalogueHolder holder = ReadCatalogueHolder(catalogue);
    for (int tries = 0; holder.tool.empty() && tries < 20; ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        holder = ReadCatalogueHolder(catalogue);
    }
    return holder;
}

} // namespace

std::string_view RewriterName(CatalogueRewriter tool)
{
    return tool == CatalogueRewriter::Update ? "toroxa-update-catalogue" : "toroxa-import";
}

std::string SCatalogueHolder::Describe() const
{
    if (tool.empty())
        return std::string(RewriterName(CatalogueRewriter::Update)) + " or " +
               std::string(RewriterName(CatalogueRewriter::Import));
    return pid > 0 ? tool + " (process " + std::to_string(pid) + ")" : tool;
}

SCatalogueHolder ReadCatalogueHolder(const std::filesystem::path& catalogue)
{
    SCatalogueHolder holder;
    const int fd = ::open(CatalogueLockFile(catalogue).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return holder;
    std::array<char, 128> text = {};
    const ssize_t got = ::pread(fd, text.data(), text.size() - 1, 0);
    ::close(fd);
    if (got <= 0)
        return holder;
    char name[64] = {};
    long pid = 0;
    if (std::sscanf(text.data(), "%63s %ld", name, &pid) != 2)
        return holder;
    // A name left by a run that has ended (killed before it could clear it) names nobody.
    if (pid <= 0 || CatalogueRunEnded(pid))
        return holder;
    for (const CatalogueRewriter tool : {CatalogueRewriter::Update, CatalogueRewriter::Import})
        if (RewriterName(tool) == name)
        {
            holder.tool = name;
            holder.pid = pid;
        }
    return holder;
}

std::string CatalogueRunTag()
{
    static std::mt19937 letters(std::random_device{}());
    std::string tag = std::to_string(::getpid()) + "-";
    for (int i = 0; i < 8; ++i)
        tag += static_cast<char>('a' + letters() % 26);
    return tag;
}

bool CatalogueRunEnded(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string CatalogueTimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path CatalogueLockFile(const std::filesystem::path& catalogue)
{
    return catalogue.parent_path() / ("." + catalogue.filename().string() + ".lock");
}

CCatalogueLock::~CCatalogueLock()
{
    Release();
}

CCatalogueLock::CCatalogueLock(CCatalogueLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_named(std::exchange(other.m_named, false))
{
}

CCatalogueLock& CCatalogueLock::operator=(CCatalogueLock&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_named = std::exchange(other.m_named, false);
    }
    return *this;
}

void CCatalogueLock::Release()
{
    if (m_fd < 0)
        return;
    // The name goes with the hold, while it is still held.
    if (m_named) [[maybe_unused]]
        const int cleared = ::ftruncate(m_fd, 0);
    ::close(m_fd);
    m_fd = -1;
    m_named = false;
}

CCatalogueLock CCatalogueLock::HoldOpen(const std::filesystem::path& catalogue)
{
    std::string why;
    const int fd = OpenLockFile(CatalogueLockFile(catalogue), why);
    if (fd < 0)
        return CCatalogueLock();
    if (!LockByte(fd, kOpenByte, F_RDLCK, true))
    {
        ::close(fd);
        return CCatalogueLock();
    }
    return CCatalogueLock(fd);
}

CCatalogueLock CCatalogueLock::TryHoldOpen(const std::filesystem::path& catalogue, OpenTry& outcome,
                                           std::string& why)
{
    const std::filesystem::path file = CatalogueLockFile(catalogue);
    const int fd = OpenLockFile(file, why);
    if (fd < 0)
    {
        outcome = OpenTry::NoLockFile;
        return CCatalogueLock();
    }
    if (!LockByte(fd, kOpenByte, F_RDLCK, false))
    {
        outcome = HeldElsewhere() ? OpenTry::Rewriting : OpenTry::NoLockFile;
        if (outcome == OpenTry::NoLockFile)
            why = "its lock file " + Quoted(file) + " cannot be locked (" + std::strerror(errno) + ")";
        ::close(fd);
        return CCatalogueLock();
    }
    outcome = OpenTry::Held;
    return CCatalogueLock(fd);
}

CCatalogueLock CCatalogueLock::TakeForUpdate(const std::filesystem::path& catalogue, CatalogueRewriter tool,
                                             Refusal& refusal, std::string& why)
{
    refusal = Refusal::None;
    const std::filesystem::path file = CatalogueLockFile(catalogue);
    const int fd = OpenLockFile(file, why);
    if (fd < 0)
    {
        refusal = Refusal::NoLockFile;
        return CCatalogueLock();
    }
    for (const auto& [byte, busy] :
         {std::pair{kUpdatingByte, Refusal::AnotherRewrite}, std::pair{kOpenByte, Refusal::ProgramOpen}})
    {
        if (!LockByte(fd, byte, F_WRLCK, false))
        {
            refusal = HeldElsewhere() ? busy : Refusal::NoLockFile;
            if (refusal == Refusal::NoLockFile)
                why = "its lock file " + Quoted(file) + " cannot be locked (" + std::strerror(errno) + ")";
            else if (refusal == Refusal::AnotherRewrite)
                why = HolderOnceNamed(catalogue).Describe();
            ::close(fd);
            return CCatalogueLock();
        }
    }
    WriteHolder(fd, tool);
    CCatalogueLock lock(fd);
    lock.m_named = true;
    return lock;
}

} // namespace toroxa
