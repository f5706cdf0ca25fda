/*
 * Writes transformer and inductor components, and their manufacture reports, to a CFrxWriter as a
 * fixed sequence of fields with no names, and reads them back from a CFrxReader. Each Write
 * function and its Read partner must take the same fields in the same order and with the same
 * widths, since the reader only knows a field by its position. Shared helpers cover the report
 * head, winding entries and totals, and the results head and tail that both component kinds carry.
 * Core, insulation and winding records go through their own record functions. The readers' layout
 * argument only decides whether the trailing default-model flag is read.
 */
#include "app/project/ProjectRecords.h"

namespace toroxa
{

namespace
{

// A layout list is written after a presence word; our lists always exist.
constexpr std::int32_t kListPresent = 1;

// The reader checks this word before each section list and reads the list only when the word is
// nonzero, so the word must come first.
void WritePresentIntList(CFrxWriter& out, const std::vector<int>& values)
{
    out.WriteInt32(kListPresent);
    out.WriteInt32List(values);
}

// Returns the winding by value, so callers can assign it straight into a component or push it into
// a list.
CWinding ReadWinding(CFrxReader& in)
{
    CWinding fresh;
    ReadWindingRecord(in, fresh);
    return fresh;
}

std::vector<CWinding> ReadWindingList(CFrxReader& in)
{
    // ReadCount is given the smallest byte size of one winding record. The loop then reads exactly
    // that many winding records in sequence.
    const std::size_t n = in.ReadCount(kMinWindingRecordBytes);
    std::vector<CWinding> windings;
    for (std::size_t i = 0; i < n; ++i)
        windings.push_back(ReadWinding(in));
    return windings;
}

// Six texts, then four doubles; ReadReportHead must keep this exact order, because nothing in the
// stream marks where one field ends and the next begins.
void WriteReportHead(CFrxWriter& out, const CManufactureReport& r)
{
    out.WriteText(r.getInsulationMaterialName());
    out.WriteText(r.getVendorName());
    out.WriteText(r.getPartNumber());
    out.WriteText(r.getFamilyName());
    out.WriteText(r.getCorematerialName());
    out.WriteText(r.getBobbinName());
    out.WriteDouble(r.getGap());
    out.WriteDouble(r.getOperatingB());
    out.WriteDouble(r.getCurrentDensity());
    out.WriteDouble(r.getFrequency());
}

void ReadReportHead(CFrxReader& in, CManufactureReport& r)
{
    r.setInsulationMaterialName(in.ReadText());
    r.setVendorName(in.ReadText());
    r.setPartNumber(in.ReadText());
    r.setFamilyName(in.ReadText());
    r.setCorematerialName(in.ReadText());
    r.setBobbinName(in.ReadText());
    r.setGap(in.ReadDouble());
    r.setOperatingB(in.ReadDouble());
    r.setCurrentDensity(in.ReadDouble());
    r.setFrequency(in.ReadDouble());
}

// A report without a details list is written as a count of 0. On reading, a count of 0 leaves the
// report's own list untouched, so a missing list and an empty list read back the same way.
void WriteReportEntries(CFrxWriter& out, const CManufactureReport& r)
{
    const WindingDetails* details = r.getWindingDetails();
    if (details == nullptr)
    {
        out.WriteCount(0);
        return;
    }
    out.WriteCount(details->size());
    // Each entry is 22 fields in the order ReadReportEntries sets them. Adding or moving a field
    // means changing both loops in step.
    for (const CWindingParameter& p : *details)
    {
        out.WriteText(p.getWindingName());
        out.WriteDouble(p.getACCurrent());
        out.WriteDouble(p.getDCCurremt());
        out.WriteDouble(p.getVoltage());
        out.WriteUInt32(p.getTurns());
        out.WriteInt32List(p.getTurnsperlayer());
        out.WriteDouble(p.getInterlayerInsulation());
        out.WriteUInt32(p.getNumberoflayers());
        out.WriteDouble(p.getBuildup());
        out.WriteDouble(p.getLength());
        out.WriteDouble(p.getResistance());
        out.WriteDouble(p.getLoss());
        out.WriteDouble(p.getEndInsulation());
        out.WriteDouble(p.getFoilHeight());
        out.WriteDouble(p.getFoilWidth());
        out.WriteUInt32(p.getWireGauge());
        // The wire standard and wire type enums go out as int32, and the reader casts them back.
        out.WriteInt32(p.getWireStandard());
        out.WriteInt32(p.getWireType());
        out.WriteUInt32(p.getNumberofStrands());
        out.WriteDouble(p.getInductance());
        out.WriteDouble(p.getWindtoWindInsu());
        out.WriteDouble(p.getResistivity());
    }
}

void ReadReportEntries(CFrxReader& in, CManufactureReport& r)
{
    // The loop below runs n times, building the entries in a local list.
    const std::size_t n = in.ReadCount(kMinReportEntryBytes);
    if (n == 0)
        return; // the report keeps the list its construction gave it
    // The whole list is built first and then handed to the report in one setWindingDetails call,
    // replacing whatever list it held.
    WindingDetails details;
    for (std::size_t i = 0; i < n; ++i)
    {
        CWindingParameter p;
        p.setWindingName(in.ReadText());
        p.setACCurrent(in.ReadDouble());
        p.setDCCurremt(in.ReadDouble());
        p.setVoltage(in.ReadDouble());
        p.setTurns(in.ReadUInt32());
        p.setTurnsperlayer(in.ReadInt32List());
        p.setInterlayerInsulation(in.ReadDouble());
        p.setNumberoflayers(in.ReadUInt32());
        p.setBuildup(in.ReadDouble());
        p.setLength(in.ReadDouble());
        p.setResistance(in.ReadDouble());
        p.setLoss(in.ReadDouble());
        p.setEndInsulation(in.ReadDouble());
        p.setFoilHeight(in.ReadDouble());
        p.setFoilWidth(in.ReadDouble());
        p.setWireGauge(in.ReadUInt32());
        // The int32 is cast back to the enum as read, matching the WriteInt32 in
        // WriteReportEntries.
        p.setWireStandard(static_cast<STANDARD>(in.ReadInt32()));
        p.setWireType(static_cast<WIRE>(in.ReadInt32()));
        p.setNumberofStrands(in.ReadUInt32());
        p.setInductance(in.ReadDouble());
        p.setWindtoWindInsu(in.ReadDouble());
        p.setResistivity(in.ReadDouble());
        details.push_back(std::move(p));
    }
    r.setWindingDetails(std::move(details));
}

// Five totals; both report kinds write them right after the winding entries.
void WriteReportTotals(CFrxWriter& out, const CManufactureReport& r)
{
    out.WriteDouble(r.getCoreLoss());
    out.WriteDouble(r.getTotalCuLoss());
    out.WriteDouble(r.getTotalBuildUp());
    out.WriteDouble(r.getTotalLength());
    out.WriteDouble(r.getTotalResistance());
}

void ReadReportTotals(CFrxReader& in, CManufactureReport& r)
{
    r.setCoreLoss(in.ReadDouble());
    r.setTotalCuLoss(in.ReadDouble());
    r.setTotalBuildUp(in.ReadDouble());
    r.setTotalLength(in.ReadDouble());
    r.setTotalResistance(in.ReadDouble());
}

// The results both component records carry: a head before the results of
// the kind and a tail after them.
void WriteResultsHead(CFrxWriter& out, const CMagComponent& c)
{
    // The gap and utilisation factor go through accessors and the rest are public fields;
    // ReadResultsHead mirrors each with SetGap, SetUtilFactor or a plain assignment.
    out.WriteDouble(c.GetGap());
    out.WriteDouble(c.ACFluxDensity);
    out.WriteDouble(c.CoreLoss);
    out.WriteDouble(c.GetUtilFactor());
    out.WriteDouble(c.SkinDepth);
    out.WriteDouble(c.TotalCuLoss);
    out.WriteDouble(c.TotalBuildUp);
    out.WriteDouble(c.TotalResistance);
    out.WriteDouble(c.FringingFactor);
    out.WriteDouble(c.ReservedResult1);
}

void ReadResultsHead(CFrxReader& in, CMagComponent& c)
{
    c.SetGap(in.ReadDouble());
    c.ACFluxDensity = in.ReadDouble();
    c.CoreLoss = in.ReadDouble();
    c.SetUtilFactor(in.ReadDouble());
    c.SkinDepth = in.ReadDouble();
    c.TotalCuLoss = in.ReadDouble();
    c.TotalBuildUp = in.ReadDouble();
    c.TotalResistance = in.ReadDouble();
    c.FringingFactor = in.ReadDouble();
    c.ReservedResult1 = in.ReadDouble();
}

// The default-model flag is always written last, so a record always has the current layout's tail.
void WriteResultsTail(CFrxWriter& out, const CMagComponent& c)
{
    out.WriteDouble(c.UtilisationFactor);
    out.WriteDouble(c.ReservedResult2);
    out.WriteDouble(c.MaxB);
    out.WriteBool(c.IsDefaultModel());
}

void ReadResultsTail(CFrxReader& in, CMagComponent& c, int layout)
{
    c.UtilisationFactor = in.ReadDouble();
    c.ReservedResult2 = in.ReadDouble();
    c.MaxB = in.ReadDouble();
    // Only a kLayoutCurrent record carries the flag. For any other layout no byte is consumed and
    // the flag is set false, so the fields after the tail stay in line.
    c.SetDefaultModel(layout == kLayoutCurrent ? in.ReadBool() : false);
}

// Same pattern as ReadWinding: fill a fresh value and return it for SetCore.
CCore ReadCore(CFrxReader& in)
{
    CCore core;
    ReadCoreRecord(in, core);
    return core;
}

CInsulation ReadInsulation(CFrxReader& in)
{
    CInsulation insulation;
    ReadInsulationRecord(in, insulation);
    return insulation;
}

} // namespace

void WriteTransformerComponentRecord(CFrxWriter& out, const CTransformerComponent& c)
{
    out.WriteInt32(c.GetKind());
    out.WriteDouble(c.GetCurrentDensity());
    out.WriteDouble(c.GetVoltageIsolation());
    out.WriteDouble(c.GetFrequency());
    out.WriteBool(c.IsCoreSelected());
    out.WriteDouble(c.GetOperatingFluxDensity());
    out.WriteInt32(c.GetStateWord());
    // Regulation is written here and again after Efficiency. Both copies must stay, because the
    // reader consumes two doubles at these positions and keeps the second.
    out.WriteDouble(c.Regulation);
    out.WriteDouble(c.GetResistivityOfWire());
    WriteCoreRecord(out, c.GetCore());
    WriteInsulationRecord(out, c.GetInsulation());
    WriteWindingRecord(out, c.GetPrimaryWinding());
    // The count is written before the secondaries so ReadWindingList knows how many winding
    // records follow.
    out.WriteCount(c.GetSecondaryWindings().size());
    for (const CWinding& w : c.GetSecondaryWindings())
        WriteWindingRecord(out, w);
    out.WriteInt32(c.GetTransformerStateWord());
    out.WriteDouble(c.GetKadj());
    out.WriteDouble(c.GetStrandFactor());
    out.WriteInt32(c.GetWireType());
    out.WriteInt32(c.GetWireStandard());
    out.WriteText(c.GetName());
    out.WriteText(c.GetLibraryPath());
    out.WriteDouble(c.Power);
    out.WriteDouble(c.Efficiency);
    out.WriteDouble(c.Regulation);
    out.WriteDouble(c.TempRise);
    // The flag is written before BiFiller and before the winding itself. The reader learns from it
    // whether a reset winding record follows; when it is false, no record is written at all.
    out.WriteBool(c.ResetWindingPresent);
    out.WriteBool(c.BiFiller);
    if (c.ResetWindingPresent)
        WriteWindingRecord(out, c.GetResetWinding());
    out.WriteInt32(c.NumSecondaries);
    out.WriteDouble(c.DutyCycle);
    out.WriteDouble(c.ReservedValue1);
    out.WriteInt32(c.ReservedValue2);
    out.WriteInt32(c.WaveformType);
    out.WriteInt32(c.WindingLayoutType);
    out.WriteDouble(c.PrimarytoSecondarySeparation);
    // Layout section: the stacking names, then the two section counts.
    out.WriteInt32(kListPresent);
    // The names use WriteCount and WriteText directly, not WritePresentIntList, because they are
    // strings rather than ints.
    out.WriteCount(c.VerticalOrNosplitLayoutStack.size());
    for (const std::string& name : c.VerticalOrNosplitLayoutStack)
        out.WriteText(name);
    WritePresentIntList(out, c.NumberofVerticalSecondarySections);
    WritePresentIntList(out, c.NumberofVerticalPrimarySections);
    // Transformer results are the shared head, then the two achieved values only a transformer
    // has, then the shared tail.
    WriteResultsHead(out, c);
    out.WriteDouble(c.AchievedEfficiency);
    out.WriteDouble(c.AchievedRegulation);
    WriteResultsTail(out, c);
}

void ReadTransformerComponentRecord(CFrxReader& in, CTransformerComponent& c, int layout)
{
    c.SetKind(in.ReadInt32());
    c.SetCurrentDensity(in.ReadDouble());
    c.SetVoltageIsolation(in.ReadDouble());
    c.SetFrequency(in.ReadDouble());
    c.SetCoreSelected(in.ReadBool());
    c.SetOperatingFluxDensity(in.ReadDouble());
    c.SetStateWord(in.ReadInt32());
    c.Regulation = in.ReadDouble();
    c.SetResistivityOfWire(in.ReadDouble());
    // SetCore derives the shape codes from the family name.
    c.SetCore(ReadCore(in));
    c.SetInsulation(ReadInsulation(in));
    // GetPrimaryWinding returns a reference here, so the freshly read winding is assigned into the
    // component in place.
    c.GetPrimaryWinding() = ReadWinding(in);
    c.GetSecondaryWindings() = ReadWindingList(in);
    c.SetTransformerStateWord(in.ReadInt32());
    c.SetKadj(in.ReadDouble());
    c.SetStrandFactor(in.ReadDouble());
    c.SetWireType(static_cast<WIRE>(in.ReadInt32()));
    c.SetWireStandard(static_cast<STANDARD>(in.ReadInt32()));
    c.SetName(in.ReadText());
    c.SetLibraryPath(in.ReadText());
    c.Power = in.ReadDouble();
    c.Efficiency = in.ReadDouble();
    c.Regulation = in.ReadDouble(); // the second copy wins
    c.TempRise = in.ReadDouble();
    c.ResetWindingPresent = in.ReadBool();
    c.BiFiller = in.ReadBool();
    // The reset winding is read only when the flag just read says the writer wrote one.
    if (c.ResetWindingPresent)
        c.SetResetWinding(ReadWinding(in));
    c.NumSecondaries = in.ReadInt32();
    c.DutyCycle = in.ReadDouble();
    c.ReservedValue1 = in.ReadDouble();
    c.ReservedValue2 = in.ReadInt32();
    c.WaveformType = static_cast<WAVEFORMTYPE>(in.ReadInt32());
    c.WindingLayoutType = static_cast<LAYOUTTYPE>(in.ReadInt32());
    c.PrimarytoSecondarySeparation = in.ReadDouble();
    // Presence word for the layout section. When it is 0, the stacking names and both section
    // lists keep the values the component already had. When it is nonzero, the names are replaced
    // and each section list is cleared, then filled only if its own presence word is nonzero. For
    // example, the words 1, a count of 2 names, 0, then 1 with a list leave the secondary sections
    // empty and the primary sections read.
    if (in.ReadInt32() != 0)
    {
        // The names count is read with a minimum of 1 byte per name.
        const std::size_t n = in.ReadCount(1);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < n; ++i)
            names.push_back(in.ReadText());
        c.VerticalOrNosplitLayoutStack = std::move(names);
        c.NumberofVerticalSecondarySections.clear();
        if (in.ReadInt32() != 0)
            c.NumberofVerticalSecondarySections = in.ReadInt32List();
        c.NumberofVerticalPrimarySections.clear();
        if (in.ReadInt32() != 0)
            c.NumberofVerticalPrimarySections = in.ReadInt32List();
    }
    // The same three-part order as the writer: shared head, AchievedEfficiency and
    // AchievedRegulation, then the tail chosen by layout.
    ReadResultsHead(in, c);
    c.AchievedEfficiency = in.ReadDouble();
    c.AchievedRegulation = in.ReadDouble();
    ReadResultsTail(in, c, layout);
}

