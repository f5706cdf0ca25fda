// Reading operations of the catalogue controller: the loaders of the cached
// lists and of a caller's record or list, and the name listings.

#include "catalogue/CatalogueAge.h"
#include "catalogue/CatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DbControllerSession.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace toroxa
{
namespace
{

using namespace status;

// Fetch result of a single-value loader that found nothing.
constexpr int kNothingFound = kNoData;

// Takes the current row's material name from column 1 and passes columns 2 to 4 to AddPoint in
// that order. It runs once per fetched row, so the name is set again on every row and the figures
// keep the name of the last row added.
void AddLossRow(CDbSession& s, CCoreLossFigures& figures)
{
    figures.SetMaterialName(s.Text(1));
    figures.AddPoint(s.Number(2), s.Number(3), s.Number(4));
}

// Rows equal in these columns are equal in every column a reader keeps.
const std::string kLossOrder = " ORDER BY CoreLossData.Frequency, CoreLossData.Bvalues, CoreLossData.CoreLoss";

// Reads every loss row of the vendor into the figures of its material name.
std::unordered_map<std::string, CCoreLossFigures> ReadLossFiguresOf(CDbSession& s, const std::string& vendor)
{
    // Groups one vendor's loss rows by material name so LoadMaterials can attach them with one
    // query for the whole vendor instead of one query per material.
    std::unordered_map<std::string, CCoreLossFigures> byName;
    s.Query("SELECT " + s.Columns(kTableCoreLossData) + " FROM CoreLossData WHERE Manufacturer = ?" +
                kLossOrder,
            {vendor});
    while (s.Fetch())
    {
        // The first row of a name creates empty figures. Later rows of that name add their points
        // in kLossOrder order.
        CCoreLossFigures& figures = byName[s.Text(1)];
        AddLossRow(s, figures);
        // Every figure in the map gets the same vendor, because the query filters on it.
        figures.SetManufacturer(vendor);
    }
    return byName;
}

// The key of a part's rows in one material in the origins read.
std::string OriginKey(const std::string& part, const std::string& vendor, const std::string& material)
{
    // A control character joins the three names, so part "A" with vendor "BC" does not give the
    // same key as part "AB" with vendor "C", unless a name itself holds that character.
    return part + '\x1f' + vendor + '\x1f' + material;
}

} // namespace

// ---------------------------------------------------------------------------
// Loaders of the cached lists

int CDbControllerInterface::CountRecords(SCatalogueCounts& out) const
{
    // Takes all five counts into a local record and writes out only once every count is taken.
    return Guarded(
        [&]
        {
            CDbSession s = Connect();
            SCatalogueCounts counts;
            counts.vendors = s.Count("SELECT COUNT(*) FROM vendor", {});
            counts.cores = s.Count("SELECT COUNT(*) FROM core", {});
            counts.materials = s.Count("SELECT COUNT(*) FROM Magmaterial", {});
            counts.wires = s.Count("SELECT COUNT(*) FROM WireDetails", {});
            counts.insulations = s.Count("SELECT COUNT(*) FROM InsulationMaterial", {});
            out = counts;
            return 0;
        });
}

// The query runs before the list is cleared, so a query that raises leaves the previous vendors in
// place.
CStatus CDbControllerInterface::LoadVendors()
{
    return Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableVendor) + " FROM vendor");
            m_vendors.clear();
            while (s.Fetch())
                m_vendors.push_back(std::make_unique<CVendor>(ReadVendor(s)));
            return 0;
        });
}

// Unlike the other cached loaders, an empty table is not a success here: it returns kNoWires.
CStatus CDbControllerInterface::LoadWires()
{
    const CStatus status = Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableWireDetails) +
                    " FROM WireDetails ORDER BY WireDetails.Wire_Gauge_Number ASC, WireDetails.WireType");
            m_wires.clear();
            while (s.Fetch())
            {
                auto wire = std::make_unique<CWire>();
                ReadWire(s, *wire, nullptr);
                m_wires.push_back(std::move(wire));
            }
            return m_wires.empty() ? kNoWires : 0;
        });
    // Publishes after Guarded returns, whatever the status, so listeners also get the list after a
    // failed or empty load.
    PublishWireList();
    return status;
}

