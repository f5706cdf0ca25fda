#pragma once
// Shared pieces of the ODBC tests: temporary folders, environment variables
// restored after a test, and the data source of each driver under test.

#include "catalogue/odbc/IDSQLDirect.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toroxa::test
{

enum class Driver
{
    SQLite,
    PostgreSQL,
};

std::string DriverName(Driver driver);

/// Names the driver in test output.
void PrintTo(Driver driver, std::ostream* out);

/// A fresh folder under the temporary directory, removed with the object.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Sets (or, with std::nullopt, unsets) an environment variable for the
/// object's lifetime.
class CScopedEnv
{
public:
    CScopedEnv(std::string name, const std::optional<std::string>& value);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

/// A TCP port on 127.0.0.1 that nothing listens on (bound, read and let go
/// again), for data sources that cannot be reached; 0 when none was found.
int ClosedLocalPort();

/// The PostgreSQL test data source from TOROXA_TEST_PG_DSN, if set.
std::optional<std::string> PostgresTestDsn();

/// The catalogue a test of driver works on: a file catalogue.db in a new
/// folder (made in folder) for SQLite, the TOROXA_TEST_PG_DSN data source
/// for PostgreSQL; std::nullopt when that is not set.
std::optional<CConnectionTarget> TestCatalogueTarget(Driver driver, std::optional<CTempFolder>& folder);

/// Makes the catalogue behind db as full as a full disk makes it: SQLite
/// (this connection only) may grow by no page, so a write that needs one
/// fails with SQLITE_FULL; PostgreSQL (every session) answers each INSERT
/// into table with the server's disk-full error (SQLSTATE 53100), as it does
/// when it cannot extend a file.
void MakeCatalogueFull(CIDSQLDirect& db, const std::string& table);

/// Collects what the wrapper hands to the error handler.
class CErrorRecorder
{
public:
    CErrorRecorder();
    ~CErrorRecorder();
    CErrorRecorder(const CErrorRecorder&) = delete;
    CErrorRecorder& operator=(const CErrorRecorder&) = delete;

    const std::vector<std::string>& Messages() const { return *m_messages; }

private:
    std::shared_ptr<std::vector<std::string>> m_messages;
};

/// Replaces the catalogue tables of to with every row of from (a catalogue
/// copied to another driver: the shipped one onto PostgreSQL).
void CopyCatalogue(CIDSQLDirect& from, CIDSQLDirect& to);

/// A file's bytes as they stand (empty when it cannot be read).
std::string FileBytes(const std::filesystem::path& file);

/// Row count of a table (a plain query on the given connection).
long long CountRows(CIDSQLDirect& db, const std::string& table);

} // namespace toroxa::test
