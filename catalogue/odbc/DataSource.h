#pragma once
// Where the catalogue lives: the user's data source "ferrodyn1660" when one
// is defined, otherwise the embedded SQLite file under the user's data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace toroxa
{

/// How a connection is made: through a data source name (SQLConnect, the
/// data source's own credentials apply) or through a full connection string
/// (SQLDriverConnect).
class CConnectionTarget
{
public:
    enum class Kind
    {
        DataSourceName,
        ConnectionString,
    };

    /// A user or system data source of the ODBC configuration.
    static CConnectionTarget DataSource(std::string name);

    /// Whether a connection to a SQLite file that does not exist makes it.
    enum class Missing
    {
        Create,
        Refuse,
    };

    /// The embedded catalogue: the SQLite3 ODBC driver on this file, with
    /// foreign keys enforced and a busy time-out of kSqliteBusyTimeoutMs.
    /// The file must be an absolute path that a connection string can carry
    /// (no ';', '{', '}' or line breaks); anything else throws
    /// std::invalid_argument. A missing file is created on first connection,
    /// or, with Missing::Refuse, the connection fails and nothing is made.
    static CConnectionTarget SqliteFile(const std::filesystem::path& file, Missing missing = Missing::Create);

    /// This target with a busy time-out of milliseconds instead of its own:
    /// a SqliteFile target's connection string is made anew with it; any
    /// other target is returned as it is (a database server's lock wait is
    /// set on each connection, see CIDSQLDirect::LimitLockWait).
    CConnectionTarget WithBusyWait(int milliseconds) const;

    /// A connection string of the caller's making. It may hold a password: it
    /// is passed to the driver and never shown.
    static CConnectionTarget ConnectionString(std::string text);

    Kind GetKind() const { return m_kind; }

    /// The data source name or the connection string.
    const std::string& GetText() const { return m_text; }

    /// The SQLite file of SqliteFile, else empty.
    const std::filesystem::path& GetFile() const { return m_file; }

    /// A description fit for messages and logs: names the data source or the
    /// file, never the content of a connection string.
    std::string Describe() const;

    bool operator==(const CConnectionTarget&) const = default;

private:
    CConnectionTarget(Kind kind, std::string text, std::filesystem::path file);
    static std::string SqliteConnectionString(const std::string& file, Missing missing, int busyWaitMs);

    Kind m_kind = Kind::DataSourceName;
    std::string m_text;
    std::filesystem::path m_file;
    Missing m_missing = Missing::Create; ///< of a SqliteFile target
};

/// Busy time-out of the embedded SQLite catalogue, in milliseconds: how long a
/// statement waits for another connection's write lock before it fails, and
/// how long a write of the catalogue controller waits for its turn behind the
/// program's other writers (CWriteTurn) before it answers busy.
inline constexpr int kSqliteBusyTimeoutMs = 5000;

/// Lock waits of the program's own catalogue connections (the catalogue
/// controller's), in milliseconds, so that a save or a load that meets a
/// catalogue another program holds locked answers busy within 2 s. The
/// SQLite driver waits its busy time-out at each step that meets the lock:
/// its connect, the connection's settings, and a write's BEGIN and
/// statement, up to four waits before the first failure ends the operation;
/// a PostgreSQL session waits its lock time-out at the first statement that
/// meets the lock.
inline constexpr int kInteractiveSqliteBusyWaitMs = 300;
inline constexpr int kInteractiveServerLockWaitMs = 1000;

/// The catalogue's data source name, printed from "ferrodyn%d%d" with 16 and
/// 60: "ferrodyn1660".
std::string CatalogueDataSourceName();

/// True when name is a user or a system data source of the ODBC
/// configuration (letter case ignored).
bool IsDataSourceDefined(std::string_view name);

/// $XDG_DATA_HOME/toroxa/catalogue.db, or ~/.local/share/toroxa/catalogue.db
/// when XDG_DATA_HOME is unset or not absolute. Empty when no home folder is
/// known. Creates nothing.
std::filesystem::path DefaultCatalogueFile();

/// The catalogue's connection target: the override when one is set; else the
/// data source "ferrodyn1660" when it is defined; else the embedded SQLite
/// file, whose folder is created here. A connection never makes that file:
/// only the copy of the shipped catalogue does (PrepareDefaultCatalogue), so
/// that no empty catalogue takes its place. Throws CDbException with status
/// 53 when neither can be used.
CConnectionTarget CatalogueConnectionTarget();

/// Makes CatalogueConnectionTarget return target (tests, tools, a
/// command-line choice); std::nullopt restores the rule above.
void SetCatalogueConnectionTarget(std::optional<CConnectionTarget> target);

} // namespace toroxa