// The inductor record has its own field order, unlike the transformer's. The efficiency and the
// number of secondaries are written, but the reader reads past them.
void WriteInductorComponentRecord(CFrxWriter& out, const CInductorComponent& c)
{
    out.WriteDouble(c.ACCurrent);
    out.WriteDouble(c.BobbinThickness);
    out.WriteInt32(c.GetKind());
    out.WriteBool(c.IsCoreSelected());
    out.WriteDouble(c.GetCurrentDensity());
    out.WriteDouble(c.DCCurrent);
    out.WriteDouble(c.GetEfficiency());
    out.WriteDouble(c.GetVoltageIsolation());
    out.WriteInt32(c.GetWireType());
    out.WriteDouble(c.GetFrequency());
    out.WriteDouble(c.Inductance);
    out.WriteDouble(c.GetKadj());
    out.WriteText(c.GetName());
    out.WriteText(c.GetLibraryPath());
    out.WriteInt32(c.NoParallelCores);
    out.WriteInt32(c.GetNumSecondaries());
    out.WriteDouble(c.GetOperatingFluxDensity());
    out.WriteDouble(c.IsolationValue);
    out.WriteInt32(c.GetStateWord());
    out.WriteDouble(c.GetResistivityOfWire());
    out.WriteInt32(c.GetWireStandard());
    out.WriteDouble(c.GetStrandFactor());
    WriteCoreRecord(out, c.GetCore());
    WriteInsulationRecord(out, c.GetInsulation());
    out.WriteCount(c.Windings.size());
    for (const CWinding& w : c.Windings)
        WriteWindingRecord(out, w);
    out.WriteDouble(c.GetWidth());
    WriteResultsHead(out, c);
    out.WriteDouble(c.TempRise);
    WriteResultsTail(out, c);
}

