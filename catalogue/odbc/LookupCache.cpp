#include "catalogue/odbc/LookupCache.h"

#include "catalogue/odbc/IDSQLDirect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numeric>

namespace toroxa
{

// ---------------------------------------------------------------------------
// Rows and questions

std::optional<double> CellNumber(const CRememberedCell& cell)
{
    const std::string& text = cell.text;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void SortRows(CRememberedRows& rows, const std::vector<std::size_t>& numberColumns, int tieColumn)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const std::vector<CRememberedCell>& a, const std::vector<CRememberedCell>& b)
                     {
                         for (std::size_t column : numberColumns)
                         {
                             const double x = CellNumber(a[column]).value_or(0.0);
                             const double y = CellNumber(b[column]).value_or(0.0);
                             if (x != y)
                                 return x < y;
                         }
                         if (tieColumn < 0)
                             return false;
                         const auto tie = static_cast<std::size_t>(tieColumn);
                         return a[tie].text.compare(b[tie].text) < 0;
                     });
}

std::string QuestionKey(std::string_view sql, const std::vector<CSqlParam>& params)
{
    std::string key(sql);
    for (const CSqlParam& p : params)
    {
        key += '\x1f';
        switch (p.GetType())
        {
        case CSqlParam::Type::Null:
            key += 'N';
            break;
        case CSqlParam::Type::Text:
            key += 'T';
            key += std::to_string(p.GetText().size());
            key += ':';
            key += p.GetText();
            break;
        case CSqlParam::Type::Double:
        {
            const double value = p.GetDouble();
            key += 'D';
            key.append(reinterpret_cast<const char*>(&value), sizeof value);
            break;
        }
        case CSqlParam::Type::Integer:
            key += 'I';
            key += std::to_string(p.GetInteger());
            break;
        }
    }
    return key;
}

// ---------------------------------------------------------------------------
// Remembered answers

namespace
{

std::size_t BytesOf(const CRememberedRows& rows)
{
    std::size_t bytes = sizeof rows + rows.capacity() * sizeof(std::vector<CRememberedCell>);
    for (const auto& row : rows)
    {
        bytes += row.capacity() * sizeof(CRememberedCell);
        for (const auto& cell : row)
            if (cell.text.capacity() > std::string().capacity())
                bytes += cell.text.capacity() + 1;
    }
    return bytes;
}

} // namespace

std::shared_ptr<const CRememberedRows> CRememberedAnswers::Find(const std::string& key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return nullptr;
    SEntry& entry = found->second;
    if (entry.ahead)
    {
        entry.ahead = false;
        if (m_firstAhead == entry.use)
            ++m_firstAhead;
    }
    m_uses.splice(m_uses.begin(), m_uses, entry.use);
    return entry.rows;
}

void CRememberedAnswers::Add(const std::string& key, std::shared_ptr<const CRememberedRows> rows, Use use)
{
    // The key is held twice: in the map and in the list of uses.
    const std::size_t bytes = BytesOf(*rows) + 2 * (key.capacity() + 64);
    if (bytes > m_maxBytes || m_entries.contains(key))
        return;
    const bool ahead = use == Use::Ahead;
    // What goes first: the oldest answer read ahead and not asked, unless it
    // is this read-ahead's own, else the answer asked least recently, else
    // (a read-ahead larger than the bound) its own oldest.
    while (!m_uses.empty() && m_bytes + bytes > m_maxBytes)
    {
        auto gone = std::prev(m_uses.end());
        const SEntry& last = m_entries.find(*gone)->second;
        if (ahead && last.ahead && last.readAhead == m_readAhead && m_firstAhead != m_uses.begin())
            gone = std::prev(m_firstAhead);
        if (gone == m_firstAhead)
            m_firstAhead = std::next(gone);
        const auto entry = m_entries.find(*gone);
        m_bytes -= entry->second.bytes;
        m_entries.erase(entry);
        m_uses.erase(gone);
    }
    const auto placed = m_uses.insert(ahead ? m_firstAhead : m_uses.begin(), key);
    if (ahead)
        m_firstAhead = placed;
    m_entries.emplace(key, SEntry{std::move(rows), bytes, placed, ahead, m_readAhead});
    m_bytes += bytes;
}

void CRememberedAnswers::Clear()
{
    m_entries.clear();
    m_uses.clear();
    m_firstAhead = m_uses.end();
    m_bytes = 0;
}

