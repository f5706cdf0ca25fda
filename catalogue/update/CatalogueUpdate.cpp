#include "catalogue/update/CatalogueUpdate.h"

#include "catalogue/update/CatalogueMerge.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "util/AtomicFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

// A refusal told as it is, after "... was not changed: ".
struct SRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A descriptor closed at the end of its scope.
class CFd
{
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string Quoted(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// What keeps file from being read as a SQLite database, told after "it ",
// judged by its size and header; empty when nothing does. The length a header
// counts is judged only when lengthIsFinal (no hot journal will change it).
std::string ShapeProblem(const std::filesystem::path& file, bool lengthIsFinal)
{
    std::string why;
    const CFd fd(OpenFileForReading(file, why));
    if (fd.Get() < 0)
        return "cannot be opened (" + why + ")";
    struct stat facts = {};
    std::array<unsigned char, 100> header = {};
    const ssize_t got =
        ::fstat(fd.Get(), &facts) == 0 ? ::pread(fd.Get(), header.data(), header.size(), 0) : -1;
    if (got < 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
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

const char* const kMoveAway =
    " Move it away (keep it if it holds parts of your own): the next start of Toroxa "
    "copies the shipped catalogue in its place.";

std::string UserFileRefusal(const std::string& problem)
{
    return "it cannot be read as a catalogue: it " + problem + "." +
           (problem.rfind("cannot be", 0) == 0 ? "" : kMoveAway);
}

std::string ShippedRefusal(const std::filesystem::path& shipped, const std::string& problem)
{
    return "the shipped catalogue " + Quoted(shipped) + " cannot be read as a catalogue: it " + problem +
           ". Install Toroxa again, or name another shipped catalogue with --shipped.";
}

const char* const kBusy = "another program is writing to it (it holds the catalogue locked): wait until that "
                          "program is done or close it, then run toroxa-update-catalogue again.";

// Refuses what stands at catalogue when it is not a regular file, saying what.
void RefuseWhatIsNotAFile(const std::filesystem::path& catalogue)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(catalogue, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw SRefused("there is no catalogue file " + Quoted(catalogue) +
                       ": the next start of Toroxa copies the shipped one there.");
    if (status.type() == std::filesystem::file_type::directory)
        throw SRefused(
            "a folder stands where the catalogue file belongs, not a catalogue. Move that folder away "
            "(it is not Toroxa's): the next start of Toroxa then copies the shipped catalogue there.");
    if (error)
        throw SRefused("it cannot be looked up (" + error.message() + ").");
    if (status.type() != std::filesystem::file_type::regular)
        throw SRefused(
            "it is not a file but a device, pipe or socket. Move it away: the next start of Toroxa "
            "then copies the shipped catalogue there.");
}

// The names of the working files of an update of catalogue "name": its new
// catalogue's ".<name>.update-<tag>" (with its journal), its copy of the old
// one's ".<name>.before-update-<time>.tmp-<tag>", and the fixed
// "<name>.updating" of updates before them.
bool IsWorkingFile(const std::string& entry, const std::string& name)
{
    const std::string kept = "." + name + ".before-update-";
    return entry.rfind("." + name + ".update-", 0) == 0 ||
           (entry.rfind(kept, 0) == 0 && entry.find(".tmp-", kept.size()) != std::string::npos) ||
           entry == name + ".updating" || entry == name + ".updating-journal";
}

// Removes the working files killed runs left. Called with the update's lock
// held: no other update of this catalogue is alive to hold one of them.
void RemoveLeftovers(int folderFd, const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string entryName = entry.path().filename().string();
        if (IsWorkingFile(entryName, name))
            ::unlinkat(folderFd, entryName.c_str(), 0);
    }
}

// The rows of a question's first column.
std::vector<std::string> Column(CIDSQLDirect& db, const std::string& sql)
{
    db.ExecuteQuery(sql);
    std::vector<std::string> values;
    while (db.Fetch())
        values.push_back(db.GetColumn(1));
    return values;
}

// The catalogue tables a schema of the connection holds.
std::vector<std::string> CatalogueTablesOf(CIDSQLDirect& db, const std::string& schema)
{
    std::vector<std::string> tables;
    for (const std::string& table :
         Column(db, "SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table'"))
        if (FindCatalogueTable(table))
            tables.push_back(table);
    return tables;
}

// What SQLite's check of a schema finds wrong; empty when it finds nothing.
std::string IntegrityProblem(CIDSQLDirect& db, const std::string& schema)
{
    const std::vector<std::string> found = Column(db, "PRAGMA " + schema + ".quick_check");
    if (found.size() == 1 && found[0] == "ok")
        return {};
    return "is damaged (SQLite's check of it finds: " +
           (found.empty() ? std::string("nothing readable") : found[0]) + ")";
}

// Replaces the main catalogue's tables, rows and indexes with those of "new",
// in the connection's open transaction.
void ReplaceWithNew(CIDSQLDirect& db)
{
    const std::string own = " name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    for (const std::string& view :
         Column(db, "SELECT name FROM main.sqlite_master WHERE type = 'view' AND" + own))
        db.ExecuteWrite("DROP VIEW main." + SqlName(view));
    for (const std::string& table :
         Column(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND" + own))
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

// Copies the whole of from into to.
void CopyBytes(int from, int to, const std::string& what)
{
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;)
    {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw SRefused("the old catalogue cannot be read for its copy beside it (" +
                           std::string(std::strerror(errno)) + ")");
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;)
        {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw SRefused("the old catalogue cannot be kept beside it: " + what +
                               " cannot be written (" + std::string(std::strerror(errno)) + ")");
            done += put;
        }
        at += got;
    }
    if (::fsync(to) != 0)
        throw SRefused("the old catalogue cannot be kept beside it: " + what + " cannot be written (" +
                       std::string(std::strerror(errno)) + ")");
}

class CUpdateRun
{
public:
    CUpdateRun(const std::filesystem::path& shipped, const std::filesystem::path& catalogue,
               const SCatalogueUpdateOptions& options, SCatalogueUpdate& result)
        : m_shipped(shipped), m_catalogue(catalogue), m_folder(catalogue.parent_path()),
          m_name(catalogue.filename().string()), m_options(options), m_result(result)
    {
    }

    ~CUpdateRun()
    {
        if (m_folderFd.Get() < 0)
            return;
        for (const std::string& file : {m_working, m_working + "-journal", m_keptTemp})
            if (!file.empty() && file != "-journal")
                ::unlinkat(m_folderFd.Get(), file.c_str(), 0);
    }

    void Run()
    {
        // What can be told from the files alone, before anything is made beside them.
        RefuseWhatIsNotAFile(m_catalogue);
        std::error_code error;
        if (!std::filesystem::is_regular_file(m_shipped, error))
            throw SRefused("there is no shipped catalogue " + Quoted(m_shipped) +
                           ". Install Toroxa again, or name the shipped catalogue with --shipped.");
        if (const std::string problem = ShapeProblem(m_shipped, true); !problem.empty())
            throw SRefused(ShippedRefusal(m_shipped, problem));
        if (const std::string problem = ShapeProblem(m_catalogue, !HasJournalBeside(m_catalogue));
            !problem.empty())
            throw SRefused(UserFileRefusal(problem));

        std::string why;
        m_folderFd.Reset(OpenFolderForWriting(m_folder, why));
        if (m_folderFd.Get() < 0)
            throw SRefused("its folder cannot be written (" + why + ").");
        TakeLock();
        RemoveLeftovers(m_folderFd.Get(), m_folder, m_name);

        // The new catalogue is made from the shipped one under a name of this run's own.
        bool existed = false;
        const std::string working = "." + m_name + ".update-" + CatalogueRunTag();
        if (!CreateFileAtomicallyAt(m_folderFd.Get(), working, ReadShipped(), 0600, why, existed))
            throw SRefused("the new catalogue cannot be written beside it (" + why + ").");
        m_working = working;
        // The old file's descriptor for the copy beside is closed only after
        // every connection to it (closing a descriptor of a SQLite file drops
        // the process's locks on it).
        CFd oldBytes;
        CIDSQLDirect merge;
        merge.Connect(
            CConnectionTarget::SqliteFile(m_folder / m_working, CConnectionTarget::Missing::Refuse));
        CheckShipped(merge);

        // The old file: read and replaced under its write lock.
        CIDSQLDirect old;
        old.Connect(CConnectionTarget::SqliteFile(m_catalogue, CConnectionTarget::Missing::Refuse)
                        .WithBusyWait(m_options.busyWaitMs));
        const std::vector<std::string> tables = OpenOld(old);
        old.ExecuteWrite("PRAGMA foreign_keys = OFF");
        old.ExecuteWrite("ATTACH DATABASE ? AS new", {(m_folder / m_working).string()});
        CSqlTransaction hold(old);
        // A write that changes nothing takes the write lock, or meets another connection's write as busy.
        old.ExecuteWrite("DELETE FROM main." + SqlName(tables.front()) + " WHERE 0");
        if (const std::string problem = IntegrityProblem(old, "main"); !problem.empty())
            throw SRefused(UserFileRefusal(problem));
        const bool writeAheadLog = Column(old, "PRAGMA main.journal_mode") == std::vector<std::string>{"wal"};
        merge.ExecuteWrite("ATTACH DATABASE ? AS old", {m_catalogue.string()});
        KeepCopy(merge, writeAheadLog, oldBytes);
        MergeUserCatalogue(merge, m_result.lines);
        merge.ExecuteWrite("DETACH DATABASE old");
        merge.Disconnect();
        if (m_options.whileLocked)
            m_options.whileLocked();

        // The new catalogue written into the old file in the transaction
        // that held it locked since its read: no write can fall between the
        // read and the replacement, and a connection open on the old file
        // (a renamed file would leave it on the replaced one, where its
        // writes would be lost) sees the new catalogue once it commits.
        ReplaceWithNew(old);
        const std::string kept = NameKeptCopy();
        try
        {
            hold.Commit();
        }
        catch (...)
        {
            ::unlinkat(m_folderFd.Get(), kept.c_str(), 0);
            throw;
        }
        old.ExecuteWrite("DETACH DATABASE new");
        old.Disconnect();
        // The catalogue may hold a company's own parts: its owner's alone.
        ::chmod(m_catalogue.c_str(), 0600);
        m_result.updated = true;
        m_result.oldCopy = m_folder / kept;
    }

private:
    void TakeLock()
    {
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        m_lock = CCatalogueLock::TakeForUpdate(m_catalogue, CatalogueRewriter::Update, refusal, why);
        switch (refusal)
        {
        case CCatalogueLock::Refusal::None:
            return;
        case CCatalogueLock::Refusal::AnotherRewrite:
            throw SRefused(why + " is rewriting it now. Wait until that one is done.");
        case CCatalogueLock::Refusal::ProgramOpen:
            throw SRefused("Toroxa has it open. Close Toroxa first, then run toroxa-update-catalogue again.");
        case CCatalogueLock::Refusal::NoLockFile:
            throw SRefused(why + ".");
        }
    }

    std::string ReadShipped()
    {
        std::string why;
        const CFd fd(OpenFileForReading(m_shipped, why));
        std::string bytes;
        if (fd.Get() < 0 || ReadToEnd(fd.Get(), bytes) != 0)
            throw SRefused(
                ShippedRefusal(m_shipped, "cannot be read whole" + (why.empty() ? "" : " (" + why + ")")));
        return bytes;
    }

    // The shipped catalogue's copy, read through SQLite.
    void CheckShipped(CIDSQLDirect& merge)
    {
        std::string problem;
        try
        {
            if (CatalogueTablesOf(merge, "main").empty())
                problem = "holds none of the catalogue's tables";
            else
                problem = IntegrityProblem(merge, "main");
        }
        catch (const CDbException& failure)
        {
            problem = "is damaged (" + std::string(failure.what()) + ")";
        }
        if (!problem.empty())
            throw SRefused(ShippedRefusal(m_shipped, problem));
    }

    // The old catalogue's tables, read through SQLite (which rolls a hot
    // journal back first), and its stamp.
    std::vector<std::string> OpenOld(CIDSQLDirect& old)
    {
        std::vector<std::string> tables;
        try
        {
            tables = CatalogueTablesOf(old, "main");
        }
        catch (const CDbException& failure)
        {
            if (failure.Status() == kStatusCatalogueBusy)
                throw;
            old.Disconnect();
            const std::string problem = ShapeProblem(m_catalogue, true);
            throw SRefused(UserFileRefusal(
                problem.empty() ? "is damaged (" + std::string(failure.what()) + ")" : problem));
        }
        if (tables.empty())
            throw SRefused(UserFileRefusal("is a database that holds none of the catalogue's tables"));
        const SCatalogueStamp stamp = ReadCatalogueStamp(old);
        if (stamp.dataVersion > kShippedDataVersion)
            throw SRefused("it holds data of version " + std::to_string(stamp.dataVersion) +
                           ", newer than this installation's shipped data (version " +
                           std::to_string(kShippedDataVersion) +
                           "): a newer Toroxa made it. Use that Toroxa, or its toroxa-update-catalogue.");
        return tables;
    }

    // Copies the old catalogue ("old" of merge), as it is under the lock, to
    // a hidden file of this run's own. Its bytes are a whole catalogue then:
    // any hot journal was rolled back as the lock's connection first read it,
    // and no connection can change the file until the lock ends. A catalogue
    // kept in write-ahead-log mode may hold committed pages in its log, not
    // in the file: it is copied through SQLite.
    void KeepCopy(CIDSQLDirect& merge, bool writeAheadLog, CFd& oldBytes)
    {
        const std::string temp =
            "." + m_name + ".before-update-" + CatalogueTimeStamp() + ".tmp-" + CatalogueRunTag();
        const CFd copy(::openat(m_folderFd.Get(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (copy.Get() < 0)
            throw SRefused("the old catalogue cannot be kept beside it (" +
                           std::string(std::strerror(errno)) + ").");
        m_keptTemp = temp;
        if (writeAheadLog)
        {
            merge.ExecuteWrite("VACUUM old INTO ?", {(m_folder / temp).string()});
            if (::fsync(copy.Get()) != 0)
                throw SRefused("the old catalogue cannot be kept beside it (" +
                               std::string(std::strerror(errno)) + ").");
            return;
        }
        oldBytes.Reset(::open(m_catalogue.c_str(), O_RDONLY | O_CLOEXEC));
        if (oldBytes.Get() < 0)
            throw SRefused("it cannot be read (" + std::string(std::strerror(errno)) + ").");
        CopyBytes(oldBytes.Get(), copy.Get(), "\"" + temp + "\"");
    }

    // Gives the copy of the old catalogue its name beside the new one.
    std::string NameKeptCopy()
    {
        const std::string base = m_name + ".before-update-" + CatalogueTimeStamp();
        std::string name = base;
        for (int n = 1;
             ::linkat(m_folderFd.Get(), m_keptTemp.c_str(), m_folderFd.Get(), name.c_str(), 0) != 0; ++n)
        {
            if (errno != EEXIST || n > 99)
                throw SRefused("the old catalogue cannot be kept beside it (" +
                               std::string(std::strerror(errno)) + ").");
            name = base + "-" + std::to_string(n);
        }
        ::unlinkat(m_folderFd.Get(), m_keptTemp.c_str(), 0);
        m_keptTemp.clear();
        ::fsync(m_folderFd.Get());
        return name;
    }

    const std::filesystem::path m_shipped;
    const std::filesystem::path m_catalogue;
    const std::filesystem::path m_folder;
    const std::string m_name;
    const SCatalogueUpdateOptions& m_options;
    SCatalogueUpdate& m_result;
    // Released last: the working files are removed while it is held.
    CCatalogueLock m_lock;
    CFd m_folderFd;
    std::string m_working;
    std::string m_keptTemp;
};

} // namespace

SCatalogueUpdate UpdateUserCatalogue(const std::filesystem::path& shipped,
                                     const std::filesystem::path& catalogue,
                                     const SCatalogueUpdateOptions& options)
{
    SCatalogueUpdate result;
    const std::string unchanged = "The catalogue " + Quoted(catalogue) + " was not changed: ";
    try
    {
        CUpdateRun(shipped, catalogue, options, result).Run();
        return result;
    }
    catch (const SRefused& refusal)
    {
        result.lines = {unchanged + refusal.what()};
    }
    catch (const CDbException& failure)
    {
        result.lines = {unchanged + (failure.Status() == kStatusCatalogueBusy
                                         ? std::string(kBusy)
                                         : std::string(StatusText(failure.Status())) + " " + failure.what())};
    }
    catch (const std::exception& failure)
    {
        result.lines = {unchanged + failure.what()};
    }
    result.updated = false;
    result.oldCopy.clear();
    return result;
}

} // namespace toroxa
