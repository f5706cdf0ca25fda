/*
 * Builds fully populated test fixtures for the project code: cores, windings, transformer and
 * inductor components, their manufacture reports, whole project documents and template files on
 * disk. Both component makers share FillCommon, which sets the same core, insulation and result
 * values on either kind; the family string passed down decides the core's part number. FillReport
 * does the same for both report types and adds one winding entry per requested winding.
 * FillDocument ties these together by putting a component and a matching report into each slot,
 * and WriteTemplate writes its file through WriteFileBytes.
 */
#include "app/project/tests/ProjectFixtures.h"

#include <fstream>

namespace toroxa::test
{

// The family string only changes the manufacturer part number: "TOROID" gets one value and every
// other family gets the other.
CCore MakeFullCore(const std::string& family)
{
    CCore core;
    core.SetFamilyName(family);
    core.SetManufacturer("Magnetics");
    CMaterial material;
    material.SetName("R");
    material.SetManufacturer("Magnetics");
    material.SetBr(0.12);
    material.SetBMax(0.47);
    material.SetHc(12.0);
    material.SetTemperature(100.0);
    material.SetFrequency(100000.0);
    material.SetPermeability(2300.0);
    CCoreLossFigures figures;
    figures.SetMaterialName("R");
    figures.SetManufacturer("Magnetics");
    // The loss table holds six points, two frequencies by three flux densities, and the middle
    // value is b*f/1000, so f=100000 with b=0.1 gives 10.0 and f=200000 with b=0.2 gives 40.0.
    for (const double f : {100000.0, 200000.0})
    {
        for (const double b : {0.05, 0.1, 0.2})
            figures.AddPoint(f, b * f / 1000.0, b);
    }
    material.SetCoreLossFigures(figures);
    core.SetMaterial(material);
    CAlGapValues alGap;
    alGap.SetManufacturer("Magnetics");
    alGap.AddPair(2400.0, 0.0);
    alGap.AddPair(400.0, 0.25);
    alGap.AddPair(160.0, 0.8);
    core.SetAlGapValues(alGap);
    core.geometry.SetManufacturerPartNumber(family == "TOROID" ? "0R42507TC" : "0R43515EC");
    core.geometry.SetCoreVolume(5470.0);
    core.geometry.SetMagneticPathLength(77.0);
    core.geometry.SetMinCrossSectionArea(71.0);
    core.geometry.SetCoreWeight(28.0);
    core.geometry.SetWindowHeight(21.8);
    core.geometry.SetWindowWidth(8.9);
    core.geometry.SetCoreLx(12.0);
    core.geometry.SetCoreLy(9.5);
    core.geometry.SetAreaProduct(13775.0);
    core.geometry.SetSurfaceArea(4900.0);
    core.bobbin.SetBobbinPartNumber("00B351501");
    // Copies the geometry part number, so this must stay after the geometry's part number is set.
    core.bobbin.SetManufacturerPartNumber(core.geometry.GetManufacturerPartNumber());
    core.bobbin.SetWindowHeight(20.8);
    core.bobbin.SetWindowWidth(7.9);
    core.bobbin.SetBobbinLx(13.0);
    core.bobbin.SetBobbinLy(10.5);
    return core;
}

CWinding MakeFullWinding(const std::string& name, int turns, double resistance)
{
    CWinding w;
    w.SetWindingName(name);
    // Turns are narrowed to 16 bits; the counts passed in from this file fit that range.
    w.SetTurns(static_cast<std::int16_t>(turns));
    w.SetNumberOfLayers(2);
    // Splits the turns over the two layers, with any odd turn going to the second layer: 35 gives
    // {17, 18} and 40 gives {20, 20}.
    w.SetTurnsPerLayer({turns / 2, turns - turns / 2});
    w.SetWindingResistance(resistance);
    // The second resistance is 1.2 times the winding resistance, so 0.12 gives 0.144.
    w.SetResistance(resistance * 1.2);
    w.SetACCurrent(2.5);
    w.SetDCCurrent(1.75);
    w.SetLoss(0.25);
    w.SetInductance(1.2e-3);
    w.SetLeakageInductance(3.3e-6);
    w.SetVoltage(0.4);
    w.SetWindingVoltage(48.0);
    w.SetBuildup(1.6);
    w.SetCapacitance(2.2e-11);
    w.SetInterlayerInsulation(0.05);
    w.SetStoredValue(7.0);
    w.endInsulation = 1.5;
    w.specifiedVoltage = 48.0;
    w.specifiedCurrent = 1.75;
    w.wireKind = MULTISTRAND;
    w.flags = kFlagSkinDepthExceeded;
    CWire wire;
    wire.SetGaugeOnly(24);
    wire.SetBareDiameter(0.511);
    wire.SetInsulatedDiameter(0.566);
    wire.SetCopperCrossSectionArea(0.205);
    wire.SetResistancePerLength(0.0842);
    wire.SetStrands(7);
    wire.SetWireType("AWG");
    w.SetWire(wire);
    CInsulation insulation;
    insulation.SetMaterialName("Kapton HN");
    insulation.SetBreakdownStrength(118000.0);
    insulation.SetThicknesses({0.025, 0.05, 0.075});
    w.SetInsulation(insulation);
    return w;
}

namespace
{

// Shared by both component makers, so transformer and inductor fixtures carry identical common
// fields and differ only in name and core family.
void FillCommon(CMagComponent& c, const std::string& name, const std::string& family)
{
    c.SetName(name);
    c.SetLibraryPath("/projects/demo");
    c.SetCore(MakeFullCore(family));
    CInsulation insulation;
    insulation.SetMaterialName("Kapton HN");
    insulation.SetBreakdownStrength(118000.0);
    insulation.SetThicknesses({0.025, 0.05});
    c.SetInsulation(insulation);
    c.SetCurrentDensity(4.5);
    c.SetFrequency(100000.0);
    c.SetOperatingFluxDensity(0.2);
    c.SetVoltageIsolation(3.0);
    c.SetGap(0.25);
    c.SetUtilFactor(0.4);
    c.SetStateWord(3);
    c.SetCoreSelected(true);
    c.SetWireType(MULTISTRAND);
    c.SetWireStandard(SWG);
    c.SetKadj(0.9);
    c.SetStrandFactor(0.85);
    c.MaxB = 0.31;
    c.ACFluxDensity = 0.07;
    c.CoreLoss = 0.42;
    c.SkinDepth = 0.21;
    c.TotalCuLoss = 0.77;
    c.TotalBuildUp = 3.1;
    c.TotalResistance = 0.31;
    c.FringingFactor = 1.08;
    c.ReservedResult1 = 0.5;
    c.ReservedResult2 = 0.25;
    c.UtilisationFactor = 38.0;
    c.TempRise = 31.0;
}

} // namespace

std::unique_ptr<CTransformerComponent> MakeFullTransformer(int kind, const std::string& name, int secondaries,
                                                           bool reset)
{
    auto c = std::make_unique<CTransformerComponent>();
    c->SetKind(kind);
    FillCommon(*c, name, "EE");
    c->GetPrimaryWinding() = MakeFullWinding("P0", 40, 0.12);
    // Secondary i is named "S" plus i, with 10+i turns and 0.02+0.01*i resistance, so S1 has 11
    // turns and 0.03.
    for (int i = 0; i < secondaries; ++i)
        c->GetSecondaryWindings().push_back(
            MakeFullWinding("S" + std::to_string(i), 10 + i, 0.02 + 0.01 * i));
    // Kept equal to the number of secondaries pushed above.
    c->NumSecondaries = secondaries;
    // The flag is set either way, but a reset winding is only attached when it is true.
    c->ResetWindingPresent = reset;
    if (reset)
        c->SetResetWinding(MakeFullWinding("RESET", 40, 0.3));
    c->Power = 120.0;
    c->Efficiency = 92.0;
    c->Regulation = 5.0;
    c->DutyCycle = 45.0;
    c->BiFiller = true;
    c->WaveformType = PULSE_WAVEFORM;
    c->WindingLayoutType = VERTICAL_SPLIT;
    c->VerticalOrNosplitLayoutStack = {"P0", "S0", "RESET"};
    c->NumberofVerticalSecondarySections = {1, 2};
    c->NumberofVerticalPrimarySections = {2};
    c->PrimarytoSecondarySeparation = 0.8;
    c->AchievedEfficiency = 93.5;
    c->AchievedRegulation = 4.1;
    c->SetTransformerStateWord(9);
    return c;
}

std::unique_ptr<CInductorComponent> MakeFullInductor(const std::string& name)
{
    auto c = std::make_unique<CInductorComponent>();
    FillCommon(*c, name, "TOROID");
    c->Windings.push_back(MakeFullWinding("Winding0", 35, 0.05));
    c->DCCurrent = 5.0;
    c->ACCurrent = 1.0;
    c->Inductance = 1e-4;
    c->IsolationValue = 2.0;
    c->BobbinThickness = 1.5;
    c->NoParallelCores = 2;
    c->SetWidth(0.75);
    return c;
}

namespace
{

CWindingParameter MakeEntry(const std::string& name, int turns)
{
    CWindingParameter p;
    p.setWindingName(name);
    p.setACCurrent(2.0);
    p.setDCCurremt(1.5);
    p.setVoltage(0.3);
    p.setTurns(static_cast<unsigned>(turns));
    // Spreads the turns over four layers with the remainder in the last layer: 40 gives {10, 10,
    // 10, 10} and 39 gives {9, 9, 9, 12}.
    p.setTurnsperlayer({turns / 4, turns / 4, turns / 4, turns - 3 * (turns / 4)});
    p.setInterlayerInsulation(0.05);
    p.setNumberoflayers(4);
    p.setBuildup(1.2);
    p.setLength(3.4);
    p.setResistance(0.1);
    p.setLoss(0.2);
    p.setEndInsulation(1.0);
    p.setFoilHeight(0.1);
    p.setFoilWidth(12.0);
    p.setWireGauge(26);
    p.setWireStandard(SWG);
    p.setWireType(FOIL);
    p.setNumberofStrands(3);
    p.setInductance(1e-3);
    p.setWindtoWindInsu(0.4);
    p.setResistivity(1.7e-8);
    return p;
}

void FillReport(CManufactureReport& r, int windings)
{
    r.setInsulationMaterialName("Kapton HN");
    r.setVendorName("Magnetics");
    r.setPartNumber("0R43515EC");
    r.setFamilyName("EE");
    r.setCorematerialName("R");
    r.setBobbinName("00B351501");
    r.setGap(0.25);
    r.setOperatingB(0.2);
    r.setCurrentDensity(4.5);
    r.setFrequency(100000.0);
    r.setCoreLoss(0.42);
    r.setTotalCuLoss(0.77);
    r.setTotalBuildUp(3.1);
    r.setTotalLength(12.5);
    r.setTotalResistance(0.31);
    r.setUtilisationFactor(38.0);
    r.setNoParallelCores(1);
    r.setDesignStatus(0);
    r.setTempRise(31.0);
    WindingDetails details;
    // Entry 0 is P0 and entry i is S(i-1), with turns falling by one per entry: P0 has 40, S0 has
    // 39 and S1 has 38.
    for (int i = 0; i < windings; ++i)
        details.push_back(MakeEntry(i == 0 ? "P0" : "S" + std::to_string(i - 1), 40 - i));
    r.setWindingDetails(std::move(details));
}

} // namespace

std::unique_ptr<CTransformerManufactureReport> MakeTransformerReport(int windings)
{
    auto r = std::make_unique<CTransformerManufactureReport>();
    FillReport(*r, windings);
    r->setPower(120.0);
    r->setEff(93.5);
    r->setRegulation(4.1);
    return r;
}

std::unique_ptr<InductorManufactureReport> MakeInductorReport()
{
    auto r = std::make_unique<InductorManufactureReport>();
    // Holds a single entry, P0 with 40 turns.
    FillReport(*r, 1);
    return r;
}

void FillDocument(CProjectDocument& document, int kind, int reachedStep, int count)
{
    document.GetWizardState().designKind = kind;
    document.GetWizardState().reachedStep = reachedStep;
    for (int slot = 0; slot < count; ++slot)
    {
        // Slot 0 is "Untitled" and later slots are "Untitled_Modified1", "Untitled_Modified2" and
        // so on.
        const std::string name = slot == 0 ? "Untitled" : "Untitled_Modified" + std::to_string(slot);
        if (kind == kDcInductor)
            document.SetDesign(slot, MakeFullInductor(name), MakeInductorReport());
        else
        {
            // The primary, two secondaries and the reset winding, each listed.
            const bool reset = kind == 1 || kind == 2;
            // Every transformer slot gets two secondaries, and its report lists 3 windings when no
            // reset winding exists.
            document.SetDesign(slot, MakeFullTransformer(kind, name, 2, reset),
                               MakeTransformerReport(reset ? 4 : 3));
        }
    }
}

void WriteTemplate(const std::filesystem::path& folder, int kind, const std::string& keyLines)
{
    // Creates any missing parent folders so that the write below can open the file.
    std::filesystem::create_directories(folder);
    // The file body is the section header followed by keyLines unchanged, so callers supply the
    // key lines together with their newlines.
    WriteFileBytes(folder / TemplateFileName(kind), "[TEMPLATE_PROP]\n" + keyLines);
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode writes the bytes without newline translation. The temporary stream truncates any
    // existing file and closes at the end of the statement, and a failed open is not reported to
    // the caller.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace toroxa::test