// ---------------------------------------------------------------------------
// Kept statements

bool CKeptStatements::Keeps(SqlDialect dialect)
{
    return dialect == SqlDialect::SQLite;
}

void* CKeptStatements::Find(std::string_view sql)
{
    const auto found =
        std::find_if(m_kept.begin(), m_kept.end(), [sql](const SKept& kept) { return kept.sql == sql; });
    if (found == m_kept.end())
        return nullptr;
    m_kept.splice(m_kept.begin(), m_kept, found);
    return found->handle;
}

void* CKeptStatements::MakeRoom()
{
    if (m_kept.size() < kMaxKept)
        return nullptr;
    void* handle = m_kept.back().handle;
    m_kept.pop_back();
    return handle;
}

void CKeptStatements::Keep(std::string_view sql, void* handle)
{
    m_kept.push_front(SKept{std::string(sql), handle});
}

void CKeptStatements::DropMostRecent()
{
    if (!m_kept.empty())
        m_kept.pop_front();
}

std::vector<void*> CKeptStatements::TakeAll()
{
    std::vector<void*> handles;
    handles.reserve(m_kept.size());
    for (const SKept& kept : m_kept)
        handles.push_back(kept.handle);
    m_kept.clear();
    return handles;
}

// ---------------------------------------------------------------------------
// Channels and their generations

CLookupChannel::CLookupChannel() : m_db(std::make_unique<CIDSQLDirect>()) {}

CLookupChannel::~CLookupChannel() = default;

CLookupCache::CLookupCache() = default;

CLookupCache::~CLookupCache() = default;

void CLookupCache::ChangeDataSource()
{
    Forget();
    const std::lock_guard lock(m_channelsGuard);
    std::erase_if(m_channels, [](const auto& entry) { return !entry.second->m_busy; });
}

bool CLookupCache::Remembers(const std::function<std::string(SqlDialect)>& key)
{
    CLookupChannel* channel = nullptr;
    {
        const std::lock_guard lock(m_channelsGuard);
        const auto found = m_channels.find(std::this_thread::get_id());
        if (found == m_channels.end())
            return false;
        channel = found->second.get();
    }
    return !channel->m_busy && channel->dialect && channel->m_generation == Generation() &&
           channel->m_answers.Find(key(*channel->dialect)) != nullptr;
}

CLookupChannel* CLookupCache::Borrow()
{
    CLookupChannel* channel = nullptr;
    {
        const std::lock_guard lock(m_channelsGuard);
        std::unique_ptr<CLookupChannel>& kept = m_channels[std::this_thread::get_id()];
        if (!kept)
            kept = std::make_unique<CLookupChannel>();
        channel = kept.get();
    }
    if (channel->m_busy)
        return nullptr;
    const std::uint64_t generation = Generation();
    if (channel->m_generation != generation)
    {
        channel->m_answers.Clear();
        channel->m_tables.clear();
        channel->m_listed.clear();
        channel->m_listingOfPart.clear();
        channel->m_listingsOfMaterial.clear();
        channel->m_listings.clear();
        channel->m_generation = generation;
    }
    channel->m_busy = true;
    return channel;
}

std::shared_ptr<const CRememberedRows> CLookupCache::Find(CLookupChannel& channel, const std::string& key)
{
    return channel.m_answers.Find(key);
}

bool CLookupCache::Current(const CLookupChannel& channel, std::uint64_t generation) const
{
    return Generation() == generation && channel.m_generation == generation;
}

void CLookupCache::Remember(CLookupChannel& channel, const std::string& key,
                            std::shared_ptr<const CRememberedRows> rows, std::uint64_t generation,
                            CRememberedAnswers::Use use)
{
    if (Current(channel, generation))
        channel.m_answers.Add(key, std::move(rows), use);
}

void CLookupCache::BeginReadAhead(CLookupChannel& channel)
{
    channel.m_answers.BeginReadAhead();
}

// ---------------------------------------------------------------------------
// Tables read whole

