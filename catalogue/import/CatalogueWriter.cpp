#include "catalogue/import/CatalogueWriter.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"

#include <cmath>

#include <string>
#include <vector>

namespace toroxa::import
{
namespace
{

std::string InsertStatement(std::string_view table)
{
    const CTableDef* def = FindCatalogueTable(table);
    std::string columns;
    std::string markers;
    for (const CColumnDef& c : def->columns)
    {
        if (!columns.empty())
        {
            columns += ", ";
            markers += ", ";
        }
        columns += c.name;
        markers += '?';
    }
    return "INSERT INTO " + std::string(table) + " (" + columns + ") VALUES (" + markers + ")";
}

// Runs one prepared INSERT per row.
class CTableInserter
{
public:
    CTableInserter(CIDSQLDirect& db, std::string_view table, WriteCounts& counts)
        : m_db(db), m_table(table), m_counts(counts)
    {
        m_db.Prepare(InsertStatement(table), SqlKind::Write);
    }

    // A number that is not finite (an infinity or NaN a computation made)
    // is refused with the table and row: no catalogue reader could use it.
    void Row(const std::vector<CSqlParam>& values)
    {
        ++m_row;
        int index = 1;
        for (const CSqlParam& v : values)
        {
            if (v.GetType() == CSqlParam::Type::Double && !std::isfinite(v.GetDouble()))
                throw CDbException(status::kInvalidValue, Where() + " holds a number that is not finite");
            m_db.Bind(index++, v);
        }
        try
        {
            m_db.Execute();
        }
        catch (const CDbException& failure)
        {
            // The same cause, told with the row it met (a key given twice
            // names its row, not only its table).
            throw CDbException(failure.Status(), Where() + ": " + failure.what(), failure.Diagnostics());
        }
        ++m_counts.rows;
    }

private:
    std::string Where() const { return "row " + std::to_string(m_row) + " of table " + std::string(m_table); }

    CIDSQLDirect& m_db;
    std::string_view m_table;
    std::size_t m_row = 0;
    WriteCounts& m_counts;
};

// Stored as every catalogue write stores numbers, so lookups by value match.
CSqlParam Num(double v)
{
    return CSqlParam(CatalogueNumber(v));
}

} // namespace

WriteCounts WriteCatalogue(CIDSQLDirect& db, const ImportResult& r, const WriteOptions& options)
{
    CreateCatalogueSchema(db);
    WriteCounts counts;
    CSqlTransaction transaction(db);
    if (options.replaceContents)
        for (const CTableDef& table : CatalogueTables())
            db.ExecuteWrite("DELETE FROM " + std::string(table.name));

    {
        CTableInserter insert(db, kTableVendor, counts);
        for (const auto& v : r.vendors)
            insert.Row({v.name, "", "", "", "", "", ""});
    }
    {
        CTableInserter insert(db, kTableCore, counts);
        for (const auto& c : r.cores)
            insert.Row({c.familyName, c.manufacturer, c.partNumber, Num(c.coreVolume),
                        Num(c.magneticPathLength), Num(c.minCrossSectionArea), Num(c.coreWeight),
                        Num(c.windowHeight), Num(c.windowWidth), Num(c.areaProduct), Num(c.lx), Num(c.ly),
                        Num(c.surfaceArea)});
    }
    {
        CTableInserter insert(db, kTableMagmaterial, counts);
        for (const auto& m : r.materials)
            insert.Row({m.name, Num(m.bmax), Num(m.br), Num(m.hc), Num(m.temperature), Num(m.frequency),
                        m.manufacturer, Num(m.permeability)});
    }
    {
        CTableInserter insert(db, kTableCoreLossData, counts);
        for (const auto& m : r.materials)
            for (const auto& p : m.lossPoints)
                for (std::size_t i = 0; i < p.lossDensity.size() && i < p.fluxDensity.size(); ++i)
                    insert.Row({m.name, Num(p.frequency), Num(p.lossDensity[i]), Num(p.fluxDensity[i]),
                                m.manufacturer});
    }
    {
        CTableInserter insert(db, kTableMaterialProperties, counts);
        for (const auto& m : r.materials)
            if (m.kind != EMaterialKind::Unknown)
                insert.Row({m.name, m.manufacturer, MaterialKindText(m.kind),
                            m.curieTemperature > 0 ? Num(m.curieTemperature) : CSqlParam(),
                            m.rollOff ? Num(m.rollOff->a) : CSqlParam(),
                            m.rollOff ? Num(m.rollOff->b) : CSqlParam(),
                            m.rollOff ? Num(m.rollOff->c) : CSqlParam()});
    }
    {
        CTableInserter insert(db, kTableLossTemperatureShape, counts);
        for (const auto& m : r.materials)
            for (const auto& t : m.temperatureShape)
                insert.Row({m.name, m.manufacturer, Num(t.fromFrequency), Num(t.fluxDensity),
                            Num(t.lossMinimumC), Num(t.ratio25To100)});
    }
    {
        CTableInserter insert(db, kTablePartNumMaterialMap, counts);
        for (const auto& pm : r.partMaterials)
            insert.Row({pm.partNumber, pm.materialName, pm.manufacturer, pm.familyName});
    }
    {
        CTableInserter insert(db, kTableAlGap, counts);
        for (const auto& a : r.alGaps)
            insert.Row({a.partNumber, Num(a.alValue), Num(a.gap), a.manufacturer, a.materialName});
    }
    {
        CTableInserter insert(db, kTableAlGapOrigin, counts);
        for (const auto& a : r.alGaps)
            if (a.gap > 0)
                insert.Row({a.partNumber, a.manufacturer, a.materialName, Num(a.gap),
                            std::string(OriginText(a.origin)),
                            a.origin == EAlOrigin::Computed && a.source.empty() ? GapModelSource() : a.source,
                            Num(a.alValue)});
    }
    {
        CTableInserter insert(db, kTableBobbin, counts);
        for (const auto& b : r.bobbins)
            insert.Row({b.bobbinPartNumber, b.corePartNumber, Num(b.windowWidth), Num(b.windowHeight),
                        Num(b.lx), Num(b.ly)});
    }
    {
        std::int64_t key = 1;
        {
            CTableInserter insert(db, kTableInsulationMaterial, counts);
            for (const auto& i : r.insulations)
                insert.Row({i.name, Num(i.breakdownStrength), key++});
        }
        CTableInserter insert(db, kTableInsulationThickness, counts);
        key = 1;
        for (const auto& i : r.insulations)
        {
            for (double t : i.thicknesses)
                insert.Row({key, Num(t)});
            ++key;
        }
    }
    {
        CTableInserter insert(db, kTableWireDetails, counts);
        for (const auto& w : r.wires)
            insert.Row({std::int64_t{w.gauge}, Num(w.copperArea), Num(w.insulatedDiameter), w.wireType,
                        Num(w.bareDiameter)});
    }
    {
        CTableInserter insert(db, kTableCatalogueStamp, counts);
        insert.Row({std::string(kStampDataVersion), std::to_string(kShippedDataVersion)});
        insert.Row({std::string(kStampGapModel), std::to_string(kGapModelVersion)});
    }
    transaction.Commit();
    return counts;
}

} // namespace toroxa::import
