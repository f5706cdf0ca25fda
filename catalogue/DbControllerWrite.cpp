// Write operations of the catalogue controller. Each one validates its
// record, connects, runs its statements in one transaction and keeps the
// cached lists in step once the transaction is committed.

#include "catalogue/AlGapRules.h"
#include "catalogue/CatalogueAge.h"
#include "catalogue/DbControllerWriteRecord.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace toroxa
{
namespace
{

using namespace status;

std::vector<SAlGapRow> RowsOf(const CAlGapValues& values)
{
    std::vector<SAlGapRow> rows;
    for (std::size_t i = 0; i < values.ALValues().size() && i < values.Gaps().size(); ++i)
        rows.push_back({values.ALValues()[i], values.Gaps()[i]});
    return rows;
}

// Refuses the values at their first fault, naming its row as the values
// hold it, counted from 1.
void RequireAlGapRules(const CAlGapValues& values, const std::vector<SAlGapRow>& stored,
                       std::optional<double> windowHeight = std::nullopt)
{
    const std::vector<SAlGapRow> rows = RowsOf(values);
    const std::vector<SAlGapFault> faults = AlGapFaults(rows, stored, std::nullopt, windowHeight);
    if (!faults.empty())
        RaiseRefusal(CStatus::RefusingRow(faults.front().code,
                                          AlGapRefusal(faults.front(), rows,
                                                       [](std::size_t row)
                                                       { return "row " + std::to_string(row + 1); })));
}

// The rows alone and among themselves, before anything connects.
void CheckAlGap(const CAlGapValues& values)
{
    RequireText(values.GetManufacturerPartNumber(), kEmptyPart);
    RequireText(values.GetManufacturer(), kEmptyVendor);
    RequireText(values.GetMaterialName(), kEmptyName);
    if (values.ALValues().size() != values.Gaps().size())
        RaiseStatus(kInvalidValue);
    RequireAlGapRules(values, {});
}

// Makes a catalogue table the catalogue lacks, with its indexes; where it
// cannot be made the save fails whole.
void MakeTable(CDbSession& s, std::string_view table)
{
    for (const std::string& statement : SchemaStatements(s.Dialect()))
        if (statement.find(" " + std::string(table) + " ") != std::string::npos)
            s.Write(statement);
}

// The origins' table, made where the catalogue lacks it (of the tables a
// load needs, it alone is made here). The rows a catalogue without it holds
// were read as the gap model's: they are marked so with their AL, and read
// as before.
void MakeAlGapOrigins(CDbSession& s)
{
    MakeTable(s, kTableAlGapOrigin);
    s.Write("INSERT INTO AlGapOrigin (Manufacturer_Part_Number, Manufacturer, MaterialName, Gap, Origin, "
            "Source, ALValue) SELECT Manufacturer_Part_Number, Manufacturer, MaterialName, Gap, ?, ?, "
            "MIN(ALValue) FROM AlGap WHERE Gap > 0 GROUP BY Manufacturer_Part_Number, Manufacturer, "
            "MaterialName, Gap",
            {std::string(OriginText(EAlOrigin::Computed)), std::string()});
}

// A catalogue made before the stamp is told by its probe rows
// (CatalogueAge.h), which a write of AL/gap rows may drop or change (the gap
// model's rows a saved row leaves out of line go with the save): before the
// first such write changes anything, the earlier version they tell is kept
// in its stamp (made where it lacks one), so that every later load tells the
// catalogue as the loads before. A program that does not know the name reads
// the catalogue as before.
void KeepEarlierData(CDbSession& s)
{
    const SCatalogueStamp stamp = ReadCatalogueStamp(s.Db());
    if (stamp.dataVersion != 0 || !stamp.earlierData.empty())
        return;
    const std::string earlier = EarlierDataOf(ReadAgeProbes(s.Db(), stamp));
    if (earlier.empty())
        return;
    if (!s.HasTable(kTableCatalogueStamp))
        MakeTable(s, kTableCatalogueStamp);
    s.Write("INSERT INTO CatalogueStamp (Name, Value) VALUES (?, ?)",
            {std::string(kStampEarlierData), earlier});
}

// Marks the pairs' rows as a user's, with the AL each marks: a design follows
// them as data. A catalogue whose records carry no AL gets records without.
void MarkUserRows(CDbSession& s, const CAlGapValues& values)
{
    const bool marksAl = s.HasColumn(kTableAlGapOrigin, "ALValue");
    for (std::size_t i = 0; i < values.Gaps().size(); ++i)
    {
        const std::vector<CSqlParam> key{values.GetManufacturerPartNumber(), values.GetManufacturer(),
                                         values.GetMaterialName(), Num(values.Gaps()[i])};
        s.Write("DELETE FROM AlGapOrigin WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND "
                "MaterialName = ? AND Gap = ?",
                key);
        std::vector<CSqlParam> row = key;
        row.emplace_back(std::string(OriginText(EAlOrigin::User)));
        row.emplace_back(std::string());
        if (marksAl)
            row.push_back(Num(values.ALValues()[i]));
        s.Write(std::string("INSERT INTO AlGapOrigin (Manufacturer_Part_Number, Manufacturer, MaterialName, "
                            "Gap, Origin, Source") +
                    (marksAl ? ", ALValue) VALUES (?, ?, ?, ?, ?, ?, ?)" : ") VALUES (?, ?, ?, ?, ?, ?)"),
                row);
    }
}

// The part's stored rows in the material: those designs follow (the makers',
// the users', the AL without gap) and the gap model's, each as a load reads
// its origin.
struct SStoredRows
{
    std::vector<SAlGapRow> followed;
    std::vector<SAlGapRow> computed;
    std::optional<double> windowHeight; ///< of the part's core, mm, where the catalogue holds it
};

SStoredRows ReadStoredRows(CDbSession& s, const CAlGapValues& values)
{
    const std::vector<CSqlParam> part{values.GetManufacturerPartNumber(), values.GetManufacturer(),
                                      values.GetMaterialName()};
    s.Query("SELECT " + s.NumberColumn("ALValue") + ", " + s.NumberColumn("Gap") +
                " FROM AlGap WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND MaterialName = ?",
            part);
    std::vector<SAlGapRow> rows;
    while (s.Fetch())
        rows.push_back({s.Number(1), s.Number(2)});
    const bool marksHeld = s.HasTable(kTableAlGapOrigin);
    std::map<double, SOriginMark> marks;
    if (marksHeld)
    {
        const bool marksAl = s.HasColumn(kTableAlGapOrigin, "ALValue");
        s.Query("SELECT " + s.NumberColumn("Gap") + ", Origin, " +
                    (marksAl ? s.NumberColumn("ALValue") : std::string("NULL")) +
                    " FROM AlGapOrigin WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND "
                    "MaterialName = ?",
                part);
        while (s.Fetch())
        {
            SOriginMark& mark = marks[s.Number(1)];
            mark.text = s.Text(2);
            if (!s.Text(3).empty())
                mark.al = s.Number(3);
        }
    }
    SStoredRows stored;
    for (const SAlGapRow& row : rows)
    {
        const auto mark = marks.find(row.gap);
        const EAlOrigin origin =
            StoredOrigin(row.al, row.gap, marksHeld, mark == marks.end() ? nullptr : &mark->second);
        (row.gap > 0 && origin == EAlOrigin::Computed ? stored.computed : stored.followed).push_back(row);
    }
    s.Query("SELECT " + s.NumberColumn("WindowHt") +
                " FROM core WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND WindowHt IS NOT NULL",
            {values.GetManufacturerPartNumber(), values.GetManufacturer()});
    while (s.Fetch())
        stored.windowHeight = s.Number(1);
    return stored;
}

// Stores each (AL, gap) pair: updates the AL value of the pair's gap, or adds
// the pair; refused (nothing stored) when the rows designs follow, as the
// part would hold them, break the AL/gap rules with a pair. The gap model's
// rows the pairs leave out of line go in the same write. Every pair stored is
// a user's row.
void UpsertAlGap(CDbSession& s, const CAlGapValues& values)
{
    const std::vector<double>& al = values.ALValues();
    const std::vector<double>& gaps = values.Gaps();
    // Another writer of the same pair would find no row either and add a second.
    s.LockForWrite(kTableAlGap);
    KeepEarlierData(s);
    const SStoredRows stored = ReadStoredRows(s, values);
    RequireAlGapRules(values, stored.followed, stored.windowHeight);
    std::vector<SAlGapRow> held = RowsOf(values);
    const auto written = [&](double gap) { return std::find(gaps.begin(), gaps.end(), gap) != gaps.end(); };
    for (const SAlGapRow& row : stored.followed)
        if (!written(row.gap))
            held.push_back(row);
    std::vector<SAlGapRow> computed;
    for (const SAlGapRow& row : stored.computed)
        if (!written(row.gap))
            computed.push_back(row);
    const bool marksHeld = s.HasTable(kTableAlGapOrigin);
    for (std::size_t i : AlGapRowsOutOfLine(held, computed))
    {
        const std::vector<CSqlParam> key{values.GetManufacturerPartNumber(), values.GetManufacturer(),
                                         values.GetMaterialName(), Num(computed[i].gap)};
        s.Write(
            "DELETE FROM AlGap WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND MaterialName = ? "
            "AND Gap = ?",
            key);
        if (marksHeld)
            s.Write("DELETE FROM AlGapOrigin WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND "
                    "MaterialName = ? AND Gap = ?",
                    key);
    }
    for (std::size_t i = 0; i < al.size(); ++i)
    {
        const std::int64_t updated = s.Write(
            "UPDATE AlGap SET ALValue = ? WHERE Manufacturer_Part_Number = ? AND Manufacturer = ? AND "
            "MaterialName = ? AND Gap = ?",
            {Num(al[i]), values.GetManufacturerPartNumber(), values.GetManufacturer(),
             values.GetMaterialName(), Num(gaps[i])});
        if (updated == 0)
            s.Write("INSERT INTO AlGap VALUES (?, ?, ?, ?, ?)",
                    {values.GetManufacturerPartNumber(), Num(al[i]), Num(gaps[i]), values.GetManufacturer(),
                     values.GetMaterialName()});
    }
    if (!marksHeld)
        MakeAlGapOrigins(s);
    MarkUserRows(s, values);
}

// Deletes, for each pair, the rows of the part, vendor and gap; the rows deleted.
std::int64_t DeleteAlGapRows(CDbSession& s, const CAlGapValues& values)
{
    s.LockForWrite(kTableAlGap);
    KeepEarlierData(s);
    std::int64_t deleted = 0;
    for (double gap : values.Gaps())
        deleted +=
            s.Write("DELETE FROM AlGap WHERE Manufacturer_Part_Number = ? AND Gap = ? AND Manufacturer = ?",
                    {values.GetManufacturerPartNumber(), Num(gap), values.GetManufacturer()});
    if (s.HasTable(kTableAlGapOrigin))
        for (double gap : values.Gaps())
            s.Write(
                "DELETE FROM AlGapOrigin WHERE Manufacturer_Part_Number = ? AND Gap = ? AND Manufacturer = ?",
                {values.GetManufacturerPartNumber(), Num(gap), values.GetManufacturer()});
    return deleted;
}

// Runs an INSERT whose key an earlier count of this operation found free.
// Another program may store the same key between the count and the insert:
// the insert then fails on the key, which is told as that race (72) rather
// than as a failed write, and the driver's message is kept quiet for it.
void InsertCheckedKey(CDbSession& s, std::string_view sql, const std::vector<CSqlParam>& values)
{
    s.Db().SetSuppressErrors(true);
    try
    {
        s.Write(sql, values);
    }
    catch (const CDbException& failure)
    {
        s.Db().SetSuppressErrors(false);
        if (IsUniqueViolation(failure))
            RaiseStatus(kStatusKeyRace);
        s.Db().ShowError();
        throw;
    }
    s.Db().SetSuppressErrors(false);
}

// A record of a core write: the core, and the AL/gap values written with it.
struct SCoreWrite
{
    CCore core;
    std::optional<CAlGapValues> alGap;
};

SCoreWrite Stored(const SCoreWrite& w)
{
    return {Stored(w.core), w.alGap ? std::optional<CAlGapValues>(Stored(*w.alGap)) : std::nullopt};
}

} // namespace

std::string Stored(const std::string& text)
{
    return StoredText(text);
}

CVendor Stored(CVendor v)
{
    v.SetVendorName(Stored(v.GetVendorName()));
    v.SetPersonName(Stored(v.GetPersonName()));
    v.SetAddress(Stored(v.GetAddress()));
    v.SetAddressExt(Stored(v.GetAddressExt()));
    v.SetTelephone(Stored(v.GetTelephone()));
    v.SetEmail(Stored(v.GetEmail()));
    v.SetFax(Stored(v.GetFax()));
    return v;
}

CCoreLossFigures Stored(CCoreLossFigures f)
{
    f.SetMaterialName(Stored(f.GetMaterialName()));
    f.SetManufacturer(Stored(f.GetManufacturer()));
    return f;
}

CMaterial Stored(CMaterial m)
{
    m.SetName(Stored(m.GetName()));
    m.SetManufacturer(Stored(m.GetManufacturer()));
    m.SetCoreLossFigures(Stored(m.GetCoreLossFigures()));
    return m;
}

CAlGapValues Stored(CAlGapValues a)
{
    a.SetManufacturerPartNumber(Stored(a.GetManufacturerPartNumber()));
    a.SetManufacturer(Stored(a.GetManufacturer()));
    a.SetMaterialName(Stored(a.GetMaterialName()));
    return a;
}

CCore Stored(CCore c)
{
    if (c.GetFamilyName() != Stored(c.GetFamilyName()))
        c.SetFamilyName(Stored(c.GetFamilyName()));
    c.SetManufacturer(Stored(c.GetManufacturer()));
    c.geometry.SetManufacturerPartNumber(Stored(c.geometry.GetManufacturerPartNumber()));
    c.SetMaterial(Stored(c.GetMaterial()));
    c.SetAlGapValues(Stored(c.GetAlGapValues()));
    return c;
}

CBobbin Stored(CBobbin b)
{
    b.SetBobbinPartNumber(Stored(b.GetBobbinPartNumber()));
    b.SetManufacturerPartNumber(Stored(b.GetManufacturerPartNumber()));
    return b;
}

CInsulation Stored(CInsulation i)
{
    i.SetMaterialName(Stored(i.GetMaterialName()));
    return i;
}

CWire Stored(CWire w)
{
    w.SetWireType(Stored(w.GetWireType()));
    return w;
}

// ---------------------------------------------------------------------------
// Vendors

CStatus CDbControllerInterface::SaveVendor(const CVendor& given)
{
    return WriteRecord(
        given, {.transaction = false, .reported = true},
        [](const CVendor& vendor)
        {
            RequireText(vendor.GetVendorName(), kEmptyVendor);
            return true;
        },
        [](CDbSession& s, const CVendor& vendor)
        {
            s.Write("INSERT INTO vendor VALUES (" + Markers(7) + ")", VendorValues(vendor));
            return 0;
        },
        [this](const CVendor& vendor) { m_vendors.push_back(std::make_unique<CVendor>(vendor)); });
}

CStatus CDbControllerInterface::DeleteVendor(const CVendor& given)
{
    return WriteRecord(
        given, {.transaction = false, .reported = true}, kNothingToCheck,
        [](CDbSession& s, const CVendor& vendor)
        {
            const std::int64_t deleted =
                s.Write("DELETE FROM vendor WHERE VendorName = ?", {vendor.GetVendorName()});
            return deleted == 0 ? kVendorNotFound : 0;
        },
        kNothingToKeep);
}

// ---------------------------------------------------------------------------
// Cores

CStatus CDbControllerInterface::SaveCore(const CCore& core)
{
    return SaveCoreImpl(core, nullptr);
}

CStatus CDbControllerInterface::SaveCore(const CCore& core, const CAlGapValues& alGap)
{
    return SaveCoreImpl(core, &alGap);
}

CStatus CDbControllerInterface::SaveCoreImpl(const CCore& givenCore, const CAlGapValues* givenAlGap)
{
    std::vector<CSqlParam> values;
    const CStatus status = WriteRecord(
        SCoreWrite{givenCore, givenAlGap ? std::optional<CAlGapValues>(*givenAlGap) : std::nullopt},
        {.transaction = false, .reported = true},
        [&](const SCoreWrite& w)
        {
            const CCore& core = w.core;
            RequireText(core.geometry.GetManufacturerPartNumber(), kEmptyPart);
            RequireText(core.GetManufacturer(), kEmptyVendor);
            RequireText(core.GetFamilyName(), kEmptyFamily);
            values = CoreValues(core); // checks the numbers
            if (w.alGap)
                CheckAlGap(*w.alGap);
            // Every text is checked before the user is asked anything.
            RequireStorable(values);
            RequireStorable({core.GetMaterial().GetName()});
            if (w.alGap)
                RequireStorable({w.alGap->GetManufacturerPartNumber(), w.alGap->GetManufacturer(),
                                 w.alGap->GetMaterialName()});
            return true;
        },
        [&](CDbSession& s, const SCoreWrite& w)
        {
            const CCore& core = w.core;
            const std::string& part = core.geometry.GetManufacturerPartNumber();
            const std::string& vendor = core.GetManufacturer();
            const bool existed =
                s.Count("SELECT COUNT(*) FROM core WHERE Manufacturer_Part_Number = ? AND Manufacturer = ?",
                        {part, vendor}) > 0;
            if (existed)
            {
                // Asked before anything is written; no transaction is open
                // while the user thinks.
                const CatalogueAnswer answer =
                    m_questions ? m_questions->AskOverwrite(core) : CatalogueAnswer::Unavailable;
                if (answer != CatalogueAnswer::Yes)
                    return kStatusUserHandled;
            }

            const std::string& material = core.GetMaterial().GetName();
            const std::string& family = core.GetFamilyName();
            CSqlTransaction transaction(s.Db());
            // A core deleted since the question is written anew; one added
            // since the count makes the insert fail on its key (58).
            const std::int64_t updated =
                existed
                    ? s.Write(
                          "UPDATE core SET FamilyName = ?, CoreVolume = ?, MPL = ?, MinCrossSectionArea = ?, "
                          "CoreWt = ?, WindowHt = ?, WindowWdt = ?, AreaProduct = ?, Core_Lx = ?, Core_Ly = "
                          "?, SurfaceArea = ? WHERE Manufacturer_Part_Number = ? AND Manufacturer = ?",
                          {values[0], values[3], values[4], values[5], values[6], values[7], values[8],
                           values[9], values[10], values[11], values[12], part, vendor})
                    : 0;
            if (updated == 0)
                InsertCheckedKey(s, "INSERT INTO core VALUES (" + Markers(13) + ")", values);
            // Every material row of the part takes the core's family; the
            // row of this material is added when missing.
            s.Write("UPDATE PartNumMaterialMap SET FamilyName = ? WHERE Part_Num = ? AND Manufacturer = ?",
                    {family, part, vendor});
            if (s.Count(
                    "SELECT COUNT(*) FROM PartNumMaterialMap WHERE Part_Num = ? AND Material_Name = ? AND "
                    "Manufacturer = ?",
                    {part, material, vendor}) == 0)
                InsertCheckedKey(s, "INSERT INTO PartNumMaterialMap VALUES (?, ?, ?, ?)",
                                 {part, material, vendor, family});
            if (w.alGap)
                UpsertAlGap(s, *w.alGap);
            transaction.Commit();
            return 0;
        },
        [this](const SCoreWrite& w) { KeepSavedCore(w.core); });

    // Once the write has ended: no origin read before its commit is served after it.
    ForgetAlGapOrigins();
    return status;
}

void CDbControllerInterface::KeepSavedCore(const CCore& core)
{
    // The entry of the same part and vendor leaves its place; the saved core
    // goes to the end of the list, which holds the current vendor's cores only.
    const auto found = std::find_if(m_cores.begin(), m_cores.end(),
                                    [&](const auto& entry)
                                    {
                                        return entry->geometry.GetManufacturerPartNumber() ==
                                                   core.geometry.GetManufacturerPartNumber() &&
                                               entry->GetManufacturer() == core.GetManufacturer();
                                    });
    if (found != m_cores.end())
        m_cores.erase(found);
    if (core.GetManufacturer() == m_currentVendor)
        m_cores.push_back(std::make_unique<CCore>(core));
}

CStatus CDbControllerInterface::DeleteCore(const CCore& core)
{
    return DeleteCoreImpl(core, nullptr);
}

CStatus CDbControllerInterface::DeleteCore(const CCore& core, const CAlGapValues& alGap)
{
    return DeleteCoreImpl(core, &alGap);
}

CStatus CDbControllerInterface::DeleteCoreImpl(const CCore& givenCore, const CAlGapValues* givenAlGap)
{
    const CStatus status = WriteRecord(
        SCoreWrite{givenCore, givenAlGap ? std::optional<CAlGapValues>(*givenAlGap) : std::nullopt},
        {.transaction = true, .reported = true}, kNothingToCheck,
        [](CDbSession& s, const SCoreWrite& w)
        {
            const std::string& part = w.core.geometry.GetManufacturerPartNumber();
            const std::string& vendor = w.core.GetManufacturer();
            if (w.alGap)
                DeleteAlGapRows(s, *w.alGap);
            const std::int64_t deleted = s.Write(
                "DELETE FROM core WHERE Manufacturer_Part_Number = ? AND Manufacturer = ?", {part, vendor});
            if (deleted == 0)
                return kCoreNotFound;
            s.Write(
                "DELETE FROM PartNumMaterialMap WHERE Part_Num = ? AND Manufacturer = ? AND FamilyName = ?",
                {part, vendor, w.core.GetFamilyName()});
            return 0;
        },
        kNothingToKeep);

    // Once the write has ended: no origin read before its commit is served after it.
    ForgetAlGapOrigins();
    return status;
}

// ---------------------------------------------------------------------------
// AL/gap values

CStatus CDbControllerInterface::SaveAlGapValues(const CAlGapValues& given)
{
    const CStatus status = WriteRecord(
        given, {},
        [](const CAlGapValues& values)
        {
            CheckAlGap(values);
            // A save without rows stores nothing, and says so.
            if (values.ALValues().empty())
                RaiseStatus(kAlGapNothingToSave);
            return true;
        },
        [](CDbSession& s, const CAlGapValues& values)
        {
            UpsertAlGap(s, values);
            return 0;
        },
        kNothingToKeep);

    // Once the write has ended: no origin read before its commit is served after it.
    ForgetAlGapOrigins();
    return status;
}

CStatus CDbControllerInterface::DeleteAlGapValues(const CAlGapValues& given)
{
    const CStatus status = WriteRecord(
        given, {},
        [](const CAlGapValues& values)
        {
            RequireText(values.GetManufacturerPartNumber(), kEmptyPart);
            RequireText(values.GetManufacturer(), kEmptyVendor);
            for (double gap : values.Gaps())
                RequireFinite(gap);
            return !values.Gaps().empty();
        },
        [](CDbSession& s, const CAlGapValues& values)
        { return DeleteAlGapRows(s, values) == 0 ? kNoAlGap : 0; },
        kNothingToKeep);

    // Once the write has ended: no origin read before its commit is served after it.
    ForgetAlGapOrigins();
    return status;
}

// ---------------------------------------------------------------------------
// Bobbins

CStatus CDbControllerInterface::SaveBobbin(const CBobbin& given)
{
    std::vector<CSqlParam> values;
    return WriteRecord(
        given, {.transaction = false},
        [&](const CBobbin& bobbin)
        {
            RequireText(bobbin.GetManufacturerPartNumber(), kEmptyPart);
            // The bobbin's own part number is half its name in the lists.
            RequireText(bobbin.GetBobbinPartNumber(), kInvalidValue);
            values = BobbinValues(bobbin);
            return true;
        },
        [&](CDbSession& s, const CBobbin&)
        {
            s.Write("INSERT INTO Bobbin VALUES (" + Markers(6) + ")", values);
            return 0;
        },
        [this](const CBobbin& bobbin) { m_bobbins.push_back(std::make_unique<CBobbin>(bobbin)); });
}

CStatus CDbControllerInterface::DeleteBobbin(const CBobbin& given)
{
    std::vector<CSqlParam> values;
    return WriteRecord(
        given, {.transaction = false},
        [&](const CBobbin& bobbin)
        {
            values = BobbinValues(bobbin);
            return true;
        },
        [&](CDbSession& s, const CBobbin&)
        {
            const std::int64_t deleted = s.Write(
                "DELETE FROM Bobbin WHERE Bobin_Part_number = ? AND Manufacturer_Part_Number = ? AND "
                "Bobin_Window_width = ? AND Bobin_Window_Height = ? AND Bobin_Lx = ? AND Bobin_Ly = ?",
                values);
            return deleted == 0 ? kNoBobbins : 0;
        },
        kNothingToKeep);
}

// ---------------------------------------------------------------------------
// Insulation materials

CStatus CDbControllerInterface::SaveInsulation(const CInsulation& given)
{
    CSqlParam strength;
    std::vector<CSqlParam> thicknesses;
    const CStatus status = WriteRecord(
        given, {},
        [&](const CInsulation& insulation)
        {
            RequireText(insulation.GetMaterialName(), kEmptyName);
            strength = Num(insulation.GetBreakdownStrength());
            for (double t : insulation.GetThicknesses())
                thicknesses.push_back(Num(t));
            return true;
        },
        [&](CDbSession& s, const CInsulation& insulation)
        {
            // The new key is the largest plus 1; the lock keeps another writer
            // from taking the same one meanwhile.
            s.LockForWrite(kTableInsulationMaterial);
            s.Query("SELECT MAX(ThicknessPK) FROM InsulationMaterial");
            const int key = (s.Fetch() ? s.Integer(1) : 0) + 1;
            s.Write("INSERT INTO InsulationMaterial VALUES (?, ?, ?)",
                    {insulation.GetMaterialName(), strength, key});
            for (const CSqlParam& thickness : thicknesses)
                s.Write("INSERT INTO InsulationThickness VALUES (?, ?)", {key, thickness});
            return 0;
        },
        [this](const CInsulation& insulation)
        { m_insulations.push_back(std::make_unique<CInsulation>(insulation)); });
    if (status == 0)
        PublishInsulationList();
    return status;
}

CStatus CDbControllerInterface::DeleteInsulation(const CInsulation& given)
{
    CSqlParam strength;
    const CStatus status = WriteRecord(
        given, {},
        [&](const CInsulation& insulation)
        {
            RequireText(insulation.GetMaterialName(), kEmptyName);
            strength = Num(insulation.GetBreakdownStrength());
            return true;
        },
        [&](CDbSession& s, const CInsulation& insulation)
        {
            s.LockForWrite(kTableInsulationMaterial);
            s.Query("SELECT ThicknessPK FROM InsulationMaterial WHERE Material_Name = ? AND "
                    "Breakdown_Strength = ?",
                    {insulation.GetMaterialName(), strength});
            if (!s.Fetch())
                return kInsulationNotFound;
            const int key = s.Integer(1);
            s.Write("DELETE FROM InsulationThickness WHERE ThicknessFK = ?", {key});
            s.Write("DELETE FROM InsulationMaterial WHERE ThicknessPK = ?", {key});
            return 0;
        },
        kNothingToKeep);
    if (status == 0)
    {
        const CInsulation insulation = Stored(given);
        PublishInsulationList(&insulation);
    }
    return status;
}

// ---------------------------------------------------------------------------
// Wires

CStatus CDbControllerInterface::SaveWire(const CWire& given)
{
    std::vector<CSqlParam> values;
    bool duplicate = false;
    const CStatus status = WriteRecord(
        given, {.transaction = false},
        [&](const CWire& wire)
        {
            RequireText(wire.GetWireType(), kEmptyVendor);
            values = WireValues(wire);
            return true;
        },
        [&](CDbSession& s, const CWire& wire)
        {
            if (s.Count("SELECT COUNT(*) FROM WireDetails WHERE Wire_Gauge_Number = ? AND WireType = ?",
                        {wire.GetGauge(), wire.GetWireType()}) > 0)
            {
                duplicate = true;
                return kStatusUserHandled;
            }
            // Another writer may store the same wire between the count and the
            // insert: its key makes this insert fail, which is the same
            // duplicate. Only then is the driver's message kept quiet.
            s.Db().SetSuppressErrors(true);
            try
            {
                s.Write("INSERT INTO WireDetails VALUES (" + Markers(5) + ")", values);
            }
            catch (const CDbException& failure)
            {
                if (!IsUniqueViolation(failure))
                {
                    s.Db().SetSuppressErrors(false);
                    s.Db().ShowError();
                    throw;
                }
                duplicate = true;
                return kStatusUserHandled;
            }
            return 0;
        },
        [this](const CWire& wire) { m_wires.push_back(std::make_unique<CWire>(wire)); });
    // Told once the connection is closed. A notice that cannot be shown
    // changes nothing of the result.
    if (duplicate && m_questions)
    {
        try
        {
            m_questions->NotifyDuplicate(Stored(given));
        }
        catch (...)
        {
        }
    }
    if (status == 0)
        PublishWireList();
    return status;
}

CStatus CDbControllerInterface::DeleteWire(const CWire& given)
{
    const CStatus status = WriteRecord(
        given, {.transaction = false}, kNothingToCheck,
        [](CDbSession& s, const CWire& wire)
        {
            const std::int64_t deleted =
                s.Write("DELETE FROM WireDetails WHERE Wire_Gauge_Number = ? AND WireType = ?",
                        {wire.GetGauge(), wire.GetWireType()});
            return deleted == 0 ? kNoWireForGauge : 0;
        },
        [this](const CWire& wire)
        {
            EraseFirst(m_wires, [&](const CWire& w)
                       { return w.GetWireType() == wire.GetWireType() && w.GetGauge() == wire.GetGauge(); });
        });
    if (status == 0)
        PublishWireList();
    return status;
}

} // namespace toroxa