std::shared_ptr<const CRememberedRows>
CLookupCache::WholeTable(CLookupChannel& channel, std::string_view table,
                         const std::function<long long()>& count,
                         const std::function<std::shared_ptr<const CRememberedRows>()>& read)
{
    const int after = WholeTableAfter();
    if (after <= 0)
        return nullptr;
    CWholeTable& entry = channel.m_tables[std::string(table)];
    if (entry.read)
        return entry.rows;
    if (++entry.questions < after)
        return nullptr;
    const std::uint64_t generation = Generation();
    if (entry.count < 0)
        entry.count = count();
    // Reading a table whole costs about as much as indexed questions that
    // give as many rows, and each question it answers then filters every
    // row: a table is read once its questions are enough to pay for it (a
    // sweep over the catalogue, not one proposal), and a large one never.
    if (entry.count > kMaxWholeTableRows || entry.questions < entry.count / kRowsPerQuestion)
        return nullptr;
    std::shared_ptr<const CRememberedRows> rows = read();
    // A table read while a write went on is not kept; the question is asked
    // of the database.
    if (!Current(channel, generation))
        return nullptr;
    entry.read = true;
    entry.rows = std::move(rows);
    return entry.rows;
}

// ---------------------------------------------------------------------------
// Read-ahead

namespace
{

bool Positive(double x)
{
    return std::isfinite(x) && x > 0.0;
}

std::string Joined(std::initializer_list<const std::string*> texts)
{
    std::string key;
    for (const std::string* text : texts)
    {
        if (!key.empty())
            key += '\x1f';
        key += *text;
    }
    return key;
}

} // namespace

