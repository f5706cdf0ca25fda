#pragma once
// CLookupCache: the one place that decides what the catalogue's design
// lookups remember, read whole and read ahead, which statements a
// connection keeps prepared, and when each of them is forgotten. The
// lookup session (catalogue/DbControllerSession.h) asks it before it asks
// the database; the statement wrapper (IDSQLDirect.h) keeps its prepared
// statements in a CKeptStatements. The rules are written out in
// catalogue/README.md.

#include "catalogue/odbc/SqlParam.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;
enum class SqlDialect;

/// One cell of a remembered result row: its text, and its number once read.
struct CRememberedCell
{
    std::string text;
    mutable std::optional<double> number; ///< doubleEx value of text, parsed on first use
};
using CRememberedRows = std::vector<std::vector<CRememberedCell>>;

/// The number a whole-table cell holds, as the database compares it: none for
/// an empty cell or text that is not one plain finite number.
std::optional<double> CellNumber(const CRememberedCell& cell);

/// Stable sort of rows by the numbers of the given columns (0-based), then by
/// the bytes of the text column tieColumn (-1 for none).
void SortRows(CRememberedRows& rows, const std::vector<std::size_t>& numberColumns, int tieColumn = -1);

/// The key of a question: its statement text and bound values.
std::string QuestionKey(std::string_view sql, const std::vector<CSqlParam>& params);

/// The answers of one thread's lookups, by question, within a bounded size:
/// when a new answer would pass it, the answers asked least recently are
/// let go until it fits. An answer read ahead of its question is let go
/// before every answer asked, until it is asked: a read-ahead that is never
/// used does not push out what the lookups ask again and again. Among the
/// answers read ahead the oldest go first, and those of the read-ahead
/// under way (BeginReadAhead) never for one another: a full memory keeps
/// what one read-ahead brings in for the questions that follow it, letting
/// go the answers asked least recently instead.
class CRememberedAnswers
{
public:
    static constexpr std::size_t kDefaultMaxBytes = 192U << 20;
    explicit CRememberedAnswers(std::size_t maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}
    // Holds an iterator into its own list.
    CRememberedAnswers(const CRememberedAnswers&) = delete;
    CRememberedAnswers& operator=(const CRememberedAnswers&) = delete;

    /// The answer of a question, marked as the most recently asked; null
    /// when it is not remembered.
    std::shared_ptr<const CRememberedRows> Find(const std::string& key);
    /// Whether an answer was asked for or read ahead of its question.
    enum class Use
    {
        Asked,
        Ahead
    };
    /// Remembers an answer (one larger than the whole bound is not kept).
    void Add(const std::string& key, std::shared_ptr<const CRememberedRows> rows, Use use = Use::Asked);
    /// The answers added Use::Ahead from now on are one read-ahead's.
    void BeginReadAhead() { ++m_readAhead; }
    void Clear();
    /// Bytes the answers hold, about (rows, cells, texts and keys).
    std::size_t Bytes() const { return m_bytes; }

private:
    struct SEntry
    {
        std::shared_ptr<const CRememberedRows> rows;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;
        bool ahead = false;          ///< read ahead and not asked yet
        std::uint64_t readAhead = 0; ///< the read-ahead that brought it
    };
    std::unordered_map<std::string, SEntry> m_entries;
    /// Keys: the answers asked, most recently asked first, then those read
    /// ahead and not asked yet, most recently read first.
    std::list<std::string> m_uses;
    std::list<std::string>::iterator m_firstAhead = m_uses.end();
    std::uint64_t m_readAhead = 0;
    std::size_t m_bytes = 0;
    std::size_t m_maxBytes;
};

/// The statements one connection keeps prepared by their SQL text, at most
/// kMaxKept, the least recently run let go first. Holds the handles only:
/// the connection allocates and frees them. CIDSQLDirect lets them all go
/// on Disconnect and when a transaction begins or ends, and the one that
/// fails at once.
class CKeptStatements
{
public:
    static constexpr std::size_t kMaxKept = 32;

    /// Only a SQLite connection keeps statements (PostgreSQL types the
    /// markers of a prepared statement by the values it first ran with).
    static bool Keeps(SqlDialect dialect);

    /// The handle kept for sql, now the most recently run; null when none.
    void* Find(std::string_view sql);
    /// The handle to let go so that one more fits, taken out; null when
    /// there is room.
    void* MakeRoom();
    /// Keeps handle for sql as the most recently run.
    void Keep(std::string_view sql, void* handle);
    /// Forgets the most recently run one (its run failed); the caller frees
    /// its handle.
    void DropMostRecent();
    /// Every handle kept, taken out (the caller frees them).
    std::vector<void*> TakeAll();
    std::size_t Size() const { return m_kept.size(); }

private:
    struct SKept
    {
        std::string sql;
        void* handle = nullptr;
    };
    std::list<SKept> m_kept; ///< most recently run first
};

