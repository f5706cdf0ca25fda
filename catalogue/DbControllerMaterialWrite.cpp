// Writes of the magnetic materials and their core-loss rows. A material owns
// the rows that name it: its loss rows, its engineering data (kind, Curie
// temperature, roll-off, loss-temperature shape), its parts' material rows and
// their AL/gap values. They are written and deleted with it, in the material's
// own transaction, so a failed write leaves every one of them as it was; a
// material entered afresh starts without any.

#include "catalogue/DbControllerWriteRecord.h"
#include "catalogue/Schema.h"

#include <cstdint>
#include <set>

namespace toroxa
{
namespace
{

using namespace status;

void CheckLossFigures(const CCoreLossFigures& figures)
{
    for (const SCoreLossPoint& point : figures.GetPoints())
    {
        RequireFinite(point.frequency);
        if (point.losses.size() > point.fluxDensities.size())
            RaiseStatus(kInvalidValue);
        for (std::size_t j = 0; j < point.losses.size(); ++j)
        {
            RequireFinite(point.losses[j]);
            RequireFinite(point.fluxDensities[j]);
        }
    }
}

// One CoreLossData row per pair of every point, under name and vendor.
void InsertLossRows(CDbSession& s, const CCoreLossFigures& figures, const std::string& name,
                    const std::string& vendor)
{
    for (const SCoreLossPoint& point : figures.GetPoints())
        for (std::size_t j = 0; j < point.losses.size(); ++j)
            s.Write("INSERT INTO CoreLossData VALUES (?, ?, ?, ?, ?)",
                    {name, Num(point.frequency), Num(point.losses[j]), Num(point.fluxDensities[j]), vendor});
}

// The open's line on orphaned engineering data names this many materials,
// each name and maker cut to kOrphanNameLength characters.
constexpr std::size_t kOrphansNamed = 5;
constexpr std::size_t kOrphanNameLength = 40;

// A name as the open's line gives it: its first kOrphanNameLength characters
// (UTF-8 code points) and "..." when it is longer, shown as file names are
// (control characters and characters that print as nothing as \xNN).
std::string ShortName(const std::string& name)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // A character starts at each byte that is no continuation byte.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && characters++ == kOrphanNameLength)
            return VisibleText(std::string_view(name).substr(0, i), std::string_view::npos) + "...";
    }
    return VisibleText(name, std::string_view::npos);
}

// A table that names a material, and its columns of name and maker. The
// engineering-data tables are missing from a catalogue made before them.
struct SMaterialRows
{
    std::string_view table;
    std::string_view name;
    std::string_view vendor;
    bool engineeringData;
};

constexpr SMaterialRows kMaterialRows[] = {
    {kTableCoreLossData, "MagneticMaterialName", "Manufacturer", false},
    {kTableMaterialProperties, "Name", "Manufacturer", true},
    {kTableLossTemperatureShape, "Name", "Manufacturer", true},
    {kTablePartNumMaterialMap, "Material_Name", "Manufacturer", false},
    {kTableAlGap, "MaterialName", "Manufacturer", false},
};

// The tables of kMaterialRows this catalogue holds.
std::vector<SMaterialRows> MaterialRowTables(CDbSession& s)
{
    std::vector<SMaterialRows> tables;
    for (const SMaterialRows& rows : kMaterialRows)
        if (!rows.engineeringData || s.HasTable(rows.table))
            tables.push_back(rows);
    return tables;
}

// Deletes the engineering data of the vendor's material: rows left by a
// material deleted before they went with it are never handed on to a new one.
void DeleteEngineeringData(CDbSession& s, const std::string& vendor, const std::string& name)
{
    for (const SMaterialRows& rows : MaterialRowTables(s))
        if (rows.engineeringData)
            s.Write("DELETE FROM " + std::string(rows.table) + " WHERE " + std::string(rows.name) +
                        " = ? AND " + std::string(rows.vendor) + " = ?",
                    {name, vendor});
}

} // namespace

CStatus CDbControllerInterface::SaveMaterial(const CMaterial& given)
{
    std::vector<CSqlParam> values;
    return WriteRecord(
        given, {},
        [&](const CMaterial& material)
        {
            RequireText(material.GetName(), kEmptyName);
            RequireText(material.GetManufacturer(), kEmptyVendor);
            values = MaterialValues(material);
            CheckLossFigures(material.GetCoreLossFigures());
            return true;
        },
        [&](CDbSession& s, const CMaterial& material)
        {
            s.Write("INSERT INTO Magmaterial VALUES (" + Markers(8) + ")", values);
            DeleteEngineeringData(s, material.GetManufacturer(), material.GetName());
            InsertLossRows(s, material.GetCoreLossFigures(), material.GetName(), material.GetManufacturer());
            return 0;
        },
        [this](const CMaterial& material)
        {
            // The lists hold the current vendor's materials only.
            if (material.GetManufacturer() == m_currentVendor)
            {
                m_familyMaterials.push_back(std::make_unique<CMaterial>(material));
                m_vendorMaterials.push_back(std::make_unique<CMaterial>(material));
            }
        });
}