void ReadInductorComponentRecord(CFrxReader& in, CInductorComponent& c, int layout)
{
    c.ACCurrent = in.ReadDouble();
    c.BobbinThickness = in.ReadDouble();
    c.SetKind(in.ReadInt32());
    c.SetCoreSelected(in.ReadInt32() == 1);
    c.SetCurrentDensity(in.ReadDouble());
    c.DCCurrent = in.ReadDouble();
    in.ReadDouble(); // the efficiency, always 1 for an inductor
    c.SetVoltageIsolation(in.ReadDouble());
    c.SetWireType(static_cast<WIRE>(in.ReadInt32()));
    c.SetFrequency(in.ReadDouble());
    c.Inductance = in.ReadDouble();
    c.SetKadj(in.ReadDouble());
    c.SetName(in.ReadText());
    c.SetLibraryPath(in.ReadText());
    c.NoParallelCores = in.ReadInt32();
    in.ReadInt32(); // the number of secondaries, always 0 for an inductor
    c.SetOperatingFluxDensity(in.ReadDouble());
    c.IsolationValue = in.ReadDouble();
    c.SetStateWord(in.ReadInt32());
    c.SetResistivityOfWire(in.ReadDouble());
    c.SetWireStandard(static_cast<STANDARD>(in.ReadInt32()));
    c.SetStrandFactor(in.ReadDouble());
    c.SetCore(ReadCore(in));
    c.SetInsulation(ReadInsulation(in));
    // The list read here replaces the inductor's windings as a whole.
    c.Windings = ReadWindingList(in);
    c.SetWidth(in.ReadDouble());
    ReadResultsHead(in, c);
    // For an inductor, TempRise sits between the shared head and tail, where a transformer has its
    // two achieved values.
    c.TempRise = in.ReadDouble();
    ReadResultsTail(in, c, layout);
}

