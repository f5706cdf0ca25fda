#include "wizard/steps/BobbinStepPresenter.h"

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/RecordCache.h"
#include "catalogue/StatusCodes.h"
#include "framework/MessagePresenter.h"
#include "framework/Messages.h"
#include "model/DesignEngineDriver.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"
#include "ports/TemplateValues.h"
#include "wizard/transfer/ReportTransfer.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace toroxa
{

namespace
{

constexpr unsigned long kMsgNoConnection = 1009;
constexpr unsigned long kMsgChangeInput = 1013;
constexpr unsigned long kMsgBadStrands = 1089;
constexpr unsigned long kMsgSkinDepth = 1105;
constexpr unsigned long kMsgBadFoilThickness = 1109;
constexpr unsigned long kMsgBadFoilWidth = 1110;
constexpr unsigned long kMsgNoWire = 1111;
constexpr unsigned long kMsgPrimaryNoLayout = 1122;
constexpr unsigned kStatusNoWindingSpace = 16;
constexpr unsigned kStatusDoesNotFit = 32;
constexpr double kZeroTolerance = 2.220446049250313e-13;

const char* const kNoBobbinText =
    "There are no bobbins associated with the selected part number. Please add a new bobbin from Tools -> "
    "Data Entry -> Core Details-> Bobbin menu item.";
const char* const kChangeQuestion = "Do you want to change the designed values?";

int ShowPlainBox(const std::string& text, unsigned style)
{
    if (IMessagePresenter* presenter = vmGetMessagePresenter())
        return presenter->ShowMessageBox(text, "", style, 0);
    return vmDefaultBoxResult(style);
}

std::string SizeText(double value)
{
    return doubleEx(value, 5).Format();
}

std::string NumberText(double value)
{
    if (value == kNoValue)
        return {};
    return CZtDoubleEx(value, 5).FormatText();
}

bool IsToroidFamily(const std::string& family)
{
    return EqualNoCase(family, "TOROID");
}

/// A foil size typed into a cell: a number, no unknown suffix, not negative,
/// and (unless zero is allowed) not zero.
bool ReadFoilSize(const std::string& text, bool zeroAllowed, double& value)
{
    CZtDoubleEx number(text, 5);
    if (!number.HasValue() || number.HasUnrecognisedSuffix() || std::isnan(number.GetValue()))
        return false;
    value = number.GetValue();
    if (value < 0.0)
        return false;
    return zeroAllowed || std::fabs(value) >= kZeroTolerance;
}

std::string RowName(const CMagComponent& component, std::size_t row, std::size_t rows)
{
    if (component.GetKind() == kDcInductor)
        return "Winding" + std::to_string(row);
    if (row == 0)
        return "P0";
    const auto* transformer = dynamic_cast<const CTransformerComponent*>(&component);
    if (transformer && transformer->ResetWindingPresent && row + 1 == rows)
        return "Reset";
    return "S" + std::to_string(row - 1);
}

std::vector<const CWinding*> ConstWindings(const CMagComponent& component)
{
    std::vector<const CWinding*> out;
    for (CWinding* w : WindingsInRowOrder(const_cast<CMagComponent&>(component)))
        out.push_back(w);
    return out;
}

/// The layout fields the winding-split wizard writes are all equal.
bool SameSplit(const CTransformerComponent& a, const CTransformerComponent& b)
{
    return a.WindingLayoutType == b.WindingLayoutType &&
           a.VerticalOrNosplitLayoutStack == b.VerticalOrNosplitLayoutStack &&
           a.NumberofVerticalPrimarySections == b.NumberofVerticalPrimarySections &&
           a.NumberofVerticalSecondarySections == b.NumberofVerticalSecondarySections;
}

void CopySplit(const CTransformerComponent& from, CTransformerComponent& to)
{
    to.WindingLayoutType = from.WindingLayoutType;
    to.VerticalOrNosplitLayoutStack = from.VerticalOrNosplitLayoutStack;
    to.NumberofVerticalPrimarySections = from.NumberofVerticalPrimarySections;
    to.NumberofVerticalSecondarySections = from.NumberofVerticalSecondarySections;
}

} // namespace

std::vector<CWinding*> WindingsInRowOrder(CMagComponent& component)
{
    std::vector<CWinding*> out;
    if (auto* transformer = dynamic_cast<CTransformerComponent*>(&component))
    {
        out.push_back(&transformer->GetPrimaryWinding());
        for (CWinding& w : transformer->GetSecondaryWindings())
            out.push_back(&w);
        if (transformer->ResetWindingPresent)
            out.push_back(&transformer->GetResetWinding());
    }
    else if (auto* inductor = dynamic_cast<CInductorComponent*>(&component))
    {
        for (CWinding& w : inductor->Windings)
            out.push_back(&w);
    }
    return out;
}

CBobbinStepPresenter::CBobbinStepPresenter(const SShellPorts& ports)
    : CStepPresenter(ports, kStepIndex, kHelpTopic)
{
}

CBobbinStepPresenter::~CBobbinStepPresenter() = default;

CMagComponent* CBobbinStepPresenter::Design0() const
{
    return m_ports.document.HasDocument() ? m_ports.document.GetComponent(0) : nullptr;
}

int CBobbinStepPresenter::ReachedStep() const
{
    return m_ports.document.GetWizardState().reachedStep;
}

void CBobbinStepPresenter::SetReachedStep(int step)
{
    m_ports.document.GetWizardState().reachedStep = step;
    m_ports.navigator.ShowSteps(step);
}

bool CBobbinStepPresenter::Connected() const
{
    return m_ports.catalogue.IsConnected();
}

// ---- Fill -----------------------------------------------------------------------

void CBobbinStepPresenter::LoadValues()
{
    m_bobbinList.clear();
    m_catalogueBobbins.clear();
    m_connected = Connected();
    CMagComponent* component = Design0();
    if (!component)
        return;
    component->Clone(m_snapshot);

    const CCore& core = component->GetCore();
    ShowText(kCorePartField, core.geometry.GetManufacturerPartNumber());
    m_shownWireType = component->GetWireType();
    m_family = core.GetFamilyName();
    m_toroid = IsToroidFamily(m_family);
    m_foilEnabled = !m_toroid;
    // The step keeps its own copy of the bobbin: a reload of the catalogue's
    // cache while the page is open cannot pull it away.
    m_bobbin = core.bobbin;
    m_hasBobbin = true;
    FillBobbins(*component);
    SetWireTypeRadios(component->GetWireType());
    ApplyTemplateWireStandard(*component);
    FillGaugeList(component->GetWireStandard());
    SetupWindingList(component->GetWireType());
}

void CBobbinStepPresenter::FillBobbins(CMagComponent& component)
{
    CDbControllerInterface* controller = m_connected ? m_ports.catalogue.GetController() : nullptr;
    if (controller)
        controller->GetBobbinsOfPart(Text(kCorePartField), m_catalogueBobbins);
    if (m_catalogueBobbins.empty())
    {
        m_bobbinList = {m_bobbin.GetBobbinPartNumber()};
    }
    else
    {
        for (const CBobbin& b : m_catalogueBobbins)
            m_bobbinList.push_back(b.GetBobbinPartNumber());
        std::sort(m_bobbinList.begin(), m_bobbinList.end());
        ShowText(kCorePartField, m_bobbin.GetManufacturerPartNumber());
    }
    (void)component;
    ShowBobbinSizes();
}

// A data-entry dialog changed the catalogue under the page. What the page
// holds stays: the chosen bobbin (stored or not), the wire choices and the
// confirmed cell edits of its own copy. Only the catalogue's lists are read
// again, and the chosen bobbin is found again by its part number, so that
// an edited record shows its new sizes.
void CBobbinStepPresenter::Reselect()
{
    CMagComponent* component = Design0();
    if (!component || !m_snapshot)
    {
        Update();
        return;
    }
    m_connected = Connected();
    m_bobbinList.clear();
    m_catalogueBobbins.clear();
    CDbControllerInterface* controller = m_connected ? m_ports.catalogue.GetController() : nullptr;
    if (controller)
        controller->GetBobbinsOfPart(Text(kCorePartField), m_catalogueBobbins);
    for (const CBobbin& b : m_catalogueBobbins)
    {
        m_bobbinList.push_back(b.GetBobbinPartNumber());
        if (m_hasBobbin && EqualNoCase(b.GetBobbinPartNumber(), m_bobbin.GetBobbinPartNumber()))
            m_bobbin = b;
    }
    if (m_bobbinList.empty())
        m_bobbinList = {m_bobbin.GetBobbinPartNumber()};
    std::sort(m_bobbinList.begin(), m_bobbinList.end());
    ShowBobbinSizes();
    FillGaugeList(component->GetWireStandard());
    RefreshView();
}

void CBobbinStepPresenter::ShowBobbinSizes()
{
    ShowText(kWidthField, SizeText(m_bobbin.GetWindowWidth()));
    ShowText(kHeightField, SizeText(m_bobbin.GetWindowHeight()));
    ShowText(kLxField, SizeText(m_bobbin.GetBobbinLx()));
    ShowText(kLyField, SizeText(m_bobbin.GetBobbinLy()));
}

// The template's wire standard text goes to every winding's wire, the reset
// winding's included, so that the whole component follows one standard.
void CBobbinStepPresenter::ApplyTemplateWireStandard(CMagComponent& component)
{
    if (ReachedStep() >= 5)
        return;
    const std::string& wanted = m_ports.document.GetTemplateValues().wireType;
    if (wanted != "AWG" && wanted != "SWG")
        return;
    const std::vector<CWinding*> windings = WindingsInRowOrder(component);
    if (windings.empty() || EqualNoCase(windings.front()->GetWire().GetWireType(), wanted))
        return;
    for (CWinding* w : windings)
        w->GetWire().SetWireType(wanted);
    if (m_snapshot)
        for (CWinding* w : WindingsInRowOrder(*m_snapshot))
            w->GetWire().SetWireType(wanted);
}

void CBobbinStepPresenter::FillGaugeList(int standard)
{
    m_gauges.clear();
    if (!m_connected)
        return;
    const auto wires = CachedWires();
    if (!wires)
        return;
    const std::string type = standard == 1 ? "SWG" : "AWG";
    std::vector<int> gauges;
    for (const CWire& wire : *wires)
        if (EqualNoCase(wire.GetWireType(), type))
            gauges.push_back(wire.GetGauge());
    std::stable_sort(gauges.begin(), gauges.end());
    gauges.erase(std::unique(gauges.begin(), gauges.end()), gauges.end());
    for (const int g : gauges)
        m_gauges.push_back(std::to_string(g));
}

void CBobbinStepPresenter::SetWireTypeRadios(int type)
{
    if (type < 0 || type > 2)
        return;
    m_checkedWireType = type;
    m_foilEnabled = type == 2 || !m_toroid;
}

void CBobbinStepPresenter::SetupWindingList(int type)
{
    const CMagComponent* component = Design0();
    if (!component || type < 0 || type > 2)
        return;
    m_shownWireType = type;
    m_checkedStandard = type == 2 ? -1 : static_cast<int>(component->GetWireStandard());
    switch (type)
    {
    case 0:
        m_columns = {"Winding Name", "Gauge"};
        break;
    case 1:
        m_columns = {"Winding Name", "Gauge", "Strands"};
        break;
    default:
        m_columns = {"Winding Name", "Thickness", "Width"};
        break;
    }
    m_rows.clear();
    const std::vector<const CWinding*> windings = ConstWindings(*component);
    std::size_t count = windings.size();
    if (component->GetKind() == kDcInductor && type != 2)
        count = std::min<std::size_t>(count, 1);
    for (std::size_t i = 0; i < count; ++i)
    {
        const CWire& wire = windings[i]->GetWire();
        SRow row{RowName(*component, i, windings.size()), {}};
        if (type == 2)
            row.cells = {NumberText(wire.GetFoilHeight()), NumberText(wire.GetFoilWidth())};
        else if (type == 1)
            row.cells = {std::to_string(wire.GetGauge()), std::to_string(wire.GetStrands())};
        else
            row.cells = {std::to_string(wire.GetGauge())};
        m_rows.push_back(std::move(row));
    }
    RaiseWindingMessages();
}

void CBobbinStepPresenter::RaiseWindingMessages()
{
    const CMagComponent* component = Design0();
    if (!component || m_shownWireType == 2)
        return;
    const std::vector<const CWinding*> windings = ConstWindings(*component);
    for (std::size_t i = 0; i < m_rows.size() && i < windings.size(); ++i)
    {
        const std::int32_t flags = windings[i]->flags;
        const std::string& name = m_rows[i].name;
        std::string text;
        if (flags & kFlagSkinDepthExceeded)
        {
            vmGetMessageText(text, kWizardMessageModule, kMsgSkinDepth, component->SkinDepth, name);
            m_ports.OutputError(text);
        }
        else if (m_shownWireType == 0 && (flags & kFlagNoWireLargeEnough))
        {
            vmGetMessageText(text, kWizardMessageModule, kMsgNoWire, name);
            m_ports.OutputError(text);
            m_nextEnabled = false;
        }
        else if (m_shownWireType == 0 && i == 0 && component->GetKind() != kDcInductor &&
                 (flags & kFlagPrimaryNoLayout))
        {
            m_ports.OutputError(MessageText(kMsgPrimaryNoLayout));
            m_nextEnabled = false;
        }
    }
}

CBobbinStepPresenter::CellEditor CBobbinStepPresenter::EditorFor(int column) const
{
    if (!m_connected || column <= 0)
        return CellEditor::None;
    if (m_shownWireType == 2)
        return column == 1 ? CellEditor::Edit : CellEditor::None;
    if (column == 1)
        return CellEditor::Choice;
    return column == 2 && m_shownWireType == 1 ? CellEditor::Edit : CellEditor::None;
}

// ---- Bobbin choice ----------------------------------------------------------------

void CBobbinStepPresenter::OnSelectBobbin(const std::string& partNumber)
{
    if (partNumber.empty() || !m_hasBobbin || EqualNoCase(partNumber, m_bobbin.GetBobbinPartNumber()))
        return;
    if (ReachedStep() >= 5)
    {
        if (Ask(kMsgChangeInput) == IDNO)
        {
            RefreshView();
            return;
        }
        InvalidateResults();
    }
    const auto found = std::find_if(m_catalogueBobbins.begin(), m_catalogueBobbins.end(),
                                    [&](const CBobbin& b) { return EqualNoCase(b.GetBobbinPartNumber(), partNumber); });
    if (found != m_catalogueBobbins.end())
        m_bobbin = *found;
    ShowBobbinSizes();
    RefreshView();
}

void CBobbinStepPresenter::InvalidateResults()
{
    m_ports.document.DeleteDesignCopies();
    m_ports.document.SetModified(true);
    SetReachedStep(4);
}

// ---- Store ----------------------------------------------------------------------

bool CBobbinStepPresenter::StoreValues()
{
    for (const int field : {kCorePartField, kWidthField, kHeightField, kLxField, kLyField})
    {
        if (Trim(Text(field)).empty())
        {
            ShowPlainBox(kNoBobbinText, MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    CMagComponent* component = Design0();
    if (!component)
        return true;
    const std::string typeText = component->GetWireStandard() == SWG ? "SWG" : "AWG";
    if (m_hasBobbin)
        component->GetCore().bobbin = m_bobbin;
    component->SetWireType(static_cast<WIRE>(m_shownWireType));

    const std::vector<CWinding*> windings = WindingsInRowOrder(*component);
    if (auto* transformer = dynamic_cast<CTransformerComponent*>(component))
        transformer->GetPrimaryWinding().wireKind = m_shownWireType;
    for (std::size_t i = 0; i < windings.size() && i < m_rows.size(); ++i)
    {
        CWire& wire = windings[i]->GetWire();
        const std::vector<std::string>& cells = m_rows[i].cells;
        if (m_shownWireType == 2)
        {
            wire.SetFoilHeight(CZtDoubleEx(cells[0], 5).GetValue());
            wire.SetFoilWidth(CZtDoubleEx(cells[1], 5).GetValue());
            continue;
        }
        wire.SetWireType(typeText);
        wire.SetGauge(LeadingInteger(cells[0]));
        if (m_shownWireType == 1)
            wire.SetStrands(LeadingInteger(cells[1]));
    }
    return true;
}

// ---- Cell edits ---------------------------------------------------------------------

void CBobbinStepPresenter::OnCellChanged(int row, int column, const std::string& text)
{
    if (m_busy || row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    m_busy = true;
    struct SLower
    {
        bool& flag;
        ~SLower() { flag = false; }
    } lower{m_busy};
    if (column <= 0 || static_cast<std::size_t>(column) > m_rows[static_cast<std::size_t>(row)].cells.size() ||
        !m_snapshot)
        return;

    std::unique_ptr<CMagComponent> work;
    m_snapshot->Clone(work);
    const std::vector<CWinding*> shown = WindingsInRowOrder(*m_snapshot);
    const std::vector<CWinding*> copied = WindingsInRowOrder(*work);
    if (static_cast<std::size_t>(row) >= shown.size())
        return;
    const CWire& old = shown[static_cast<std::size_t>(row)]->GetWire();
    CWire& changed = copied[static_cast<std::size_t>(row)]->GetWire();
    std::string& cell = m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column - 1)];

    std::string oldText;
    unsigned long refusal = 0;
    if (m_shownWireType != 2 && column == 1)
    {
        oldText = std::to_string(old.GetGauge());
        // Only a gauge of the catalogue's list is taken.
        if (std::find(m_gauges.begin(), m_gauges.end(), Trim(text)) == m_gauges.end())
            refusal = ~0UL;
        else if (!EqualNoCase(text, oldText))
        {
            const int strands = changed.GetStrands();
            changed.SetGauge(LeadingInteger(text));
            if (m_shownWireType == 1)
                changed.SetStrands(strands);
        }
    }
    else if (m_shownWireType == 1 && column == 2)
    {
        oldText = std::to_string(old.GetStrands());
        const std::string t = Trim(text);
        const bool digits = !t.empty() && std::isdigit(static_cast<unsigned char>(t.front()));
        const int strands = LeadingInteger(t);
        if (text.size() > 8 || !digits || strands < 1)
            refusal = kMsgBadStrands;
        else
            changed.SetStrands(strands);
    }
    else if (m_shownWireType == 2)
    {
        double value = 0.0;
        const bool thickness = column == 1;
        oldText = NumberText(thickness ? old.GetFoilHeight() : old.GetFoilWidth());
        if (!ReadFoilSize(text, !thickness, value))
            refusal = thickness ? kMsgBadFoilThickness : kMsgBadFoilWidth;
        else if (thickness)
            changed.SetFoilHeight(value);
        else
            changed.SetFoilWidth(value);
    }
    else
        return;

    if (refusal != 0)
    {
        cell = oldText;
        if (refusal != ~0UL)
            m_ports.OutputError(MessageText(refusal));
        RefreshView();
        return;
    }
    if (EqualNoCase(text, oldText))
    {
        cell = oldText;
        RefreshView();
        return;
    }
    const bool resultsReached = ReachedStep() >= 5;
    const int answer = resultsReached ? Ask(kMsgChangeInput) : ShowPlainBox(kChangeQuestion, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDNO)
    {
        cell = oldText;
        RefreshView();
        return;
    }
    m_snapshot = std::move(work);
    cell = text;
    if (resultsReached)
        m_ports.document.DeleteDesignCopies();
    m_ports.document.SetModified(true);
    SetReachedStep(4);
    RefreshView();
}

// ---- Wire standard and type -----------------------------------------------------------

void CBobbinStepPresenter::RenewSnapshot()
{
    if (CMagComponent* component = Design0())
        component->Clone(m_snapshot);
}

// Stores the step, then proposes the windings anew for the wire type. A
// proposal that ends at status 16 or throws a status code leaves design 0 as
// it was before (wire type, windings and results; restored from `before`
// when given, else from the state after the store); false then.
bool CBobbinStepPresenter::RedesignWindings(int type, std::unique_ptr<CMagComponent> before)
{
    Store();
    CMagComponent* component = Design0();
    if (!component)
        return false;
    if (!before)
        component->Clone(before);

    component->SetWireType(static_cast<WIRE>(type));
    component->ClearResults();
    m_nextEnabled = false;
    bool proposed = false;
    try
    {
        CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
        if (auto* transformer = dynamic_cast<CTransformerComponent*>(component))
        {
            CTransformerManufactureReport report;
            driver.ProposeTransformerWinding(*transformer, report);
            ApplyTransformerReport(report, *transformer, ReportTransferMode::Proposal);
            proposed = true;
        }
        else if (auto* inductor = dynamic_cast<CInductorComponent*>(component))
        {
            InductorManufactureReport report;
            driver.ProposeInductorWinding(*inductor, report);
            ApplyInductorReport(report, *inductor, ReportTransferMode::Proposal);
            proposed = true;
        }
    }
    catch (unsigned int code)
    {
        m_ports.OutputError(std::string(StatusText(static_cast<int>(code))));
        proposed = false;
    }
    m_nextEnabled = true;
    if (proposed && static_cast<unsigned>(component->DesignStatus) != kStatusNoWindingSpace)
        return true;

    if (auto* t = dynamic_cast<CTransformerComponent*>(component))
        t->CopyFrom(static_cast<const CTransformerComponent&>(*before));
    else if (auto* i = dynamic_cast<CInductorComponent*>(component))
        i->CopyFrom(static_cast<const CInductorComponent&>(*before));
    if (ReachedStep() >= 5)
        SetReachedStep(4);
    return false;
}

void CBobbinStepPresenter::OnSelectStandard(int standard)
{
    if (m_busy || (standard != 0 && standard != 1))
        return;
    CMagComponent* component = Design0();
    if (!component)
        return;
    m_busy = true;
    struct SLower
    {
        bool& flag;
        ~SLower() { flag = false; }
    } lower{m_busy};

    const bool differs = static_cast<int>(component->GetWireStandard()) != standard;
    if (!m_connected)
    {
        if (differs && ReachedStep() >= 5)
            Inform(kMsgNoConnection);
        m_checkedStandard = component->GetWireStandard();
        RefreshView();
        return;
    }
    // The standard design 0 already has: nothing to redo.
    if (!differs)
    {
        m_checkedStandard = standard;
        RefreshView();
        return;
    }
    if (ReachedStep() >= 5)
    {
        if (Ask(kMsgChangeInput) == IDNO)
        {
            m_checkedStandard = component->GetWireStandard();
            RefreshView();
            if (m_view)
                m_view->FocusField(kBobbinCombo);
            return;
        }
        InvalidateResults();
    }
    Store();
    std::unique_ptr<CMagComponent> before;
    component->Clone(before);
    component->SetWireStandard(static_cast<STANDARD>(standard));
    FillGaugeList(standard);
    if (!RedesignWindings(m_shownWireType, std::move(before)))
        FillGaugeList(Design0()->GetWireStandard());
    SetupWindingList(m_shownWireType);
    RenewSnapshot();
    RefreshView();
}

void CBobbinStepPresenter::OnSelectWireType(int type)
{
    if (m_busy || type < 0 || type > 2)
        return;
    CMagComponent* component = Design0();
    if (!component)
        return;
    m_busy = true;
    struct SLower
    {
        bool& flag;
        ~SLower() { flag = false; }
    } lower{m_busy};

    if (!m_connected)
    {
        if (m_shownWireType != type && ReachedStep() >= 5)
        {
            Inform(kMsgNoConnection);
            SetWireTypeRadios(m_shownWireType);
        }
        else
            m_checkedWireType = type;
        RefreshView();
        return;
    }
    if (type == 2 && !m_foilEnabled)
    {
        SetWireTypeRadios(m_shownWireType);
        RefreshView();
        return;
    }
    if (m_shownWireType != type)
    {
        if (ReachedStep() >= 5)
        {
            if (Ask(kMsgChangeInput) == IDNO)
            {
                SetWireTypeRadios(component->GetWireType());
                RefreshView();
                if (m_view)
                    m_view->FocusField(kBobbinCombo);
                return;
            }
            m_ports.document.DeleteDesignCopies();
            m_ports.document.SetModified(true);
        }
        if (!RedesignWindings(type))
        {
            // The proposal failed: design 0 is back as it was, and so is the list.
            SetWireTypeRadios(m_shownWireType);
            SetupWindingList(m_shownWireType);
            RenewSnapshot();
            RefreshView();
            return;
        }
        if (ReachedStep() >= 5)
            SetReachedStep(4);
    }
    SetWireTypeRadios(type);
    SetupWindingList(type);
    RenewSnapshot();
    RefreshView();
    if (type == 2 && m_view)
        m_view->FocusField(kCorePartField);
}

// ---- Next, Back, split wizard -------------------------------------------------------------

void CBobbinStepPresenter::OnNext()
{
    m_ports.navigator.ShowSteps(5);
    if (!Store())
        return;
    if (Design0() && ReachedStep() < 5)
        RunFinalDesign();
    m_ports.document.SetLeavingStepFlag();
    m_ports.navigator.Next(kStepIndex, true);
}

void CBobbinStepPresenter::OnBack()
{
    Store();
    m_ports.navigator.Back(kStepIndex, true);
}

bool CBobbinStepPresenter::IsSplitEnabled() const
{
    const CMagComponent* component = Design0();
    return component != nullptr && component->GetKind() != kDcInductor;
}

void CBobbinStepPresenter::OnSplitWindings()
{
    if (!IsSplitEnabled())
        return;
    CMagComponent* component = Design0();
    if (!m_splitOpener)
    {
        m_ports.output.OutputMessage(static_cast<int>(OutputKind::Info),
                                     "The winding-split wizard is not available in this build.");
        return;
    }
    // The wizard works on a copy. The final design reads the layout, so a
    // finished split that differs from design 0's would no longer match the
    // results: only then is the user asked, and only then does it count.
    auto* design = static_cast<CTransformerComponent*>(component);
    CTransformerComponent split = *design;
    if (!m_splitOpener(split))
        return;
    if (!SameSplit(split, *design))
    {
        if (ReachedStep() >= 5)
        {
            if (Ask(kMsgChangeInput) == IDNO)
                return;
            InvalidateResults();
        }
        CopySplit(split, *design);
        // The page's own copy keeps its confirmed cell edits.
        if (auto* snapshot = dynamic_cast<CTransformerComponent*>(m_snapshot.get()))
            CopySplit(split, *snapshot);
        m_ports.document.SetModified(true);
    }
    m_layoutText = design->WindingLayoutType == NO_SPLIT ? "Normal Layout"
                   : design->WindingLayoutType == HORIZONTAL_SPLIT ? "Horizontal Split"
                                                                   : "Vertical Split";
    m_positions.clear();
    if (design->WindingLayoutType == HORIZONTAL_SPLIT)
    {
        for (const auto& column : design->HorozontalSplitLayoutStack)
        {
            std::string line;
            for (const std::string& name : column)
                line += (line.empty() ? "" : ", ") + name;
            m_positions.push_back(line);
        }
    }
    else
        m_positions = design->VerticalOrNosplitLayoutStack;
    m_layoutShown = true;
    RefreshView();
}

// The final design runs on a full copy of design 0, so design 0 gets the
// results only through the report.
void CBobbinStepPresenter::RunFinalDesign()
{
    CMagComponent* component = Design0();
    if (!component)
        return;
    std::unique_ptr<CMagComponent> work;
    component->Clone(work);
    m_nextEnabled = false;
    RefreshView();

    CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
    std::unique_ptr<CManufactureReport> report;
    if (auto* transformer = dynamic_cast<CTransformerComponent*>(work.get()))
    {
        auto made = std::make_unique<CTransformerManufactureReport>();
        driver.TransformerFinalStep(*transformer, *made);
        report = std::move(made);
    }
    else if (auto* inductor = dynamic_cast<CInductorComponent*>(work.get()))
    {
        auto made = std::make_unique<InductorManufactureReport>();
        driver.InductorFinalStep(*inductor, *made);
        report = std::move(made);
    }
    m_nextEnabled = true;
    if (!report)
        return;

    const unsigned status = report->getDesignStatus();
    ApplyReport(*report, *component, ReportTransferMode::Final);
    if (status == kStatusDoesNotFit && IsToroidFamily(work->GetCore().GetFamilyName()))
        component->ResetWindingResults();

    CManufactureReport* held = m_ports.document.GetReport(0);
    auto* heldTransformer = dynamic_cast<CTransformerManufactureReport*>(held);
    auto* heldInductor = dynamic_cast<InductorManufactureReport*>(held);
    if (heldTransformer && dynamic_cast<CTransformerManufactureReport*>(report.get()))
        *heldTransformer = static_cast<const CTransformerManufactureReport&>(*report);
    else if (heldInductor && dynamic_cast<InductorManufactureReport*>(report.get()))
        *heldInductor = static_cast<const InductorManufactureReport&>(*report);
    else
    {
        std::unique_ptr<CMagComponent> kept;
        component->Clone(kept);
        m_ports.document.SetDesign(0, std::move(kept), std::move(report));
    }

    const std::string error = m_ports.document.WriteSubcircuitFile(0);
    if (!error.empty())
        m_ports.OutputError(error);
    m_ports.document.GetWizardState().reachedStep = 5;
    m_ports.document.SetModified(true);
}

} // namespace toroxa
