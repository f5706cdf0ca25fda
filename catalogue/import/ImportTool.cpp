// toroxa-import: builds the shipped catalogue from the data folder, prints
// the row counts and writes the import log.
//
//   toroxa-import [--data FOLDER] [--log FILE] [--sqlite DBFILE | --dsn NAME]
//
// FOLDER defaults to the catalogue's data folder of this source tree, FILE
// to "toroxa-import.log" in the current folder. With --sqlite the catalogue
// is written into the SQLite file DBFILE as the update writes the program's
// catalogue (DBFILE is replaced only when the whole write succeeded, an
// existing DBFILE is kept beside it as "DBFILE.before-import-<date>-<time>",
// one SQLite cannot read as "DBFILE.damaged-<date>-<time>"); with --dsn into
// the ODBC data source NAME (its tables are emptied and refilled in one
// transaction). Credentials of a data source stay in the ODBC configuration.

#include "catalogue/CatalogueRewrite.h"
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
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The SQLite file DBFILE is built in a working file of this run's own beside
// it (".<name>.import-<pid>-<tag>"), then put in place as the update puts
// its catalogue (CatalogueRewrite.h): an existing DBFILE is taken with the
// catalogue's lock (no Toroxa program has it open, no update or other import
// works on it), held locked for writing from before its copy beside it
// ("<name>.before-import-<date>-<time>") to the end, and the new catalogue
// is written into it in one transaction; a DBFILE SQLite cannot read is kept
// beside as "<name>.damaged-<date>-<time>" and the new one takes its place;
// a new DBFILE is the working file renamed.
class CSqliteImport
{
public:
    explicit CSqliteImport(const std::filesystem::path& target)
        : m_target(std::filesystem::absolute(target)), m_rewrite(m_target, toroxa::CatalogueRewriter::Import)
    {
    }

    /// Writes the catalogue; throws toroxa::SCatalogueRefused when the
    /// target stays as it was.
    std::size_t Write(const toroxa::import::ImportResult& result)
    {
        using namespace toroxa;
        std::filesystem::create_directories(m_target.parent_path());
        const bool exists = m_rewrite.Take();
        // Told before the import's own catalogue is made: what it replaces.
        std::string damage = exists ? CatalogueShapeProblem(m_target) : std::string();

        CIDSQLDirect db;
        db.Connect(
            CConnectionTarget::SqliteFile(m_rewrite.MakeWorkingFile({}), CConnectionTarget::Missing::Refuse));
        const std::size_t rows = import::WriteCatalogue(db, result).rows;
        db.Disconnect();
        WaitAtTestBarrier();

        if (!exists)
        {
            m_rewrite.PlaceNew();
            return rows;
        }
        if (damage.empty())
        {
            try
            {
                m_rewrite.HoldOld();
                m_rewrite.KeepCopy();
                m_rewrite.Commit();
                std::cout << "the old catalogue is kept at " << m_rewrite.KeptCopy().string() << "\n";
                TellMode();
                return rows;
            }
            catch (const SCatalogueDamaged& found)
            {
                damage = found.problem;
            }
        }
        m_rewrite.ReplaceDamaged(damage);
        std::cout << "The catalogue \"" << m_target.string()
                  << "\" was replaced: " << CatalogueDamageText(damage) << ". "
                  << (m_rewrite.KeptCopy().empty() ? std::string("Nothing of it was kept")
                                                   : "It is kept as " + m_rewrite.KeptCopy().string())
                  << "; the new catalogue was written in its place.\n";
        TellMode();
        return rows;
    }

private:
    void TellMode() const
    {
        for (const std::string& line : m_rewrite.ModeLines())
            std::cout << line << "\n";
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
    toroxa::CCatalogueRewrite m_rewrite;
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
            try
            {
                const std::size_t rows = CSqliteImport(sqliteFile).Write(result);
                std::cout << "catalogue written: " << rows << " rows to " << sqliteFile.string() << "\n";
                return 0;
            }
            catch (const SCatalogueRefused& refusal)
            {
                std::cerr << "toroxa-import: " << sqliteFile.string()
                          << " was not changed: " << refusal.what() << "\n";
                return 1;
            }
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