/// A catalogue table read whole by the design lookups of one thread.
struct CWholeTable
{
    int questions = 0;    ///< questions of this generation not answered before
    long long count = -1; ///< its rows (up to one past kMaxWholeTableRows), once counted in this generation
    bool read = false;    ///< read (or found unfit) in this generation
    /// Its rows in the table's column order; null when the table holds a row
    /// that the filters could not judge as the database does (a NULL, a text
    /// ending in a blank, a number column holding no plain number).
    std::shared_ptr<const CRememberedRows> rows;
};

/// What a part's question asks, for the lookups' read-ahead.
enum class PartQuestion
{
    AlGap,   ///< its AL/gap rows in a material of a vendor
    Bobbins, ///< its bobbins
};

/// A part of a family listing with the figures that make its size: parts of
/// equal area product and volume are of one size (a catalogue of repeated
/// sizes lists copies of a part under other numbers).
struct CListedPart
{
    std::string number;
    double areaProduct = 0.0;
    double volume = 0.0;
};

/// The design lookups of one thread: the connection kept open between its
/// questions, and what CLookupCache remembers for it.
class CLookupChannel
{
public:
    CLookupChannel();
    ~CLookupChannel();
    CLookupChannel(const CLookupChannel&) = delete;
    CLookupChannel& operator=(const CLookupChannel&) = delete;

    CIDSQLDirect& Db() { return *m_db; }
    /// Known after the first connection.
    std::optional<SqlDialect> dialect;

private:
    friend class CLookupCache;

    /// A family listing whose parts are read ahead.
    struct SListing
    {
        std::vector<std::string> parts;    ///< in the listing's order, each once
        std::vector<std::uint32_t> byName; ///< places in parts, in the order of their part numbers
        std::vector<char> alGapRead;       ///< by place: read ahead already
        std::vector<char> bobbinsRead;
        /// The sizes, numbered in the order of their first part in the
        /// listing: by place its size; by size the places of its parts
        /// (sizePlaces from sizeStart[size] to sizeStart[size + 1]).
        std::vector<std::uint32_t> sizeOf;
        std::vector<std::uint32_t> sizeStart;
        std::vector<std::uint32_t> sizePlaces;
        std::vector<char> alGapSizeRead; ///< by size: a part of it read ahead already
        std::vector<char> bobbinsSizeRead;
        /// The place of part in parts, if listed.
        std::optional<std::size_t> Place(std::string_view part) const;
        std::size_t Sizes() const { return sizeStart.size() - 1; }
    };

    /// The listing whose read-ahead a part's question of kind follows, and
    /// the part's place in it; null when none lists it.
    std::pair<SListing*, std::size_t> ListingOf(PartQuestion kind, const std::string& vendor,
                                                const std::string& material, const std::string& part);

    std::unique_ptr<CIDSQLDirect> m_db;
    bool m_busy = false;            ///< a lookup of this thread is using it
    std::uint64_t m_generation = 0; ///< the generation the memory below belongs to
    CRememberedAnswers m_answers;
    std::unordered_map<std::string, CWholeTable> m_tables; ///< by table name
    std::unordered_set<std::string> m_listed;              ///< keys of the listings noted
    /// The listings noted, and the ones of each vendor's material (its AL/gap
    /// rows), most recent last; a catalogue 100 times the shipped one lists
    /// about 100,000 parts, so each is held once, as a text of its listing.
    std::vector<std::unique_ptr<SListing>> m_listings;
    std::unordered_map<std::string, std::vector<SListing*>> m_listingsOfMaterial;
    /// The most recent listing of each part (its bobbins); the key is a view
    /// of the part number held by a listing in m_listings.
    std::unordered_map<std::string_view, SListing*> m_listingOfPart;
};

/// The design lookups' cache of one catalogue controller. Everything it
/// remembers belongs to a generation; Forget starts a new one, after which
/// no thread answers from what it remembered before.
class CLookupCache
{
public:
    CLookupCache();
    ~CLookupCache();
    CLookupCache(const CLookupCache&) = delete;
    CLookupCache& operator=(const CLookupCache&) = delete;

    // --- When it forgets.

    /// Every thread's remembered answers, tables read whole and read-ahead
    /// go: on every write statement through the controller and when a write
    /// ends, on a reload (LoadDatabase, FreeCaches: File > Initialize) and
    /// when asked (CDbControllerInterface::ForgetLookupAnswers).
    void Forget() { ++m_generation; }
    /// A new data source: forgets, and closes the connections kept by the
    /// threads whose lookups are not running (no lookup may be running on
    /// another thread meanwhile).
    void ChangeDataSource();
    /// The current generation.
    std::uint64_t Generation() const { return m_generation.load(); }

