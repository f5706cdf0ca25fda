#include "catalogue/DbControllerSession.h"

#include "catalogue/DoubleEx.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"
#include "catalogue/odbc/DataSource.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toroxa
{
namespace
{

using namespace status;

// The controller serves a user who waits for a button: a catalogue another
// program holds locked answers busy soon (see kInteractiveSqliteBusyWaitMs).
void ConnectInteractive(CIDSQLDirect& db, const CConnectionTarget& target)
{
    db.Connect(target.WithBusyWait(kInteractiveSqliteBusyWaitMs));
    db.LimitLockWait(kInteractiveServerLockWaitMs);
}

} // namespace

double CatalogueNumber(double value)
{
    if (!std::isfinite(value))
        return value;
    const std::optional<double> rounded = ParseDouble(FormatGeneral(value, 6));
    return rounded ? *rounded : value;
}

namespace
{

// A refusal raised with what it refuses.
class CRefusal final : public CDbException
{
public:
    explicit CRefusal(const CStatus& status) : CDbException(status.Code()), m_status(status) {}
    const CStatus& Refused() const noexcept { return m_status; }

private:
    CStatus m_status;
};

} // namespace

void RaiseRefusal(const CStatus& status)
{
    throw CRefusal(status);
}

CStatus StatusOf(const CDbException& failure) noexcept
{
    const auto* refusal = dynamic_cast<const CRefusal*>(&failure);
    if (!refusal && failure.Status() != kStatusRightRefused)
        return failure.Status();
    try
    {
        if (refusal)
            return refusal->Refused();
        return {failure.Status(), RefusedObjectName(failure.Diagnostics())};
    }
    catch (...)
    {
        return failure.Status(); // the refusal still told, without its table or row
    }
}

void RaiseStatus(int status)
{
    throw CDbException(status);
}

void RequireText(const std::string& text, int status)
{
    if (IsBlankText(text))
        RaiseStatus(status);
}

std::vector<CSqlParam> StoredParams(const std::vector<CSqlParam>& params)
{
    std::vector<CSqlParam> stored = params;
    for (CSqlParam& param : stored)
        if (param.GetType() == CSqlParam::Type::Text && !param.GetText().empty() &&
            param.GetText().back() == ' ')
            param = CSqlParam(StoredText(param.GetText()));
    return stored;
}

void RequireStorable(const std::vector<CSqlParam>& params)
{
    for (const CSqlParam& param : params)
        if (param.GetType() == CSqlParam::Type::Text && CheckStorableText(param.GetText()) != TextFault::None)
            RaiseStatus(kStatusTextNotStorable);
}

CSqlParam Num(double value)
{
    if (!std::isfinite(value))
        RaiseStatus(kInvalidValue);
    return CSqlParam(CatalogueNumber(value));
}

bool IsUniqueViolation(const CDbException& failure)
{
    const auto& diagnostics = failure.Diagnostics();
    return std::any_of(diagnostics.begin(), diagnostics.end(), MeansUniqueViolation);
}

CDbSession::CDbSession(const CConnectionTarget& target, const CatalogueHook& hook, CLookupCache* cache)
    : m_turnKey(target.GetFile().empty() ? target.GetText() : target.GetFile().string()), m_hook(hook),
      m_cache(cache)
{
    m_db = &m_ownDb.emplace();
    ConnectInteractive(*m_db, target);
    if (m_hook)
        m_hook(CatalogueEvent::Connected, *m_db, {});
}

CDbSession::CDbSession(CLookupChannel& channel, const CConnectionTarget& target, const CatalogueHook& hook,
                       CLookupCache& cache)
    : m_db(&channel.Db()), m_hook(hook), m_cache(&cache), m_channel(&channel), m_target(target)
{
    // The statements are built for the database behind the connection, so the
    // first question of a channel connects at once.
    if (!channel.dialect)
    {
        try
        {
            EnsureConnected();
        }
        catch (...)
        {
            CLookupCache::Return(channel);
            throw;
        }
    }
}

CDbSession::~CDbSession()
{
    if (m_channel)
    {
        CLookupCache::Return(*m_channel);
        if (m_db->IsConnected())
        {
            try
            {
                m_db->ResetStatement();
            }
            catch (...)
            {
                m_db->Disconnect();
            }
        }
    }
    if (m_wrote)
        Wrote();
}

CIDSQLDirect& CDbSession::Db()
{
    EnsureConnected();
    TakeTurn();
    return *m_db;
}

bool CDbSession::HasTable(std::string_view table)
{
    const bool held = CatalogueHasTable(Db(), table);
    if (m_hook)
        m_hook(CatalogueEvent::QueryRun, *m_db, TableExistsQuery(Dialect()));
    return held;
}

bool CDbSession::HasColumn(std::string_view table, std::string_view column)
{
    const bool held = CatalogueHasColumn(Db(), table, column);
    if (m_hook)
        m_hook(CatalogueEvent::QueryRun, *m_db,
               "column " + std::string(column) + " of " + std::string(table));
    return held;
}

SqlDialect CDbSession::Dialect() const
{
    return m_channel && m_channel->dialect ? *m_channel->dialect : m_db->GetDialect();
}

void CDbSession::EnsureConnected()
{
    if (m_db->IsConnected())
        return;
    if (!m_target)
        RaiseStatus(kStatusUnexpected);
    ConnectInteractive(*m_db, *m_target);
    if (m_hook)
        m_hook(CatalogueEvent::Connected, *m_db, {});
    if (m_channel)
        m_channel->dialect = m_db->GetDialect();
}

void CDbSession::WriteInTurn()
{
    m_inTurns = !m_channel && Dialect() == SqlDialect::SQLite;
}

void CDbSession::TakeTurn()
{
    if (!m_inTurns || m_turn)
        return;
    if (m_hook && CWriteTurn::Taken(m_turnKey))
        m_hook(CatalogueEvent::TurnAwaited, *m_db, {});
    m_turn.emplace(m_turnKey, std::chrono::milliseconds(kSqliteBusyTimeoutMs));
    if (!m_turn->Held())
    {
        m_turn.reset();
        RaiseStatus(kStatusCatalogueBusy);
    }
}

void CDbSession::LetTurnGoWhenIdle()
{
    if (!m_db->InTransaction())
        m_turn.reset();
}

void CDbSession::Wrote()
{
    if (m_cache)
        m_cache->Forget();
}

void CDbSession::Query(std::string_view sql, const std::vector<CSqlParam>& params)
{
    if (!m_channel)
    {
        TakeTurn();
        m_db->ExecuteQuery(sql, params);
        if (m_hook)
            m_hook(CatalogueEvent::QueryRun, *m_db, sql);
        return;
    }
    m_rows.reset();
    m_next = 0;
    std::string key = QuestionKey(sql, params);
    if (auto known = CLookupCache::Find(*m_channel, key))
    {
        m_rows = std::move(known);
        return;
    }
    RunAndRemember(sql, params, key);
}

void CDbSession::Query(std::string_view sql, const std::vector<CSqlParam>& params,
                       const std::vector<std::string_view>& tables, const CTableFilter& filter,
                       const SComposedQuestion* composed)
{
    if (!m_channel || (m_cache->WholeTableAfter() <= 0 && !composed))
        return Query(sql, params);
    m_rows.reset();
    m_next = 0;
    std::string key = QuestionKey(sql, params);
    if (auto known = CLookupCache::Find(*m_channel, key))
    {
        m_rows = std::move(known);
        return;
    }
    const std::uint64_t writesBefore = m_cache->Generation();
    if (m_cache->WholeTableAfter() > 0)
    {
        std::vector<std::shared_ptr<const CRememberedRows>> whole;
        for (std::string_view table : tables)
            if (auto rows = WholeTable(table))
                whole.push_back(std::move(rows));
        if (whole.size() == tables.size())
        {
            std::vector<const CRememberedRows*> views;
            for (const auto& rows : whole)
                views.push_back(rows.get());
            auto rows = std::make_shared<CRememberedRows>(filter(views));
            m_rows = rows;
            Remember(key, std::move(rows), writesBefore);
            return;
        }
    }
    if (composed)
        return ComposeAndRemember(*composed, key, writesBefore);
    RunAndRemember(sql, params, key);
}

void CDbSession::QueryOnce(std::string_view sql, const std::vector<CSqlParam>& params,
                           const std::vector<std::string_view>& tables, const CTableFilter& filter)
{
    m_rememberAnswers = false;
    try
    {
        Query(sql, params, tables, filter);
    }
    catch (...)
    {
        m_rememberAnswers = true;
        throw;
    }
    m_rememberAnswers = true;
}

void CDbSession::ComposeAndRemember(const SComposedQuestion& composed, const std::string& key,
                                    std::uint64_t writesBefore)
{
    std::vector<std::shared_ptr<const CRememberedRows>> answers;
    for (const auto& part : composed.parts)
    {
        Query(part.sql, part.params);
        answers.push_back(m_rows);
    }
    std::vector<const CRememberedRows*> views;
    for (const auto& rows : answers)
        views.push_back(rows.get());
    auto rows = std::make_shared<CRememberedRows>(composed.compose(views));
    m_rows = rows;
    m_next = 0;
    Remember(key, std::move(rows), writesBefore);
}

void CDbSession::RunAndRemember(std::string_view sql, const std::vector<CSqlParam>& params,
                                const std::string& key)
{
    const std::uint64_t writesBefore = m_cache->Generation();
    auto rows = std::make_shared<CRememberedRows>();
    try
    {
        EnsureConnected();
        m_db->ExecuteRepeatedQuery(sql, params);
        if (m_hook)
            m_hook(CatalogueEvent::QueryRun, *m_db, sql);
        const int columns = m_db->GetColumnCount();
        while (m_db->Fetch())
        {
            std::vector<CRememberedCell> row(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c)
                row[static_cast<std::size_t>(c)].text = m_db->TakeColumn(c + 1);
            rows->push_back(std::move(row));
        }
        m_db->ResetStatement();
    }
    catch (...)
    {
        // Whatever went wrong, the next question starts on a new connection.
        m_db->Disconnect();
        throw;
    }
    m_rows = rows;
    Remember(key, std::move(rows), writesBefore);
}

std::optional<std::uint64_t> CDbSession::Generation() const
{
    if (!m_channel)
        return std::nullopt;
    return m_cache->Generation();
}

bool CDbSession::Knows(std::string_view sql, const std::vector<CSqlParam>& params)
{
    return m_channel && CLookupCache::Find(*m_channel, QuestionKey(sql, params)) != nullptr;
}

std::vector<std::string> CDbSession::PartsToReadAhead(PartQuestion kind, const std::string& vendor,
                                                      const std::string& material, const std::string& part)
{
    if (!m_channel)
        return {};
    return m_cache->PartsToReadAhead(*m_channel, kind, vendor, material, part);
}

void CDbSession::NoteListing(const std::string& vendor, const std::string& family,
                             const std::string& material,
                             const std::function<std::vector<CListedPart>()>& parts)
{
    if (m_channel)
        m_cache->NoteListing(*m_channel, vendor, family, material, parts);
}

void CDbSession::RememberAnswer(std::string_view sql, const std::vector<CSqlParam>& params,
                                CRememberedRows rows, std::uint64_t generation)
{
    if (m_channel)
        m_cache->Remember(*m_channel, QuestionKey(sql, params),
                          std::make_shared<CRememberedRows>(std::move(rows)), generation,
                          CRememberedAnswers::Use::Ahead);
}

void CDbSession::Remember(const std::string& key, std::shared_ptr<CRememberedRows> rows, std::uint64_t writesBefore)
{
    if (!m_rememberAnswers)
        return;
    // Rows read while a write went on may be out of date already: they answer
    // this question only.
    m_cache->Remember(*m_channel, key, std::move(rows), writesBefore);
}

void CDbSession::BeginReadAhead()
{
    if (m_channel)
        CLookupCache::BeginReadAhead(*m_channel);
}

std::shared_ptr<const CRememberedRows> CDbSession::WholeTable(std::string_view table)
{
    return m_cache->WholeTable(
        *m_channel, table, [&] { return CountRows(table); }, [&] { return ReadWholeTable(table); });
}

long long CDbSession::CountRows(std::string_view table)
{
    const CTableDef* def = FindCatalogueTable(table);
    if (!def)
        RaiseStatus(kStatusUnexpected);
    EnsureConnected();
    long long count = 0;
    try
    {
        // Counting stops past the largest table read whole: a count of a
        // large table's every row costs more than the questions it saves.
        m_db->ExecuteQuery("SELECT COUNT(*) FROM (SELECT 1 FROM " + std::string(def->name) + " LIMIT " +
                               std::to_string(CLookupCache::kMaxWholeTableRows + 1) + ") AS counted",
                           {});
        if (m_db->Fetch())
            count = LeadingInteger(m_db->GetColumn(1));
        m_db->ResetStatement();
    }
    catch (...)
    {
        m_db->Disconnect();
        throw;
    }
    return count;
}

std::shared_ptr<const CRememberedRows> CDbSession::ReadWholeTable(std::string_view table)
{
    const CTableDef* def = FindCatalogueTable(table);
    if (!def)
        RaiseStatus(kStatusUnexpected);
    EnsureConnected();
    // The last column marks a row whose values the filters cannot compare as
    // the database does.
    const bool sqlite = Dialect() == SqlDialect::SQLite;
    std::string odd;
    for (const CColumnDef& column : def->columns)
    {
        const std::string name(column.name);
        std::string test;
        if (column.form == ColumnForm::Text)
            test = name + " IS NULL OR " + name + " LIKE '% '";
        else if (column.form == ColumnForm::Integer)
            test = sqlite ? "typeof(" + name + ") <> 'integer'" : name + " IS NULL";
        else
            test = sqlite ? "typeof(" + name + ") NOT IN ('real', 'integer')"
                          : name + " IS NULL OR " + name + " IN ('NaN', 'Infinity', '-Infinity')";
        odd += (odd.empty() ? "" : " OR ") + test;
    }
    // In the table's own order, the one a question without ORDER BY gets.
    const std::string sql = "SELECT " + Columns(table) + ", CASE WHEN " + odd + " THEN 1 ELSE 0 END FROM " +
                            std::string(def->name) + (sqlite ? " ORDER BY rowid" : "");
    auto rows = std::make_shared<CRememberedRows>();
    bool fit = true;
    const std::size_t columns = def->columns.size();
    try
    {
        m_db->ExecuteQuery(sql, {});
        if (m_hook)
            m_hook(CatalogueEvent::QueryRun, *m_db, sql);
        while (m_db->Fetch())
        {
            std::vector<CRememberedCell> row(columns);
            for (std::size_t c = 0; c < columns; ++c)
            {
                row[c].text = m_db->TakeColumn(static_cast<int>(c) + 1);
                if (def->columns[c].form != ColumnForm::Text && !CellNumber(row[c]))
                    fit = false;
            }
            if (m_db->TakeColumn(static_cast<int>(columns) + 1) != "0")
                fit = false;
            rows->push_back(std::move(row));
        }
        m_db->ResetStatement();
    }
    catch (...)
    {
        m_db->Disconnect();
        throw;
    }
    return fit ? rows : nullptr;
}

std::int64_t CDbSession::Write(std::string_view sql, const std::vector<CSqlParam>& params)
{
    const std::vector<CSqlParam> stored = StoredParams(params);
    RequireStorable(stored);
    EnsureConnected();
    TakeTurn();
    m_wrote = true;
    Wrote();
    const std::int64_t rows = m_db->ExecuteWrite(sql, stored);
    if (m_hook)
        m_hook(CatalogueEvent::WriteRun, *m_db, sql);
    LetTurnGoWhenIdle();
    return rows;
}

bool CDbSession::Fetch()
{
    if (!m_channel)
        return m_db->Fetch();
    if (!m_rows || m_next >= m_rows->size())
    {
        m_next = m_rows ? m_rows->size() + 1 : 0;
        return false;
    }
    ++m_next;
    return true;
}

const CRememberedCell& CDbSession::Cell(int column) const
{
    if (!m_rows || m_next == 0 || m_next > m_rows->size())
        RaiseStatus(kStatusUnexpected);
    const auto& row = (*m_rows)[m_next - 1];
    if (column < 1 || static_cast<std::size_t>(column) > row.size())
        RaiseStatus(kStatusUnexpected);
    return row[static_cast<std::size_t>(column - 1)];
}

long long CDbSession::Count(std::string_view sql, const std::vector<CSqlParam>& params)
{
    const std::vector<CSqlParam> stored = StoredParams(params);
    RequireStorable(stored);
    Query(sql, stored);
    const long long count = Fetch() ? LeadingInteger(Text(1)) : 0;
    if (!m_channel)
    {
        m_db->ResetStatement();
        LetTurnGoWhenIdle();
    }
    return count;
}

std::string CDbSession::Text(int column)
{
    return m_channel ? Cell(column).text : m_db->GetColumn(column);
}

double CDbSession::Number(int column)
{
    if (!m_channel)
        return doubleEx(std::string_view(m_db->GetColumn(column)), 5).GetValue();
    const CRememberedCell& cell = Cell(column);
    if (!cell.number)
        cell.number = doubleEx(std::string_view(cell.text), 5).GetValue();
    return *cell.number;
}

int CDbSession::Integer(int column)
{
    return LeadingInteger(m_channel ? Cell(column).text : m_db->GetColumn(column));
}

std::string CDbSession::Columns(std::string_view table) const
{
    return SelectList(table, Dialect());
}

std::string CDbSession::NumberColumn(std::string_view column) const
{
    return toroxa::NumberColumn(column, Dialect());
}

std::string CDbSession::ByteOrder(std::string_view column) const
{
    const std::string name(column);
    return Dialect() == SqlDialect::PostgreSQL ? name + " COLLATE \"C\"" : name + " COLLATE BINARY";
}

void CDbSession::LockForWrite(std::string_view table)
{
    EnsureConnected();
    // Outside a transaction the lock would end with its statement.
    if (!m_db->InTransaction())
        RaiseStatus(kStatusUnexpected);
    TakeTurn();
    m_wrote = true;
    Wrote();
    const std::string name(table);
    if (Dialect() == SqlDialect::PostgreSQL)
        m_db->ExecuteWrite("LOCK TABLE " + name + " IN SHARE ROW EXCLUSIVE MODE");
    else if (Dialect() == SqlDialect::SQLite)
        // Any write statement takes SQLite's write lock for the transaction,
        // also one that changes no row.
        m_db->ExecuteWrite("DELETE FROM " + name + " WHERE 1 = 0");
}

std::string Markers(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

CVendor ReadVendor(CDbSession& s)
{
    CVendor v;
    v.SetVendorName(s.Text(1));
    v.SetPersonName(s.Text(2));
    v.SetAddress(s.Text(3));
    v.SetAddressExt(s.Text(4));
    v.SetTelephone(s.Text(5));
    v.SetEmail(s.Text(6));
    v.SetFax(s.Text(7));
    return v;
}

void ReadGeometry(CDbSession& s, CCoreGeometry& out)
{
    out.SetManufacturerPartNumber(s.Text(3));
    out.SetCoreVolume(s.Number(4));
    out.SetMagneticPathLength(s.Number(5));
    out.SetMinCrossSectionArea(s.Number(6));
    out.SetCoreWeight(s.Number(7));
    out.SetWindowHeight(s.Number(8));
    out.SetWindowWidth(s.Number(9));
    out.SetAreaProduct(s.Number(10));
    out.SetCoreLx(s.Number(11));
    out.SetCoreLy(s.Number(12));
    out.SetSurfaceArea(s.Number(13));
}

CCore ReadCore(CDbSession& s)
{
    CCore c;
    c.SetFamilyName(s.Text(1));
    c.SetManufacturer(s.Text(2));
    ReadGeometry(s, c.geometry);
    return c;
}

CMaterial ReadMaterial(CDbSession& s)
{
    CMaterial m;
    m.SetName(s.Text(1));
    m.SetBMax(s.Number(2));
    m.SetBr(s.Number(3));
    m.SetHc(s.Number(4));
    m.SetTemperature(s.Number(5));
    m.SetFrequency(s.Number(6));
    m.SetManufacturer(s.Text(7));
    m.SetPermeability(s.Number(8));
    return m;
}

CBobbin ReadBobbin(CDbSession& s)
{
    CBobbin b;
    b.SetBobbinPartNumber(s.Text(1));
    b.SetManufacturerPartNumber(s.Text(2));
    b.SetWindowWidth(s.Number(3));
    b.SetWindowHeight(s.Number(4));
    b.SetBobbinLx(s.Number(5));
    b.SetBobbinLy(s.Number(6));
    return b;
}

void ReadWire(CDbSession& s, CWire& out, const WireList* refill)
{
    const int gauge = s.Integer(1);
    if (refill)
        out.SetGauge(gauge, *refill);
    else
        out.SetGaugeOnly(gauge);
    out.SetCopperCrossSectionArea(s.Number(2));
    out.SetInsulatedDiameter(s.Number(3));
    out.SetWireType(s.Text(4));
    out.SetBareDiameter(s.Number(5));
}

std::vector<CSqlParam> VendorValues(const CVendor& v)
{
    return {v.GetVendorName(), v.GetPersonName(), v.GetAddress(), v.GetAddressExt(),
            v.GetTelephone(),  v.GetEmail(),      v.GetFax()};
}

std::vector<CSqlParam> CoreValues(const CCore& c)
{
    const CCoreGeometry& g = c.geometry;
    return {c.GetFamilyName(),
            c.GetManufacturer(),
            g.GetManufacturerPartNumber(),
            Num(g.GetCoreVolume()),
            Num(g.GetMagneticPathLength()),
            Num(g.GetMinCrossSectionArea()),
            Num(g.GetCoreWeight()),
            Num(g.GetWindowHeight()),
            Num(g.GetWindowWidth()),
            Num(g.GetAreaProduct()),
            Num(g.GetCoreLx()),
            Num(g.GetCoreLy()),
            Num(g.GetSurfaceArea())};
}

std::vector<CSqlParam> MaterialValues(const CMaterial& m)
{
    return {m.GetName(),         Num(m.GetBMax()),        Num(m.GetBr()),
            Num(m.GetHc()),      Num(m.GetTemperature()), Num(m.GetFrequency()),
            m.GetManufacturer(), Num(m.GetPermeability())};
}

std::vector<CSqlParam> BobbinValues(const CBobbin& b)
{
    return {b.GetBobbinPartNumber(),  b.GetManufacturerPartNumber(), Num(b.GetWindowWidth()),
            Num(b.GetWindowHeight()), Num(b.GetBobbinLx()),          Num(b.GetBobbinLy())};
}

std::vector<CSqlParam> WireValues(const CWire& w)
{
    return {w.GetGauge(), Num(w.GetCopperCrossSectionArea()), Num(w.GetInsulatedDiameter()), w.GetWireType(),
            Num(w.GetBareDiameter())};
}

} // namespace toroxa
