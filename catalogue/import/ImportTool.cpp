// toroxa-import: builds the shipped catalogue from the data folder, prints
// the row counts and writes the import log.
//
//   toroxa-import [--data FOLDER] [--log FILE] [--sqlite DBFILE | --dsn NAME]
//
// FOLDER defaults to the catalogue's data folder of this source tree, FILE
// to "toroxa-import.log" in the current folder. With --sqlite the catalogue
// is written into a new SQLite file (replacing DBFILE only when the whole
// write succeeded, and keeping an existing DBFILE beside it as
// "DBFILE.before-import-<date>-<time>"); with --dsn into the ODBC data source NAME (its tables
// are emptied and refilled in one transaction). Credentials of a data
// source stay in the ODBC configuration.

#include "catalogue/CatalogueLock.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/import/CatalogueWriter.h"
#include "catalogue/import/Importer.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/DbException.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "util/FileSizeSignal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TOROXA_CATALOGUE_DATA_DIR
#define TOROXA_CATALOGUE_DATA_DIR "catalogue/data"
#endif

namespace
{

int Usage()
{
    std::cerr << "usage: toroxa-import [--data FOLDER] [--log FILE] [--sqlite DBFILE | --dsn NAME]\n";
    return 2;
}

// The SQLite file DBFILE is built under a hidden name of this run's own
// beside it (".<name>.import-<pid>-<tag>") and renamed over it only when
// complete. An existing DBFILE is taken with the catalogue's lock, as an
// update takes it (no Toroxa program has it open, no update or other import
// works on it, until the rename is done), and kept beside the new one as
// "<name>.before-import-<date>-<time>".
class CSqliteImport
{
public:
    explicit CSqliteImport(const std::filesystem::path& target)
        : m_target(std::filesystem::absolute(target)), m_folder(m_target.parent_path()),
          m_name(m_target.filename().string())
    {
    }

    ~CSqliteImport()
    {
        for (const std::filesystem::path& file : {m_working, JournalOf(m_working), m_keptTemp})
            if (!file.empty())
                ::unlink(file.c_str());
    }

    CSqliteImport(const CSqliteImport&) = delete;
    CSqliteImport& operator=(const CSqliteImport&) = delete;

    /// Writes the catalogue; false (having said why) when the target stays as it was.
    bool Write(const toroxa::import::ImportResult& result, std::size_t& rows)
    {
        using namespace toroxa;
        std::filesystem::create_directories(m_folder);
        std::error_code error;
        const bool exists = std::filesystem::exists(m_target, error);
        if (exists && !TakeLock())
            return false;
        RemoveLeftovers();

        const std::string tag = toroxa::CatalogueRunTag();
        m_working = m_folder / ("." + m_name + ".import-" + tag);
        CreateOwnFile(m_working);
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_working, CConnectionTarget::Missing::Refuse));
        rows = import::WriteCatalogue(db, result).rows;
        db.Disconnect();
        WaitAtTestBarrier();

        struct stat old = {};
        const bool keep = exists && ::stat(m_target.c_str(), &old) == 0 && old.st_size > 0;
        std::filesystem::path kept;
        if (keep)
            kept = KeepOld(tag);
        // An existing file keeps its permissions; a new one gets those of any new file.
        const mode_t mask = ::umask(077);
        ::umask(mask);
        ::chmod(m_working.c_str(), exists ? old.st_mode & 07777 : 0666 & ~mask);
        std::filesystem::rename(m_working, m_target);
        m_working.clear();
        if (!kept.empty())
            std::cout << "the old catalogue is kept at " << kept.string() << "\n";
        return true;
    }

