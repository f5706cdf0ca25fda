#include "results/grid/ResultsGridModel.h"

#include "catalogue/DoubleEx.h"
#include "catalogue/RecordCache.h"
#include "catalogue/TextCompare.h"
#include "framework/Messages.h"
#include "model/DesignTypes.h"
#include "model/InductorComponent.h"
#include "model/NoGap.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"

#include <algorithm>
#include <string>

namespace toroxa
{
namespace
{

constexpr const char* kMessageModule = "DUZUVER";
constexpr unsigned long kMessageDoesNotFit = 1104;
constexpr unsigned long kMessageSkinDepth = 1105;
constexpr unsigned long kMessageNoWire = 1111;

std::string Txt(double value)
{
    return CZtDoubleEx(value, 5).FormatText();
}

std::shared_ptr<const std::vector<std::string>> GaugeChoices(STANDARD standard)
{
    auto choices = std::make_shared<std::vector<std::string>>();
    const char* type = standard == SWG ? "SWG" : "AWG";
    for (const CWire& w : *CachedWires())
        if (EqualsIgnoringCase(w.GetWireType(), type))
            choices->push_back(std::to_string(w.GetGauge()));
    return choices;
}

std::shared_ptr<const std::vector<std::string>> InsulationChoices()
{
    auto choices = std::make_shared<std::vector<std::string>>();
    for (const CInsulation& i : *CachedInsulations())
        choices->push_back(i.GetMaterialName());
    return choices;
}

std::string WireStandardName(STANDARD standard)
{
    switch (standard)
    {
    case AWG:
        return "AWG";
    case SWG:
        return "SWG";
    default:
        return "None";
    }
}

/// True for a transformer with a reset winding.
bool HasResetWinding(const CMagComponent& component)
{
    const CTransformerComponent* transformer = AsTransformer(&component);
    return transformer && transformer->ResetWindingPresent;
}

const SResultsCell& EmptyCell()
{
    static const SResultsCell empty;
    return empty;
}

} // namespace

std::uint16_t EditFlagOf(ResultField field)
{
    switch (field)
    {
    case ResultField::OperatingFluxDensity:
        return 0x1;
    case ResultField::CurrentDensity:
        return 0x2;
    case ResultField::WireGauge:
        return 0x4;
    case ResultField::InsulationMaterial:
        return 0x8;
    case ResultField::EndInsulation:
        return 0x10;
    case ResultField::InterlayerInsulation:
        return 0x20;
    case ResultField::Gap:
        return 0x40;
    case ResultField::Strands:
        return 0x80;
    case ResultField::Separation:
        return 0x800;
    case ResultField::None:
        break;
    }
    return 0;
}

std::string CResultsGridModel::JoinInts(const std::vector<int>& values, const std::string& family)
{
    if (values.empty())
        return "0";
    const bool all = EqualsIgnoringCase(family, "Toroid");
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
        {
            if (!all)
                break;
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

const SResultsCell& CResultsGridModel::Cell(int row, int col) const
{
    if (row < 0 || col < 0 || row > m_rows || col > m_cols)
        return EmptyCell();
    return m_cells[static_cast<std::size_t>(row * (m_cols + 1) + col)];
}

SResultsCell& CResultsGridModel::At(int row, int col)
{
    return m_cells[static_cast<std::size_t>(row * (m_cols + 1) + col)];
}

void CResultsGridModel::Write(int row, int col, std::string text, CellControl control, std::optional<double> number)
{
    if (row < 0 || col < 0 || row > m_rows || col > m_cols)
        return;
    SResultsCell& cell = At(row, col);
    cell.text = std::move(text);
    cell.number = number;
    cell.control = control;
    if (control != CellControl::Choice)
        cell.choices.reset();
}

void CResultsGridModel::WriteTxt(int row, int col, double value, CellControl control)
{
    Write(row, col, Txt(value), control, value);
}

void CResultsGridModel::WriteNum(int row, int col, double value, CellControl control)
{
    Write(row, col, FormatGeneral(value), control, value);
}

void CResultsGridModel::WriteInt(int row, int col, long value, CellControl control)
{
    Write(row, col, std::to_string(value), control, static_cast<double>(value));
}

void CResultsGridModel::NotApplicable(int row, int col)
{
    Write(row, col, std::string(), CellControl::Static);
    if (row >= 0 && col >= 0 && row <= m_rows && col <= m_cols)
        At(row, col).grey = true;
}

void CResultsGridModel::Cover(int top, int left, int bottom, int right)
{
    if (top < 0 || left < 0 || bottom > m_rows || right > m_cols)
        return;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            At(r, c).covered = r != top || c != left;
    At(top, left).rowSpan = bottom - top + 1;
    At(top, left).colSpan = right - left + 1;
}

void CResultsGridModel::StyleLabels(int top, int left, int bottom, int right)
{
    for (int r = top; r <= bottom && r <= m_rows; ++r)
        for (int c = left; c <= right && c <= m_cols; ++c)
        {
            SResultsCell& cell = At(r, c);
            cell.bold = true;
            cell.grey = true;
            cell.readOnly = true;
        }
}

void CResultsGridModel::MarkInput(int row, int col, ResultField field, int winding)
{
    if (row < 0 || col < 0 || row > m_rows || col > m_cols)
        return;
    At(row, col).field = field;
    At(row, col).winding = winding;
}

SFitRange CResultsGridModel::FitRange() const
{
    if (!m_pComponent || m_rows == 0)
        return {};
    const bool reset = HasResetWinding(*m_pComponent);
    const int w = std::max(0, m_pComponent->GetNumSecondaries()) + (reset ? 1 : 0);
    const bool forwardWithReset = reset && m_pComponent->GetKind() == kForwardSingleSwitch;
    return {forwardWithReset ? w + 21 : w + 22, w + 6};
}

bool CResultsGridModel::BuildResultsGrid(IResultsDocument& document)
{
    if (!document.HasDesign(m_nDesignIndex))
        return false;
    const bool built = BuildResultsGrid(*document.GetComponent(m_nDesignIndex), *document.GetReport(m_nDesignIndex),
                                        document.IsCatalogueConnected(), document.GetDesignTypeName());
    for (const std::string& line : m_outputLines)
        document.OutputError(line);
    return built;
}

bool CResultsGridModel::BuildResultsGrid(const CMagComponent& component, const CManufactureReport& report,
                                         bool connected, const std::string& designTypeName)
{
    // 1. Working copies.
    component.Clone(m_pComponent);
    report.clone(m_pReport);
    m_pComponent->Clone(m_pEditComponent);
    m_pReport->clone(m_pEditReport);
    m_nEditFlags = 0; // the fresh edit copy holds no edits

    // 2.-4. Help topic, choice lists and size.
    const int kind = m_pComponent->GetKind();
    m_helpContext = kind >= 0 && kind <= 4 ? 108 + kind : 0;
    m_connected = connected;
    m_gaugeChoices = GaugeChoices(m_pComponent->GetWireStandard());
    m_insulationChoices = InsulationChoices();
    m_outputLines.clear();
    m_s = m_pComponent->GetNumSecondaries();
    if (m_s < 0)
        m_s = 0;
    const bool reset = HasResetWinding(*m_pComponent);
    m_t = reset ? m_s + 1 : m_s;
    m_rows = m_s + 22;
    m_cols = m_t + 6;
    m_cells.assign(static_cast<std::size_t>((m_rows + 1) * (m_cols + 1)), SResultsCell{});

    // 5.-7. Input side, core details and flux-density rows.
    BuildInputSide(designTypeName);
    BuildCoreDetails();

    // 8. Winding labels.
    Write(0, kColWindingLabel, "Output Parameters", CellControl::Default);
    Cover(0, kColWindingLabel, 0, m_t + 6);
    BuildWindingLabels();

    // 9.-11. Winding columns.
    m_nFirstWindingCol = kColFirstWinding;
    m_nLastWindingCol = m_t + 4;
    m_nResetWindingCol = reset ? m_t + 4 : 0;
    BuildWindingColumns();
    StyleLabels(1, kColFirstWinding, 1, m_t + 4);

    // 12.-13. Calculated values, then the second flux-density pass.
    BuildCalculatedValues();
    AddFluxDensityRows(m_t, false);
    return true;
}

void CResultsGridModel::BuildInputSide(const std::string& designTypeName)
{
    WriteLabel(0, kColInputLabel, "Input Parameters");
    Cover(0, kColInputLabel, 0, kColInputValue);
    WriteLabel(1, kColInputLabel, "Electrical Specifications");
    Cover(1, kColInputLabel, 1, kColInputValue);
    const std::string status = m_pReport->getDesignStatus() == 0 ? "Success" : "Error";
    Visit(
        *m_pComponent,
        [&](const CTransformerComponent& t) { BuildTransformerInputs(t, designTypeName, status); },
        [&](const CInductorComponent& l) { BuildInductorInputs(l, designTypeName, status); });
}

void CResultsGridModel::BuildTransformerInputs(const CTransformerComponent& t,
                                               const std::string& designTypeName, const std::string& status)
{
    const int s = m_s;
    WriteLabel(2, kColInputLabel, "Primary Voltage (V)");
    WriteTxt(2, kColInputValue, t.GetPrimaryWinding().specifiedVoltage);
    const auto& secondaries = t.GetSecondaryWindings();
    for (int i = 1; i <= s; ++i)
    {
        WriteLabel(i + 2, kColInputLabel, "Secondary Voltage " + std::to_string(i) + " (V)");
        if (static_cast<std::size_t>(i) <= secondaries.size())
            WriteTxt(i + 2, kColInputValue, secondaries[static_cast<std::size_t>(i - 1)].specifiedVoltage);
    }
    WriteLabel(s + 3, kColInputLabel, "Power (Watts)");
    WriteTxt(s + 3, kColInputValue, t.Power);
    WriteLabel(s + 4, kColInputLabel, "Frequency (Hz.)");
    WriteTxt(s + 4, kColInputValue, t.GetFrequency());
    WriteLabel(s + 5, kColInputLabel, "Efficiency (%)");
    WriteTxt(s + 5, kColInputValue, t.GetEfficiency());
    if (t.GetKind() == kPowerTransformer)
    {
        WriteLabel(s + 6, kColInputLabel, "Regulation (%)");
        WriteTxt(s + 6, kColInputValue, t.Regulation);
    }
    else
    {
        WriteLabel(s + 6, kColInputLabel, "Duty Cycle (%)");
        WriteTxt(s + 6, kColInputValue, t.DutyCycle);
    }
    WriteLabel(s + 7, kColInputLabel, "Component Type");
    Write(s + 7, kColInputValue, designTypeName, CellControl::Static);
    WriteLabel(s + 9, kColInputLabel, "Design Status");
    Write(s + 9, kColInputValue, status, CellControl::Static);
    StyleLabels(1, kColInputLabel, s + 7, kColInputLabel);
    StyleLabels(s + 9, kColInputLabel, s + 9, kColInputLabel);
}

void CResultsGridModel::BuildInductorInputs(const CInductorComponent& l, const std::string& designTypeName,
                                            const std::string& status)
{
    WriteLabel(2, kColInputLabel, "Inductance (H)");
    WriteNum(2, kColInputValue, l.Inductance, CellControl::Default);
    WriteLabel(3, kColInputLabel, "AC Current (A)");
    WriteTxt(3, kColInputValue, l.ACCurrent, CellControl::Default);
    WriteLabel(4, kColInputLabel, "DC Current (A)");
    WriteTxt(4, kColInputValue, l.DCCurrent);
    WriteLabel(5, kColInputLabel, "Component Type");
    Write(5, kColInputValue, designTypeName, CellControl::Static);
    WriteLabel(6, kColInputLabel, "Frequency (Hz.)");
    WriteTxt(6, kColInputValue, l.GetFrequency());
    WriteLabel(9, kColInputLabel, "Design Status");
    Write(9, kColInputValue, status, CellControl::Static);
    StyleLabels(1, kColInputLabel, 6, kColInputLabel);
    StyleLabels(9, kColInputLabel, 9, kColInputLabel);
}

void CResultsGridModel::BuildCoreDetails()
{
    const CMagComponent& c = *m_pComponent;
    const CCore& core = c.GetCore();
    const int s = m_s;
    const int kind = c.GetKind();
    WriteLabel(s + 11, kColInputLabel, "Core Details");
    Cover(s + 11, kColInputLabel, s + 11, kColInputValue);
    WriteLabel(s + 12, kColInputLabel, "Vendor Name");
    Write(s + 12, kColInputValue, core.GetManufacturer(), CellControl::Static);
    WriteLabel(s + 13, kColInputLabel, "Part Number");
    Write(s + 13, kColInputValue, core.geometry.GetManufacturerPartNumber(), CellControl::Static);
    WriteLabel(s + 14, kColInputLabel, "Core Type");
    Write(s + 14, kColInputValue, core.GetFamilyName(), CellControl::Static);
    WriteLabel(s + 15, kColInputLabel, "Core Material");
    Write(s + 15, kColInputValue, core.GetMaterial().GetName(), CellControl::Static);
    WriteLabel(s + 16, kColInputLabel, "Bobbin Part Number");
    Write(s + 16, kColInputValue, core.bobbin.GetBobbinPartNumber(), CellControl::Static);

    if (kind == kFlybackTransformer || kind == kDcInductor)
    {
        WriteLabel(s + 17, kColInputLabel, "GAP* (mm)");
        WriteTxt(s + 17, kColInputValue, IsNoGap(c.GetGap()) ? 0.0 : c.GetGap(), InputControl());
        MarkInput(s + 17, kColInputValue, ResultField::Gap);
    }
    else
    {
        WriteLabel(s + 17, kColInputLabel, "GAP (mm)");
        NotApplicable(s + 17, kColInputValue);
    }
    if (const CTransformerComponent* t = AsTransformer(&c))
    {
        WriteLabel(s + 18, kColInputLabel, "Voltage Isolation (mm)*");
        WriteTxt(s + 18, kColInputValue, t->PrimarytoSecondarySeparation, InputControl());
        MarkInput(s + 18, kColInputValue, ResultField::Separation);
    }
    else
    {
        WriteLabel(s + 18, kColInputLabel, "Voltage Isolation (mm)");
        NotApplicable(s + 18, kColInputValue);
    }
    StyleLabels(s + 11, kColInputLabel, s + 18, kColInputLabel);

    WriteLabel(s + 19, kColInputLabel, "Operating B (Tesla)*");
    WriteLabel(s + 20, kColInputLabel, "Current Density (A/mm2)*");
    WriteLabel(s + 21, kColInputLabel, "Insulation Material*");
    WriteLabel(s + 22, kColInputLabel, "Wire Type");
    AddFluxDensityRows(s, true);
    StyleLabels(s + 19, kColInputLabel, s + 22, kColInputLabel);

    WriteTxt(s + 20, kColInputValue, c.GetCurrentDensity(), InputControl());
    MarkInput(s + 20, kColInputValue, ResultField::CurrentDensity);
    const std::string& material = c.GetInsulation().GetMaterialName();
    if (m_connected)
    {
        Write(s + 21, kColInputValue, material, CellControl::Choice);
        At(s + 21, kColInputValue).choices = m_insulationChoices;
    }
    else
    {
        Write(s + 21, kColInputValue, material, CellControl::Static);
    }
    MarkInput(s + 21, kColInputValue, ResultField::InsulationMaterial);
    if (c.GetWireType() == FOIL)
        NotApplicable(s + 22, kColInputValue);
    else
        Write(s + 22, kColInputValue, WireStandardName(c.GetWireStandard()), CellControl::Static);
}

void CResultsGridModel::AddFluxDensityRows(int nBase, bool bFirstPass)
{
    if (!m_pComponent)
        return;
    const CMagComponent& c = *m_pComponent;
    const int kind = c.GetKind();
    if (kind < 0 || kind > 4)
        return;
    const int labelCol = nBase + 5;
    const int valueCol = nBase + 6;
    const std::string ofdLabel = m_connected ? "Operating Flux Density (Tesla)*" : "Operating Flux Density (Tesla)";
    const auto writeOfd = [&](int row, int lc, int vc) {
        WriteLabel(row, lc, ofdLabel);
        WriteNum(row, vc, c.GetOperatingFluxDensity(), InputControl());
        MarkInput(row, vc, ResultField::OperatingFluxDensity);
    };
    // Labels in the calculated-value columns are bold labels shown static.
    const auto calcLabel = [&](int row, const std::string& text) {
        Write(row, labelCol, text, CellControl::Static);
        StyleLabels(row, labelCol, row, labelCol);
    };
    const auto calcEmpty = [&](int row) {
        Write(row, labelCol, std::string(), CellControl::Static);
        Write(row, valueCol, std::string(), CellControl::Static);
    };

    switch (kind)
    {
    case kPowerTransformer:
        writeOfd(nBase + 19, kColInputLabel, kColInputValue);
        calcEmpty(9);
        calcEmpty(10);
        break;
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        if (bFirstPass)
        {
            writeOfd(nBase + 19, kColInputLabel, kColInputValue);
        }
        else
        {
            calcLabel(9, "AC Flux Density (Tesla)");
            WriteTxt(9, valueCol, c.ACFluxDensity);
            calcEmpty(10);
        }
        break;
    case kFlybackTransformer:
        WriteLabel(nBase + 19, kColInputLabel, "Maximum Flux Density (Tesla)");
        WriteTxt(nBase + 19, kColInputValue, c.MaxB);
        calcLabel(9, "Fringing Coefficient");
        WriteTxt(9, valueCol, c.FringingFactor);
        calcLabel(10, ofdLabel);
        writeOfd(10, labelCol, valueCol);
        calcLabel(11, "AC Flux Density (Tesla)");
        NotApplicable(11, valueCol);
        break;
    default: // the DC inductor
        WriteLabel(nBase + 19, kColInputLabel, "Maximum Flux Density (Tesla)");
        WriteTxt(nBase + 19, kColInputValue, c.MaxB);
        calcLabel(8, ofdLabel);
        writeOfd(8, labelCol, valueCol);
        calcLabel(9, "AC Flux Density (Tesla)");
        WriteTxt(9, valueCol, c.ACFluxDensity);
        break;
    }
}

void CResultsGridModel::BuildWindingLabels()
{
    const CMagComponent& c = *m_pComponent;
    const int kind = c.GetKind();
    const bool foil = c.GetWireType() == FOIL;
    const int col = kColWindingLabel;
    WriteLabel(1, col, "Winding Parameters");
    Cover(1, col, 1, m_t + 4);
    WriteLabel(2, col, "Winding Name");
    WriteLabel(3, col, "Peak Current (A)");
    WriteLabel(4, col, "RMS Current (A)");
    WriteLabel(5, col, "No. of Turns");
    WriteLabel(6, col,
               kind == kPowerTransformer ? "Magnetizing Inductance (H)"
               : kind == kDcInductor     ? "Inductance (H)"
                                         : "Min. Inductance (H)");
    WriteLabel(7, col, foil ? "Wire Gauge" : "Wire Gauge*");
    WriteLabel(8, col, "Turns/Layer");
    WriteLabel(9, col, "No of layer");
    WriteLabel(10, col, "Inter layer Insulation (mm)*");
    WriteLabel(11, col, "End Insulation (mm)*");
    WriteLabel(12, col, "Winding Buildup (mm)");
    WriteLabel(13, col, "Winding resistance (Ohm)");
    WriteLabel(14, col, "Copper Loss (Watts)");
    if (kind != kDcInductor)
        WriteLabel(15, col, "Leakage Inductance (H)");
    WriteLabel(16, col, "Voltage Drop (V)");
    WriteLabel(18, col, "");
    WriteLabel(19, col, c.GetWireType() == MULTISTRAND ? "No. Of Strands*" : "No. Of Strands");
    WriteLabel(20, col, "Foil Thickness (mm)");
    WriteLabel(21, col, "Foil Width (mm)");
    StyleLabels(1, col, 22, col);
}

void CResultsGridModel::ReportWindingFlags(const CWinding& w, const std::string& name, bool& fitReported)
{
    const auto flags = static_cast<std::uint32_t>(w.flags);
    if (flags == 0)
        return;
    std::string line;
    int result = -1;
    if ((flags & kFlagDoesNotFit) != 0 && !fitReported)
    {
        result = vmGetMessageText(line, kMessageModule, kMessageDoesNotFit, name);
        fitReported = AsTransformer(m_pComponent.get()) != nullptr;
    }
    else if ((flags & kFlagSkinDepthExceeded) != 0)
    {
        result = vmGetMessageText(line, kMessageModule, kMessageSkinDepth, m_pComponent->SkinDepth, name);
    }
    else if ((flags & kFlagNoWireLargeEnough) != 0)
    {
        result = vmGetMessageText(line, kMessageModule, kMessageNoWire, name);
    }
    if (result == 0)
        m_outputLines.push_back(line);
}

void CResultsGridModel::BuildWindingColumn(const CWinding& w, int col, int winding, const std::string& name)
{
    const CMagComponent& c = *m_pComponent;
    const int kind = c.GetKind();
    const bool inductor = kind == kDcInductor;
    const bool primary = winding == 0;
    const bool isReset = m_nResetWindingCol != 0 && col == m_nResetWindingCol;
    const WIRE wire = c.GetWireType();

    Write(2, col, name, CellControl::Static);
    if (inductor)
        WriteNum(3, col, w.GetACCurrent());
    else if (kind == kPowerTransformer || isReset)
        NotApplicable(3, col);
    else
        WriteNum(3, col, w.GetACCurrent());
    WriteNum(4, col, w.GetDCCurrent());
    WriteInt(5, col, w.GetTurns());
    if (const CInductorComponent* l = inductor ? AsInductor(&c) : nullptr)
        WriteNum(6, col, l->Inductance);
    else if (primary)
        WriteNum(6, col, w.GetInductance());
    else
        NotApplicable(6, col);
    if (wire == FOIL)
    {
        NotApplicable(7, col);
    }
    else if (m_connected)
    {
        WriteInt(7, col, w.GetWire().GetGauge(), CellControl::Choice);
        At(7, col).choices = m_gaugeChoices;
    }
    else
    {
        WriteInt(7, col, w.GetWire().GetGauge());
    }
    MarkInput(7, col, ResultField::WireGauge, winding);
    Write(8, col, JoinInts(w.GetTurnsPerLayer(), c.GetCore().GetFamilyName()), CellControl::Static);
    WriteNum(9, col, w.GetNumberOfLayers());
    WriteNum(10, col, w.GetInterlayerInsulation(), InputControl());
    MarkInput(10, col, ResultField::InterlayerInsulation, winding);
    WriteNum(11, col, w.endInsulation, InputControl());
    MarkInput(11, col, ResultField::EndInsulation, winding);
    WriteNum(12, col, w.GetBuildup());
    WriteNum(13, col, w.GetWindingResistance());
    WriteNum(14, col, w.GetLoss());
    if (inductor)
        Write(15, col, std::string(), CellControl::Static);
    else if (primary)
        WriteNum(15, col, w.GetLeakageInductance());
    else
        NotApplicable(15, col);
    WriteNum(16, col, w.GetVoltage());
    Write(18, col, std::string(), CellControl::Static);
    switch (wire)
    {
    case FOIL:
        NotApplicable(19, col);
        WriteNum(20, col, w.GetWire().GetFoilHeight());
        WriteNum(21, col, w.GetWire().GetFoilWidth());
        break;
    case MULTISTRAND:
        WriteInt(19, col, w.GetWire().GetStrands(), InputControl());
        MarkInput(19, col, ResultField::Strands, winding);
        NotApplicable(20, col);
        NotApplicable(21, col);
        break;
    default:
        Write(19, col, "1", CellControl::Static, 1.0);
        NotApplicable(20, col);
        NotApplicable(21, col);
        break;
    }
}

void CResultsGridModel::BuildWindingColumns()
{
    Visit(
        *m_pComponent, [&](const CTransformerComponent& t) { BuildTransformerWindingColumns(t); },
        [&](const CInductorComponent& l) { BuildInductorWindingColumn(l); });
}

void CResultsGridModel::BuildTransformerWindingColumns(const CTransformerComponent& t)
{
    bool fitReported = false;
    ReportWindingFlags(t.GetPrimaryWinding(), "P0", fitReported);
    BuildWindingColumn(t.GetPrimaryWinding(), kColFirstWinding, 0, "P0");
    const auto& secondaries = t.GetSecondaryWindings();
    for (std::size_t i = 0; i < secondaries.size(); ++i)
    {
        const int col = kColFirstWinding + 1 + static_cast<int>(i);
        if (col > m_nLastWindingCol - (m_nResetWindingCol != 0 ? 1 : 0))
            break; // more secondaries listed than counted: no column for them
        const std::string name = "S" + std::to_string(i);
        ReportWindingFlags(secondaries[i], name, fitReported);
        BuildWindingColumn(secondaries[i], col, static_cast<int>(i) + 1, name);
    }
    if (m_nResetWindingCol != 0)
    {
        ReportWindingFlags(t.GetResetWinding(), "RESET", fitReported);
        BuildWindingColumn(t.GetResetWinding(), m_nResetWindingCol, m_s + 1, "RESET");
    }
    if (secondaries.empty())
    {
        for (int col = kColFirstWinding; col <= m_t + 4; ++col)
        {
            const std::string name =
                col == kColFirstWinding ? "P0" : "S" + std::to_string(col - kColFirstWinding - 1);
            Write(2, col, name, CellControl::Static);
            for (int row = 3; row <= 21; ++row)
                Write(row, col, std::string(), CellControl::Static);
        }
    }
}

void CResultsGridModel::BuildInductorWindingColumn(const CInductorComponent& l)
{
    bool fitReported = false;
    if (l.Windings.empty())
    {
        Write(2, kColFirstWinding, std::string(), CellControl::Static);
        for (int row = 3; row <= 21; ++row)
            Write(row, kColFirstWinding, std::string(), CellControl::Static);
        return;
    }
    ReportWindingFlags(l.Windings.front(), "Winding0", fitReported);
    BuildWindingColumn(l.Windings.front(), kColFirstWinding, 0, "Winding0");
}

void CResultsGridModel::BuildCalculatedValues()
{
    const CMagComponent& c = *m_pComponent;
    const int lc = m_t + 5;
    const int vc = m_t + 6;
    WriteLabel(1, lc, "Calculated Values");
    Cover(1, lc, 1, vc);
    WriteLabel(2, lc, "Core Loss (Watts)");
    WriteTxt(2, vc, c.CoreLoss);
    if (c.GetKind() == kDcInductor)
    {
        WriteLabel(3, lc, "Window Occupied (%)");
        WriteNum(3, vc, c.UtilisationFactor);
        WriteLabel(4, lc, "Temperature Rise (C)");
        WriteTxt(4, vc, c.TempRise);
        WriteLabel(5, lc, "Total Buildup (mm)");
        WriteTxt(5, vc, c.TotalBuildUp);
        WriteLabel(6, lc, "Total Copper Loss (Watts)");
        WriteTxt(6, vc, c.TotalCuLoss);
        WriteLabel(7, lc, "Fringing Coefficient");
        WriteTxt(7, vc, c.FringingFactor);
        StyleLabels(1, lc, 7, lc);
        // The inductance and AC current of the input side end static too.
        At(2, kColInputValue).control = CellControl::Static;
        At(3, kColInputValue).control = CellControl::Static;
        return;
    }
    WriteLabel(3, lc, "Achieved Efficiency (%)");
    WriteTxt(3, vc, c.AchievedEfficiency);
    WriteLabel(4, lc, "Achieved Regulation (%)");
    if (c.GetKind() == kPowerTransformer)
        WriteTxt(4, vc, c.AchievedRegulation);
    else
        NotApplicable(4, vc);
    WriteLabel(5, lc, "Window Occupied (%)");
    WriteNum(5, vc, c.UtilisationFactor);
    WriteLabel(6, lc, "Temperature Rise (C)");
    WriteTxt(6, vc, c.TempRise);
    WriteLabel(7, lc, "Total Buildup (mm)");
    WriteTxt(7, vc, c.TotalBuildUp);
    WriteLabel(8, lc, "Total Copper Loss (Watts)");
    WriteTxt(8, vc, c.TotalCuLoss);
    StyleLabels(1, lc, 8, lc);
}

void CResultsGridModel::CopyTransformerReport(const CManufactureReport& report, bool toShownCopy)
{
    CMagComponent* target = toShownCopy ? m_pComponent.get() : m_pEditComponent.get();
    if (target)
        ApplyReport(report, *target, ReportTransferMode::ResultsCopy);
}

void CResultsGridModel::CopyInductorReport(const CManufactureReport& report, bool toShownCopy)
{
    CopyTransformerReport(report, toShownCopy);
}

} // namespace toroxa
