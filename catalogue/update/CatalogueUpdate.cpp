/*
 * UpdateUserCatalogue runs one CUpdateRun and turns any exception it catches into a single line
 * saying why the catalogue was left alone, with updated false and no old copy. Run first judges
 * both files from the file system alone. Then it takes the rewrite, builds a working file from the
 * shipped bytes and checks it through SQLite. Only then does it hold the old catalogue, attach it
 * to the working connection and merge the user's records in. The one m_rewrite carries every step
 * from Take through Commit; the report and mode lines are added only after Commit.
 */
#include "catalogue/update/CatalogueUpdate.h"

#include "catalogue/update/CatalogueMerge.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/CatalogueRewrite.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "util/AtomicFile.h"

#include <stdexcept>

#include <unistd.h>

namespace toroxa
{
namespace
{

// A descriptor closed at the end of its scope.
class CFd
{
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd()
    {
        // A descriptor of -1, the default, owns nothing and is not closed.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is deleted so that two objects never close the same descriptor.
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string Quoted(const std::filesystem::path& file)
{
    return "\"" + file.string() + "\"";
}

const char* const kMoveAway =
    " Move it away (keep it if it holds parts of your own): the next start of Toroxa "
    "copies the shipped catalogue in its place.";

// A problem that begins with "cannot be" gets no advice to move the file away; any other problem
// has kMoveAway appended after the period.
std::string UserFileRefusal(const std::string& problem)
{
    return CatalogueDamageText(problem) + "." + (problem.rfind("cannot be", 0) == 0 ? "" : kMoveAway);
}

std::string ShippedRefusal(const std::filesystem::path& shipped, const std::string& problem)
{
    return "the shipped catalogue " + Quoted(shipped) + " cannot be read as a catalogue: it " + problem +
           ". Install Toroxa again, or name another shipped catalogue with --shipped.";
}

const char* const kBusy = "another program is writing to it (it holds the catalogue locked): wait until that "
                          "program is done or close it, then run toroxa-update-catalogue again.";

// The catalogue tables a schema of the connection holds.
std::vector<std::string> CatalogueTablesOf(CIDSQLDirect& db, const std::string& schema)
{
    // Only names FindCatalogueTable recognises are kept, so other tables in the file are ignored
    // and an empty vector means the file holds none of the catalogue's tables.
    std::vector<std::string> tables;
    for (const std::string& table :
         FirstColumn(db, "SELECT name FROM " + schema + ".sqlite_master WHERE type = 'table'"))
        if (FindCatalogueTable(table))
            tables.push_back(table);
    return tables;
}

// Writes the report of the records not carried over beside the catalogue,
// under the first name free (an earlier update's report stays): the
// owner's alone from the start, never written through a link; the line
// that names it.
std::string WriteReport(const CCatalogueRewrite& rewrite, const std::string& text)
{
    std::string file;
    // Names are tried from .update-report-1.txt upward. A name that already exists moves on to the
    // next number, and any other failure stops the search.
    for (int n = 1; n < 1000; ++n)
    {
        file = rewrite.Name() + ".update-report-" + std::to_string(n) + ".txt";
        std::string why;
        bool existed = false;
        if (CreateFileAtomicallyAt(rewrite.FolderFd(), file, text, 0600, why, existed))
            return ReportLine(rewrite.Folder() / file, true);
        if (!existed)
            break;
    }
    // Reached on a failure other than an existing name, or after 999 taken names: the line names
    // the last file tried, with false where success passes true.
    return ReportLine(rewrite.Folder() / file, false);
}

// One update's paths, options and result; m_rewrite is built from the catalogue path, the Update
// mode and the options' busy wait and waiting callback.
class CUpdateRun
{
public:
    CUpdateRun(const std::filesystem::path& shipped, const std::filesystem::path& catalogue,
               const SCatalogueUpdateOptions& options, SCatalogueUpdate& result)
        : m_shipped(shipped), m_catalogue(catalogue), m_options(options), m_result(result),
          m_rewrite(catalogue, CatalogueRewriter::Update, {options.busyWaitMs, options.waiting})
    {
    }

    void Run()
    {
        // What can be told from the files alone, before anything is made beside them.
        if (!CatalogueFileThere(m_catalogue))
            throw SCatalogueRefused("there is no catalogue file " + Quoted(m_catalogue) +
                                    ": the next start of Toroxa copies the shipped one there.");
        // Passing an error_code keeps is_regular_file from throwing; a missing or unreadable path
        // simply counts as no regular file.
        std::error_code error;
        if (!std::filesystem::is_regular_file(m_shipped, error))
            throw SCatalogueRefused("there is no shipped catalogue " + Quoted(m_shipped) +
                                    ". Install Toroxa again, or name the shipped catalogue with --shipped.");
        // The shipped file is judged before the user's, so a broken installation is reported as
        // such rather than as a damaged user catalogue.
        if (const std::string problem = CatalogueShapeProblem(m_shipped); !problem.empty())
            throw SCatalogueRefused(ShippedRefusal(m_shipped, problem));
        // SCatalogueDamaged carries only the problem; UpdateUserCatalogue wraps it with
        // UserFileRefusal.
        if (const std::string problem = CatalogueShapeProblem(m_catalogue); !problem.empty())
            throw SCatalogueDamaged(problem);

        m_rewrite.Take();
        // The new catalogue is made from the shipped one under a name of this run's own.
        const std::filesystem::path working = m_rewrite.MakeWorkingFile(ReadShipped());
        CIDSQLDirect merge;
        // Refuse keeps the connection from creating an empty database should the working file be
        // gone.
        merge.Connect(CConnectionTarget::SqliteFile(working, CConnectionTarget::Missing::Refuse));
        // The working copy is checked, not the shipped path, so the bytes checked are the very
        // ones merged.
        CheckShipped(merge);

        // The old file: read, copied and replaced under its write lock.
        m_rewrite.HoldOld([this](CIDSQLDirect& old) { CheckOld(old); });
        // The old file is attached by path, as a bound parameter, under the schema name "old",
        // where MergeUserCatalogue reads it.
        merge.ExecuteWrite("ATTACH DATABASE ? AS old", {m_catalogue.string()});
        m_rewrite.KeepCopy();
        std::string report;
        // The merge appends its per-table lines to m_result.lines and fills report with the
        // records not carried over as they were.
        MergeUserCatalogue(merge, m_result.lines, report);
        // Detaching and disconnecting come before Commit, so this connection holds neither file
        // when the rewrite puts the new one in place.
        merge.ExecuteWrite("DETACH DATABASE old");
        merge.Disconnect();
        // The hook runs after the merge and before Commit, while the old file is still held.
        if (m_options.whileLocked)
            m_options.whileLocked();

        m_rewrite.Commit();
        // Only an update that took place has a report.
        if (!report.empty())
            m_result.lines.push_back(WriteReport(m_rewrite, report));
        // The mode lines follow the report's line, if there is one.
        for (const std::string& line : m_rewrite.ModeLines())
            m_result.lines.push_back(line);
        m_result.updated = true;
        m_result.oldCopy = m_rewrite.KeptCopy();
    }

private:
    // The shipped file is read whole into memory. A failed open (a negative descriptor) or a
    // nonzero ReadToEnd both become one refusal, with the opener's reason in parentheses when it
    // gave one.
    std::string ReadShipped()
    {
        std::string why;
        // CFd closes the descriptor on every path, the throw included.
        const CFd fd(OpenFileForReading(m_shipped, why));
        std::string bytes;
        if (fd.Get() < 0 || ReadToEnd(fd.Get(), bytes) != 0)
            throw SCatalogueRefused(
                ShippedRefusal(m_shipped, "cannot be read whole" + (why.empty() ? "" : " (" + why + ")")));
        return bytes;
    }

    // The shipped catalogue's copy, read through SQLite.
    void CheckShipped(CIDSQLDirect& merge)
    {
        // Any database error during the check becomes the same refusal, so a shipped file SQLite
        // cannot read is blamed on the installation instead of escaping as a CDbException.
        std::string problem;
        try
        {
            // quick_check yields the single row "ok" when it finds nothing wrong. Otherwise only
            // its first row is quoted, and no rows at all read as "nothing readable".
            if (CatalogueTablesOf(merge, "main").empty())
                problem = "holds none of the catalogue's tables";
            else if (const std::vector<std::string> found = FirstColumn(merge, "PRAGMA main.quick_check");
                     found != std::vector<std::string>{"ok"})
                problem = "is damaged (SQLite's check of it finds: " +
                          (found.empty() ? std::string("nothing readable") : found[0]) + ")";
        }
        catch (const CDbException& failure)
        {
            problem = "is damaged (" + std::string(failure.what()) + ")";
        }
        if (!problem.empty())
            throw SCatalogueRefused(ShippedRefusal(m_shipped, problem));
    }

    // The old catalogue's tables and its stamp.
    void CheckOld(CIDSQLDirect& old)
    {
        if (CatalogueTablesOf(old, "main").empty())
            throw SCatalogueRefused(
                UserFileRefusal("is a database that holds none of the catalogue's tables"));
        const SCatalogueStamp stamp = ReadCatalogueStamp(old);
        // A stamp newer than this installation's data stops the update. With a stamp of 7 against
        // a shipped 5, for example, nothing is attached or copied.
        if (stamp.dataVersion > kShippedDataVersion)
            throw SCatalogueRefused(
                "it holds data of version " + std::to_string(stamp.dataVersion) +
                ", newer than this installation's shipped data (version " +
                std::to_string(kShippedDataVersion) +
                "): a newer Toroxa made it. Use that Toroxa, or its toroxa-update-catalogue.");
    }

    const std::filesystem::path m_shipped;
    const std::filesystem::path m_catalogue;
    // A reference: the options must outlive the run, as UpdateUserCatalogue's parameter does.
    const SCatalogueUpdateOptions& m_options;
    // Run writes into the caller's result directly; on failure UpdateUserCatalogue overwrites the
    // lines it left.
    SCatalogueUpdate& m_result;
    CCatalogueRewrite m_rewrite;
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
        // The temporary run fills result by reference, and result is returned only if Run returns.
        CUpdateRun(shipped, catalogue, options, result).Run();
        return result;
    }
    catch (const SCatalogueDamaged& damage)
    {
        result.lines = {unchanged + UserFileRefusal(damage.problem)};
    }
    catch (const SCatalogueRefused& refusal)
    {
        result.lines = {unchanged + refusal.what()};
    }
    catch (const SCatalogueFailedCheck& failure)
    {
        // Unlike the other handlers, this one says the catalogue was rewritten, not that it was
        // left unchanged.
        result.lines = {"The catalogue " + Quoted(catalogue) + " was rewritten: " + failure.what()};
    }
    catch (const CDbException& failure)
    {
        // A busy status gets advice to wait and run again; any other database status gets its
        // status text and the message.
        result.lines = {unchanged + (failure.Status() == kStatusCatalogueBusy
                                         ? std::string(kBusy)
                                         : std::string(StatusText(failure.Status())) + " " + failure.what())};
    }
    catch (const std::exception& failure)
    {
        result.lines = {unchanged + failure.what()};
    }
    // Reset on every failure path, so a throw after Run set updated or oldCopy still reports no
    // update.
    result.updated = false;
    result.oldCopy.clear();
    return result;
}

} // namespace toroxa