// Needs a current vendor. Cores are ordered by family name, then area product, then part number.
CStatus CDbControllerInterface::LoadCores()
{
    return Guarded(
        [&]
        {
            if (m_currentVendor.empty())
                RaiseStatus(kEmptyVendor);
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableCore) + " FROM core WHERE Manufacturer = ? ORDER BY " +
                        s.ByteOrder("core.FamilyName") + ", core.AreaProduct, " +
                        s.ByteOrder("core.Manufacturer_Part_Number"),
                    {m_currentVendor});
            m_cores.clear();
            while (s.Fetch())
                m_cores.push_back(std::make_unique<CCore>(ReadCore(s)));
            return 0;
        });
}

// Needs a current part number, which LoadCurrentPartNumber can set. The part number is the only
// filter.
CStatus CDbControllerInterface::LoadBobbins()
{
    return Guarded(
        [&]
        {
            if (m_currentPartNumber.empty())
                RaiseStatus(kNoPartForMaterial);
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableBobbin) + " FROM Bobbin WHERE Manufacturer_Part_Number = ?",
                    {m_currentPartNumber});
            m_bobbins.clear();
            while (s.Fetch())
                m_bobbins.push_back(std::make_unique<CBobbin>(ReadBobbin(s)));
            return 0;
        });
}

CStatus CDbControllerInterface::LoadVendorMaterials()
{
    // A fresh empty optional makes LoadMaterials read the vendor's loss rows itself on this call.
    std::optional<LossFiguresByName> loss;
    return LoadMaterials(m_vendorMaterials, false, loss);
}

CStatus CDbControllerInterface::LoadFamilyMaterials()
{
    std::optional<LossFiguresByName> loss;
    return LoadMaterials(m_familyMaterials, true, loss);
}

// The list is cleared before anything else, so every failure leaves it empty. It is refilled only
// by the move at the end. The loss figures are read at most once per optional passed in: a caller
// that loads both lists with one optional reads them once.
CStatus CDbControllerInterface::LoadMaterials(RecordList<CMaterial>& list, bool familyOnly,
                                              std::optional<LossFiguresByName>& loss)
{
    list.clear();
    const CStatus status = Guarded(
        [&]
        {
            // Both a vendor and a family are required, even when familyOnly is false and the
            // family is not used in the query.
            if (m_currentVendor.empty())
                RaiseStatus(kEmptyVendorForMaterials);
            if (m_currentFamily.empty())
                RaiseStatus(kEmptyFamily);
            CDbSession s = Connect();
            // familyOnly keeps only the vendor's materials that PartNumMaterialMap maps to some
            // part of the current family.
            if (familyOnly)
                s.Query("SELECT " + s.Columns(kTableMagmaterial) +
                            " FROM Magmaterial WHERE Manufacturer = ? AND Name IN (SELECT Material_Name FROM "
                            "PartNumMaterialMap WHERE Manufacturer = ? AND FamilyName = ?)",
                        {m_currentVendor, m_currentVendor, m_currentFamily});
            else
                s.Query("SELECT " + s.Columns(kTableMagmaterial) + " FROM Magmaterial WHERE Manufacturer = ?",
                        {m_currentVendor});
            RecordList<CMaterial> materials;
            while (s.Fetch())
                materials.push_back(std::make_unique<CMaterial>(ReadMaterial(s)));
            // With no materials there is nothing to attach, so the loss rows are not read and the
            // optional stays as it was.
            if (!materials.empty())
            {
                // Reuses the same session once the material rows have all been fetched.
                if (!loss)
                    loss = ReadLossFiguresOf(s, m_currentVendor);
                for (const auto& material : materials)
                {
                    // Matches by material name only. The map already holds just the current
                    // vendor's rows. A material with no loss rows keeps the figures it was read
                    // with.
                    const auto found = loss->find(material->GetName());
                    if (found != loss->end())
                        material->SetCoreLossFigures(found->second);
                }
            }
            list = std::move(materials);
            return 0;
        });
    // Reported whatever the status, then returned.
    Report(status);
    return status;
}

