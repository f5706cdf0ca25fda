#pragma once
// The connection of one catalogue operation, and the helpers that turn
// records into bound values and result rows back into records. Used only by
// the controller's own sources.

#include "catalogue/CoreRecords.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/WireRecords.h"
#include "catalogue/WriteTurn.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/LookupCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

/// Throws a status code inside an operation; its boundary returns it.
[[noreturn]] void RaiseStatus(int status);

/// Throws a status with what it refuses (CStatus::RefusingRow) inside an
/// operation; its boundary returns it whole (StatusOf).
[[noreturn]] void RaiseRefusal(const CStatus& status);

/// Raises status when text is empty or holds white space only.
void RequireText(const std::string& text, int status);

/// The values with every text in its stored form (StoredText): what a write
/// binds, so that it stores and matches texts as reads give them back.
std::vector<CSqlParam> StoredParams(const std::vector<CSqlParam>& params);

/// Raises 69 when a text value is one the catalogue cannot hold
/// (StorableText.h), alike on every database.
void RequireStorable(const std::vector<CSqlParam>& params);

/// A number as a bound value: rounded as CatalogueNumber does. A value that is
/// not finite raises 57.
CSqlParam Num(double value);

/// The status of a failure: its code, for a refused right the table the
/// server named, for a refusal (RaiseRefusal) the status raised.
CStatus StatusOf(const CDbException& failure) noexcept;

/// Runs an operation's body and turns what it throws into its status: the
/// code a CDbException carries (53, 9, 58, 3, or a code raised inside) with
/// the table of a refused right, 4 for anything else.
template <typename Action> CStatus Guarded(Action&& action) noexcept
{
    try
    {
        return action();
    }
    catch (const CDbException& failure)
    {
        return StatusOf(failure);
    }
    catch (...)
    {
        return kStatusUnexpected;
    }
}

/// True when the failure is a violated unique key (PostgreSQL 23505, the
/// SQLite driver's constraint failure).
bool IsUniqueViolation(const CDbException& failure);

/// The rows of each table a question names, in that order; returns the rows
/// that answer the question, in the order its statement gives.
using CTableFilter = std::function<CRememberedRows(const std::vector<const CRememberedRows*>& tables)>;

/// A question whose answer a lookup session may build from the answers of
/// simpler questions, each asked and remembered on its own: compose gets
/// their rows in order and gives the answer's rows. Many questions that
/// share a large part (the cores of a family, asked for each material the
/// family is made in) then read that part once.
struct SComposedQuestion
{
    struct SPart
    {
        std::string sql;
        std::vector<CSqlParam> params;
    };
    std::vector<SPart> parts;
    CTableFilter compose;
};

/// One operation's connection: connected on construction (53 when it
/// cannot be), released on destruction, rolling back an open transaction.
/// Every write statement, and the end of an operation that wrote, makes the
/// lookup cache forget (CLookupCache::Forget).
///
/// A lookup session instead borrows its thread's CLookupChannel from the
/// lookup cache: it connects only when a question is not answered yet
/// (reconnecting after a lost connection), reads every row of a query at
/// once and lets the statement go, so that no read lock outlives the
/// question (on SQLite the statement stays prepared for the next question
/// of the same text), and answers what the cache remembers or reads whole
/// from memory. A failed statement drops the channel's connection; the
/// next question connects anew.
class CDbSession
{
public:
    CDbSession(const CConnectionTarget& target, const CatalogueHook& hook, CLookupCache* cache = nullptr);
    CDbSession(CLookupChannel& channel, const CConnectionTarget& target, const CatalogueHook& hook,
               CLookupCache& cache);
    ~CDbSession();
    CDbSession(const CDbSession&) = delete;
    CDbSession& operator=(const CDbSession&) = delete;

    CIDSQLDirect& Db();
    SqlDialect Dialect() const;

    /// Whether the catalogue holds the table (CatalogueHasTable), or the
    /// table the column (CatalogueHasColumn); the hook sees each as a query.
    bool HasTable(std::string_view table);
    bool HasColumn(std::string_view table, std::string_view column);

