#include "catalogue/CatalogueLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

#include <fcntl.h>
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

} // namespace

std::string CatalogueRunTag()
{
    static std::mt19937 letters(std::random_device{}());
    std::string tag = std::to_string(::getpid()) + "-";
    for (int i = 0; i < 8; ++i)
        tag += static_cast<char>('a' + letters() % 26);
    return tag;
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
    if (m_fd >= 0)
        ::close(m_fd);
}

CCatalogueLock::CCatalogueLock(CCatalogueLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

CCatalogueLock& CCatalogueLock::operator=(CCatalogueLock&& other) noexcept
{
    if (this != &other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

CCatalogueLock CCatalogueLock::HoldOpen(const std::filesystem::path& catalogue)
{
    const int fd = ::open(CatalogueLockFile(catalogue).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return CCatalogueLock();
    if (!LockByte(fd, kOpenByte, F_RDLCK, true))
    {
        ::close(fd);
        return CCatalogueLock();
    }
    return CCatalogueLock(fd);
}

CCatalogueLock CCatalogueLock::TakeForUpdate(const std::filesystem::path& catalogue, Refusal& refusal,
                                             std::string& why)
{
    refusal = Refusal::None;
    const std::filesystem::path file = CatalogueLockFile(catalogue);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        refusal = Refusal::NoLockFile;
        why = "its lock file \"" + file.string() + "\" cannot be made (" + std::strerror(errno) + ")";
        return CCatalogueLock();
    }
    for (const auto& [byte, busy] :
         {std::pair{kUpdatingByte, Refusal::AnotherUpdate}, std::pair{kOpenByte, Refusal::ProgramOpen}})
    {
        if (!LockByte(fd, byte, F_WRLCK, false))
        {
            refusal = HeldElsewhere() ? busy : Refusal::NoLockFile;
            if (refusal == Refusal::NoLockFile)
                why =
                    "its lock file \"" + file.string() + "\" cannot be locked (" + std::strerror(errno) + ")";
            ::close(fd);
            return CCatalogueLock();
        }
    }
    return CCatalogueLock(fd);
}

} // namespace toroxa