void CLookupCache::NoteListing(CLookupChannel& channel, const std::string& vendor, const std::string& family,
                               const std::string& material,
                               const std::function<std::vector<CListedPart>()>& parts)
{
    if (!m_readAhead.load() || !channel.m_listed.insert(Joined({&vendor, &family, &material})).second)
        return;
    auto listing = std::make_unique<CLookupChannel::SListing>();
    // Each part once, at its first place; parts of equal area product and
    // volume are one size (a figure that is not a positive number matches
    // none).
    std::map<std::pair<double, double>, std::uint32_t> sizes;
    std::vector<std::uint32_t>& sizeOf = listing->sizeOf;
    {
        std::vector<CListedPart> all = parts();
        std::unordered_set<std::string_view> seen;
        std::vector<char> first(all.size(), 0);
        for (std::size_t place = 0; place < all.size(); ++place)
            first[place] = seen.insert(all[place].number).second ? 1 : 0;
        std::uint32_t count = 0;
        for (std::size_t place = 0; place < all.size(); ++place)
        {
            if (first[place] == 0)
                continue;
            CListedPart& part = all[place];
            if (Positive(part.areaProduct) && Positive(part.volume))
                sizeOf.push_back(sizes.try_emplace({part.areaProduct, part.volume}, count).first->second);
            else
                sizeOf.push_back(count);
            count += sizeOf.back() == count ? 1 : 0;
            listing->parts.push_back(std::move(part.number));
        }
        listing->sizeStart.assign(count + 1, 0);
    }
    if (listing->parts.size() < 2)
        return;
    const std::vector<std::string>& names = listing->parts;
    listing->byName.resize(names.size());
    std::iota(listing->byName.begin(), listing->byName.end(), 0U);
    std::sort(listing->byName.begin(), listing->byName.end(),
              [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    // The places of each size, in the listing's order.
    std::vector<std::uint32_t>& start = listing->sizeStart;
    for (const std::uint32_t size : sizeOf)
        ++start[size + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    listing->sizePlaces.resize(sizeOf.size());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::uint32_t place = 0; place < sizeOf.size(); ++place)
        listing->sizePlaces[next[sizeOf[place]]++] = place;
    listing->parts.shrink_to_fit();
    listing->sizeOf.shrink_to_fit();
    listing->alGapRead.assign(listing->parts.size(), 0);
    listing->bobbinsRead.assign(listing->parts.size(), 0);
    listing->alGapSizeRead.assign(listing->Sizes(), 0);
    listing->bobbinsSizeRead.assign(listing->Sizes(), 0);
    for (const std::string& part : listing->parts)
        channel.m_listingOfPart.insert_or_assign(std::string_view(part), listing.get());
    channel.m_listingsOfMaterial[Joined({&vendor, &material})].push_back(listing.get());
    channel.m_listings.push_back(std::move(listing));
}

std::optional<std::size_t> CLookupChannel::SListing::Place(std::string_view part) const
{
    const auto at =
        std::lower_bound(byName.begin(), byName.end(), part,
                         [&](std::uint32_t place, std::string_view p) { return parts[place] < p; });
    if (at == byName.end() || parts[*at] != part)
        return std::nullopt;
    return *at;
}

std::pair<CLookupChannel::SListing*, std::size_t> CLookupChannel::ListingOf(PartQuestion kind,
                                                                            const std::string& vendor,
                                                                            const std::string& material,
                                                                            const std::string& part)
{
    if (kind == PartQuestion::Bobbins)
    {
        const auto listed = m_listingOfPart.find(part);
        if (listed == m_listingOfPart.end())
            return {nullptr, 0};
        return {listed->second, *listed->second->Place(part)};
    }
    // The most recent listing of the vendor's material that lists it.
    const auto listings = m_listingsOfMaterial.find(Joined({&vendor, &material}));
    if (listings == m_listingsOfMaterial.end())
        return {nullptr, 0};
    for (auto it = listings->second.rbegin(); it != listings->second.rend(); ++it)
        if (const auto place = (*it)->Place(part))
            return {*it, *place};
    return {nullptr, 0};
}

std::vector<std::string> CLookupCache::PartsToReadAhead(CLookupChannel& channel, PartQuestion kind,
                                                        const std::string& vendor,
                                                        const std::string& material, const std::string& part)
{
    if (!m_readAhead.load())
        return {};
    const auto [found, asked] = channel.ListingOf(kind, vendor, material, part);
    if (!found)
        return {};
    CLookupChannel::SListing& listing = *found;
    const bool alGap = kind == PartQuestion::AlGap;
    std::vector<char>& read = alGap ? listing.alGapRead : listing.bobbinsRead;
    std::vector<char>& sizeRead = alGap ? listing.alGapSizeRead : listing.bobbinsSizeRead;
    if (read[asked] != 0)
        return {};
    std::vector<std::string> parts;
    const auto take = [&](std::size_t place)
    {
        if (read[place] == 0)
        {
            read[place] = 1;
            parts.push_back(listing.parts[place]);
        }
    };
    take(asked);
    const std::size_t first = listing.sizeOf[asked];
    if (sizeRead[first] != 0)
    {
        // Another part of a size read before: the caller compares the parts
        // of that size, and reads the rest of them now.
        for (std::uint32_t at = listing.sizeStart[first]; at < listing.sizeStart[first + 1]; ++at)
            take(listing.sizePlaces[at]);
        return parts;
    }
    // The first question about a size: the sizes a search asks next, by
    // their first parts.
    const std::size_t n = listing.Sizes();
    const auto takeSize = [&](std::size_t size)
    {
        if (size < n && sizeRead[size] == 0)
        {
            sizeRead[size] = 1;
            take(listing.sizePlaces[listing.sizeStart[size]]);
        }
    };
    // The nearest sizes read before and after the asked one; -1 and n when
    // none.
    std::ptrdiff_t low = static_cast<std::ptrdiff_t>(first) - 1;
    while (low >= 0 && sizeRead[static_cast<std::size_t>(low)] == 0)
        --low;
    std::size_t high = first + 1;
    while (high < n && sizeRead[high] == 0)
        ++high;
    sizeRead[first] = 1;
    // A bisection asks the midpoint of the sizes not read between two read
    // ones; any other question starts a search there or scans on.
    const auto from = static_cast<std::size_t>(low + 1);
    if (low < 0 || high == n || first != from + (high - from) / 2)
    {
        // The run; right after a size read (a search galloping on from its
        // run, or a scan) also the sizes galloping up from the asked one
        // with a doubling step, and the last.
        for (std::size_t i = 1; i < kReadAheadRun; ++i)
            takeSize(first + i);
        if (low + 1 != static_cast<std::ptrdiff_t>(first))
            return parts;
        std::size_t step = 1;
        for (std::size_t size = first; size < n;)
        {
            takeSize(size);
            step *= 2;
            size = size + step < n || size == n - 1 ? size + step : n - 1;
        }
        return parts;
    }
    // The sizes the bisection may ask within kReadAheadLevels levels,
    // whichever way each step goes (the asked one its first).
    const auto bisect = [&](const auto& self, std::size_t lo, std::size_t hi, int levels) -> void
    {
        if (levels == 0 || lo >= hi)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        takeSize(mid);
        self(self, lo, mid, levels - 1);     // the part at mid carries the design
        self(self, mid + 1, hi, levels - 1); // it does not
    };
    bisect(bisect, from, high, kReadAheadLevels);
    return parts;
}

} // namespace toroxa