    /// Runs a query; read its rows with Fetch.
    void Query(std::string_view sql, const std::vector<CSqlParam>& params = {});
    /// The same question, which a lookup session may instead answer from the
    /// named tables read whole when the cache reads them so (filter gives
    /// the same rows in the same order): so a sweep over the catalogue reads
    /// each table once per generation instead of asking hundreds of
    /// questions.
    /// Where the tables are too large to read whole and composed is given,
    /// a lookup session answers from its parts instead of running sql.
    void Query(std::string_view sql, const std::vector<CSqlParam>& params,
               const std::vector<std::string_view>& tables, const CTableFilter& filter,
               const SComposedQuestion* composed = nullptr);
    /// The same for a statement that answers several questions at once (the
    /// caller remembers each one's rows, RememberAnswer): its own rows are
    /// read for this once, not remembered under its own question.
    void QueryOnce(std::string_view sql, const std::vector<CSqlParam>& params,
                   const std::vector<std::string_view>& tables, const CTableFilter& filter);
    /// A lookup session's generation of the cache: rows read from now on
    /// may be remembered as answers (RememberAnswer) while it lasts; none
    /// outside a lookup session.
    std::optional<std::uint64_t> Generation() const;
    /// True when a lookup session answers the question from memory.
    bool Knows(std::string_view sql, const std::vector<CSqlParam>& params);
    /// The parts a lookup session reads together with part for the question
    /// of kind, as the cache's read-ahead decides (CLookupCache::PartsToReadAhead);
    /// none outside a lookup session.
    std::vector<std::string> PartsToReadAhead(PartQuestion kind, const std::string& vendor,
                                              const std::string& material, const std::string& part);
    /// Notes a family listing for the cache's read-ahead (CLookupCache::NoteListing).
    void NoteListing(const std::string& vendor, const std::string& family, const std::string& material,
                     const std::function<std::vector<CListedPart>()>& parts);
    /// Remembers rows, read in generation, as a lookup session's answer of a
    /// question, so that asking it reaches no database (several questions
    /// answered by one statement). Not kept when a write came since; until
    /// its question is asked, let go before the answers asked.
    void RememberAnswer(std::string_view sql, const std::vector<CSqlParam>& params, CRememberedRows rows,
                        std::uint64_t generation);
    /// The answers remembered from now on are one read-ahead's: a full
    /// memory does not let go of one for another (CRememberedAnswers).
    void BeginReadAhead();
    /// Runs an INSERT, UPDATE or DELETE; returns the rows it changed. Texts
    /// are bound in their stored form (StoredParams); text the catalogue
    /// cannot hold (StorableText.h) raises 69 before it runs.
    std::int64_t Write(std::string_view sql, const std::vector<CSqlParam>& params = {});
    bool Fetch();
    /// Runs a COUNT(*) query and lets its statement go at once, so that no
    /// read lock is held afterwards (the user may be asked something next).
    /// Binds and refuses text as Write does: the writes count before they write.
    long long Count(std::string_view sql, const std::vector<CSqlParam>& params);

    /// A column of the current row as text (trailing blanks removed, NULL empty).
    std::string Text(int column);
    /// A number column read as doubleEx text (scale suffixes honoured).
    double Number(int column);
    /// An integer column by the C rule of leading decimal digits (0 without).
    int Integer(int column);

    /// Every column of a catalogue table, read so that numbers come back exactly.
    std::string Columns(std::string_view table) const;
    /// A number column (or expression) read so that it comes back exactly.
    std::string NumberColumn(std::string_view column) const;
    /// A text column ordered by its bytes on every database.
    std::string ByteOrder(std::string_view column) const;

    /// Takes the write lock of a table for the open transaction (none open
    /// raises 4), so that a read-then-write step cannot race with another
    /// writer.
    void LockForWrite(std::string_view table);

    /// Makes this session one of the program's writers of its catalogue. On
    /// SQLite, whose writers poll for each other's lock, it then takes its
    /// turn (CWriteTurn) before each statement and keeps it while it may
    /// hold a lock of the file; with none open any more (a write or a count
    /// outside a transaction, the end of the session) the next writer has
    /// it. So a question asked between statements keeps no writer waiting.
    /// A turn that does not come within kSqliteBusyTimeoutMs raises 70.
    void WriteInTurn();

private:
    void EnsureConnected();
    void TakeTurn();
    void LetTurnGoWhenIdle();
    void Wrote();
    void RunAndRemember(std::string_view sql, const std::vector<CSqlParam>& params, const std::string& key);
    void ComposeAndRemember(const SComposedQuestion& composed, const std::string& key,
                            std::uint64_t writesBefore);
    void Remember(const std::string& key, std::shared_ptr<CRememberedRows> rows, std::uint64_t writesBefore);
    std::shared_ptr<const CRememberedRows> WholeTable(std::string_view table);
    std::shared_ptr<const CRememberedRows> ReadWholeTable(std::string_view table);
    long long CountRows(std::string_view table);
    const CRememberedCell& Cell(int column) const;

    // Destroyed after the connection, which rolls back what is open.
    std::optional<CWriteTurn> m_turn;
    std::string m_turnKey; ///< the catalogue's file, else its connection text
    bool m_inTurns = false;
    std::optional<CIDSQLDirect> m_ownDb;
    CIDSQLDirect* m_db = nullptr;
    const CatalogueHook& m_hook;
    CLookupCache* m_cache = nullptr;
    bool m_wrote = false;
    // Lookup sessions only.
    CLookupChannel* m_channel = nullptr;
    std::optional<CConnectionTarget> m_target;
    std::shared_ptr<const CRememberedRows> m_rows; ///< rows of the last query
    std::size_t m_next = 0;                        ///< index of the row after the current one
    bool m_rememberAnswers = true;                 ///< off while QueryOnce runs
};

// Readers of one result row whose columns are a table's Columns() in order.
CVendor ReadVendor(CDbSession& s);
void ReadGeometry(CDbSession& s, CCoreGeometry& out); ///< a core row's columns 3..13
CCore ReadCore(CDbSession& s);
CMaterial ReadMaterial(CDbSession& s);
CBobbin ReadBobbin(CDbSession& s);
/// With refill, the gauge first fills the wire from the list's wire of that
/// gauge and out's type (CWire::SetGauge); the row's columns follow.
void ReadWire(CDbSession& s, CWire& out, const WireList* refill);

// Values of the rows the writes insert, in column order.
std::vector<CSqlParam> VendorValues(const CVendor& v);
std::vector<CSqlParam> CoreValues(const CCore& c);
std::vector<CSqlParam> MaterialValues(const CMaterial& m);
std::vector<CSqlParam> BobbinValues(const CBobbin& b);
std::vector<CSqlParam> WireValues(const CWire& w);

/// "?, ?, ..." with n markers.
std::string Markers(int n);

} // namespace toroxa