    // --- What it remembers.

    /// A table is read whole once this many new questions asked it in one
    /// generation (a sweep over the catalogue), and once it has been asked
    /// a question per kRowsPerQuestion of its rows; one of more than
    /// kMaxWholeTableRows never. 0: never.
    void SetWholeTableAfter(int questions) { m_wholeTableAfter = questions; }
    int WholeTableAfter() const { return m_wholeTableAfter.load(); }
    static constexpr int kDefaultWholeTableAfter = 8;
    static constexpr long long kMaxWholeTableRows = 6000;
    static constexpr long long kRowsPerQuestion = 64;
    /// Whether a part's question reads the next parts of its family's
    /// listing ahead (on by default).
    void SetReadAhead(bool on) { m_readAhead = on; }
    /// What a read-ahead reads of a listing besides the asked part. The
    /// listing is walked by size (the parts of equal area product and
    /// volume), as a caller that searches a listing sorted by size asks
    /// next (the smallest part that carries a design: one by one from the
    /// first large enough, galloping up, bisecting back), and of every other
    /// size it reads the first part only: a caller asks the other parts of a
    /// size (its copies) only when the first did not do, and then all of
    /// them. So the first question about a size reads the asked part and,
    /// at the midpoint of the sizes not read between two read ones (a
    /// bisection), the sizes that bisection may ask within kReadAheadLevels
    /// levels; elsewhere (a search starting there) the next kReadAheadRun -
    /// 1 sizes, and when right after a size read (a search galloping on from
    /// its run, or a scan) also the sizes galloping up from it with a
    /// doubling step (2, 6, 14, ... sizes on) and the last. A question about
    /// a size read before (another of its parts) reads every part of that
    /// size not read yet.
    static constexpr std::size_t kReadAheadRun = 8;
    static constexpr int kReadAheadLevels = 3;

    // --- A thread's channel.

    /// The calling thread's channel, marked busy and brought to the current
    /// generation (what it remembered of an older one let go); null when a
    /// lookup of the thread uses it already.
    CLookupChannel* Borrow();
    /// Hands a borrowed channel back.
    static void Return(CLookupChannel& channel) { channel.m_busy = false; }

    // --- Answers.

    /// The remembered answer of a question; null when none.
    static std::shared_ptr<const CRememberedRows> Find(CLookupChannel& channel, const std::string& key);
    /// Remembers rows read in generation as the answer of a question,
    /// unless the catalogue was written meanwhile (they then answer the
    /// question they were read for only).
    void Remember(CLookupChannel& channel, const std::string& key,
                  std::shared_ptr<const CRememberedRows> rows, std::uint64_t generation,
                  CRememberedAnswers::Use use = CRememberedAnswers::Use::Asked);
    /// The answers remembered Use::Ahead from now on are one read-ahead's.
    static void BeginReadAhead(CLookupChannel& channel);
    /// Whether the calling thread's lookups remember the answer of a question
    /// in the current generation, key giving its key on their database;
    /// false while a lookup of the thread is running and before they first
    /// connected.
    bool Remembers(const std::function<std::string(SqlDialect)>& key);
    /// True when the answers of the generation may still be remembered.
    bool Current(const CLookupChannel& channel, std::uint64_t generation) const;

    /// The rows of a catalogue table read whole when the rules above read it
    /// so for this question, else null: count gives its rows, read all of
    /// them (null when unfit), both asked of the database.
    std::shared_ptr<const CRememberedRows>
    WholeTable(CLookupChannel& channel, std::string_view table, const std::function<long long()>& count,
               const std::function<std::shared_ptr<const CRememberedRows>()>& read);

    // --- Read-ahead.

    /// Notes the parts of a vendor's family made in a material, in the
    /// listing's order (a design lookup listed them), once per generation:
    /// parts is asked for them only then.
    void NoteListing(CLookupChannel& channel, const std::string& vendor, const std::string& family,
                     const std::string& material, const std::function<std::vector<CListedPart>()>& parts);
    /// The parts whose question of kind is read together with part's own
    /// (which comes first): when part belongs to a listing (of that vendor
    /// and material for AL/gap rows) and was not read ahead yet, it and the
    /// listing's parts named above that were not read ahead yet; otherwise
    /// none. No part is read ahead twice in a generation.
    std::vector<std::string> PartsToReadAhead(CLookupChannel& channel, PartQuestion kind,
                                              const std::string& vendor, const std::string& material,
                                              const std::string& part);

private:
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<int> m_wholeTableAfter{kDefaultWholeTableAfter};
    std::atomic<bool> m_readAhead{true};
    std::mutex m_channelsGuard;
    std::unordered_map<std::thread::id, std::unique_ptr<CLookupChannel>> m_channels;
};

} // namespace toroxa
