#include "wizard/steps/BobbinStepPresenter.h"

#include "catalogue/DbControllerInterface.h"
#include "framework/MessageNumbers.h"
#include "model/ComponentVisitor.h"
#include "model/TransformerComponent.h"
#include "ports/MessagePort.h"
#include "ports/NumberField.h"
#include "ports/TemplateValues.h"
#include "util/TextHelpers.h"
#include "wizard/steps/WindingRedesign.h"

#include <algorithm>
#include <optional>

namespace toroxa
{

namespace
{

const char* const kNoBobbinText =
    "There are no bobbins associated with the selected part number. Please add a new bobbin from Tools -> "
    "Data Entry -> Core Details-> Bobbin menu item.";
const char* const kChangeQuestion = "Do you want to change the designed values?";

/// The message that tells why a typed cell was refused (none: the list
/// offers its gauges, so an unlisted one is refused without a word).
std::optional<AppMessage::Id> RefusalMessage(CWindingList::CellRefusal refusal)
{
    switch (refusal)
    {
    case CWindingList::CellRefusal::BadStrands:
        return AppMessage::BadStrands;
    case CWindingList::CellRefusal::BadFoilThickness:
        return AppMessage::BadFoilThickness;
    case CWindingList::CellRefusal::BadFoilWidth:
        return AppMessage::BadFoilWidth;
    case CWindingList::CellRefusal::GaugeNotOffered:
        break;
    }
    return std::nullopt;
}

/// Raises a flag while a handler runs, so that what the handler shows cannot
/// start it again.
class CRaisedFlag
{
public:
    explicit CRaisedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CRaisedFlag() { m_flag = false; }
    CRaisedFlag(const CRaisedFlag&) = delete;
    CRaisedFlag& operator=(const CRaisedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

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
    m_layoutShown = false;
    ShowSplit(*component);
}

// The layout design 0 uses is listed whenever it is a split, also on a page
// made anew (after a core change, a reopened project).
void CBobbinStepPresenter::ShowSplit(const CMagComponent& component)
{
    const CTransformerComponent* design = AsTransformer(&component);
    m_layoutText = design ? SplitName(*design) : SplitName(CTransformerComponent());
    m_positions = design ? SplitPositions(*design) : std::vector<std::string>{};
    m_layoutShown = m_layoutShown || (design && design->WindingLayoutType != NO_SPLIT);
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
    ShowText(kWidthField, ReportText(m_bobbin.GetWindowWidth()));
    ShowText(kHeightField, ReportText(m_bobbin.GetWindowHeight()));
    ShowText(kLxField, ReportText(m_bobbin.GetBobbinLx()));
    ShowText(kLyField, ReportText(m_bobbin.GetBobbinLy()));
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
    m_list.ClearGauges();
    if (!m_connected)
        return;
    m_list.OfferGauges(*m_ports.catalogue.Wires(), standard);
}

void CBobbinStepPresenter::SetWireTypeRadios(int type)
{
    if (type < 0 || type > 2)
        return;
    m_checkedWireType = type;
    m_foilEnabled = type == 2 || !m_toroid;
}

// A type outside 0..2 leaves the list and the standard radios as they were.
void CBobbinStepPresenter::SetupWindingList(int type)
{
    const CMagComponent* component = Design0();
    if (!component)
        return;
    m_list.Show(*component, type);
    if (type < 0 || type > 2)
        return;
    m_checkedStandard = type == 2 ? -1 : static_cast<int>(component->GetWireStandard());
    RaiseWindingMessages();
}

void CBobbinStepPresenter::RaiseWindingMessages()
{
    const CMagComponent* component = Design0();
    if (!component)
        return;
    for (const CWindingList::SWarning& warning : m_list.Warnings(*component))
    {
        std::string text;
        switch (warning.kind)
        {
        case CWindingList::WarningKind::SkinDepthExceeded:
            text = m_ports.messages.Text(AppMessage::SkinDepth, SkinDepthShown(component->SkinDepth),
                                         warning.winding);
            break;
        case CWindingList::WarningKind::NoWireLargeEnough:
            text = m_ports.messages.Text(AppMessage::NoWire, warning.winding);
            break;
        case CWindingList::WarningKind::PrimaryNoLayout:
            text = m_ports.messages.Text(AppMessage::PrimaryNoLayout);
            break;
        }
        m_ports.OutputError(text);
        if (warning.holdsNext)
            m_nextEnabled = false;
    }
}

// ---- Bobbin choice ----------------------------------------------------------------

void CBobbinStepPresenter::OnSelectBobbin(const std::string& partNumber)
{
    if (partNumber.empty() || !m_hasBobbin || EqualNoCase(partNumber, m_bobbin.GetBobbinPartNumber()))
        return;
    if (ReachedStep() >= 5)
    {
        if (m_ports.messages.Ask(AppMessage::ConfirmInvalidation) == IDNO)
        {
            RefreshView();
            return;
        }
        InvalidateResults();
    }
    const auto found =
        std::find_if(m_catalogueBobbins.begin(), m_catalogueBobbins.end(),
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
        if (TrimView(Text(field)).empty())
        {
            m_ports.messages.ShowText(kNoBobbinText, MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    CMagComponent* component = Design0();
    if (!component)
        return true;
    if (m_hasBobbin)
        component->GetCore().bobbin = m_bobbin;
    m_list.WriteInto(*component, *m_ports.catalogue.Wires());
    return true;
}

// ---- Cell edits ---------------------------------------------------------------------

void CBobbinStepPresenter::OnCellChanged(int row, int column, const std::string& text)
{
    if (m_busy || row < 0 || static_cast<std::size_t>(row) >= Rows().size())
        return;
    const CRaisedFlag busy(m_busy);
    if (!m_snapshot)
        return;

    CWindingList::SCellEdit edit =
        m_list.ReadCell(*m_snapshot, row, column, text, *m_ports.catalogue.Wires());
    switch (edit.outcome)
    {
    case CWindingList::CellOutcome::Ignored:
        return;
    case CWindingList::CellOutcome::Refused:
        m_list.SetCell(row, column, edit.oldText);
        if (const auto message = RefusalMessage(edit.refusal))
            m_ports.OutputError(m_ports.messages.Text(*message) +
                                (edit.reason.empty() ? "" : " " + edit.reason));
        RefreshView();
        return;
    case CWindingList::CellOutcome::Unchanged:
        m_list.SetCell(row, column, edit.oldText);
        RefreshView();
        return;
    case CWindingList::CellOutcome::Changed:
        break;
    }
    const bool resultsReached = ReachedStep() >= 5;
    const int answer = resultsReached
                           ? m_ports.messages.Ask(AppMessage::ConfirmInvalidation)
                           : m_ports.messages.ShowText(kChangeQuestion, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDNO)
    {
        m_list.SetCell(row, column, edit.oldText);
        RefreshView();
        return;
    }
    m_snapshot = std::move(edit.changed);
    m_list.SetCell(row, column, edit.newText.empty() ? text : edit.newText);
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
    m_nextEnabled = false;
    const bool proposed = CWindingRedesign(m_ports).ProposeWindings(*component, type, *before);
    m_nextEnabled = true;
    if (proposed)
        return true;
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
    const CRaisedFlag busy(m_busy);

    const bool differs = static_cast<int>(component->GetWireStandard()) != standard;
    if (!m_connected)
    {
        if (differs && ReachedStep() >= 5)
            m_ports.messages.Inform(AppMessage::NoCatalogueForChange);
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
        if (m_ports.messages.Ask(AppMessage::ConfirmInvalidation) == IDNO)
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
    if (!RedesignWindings(ShownWireType(), std::move(before)))
        FillGaugeList(Design0()->GetWireStandard());
    SetupWindingList(ShownWireType());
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
    const CRaisedFlag busy(m_busy);

    if (!m_connected)
    {
        if (ShownWireType() != type && ReachedStep() >= 5)
        {
            m_ports.messages.Inform(AppMessage::NoCatalogueForChange);
            SetWireTypeRadios(ShownWireType());
        }
        else
            m_checkedWireType = type;
        RefreshView();
        return;
    }
    if (type == 2 && !m_foilEnabled)
    {
        SetWireTypeRadios(ShownWireType());
        RefreshView();
        return;
    }
    if (ShownWireType() != type)
    {
        if (ReachedStep() >= 5)
        {
            if (m_ports.messages.Ask(AppMessage::ConfirmInvalidation) == IDNO)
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
            SetWireTypeRadios(ShownWireType());
            SetupWindingList(ShownWireType());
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
    CTransformerComponent* design = AsTransformer(component);
    if (!design)
        return;
    CTransformerComponent split = *design;
    if (!m_splitOpener(split))
        return;
    if (SplitDiffers(split, *design))
    {
        if (ReachedStep() >= 5)
        {
            if (m_ports.messages.Ask(AppMessage::ConfirmInvalidation) == IDNO)
                return;
            InvalidateResults();
        }
        TakeSplit(split, *design);
        // The page's own copy keeps its confirmed cell edits.
        if (CTransformerComponent* snapshot = AsTransformer(m_snapshot.get()))
            TakeSplit(split, *snapshot);
        m_ports.document.SetModified(true);
    }
    m_layoutShown = true;
    ShowSplit(*design);
    RefreshView();
}

// The final design runs on a full copy of design 0, so design 0 gets the
// results only through the report.
void CBobbinStepPresenter::RunFinalDesign()
{
    CMagComponent* component = Design0();
    if (!component)
        return;
    m_nextEnabled = false;
    RefreshView();
    const std::string refusal = CWindingRedesign(m_ports).RunFinalDesign(*component);
    m_nextEnabled = true;
    // The results still open: they show what the design reached.
    if (!refusal.empty())
        m_ports.messages.ShowText(refusal, MB_OK | MB_ICONERROR);
}

} // namespace toroxa
