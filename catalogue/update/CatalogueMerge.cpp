#include "catalogue/update/CatalogueMerge.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{
namespace
{

// Names told per table; the rest are counted.
constexpr std::size_t kNamed = 8;

std::string Join(const std::vector<std::string_view>& names, std::string_view prefix)
{
    std::string text;
    for (std::string_view name : names)
        text += (text.empty() ? "" : ", ") + std::string(prefix) + std::string(name);
    return text;
}

std::vector<std::string_view> Columns(std::string_view table)
{
    std::vector<std::string_view> names;
    for (const CColumnDef& column : FindCatalogueTable(table)->columns)
        names.push_back(column.name);
    return names;
}

// "n.a = o.a AND n.b = o.b" over columns.
std::string SameKey(const std::vector<std::string_view>& key, std::string_view left, std::string_view right)
{
    std::string text;
    for (std::string_view column : key)
        text += (text.empty() ? "" : " AND ") + std::string(left) + "." + std::string(column) + " = " +
                std::string(right) + "." + std::string(column);
    return text;
}

// The update's work on the new catalogue (the shipped one's copy) with the
// old one attached as "old".
class CMerge
{
public:
    explicit CMerge(CIDSQLDirect& db) : m_db(db) {}

    bool OldHas(std::string_view table)
    {
        m_db.ExecuteQuery(
            "SELECT name FROM old.sqlite_master WHERE type = 'table' AND lower(name) = lower(?)",
            {std::string(table)});
        const bool found = m_db.Fetch();
        while (found && m_db.Fetch())
        {
        }
        return found;
    }

    // Names (label of each row) and counts the rows of a condition on old.T o.
    void Tell(std::string_view what, const std::string& label, const std::string& from)
    {
        m_db.ExecuteQuery("SELECT " + label + from);
        std::vector<std::string> names;
        std::size_t count = 0;
        while (m_db.Fetch())
            if (++count <= kNamed)
                names.push_back(m_db.GetColumn(1));
        if (count == 0)
            return;
        std::string line = "kept " + std::to_string(count) + " " + std::string(what) + ": ";
        for (std::size_t i = 0; i < names.size(); ++i)
            line += (i == 0 ? "" : ", ") + names[i];
        lines.push_back(line + (count > names.size() ? ", ..." : ""));
    }

    // The old rows whose key the new catalogue does not hold.
    void KeepByKey(std::string_view table, std::string_view what, const std::string& label)
    {
        const CTableDef& def = *FindCatalogueTable(table);
        const std::string t(table);
        const std::string from = " FROM old." + t + " o WHERE NOT EXISTS (SELECT 1 FROM main." + t +
                                 " n WHERE " + SameKey(def.uniqueKeys.front(), "n", "o") + ")";
        Tell(what, label, from);
        m_db.ExecuteWrite("INSERT INTO main." + t + " (" + Join(Columns(table), "") + ") SELECT " +
                          Join(Columns(table), "o.") + from);
    }

    // The old rows of materials the new catalogue does not hold.
    void KeepOfNewMaterials(std::string_view table, std::string_view name, std::string_view vendor)
    {
        if (!OldHas(table))
            return;
        const std::string t(table);
        m_db.ExecuteWrite("INSERT INTO main." + t + " (" + Join(Columns(table), "") + ") SELECT " +
                          Join(Columns(table), "o.") + " FROM old." + t +
                          " o WHERE NOT EXISTS (SELECT 1 FROM main.Magmaterial m WHERE m.Name = o." +
                          std::string(name) + " AND m.Manufacturer = o." + std::string(vendor) + ")");
    }

    void KeepInsulations()
    {
        m_db.ExecuteQuery(
            "SELECT o.ThicknessPK, o.Material_Name FROM old.InsulationMaterial o WHERE NOT EXISTS "
            "(SELECT 1 FROM main.InsulationMaterial n WHERE n.Material_Name = o.Material_Name) "
            "ORDER BY o.ThicknessPK");
        std::vector<std::pair<std::int64_t, std::string>> kept;
        while (m_db.Fetch())
            kept.emplace_back(std::stoll(m_db.GetColumn(1)), m_db.GetColumn(2));
        if (kept.empty())
            return;
        m_db.ExecuteQuery("SELECT COALESCE(MAX(ThicknessPK), 0) FROM main.InsulationMaterial");
        std::int64_t key = m_db.Fetch() ? std::stoll(m_db.GetColumn(1)) : 0;
        while (m_db.Fetch())
        {
        }
        std::string names;
        for (const auto& [oldKey, name] : kept)
        {
            ++key;
            m_db.ExecuteWrite(
                "INSERT INTO main.InsulationMaterial (Material_Name, Breakdown_Strength, ThicknessPK) "
                "SELECT Material_Name, Breakdown_Strength, ? FROM old.InsulationMaterial WHERE "
                "ThicknessPK = ?",
                {key, oldKey});
            m_db.ExecuteWrite(
                "INSERT INTO main.InsulationThickness (ThicknessFK, Thickness) SELECT ?, Thickness "
                "FROM old.InsulationThickness WHERE ThicknessFK = ?",
                {key, oldKey});
            names += (names.empty() ? "" : ", ") + name;
        }
        lines.push_back("kept " + std::to_string(kept.size()) + " insulation materials: " + names);
    }