// Runs two queries: the insulation rows, then every thickness row. Thicknesses are joined to their
// insulation by the key in column 3 of the first query.
CStatus CDbControllerInterface::LoadInsulations()
{
    const CStatus status = Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableInsulationMaterial) + " FROM InsulationMaterial");
            m_insulations.clear();
            // keys[i] is the thickness key of m_insulations[i]. Both are pushed in the same
            // iteration, so the two stay the same length.
            std::vector<int> keys;
            while (s.Fetch())
            {
                auto insulation = std::make_unique<CInsulation>();
                insulation->SetMaterialName(s.Text(1));
                insulation->SetBreakdownStrength(s.Number(2));
                keys.push_back(s.Integer(3));
                m_insulations.push_back(std::move(insulation));
            }
            std::map<int, std::vector<double>> thicknesses;
            s.Query("SELECT ThicknessFK, " + s.NumberColumn("Thickness") + " FROM InsulationThickness");
            while (s.Fetch())
                thicknesses[s.Integer(1)].push_back(s.Number(2));
            for (auto& [key, list] : thicknesses)
            {
                // Sorts and removes exact duplicates, so thicknesses 0.5, 0.2, 0.5 become 0.2,
                // 0.5.
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
            }
            for (std::size_t i = 0; i < m_insulations.size(); ++i)
            {
                const auto found = thicknesses.find(keys[i]);
                // An insulation with no thickness rows gets an empty list. Thickness rows whose
                // key matches no insulation are dropped.
                m_insulations[i]->SetThicknesses(found == thicknesses.end() ? std::vector<double>()
                                                                            : found->second);
            }
            return 0;
        });
    // Publishes whatever the status, as LoadWires does.
    PublishInsulationList();
    return status;
}

CStatus CDbControllerInterface::LoadCurrentMaterialName()
{
    const CStatus status = Guarded(
        [&]
        {
            if (m_currentPartNumber.empty())
                RaiseStatus(kNoPartForMaterial);
            CDbSession s = Connect();
            // The part number is a vendor's: another vendor's part of the same
            // number must not lend it its material.
            // A join, not an IN list of the vendor's materials: one look-up
            // per row of the part instead of a list built per question.
            s.Query("SELECT PartNumMaterialMap.Material_Name FROM PartNumMaterialMap JOIN Magmaterial ON "
                    "Magmaterial.Name = PartNumMaterialMap.Material_Name AND Magmaterial.Manufacturer = "
                    "PartNumMaterialMap.Manufacturer WHERE PartNumMaterialMap.Part_Num = ? AND "
                    "PartNumMaterialMap.Manufacturer = ?",
                    {m_currentPartNumber, m_currentVendor});
            // Cleared only after the query succeeds. A query that raises leaves the old name,
            // while a part with no mapped material leaves the name empty.
            m_currentMaterial.clear();
            if (!s.Fetch())
                return kNothingFound;
            // Only the first row is taken if the part maps to several materials.
            m_currentMaterial = s.Text(1);
            return 0;
        });
    // Finding no material is a normal outcome: it is returned but not reported.
    if (status != kNothingFound)
        Report(status);
    return status;
}

// The reverse of LoadCurrentMaterialName: it takes the first part of the current vendor and family
// that maps to the current material. Only the material is checked for being empty.
CStatus CDbControllerInterface::LoadCurrentPartNumber()
{
    const CStatus status = Guarded(
        [&]
        {
            if (m_currentMaterial.empty())
                RaiseStatus(kNoMaterialForPart);
            CDbSession s = Connect();
            s.Query(
                "SELECT Part_Num FROM PartNumMaterialMap WHERE Material_Name = ? AND Manufacturer = ? AND "
                "FamilyName = ?",
                {m_currentMaterial, m_currentVendor, m_currentFamily});
            // As in LoadCurrentMaterialName, the number is cleared after the query, so finding no
            // part leaves it empty.
            m_currentPartNumber.clear();
            if (!s.Fetch())
                return kNothingFound;
            m_currentPartNumber = s.Text(1);
            return 0;
        });
    if (status != kNothingFound)
        Report(status);
    return status;
}

// ---------------------------------------------------------------------------
// Loaders into the caller's record or list

