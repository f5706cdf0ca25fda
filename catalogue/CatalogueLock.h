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
// A tool that rewrites the catalogue (toroxa-update-catalogue or
// toroxa-import) writes its name and process into the file once it holds
// both, so that a program or tool that meets the lock can say who holds it.
// The file stays in place: removing a lock file would let two holders lock
// two different files.

#include <filesystem>
#include <string>
#include <string_view>

namespace toroxa
{

/// "<pid>-<8 letters>": a part of a working file's name no other run makes.
std::string CatalogueRunTag();

/// Whether the run of a process that a working file or the lock file names
/// has ended (no such process is alive).
bool CatalogueRunEnded(long pid);

/// The local time as "<yyyymmdd>-<hhmmss>", for the names of kept copies.
std::string CatalogueTimeStamp();

/// The lock file of a catalogue file: ".<name>.lock" beside it.
std::filesystem::path CatalogueLockFile(const std::filesystem::path& catalogue);

/// The tools that rewrite a catalogue file.
enum class CatalogueRewriter
{
    Update, ///< toroxa-update-catalogue
    Import, ///< toroxa-import
};

/// The command name of a rewriting tool.
std::string_view RewriterName(CatalogueRewriter tool);

/// Who holds a catalogue for a rewrite, as its lock file names it.
struct SCatalogueHolder
{
    std::string tool; ///< the tool's command name; empty when the file names none
    long pid = 0;     ///< its process; 0 when not named

    /// "toroxa-import (process 4711)", or "toroxa-update-catalogue or
    /// toroxa-import" when the file names no holder (yet).
    std::string Describe() const;
};

/// The holder the lock file of a catalogue names (read without a lock: tell
/// it only after a lock was found held).
SCatalogueHolder ReadCatalogueHolder(const std::filesystem::path& catalogue);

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

    /// What a try at the open mark met.
    enum class OpenTry
    {
        Held,       ///< the mark is held
        Rewriting,  ///< a tool rewrites the catalogue now (ReadCatalogueHolder names it)
        NoLockFile, ///< the lock file cannot be made, opened or locked (why says why)
    };

    /// HoldOpen without waiting: the mark when it can be had now, else what
    /// stands in its way.
    static CCatalogueLock TryHoldOpen(const std::filesystem::path& catalogue, OpenTry& outcome,
                                      std::string& why);

    /// Why an update cannot take the catalogue.
    enum class Refusal
    {
        None,
        AnotherRewrite, ///< another update or import works on it (why names it)
        ProgramOpen,    ///< a Toroxa program has it open
        NoLockFile,     ///< the lock file cannot be made, opened or locked (why says why)
    };

    /// A rewriting tool's hold on the catalogue, taken without waiting:
    /// nobody else rewrites it and no program has it open until the hold
    /// ends, and the lock file names the tool meanwhile. Held() is false
    /// when refused.
    static CCatalogueLock TakeForUpdate(const std::filesystem::path& catalogue, CatalogueRewriter tool,
                                        Refusal& refusal, std::string& why);

    bool Held() const { return m_fd >= 0; }

private:
    explicit CCatalogueLock(int fd) : m_fd(fd) {}
    void Release();
    int m_fd = -1;
    bool m_named = false; ///< the lock file names this hold's tool
};

} // namespace toroxa
