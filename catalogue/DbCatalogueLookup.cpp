#include "catalogue/DbCatalogueLookup.h"

#include "catalogue/StatusCodes.h"

namespace toroxa
{
namespace
{

using namespace status;

} // namespace

CDbCatalogueLookup::CDbCatalogueLookup(const CDbControllerInterface& controller) : m_controller(controller) {}

CStatus CDbCatalogueLookup::GetCoreGeometry(const std::string& vendor, const std::string& family,
                                            const std::string& material, const std::string& partNumber,
                                            CCoreGeometry& out) const
{
    return m_controller.GetCoreGeometry(vendor, family, material, partNumber, out);
}

CStatus CDbCatalogueLookup::FindWireByCopperArea(double area, const std::string& wireType, CWire& out) const
{
    return m_controller.FindWireByCopperArea(area, wireType, out);
}

CStatus CDbCatalogueLookup::FindWireByMaxBareDiameter(double diameter, const std::string& wireType,
                                                      CWire& out) const
{
    return m_controller.FindWireByMaxBareDiameter(diameter, wireType, out);
}

CStatus CDbCatalogueLookup::FindWireByGauge(int gauge, const std::string& wireType, CWire& out) const
{
    return m_controller.FindWireByGauge(static_cast<unsigned int>(gauge), wireType, out);
}

CStatus CDbCatalogueLookup::FindWiresByMaxBareDiameter(double diameter, const std::string& wireType,
                                                       std::vector<CWire>& out) const
{
    return m_controller.FindWiresByMaxBareDiameter(diameter, wireType, out);
}

CStatus CDbCatalogueLookup::GetWiresOfType(const std::string& wireType, std::vector<CWire>& out) const
{
    return m_controller.GetWiresOfType(wireType, out);
}

CStatus CDbCatalogueLookup::GetMaterial(const std::string& vendor, const std::string& name,
                                        CMaterial& out) const
{
    return m_controller.GetMaterial(vendor, name, out);
}

CStatus CDbCatalogueLookup::FindCoreByAreaProduct(const std::string& vendor, const std::string& family,
                                                  const std::string& material, double areaProduct,
                                                  CCoreGeometry& out) const
{
    if (!vendor.empty() && !family.empty() && material.empty())
        return kEmptyName;
    return m_controller.FindCore(vendor, family, material, areaProduct, false, out);
}

CStatus CDbCatalogueLookup::FindNextLargerCore(const std::string& vendor, const std::string& family,
                                               const std::string& material, double areaProduct,
                                               CCoreGeometry& out) const
{
    if (!vendor.empty() && !family.empty() && material.empty())
        return kEmptyName;
    return m_controller.FindCore(vendor, family, material, areaProduct, true, out);
}

CStatus CDbCatalogueLookup::GetCoresForMaterial(const std::string& vendor, const std::string& family,
                                                const std::string& material,
                                                std::vector<CCoreGeometry>& out) const
{
    return m_controller.GetCoresForMaterial(vendor, family, material, out);
}

CStatus CDbCatalogueLookup::GetBobbinsOfPart(const std::string& partNumber, std::vector<CBobbin>& out) const
{
    return m_controller.GetBobbinsOfPart(partNumber, out);
}

CStatus CDbCatalogueLookup::GetInsulation(const std::string& name, CInsulation& out) const
{
    return m_controller.GetInsulation(name, out);
}

CStatus CDbCatalogueLookup::GetAlGapValues(const std::string& material, const std::string& vendor,
                                           const std::string& partNumber, CAlGapValues& out) const
{
    CAlGapValues read;
    const CStatus status = m_controller.ReadAlGapValues(material, vendor, partNumber, read, true);
    if (status != 0)
        return status;
    if (read.ALValues().empty())
        return kNoAlGap;
    out.SetManufacturer(read.GetManufacturer());
    out.SetManufacturerPartNumber(partNumber);
    out.SetMaterialName(material);
    out.SetALValues(read.GetALValues());
    out.SetGaps(read.GetGaps());
    out.SetOrigins(read.Origins());
    return 0;
}

CStatus CDbCatalogueLookup::GetMaterialProperties(const std::string& vendor, const std::string& name,
                                                  CMaterialProperties& out) const
{
    return m_controller.GetMaterialProperties(vendor, name, out);
}

CStatus CDbCatalogueLookup::GetMaterialsOfKind(EMaterialKind kind,
                                               std::vector<CMaterialProperties>& out) const
{
    return m_controller.GetMaterialsOfKind(kind, out);
}

void CDbCatalogueLookup::GetWindingBobbins(const std::vector<std::string>& partNumbers,
                                           std::map<std::string, std::optional<CBobbin>>& out) const
{
    if (m_controller.GetWindingBobbins(partNumbers, out) != 0)
        out.clear();
}

void CDbCatalogueLookup::ReadPartsTogether(const std::string& material, const std::string& vendor,
                                           const std::vector<std::string>& partNumbers, bool bobbins) const
{
    m_controller.ReadPartsTogether(vendor, material, partNumbers, bobbins);
}

} // namespace toroxa