CStatus CDbControllerInterface::LoadCoreLossFigures(const std::string& manufacturer,
                                                    const std::string& materialName,
                                                    CCoreLossFigures& figures) const
{
    // forLookup false means a new connection rather than the lookup session.
    return ReadCoreLossFigures(manufacturer, materialName, figures, false);
}

// Appends to figures and never clears them. When no row matches, figures stay untouched and 0 is
// returned.
CStatus CDbControllerInterface::ReadCoreLossFigures(const std::string& manufacturer,
                                                    const std::string& materialName,
                                                    CCoreLossFigures& figures, bool forLookup) const
{
    return Guarded(
        [&]
        {
            if (materialName.empty())
                RaiseStatus(kEmptyName);
            // A lookup goes through the lookup session, whose Query can answer from remembered
            // table rows through the lambda below.
            CDbSession s = forLookup ? LookupSession() : Connect();
            s.Query("SELECT " + s.Columns(kTableCoreLossData) +
                        " FROM CoreLossData WHERE MagneticMaterialName = ? AND Manufacturer = ?" + kLossOrder,
                    {materialName, manufacturer}, {kTableCoreLossData},
                    [&](const std::vector<const CRememberedRows*>& tables)
                    {
                        // Remembered rows are indexed from 0, while s.Text counts from 1, so kName
                        // 0 is the column AddLossRow reads as s.Text(1).
                        constexpr std::size_t kName = 0, kFrequency = 1, kLoss = 2, kFlux = 3, kVendor = 4;
                        CRememberedRows rows;
                        for (const auto& row : *tables[0])
                            if (row[kName].text == materialName && row[kVendor].text == manufacturer)
                                rows.push_back(row);
                        // Sorts on frequency, flux and loss, the same three columns as kLossOrder,
                        // so remembered rows come out in the same order as the SQL answer.
                        SortRows(rows, {kFrequency, kFlux, kLoss});
                        return rows;
                    });
            while (s.Fetch())
            {
                AddLossRow(s, figures);
                figures.SetManufacturer(manufacturer);
            }
            return 0;
        });
}

CStatus CDbControllerInterface::GetAlGapValues(const std::string& material, const std::string& manufacturer,
                                               const std::string& partNumber, CAlGapValues& out) const
{
    // A plain call. ReadAlGapValues may still answer it from the lookup session if the lookups
    // already hold the rows.
    return ReadAlGapValues(material, manufacturer, partNumber, out, false);
}

// Column 2 of each row is an AL value, column 3 its gap and column 4 the manufacturer. out is
// given the manufacturer of the last row, so with no rows it keeps its previous manufacturer. The
// part number and the three lists are always replaced.
CStatus CDbControllerInterface::ReadAlGapValues(const std::string& material, const std::string& manufacturer,
                                                const std::string& partNumber, CAlGapValues& out,
                                                bool forLookup) const
{
    return Guarded(
        [&]
        {
            if (partNumber.empty())
                RaiseStatus(kEmptyPart);
            const std::vector<CSqlParam> question{partNumber, material, manufacturer};
            // Rows the lookups of this generation read already (the part a
            // proposal judged) are not read again.
            const bool remembered =
                !forLookup &&
                m_lookupCache->Remembers([&](SqlDialect dialect)
                                         { return QuestionKey(AlGapQuestion(dialect), question); });
            // A plain call whose question the lookup cache remembers is answered from the lookup
            // session instead of a new connection.
            CDbSession s = forLookup || remembered ? LookupSession() : Connect();
            // Only lookups read ahead for the part. A plain call reads just this question.
            if (forLookup)
                ReadAhead(s, PartQuestion::AlGap, manufacturer, material, partNumber);
            s.Query(AlGapQuestion(s), question, {kTableAlGap},
                    [&](const std::vector<const CRememberedRows*>& tables)
                    {
                        // Indices are 0-based: kGap 2 is the column s.Number(3) reads, and kVendor
                        // 3 is the column s.Text(4) reads.
                        constexpr std::size_t kPart = 0, kGap = 2, kVendor = 3, kMaterial = 4;
                        CRememberedRows rows;
                        for (const auto& row : *tables[0])
                            if (row[kPart].text == partNumber && row[kMaterial].text == material &&
                                row[kVendor].text == manufacturer)
                                rows.push_back(row);
                        SortRows(rows, {kGap});
                        return rows;
                    });
            std::vector<double> alValues;
            std::vector<double> gaps;
            while (s.Fetch())
            {
                alValues.push_back(s.Number(2));
                gaps.push_back(s.Number(3));
                out.SetManufacturer(s.Text(4));
            }
            out.SetManufacturerPartNumber(partNumber);
            // Must run before the two moves below, because OriginsOf reads alValues and gaps.
            out.SetOrigins(OriginsOf(s, partNumber, manufacturer, material, alValues, gaps));
            out.SetGaps(std::move(gaps));
            out.SetALValues(std::move(alValues));
            return 0;
        });
}