private:
    static std::filesystem::path JournalOf(const std::filesystem::path& file)
    {
        return file.empty() ? file : std::filesystem::path(file.string() + "-journal");
    }

    // "<pid>-<8 letters>": a name part no other run makes.
    static void CreateOwnFile(const std::filesystem::path& file)
    {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot make " + file.string() + " (" + std::strerror(errno) + ")");
        ::close(fd);
    }

    bool TakeLock()
    {
        toroxa::CCatalogueLock::Refusal refusal = toroxa::CCatalogueLock::Refusal::None;
        std::string why;
        m_lock =
            toroxa::CCatalogueLock::TakeForUpdate(m_target, toroxa::CatalogueRewriter::Import, refusal, why);
        if (m_lock.Held())
            return true;
        std::cerr << "toroxa-import: " << m_target.string() << " was not changed: "
                  << (refusal == toroxa::CCatalogueLock::Refusal::ProgramOpen
                          ? "Toroxa has it open. Close Toroxa first, then run toroxa-import again."
                      : refusal == toroxa::CCatalogueLock::Refusal::AnotherRewrite
                          ? why + " is rewriting it now. Wait until that one is done."
                          : why + ".")
                  << "\n";
        return false;
    }

    // The working files of import runs that have ended (killed before their
    // rename): a live run's own is never touched.
    void RemoveLeftovers() const
    {
        const std::string prefix = "." + m_name + ".import-";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, error))
        {
            const std::string entryName = entry.path().filename().string();
            if (entryName.rfind(prefix, 0) != 0)
                continue;
            const long pid = std::strtol(entryName.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                ::unlink(entry.path().c_str());
        }
    }

    // Copies the old catalogue, as SQLite reads it under the lock (a hot
    // journal rolled back, a write-ahead log's pages in), beside it.
    std::filesystem::path KeepOld(const std::string& tag)
    {
        const std::string stamp = toroxa::CatalogueTimeStamp();
        m_keptTemp = m_folder / ("." + m_name + ".before-import-" + stamp + ".tmp-" + tag);
        CreateOwnFile(m_keptTemp);
        {
            toroxa::CIDSQLDirect old;
            old.Connect(
                toroxa::CConnectionTarget::SqliteFile(m_target, toroxa::CConnectionTarget::Missing::Refuse));
            old.ExecuteWrite("VACUUM main INTO ?", {m_keptTemp.string()});
            old.Disconnect();
        }
        const int fd = ::open(m_keptTemp.c_str(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            throw std::runtime_error("the old catalogue cannot be kept beside it (" +
                                     std::string(std::strerror(errno)) + ")");
        const std::string base = m_name + ".before-import-" + stamp;
        std::filesystem::path kept = m_folder / base;
        for (int n = 1; ::link(m_keptTemp.c_str(), kept.c_str()) != 0; ++n)
        {
            if (errno != EEXIST || n > 99)
                throw std::runtime_error("the old catalogue cannot be kept beside it (" +
                                         std::string(std::strerror(errno)) + ")");
            kept = m_folder / (base + "-" + std::to_string(n));
        }
        return kept;
    }

    // Tests: TOROXA_IMPORT_TEST_BARRIER="<ready fd>:<go fd>" makes the run,
    // once its catalogue is written and before anything replaces the target,
    // write a byte to the first and wait until the second is closed.
    static void WaitAtTestBarrier()
    {
        const char* fds = std::getenv("TOROXA_IMPORT_TEST_BARRIER");
        int ready = -1;
        int go = -1;
        if (fds == nullptr || std::sscanf(fds, "%d:%d", &ready, &go) != 2)
            return;
        const char byte = 'r';
        while (::write(ready, &byte, 1) < 0 && errno == EINTR)
        {
        }
        ::close(ready);
        char got = 0;
        for (ssize_t n = ::read(go, &got, 1); n != 0 && (n > 0 || errno == EINTR); n = ::read(go, &got, 1))
        {
        }
        ::close(go);
    }

    const std::filesystem::path m_target;
    const std::filesystem::path m_folder;
    const std::string m_name;
    // Released last: the working files are removed while it is held.
    toroxa::CCatalogueLock m_lock;
    std::filesystem::path m_working;
    std::filesystem::path m_keptTemp;
};

// Writes the catalogue into the SQLite file or the data source.
int WriteOut(const toroxa::import::ImportResult& result, const std::filesystem::path& sqliteFile,
             const std::string& dataSource)
{
    using namespace toroxa;
    try
    {
        if (!sqliteFile.empty())
        {
            CSqliteImport run(sqliteFile);
            std::size_t rows = 0;
            if (!run.Write(result, rows))
                return 1;
            std::cout << "catalogue written: " << rows << " rows to " << sqliteFile.string() << "\n";
            return 0;
        }
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::DataSource(dataSource));
        const auto counts = import::WriteCatalogue(db, result);
        db.Disconnect();
        std::cout << "catalogue written: " << counts.rows << " rows to data source " << dataSource << "\n";
        return 0;
    }
    catch (const CDbException& e)
    {
        std::cerr << "toroxa-import: writing the catalogue failed: " << StatusText(e.Status()) << " "
                  << e.what() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "toroxa-import: writing the catalogue failed: " << e.what() << "\n";
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    toroxa::IgnoreFileSizeSignal();
    std::filesystem::path dataFolder = TOROXA_CATALOGUE_DATA_DIR;
    std::filesystem::path logFile = "toroxa-import.log";
    std::filesystem::path sqliteFile;
    std::string dataSource;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if ((arg == "--data" || arg == "--log" || arg == "--sqlite") && i + 1 < argc)
        {
            (arg == "--data"  ? dataFolder
             : arg == "--log" ? logFile
                              : sqliteFile) = std::filesystem::path(argv[++i]);
            continue;
        }
        if (arg == "--dsn" && i + 1 < argc)
        {
            dataSource = argv[++i];
            continue;
        }
        return Usage();
    }
    if (!sqliteFile.empty() && !dataSource.empty())
        return Usage();
    std::error_code error;
    if (!std::filesystem::is_directory(dataFolder, error))
    {
        std::cerr << "toroxa-import: data folder not found: " << dataFolder.string() << "\n";
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const toroxa::import::ImportResult result = toroxa::import::RunImport(dataFolder);
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);

    std::cout << "Catalogue import from " << dataFolder.string() << "\n"
              << toroxa::import::FormatSummary(toroxa::import::Summarize(result))
              << "import time (ms)                  " << static_cast<long>(elapsed.count()) << "\n";

    std::ofstream log(logFile, std::ios::binary | std::ios::trunc);
    log << toroxa::import::FormatLog(result.log);
    log.close();
    if (!log)
    {
        std::cerr << "toroxa-import: cannot write the log to " << logFile.string() << "\n";
        return 1;
    }
    std::cout << "log written to " << logFile.string() << "\n";
    if (!result.allSourcesRead)
    {
        std::cerr
            << "toroxa-import: a source file could not be read whole, so nothing was written: the log's "
               "\"rejected\" lines name its file and line\n";
        return 1;
    }
    if (sqliteFile.empty() && dataSource.empty())
        return 0;
    return WriteOut(result, sqliteFile, dataSource);
}
