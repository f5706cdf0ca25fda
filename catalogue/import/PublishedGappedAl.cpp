#include "catalogue/import/PublishedGappedAl.h"

#include "catalogue/AlGapRules.h"
#include "catalogue/CoreRecords.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/import/DataTable.h"
#include "physics/AirGap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace toroxa::import
{

namespace
{

constexpr std::pair<double, double> kAnyNumber = {std::numeric_limits<double>::lowest(),
                                                  std::numeric_limits<double>::max()};

std::string Nh(double al)
{
    return FormatGeneral(al) + " nH";
}

std::string Subject(const PublishedGappedAlTable::Key& key)
{
    return std::get<0>(key) + " " + std::get<1>(key) + " " + std::get<2>(key);
}

bool NearGap(double gap, const std::vector<double>& gaps)
{
    return std::any_of(gaps.begin(), gaps.end(), [&](double g) { return std::fabs(gap - g) <= kSameGap; });
}

// The part's other gapped rows in one material (the gap model's, at gaps no
// table gives) take the tables' departure from the model as a design reads
// it from the rows (physics::SetFringingScale, interpolated in ln lg between
// the tables' gaps, held beyond them): the rows then say what a design on the
// part gives at their gaps, and fall as the gap grows as the table does.
void FollowTheTables(const CoreRow& core, const std::string& material, double ungapped,
                     const std::vector<double>& tableGaps, std::vector<AlGapRow>& rows, std::size_t first)
{
    if (core.shapeCode == kShapeToroid)
        return; // no gap
    const bool round = IsRoundLegFamily(core.familyName);
    const physics::SGappedSet set{ungapped, core.minCrossSectionArea, core.windowHeight, round,
                                  physics::GappedLeg(core.lx, core.ly, round)};
    std::vector<physics::SGapAl> tableRows;
    for (std::size_t i = first; i < rows.size(); ++i)
    {
        const AlGapRow& row = rows[i];
        if (row.materialName == material && row.gap > 0 && NearGap(row.gap, tableGaps))
            tableRows.push_back({row.gap, row.alValue});
    }
    const physics::CFringingScale scale = physics::SetFringingScale(set, tableRows);
    if (scale.Empty())
        return;
    for (std::size_t i = first; i < rows.size(); ++i)
    {
        AlGapRow& row = rows[i];
        if (row.materialName != material || !(row.gap > 0) || NearGap(row.gap, tableGaps))
            continue;
        const auto al = physics::GappedAl(set, row.gap, &scale);
        if (al)
            row.alValue = al.Value();
    }
}

// The table a material's rows follow: the maker's own for that material,
// else the one whose ungapped AL lies nearest the material's own (the gap
// reluctance carries over best between like permeabilities).
template <class U> U* TableFor(const std::string& material, double ungapped, std::vector<U>& usable)
{
    U* best = nullptr;
    double bestDistance = 0;
    for (U& u : usable)
    {
        if (*u.material == material)
            return &u;
        const double distance = std::fabs(std::log(u.ungapped / ungapped));
        if (!best || distance < bestDistance)
        {
            best = &u;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

double CarriedOverAl(double partUngapped, double tableUngapped, double tableAl)
{
    return 1 / (1 / partUngapped + (1 / tableAl - 1 / tableUngapped));
}

bool PublishedGappedAlTable::Read(const std::filesystem::path& file, ImportLog& log)
{
    return ReadDataFile(file, kPublishedGappedAlFile, log,
                        [this](std::istream& in, const std::string& name, ImportLog& l)
                        { return Read(in, name, l); });
}

bool PublishedGappedAlTable::Read(std::istream& in, const std::string& fileName, ImportLog& log)
{
    DataTable table(fileName,
                    {ColumnSpec::Name("maker"), ColumnSpec::Name("shape"), ColumnSpec::Name("material"),
                     ColumnSpec::OptionalNumber("ungapped_al_nh", kAlGapAlMin, kAlGapAlMax, "nH"),
                     // Their ranges and one AL per gap are the AL/gap rules' (below).
                     ColumnSpec::Number("gap_mm", kAnyNumber.first, kAnyNumber.second),
                     ColumnSpec::Number("al_nh", kAnyNumber.first, kAnyNumber.second),
                     ColumnSpec::Text("source")});
    table.Read(in, log);

    // The lines of each table, with the line that set the table's ungapped AL.
    struct Lines
    {
        const TableRow* first = nullptr;
        std::vector<const TableRow*> rows;
    };
    std::map<Key, Lines> lines;
    for (const TableRow& row : table.Rows())
    {
        Lines& own =
            lines[Key{table.Text(row, "maker"), table.Text(row, "shape"), table.Text(row, "material")}];
        const auto ungapped = table.OptionalNumber(row, "ungapped_al_nh");
        if (own.first && table.OptionalNumber(*own.first, "ungapped_al_nh") != ungapped)
        {
            const auto tableUngapped = table.OptionalNumber(*own.first, "ungapped_al_nh");
            table.Refuse(row,
                         "ungapped AL " + (ungapped ? Nh(*ungapped) : std::string("empty")) +
                             " where the table's first line (line " + std::to_string(own.first->line) +
                             ") has " + (tableUngapped ? Nh(*tableUngapped) : std::string("none")),
                         log);
            continue;
        }
        if (!own.first)
            own.first = &row;
        own.rows.push_back(&row);
    }
    for (auto& [key, own] : lines)
    {
        if (!own.first)
            continue; // every line of the table refused
        std::stable_sort(own.rows.begin(), own.rows.end(),
                         [&](const TableRow* a, const TableRow* b)
                         { return table.Number(*a, "gap_mm") < table.Number(*b, "gap_mm"); });
        Table entry{table.OptionalNumber(*own.first, "ungapped_al_nh"), {}, false};
        // The rules every writer of AL/gap rows keeps.
        std::vector<SAlGapRow> rows;
        for (const TableRow* row : own.rows)
            rows.push_back({table.Number(*row, "al_nh"), table.Number(*row, "gap_mm")});
        const std::vector<SAlGapFault> faults = AlGapFaults(rows, {}, entry.ungapped);
        const std::vector<const TableRow*>& ordered = own.rows; // a binding no lambda may capture
        const auto line = [&](std::size_t i) { return "line " + std::to_string(ordered[i]->line); };
        for (std::size_t i = 0, next = 0; i < rows.size(); ++i)
        {
            if (next < faults.size() && faults[next].row == i)
            {
                table.Refuse(*own.rows[i],
                             AlGapRowText(rows[i]) + ": " +
                                 AlGapCause(faults[next++], rows, line, "the table's ungapped AL"),
                             log);
                continue;
            }
            if (rows[i].gap == 0)
            {
                table.Refuse(*own.rows[i],
                             AlGapRowText(rows[i]) + ": a gapped AL table's lines have gaps; the AL without "
                                                     "gap is its ungapped_al_nh",
                             log);
                continue;
            }
            entry.points.push_back(Point{rows[i].gap, rows[i].al, table.Where(*own.rows[i]),
                                         table.Text(*own.rows[i], "source")});
        }
        if (!entry.points.empty())
            m_tables.emplace(key, std::move(entry));
    }
    return table.Whole();
}

bool PublishedGappedAlTable::RowsBelowPartUngapped(const Table& table, double partUngapped,
                                                   const std::string& material,
                                                   std::optional<double> windowHeight, ImportLog& log)
{
    std::vector<SAlGapRow> points;
    for (const Point& point : table.points)
        points.push_back({point.al, point.gap});
    const std::vector<SAlGapFault> faults = AlGapFaults(points, {}, partUngapped, windowHeight);
    for (const SAlGapFault& fault : faults)
        log.Add(LogKind::Rejected, table.points[fault.row].where,
                AlGapRowText(points[fault.row]) + ": " +
                    AlGapCause(
                        fault, points, [&](std::size_t i) { return table.points[i].where; },
                        "the part's own ungapped AL in " + material) +
                    "; table left out");
    return faults.empty();
}

std::vector<PublishedGappedAlTable::Usable>
PublishedGappedAlTable::UsableTables(const CoreRow& core, const std::map<std::string, double>& ungapped,
                                     ImportLog& log, bool& whole)
{
    std::vector<Usable> usable;
    for (auto it = m_tables.lower_bound(Key{core.manufacturer, core.partNumber, {}});
         it != m_tables.end() && std::get<0>(it->first) == core.manufacturer &&
         std::get<1>(it->first) == core.partNumber;
         ++it)
    {
        Table& table = it->second;
        table.used = true;
        const std::string& material = std::get<2>(it->first);
        const auto own = ungapped.find(material);
        if (!table.ungapped && own == ungapped.end())
        {
            log.Add(LogKind::Skipped, Subject(it->first),
                    "gapped AL table without its ungapped AL, in a material the part does not carry: "
                    "its gap reluctance cannot be carried over; table left out");
            continue;
        }
        const double tableUngapped = table.ungapped ? *table.ungapped : own->second;
        // A toroid's window height is its outer diameter: no gap's bound.
        const std::optional<double> window =
            core.shapeCode == kShapeToroid ? std::nullopt : std::optional<double>(core.windowHeight);
        if (!RowsBelowPartUngapped(table, tableUngapped, material, window, log))
        {
            whole = false;
            continue;
        }
        usable.push_back(Usable{&material, &table, tableUngapped, {}});
    }
    return usable;
}

std::vector<double> PublishedGappedAlTable::GiveRows(const CoreRow& core, const std::string& material,
                                                     double ungapped, const Usable& from,
                                                     std::vector<AlGapRow>& rows, std::size_t first)
{
    std::vector<double> given;
    for (const Point& point : from.table->points)
    {
        given.push_back(point.gap);
        const double al =
            *from.material == material ? point.al : CarriedOverAl(ungapped, from.ungapped, point.al);
        ++m_given;
        const auto computed = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                                           [&](const AlGapRow& row) {
                                               return row.materialName == material && row.gap > 0 &&
                                                      NearGap(row.gap, {point.gap});
                                           });
        const std::string source =
            point.source + (*from.material == material ? "" : " (carried over from " + *from.material + ")");
        if (computed != rows.end())
        {
            computed->gap = point.gap;
            computed->alValue = al;
            computed->origin = EAlOrigin::Maker;
            computed->source = source;
            ++m_replaced;
            continue;
        }
        rows.push_back(
            AlGapRow{core.partNumber, al, point.gap, core.manufacturer, material, EAlOrigin::Maker, source});
    }
    return given;
}

bool PublishedGappedAlTable::Apply(const CoreRow& core, std::vector<AlGapRow>& rows, std::size_t first,
                                   ImportLog& log)
{
    const auto firstTable = m_tables.lower_bound(Key{core.manufacturer, core.partNumber, {}});
    if (firstTable == m_tables.end() || std::get<0>(firstTable->first) != core.manufacturer ||
        std::get<1>(firstTable->first) != core.partNumber)
        return true;

    // The core's materials in the order of its rows, with their ungapped AL.
    std::vector<std::string> materials;
    std::map<std::string, double> ungapped;
    for (std::size_t i = first; i < rows.size(); ++i)
    {
        if (std::find(materials.begin(), materials.end(), rows[i].materialName) == materials.end())
            materials.push_back(rows[i].materialName);
        if (rows[i].gap == 0)
            ungapped[rows[i].materialName] = rows[i].alValue;
    }

    bool whole = true;
    std::vector<Usable> usable = UsableTables(core, ungapped, log, whole);
    for (const std::string& material : materials)
    {
        const auto own = ungapped.find(material);
        Usable* from = own == ungapped.end() ? nullptr : TableFor(material, own->second, usable);
        if (!from)
            continue;
        if (*from->material != material)
            from->carriedTo.push_back(material);
        const std::vector<double> given = GiveRows(core, material, own->second, *from, rows, first);
        FollowTheTables(core, material, own->second, given, rows, first);
    }

    const auto rank = [&](const AlGapRow& row)
    { return std::find(materials.begin(), materials.end(), row.materialName) - materials.begin(); };
    std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                     [&](const AlGapRow& a, const AlGapRow& b)
                     { return rank(a) != rank(b) ? rank(a) < rank(b) : a.gap < b.gap; });
    for (const Usable& u : usable)
    {
        std::string others;
        for (const std::string& material : u.carriedTo)
            others += (others.empty() ? "" : ", ") + material;
        log.Add(LogKind::Note, core.manufacturer + " " + core.partNumber,
                "AL at " + std::to_string(u.table->points.size()) + " gaps from the maker's " + *u.material +
                    " table (" + u.table->points.front().where + " to " + u.table->points.back().where + ")" +
                    (others.empty() ? std::string() : "; its gap reluctance carried over to " + others));
    }
    return whole;
}

void PublishedGappedAlTable::LogUnused(ImportLog& log) const
{
    for (const auto& [key, table] : m_tables)
    {
        if (!table.used)
            log.Add(LogKind::Skipped, Subject(key), "published gapped AL matches no stock part");
    }
}

} // namespace toroxa::import