// Reads only the material rows and attaches no loss figures, unlike LoadMaterials. out is cleared
// only after the vendor check, so an empty vendor leaves it as it was.
CStatus CDbControllerInterface::GetMaterialsOfVendor(const std::string& manufacturer,
                                                     std::vector<CMaterial>& out) const
{
    return Guarded(
        [&]
        {
            if (manufacturer.empty())
                RaiseStatus(kEmptyVendor);
            out.clear();
            CDbSession s = Connect();
            s.Query("SELECT " + s.Columns(kTableMagmaterial) + " FROM Magmaterial WHERE Manufacturer = ?",
                    {manufacturer});
            while (s.Fetch())
                out.push_back(ReadMaterial(s));
            return 0;
        });
}

namespace
{

// Runs a query and appends column 1 of each row to out.
void ReadNames(CDbSession& s, const std::string& sql, const std::vector<CSqlParam>& params,
               std::vector<std::string>& out)
{
    // Appends to out without clearing it. Each caller decides whether to fill a local list or to
    // clear out first.
    s.Query(sql, params);
    while (s.Fetch())
        out.push_back(s.Text(1));
}

} // namespace

CStatus CDbControllerInterface::GetVendorNames(std::vector<std::string>& out) const
{
    return Guarded(
        [&]
        {
            CDbSession s = Connect();
            // A local list is filled and moved into out only at the end, so a failed read leaves
            // out as it was.
            std::vector<std::string> names;
            ReadNames(s, "SELECT VendorName FROM vendor", {}, names);
            out = std::move(names);
            return 0;
        });
}

CStatus CDbControllerInterface::GetFamilyNames(const std::string& manufacturer,
                                               std::vector<std::string>& out) const
{
    return GetFamilies(manufacturer, false, out);
}

CStatus CDbControllerInterface::GetFamiliesWithMaterial(const std::string& manufacturer,
                                                        std::vector<std::string>& out) const
{
    return GetFamilies(manufacturer, true, out);
}

// Both listings are DISTINCT and have no ORDER BY, so names come in the database's order.
CStatus CDbControllerInterface::GetFamilies(const std::string& manufacturer, bool withMaterial,
                                            std::vector<std::string>& out) const
{
    return Guarded(
        [&]
        {
            if (manufacturer.empty())
                RaiseStatus(kEmptyVendor);
            CDbSession s = Connect();
            std::vector<std::string> names;
            // withMaterial keeps a family only if one of its parts maps to a material that the
            // same vendor also has in Magmaterial.
            ReadNames(
                s,
                withMaterial
                    ? "SELECT DISTINCT core.FamilyName FROM core JOIN PartNumMaterialMap ON "
                      "PartNumMaterialMap.Part_Num = core.Manufacturer_Part_Number AND "
                      "PartNumMaterialMap.Manufacturer = core.Manufacturer JOIN Magmaterial ON "
                      "Magmaterial.Name = PartNumMaterialMap.Material_Name AND Magmaterial.Manufacturer = "
                      "core.Manufacturer WHERE core.Manufacturer = ?"
                    : "SELECT DISTINCT FamilyName FROM core WHERE Manufacturer = ?",
                {manufacturer}, names);
            out = std::move(names);
            return 0;
        });
}

