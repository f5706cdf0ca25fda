#include "catalogue/import/PublishedGappedAl.h"

#include "catalogue/CoreRecords.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/import/DataTable.h"
#include "physics/AirGap.h"

#include <algorithm>
#include <cmath>

namespace toroxa::import
{

namespace
{

std::string Nh(double al)
{
    return FormatGeneral(al) + " nH";
}

std::string Mm(double gap)
{
    return FormatGeneral(gap) + " mm";
}

std::string Subject(const PublishedGappedAlTable::Key& key)
{
    return std::get<0>(key) + " " + std::get<1>(key) + " " + std::get<2>(key);
}

// The part's other gapped rows in one material (the gap model's, at gaps no
// table gives) take the tables' departure from the model as a design reads
// it from the rows (physics::CFringingScale, interpolated in ln lg between
// the tables' gaps, held beyond them): the rows then say what a design on the
// part gives at their gaps, and fall as the gap grows as the table does.
void FollowTheTables(const CoreRow& core, const std::string& material, double ungapped,
                     const std::vector<double>& tableGaps, std::vector<AlGapRow>& rows, std::size_t first)
{
    if (core.shapeCode == kShapeToroid)
        return; // no gap
    const bool round = IsRoundLegFamily(core.familyName);
    const physics::SGappedLeg leg = physics::GappedLeg(core.lx, core.ly, round);
    const auto fromTable = [&](double gap)
    {
        return std::any_of(tableGaps.begin(), tableGaps.end(),
                           [&](double t) { return std::fabs(gap - t) <= kSameGap; });
    };
    std::vector<physics::SGapAl> tableRows;
    for (std::size_t i = first; i < rows.size(); ++i)
    {
        const AlGapRow& row = rows[i];
        if (row.materialName == material && row.gap > 0 && fromTable(row.gap))
            tableRows.push_back({row.gap, row.alValue});
    }
    const physics::CFringingScale scale = physics::FringingScaleOfRows(
        ungapped, tableRows, core.minCrossSectionArea, core.windowHeight, round, leg);
    if (scale.Empty())
        return;
    for (std::size_t i = first; i < rows.size(); ++i)
    {
        AlGapRow& row = rows[i];
        if (row.materialName != material || !(row.gap > 0) || fromTable(row.gap))
            continue;
        const auto al = physics::GappedAl(ungapped, row.gap, core.minCrossSectionArea, core.windowHeight,
                                          round, leg, &scale);
        if (al)
            row.alValue = al.Value();
    }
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
                     ColumnSpec::OptionalNumber("ungapped_al_nh", 1, 100000, "nH"),
                     ColumnSpec::Number("gap_mm", kTableGapMin, kTableGapMax, "mm"),
                     ColumnSpec::Number("al_nh", 1, 100000, "nH"), ColumnSpec::Text("source")});
    table.Read(in, log);
    table.RefuseRepeatedKeys({"maker", "shape", "material", "gap_mm"}, "gapped AL of", log);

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
        const double al = table.Number(row, "al_nh");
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
        if (ungapped && !(al < *ungapped))
        {
            table.Refuse(row, "AL " + Nh(al) + " is not below the table's ungapped AL " + Nh(*ungapped), log);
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
        const TableRow* previous = nullptr;
        for (const TableRow* row : own.rows)
        {
            const double gap = table.Number(*row, "gap_mm"), al = table.Number(*row, "al_nh");
            if (previous && !(al < table.Number(*previous, "al_nh")))
            {
                table.Refuse(*row,
                             "AL " + Nh(al) + " at " + Mm(gap) + " does not fall below the " +
                                 Nh(table.Number(*previous, "al_nh")) + " at the smaller gap " +
                                 Mm(table.Number(*previous, "gap_mm")) + " (line " +
                                 std::to_string(previous->line) + ")",
                             log);
                continue;
            }
            entry.points.push_back(Point{gap, al, table.Where(*row), table.Text(*row, "source")});
            previous = row;
        }
        if (!entry.points.empty())
            m_tables.emplace(key, std::move(entry));
    }
    return table.Whole();
}

bool PublishedGappedAlTable::Apply(const CoreRow& core, std::vector<AlGapRow>& rows, std::size_t first,
                                   ImportLog& log)
{
    const std::string& maker = core.manufacturer;
    const std::string& shape = core.partNumber;
    std::vector<std::pair<const Key*, Table*>> tables;
    for (auto it = m_tables.lower_bound(Key{maker, shape, {}});
         it != m_tables.end() && std::get<0>(it->first) == maker && std::get<1>(it->first) == shape; ++it)
        tables.emplace_back(&it->first, &it->second);
    if (tables.empty())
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

    // Each usable table with the ungapped AL its gap reluctance is taken against.
    bool whole = true;
    struct Usable
    {
        const std::string* material;
        const Table* table;
        double ungapped;
    };
    std::vector<Usable> usable;
    for (auto& [key, table] : tables)
    {
        table->used = true;
        const std::string& material = std::get<2>(*key);
        const auto own = ungapped.find(material);
        if (!table->ungapped && own == ungapped.end())
        {
            log.Add(LogKind::Skipped, Subject(*key),
                    "gapped AL table without its ungapped AL, in a material the part does not carry: "
                    "its gap reluctance cannot be carried over; table left out");
            continue;
        }
        const double tableUngapped = table->ungapped ? *table->ungapped : own->second;
        bool below = true;
        for (const Point& point : table->points)
        {
            if (point.al < tableUngapped)
                continue;
            log.Add(LogKind::Rejected, point.where,
                    "AL " + Nh(point.al) + " is not below the part's own ungapped AL " + Nh(tableUngapped) +
                        " in " + material + "; table left out");
            below = false;
        }
        if (!below)
        {
            whole = false;
            continue;
        }
        usable.push_back(Usable{&material, table, tableUngapped});
    }

    for (const std::string& material : materials)
    {
        const auto own = ungapped.find(material);
        if (own == ungapped.end())
            continue;
        // The table in the row's own material first, then the others.
        std::vector<const Usable*> order;
        for (const Usable& u : usable)
            if (*u.material == material)
                order.push_back(&u);
        for (const Usable& u : usable)
            if (*u.material != material)
                order.push_back(&u);
        std::vector<double> given;
        for (const Usable* u : order)
        {
            for (const Point& point : u->table->points)
            {
                const auto near = [&](double gap) { return std::fabs(gap - point.gap) <= kSameGap; };
                if (std::any_of(given.begin(), given.end(), near))
                    continue;
                given.push_back(point.gap);
                const double al =
                    *u->material == material ? point.al : CarriedOverAl(own->second, u->ungapped, point.al);
                ++m_given;
                const auto computed =
                    std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                                 [&](const AlGapRow& row)
                                 { return row.materialName == material && row.gap > 0 && near(row.gap); });
                const std::string source =
                    point.source +
                    (*u->material == material ? "" : " (carried over from " + *u->material + ")");
                if (computed != rows.end())
                {
                    computed->gap = point.gap;
                    computed->alValue = al;
                    computed->origin = EAlOrigin::Maker;
                    computed->source = source;
                    ++m_replaced;
                    continue;
                }
                rows.push_back(AlGapRow{core.partNumber, al, point.gap, core.manufacturer, material,
                                        EAlOrigin::Maker, source});
            }
        }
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
        for (const std::string& material : materials)
            if (material != *u.material)
                others += (others.empty() ? "" : ", ") + material;
        log.Add(LogKind::Note, maker + " " + shape,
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
