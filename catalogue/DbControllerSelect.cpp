// LoadDatabase and the selection chain vendor -> family -> material -> part
// number. Each step runs a loader; a step that fails or leaves its list or
// field empty ends the load or selection with the step's code, keeping what
// was renewed before it.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DbControllerSession.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <unordered_set>

namespace toroxa
{
namespace
{

using namespace status;

// The vendor LoadDatabase prefers.
constexpr std::string_view kPreferredVendor = "Magnetics";

// A name as a line names it: at most about 60 bytes, cut between UTF-8
// characters.
std::string NameForLine(std::string text)
{
    constexpr std::size_t kLength = 60;
    if (text.size() <= kLength)
        return text;
    std::size_t end = kLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

} // namespace

bool CDbControllerInterface::LeavesCatalogueUnusable(int code)
{
    switch (code)
    {
    case 0:
    case kNoBobbins:
    case kNoAlGap:
        return false;
    default:
        return true;
    }
}

void CDbControllerInterface::Step(const CStatus& result, int code)
{
    if (result != 0)
    {
        m_loadFailureCause = result;
        // A busy catalogue, a server gone, a refused login or a refused
        // table right is told as such, not as an empty list.
        const bool told = result == kStatusCatalogueBusy || result == kStatusServerGone ||
                          result == kStatusLoginRefused || result == kStatusRightRefused;
        throw static_cast<unsigned>(told ? result.Code() : code);
    }
}

namespace
{

// A required list or field that came out empty ends the step with code.
void Require(bool filled, int code, CStatus& cause)
{
    if (!filled)
    {
        cause = 0;
        throw static_cast<unsigned>(code);
    }
}

} // namespace

CStatus CDbControllerInterface::LoadPartsWithMaterial(std::unordered_set<std::string>& out) const
{
    return Guarded(
        [&]
        {
            if (m_currentVendor.empty())
                RaiseStatus(kEmptyVendor);
            CDbSession s = Connect();
            s.Query("SELECT DISTINCT PartNumMaterialMap.Part_Num FROM PartNumMaterialMap JOIN Magmaterial ON "
                    "Magmaterial.Name = PartNumMaterialMap.Material_Name AND Magmaterial.Manufacturer = "
                    "PartNumMaterialMap.Manufacturer WHERE PartNumMaterialMap.Manufacturer = ?",
                    {m_currentVendor});
            out.clear();
            while (s.Fetch())
                out.insert(s.Text(1));
            return 0;
        });
}

CStatus CDbControllerInterface::CountVendorMaterials(long long& out) const
{
    return Guarded(
        [&]
        {
            CDbSession s = Connect();
            out = s.Count("SELECT COUNT(*) FROM Magmaterial WHERE Manufacturer = ?", {m_currentVendor});
            return 0;
        });
}

void CDbControllerInterface::LoadVendorSelection()
{
    Step(LoadCores(), kNoCores);
    Require(!m_cores.empty(), kNoCores, m_loadFailureCause);
    // The first core made in a material the catalogue holds: a delete may
    // leave a core without one, and it cannot be designed with. The first
    // core's material is asked first (it mostly has one), the vendor's
    // parts made in a material only when it has none.
    const auto take = [&](const CCore& core)
    {
        m_currentFamily = core.GetFamilyName();
        m_currentPartNumber = core.geometry.GetManufacturerPartNumber();
        if (m_currentFamily.empty() || m_currentPartNumber.empty())
            return; // refused below
        const int status = LoadCurrentMaterialName();
        if (status != 0 && status != kNoData)
            Step(status, kNoMaterials); // as the question of its material
    };
    take(*m_cores.front());
    if (m_currentMaterial.empty())
    {
        std::unordered_set<std::string> withMaterial;
        Step(LoadPartsWithMaterial(withMaterial), kNoMaterials);
        const auto first =
            std::find_if(m_cores.begin(), m_cores.end(),
                         [&](const auto& core)
                         { return withMaterial.contains(core->geometry.GetManufacturerPartNumber()); });
        if (first == m_cores.end())
        {
            // Materials held, cores made in none of them: the cores want
            // their material, not a material entered.
            long long materials = 0;
            Step(CountVendorMaterials(materials), kNoMaterials);
            Require(false, materials > 0 ? kNoCoreWithMaterial : kNoMaterials, m_loadFailureCause);
        }
        take(**first);
    }
    Require(!m_currentFamily.empty(), kEmptyFamily, m_loadFailureCause);
    Require(!m_currentPartNumber.empty(), kEmptyPart, m_loadFailureCause);
    Require(!m_currentMaterial.empty(), kNoMaterialForPart, m_loadFailureCause);
    Step(LoadBobbins(), kNoBobbins);
    // Both material lists take their loss figures from one read.
    std::optional<LossFiguresByName> loss;
    Step(LoadMaterials(m_familyMaterials, true, loss), kNoMaterials);
    Require(!m_familyMaterials.empty(), kNoMaterials, m_loadFailureCause);
    Step(LoadMaterials(m_vendorMaterials, false, loss), kNoMaterials);
    Require(!m_vendorMaterials.empty(), kNoMaterials, m_loadFailureCause);
}

void CDbControllerInterface::LoadFirstVendorWithMaterial(const std::string& preferred)
{
    std::vector<std::string> order{preferred};
    for (const auto& vendor : m_vendors)
        if (vendor->GetVendorName() != preferred)
            order.push_back(vendor->GetVendorName());
    std::optional<unsigned> preferredCode;
    for (const std::string& vendor : order)
    {
        m_currentVendor = vendor;
        m_currentMaterial.clear();
        m_currentFamily.clear();
        m_currentPartNumber.clear();
        try
        {
            LoadVendorSelection();
            return;
        }
        catch (unsigned code)
        {
            // A read that failed ends the load; a vendor without a core
            // made in a material is passed over.
            if (m_loadFailureCause != 0 && m_loadFailureCause != kNoData)
                throw;
            // Cores that want their material are told before the preferred
            // vendor's own code: entering materials would not help them.
            if (!preferredCode || (code == kNoCoreWithMaterial && *preferredCode != kNoCoreWithMaterial))
                preferredCode = code;
        }
    }
    m_currentVendor = preferred;
    m_loadFailureCause = 0;
    if (*preferredCode == static_cast<unsigned>(kNoCoreWithMaterial))
        NoteCoresWithoutMaterial(); // they are the cause: named beside it
    throw *preferredCode;
}

int CDbControllerInterface::NoteCoresWithoutMaterial()
{
    constexpr std::size_t kNamed = 5;
    long long count = 0;
    std::string names;
    const int status = Guarded(
        [&]
        {
            CDbSession s = Connect();
            s.Query(
                "SELECT core.Manufacturer_Part_Number, core.Manufacturer FROM core WHERE NOT EXISTS (SELECT "
                "1 FROM PartNumMaterialMap JOIN Magmaterial ON Magmaterial.Name = "
                "PartNumMaterialMap.Material_Name AND Magmaterial.Manufacturer = "
                "PartNumMaterialMap.Manufacturer WHERE PartNumMaterialMap.Part_Num = "
                "core.Manufacturer_Part_Number AND PartNumMaterialMap.Manufacturer = core.Manufacturer) "
                "ORDER BY " +
                s.ByteOrder("core.Manufacturer") + ", " + s.ByteOrder("core.Manufacturer_Part_Number"));
            while (s.Fetch())
                if (++count <= static_cast<long long>(kNamed))
                    names += (names.empty() ? "" : ", ") + NameForLine(s.Text(1)) + " of " +
                             NameForLine(s.Text(2));
            return 0;
        });
    if (count > 0)
        m_openNotes.push_back(
            (count == 1 ? std::string("1 core has") : std::to_string(count) + " cores have") +
            " no material in the catalogue (" + names +
            (count > static_cast<long long>(kNamed) ? ", ..." : "") +
            "); the core step offers a core only in a material: give it one with Tools > Data Entry > Core "
            "Details > Core, or delete it.");
    return status;
}

int CDbControllerInterface::LoadDatabase()
{
    ResetLoadFailure();
    m_currentVendor = kPreferredVendor;
    m_currentMaterial.clear();
    m_currentFamily.clear();
    m_currentPartNumber.clear();
    FreeCaches();
    m_openNotes.clear();
    m_ageNote.clear();
    ForgetAlGapOrigins();
    ReadCatalogueMarks();
    RemoveOrphanEngineeringData();

    Step(LoadVendors(), kNoVendors);
    Require(!m_vendors.empty(), kNoVendors, m_loadFailureCause);
    // The preferred vendor as the catalogue spells it, else the first one.
    const auto preferred = std::find_if(
        m_vendors.begin(), m_vendors.end(),
        [](const auto& vendor) { return EqualsIgnoringCase(vendor->GetVendorName(), kPreferredVendor); });
    m_currentVendor = (preferred != m_vendors.end() ? *preferred : m_vendors.front())->GetVendorName();

    Step(LoadWires(), kNoWires);
    Require(!m_wires.empty(), kNoWires, m_loadFailureCause);
    LoadFirstVendorWithMaterial(m_currentVendor);
    Step(LoadInsulations(), kNoInsulations);
    Require(!m_insulations.empty(), kNoInsulations, m_loadFailureCause);
    Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues), kNoAlGap);
    return 0;
}

