#include "catalogue/CatalogueRewrite.h"

#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "util/AtomicFile.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

std::string Quoted(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

std::string ModeText(mode_t mode)
{
    char text[8] = {};
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// Whether a journal or a write-ahead log beside file may still change its
// length when SQLite opens it.
bool HasJournalBeside(const std::filesystem::path& file)
{
    for (const char* suffix : {"-journal", "-wal"})
    {
        std::error_code error;
        const std::filesystem::path journal = file.string() + suffix;
        if (std::filesystem::exists(journal, error) && std::filesystem::file_size(journal, error) > 0)
            return true;
    }
    return false;
}

const char* const kOwnObjects = " name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// The tables, views, indexes and triggers a schema holds but SQLite's own,
// as "type name" lines in order.
std::vector<std::string> ObjectsOf(CIDSQLDirect& db, const std::string& schema)
{
    return FirstColumn(db, "SELECT type || ' ' || name FROM " + schema + ".sqlite_master WHERE" +
                               kOwnObjects + " ORDER BY type, name");
}

// Replaces the main catalogue's tables, rows and indexes with those of "new",
// in the connection's open transaction.
void ReplaceWithNew(CIDSQLDirect& db)
{
    const std::string own = kOwnObjects;
    for (const std::string& view :
         FirstColumn(db, "SELECT name FROM main.sqlite_master WHERE type = 'view' AND" + own))
        db.ExecuteWrite("DROP VIEW main." + SqlName(view));
    for (const std::string& table :
         FirstColumn(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND" + own))
        db.ExecuteWrite("DROP TABLE main." + SqlName(table));
    db.ExecuteQuery("SELECT type, name, sql FROM new.sqlite_master WHERE sql IS NOT NULL AND" + own +
                    " ORDER BY type <> 'table', rowid");
    std::vector<std::array<std::string, 3>> objects;
    while (db.Fetch())
        objects.push_back({db.GetColumn(1), db.GetColumn(2), db.GetColumn(3)});
    // Unqualified, each is made in main.
    for (const auto& [type, name, sql] : objects)
    {
        db.ExecuteWrite(sql);
        if (type == "table")
            db.ExecuteWrite("INSERT INTO main." + SqlName(name) + " SELECT * FROM new." + SqlName(name));
    }
}

// What main, as written in the open transaction, holds beyond or short of
// "new": empty when it holds the same objects and as many rows of each table.
std::string DifferenceFromNew(CIDSQLDirect& db)
{
    const std::vector<std::string> objects = ObjectsOf(db, "new");
    if (ObjectsOf(db, "main") != objects)
        return "its tables, views and indexes are not those of the new catalogue";
    for (const std::string& table : FirstColumn(
             db, "SELECT name FROM new.sqlite_master WHERE type = 'table' AND" + std::string(kOwnObjects)))
    {
        const std::string count = "SELECT COUNT(*) FROM ";
        if (FirstColumn(db, count + "main." + SqlName(table)) !=
            FirstColumn(db, count + "new." + SqlName(table)))
            return "its table " + table + " does not hold the new catalogue's rows";
    }
    return {};
}

// What SQLite's check of the main schema finds wrong; empty when it finds
// nothing. A check that cannot read the file finds it damaged too.
std::string IntegrityProblem(CIDSQLDirect& db, const char* check)
{
    std::vector<std::string> found;
    try
    {
        found = FirstColumn(db, std::string("PRAGMA main.") + check);
    }
    catch (const CDbException& failure)
    {
        if (failure.Status() == kStatusCatalogueBusy)
            throw;
        return "is damaged (SQLite cannot read it whole: " + failure.DriverText() + ")";
    }
    if (found.size() == 1 && found[0] == "ok")
        return {};
    return "is damaged (SQLite's check of it finds: " +
           (found.empty() ? std::string("nothing readable") : found[0]) + ")";
}

// The run of a working file of either tool for catalogue "name": its
// process, 0 for one of no process (the fixed "<name>.updating" of early
// updates), -1 for a file that is none. The working files are the new
// catalogues ".<name>.update-<pid>-<tag>" and ".<name>.import-<pid>-<tag>"
// with their journals, util/AtomicFile's temporary files of them
// ("..<name>.update-<pid>-<tag>.tmp-<pid>-<tag>"), and the copies of the old
// catalogue under their temporary names
// (".<name>.before-update-<time>.tmp-<pid>-<tag>", and its journal).
long RunOfWorkingFile(std::string_view entry, const std::string& name)
{
    if (entry == name + ".updating" || entry == name + ".updating-journal")
        return 0;
    std::string_view rest;
    for (const std::string& own : {"." + name + ".", ".." + name + "."})
        if (entry.size() > own.size() && entry.substr(0, own.size()) == own)
            rest = entry.substr(own.size());
    std::size_t at = std::string_view::npos;
    for (const std::string_view kind : {"update-", "import-"})
        if (rest.substr(0, kind.size()) == kind)
            at = kind.size();
    for (const std::string_view kind : {"before-update-", "before-import-"})
        if (rest.substr(0, kind.size()) == kind)
        {
            at = rest.find(".tmp-", kind.size());
            at = at == std::string_view::npos ? at : at + 5;
        }
    if (at == std::string_view::npos || at >= rest.size() || rest[at] < '0' || rest[at] > '9')
        return -1;
    long pid = 0;
    for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && pid < 100000000; ++at)
        pid = pid * 10 + (rest[at] - '0');
    return pid;
}

// Removes the working files of runs that have ended (killed before they
// could clean up): regular files of this user whose run's process is gone.
// A live run's own stay, whatever tool it is.
void RemoveLeftovers(int folderFd, const std::string& name)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (dir == nullptr)
    {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string entryName = entry->d_name;
        const long run = RunOfWorkingFile(entryName, name);
        if (run < 0 || (run > 0 && !CatalogueRunEnded(run)))
            continue;
        struct stat facts = {};
        if (::fstatat(folderFd, entryName.c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(facts.st_mode) && facts.st_uid == ::geteuid())
            stale.push_back(entryName);
    }
    ::closedir(dir);
    for (const std::string& entryName : stale)
        ::unlinkat(folderFd, entryName.c_str(), 0);
}

// Copies the whole of from into to: empty, or what failed.
std::string CopyBytes(int from, int to)
{
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;)
    {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::string("it cannot be read: ") + std::strerror(errno);
        if (got == 0)
            return {};
        for (ssize_t done = 0; done < got;)
        {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return std::strerror(errno);
            done += put;
        }
        at += got;
    }
}

// "5 s", "0.2 s".
std::string Seconds(int milliseconds)
{
    char text[32] = {};
    if (milliseconds % 1000 == 0)
        std::snprintf(text, sizeof text, "%d s", milliseconds / 1000);
    else
        std::snprintf(text, sizeof text, "%g s", milliseconds / 1000.0);
    return text;
}

} // namespace

SCatalogueDamaged::SCatalogueDamaged(std::string problemText)
    : SCatalogueRefused(CatalogueDamageText(problemText)), problem(std::move(problemText))
{
}

SCatalogueFailedCheck::SCatalogueFailedCheck(const std::string& problem, const std::filesystem::path& kept)
    : std::runtime_error("the new catalogue is in its place, but it " + problem +
                         (kept.empty() ? std::string(".")
                                       : ". The old one is kept as " + Quoted(kept) +
                                             ": put it back in its place if you need it."))
{
}

std::string CatalogueShapeProblem(const std::filesystem::path& file)
{
    const bool lengthIsFinal = !HasJournalBeside(file);
    std::string why;
    const int fd = OpenFileForReading(file, why);
    if (fd < 0)
        return "cannot be opened (" + why + ")";
    struct stat facts = {};
    std::array<unsigned char, 100> header = {};
    const ssize_t got = ::fstat(fd, &facts) == 0 ? ::pread(fd, header.data(), header.size(), 0) : -1;
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return std::string("cannot be read (") + std::strerror(error) + ")";
    if (facts.st_size == 0)
        return "is empty (0 bytes)";
    static constexpr char kMagic[] = "SQLite format 3"; // with its closing NUL: 16 bytes
    if (got < static_cast<ssize_t>(header.size()) || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        return "is damaged or no database at all: its first bytes are not a SQLite database's (" +
               std::to_string(facts.st_size) + " bytes)";
    const std::uint64_t pageSize =
        header[16] == 0 && header[17] == 1 ? 65536u : (header[16] << 8) | header[17];
    const std::uint64_t pages = BigEndian32(&header[28]);
    // The page count is valid when its "valid for" number equals the change counter.
    const bool countValid = BigEndian32(&header[92]) == BigEndian32(&header[24]);
    const std::uint64_t counted = pageSize * pages;
    if (lengthIsFinal && countValid && counted > static_cast<std::uint64_t>(facts.st_size))
        return "is truncated: it holds " + std::to_string(facts.st_size) + " of the " +
               std::to_string(counted) + " bytes its header counts";
    return {};
}

bool CatalogueFileThere(const std::filesystem::path& catalogue)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(catalogue, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return false;
    if (status.type() == std::filesystem::file_type::directory)
        throw SCatalogueRefused(
            "a folder stands where the catalogue file belongs, not a catalogue. Move that folder away "
            "(it is not Toroxa's): the next start of Toroxa then copies the shipped catalogue there.");
    if (error)
        throw SCatalogueRefused("it cannot be looked up (" + error.message() + ").");
    if (status.type() != std::filesystem::file_type::regular)
        throw SCatalogueRefused(
            "it is not a file but a device, pipe or socket. Move it away: the next start of Toroxa "
            "then copies the shipped catalogue there.");
    return true;
}

std::vector<std::string> FirstColumn(CIDSQLDirect& db, const std::string& sql)
{
    db.ExecuteQuery(sql);
    std::vector<std::string> values;
    while (db.Fetch())
        values.push_back(db.GetColumn(1));
    return values;
}

std::string CatalogueDamageText(const std::string& problem)
{
    return "it cannot be read as a catalogue: it " + problem;
}

CCatalogueRewrite::CCatalogueRewrite(const std::filesystem::path& catalogue, CatalogueRewriter tool,
                                     SCatalogueRewriteOptions options)
    : m_catalogue(catalogue), m_folder(catalogue.parent_path()), m_name(catalogue.filename().string()),
      m_tool(tool), m_options(std::move(options))
{
}

CCatalogueRewrite::~CCatalogueRewrite()
{
    // The old file's connection first: its transaction, if any, rolls back.
    ReleaseOld();
    if (m_folderFd < 0)
        return;
    for (const std::string& file : {m_working, m_working + "-journal", m_keptTemp, m_keptTemp + "-journal"})
        if (file.size() > 8 && file.front() == '.')
            ::unlinkat(m_folderFd, file.c_str(), 0);
    ::close(m_folderFd);
}

bool CCatalogueRewrite::Take()
{
    const bool exists = CatalogueFileThere(m_catalogue);
    std::string why;
    m_folderFd = OpenFolderForWriting(m_folder, why);
    if (m_folderFd < 0)
        throw SCatalogueRefused("its folder cannot be written (" + why + ").");
    // A new file needs no lock: nobody can have it open. The leftovers of
    // runs that have ended go all the same (a live run's carry its
    // process, which is alive).
    if (exists)
        TakeLock();
    RemoveLeftovers(m_folderFd, m_name);
    return exists;
}

void CCatalogueRewrite::TakeLock()
{
    CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
    std::string why;
    m_lock = CCatalogueLock::TakeForUpdate(m_catalogue, m_tool, refusal, why);
    switch (refusal)
    {
    case CCatalogueLock::Refusal::None:
        return;
    case CCatalogueLock::Refusal::AnotherRewrite:
        throw SCatalogueRefused(why + " is rewriting it now. Wait until that one is done.");
    case CCatalogueLock::Refusal::ProgramOpen:
        throw SCatalogueRefused("Toroxa has it open. Close Toroxa first, then run " +
                                std::string(RewriterName(m_tool)) + " again.");
    case CCatalogueLock::Refusal::NoLockFile:
        throw SCatalogueRefused(why + ".");
    }
}

std::filesystem::path CCatalogueRewrite::MakeWorkingFile(std::string_view bytes)
{
    const std::string kind = m_tool == CatalogueRewriter::Update ? ".update-" : ".import-";
    const std::string working = "." + m_name + kind + CatalogueRunTag();
    std::string why;
    bool existed = false;
    if (!CreateFileAtomicallyAt(m_folderFd, working, bytes, 0600, why, existed))
        throw SCatalogueRefused("the new catalogue cannot be written beside it (" + why + ").");
    m_working = working;
    return m_folder / m_working;
}

void CCatalogueRewrite::Say(const std::string& line) const
{
    if (m_options.waiting)
        m_options.waiting(line);
    else
        std::cerr << RewriterName(m_tool) << ": " << line << std::endl;
}

void CCatalogueRewrite::SetBusyWait(CIDSQLDirect& db, int milliseconds)
{
    // SQLite's own time-out takes the place of the driver's.
    FirstColumn(db, "PRAGMA busy_timeout = " + std::to_string(milliseconds));
}

std::string CCatalogueRewrite::BusyRefusal(bool commit) const
{
    const std::string again = " then run " + std::string(RewriterName(m_tool)) + " again.";
    if (commit)
        return "another program is reading it (it holds the catalogue open for reading): close that program "
               "or wait until it is done," +
               again;
    return "another program is writing to it (it holds the catalogue locked): wait until that program is "
           "done or close it," +
           again;
}

// Runs step at once; when another program's lock stands in its way, says
// that the run waits and runs it again with the wait. A step that meets the
// lock does nothing, so that it can run again: a read, the start of the
// write, the commit (its transaction stays open).
template <class Step> void CCatalogueRewrite::Waiting(CIDSQLDirect& db, const Step& step, bool commit)
{
    try
    {
        step();
        return;
    }
    catch (const CDbException& failure)
    {
        if (failure.Status() != kStatusCatalogueBusy)
            throw;
    }
    Say("waiting for another program's lock on " + m_catalogue.string() + " (up to " +
        Seconds(m_options.busyWaitMs) + ")...");
    SetBusyWait(db, m_options.busyWaitMs);
    try
    {
        step();
    }
    catch (const CDbException& failure)
    {
        if (failure.Status() == kStatusCatalogueBusy)
            throw SCatalogueRefused(BusyRefusal(commit));
        throw;
    }
    SetBusyWait(db, 0);
}

CIDSQLDirect& CCatalogueRewrite::HoldOld(const std::function<void(CIDSQLDirect& old)>& check)
{
    CIDSQLDirect& old = m_old.emplace();
    old.SetSuppressErrors(true);
    old.Connect(CConnectionTarget::SqliteFile(m_catalogue, CConnectionTarget::Missing::Refuse)
                    .WithBusyWait(m_options.busyWaitMs));
    SetBusyWait(old, 0);
    // The first read: SQLite rolls a crash's journal back, and a file it
    // cannot read shows here.
    try
    {
        Waiting(
            old, [&] { FirstColumn(old, "SELECT COUNT(*) FROM main.sqlite_master"); }, false);
    }
    catch (const CDbException& failure)
    {
        ReleaseOld();
        const std::string problem = CatalogueShapeProblem(m_catalogue);
        throw SCatalogueDamaged(
            problem.empty() ? "is damaged (SQLite cannot read it: " + failure.DriverText() + ")" : problem);
    }
    // Before the working file is attached: a read of it in the transaction
    // would keep the update's merge from writing it.
    if (check)
        check(old);
    old.ExecuteWrite("PRAGMA foreign_keys = OFF");
    old.ExecuteWrite("ATTACH DATABASE ? AS new", {(m_folder / m_working).string()});
    // The write lock on the old file alone, held to the commit: a write
    // another program begins meanwhile is refused as busy. (BEGIN IMMEDIATE
    // would lock the working file too, which the update's merge still
    // writes.) The transaction's first statement writes, so that waiting
    // for the lock holds no read lock that would keep the other program
    // from ending its write: the new catalogue's user version.
    const std::string version = FirstColumn(old, "PRAGMA new.user_version").at(0);
    old.ExecuteWrite("BEGIN");
    Waiting(
        old, [&] { old.ExecuteWrite("PRAGMA main.user_version = " + std::to_string(std::stol(version))); },
        false);
    if (const std::string problem = IntegrityProblem(old, "quick_check"); !problem.empty())
    {
        ReleaseOld();
        throw SCatalogueDamaged(problem);
    }
    return old;
}

void CCatalogueRewrite::KeepCopy()
{
    const std::string kind = m_tool == CatalogueRewriter::Update ? ".before-update-" : ".before-import-";
    m_keptBase = m_name + kind + CatalogueTimeStamp();
    const std::string temp = "." + m_keptBase + ".tmp-" + CatalogueRunTag();
    const int fd =
        ::openat(m_folderFd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SCatalogueRefused("the old catalogue cannot be kept beside it (" +
                                std::string(std::strerror(errno)) + ").");
    m_keptTemp = temp;
    // Under the write lock the file holds still, and its bytes are a whole
    // catalogue: a hot journal was rolled back as the lock's connection
    // first read it. A catalogue kept in write-ahead-log mode may hold
    // committed pages in its log, not in the file: it is copied through
    // SQLite.
    std::string failed;
    try
    {
        if (FirstColumn(*m_old, "PRAGMA main.journal_mode") == std::vector<std::string>{"wal"})
        {
            CIDSQLDirect copy;
            copy.SetSuppressErrors(true);
            copy.Connect(CConnectionTarget::SqliteFile(m_catalogue, CConnectionTarget::Missing::Refuse)
                             .WithBusyWait(m_options.busyWaitMs));
            copy.ExecuteWrite("VACUUM main INTO ?", {(m_folder / temp).string()});
        }
        else
        {
            // Closed only after the old file's connection: closing a
            // descriptor of a SQLite file drops the process's locks on it.
            m_oldBytes = ::open(m_catalogue.c_str(), O_RDONLY | O_CLOEXEC);
            failed = m_oldBytes < 0 ? std::string(std::strerror(errno)) : CopyBytes(m_oldBytes, fd);
        }
        if (failed.empty() && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0))
            failed = std::strerror(errno);
    }
    catch (...)
    {
        ::close(fd);
        throw;
    }
    ::close(fd);
    if (!failed.empty())
        throw SCatalogueRefused("the old catalogue cannot be kept beside it (" + failed + ").");
}

std::string CCatalogueRewrite::NameKept(const std::string& base, const std::string& temp)
{
    std::string name = base;
    for (int n = 1; ::linkat(m_folderFd, temp.c_str(), m_folderFd, name.c_str(), 0) != 0; ++n)
    {
        if (errno != EEXIST || n > 99)
            throw SCatalogueRefused("the old catalogue cannot be kept beside it (" +
                                    std::string(std::strerror(errno)) + ").");
        name = base + "-" + std::to_string(n);
    }
    return name;
}

void CCatalogueRewrite::Commit()
{
    CIDSQLDirect& old = *m_old;
    struct stat before = {};
    ::stat(m_catalogue.c_str(), &before);
    // The new catalogue written into the old file in the transaction that
    // holds it locked since before its copy: no write can fall between the
    // copy and the replacement, and a connection open on the old file (a
    // renamed file would leave it on the replaced one, where its writes
    // would be lost) sees the new catalogue once it commits.
    ReplaceWithNew(old);
    if (const std::string difference = DifferenceFromNew(old); !difference.empty())
        throw SCatalogueRefused("the catalogue as written into it is not the new one (" + difference +
                                "); the old one stays.");
    const std::string kept = NameKept(m_keptBase, m_keptTemp);
    try
    {
        Waiting(
            old, [&] { old.ExecuteWrite("COMMIT"); }, true);
    }
    catch (...)
    {
        ::unlinkat(m_folderFd, kept.c_str(), 0);
        throw;
    }
    ::unlinkat(m_folderFd, m_keptTemp.c_str(), 0);
    m_keptTemp.clear();
    ::fsync(m_folderFd);
    m_keptCopy = m_folder / kept;
    old.ExecuteWrite("DETACH DATABASE new");
    const std::string problem = IntegrityProblem(old, "integrity_check");
    ReleaseOld();
    if (!problem.empty())
        throw SCatalogueFailedCheck(problem, m_keptCopy);
    SetMode(before.st_mode);
}

void CCatalogueRewrite::PlaceNew()
{
    const mode_t mask = ::umask(077);
    ::umask(mask);
    ::fchmodat(m_folderFd, m_working.c_str(), 0666 & ~mask, 0);
    // A journal or log of a catalogue that is gone would be read into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ::unlinkat(m_folderFd, (m_name + suffix).c_str(), 0);
    PutWorkingInPlace();
}

void CCatalogueRewrite::ReleaseOld()
{
    m_old.reset();
    if (m_oldBytes >= 0)
        ::close(m_oldBytes);
    m_oldBytes = -1;
}

void CCatalogueRewrite::ReplaceDamaged(const std::string& problem)
{
    ReleaseOld();
    struct stat facts = {};
    if (::fstatat(m_folderFd, m_name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
        throw SCatalogueRefused("it cannot be looked up (" + std::string(std::strerror(errno)) + ").");
    if (S_ISLNK(facts.st_mode))
    {
        std::error_code error;
        throw SCatalogueRefused("it is a link to " + Quoted(std::filesystem::canonical(m_catalogue, error)) +
                                ", and " + CatalogueDamageText(problem) +
                                ". Move that file away or put a whole catalogue there, then run " +
                                std::string(RewriterName(m_tool)) + " again.");
    }
    std::vector<std::string> beside;
    for (const char* suffix : {"-journal", "-wal"})
    {
        struct stat journal = {};
        if (::fstatat(m_folderFd, (m_name + suffix).c_str(), &journal, AT_SYMLINK_NOFOLLOW) == 0)
            beside.push_back(suffix);
    }
    // The damaged file's bytes, and any journal or log that belongs to
    // them, keep their pairing under the kept name; a connection another
    // program has open on it stays with them.
    if (facts.st_size > 0 || !beside.empty())
    {
        const std::string kept = NameKept(m_name + ".damaged-" + CatalogueTimeStamp(), m_name);
        ::fchmodat(m_folderFd, kept.c_str(), 0600, 0);
        for (const std::string& suffix : beside)
            ::renameat(m_folderFd, (m_name + suffix).c_str(), m_folderFd, (kept + suffix).c_str());
        m_keptCopy = m_folder / kept;
    }
    ::unlinkat(m_folderFd, (m_name + "-shm").c_str(), 0);
    PutWorkingInPlace();
    SetMode(facts.st_mode);
}

void CCatalogueRewrite::PutWorkingInPlace()
{
    if (::renameat(m_folderFd, m_working.c_str(), m_folderFd, m_name.c_str()) != 0)
        throw std::runtime_error("the new catalogue cannot take its name " + Quoted(m_catalogue) + " (" +
                                 std::strerror(errno) + ")");
    m_working.clear();
    ::fsync(m_folderFd);
    CheckWritten();
}

void CCatalogueRewrite::CheckWritten()
{
    CIDSQLDirect check;
    check.SetSuppressErrors(true);
    check.Connect(CConnectionTarget::SqliteFile(m_catalogue, CConnectionTarget::Missing::Refuse)
                      .WithBusyWait(m_options.busyWaitMs));
    if (const std::string problem = IntegrityProblem(check, "integrity_check"); !problem.empty())
        throw SCatalogueFailedCheck(problem, m_keptCopy);
}

void CCatalogueRewrite::SetMode(unsigned before)
{
    struct stat link = {};
    struct stat file = {};
    if (::fstatat(m_folderFd, m_name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstatat(m_folderFd, m_name.c_str(), &file, 0) != 0)
        return;
    if (S_ISLNK(link.st_mode))
    {
        // A file the link leads to may be a team's: its mode is theirs.
        if ((file.st_mode & 077) != 0)
        {
            std::error_code error;
            m_modeLines.push_back(
                "the catalogue is a link to " + Quoted(std::filesystem::canonical(m_catalogue, error)) +
                ", which others may use (mode " + ModeText(file.st_mode) + "): its mode was left as it is");
        }
        return;
    }
    // The catalogue may hold a company's own parts: its owner's alone.
    ::fchmodat(m_folderFd, m_name.c_str(), 0600, 0);
    if ((before & 077) != 0)
        m_modeLines.push_back("the catalogue was open to others (mode " + ModeText(before) +
                              "); it is now yours alone (mode 0600), as it may hold your company's own "
                              "parts: chmod it if others are to use it");
}

} // namespace toroxa