CStatus CDbControllerInterface::DeleteMaterial(const CMaterial& given)
{
    return WriteRecord(
        given, {}, kNothingToCheck,
        [](CDbSession& s, const CMaterial& material)
        {
            const std::string& name = material.GetName();
            const std::string& vendor = material.GetManufacturer();
            const std::int64_t deleted =
                s.Write("DELETE FROM Magmaterial WHERE Manufacturer = ? AND Name = ?", {vendor, name});
            if (deleted == 0)
                return kMaterialNotFound;
            // Every row that names the material goes with it, whatever the
            // caller's figures hold.
            for (const SMaterialRows& rows : MaterialRowTables(s))
                s.Write("DELETE FROM " + std::string(rows.table) + " WHERE " + std::string(rows.name) +
                            " = ? AND " + std::string(rows.vendor) + " = ?",
                        {name, vendor});
            return 0;
        },
        [this](const CMaterial& material)
        {
            const auto same = [&](const CMaterial& m) {
                return m.GetName() == material.GetName() && m.GetManufacturer() == material.GetManufacturer();
            };
            EraseFirst(m_vendorMaterials, same);
            EraseFirst(m_familyMaterials, same);
            if (material.GetManufacturer() == m_currentVendor && material.GetName() == m_currentMaterial)
                m_currentMaterial.clear();
        });
}

CStatus CDbControllerInterface::CountMaterialUses(const std::string& vendor, const std::string& name,
                                                  SMaterialUses& out) const
{
    out = {};
    return Guarded(
        [&]
        {
            CDbSession s = Connect();
            const std::vector<CSqlParam> key{Stored(name), Stored(vendor)};
            out.parts = s.Count(
                "SELECT COUNT(*) FROM PartNumMaterialMap WHERE Material_Name = ? AND Manufacturer = ?", key);
            out.alGapRows =
                s.Count("SELECT COUNT(*) FROM AlGap WHERE MaterialName = ? AND Manufacturer = ?", key);
            s.Query("SELECT DISTINCT FamilyName FROM PartNumMaterialMap WHERE Material_Name = ? AND "
                    "Manufacturer = ?",
                    key);
            while (s.Fetch())
                out.families.push_back(s.Text(1));
            return 0;
        });
}

int CDbControllerInterface::RemoveOrphanEngineeringData()
{
    std::set<std::string> orphans;
    bool checked = false;
    bool removed = false;
    const CStatus status = Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.WriteInTurn();
            std::vector<SMaterialRows> tables;
            for (const SMaterialRows& rows : MaterialRowTables(s))
                if (rows.engineeringData)
                    tables.push_back(rows);
            const auto orphanOf = [](const SMaterialRows& rows)
            {
                const std::string t(rows.table);
                return " FROM " + t + " WHERE NOT EXISTS (SELECT 1 FROM Magmaterial m WHERE m.Name = " + t +
                       "." + std::string(rows.name) + " AND m.Manufacturer = " + t + "." +
                       std::string(rows.vendor) + ")";
            };
            for (const SMaterialRows& rows : tables)
            {
                s.Query("SELECT " + std::string(rows.name) + ", " + std::string(rows.vendor) +
                        orphanOf(rows));
                while (s.Fetch())
                    orphans.insert(ShortName(s.Text(1)) + " (" + ShortName(s.Text(2)) + ")");
            }
            checked = true;
            if (orphans.empty())
                return 0;
            CSqlTransaction transaction(s.Db());
            for (const SMaterialRows& rows : tables)
                s.Write("DELETE" + orphanOf(rows));
            transaction.Commit();
            removed = true;
            return 0;
        });
    if (!checked && status != 0)
    {
        // A load goes on without the check; the user learns that it did not run.
        m_openNotes.push_back("The catalogue was not checked for engineering data of materials it no longer "
                              "holds, and none were removed: " +
                              CauseText(status));
    }
    else if (!orphans.empty())
    {
        // A count and the first few names: a catalogue may hold thousands.
        std::string names;
        std::size_t named = 0;
        for (auto it = orphans.begin(); it != orphans.end() && named < kOrphansNamed; ++it, ++named)
            names += (names.empty() ? "" : ", ") + *it;
        if (orphans.size() > kOrphansNamed)
            names = std::to_string(orphans.size()) + " materials, the first " +
                    std::to_string(kOrphansNamed) + " of them " + names;
        m_openNotes.push_back(
            removed
                ? "The catalogue held engineering data of materials it no longer holds; they were removed: " +
                      names + "."
                : "The catalogue holds engineering data of materials it no longer holds (" + names +
                      "); they could not be removed and are not used: a material entered under such a name "
                      "starts without them.");
    }
    return status;
}

CStatus CDbControllerInterface::InsertCoreLossFigures(const CCoreLossFigures& given)
{
    return WriteRecord(
        given, {},
        [](const CCoreLossFigures& figures)
        {
            RequireText(figures.GetMaterialName(), kEmptyName);
            RequireText(figures.GetManufacturer(), kEmptyVendor);
            CheckLossFigures(figures);
            return true;
        },
        [](CDbSession& s, const CCoreLossFigures& figures)
        {
            InsertLossRows(s, figures, figures.GetMaterialName(), figures.GetManufacturer());
            return 0;
        },
        kNothingToKeep);
}

CStatus CDbControllerInterface::DeleteCoreLossFigures(const CCoreLossFigures& given)
{
    return WriteRecord(
        given, {},
        [](const CCoreLossFigures& figures)
        {
            CheckLossFigures(figures);
            return true;
        },
        [](CDbSession& s, const CCoreLossFigures& figures)
        {
            std::int64_t deleted = 0;
            bool any = false;
            for (const SCoreLossPoint& point : figures.GetPoints())
                for (std::size_t j = 0; j < point.losses.size(); ++j)
                {
                    any = true;
                    deleted +=
                        s.Write("DELETE FROM CoreLossData WHERE MagneticMaterialName = ? AND Frequency = ? "
                                "AND CoreLoss = ? AND Bvalues = ? AND Manufacturer = ?",
                                {figures.GetMaterialName(), Num(point.frequency), Num(point.losses[j]),
                                 Num(point.fluxDensities[j]), figures.GetManufacturer()});
                }
            return any && deleted == 0 ? kLossFiguresNotFound : 0;
        },
        kNothingToKeep);
}

} // namespace toroxa