CStatus CDbControllerInterface::SelectionFailure(unsigned code) const
{
    // A read that failed is told with its own cause (and the table of a
    // refused right), never as the empty list the step would have given.
    return IsReadFailure(m_loadFailureCause) ? m_loadFailureCause : CStatus(static_cast<int>(code));
}

void CDbControllerInterface::SelectVendor(std::string vendor)
{
    ResetLoadFailure();
    if (vendor == m_currentVendor)
        return;
    m_currentVendor = std::move(vendor);
    m_currentMaterial.clear();
    m_currentFamily.clear();
    m_currentPartNumber.clear();
    m_cores.clear();
    m_familyMaterials.clear();
    m_vendorMaterials.clear();
    m_bobbins.clear();
    try
    {
        LoadVendorSelection();
        Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues),
             kNoAlGap);
    }
    catch (unsigned code)
    {
        const CStatus failure = SelectionFailure(code);
        Report(failure);
        throw static_cast<unsigned>(failure.Code());
    }
}

void CDbControllerInterface::SelectMaterial(std::string material)
{
    ResetLoadFailure();
    if (material == m_currentMaterial)
        return;
    m_currentMaterial = std::move(material);
    m_currentPartNumber.clear();
    try
    {
        if (const CStatus part = LoadCurrentPartNumber(); part != kNoData)
            Step(part, kNoPartForMaterial);
        Require(!m_currentPartNumber.empty(), kNoPartForMaterial, m_loadFailureCause);
        for (const auto& core : m_cores)
            if (core->geometry.GetManufacturerPartNumber() == m_currentPartNumber)
                m_currentFamily = core->GetFamilyName();
        Require(!m_currentFamily.empty(), kEmptyFamily, m_loadFailureCause);
        Step(LoadBobbins(), kNoBobbins);
        Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues),
             kNoAlGap);
    }
    catch (unsigned code)
    {
        const CStatus failure = SelectionFailure(code);
        Report(failure);
        throw static_cast<unsigned>(failure.Code());
    }
}