// Power sits between the head and the entries, and the transformer-only values follow the totals.
// ReadTransformerReportRecord keeps this order.
void WriteTransformerReportRecord(CFrxWriter& out, const CTransformerManufactureReport& r)
{
    WriteReportHead(out, r);
    out.WriteDouble(r.getPower());
    WriteReportEntries(out, r);
    WriteReportTotals(out, r);
    out.WriteDouble(r.getEff());
    out.WriteDouble(r.getTempRise());
    out.WriteDouble(r.getRegulation());
    out.WriteDouble(r.getUtilisationFactor());
    out.WriteUInt32(r.getNoParallelCores());
    out.WriteUInt32(r.getDesignStatus());
}

void ReadTransformerReportRecord(CFrxReader& in, CTransformerManufactureReport& r)
{
    ReadReportHead(in, r);
    r.setPower(in.ReadDouble());
    ReadReportEntries(in, r);
    ReadReportTotals(in, r);
    r.setEff(in.ReadDouble());
    r.setTempRise(in.ReadDouble());
    r.setRegulation(in.ReadDouble());
    r.setUtilisationFactor(in.ReadDouble());
    r.setNoParallelCores(in.ReadUInt32());
    r.setDesignStatus(in.ReadUInt32());
}

// No power field; TempRise comes last here, whereas the transformer report writes it before
// Regulation.
void WriteInductorReportRecord(CFrxWriter& out, const InductorManufactureReport& r)
{
    WriteReportHead(out, r);
    WriteReportEntries(out, r);
    WriteReportTotals(out, r);
    out.WriteDouble(r.getUtilisationFactor());
    out.WriteUInt32(r.getNoParallelCores());
    out.WriteUInt32(r.getDesignStatus());
    out.WriteDouble(r.getTempRise());
}

void ReadInductorReportRecord(CFrxReader& in, InductorManufactureReport& r)
{
    ReadReportHead(in, r);
    ReadReportEntries(in, r);
    ReadReportTotals(in, r);
    r.setUtilisationFactor(in.ReadDouble());
    r.setNoParallelCores(in.ReadUInt32());
    r.setDesignStatus(in.ReadUInt32());
    r.setTempRise(in.ReadDouble());
}

} // namespace toroxa
