/*
 * Paired write and read functions move catalogue and design objects (AL/gap tables, core loss
 * figures, materials, bobbins, cores, insulation, wires, windings, vendors and winding parameters)
 * to a CFrxWriter and back from a CFrxReader. The format carries no field tags, so each Read
 * function must consume fields in exactly the order and width its matching Write emits them, and
 * the two must be changed together. Composite records nest their parts: a core embeds an AL/gap
 * record, a material (which embeds core loss figures), a bobbin and inline geometry, and a winding
 * embeds insulation and a wire. Parallel arrays are stored as one count followed by interleaved
 * pairs.
 */
#include "app/project/ProjectRecords.h"

namespace toroxa
{

// Writes the three text fields, then a count taken from the AL list alone, then one (AL, gap) pair
// of doubles per AL entry.
void WriteAlGapValuesRecord(CFrxWriter& out, const CAlGapValues& values)
{
    out.WriteText(values.GetManufacturer());
    out.WriteText(values.GetMaterialName());
    out.WriteText(values.GetManufacturerPartNumber());
    const std::vector<double>& al = values.ALValues();
    const std::vector<double>& gaps = values.Gaps();
    out.WriteCount(al.size());
    for (std::size_t i = 0; i < al.size(); ++i)
    {
        out.WriteDouble(al[i]);
        // Gaps are matched to AL values by index. Missing gaps are written as 0.0 and extra gaps
        // are dropped: with 3 AL values and 2 gaps, the count is 3 and the third pair is (al[2],
        // 0.0).
        out.WriteDouble(i < gaps.size() ? gaps[i] : 0.0);
    }
}

void ReadAlGapValuesRecord(CFrxReader& in, CAlGapValues& values)
{
    values.SetManufacturer(in.ReadText());
    values.SetMaterialName(in.ReadText());
    values.SetManufacturerPartNumber(in.ReadText());
    // 16 is the byte size of one (AL, gap) pair of doubles as the writer lays it out.
    const std::size_t n = in.ReadCount(16);
    std::vector<double> al(n);
    // Both vectors get the same length n, so after a round trip the gap list always has as many
    // entries as the AL list, whatever lengths were saved.
    std::vector<double> gaps(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        al[i] = in.ReadDouble();
        gaps[i] = in.ReadDouble();
    }
    values.SetALValues(std::move(al));
    values.SetGaps(std::move(gaps));
}

// Each loss point is written as its frequency, a pair count from the losses list, and then (loss,
// flux density) pairs. A missing flux density is padded with 0.0, in the same way as the AL/gap
// record.
void WriteCoreLossFiguresRecord(CFrxWriter& out, const CCoreLossFigures& figures)
{
    out.WriteText(figures.GetMaterialName());
    out.WriteText(figures.GetManufacturer());
    out.WriteCount(figures.GetPoints().size());
    for (const SCoreLossPoint& point : figures.GetPoints())
    {
        out.WriteDouble(point.frequency);
        out.WriteCount(point.losses.size());
        for (std::size_t i = 0; i < point.losses.size(); ++i)
        {
            out.WriteDouble(point.losses[i]);
            out.WriteDouble(i < point.fluxDensities.size() ? point.fluxDensities[i] : 0.0);
        }
    }
}

void ReadCoreLossFiguresRecord(CFrxReader& in, CCoreLossFigures& figures)
{
    figures.SetMaterialName(in.ReadText());
    figures.SetManufacturer(in.ReadText());
    // 8 + 4 matches the smallest point as written: its frequency double plus the pair count that
    // follows it.
    const std::size_t points = in.ReadCount(8 + 4);
    for (std::size_t p = 0; p < points; ++p)
    {
        SCoreLossPoint point;
        point.frequency = in.ReadDouble();
        const std::size_t pairs = in.ReadCount(16);
        point.losses.reserve(pairs);
        point.fluxDensities.reserve(pairs);
        for (std::size_t i = 0; i < pairs; ++i)
        {
            point.losses.push_back(in.ReadDouble());
            point.fluxDensities.push_back(in.ReadDouble());
        }
        // Points are appended to whatever the figures already hold. ReadMaterialRecord passes a
        // freshly constructed object, so in that path the list starts from the object's initial
        // state.
        figures.GetPoints().push_back(std::move(point));
    }
}

// Six doubles come first, then the nested core loss figures, then name and manufacturer.
// ReadMaterialRecord relies on this exact order.
void WriteMaterialRecord(CFrxWriter& out, const CMaterial& material)
{
    out.WriteDouble(material.GetTemperature());
    out.WriteDouble(material.GetBMax());
    out.WriteDouble(material.GetBr());
    out.WriteDouble(material.GetFrequency());
    out.WriteDouble(material.GetHc());
    out.WriteDouble(material.GetPermeability());
    WriteCoreLossFiguresRecord(out, material.GetCoreLossFigures());
    out.WriteText(material.GetName());
    out.WriteText(material.GetManufacturer());
}

void ReadMaterialRecord(CFrxReader& in, CMaterial& material)
{
    material.SetTemperature(in.ReadDouble());
    material.SetBMax(in.ReadDouble());
    material.SetBr(in.ReadDouble());
    material.SetFrequency(in.ReadDouble());
    material.SetHc(in.ReadDouble());
    material.SetPermeability(in.ReadDouble());
    // The figures are read into a local object and handed to the material only after the nested
    // record has been fully consumed.
    CCoreLossFigures figures;
    ReadCoreLossFiguresRecord(in, figures);
    material.SetCoreLossFigures(figures);
    material.SetName(in.ReadText());
    material.SetManufacturer(in.ReadText());
}

// The shape code is stored as a raw 32-bit integer between the two text fields. The extra value is
// the last field in the record.
void WriteBobbinRecord(CFrxWriter& out, const CBobbin& bobbin)
{
    out.WriteDouble(bobbin.GetBobbinLx());
    out.WriteDouble(bobbin.GetBobbinLy());
    out.WriteInt32(bobbin.GetShapeCodeRaw());
    out.WriteText(bobbin.GetBobbinPartNumber());
    out.WriteDouble(bobbin.GetWindowHeight());
    out.WriteDouble(bobbin.GetWindowWidth());
    out.WriteText(bobbin.GetManufacturerPartNumber());
    out.WriteDouble(bobbin.GetExtraValue());
}

void ReadBobbinRecord(CFrxReader& in, CBobbin& bobbin)
{
    bobbin.SetBobbinLx(in.ReadDouble());
    bobbin.SetBobbinLy(in.ReadDouble());
    bobbin.SetShapeCodeRaw(in.ReadInt32());
    bobbin.SetBobbinPartNumber(in.ReadText());
    bobbin.SetWindowHeight(in.ReadDouble());
    bobbin.SetWindowWidth(in.ReadDouble());
    bobbin.SetManufacturerPartNumber(in.ReadText());
    bobbin.SetExtraValue(in.ReadDouble());
}

void WriteCoreRecord(CFrxWriter& out, const CCore& core)
{
    // Nested records are written from fresh copies made by assignment, which
    // carries neither the AL/gap part number and material name nor the
    // bobbin's extra value.
    CAlGapValues alGap;
    alGap = core.GetAlGapValues();
    WriteAlGapValuesRecord(out, alGap);
    // Two 32-bit shape values are written back to back, from GetShapeCode and ShapeCode. The
    // reader assigns the first one to SetShapeCode and the second to the raw shape code.
    out.WriteInt32(core.GetShapeCode());
    out.WriteText(core.GetFamilyName());
    out.WriteInt32(core.ShapeCode());
    out.WriteText(core.GetManufacturer());
    WriteMaterialRecord(out, core.GetMaterial());
    CBobbin bobbin;
    bobbin = core.bobbin;
    WriteBobbinRecord(out, bobbin);
    const CCoreGeometry& g = core.geometry;
    out.WriteDouble(g.GetAreaProduct());
    out.WriteDouble(g.GetCoreLx());
    out.WriteDouble(g.GetCoreLy());
    out.WriteText(g.GetManufacturerPartNumber());
    out.WriteDouble(g.GetCoreVolume());
    out.WriteDouble(g.GetCoreWeight());
    out.WriteDouble(g.GetMagneticPathLength());
    out.WriteDouble(g.GetMinCrossSectionArea());
    out.WriteDouble(g.GetSurfaceArea());
    out.WriteDouble(g.GetWindowHeight());
    out.WriteDouble(g.GetWindowWidth());
}

void ReadCoreRecord(CFrxReader& in, CCore& core)
{
    // Nested records are read into local objects and then assigned to the core. This keeps each
    // sub-read self-contained, with the same field order as WriteCoreRecord.
    CAlGapValues alGap;
    ReadAlGapValuesRecord(in, alGap);
    core.SetAlGapValues(alGap);
    core.SetShapeCode(in.ReadInt32());
    core.SetFamilyName(in.ReadText());
    // The second shape integer is applied to both the core's raw shape code and its bobbin's raw
    // shape code.
    const int held = in.ReadInt32();
    core.SetShapeCodeRaw(held);
    core.bobbin.SetShapeCodeRaw(held);
    core.SetManufacturer(in.ReadText());
    CMaterial material;
    ReadMaterialRecord(in, material);
    core.SetMaterial(material);
    CBobbin bobbin;
    ReadBobbinRecord(in, bobbin);
    core.bobbin = bobbin;
    CCoreGeometry& g = core.geometry;
    g.SetAreaProduct(in.ReadDouble());
    g.SetCoreLx(in.ReadDouble());
    g.SetCoreLy(in.ReadDouble());
    g.SetManufacturerPartNumber(in.ReadText());
    g.SetCoreVolume(in.ReadDouble());
    g.SetCoreWeight(in.ReadDouble());
    g.SetMagneticPathLength(in.ReadDouble());
    g.SetMinCrossSectionArea(in.ReadDouble());
    g.SetSurfaceArea(in.ReadDouble());
    g.SetWindowHeight(in.ReadDouble());
    g.SetWindowWidth(in.ReadDouble());
}

void WriteInsulationRecord(CFrxWriter& out, const CInsulation& insulation)
{
    out.WriteText(insulation.GetMaterialName());
    out.WriteDouble(insulation.GetBreakdownStrength());
    // The count is followed by one double per thickness, with no other per-item data.
    out.WriteCount(insulation.GetThicknesses().size());
    for (const double t : insulation.GetThicknesses())
        out.WriteDouble(t);
}

void ReadInsulationRecord(CFrxReader& in, CInsulation& insulation)
{
    insulation.SetMaterialName(in.ReadText());
    insulation.SetBreakdownStrength(in.ReadDouble());
    // 8 is the byte size of one thickness double.
    const std::size_t n = in.ReadCount(8);
    std::vector<double> thicknesses(n);
    for (double& t : thicknesses)
        t = in.ReadDouble();
    insulation.SetThicknesses(std::move(thicknesses));
}

// Gauge and strand count are 32-bit integers. The other fields are doubles, except for the
// trailing wire type text.
void WriteWireRecord(CFrxWriter& out, const CWire& wire)
{
    out.WriteInt32(wire.GetGauge());
    out.WriteDouble(wire.GetBareDiameter());
    out.WriteDouble(wire.GetCopperCrossSectionArea());
    out.WriteDouble(wire.GetFoilHeight());
    out.WriteDouble(wire.GetFoilWidth());
    out.WriteInt32(wire.GetStrands());
    out.WriteDouble(wire.GetResistancePerLength());
    out.WriteDouble(wire.GetInsulatedDiameter());
    out.WriteText(wire.GetWireType());
}

void ReadWireRecord(CFrxReader& in, CWire& wire)
{
    // Every field is read from the file, so the catalogue's copy of the
    // gauge is not consulted.
    wire.SetGaugeOnly(in.ReadInt32());
    wire.SetBareDiameter(in.ReadDouble());
    wire.SetCopperCrossSectionArea(in.ReadDouble());
    wire.SetFoilHeight(in.ReadDouble());
    wire.SetFoilWidth(in.ReadDouble());
    wire.SetStrands(in.ReadInt32());
    wire.SetResistancePerLength(in.ReadDouble());
    wire.SetInsulatedDiameter(in.ReadDouble());
    wire.SetWireType(in.ReadText());
}

// Layer count and turn count are written as 16-bit integers, while turns per layer is a list of
// 32-bit integers. The reader must use the matching widths, or every field after them will be
// misaligned.
void WriteWindingRecord(CFrxWriter& out, const CWinding& w)
{
    out.WriteDouble(w.endInsulation);
    out.WriteDouble(w.GetACCurrent());
    out.WriteDouble(w.GetLoss());
    out.WriteDouble(w.GetDCCurrent());
    // Nested insulation sits between the DC current and the interlayer insulation value. The
    // nested wire record sits after the wire kind.
    WriteInsulationRecord(out, w.GetInsulation());
    out.WriteDouble(w.GetInterlayerInsulation());
    out.WriteDouble(w.GetLeakageInductance());
    out.WriteDouble(w.GetInductance());
    out.WriteInt16(w.GetNumberOfLayers());
    out.WriteInt16(w.GetTurns());
    out.WriteDouble(w.GetWindingResistance());
    out.WriteInt32List(w.GetTurnsPerLayer());
    out.WriteDouble(w.GetVoltage());
    out.WriteDouble(w.GetWindingVoltage());
    out.WriteDouble(w.GetBuildup());
    out.WriteDouble(w.GetCapacitance());
    out.WriteText(w.GetWindingName());
    out.WriteDouble(w.GetResistance());
    out.WriteInt32(w.wireKind);
    WriteWireRecord(out, w.GetWire());
    out.WriteDouble(w.GetStoredValue());
    // The flags and the two specified values close the record. They are written directly from
    // public members rather than through accessors.
    out.WriteInt32(w.flags);
    out.WriteDouble(w.specifiedVoltage);
    out.WriteDouble(w.specifiedCurrent);
}

// Mirrors WriteWindingRecord field for field, reading nested insulation and wire into local
// objects before storing them on the winding.
void ReadWindingRecord(CFrxReader& in, CWinding& w)
{
    w.endInsulation = in.ReadDouble();
    w.SetACCurrent(in.ReadDouble());
    w.SetLoss(in.ReadDouble());
    w.SetDCCurrent(in.ReadDouble());
    CInsulation insulation;
    ReadInsulationRecord(in, insulation);
    w.SetInsulation(insulation);
    w.SetInterlayerInsulation(in.ReadDouble());
    w.SetLeakageInductance(in.ReadDouble());
    w.SetInductance(in.ReadDouble());
    w.SetNumberOfLayers(in.ReadInt16());
    w.SetTurns(in.ReadInt16());
    w.SetWindingResistance(in.ReadDouble());
    w.SetTurnsPerLayer(in.ReadInt32List());
    w.SetVoltage(in.ReadDouble());
    w.SetWindingVoltage(in.ReadDouble());
    w.SetBuildup(in.ReadDouble());
    w.SetCapacitance(in.ReadDouble());
    w.SetWindingName(in.ReadText());
    w.SetResistance(in.ReadDouble());
    w.wireKind = in.ReadInt32();
    CWire wire;
    ReadWireRecord(in, wire);
    w.SetWire(wire);
    w.SetStoredValue(in.ReadDouble());
    w.flags = in.ReadInt32();
    w.specifiedVoltage = in.ReadDouble();
    w.specifiedCurrent = in.ReadDouble();
}

// Seven text fields in a fixed order, with no count or version marker, so adding a field means
// changing both functions.
void WriteVendorRecord(CFrxWriter& out, const CVendor& vendor)
{
    out.WriteText(vendor.GetAddress());
    out.WriteText(vendor.GetAddressExt());
    out.WriteText(vendor.GetPersonName());
    out.WriteText(vendor.GetEmail());
    out.WriteText(vendor.GetFax());
    out.WriteText(vendor.GetTelephone());
    out.WriteText(vendor.GetVendorName());
}

void ReadVendorRecord(CFrxReader& in, CVendor& vendor)
{
    vendor.SetAddress(in.ReadText());
    vendor.SetAddressExt(in.ReadText());
    vendor.SetPersonName(in.ReadText());
    vendor.SetEmail(in.ReadText());
    vendor.SetFax(in.ReadText());
    vendor.SetTelephone(in.ReadText());
    vendor.SetVendorName(in.ReadText());
}

// Physical quantities are written as doubles and counts and gauge as unsigned 32-bit integers. The
// two enum-like values, wire standard and wire type, are written as signed 32-bit integers.
void WriteWindingParameterRecord(CFrxWriter& out, const CWindingParameter& p)
{
    out.WriteDouble(p.getACCurrent());
    out.WriteDouble(p.getBuildup());
    out.WriteDouble(p.getDCCurremt());
    out.WriteDouble(p.getEndInsulation());
    out.WriteDouble(p.getFoilHeight());
    out.WriteDouble(p.getFoilWidth());
    out.WriteDouble(p.getInductance());
    out.WriteDouble(p.getInterlayerInsulation());
    out.WriteDouble(p.getLength());
    out.WriteDouble(p.getLoss());
    out.WriteUInt32(p.getNumberoflayers());
    out.WriteUInt32(p.getNumberofStrands());
    out.WriteDouble(p.getResistance());
    out.WriteDouble(p.getResistivity());
    out.WriteUInt32(p.getTurns());
    // Turns per layer uses the same 32-bit list encoding as in the winding record.
    out.WriteInt32List(p.getTurnsperlayer());
    out.WriteDouble(p.getVoltage());
    out.WriteText(p.getWindingName());
    out.WriteDouble(p.getWindtoWindInsu());
    out.WriteUInt32(p.getWireGauge());
    out.WriteInt32(p.getWireStandard());
    out.WriteInt32(p.getWireType());
}

void ReadWindingParameterRecord(CFrxReader& in, CWindingParameter& p)
{
    p.setACCurrent(in.ReadDouble());
    p.setBuildup(in.ReadDouble());
    p.setDCCurremt(in.ReadDouble());
    p.setEndInsulation(in.ReadDouble());
    p.setFoilHeight(in.ReadDouble());
    p.setFoilWidth(in.ReadDouble());
    p.setInductance(in.ReadDouble());
    p.setInterlayerInsulation(in.ReadDouble());
    p.setLength(in.ReadDouble());
    p.setLoss(in.ReadDouble());
    p.setNumberoflayers(in.ReadUInt32());
    p.setNumberofStrands(in.ReadUInt32());
    p.setResistance(in.ReadDouble());
    p.setResistivity(in.ReadDouble());
    p.setTurns(in.ReadUInt32());
    p.setTurnsperlayer(in.ReadInt32List());
    p.setVoltage(in.ReadDouble());
    p.setWindingName(in.ReadText());
    p.setWindtoWindInsu(in.ReadDouble());
    p.setWireGauge(in.ReadUInt32());
    // The stored integers are cast straight back to STANDARD and WIRE, so whatever value the file
    // holds becomes the enum value unchanged.
    p.setWireStandard(static_cast<STANDARD>(in.ReadInt32()));
    p.setWireType(static_cast<WIRE>(in.ReadInt32()));
}

} // namespace toroxa