    void KeepAlGapRows()
    {
        const std::vector<std::string_view> key = FindCatalogueTable(kTableAlGap)->uniqueKeys.front();
        const std::string all = Join(Columns(kTableAlGap), "");
        const std::string fromOld = Join(Columns(kTableAlGap), "a.");
        const std::string label =
            "a.Manufacturer_Part_Number || ' ' || a.MaterialName || ' at ' || a.Gap || ' mm'";
        const bool marked = OldHas(kTableAlGapOrigin);
        if (marked)
        {
            // A user's rows, as entered.
            const std::string users = " FROM old.AlGap a JOIN old.AlGapOrigin g ON " +
                                      SameKey(key, "g", "a") + " WHERE g.Origin = 'user'";
            Tell("AL/gap rows you entered", label, users);
            m_db.ExecuteWrite("INSERT OR REPLACE INTO main.AlGap (" + all + ") SELECT " + fromOld + users);
            m_db.ExecuteWrite("INSERT OR REPLACE INTO main.AlGapOrigin (" +
                              Join(Columns(kTableAlGapOrigin), "") + ") SELECT " +
                              Join(Columns(kTableAlGapOrigin), "g.") + users);
        }
        // Rows without origin the new catalogue does not hold.
        const std::string unmarked =
            " FROM old.AlGap a WHERE NOT EXISTS (SELECT 1 FROM main.AlGap n WHERE " + SameKey(key, "n", "a") +
            ")" +
            (marked ? " AND NOT EXISTS (SELECT 1 FROM old.AlGapOrigin g WHERE " + SameKey(key, "g", "a") + ")"
                    : std::string());
        Tell("AL/gap rows with a gap that carry no origin, which you may have entered or an earlier version "
             "shipped; designs take them as the gap model's (enter those that are yours again in the AL and "
             "gap "
             "values editor for designs to follow them)",
             label, unmarked + " AND a.Gap > 0");
        m_db.ExecuteWrite("INSERT INTO main.AlGap (" + all + ") SELECT " + fromOld + unmarked);
    }

    std::vector<std::string> lines;

private:
    CIDSQLDirect& m_db;
};

} // namespace

void MergeUserCatalogue(CIDSQLDirect& db, std::vector<std::string>& lines)
{
    CMerge merge(db);
    CSqlTransaction transaction(db);
    merge.KeepByKey(kTableVendor, "vendors", "o.VendorName");
    // A material's rows go with it: those of materials the new catalogue
    // lacks, read before the materials are kept.
    merge.KeepOfNewMaterials(kTableCoreLossData, "MagneticMaterialName", "Manufacturer");
    merge.KeepOfNewMaterials(kTableMaterialProperties, "Name", "Manufacturer");
    merge.KeepOfNewMaterials(kTableLossTemperatureShape, "Name", "Manufacturer");
    merge.KeepByKey(kTableMagmaterial, "materials", "o.Name || ' (' || o.Manufacturer || ')'");
    merge.KeepByKey(kTableCore, "cores", "o.Manufacturer_Part_Number || ' (' || o.Manufacturer || ')'");
    merge.KeepByKey(kTablePartNumMaterialMap, "part-to-material mappings",
                    "o.Part_Num || ' in ' || o.Material_Name || ' (' || o.Manufacturer || ')'");
    merge.KeepByKey(kTableBobbin, "bobbins", "o.Bobin_Part_number || ' of ' || o.Manufacturer_Part_Number");
    merge.KeepByKey(kTableWireDetails, "wires", "o.WireType || ' ' || o.Wire_Gauge_Number");
    merge.KeepInsulations();
    merge.KeepAlGapRows();
    transaction.Commit();
    lines = std::move(merge.lines);
}

} // namespace toroxa
