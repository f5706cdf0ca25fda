#pragma once
// Who has the program's own catalogue file: a Toroxa program that has it
// open, or an update that works on it. Both meet at a lock file beside the
// catalogue (".<name>.lock"), never at the catalogue itself: closing any
// descriptor of a SQLite file drops the SQLite locks the process holds on it.
//
// The lock file carries two locks, each one byte of the file, held as
// open-file-description locks (they belong to the descriptor that took them,
// so two threads, or a program and an update in one process, exclude each
// other as two processes do, and they end with the descriptor or the
// process):
//   byte 0, "open":     shared by every program that has the catalogue open,
//                       exclusive for an update;
//   byte 1, "updating": exclusive for an update.
// The file stays in place: removing a lock file would let two holders lock
// two different files.

#include <filesystem>
#include <string>

namespace toroxa
{

/// "<pid>-<8 letters>": a part of a working file's name no other run makes.
std::string CatalogueRunTag();

/// The local time as "<yyyymmdd>-<hhmmss>", for the names of kept copies.
std::string CatalogueTimeStamp();

/// The lock file of a catalogue file: ".<name>.lock" beside it.
std::filesystem::path CatalogueLockFile(const std::filesystem::path& catalogue);

class CCatalogueLock
{
public:
    CCatalogueLock() = default;
    ~CCatalogueLock();
    CCatalogueLock(CCatalogueLock&& other) noexcept;
    CCatalogueLock& operator=(CCatalogueLock&& other) noexcept;
    CCatalogueLock(const CCatalogueLock&) = delete;
    CCatalogueLock& operator=(const CCatalogueLock&) = delete;

    /// A program's mark that it has the catalogue open, held until the mark
    /// ends. It waits while an update works on the catalogue. Not held (no
    /// lock file can be made there) when the folder cannot be written: no
    /// update can work there either.
    static CCatalogueLock HoldOpen(const std::filesystem::path& catalogue);

    /// Why an update cannot take the catalogue.
    enum class Refusal
    {
        None,
        AnotherUpdate, ///< another update works on it
        ProgramOpen,   ///< a Toroxa program has it open
        NoLockFile,    ///< the lock file cannot be made or locked (why says why)
    };

    /// An update's hold on the catalogue, taken without waiting: nobody else
    /// updates it and no program has it open until the hold ends. Held() is
    /// false when refused.
    static CCatalogueLock TakeForUpdate(const std::filesystem::path& catalogue, Refusal& refusal,
                                        std::string& why);

    bool Held() const { return m_fd >= 0; }

private:
    explicit CCatalogueLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace toroxa
