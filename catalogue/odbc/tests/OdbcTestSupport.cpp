#include "catalogue/odbc/tests/OdbcTestSupport.h"

#include "catalogue/Schema.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace toroxa::test
{

std::string DriverName(Driver driver)
{
    return driver == Driver::SQLite ? "SQLite" : "PostgreSQL";
}

void PrintTo(Driver driver, std::ostream* out)
{
    *out << DriverName(driver);
}

CTempFolder::CTempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/toroxa-odbc-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

CScopedEnv::CScopedEnv(std::string name, const std::optional<std::string>& value) : m_name(std::move(name))
{
    if (const char* old = std::getenv(m_name.c_str()))
        m_old = old;
    if (value)
        setenv(m_name.c_str(), value->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

CScopedEnv::~CScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

int ClosedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::optional<std::string> PostgresTestDsn()
{
    const char* dsn = std::getenv("TOROXA_TEST_PG_DSN");
    if (!dsn || !*dsn)
        return std::nullopt;
    return std::string(dsn);
}

std::optional<CConnectionTarget> TestCatalogueTarget(Driver driver, std::optional<CTempFolder>& folder)
{
    if (driver == Driver::PostgreSQL)
    {
        const std::optional<std::string> dsn = PostgresTestDsn();
        if (!dsn)
            return std::nullopt;
        return CConnectionTarget::DataSource(*dsn);
    }
    folder.emplace();
    return CConnectionTarget::SqliteFile(folder->Path() / "catalogue.db");
}

void MakeCatalogueFull(CIDSQLDirect& db, const std::string& table)
{
    if (db.GetDialect() == SqlDialect::SQLite)
    {
        // The limit cannot fall below the pages in use: it is set to them.
        db.ExecuteQuery("PRAGMA max_page_count = 1");
        db.ResetStatement();
        return;
    }
    db.ExecuteWrite("CREATE OR REPLACE FUNCTION toroxa_test_disk_full() RETURNS trigger AS $$ BEGIN RAISE "
                    "EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; "
                    "END $$ LANGUAGE plpgsql");
    db.ExecuteWrite("CREATE TRIGGER toroxa_test_disk_full BEFORE INSERT ON " + table +
                    " FOR EACH ROW EXECUTE FUNCTION toroxa_test_disk_full()");
}

CErrorRecorder::CErrorRecorder() : m_messages(std::make_shared<std::vector<std::string>>())
{
    SetSqlErrorHandler([messages = m_messages](const std::string& text) { messages->push_back(text); });
}

CErrorRecorder::~CErrorRecorder()
{
    SetSqlErrorHandler({});
}

long long CountRows(CIDSQLDirect& db, const std::string& table)
{
    db.ExecuteQuery("SELECT COUNT(*) FROM " + table);
    if (!db.Fetch())
        throw std::runtime_error("COUNT(*) gave no row");
    return std::stoll(db.GetColumn(1));
}

void CopyCatalogue(CIDSQLDirect& from, CIDSQLDirect& to)
{
    DropCatalogueSchema(to);
    CreateCatalogueSchema(to);
    CSqlTransaction transaction(to);
    for (const CTableDef& table : CatalogueTables())
    {
        std::string markers;
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            markers += i == 0 ? "?" : ", ?";
        to.Prepare("INSERT INTO " + std::string(table.name) + " VALUES (" + markers + ")", SqlKind::Write);
        from.ExecuteQuery("SELECT " + SelectList(table, from.GetDialect()) + " FROM " +
                          std::string(table.name));
        while (from.Fetch())
        {
            for (std::size_t i = 0; i < table.columns.size(); ++i)
            {
                const int column = static_cast<int>(i + 1);
                const std::optional<std::string> value = from.GetColumnValue(column);
                if (!value)
                    to.BindNull(column);
                else if (table.columns[i].form == ColumnForm::Number)
                    to.BindDouble(column, from.GetColumnDouble(column).value_or(0.0));
                else if (table.columns[i].form == ColumnForm::Integer)
                    to.BindInt(column, std::stoll(*value));
                else
                    to.BindText(column, *value);
            }
            to.Execute();
        }
    }
    transaction.Commit();
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace toroxa::test
