#pragma once
// Rewriting the program's own SQLite catalogue file: the one way the update
// (toroxa-update-catalogue) and the importer (toroxa-import --sqlite) both
// take the file, keep the old one beside it and put the new one in its place.
//
// A run takes the catalogue's lock (CatalogueLock: no Toroxa program has the
// file open and no other tool rewrites it until the run ends) and removes
// what killed runs of either tool left beside it. It builds the new catalogue
// in a working file of its own (".<name>.update-<pid>-<tag>",
// ".<name>.import-<pid>-<tag>"), then holds the old file's SQLite write lock
// from before its copy to the end: a write another program begins meanwhile
// is refused as busy, and a run that meets a write under way waits for it
// (saying so), then refuses. The old file, as SQLite reads it, is copied
// beside it ("<name>.before-update-<time>", "<name>.before-import-<time>",
// the owner's alone), and the new catalogue is written INTO the old file in
// one transaction: a connection still open on it, and a write-ahead log
// beside it, stay with the file they belong to. A file SQLite cannot read as
// a database is told as damaged, truncated, empty or no database, in the
// same words for both tools. A failure leaves the catalogue as it was.

#include "catalogue/CatalogueLock.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

/// A refusal told as it is, after "The catalogue ... was not changed: ".
struct SCatalogueRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// The old catalogue cannot be read as one: problem tells why, after "it "
/// ("is damaged (...)", "is truncated: ...", "is empty (0 bytes)", "is
/// damaged or no database at all: ...").
struct SCatalogueDamaged : SCatalogueRefused
{
    explicit SCatalogueDamaged(std::string problem);
    std::string problem;
};

/// The new catalogue is in place, but SQLite's check of it afterwards finds
/// it damaged: what() tells that, and where the old one was kept.
struct SCatalogueFailedCheck : std::runtime_error
{
    SCatalogueFailedCheck(const std::string& problem, const std::filesystem::path& kept);
};

/// Whether a catalogue file stands at its name (a link to one counts);
/// throws SCatalogueRefused, saying what to do, when a folder, a device, a
/// pipe or a socket stands there.
bool CatalogueFileThere(const std::filesystem::path& catalogue);

/// What keeps file from being read as a SQLite database, told after "it ",
/// judged by its size and header; empty when nothing does. A length its
/// header counts is judged only when no journal or log beside it may still
/// change it.
std::string CatalogueShapeProblem(const std::filesystem::path& file);

/// The rows of a question's first column.
std::vector<std::string> FirstColumn(CIDSQLDirect& db, const std::string& sql);

/// "it cannot be read as a catalogue: it <problem>": a damaged file, told
/// alike by both tools.
std::string CatalogueDamageText(const std::string& problem);

struct SCatalogueRewriteOptions
{
    /// How long the run waits for another program's lock on the old
    /// catalogue before it refuses as busy.
    int busyWaitMs = kSqliteBusyTimeoutMs;
    /// Told a line before the run waits for another program's lock;
    /// unset, the line goes to the standard error, after the tool's name.
    std::function<void(const std::string& line)> waiting;
};

class CCatalogueRewrite
{
public:
    CCatalogueRewrite(const std::filesystem::path& catalogue, CatalogueRewriter tool,
                      SCatalogueRewriteOptions options = {});
    /// Removes the run's working files (while the lock is still held).
    ~CCatalogueRewrite();
    CCatalogueRewrite(const CCatalogueRewrite&) = delete;
    CCatalogueRewrite& operator=(const CCatalogueRewrite&) = delete;

    /// Refuses what stands at the catalogue's name when it is not a file,
    /// opens its folder, takes the lock when there is a catalogue (an
    /// import of a new file takes none: nobody can have it open) and
    /// removes the working files of runs that have ended (never a live
    /// run's: their names carry their process). False when there is no
    /// catalogue file. Throws SCatalogueRefused.
    bool Take();

    /// Makes this run's working file beside the catalogue, holding bytes
    /// (the owner's alone); its path.
    std::filesystem::path MakeWorkingFile(std::string_view bytes);

    /// Opens the old catalogue, reads it (SQLite rolls a crash's journal
    /// back first), lets check look at it (and refuse it by throwing), takes
    /// its write lock and checks it with SQLite, with the working file
    /// attached as "new". Throws SCatalogueDamaged for a file SQLite cannot
    /// read or whose check fails, SCatalogueRefused when another program
    /// holds it. The connection is the old file's until Commit.
    CIDSQLDirect& HoldOld(const std::function<void(CIDSQLDirect& old)>& check = {});

    /// Copies the old catalogue, as it is under the write lock, to a hidden
    /// file of this run's own beside it: its bytes, or through SQLite when a
    /// write-ahead log holds some of its pages.
    void KeepCopy();

    /// Writes the working file's catalogue into the old file in the held
    /// transaction, checks that it holds that catalogue alone, names the
    /// copy beside it and commits; then checks the file with SQLite. Throws
    /// SCatalogueRefused (nothing changed) before the commit.
    void Commit();

    /// A new catalogue where there was none: the working file renamed in
    /// with the mode of any new file, then checked with SQLite.
    void PlaceNew();

    /// A catalogue SQLite cannot read (problem as SCatalogueDamaged tells
    /// it): the damaged file, with any journal or log of it, is kept beside
    /// under "<name>.damaged-<time>" (KeptCopy; nothing is kept of an empty
    /// file) and the working file takes its place, then is checked with
    /// SQLite. Refused for a catalogue reached through a link (the file it
    /// leads to is not this folder's to replace). It needs no SQLite lock:
    /// the catalogue's lock keeps every Toroxa program away, and another
    /// program that has the damaged file open stays with it, under its kept
    /// name.
    void ReplaceDamaged(const std::string& problem);

    /// Where the old catalogue was kept, once the run has committed.
    const std::filesystem::path& KeptCopy() const { return m_keptCopy; }

    /// What the run did to the catalogue's mode, a line each.
    const std::vector<std::string>& ModeLines() const { return m_modeLines; }

    /// The catalogue's folder, open for the *At functions of util/AtomicFile.
    int FolderFd() const { return m_folderFd; }

    const std::filesystem::path& Folder() const { return m_folder; }
    const std::string& Name() const { return m_name; }

private:
    void TakeLock();
    void Say(const std::string& line) const;
    template <class Step> void Waiting(CIDSQLDirect& db, const Step& step, bool commit);
    void SetBusyWait(CIDSQLDirect& db, int milliseconds);
    std::string BusyRefusal(bool commit) const;
    std::string NameKept(const std::string& base, const std::string& temp);
    void ReleaseOld();
    void SetMode(unsigned before);
    void PutWorkingInPlace();
    void CheckWritten();

    const std::filesystem::path m_catalogue;
    const std::filesystem::path m_folder;
    const std::string m_name;
    const CatalogueRewriter m_tool;
    const SCatalogueRewriteOptions m_options;
    // Released last: the working files are removed while it is held.
    CCatalogueLock m_lock;
    int m_folderFd = -1;
    std::string m_working;
    std::string m_keptBase;
    std::string m_keptTemp;
    std::filesystem::path m_keptCopy;
    std::optional<CIDSQLDirect> m_old;
    int m_oldBytes = -1;
    std::vector<std::string> m_modeLines;
};

} // namespace toroxa
