#include "results/grid/ResultsGridModel.h"

#include "catalogue/StorableText.h"
#include "model/DesignKinds.h"
#include "model/DesignTypes.h"
#include "model/FullLoadInductance.h"
#include "model/InductorComponent.h"
#include "model/NoGap.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"
#include "ports/MessagePort.h"
#include "ports/NumberField.h"
#include "results/grid/RefreshDesign.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <string>

namespace toroxa
{
namespace
{

// Every number of the grid (and so of its printed report) in one form.
std::string Txt(double value)
{
    return ReportText(value);
}

std::shared_ptr<const std::vector<std::string>> GaugeChoices(const WireList& wires, STANDARD standard)
{
    auto choices = std::make_shared<std::vector<std::string>>();
    const char* type = standard == SWG ? "SWG" : "AWG";
    for (const CWire& w : wires)
        if (EqualsIgnoringCase(w.GetWireType(), type))
            choices->push_back(std::to_string(w.GetGauge()));
    return choices;
}

std::shared_ptr<const std::vector<std::string>> InsulationChoices(const InsulationList& insulations)
{
    auto choices = std::make_shared<std::vector<std::string>>();
    for (const CInsulation& i : insulations)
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

int ResultsHelpTopic(int designKind)
{
    // The power transformer's grid is told on the results view's own page;
    // the other kinds have pages of their own.
    switch (designKind)
    {
    case kPowerTransformer:
        return 108;
    case kForwardSingleSwitch:
        return 109;
    case kForwardDoubleSwitch:
        return 110;
    case kFlybackTransformer:
        return 111;
    case kDcInductor:
        return 112;
    default:
        return 0;
    }
}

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

void CResultsGridModel::Write(int row, int col, std::string text, CellControl control,
                              std::optional<double> number)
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
    WriteTxt(row, col, value, control);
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
    return {forwardWithReset ? w + kInputWireType - 1 : w + kInputWireType, w + 6};
}

bool CResultsGridModel::BuildResultsGrid(IResultsDocument& document)
{
    if (!document.HasDesign(m_nDesignIndex))
        return false;
    const CMagComponent* design = document.GetComponent(m_nDesignIndex);
    const bool built =
        BuildResultsGrid(*design, *document.GetReport(m_nDesignIndex), document.IsCatalogueConnected(),
                         document.Catalogue().Lists(), document.GetDesignTypeName());
    // A tab is rebuilt several times around one redesign (its edits went
    // into a copy, or were dropped): its design's warnings are said once.
    if (built)
        m_outputLines = OutputLines(document.Messages());
    if (built && design != m_warningsWrittenFor)
    {
        for (const std::string& line : m_outputLines)
        {
            if (line.starts_with("INFO: "))
                document.OutputInfo(line);
            else
                document.OutputError(line);
        }
        m_warningsWrittenFor = design;
    }
    return built;
}

bool CResultsGridModel::BuildResultsGrid(const CMagComponent& component, const CManufactureReport& report,
                                         bool connected, const SCatalogueLists& catalogue,
                                         const std::string& designTypeName)
{
    // 1. Working copies.
    component.Clone(m_pComponent);
    report.clone(m_pReport);
    m_pComponent->Clone(m_pEditComponent);
    m_pReport->clone(m_pEditReport);
    m_nEditFlags = 0; // the fresh edit copy holds no edits

    // 2.-4. Help topic, choice lists and size.
    const int kind = m_pComponent->GetKind();
    m_helpContext = ResultsHelpTopic(kind);
    m_connected = connected;
    m_gaugeChoices = GaugeChoices(catalogue.wires, m_pComponent->GetWireStandard());
    m_insulationChoices = InsulationChoices(catalogue.insulations);
    m_warnings.clear();
    m_outputLines.clear();
    m_s = m_pComponent->GetNumSecondaries();
    if (m_s < 0)
        m_s = 0;
    const bool reset = HasResetWinding(*m_pComponent);
    m_t = reset ? m_s + 1 : m_s;
    m_rows = m_s + kInputWireType;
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
    StyleLabels(kWindingHeader, kColFirstWinding, kWindingHeader, m_t + 4);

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
    WriteLabel(s + kInputPower, kColInputLabel, "Power (Watts)");
    WriteTxt(s + kInputPower, kColInputValue, t.Power);
    WriteLabel(s + kInputFrequency, kColInputLabel, "Frequency (Hz.)");
    WriteTxt(s + kInputFrequency, kColInputValue, t.GetFrequency());
    WriteLabel(s + kInputEfficiency, kColInputLabel, "Efficiency (%)");
    WriteTxt(s + kInputEfficiency, kColInputValue, t.GetEfficiency());
    if (AsksRegulation(t.GetKind()))
    {
        WriteLabel(s + kInputRegulationOrDutyCycle, kColInputLabel, "Regulation (%)");
        WriteTxt(s + kInputRegulationOrDutyCycle, kColInputValue, t.Regulation);
    }
    else
    {
        WriteLabel(s + kInputRegulationOrDutyCycle, kColInputLabel, "Duty Cycle (%)");
        WriteTxt(s + kInputRegulationOrDutyCycle, kColInputValue, t.DutyCycle);
    }
    WriteLabel(s + kInputComponentType, kColInputLabel, "Component Type");
    Write(s + kInputComponentType, kColInputValue, designTypeName, CellControl::Static);
    WriteLabel(s + kInputDesignStatus, kColInputLabel, "Design Status");
    Write(s + kInputDesignStatus, kColInputValue, status, CellControl::Static);
    StyleLabels(1, kColInputLabel, s + kInputComponentType, kColInputLabel);
    StyleLabels(s + kInputDesignStatus, kColInputLabel, s + kInputDesignStatus, kColInputLabel);
}

void CResultsGridModel::BuildInductorInputs(const CInductorComponent& l, const std::string& designTypeName,
                                            const std::string& status)
{
    WriteLabel(kInductorInductance, kColInputLabel, "Inductance (H)");
    WriteNum(kInductorInductance, kColInputValue, l.Inductance, CellControl::Default);
    WriteLabel(kInductorAcCurrent, kColInputLabel, "AC Current (A)");
    WriteTxt(kInductorAcCurrent, kColInputValue, l.ACCurrent, CellControl::Default);
    WriteLabel(kInductorDcCurrent, kColInputLabel, "DC Current (A)");
    WriteTxt(kInductorDcCurrent, kColInputValue, l.DCCurrent);
    WriteLabel(kInductorComponentType, kColInputLabel, "Component Type");
    Write(kInductorComponentType, kColInputValue, designTypeName, CellControl::Static);
    WriteLabel(kInductorFrequency, kColInputLabel, "Frequency (Hz.)");
    WriteTxt(kInductorFrequency, kColInputValue, l.GetFrequency());
    WriteLabel(kInputDesignStatus, kColInputLabel, "Design Status");
    Write(kInputDesignStatus, kColInputValue, status, CellControl::Static);
    StyleLabels(1, kColInputLabel, kInductorFrequency, kColInputLabel);
    StyleLabels(kInputDesignStatus, kColInputLabel, kInputDesignStatus, kColInputLabel);
}

void CResultsGridModel::BuildCoreDetails()
{
    const CMagComponent& c = *m_pComponent;
    const CCore& core = c.GetCore();
    const int s = m_s;
    const int kind = c.GetKind();
    WriteLabel(s + kInputCoreDetails, kColInputLabel, "Core Details");
    Cover(s + kInputCoreDetails, kColInputLabel, s + kInputCoreDetails, kColInputValue);
    WriteLabel(s + kInputVendor, kColInputLabel, "Vendor Name");
    Write(s + kInputVendor, kColInputValue, core.GetManufacturer(), CellControl::Static);
    WriteLabel(s + kInputPartNumber, kColInputLabel, "Part Number");
    Write(s + kInputPartNumber, kColInputValue, core.geometry.GetManufacturerPartNumber(),
          CellControl::Static);
    WriteLabel(s + kInputCoreType, kColInputLabel, "Core Type");
    Write(s + kInputCoreType, kColInputValue, core.GetFamilyName(), CellControl::Static);
    WriteLabel(s + kInputCoreMaterial, kColInputLabel, "Core Material");
    Write(s + kInputCoreMaterial, kColInputValue, core.GetMaterial().GetName(), CellControl::Static);
    WriteLabel(s + kInputBobbin, kColInputLabel, "Bobbin Part Number");
    Write(s + kInputBobbin, kColInputValue, core.bobbin.GetBobbinPartNumber(), CellControl::Static);

    if (kind == kFlybackTransformer || kind == kDcInductor)
    {
        WriteLabel(s + kInputGap, kColInputLabel, "GAP* (mm)");
        WriteTxt(s + kInputGap, kColInputValue, IsNoGap(c.GetGap()) ? 0.0 : c.GetGap(), InputControl());
        MarkInput(s + kInputGap, kColInputValue, ResultField::Gap);
    }
    else
    {
        WriteLabel(s + kInputGap, kColInputLabel, "GAP (mm)");
        NotApplicable(s + kInputGap, kColInputValue);
    }
    if (const CTransformerComponent* t = AsTransformer(&c))
    {
        WriteLabel(s + kInputVoltageIsolation, kColInputLabel, "Voltage Isolation (mm)*");
        WriteTxt(s + kInputVoltageIsolation, kColInputValue, t->PrimarytoSecondarySeparation, InputControl());
        MarkInput(s + kInputVoltageIsolation, kColInputValue, ResultField::Separation);
    }
    else
    {
        WriteLabel(s + kInputVoltageIsolation, kColInputLabel, "Voltage Isolation (mm)");
        NotApplicable(s + kInputVoltageIsolation, kColInputValue);
    }
    StyleLabels(s + kInputCoreDetails, kColInputLabel, s + kInputVoltageIsolation, kColInputLabel);

    WriteLabel(s + kInputFluxDensity, kColInputLabel, "Operating B (Tesla)*");
    WriteLabel(s + kInputCurrentDensity, kColInputLabel, "Current Density (A/mm2)*");
    WriteLabel(s + kInputInsulation, kColInputLabel, "Insulation Material*");
    WriteLabel(s + kInputWireType, kColInputLabel, "Wire Type");
    AddFluxDensityRows(s, true);
    StyleLabels(s + kInputFluxDensity, kColInputLabel, s + kInputWireType, kColInputLabel);

    WriteTxt(s + kInputCurrentDensity, kColInputValue, c.GetCurrentDensity(), InputControl());
    MarkInput(s + kInputCurrentDensity, kColInputValue, ResultField::CurrentDensity);
    const std::string& material = c.GetInsulation().GetMaterialName();
    if (m_connected)
    {
        Write(s + kInputInsulation, kColInputValue, material, CellControl::Choice);
        At(s + kInputInsulation, kColInputValue).choices = m_insulationChoices;
    }
    else
    {
        Write(s + kInputInsulation, kColInputValue, material, CellControl::Static);
    }
    MarkInput(s + kInputInsulation, kColInputValue, ResultField::InsulationMaterial);
    if (c.GetWireType() == FOIL)
        NotApplicable(s + kInputWireType, kColInputValue);
    else
        Write(s + kInputWireType, kColInputValue, WireStandardName(c.GetWireStandard()), CellControl::Static);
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
    const std::string ofdLabel =
        m_connected ? "Operating Flux Density (Tesla)*" : "Operating Flux Density (Tesla)";
    const auto writeOfd = [&](int row, int lc, int vc)
    {
        WriteLabel(row, lc, ofdLabel);
        WriteNum(row, vc, c.GetOperatingFluxDensity(), InputControl());
        MarkInput(row, vc, ResultField::OperatingFluxDensity);
    };
    // Labels in the calculated-value columns are bold labels shown static.
    const auto calcLabel = [&](int row, const std::string& text)
    {
        Write(row, labelCol, text, CellControl::Static);
        StyleLabels(row, labelCol, row, labelCol);
    };
    const auto calcEmpty = [&](int row)
    {
        Write(row, labelCol, std::string(), CellControl::Static);
        Write(row, valueCol, std::string(), CellControl::Static);
    };

    switch (kind)
    {
    case kPowerTransformer:
        writeOfd(nBase + kInputFluxDensity, kColInputLabel, kColInputValue);
        calcEmpty(kCalcFluxFirst);
        calcEmpty(kCalcFluxSecond);
        break;
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        if (bFirstPass)
        {
            writeOfd(nBase + kInputFluxDensity, kColInputLabel, kColInputValue);
        }
        else
        {
            calcLabel(kCalcFluxFirst, "AC Flux Density (Tesla)");
            WriteTxt(kCalcFluxFirst, valueCol, c.ACFluxDensity);
            calcEmpty(kCalcFluxSecond);
        }
        break;
    case kFlybackTransformer:
        WriteLabel(nBase + kInputFluxDensity, kColInputLabel, "Maximum Flux Density (Tesla)");
        WriteTxt(nBase + kInputFluxDensity, kColInputValue, c.MaxB);
        calcLabel(kCalcFluxFirst, "Fringing Coefficient");
        WriteTxt(kCalcFluxFirst, valueCol, c.FringingFactor);
        calcLabel(kCalcFluxSecond, ofdLabel);
        writeOfd(kCalcFluxSecond, labelCol, valueCol);
        calcLabel(kCalcFluxThird, "AC Flux Density (Tesla)");
        NotApplicable(kCalcFluxThird, valueCol);
        break;
    default: // the DC inductor
        WriteLabel(nBase + kInputFluxDensity, kColInputLabel, "Maximum Flux Density (Tesla)");
        WriteTxt(nBase + kInputFluxDensity, kColInputValue, c.MaxB);
        calcLabel(kInductorOperatingFlux, ofdLabel);
        writeOfd(kInductorOperatingFlux, labelCol, valueCol);
        calcLabel(kInductorAcFlux, "AC Flux Density (Tesla)");
        WriteTxt(kInductorAcFlux, valueCol, c.ACFluxDensity);
        break;
    }
}

std::vector<std::string> CResultsGridModel::PrintNotes() const
{
    if (!m_pComponent || !m_pReport)
        return {};
    std::vector<std::string> notes;
    const auto add = [&notes](const std::string& line)
    {
        if (!line.empty() && std::find(notes.begin(), notes.end(), line) == notes.end())
            notes.push_back(line);
    };
    // The design's lines may come from a project file: printed as the
    // output window shows them, their invisible characters as bytes.
    for (const std::string& line : m_pComponent->GetDesignLines())
        add(VisibleText(line, std::string_view::npos));
    add(FullLoadInductanceText(*m_pComponent, *m_pReport));
    // A redesign kept although it misses a figure asked on step 2 says so,
    // and so does a figure shown worse than the one asked within the
    // rounding allowance.
    for (const std::string& line : AskedFigureMisses(*m_pComponent, *m_pReport))
        add(line);
    for (const std::string& line : m_outputLines)
        add(line);
    for (const std::string& line : AskedFigureNotes(*m_pComponent))
        add(line);
    return notes;
}

std::vector<std::string> CResultsGridModel::OutputLines(IMessagePort& messages) const
{
    std::vector<std::string> lines;
    for (const SWindingWarning& w : m_warnings)
    {
        std::string line = w.message == AppMessage::SkinDepth
                               ? messages.Text(w.message, SkinDepthShown(w.skinDepth), w.winding)
                               : messages.Text(w.message, w.winding);
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    if (m_pComponent)
        for (std::string& note : AskedFigureNotes(*m_pComponent))
            lines.push_back(std::move(note));
    return lines;
}

void CResultsGridModel::BuildCalculatedValues()
{
    const CMagComponent& c = *m_pComponent;
    const int lc = m_t + 5;
    const int vc = m_t + 6;
    WriteLabel(kCalcHeader, lc, "Calculated Values");
    Cover(kCalcHeader, lc, kCalcHeader, vc);
    WriteLabel(kCalcCoreLoss, lc, "Core Loss (Watts)");
    WriteTxt(kCalcCoreLoss, vc, c.CoreLoss);
    if (c.GetKind() == kDcInductor)
    {
        WriteLabel(kInductorWindowOccupied, lc, "Window Occupied (%)");
        WriteNum(kInductorWindowOccupied, vc, c.UtilisationFactor);
        WriteLabel(kInductorTemperatureRise, lc, "Temperature Rise (C)");
        WriteTxt(kInductorTemperatureRise, vc, c.TempRise);
        WriteLabel(kInductorTotalBuildUp, lc, "Total Buildup (mm)");
        WriteTxt(kInductorTotalBuildUp, vc, c.TotalBuildUp);
        WriteLabel(kInductorTotalCopperLoss, lc, "Total Copper Loss (Watts)");
        WriteTxt(kInductorTotalCopperLoss, vc, c.TotalCuLoss);
        WriteLabel(kInductorFringing, lc, "Fringing Coefficient");
        WriteTxt(kInductorFringing, vc, c.FringingFactor);
        StyleLabels(kCalcHeader, lc, kInductorFringing, lc);
        // The inductance and AC current of the input side end static too.
        At(kInductorInductance, kColInputValue).control = CellControl::Static;
        At(kInductorAcCurrent, kColInputValue).control = CellControl::Static;
        return;
    }
    WriteLabel(kCalcAchievedEfficiency, lc, "Achieved Efficiency (%)");
    WriteTxt(kCalcAchievedEfficiency, vc, c.AchievedEfficiency);
    WriteLabel(kCalcAchievedRegulation, lc, "Achieved Regulation (%)");
    if (AsksRegulation(c.GetKind()))
        WriteTxt(kCalcAchievedRegulation, vc, c.AchievedRegulation);
    else
        NotApplicable(kCalcAchievedRegulation, vc);
    WriteLabel(kCalcWindowOccupied, lc, "Window Occupied (%)");
    WriteNum(kCalcWindowOccupied, vc, c.UtilisationFactor);
    WriteLabel(kCalcTemperatureRise, lc, "Temperature Rise (C)");
    WriteTxt(kCalcTemperatureRise, vc, c.TempRise);
    WriteLabel(kCalcTotalBuildUp, lc, "Total Buildup (mm)");
    WriteTxt(kCalcTotalBuildUp, vc, c.TotalBuildUp);
    WriteLabel(kCalcTotalCopperLoss, lc, "Total Copper Loss (Watts)");
    WriteTxt(kCalcTotalCopperLoss, vc, c.TotalCuLoss);
    StyleLabels(kCalcHeader, lc, kCalcTotalCopperLoss, lc);
}

void CResultsGridModel::CopyTransformerReport(const CManufactureReport& report, bool toShownCopy,
                                              const SCatalogueLists& catalogue)
{
    CMagComponent* target = toShownCopy ? m_pComponent.get() : m_pEditComponent.get();
    if (target)
        ApplyReport(report, *target, ReportTransferMode::ResultsCopy, catalogue);
}

void CResultsGridModel::CopyInductorReport(const CManufactureReport& report, bool toShownCopy,
                                           const SCatalogueLists& catalogue)
{
    CopyTransformerReport(report, toShownCopy, catalogue);
}

} // namespace toroxa
