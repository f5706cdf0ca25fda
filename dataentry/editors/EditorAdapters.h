#pragma once
// The editors' catalogue ports over the program's catalogue controller (the
// messages go through the shell's message port, ports/MessagePort.h).

#include "dataentry/editors/EditorPorts.h"

namespace toroxa
{

/// The editors' catalogue ports over a catalogue controller (not owned).
class CControllerCatalogue : public IPartCatalogue
{
public:
    explicit CControllerCatalogue(CDbControllerInterface& controller) : m_controller(controller) {}

    RecordList<CVendor>& GetVendors() override { return m_controller.GetVendors(); }
    RecordList<CWire>& GetWires() override { return m_controller.GetWires(); }
    RecordList<CInsulation>& GetInsulations() override { return m_controller.GetInsulations(); }
    int GetMaterialsOfVendor(const std::string& vendor, std::vector<CMaterial>& out) override;
    int LoadCoreLossFigures(const std::string& vendor, const std::string& material,
                            CCoreLossFigures& figures) override;
    int SaveVendor(const CVendor& vendor) override { return m_controller.SaveVendor(vendor); }
    int DeleteVendor(const CVendor& vendor) override { return m_controller.DeleteVendor(vendor); }
    int SaveWire(const CWire& wire) override { return m_controller.SaveWire(wire); }
    int DeleteWire(const CWire& wire) override { return m_controller.DeleteWire(wire); }
    int SaveMaterial(const CMaterial& material) override { return m_controller.SaveMaterial(material); }
    int DeleteMaterial(const CMaterial& material) override { return m_controller.DeleteMaterial(material); }
    int CountMaterialUses(const std::string& vendor, const std::string& name, SMaterialUses& out) override
    {
        return m_controller.CountMaterialUses(vendor, name, out);
    }
    int SaveInsulation(const CInsulation& insulation) override { return m_controller.SaveInsulation(insulation); }
    int DeleteInsulation(const CInsulation& insulation) override
    {
        return m_controller.DeleteInsulation(insulation);
    }

    RecordList<CCore>& GetCores() override { return m_controller.GetCores(); }
    RecordList<CBobbin>& GetBobbins() override { return m_controller.GetBobbins(); }
    RecordList<CMaterial>& GetFamilyMaterials() override { return m_controller.GetFamilyMaterials(); }
    std::string GetCurrentVendor() const override { return m_controller.GetCurrentVendor(); }
    std::string GetCurrentFamily() const override { return m_controller.GetCurrentFamily(); }
    int SelectVendor(const std::string& vendor) override;
    int SelectFamily(const std::string& family) override;
    int SelectMaterial(const std::string& material) override;
    int SelectPartNumber(const std::string& partNumber) override;
    int LoadBobbins() override { return m_controller.LoadBobbins(); }
    int GetPartNumbersForMaterial(std::vector<std::string>& out) override
    {
        return m_controller.GetPartNumbersForMaterial(out);
    }
    int GetMaterialNamesForPart(const std::string& vendor, const std::string& family, const std::string& partNumber,
                                std::vector<std::string>& out) override
    {
        return m_controller.GetMaterialNamesForPart(vendor, family, partNumber, out);
    }
    int GetAlGapValues(const std::string& material, const std::string& vendor, const std::string& partNumber,
                       CAlGapValues& out) override
    {
        return m_controller.GetAlGapValues(material, vendor, partNumber, out);
    }
    int SaveCore(const CCore& core, const CAlGapValues& alGap) override { return m_controller.SaveCore(core, alGap); }
    int DeleteCore(const CCore& core, const CAlGapValues& alGap) override
    {
        return m_controller.DeleteCore(core, alGap);
    }
    int SaveBobbin(const CBobbin& bobbin) override { return m_controller.SaveBobbin(bobbin); }
    int DeleteBobbin(const CBobbin& bobbin) override { return m_controller.DeleteBobbin(bobbin); }
    int SaveAlGapValues(const CAlGapValues& values) override { return m_controller.SaveAlGapValues(values); }
    int InsertCoreLossFigures(const CCoreLossFigures& figures) override
    {
        return m_controller.InsertCoreLossFigures(figures);
    }

private:
    CDbControllerInterface& m_controller;
};

} // namespace toroxa