CStatus CDbControllerInterface::GetMaterialNamesForPart(const std::string& manufacturer,
                                                        const std::string& family,
                                                        const std::string& partNumber,
                                                        std::vector<std::string>& out) const
{
    // Cleared before the checks, so an empty argument returns an empty list. ReadNames then
    // appends straight into out.
    out.clear();
    return Guarded(
        [&]
        {
            if (manufacturer.empty())
                RaiseStatus(kEmptyVendor);
            if (family.empty())
                RaiseStatus(kEmptyFamily);
            if (partNumber.empty())
                RaiseStatus(kEmptyPart);
            CDbSession s = Connect();
            ReadNames(s,
                      "SELECT DISTINCT Material_Name FROM PartNumMaterialMap WHERE Manufacturer = ? AND "
                      "FamilyName = ? AND Part_Num = ?",
                      {manufacturer, family, partNumber}, out);
            return 0;
        });
}

// Lists every part that LoadCurrentPartNumber would choose among, for the current material, vendor
// and family.
CStatus CDbControllerInterface::GetPartNumbersForMaterial(std::vector<std::string>& out) const
{
    out.clear();
    return Guarded(
        [&]
        {
            if (m_currentMaterial.empty())
                RaiseStatus(kEmptyFamily);
            CDbSession s = Connect();
            ReadNames(
                s,
                "SELECT Part_Num FROM PartNumMaterialMap WHERE Material_Name = ? AND Manufacturer = ? AND "
                "FamilyName = ?",
                {m_currentMaterial, m_currentVendor, m_currentFamily}, out);
            return 0;
        });
}

int CDbControllerInterface::CheckVendorFamily(const std::string& manufacturer,
                                              const std::string& family) const
{
    // Tells apart no row at all from a row whose FamilyName is empty. Both return
    // kVendorHasNoFamily, but only the first is reported.
    bool noRow = false;
    const CStatus status = Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.Query("SELECT FamilyName FROM core WHERE FamilyName = ? AND Manufacturer = ?",
                    {family, manufacturer});
            if (!s.Fetch())
            {
                noRow = true;
                return kVendorHasNoFamily;
            }
            // A row was found, but an empty family name counts as no family.
            return s.Text(1).empty() ? kVendorHasNoFamily : 0;
        });
    // A missing family, a failed connection and an unexpected failure are
    // reported; a failed query or a lost connection is only returned.
    if ((status == kVendorHasNoFamily && noRow) || status == kStatusConnectFailed ||
        status == kStatusUnexpected)
        Report(status);
    return status;
}

void CDbControllerInterface::ReadCatalogueMarks()
{
    // The status is dropped: a failure only leaves the age note and the open notes as they were.
    Guarded(
        [&]
        {
            CDbSession s = Connect();
            // A connection-string target is taken as a per-user file. Every other target kind is
            // taken as shared.
            const CatalogueKind kind =
                GetConnectionTarget().GetKind() == CConnectionTarget::Kind::ConnectionString
                    ? CatalogueKind::PerUserFile
                    : CatalogueKind::Shared;
            // Besides listing unknown origins, this fills the origins cache that OriginsOf uses,
            // unless a write has started meanwhile.
            const SOriginsRead origins = ReadAlGapOrigins(s);
            const SCatalogueStamp stamp = ReadCatalogueStamp(s.Db());
            m_ageNote = CatalogueAgeNote({stamp, origins.held, ReadAgeProbes(s.Db(), stamp)}, kind);
            const std::vector<std::string>& unknown = origins.unknown;
            if (unknown.empty())
                return 0;
            // At most five rows are named. With 7 unknown rows the note reads "7 AL/gap rows
            // carry" and names five, followed by ", ...".
            constexpr std::size_t kNamed = 5;
            std::string named;
            for (std::size_t i = 0; i < unknown.size() && i < kNamed; ++i)
                named += (named.empty() ? "" : ", ") + unknown[i];
            m_openNotes.push_back((unknown.size() == 1
                                       ? std::string("1 AL/gap row carries")
                                       : std::to_string(unknown.size()) + " AL/gap rows carry") +
                                  " an origin this version of Toroxa does not know (" + named +
                                  (unknown.size() > kNamed ? ", ..." : "") +
                                  "); designs take such a row as one you entered and follow its AL.");
            return 0;
        });
}

