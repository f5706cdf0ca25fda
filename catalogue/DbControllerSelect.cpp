// LoadDatabase and the selection chain vendor -> family -> material -> part
// number. Each step runs a loader; a step that fails or leaves its list or
// field empty ends the load or selection with the step's code, keeping what
// was renewed before it.

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DbControllerSession.h"
#include "util/TextCompare.h"

#include <algorithm>

namespace toroxa
{
namespace
{

using namespace status;

// The vendor LoadDatabase prefers.
constexpr std::string_view kPreferredVendor = "Magnetics";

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

void CDbControllerInterface::Step(int result, int code)
{
    if (result != 0)
    {
        m_loadFailureCause = result;
        // A busy catalogue, a server gone or a refused login is told as
        // such, not as an empty list.
        const bool told =
            result == kStatusCatalogueBusy || result == kStatusServerGone || result == kStatusLoginRefused;
        throw static_cast<unsigned>(told ? result : code);
    }
}

namespace
{

// A required list or field that came out empty ends the step with code.
void Require(bool filled, int code, int& cause)
{
    if (!filled)
    {
        cause = 0;
        throw static_cast<unsigned>(code);
    }
}

} // namespace

void CDbControllerInterface::LoadVendorSelection()
{
    Step(LoadCores(), kNoCores);
    Require(!m_cores.empty(), kNoCores, m_loadFailureCause);
    m_currentFamily = m_cores.front()->GetFamilyName();
    m_currentPartNumber = m_cores.front()->geometry.GetManufacturerPartNumber();
    Require(!m_currentFamily.empty(), kEmptyFamily, m_loadFailureCause);
    Require(!m_currentPartNumber.empty(), kEmptyPart, m_loadFailureCause);
    Step(LoadBobbins(), kNoBobbins);
    // Both material lists take their loss figures from one read.
    std::optional<LossFiguresByName> loss;
    Step(LoadMaterials(m_familyMaterials, true, loss), kNoMaterials);
    Require(!m_familyMaterials.empty(), kNoMaterials, m_loadFailureCause);
    Step(LoadCurrentMaterialName(), kNoMaterialForPart);
    Require(!m_currentMaterial.empty(), kNoMaterialForPart, m_loadFailureCause);
    Step(LoadMaterials(m_vendorMaterials, false, loss), kNoMaterials);
    Require(!m_vendorMaterials.empty(), kNoMaterials, m_loadFailureCause);
}

int CDbControllerInterface::LoadDatabase()
{
    ResetLoadFailure();
    m_currentVendor = kPreferredVendor;
    m_currentMaterial.clear();
    m_currentFamily.clear();
    m_currentPartNumber.clear();
    FreeCaches();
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
    LoadVendorSelection();
    Step(LoadInsulations(), kNoInsulations);
    Require(!m_insulations.empty(), kNoInsulations, m_loadFailureCause);
    Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues), kNoAlGap);
    return 0;
}

void CDbControllerInterface::SelectVendor(std::string vendor)
{
    if (vendor == m_currentVendor)
        return;
    ResetLoadFailure();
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
        Report(static_cast<int>(code));
        throw;
    }
}

void CDbControllerInterface::SelectMaterial(std::string material)
{
    if (material == m_currentMaterial)
        return;
    ResetLoadFailure();
    m_currentMaterial = std::move(material);
    m_currentPartNumber.clear();
    try
    {
        LoadCurrentPartNumber();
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
        Report(static_cast<int>(code));
        throw;
    }
}

void CDbControllerInterface::SelectFamily(std::string family)
{
    if (family == m_currentFamily)
        return;
    ResetLoadFailure();
    m_currentFamily = std::move(family);
    try
    {
        Require(!m_currentFamily.empty(), kEmptyFamily, m_loadFailureCause);
        Step(LoadFamilyMaterials(), kNoMaterials);
        Require(!m_familyMaterials.empty(), kNoMaterials, m_loadFailureCause);
        m_currentMaterial = m_familyMaterials.front()->GetName();
        LoadCurrentPartNumber();
        Require(!m_currentPartNumber.empty(), kEmptyPart, m_loadFailureCause);
        Step(LoadBobbins(), kNoBobbins);
        Step(GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues),
             kNoAlGap);
    }
    catch (unsigned code)
    {
        Report(static_cast<int>(code));
    }
}

void CDbControllerInterface::SelectPartNumber(std::string partNumber)
{
    if (partNumber == m_currentPartNumber)
        return;
    ResetLoadFailure();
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
        Report(static_cast<int>(code));
    }
}

} // namespace toroxa
