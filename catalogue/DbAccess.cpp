#include "catalogue/DbAccess.h"

#include "catalogue/CatalogueLookup.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/StatusCodes.h"

namespace toroxa::CDbAccess
{
namespace
{

using namespace status;

CDbControllerInterface& Controller()
{
    return *CDbControllerInterface::GetInstance();
}

} // namespace

int GetMaterial(const std::string& vendor, const std::string& name, CMaterial* out)
{
    return out ? Controller().GetMaterial(vendor, name, *out) : kStatusUnexpected;
}

int FindCoreByAreaProduct(const std::string& vendor, const std::string& family, const std::string& material,
                          double areaProduct, CCoreGeometry* out)
{
    return out ? CDbCatalogueLookup(Controller())
                     .FindCoreByAreaProduct(vendor, family, material, areaProduct, *out)
               : kStatusUnexpected;
}

int FindNextLargerCore(const std::string& vendor, const std::string& family, const std::string& material,
                       double areaProduct, CCoreGeometry* out)
{
    return out ? CDbCatalogueLookup(Controller())
                     .FindNextLargerCore(vendor, family, material, areaProduct, *out)
               : kStatusUnexpected;
}

int FindWireByCopperArea(double area, int standard, CWire* out)
{
    return out ? Controller().FindWireByCopperArea(area, WireStandardText(standard), *out)
               : kStatusUnexpected;
}

int FindWireByGauge(int gauge, int standard, CWire* out)
{
    return out ? Controller().FindWireByGauge(static_cast<unsigned int>(gauge), WireStandardText(standard),
                                              *out)
               : kStatusUnexpected;
}

int FindWireByMaxBareDiameter(double diameter, int standard, CWire* out)
{
    return out ? Controller().FindWireByMaxBareDiameter(diameter, WireStandardText(standard), *out)
               : kStatusUnexpected;
}

int GetWiresOfType(int standard, std::vector<CWire>& out)
{
    return Controller().GetWiresOfType(WireStandardText(standard), out);
}

int FindWiresByMaxBareDiameter(double diameter, int standard, std::vector<CWire>& out)
{
    return Controller().FindWiresByMaxBareDiameter(diameter, WireStandardText(standard), out);
}

int GetInsulation(const std::string& name, CInsulation* out)
{
    return out ? Controller().GetInsulation(name, *out) : kStatusUnexpected;
}

int GetAlGapValues(const std::string& material, const std::string& vendor, const std::string& partNumber,
                   CAlGapValues* out)
{
    return out ? Controller().GetAlGapValues(material, vendor, partNumber, *out) : kStatusUnexpected;
}

int GetCoreGeometry(const std::string& vendor, const std::string& family, const std::string& material,
                    const std::string& partNumber, CCoreGeometry* out)
{
    return out ? Controller().GetCoreGeometry(vendor, family, material, partNumber, *out) : kStatusUnexpected;
}

int GetBobbinOfPart(const std::string& partNumber, CBobbin* out)
{
    std::vector<CBobbin> bobbins;
    const int status = Controller().GetBobbinsOfPart(partNumber, bobbins);
    if (bobbins.empty())
        throw static_cast<unsigned>(kNoBobbins);
    if (!out)
        return kStatusUnexpected;
    *out = bobbins.front();
    return status;
}

} // namespace toroxa::CDbAccess