CDbControllerInterface::SOriginsRead CDbControllerInterface::ReadAlGapOrigins(CDbSession& s) const
{
    // The generation is read before the database, so a ForgetAlGapOrigins call during the read
    // shows up as a changed generation at the end.
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_originsMutex);
        generation = m_originsGeneration;
    }
    std::map<std::string, std::map<double, SOriginMark>> origins;
    std::vector<std::string> unknown;
    // A catalogue without the table still counts as read, with no marks and held false.
    const bool held = s.HasTable(kTableAlGapOrigin);
    if (held)
    {
        // A catalogue made before the records carried the AL they mark reads
        // them as they say.
        const bool marksAl = s.HasColumn(kTableAlGapOrigin, "ALValue");
        // Without an ALValue column, NULL is selected in its place, so column 6 comes back empty
        // and the mark carries no AL.
        s.Query("SELECT Manufacturer_Part_Number, Manufacturer, MaterialName, " + s.NumberColumn("Gap") +
                ", Origin, " + (marksAl ? s.NumberColumn("ALValue") : std::string("NULL")) +
                " FROM AlGapOrigin");
        while (s.Fetch())
        {
            SOriginMark mark{s.Text(5), std::nullopt};
            if (!s.Text(6).empty())
                mark.al = s.Number(6);
            // A row with an unknown origin text is still stored below. It is only also listed for
            // the open note.
            if (!OriginOfText(mark.text))
                unknown.push_back(VisibleText(s.Text(1)) + " of " + VisibleText(s.Text(2)) + " in " +
                                  VisibleText(s.Text(3)) + " at " + FormatGeneral(s.Number(4)) + " mm: \"" +
                                  VisibleText(mark.text) + "\"");
            // Marks are keyed by part, vendor and material, then by the exact gap value. A later
            // row with the same key and gap replaces the earlier one.
            origins[OriginKey(s.Text(1), s.Text(2), s.Text(3))][s.Number(4)] = std::move(mark);
        }
    }
    const std::lock_guard lock(m_originsMutex);
    // Stores only if no forget happened during the read, so marks read before a write cannot
    // replace the cleared state after it.
    if (generation == m_originsGeneration)
    {
        m_origins = std::move(origins);
        m_originsHeld = held;
        m_originsRead = true;
    }
    return {held, std::move(unknown)};
}

std::vector<EAlOrigin> CDbControllerInterface::OriginsOf(CDbSession& s, const std::string& part,
                                                         const std::string& vendor,
                                                         const std::string& material,
                                                         const std::vector<double>& al,
                                                         const std::vector<double>& gaps) const
{
    // Every entry starts as Computed. Entries past the end of al also stay Computed, since the
    // loop below stops at the shorter list.
    std::vector<EAlOrigin> origins(gaps.size(), EAlOrigin::Computed);
    // With no positive gap (for example gaps 0 and 0), nothing is looked up and the origins table
    // is never read.
    if (std::none_of(gaps.begin(), gaps.end(), [](double gap) { return gap > 0; }))
        return origins;
    bool read = false;
    {
        const std::lock_guard lock(m_originsMutex);
        read = m_originsRead;
    }
    // The check and the read hold the lock separately, so two callers may both read. The
    // generation check in ReadAlGapOrigins decides which result is kept.
    if (!read)
        ReadAlGapOrigins(s);
    const std::lock_guard lock(m_originsMutex);
    if (!m_originsRead)
        return origins; // forgotten meanwhile: a write ended; read at the next question
    const auto rows = m_origins.find(OriginKey(part, vendor, material));
    for (std::size_t i = 0; i < gaps.size() && i < al.size(); ++i)
    {
        const SOriginMark* mark = nullptr;
        if (rows != m_origins.end())
            if (const auto row = rows->second.find(gaps[i]); row != rows->second.end())
                mark = &row->second;
        // The mark is null when the part has no origin row at this gap. StoredOrigin also receives
        // whether the origins table exists.
        origins[i] = StoredOrigin(al[i], gaps[i], m_originsHeld, mark);
    }
    return origins;
}

// Raising the generation makes any origins read that is running drop its result. The next
// OriginsOf call then reads the table again.
void CDbControllerInterface::ForgetAlGapOrigins() const
{
    const std::lock_guard lock(m_originsMutex);
    ++m_originsGeneration;
    m_originsRead = false;
    m_origins.clear();
}

} // namespace toroxa