void CDbControllerInterface::SelectFamily(std::string family)
{
    ResetLoadFailure();
    if (family == m_currentFamily)
        return;
    m_currentFamily = std::move(family);
    try
    {
        Require(!m_currentFamily.empty(), kEmptyFamily, m_loadFailureCause);
        Step(LoadFamilyMaterials(), kNoMaterials);
        Require(!m_familyMaterials.empty(), kNoMaterials, m_loadFailureCause);
        m_currentMaterial = m_familyMaterials.front()->GetName();
        if (const CStatus part = LoadCurrentPartNumber(); part != kNoData)
            Step(part, kEmptyPart);
        Require(!m_currentPartNumber.empty(), kEmptyPart, m_loadFailureCause);
        Step(LoadBobbins(), kNoBobbins);
        Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues),
             kNoAlGap);
    }
    catch (unsigned code)
    {
        Report(SelectionFailure(code));
    }
}

void CDbControllerInterface::SelectPartNumber(std::string partNumber)
{
    ResetLoadFailure();
    if (partNumber == m_currentPartNumber)
        return;
    m_currentPartNumber = std::move(partNumber);
    m_bobbins.clear();
    if (m_currentPartNumber.empty())
        return;
    try
    {
        Step(LoadBobbins(), kNoBobbins);
        Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues),
             kNoAlGap);
    }
    catch (unsigned code)
    {
        Report(SelectionFailure(code));
    }
}

} // namespace toroxa
