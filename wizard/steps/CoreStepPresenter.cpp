#include "wizard/steps/CoreStepPresenter.h"

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/StatusCodes.h"
#include "framework/MessagePresenter.h"
#include "framework/Messages.h"
#include "model/DesignEngineDriver.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace toroxa
{

namespace
{

constexpr unsigned long kMsgReset = 1013;
constexpr unsigned long kMsgNoLossData = 1028;
constexpr unsigned long kMsgNoMaterial = 1029;
constexpr unsigned long kMsgLookingForVendor = 1099;
constexpr unsigned long kMsgNoPart = 1100;
constexpr unsigned long kMsgProposing = 1101;
constexpr unsigned long kMsgProposed = 1102;
constexpr unsigned long kMsgBadFlux = 1103;
constexpr unsigned long kMsgBadUtilFactor = 1108;
constexpr unsigned kSaturatedStatus = 66;

std::string Number(double value)
{
    return CZtDoubleEx(value, 5).FormatText();
}

std::string General(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool ContainsNoCase(const std::vector<std::string>& items, const std::string& text)
{
    return ContainsIgnoringCase(items, text);
}

/// A typed number: a value, a unit text of at most one letter and a known
/// scale suffix.
std::optional<double> ReadNumber(const std::string& text)
{
    if (Trim(text).empty())
        return std::nullopt;
    const CZtDoubleEx number(text, 5);
    if (!number.HasValue() || number.HasUnrecognisedSuffix() || number.Unit().size() > 1)
        return std::nullopt;
    return number.GetValue();
}

bool NearlyEqual(double a, double b)
{
    return CZtDoubleEx(a, 5).IsNearlyEqual(b);
}

} // namespace

CCoreStepPresenter::CCoreStepPresenter(const SShellPorts& ports) : CStepPresenter(ports, 3, kHelpTopic) {}

// ---- Small helpers ----------------------------------------------------------

bool CCoreStepPresenter::IsConnected() const
{
    return m_ports.catalogue.IsConnected() && m_ports.catalogue.GetController() != nullptr;
}

CDbControllerInterface* CCoreStepPresenter::Controller() const
{
    return m_ports.catalogue.GetController();
}

SWizardState& CCoreStepPresenter::Wizard() const
{
    return m_ports.document.GetWizardState();
}

CMagComponent* CCoreStepPresenter::Design() const
{
    return m_ports.document.GetComponent(0);
}

int CCoreStepPresenter::Kind() const
{
    const CMagComponent* design = Design();
    return design ? design->GetKind() : Wizard().designKind;
}

double CCoreStepPresenter::DesignFlux(const CMagComponent& component) const
{
    const int kind = component.GetKind();
    return kind == kFlybackTransformer || kind == kDcInductor ? component.MaxB
                                                              : component.GetOperatingFluxDensity();
}

void CCoreStepPresenter::SetDesignFlux(CMagComponent& component, double value) const
{
    const int kind = component.GetKind();
    if (kind == kFlybackTransformer || kind == kDcInductor)
        component.MaxB = value;
    else
        component.SetOperatingFluxDensity(value);
}

bool CCoreStepPresenter::Revisit() const
{
    const CMagComponent* design = Design();
    return Wizard().reachedStep >= 4 || (design && design->IsCoreSelected());
}

template <class F> bool CCoreStepPresenter::Selects(F&& select)
{
    try
    {
        select();
    }
    catch (unsigned int)
    {
        return false;
    }
    return true;
}

std::array<std::string, 6> CCoreStepPresenter::MaterialTitles()
{
    return {" Name ", "BMax", "Br", "Hc", "Temp", "Permeability"};
}

std::array<std::string, 6> CCoreStepPresenter::MaterialColumns(const CMaterial& material)
{
    return {material.GetName(),           Number(material.GetBMax()),        Number(material.GetBr()),
            Number(material.GetHc()),     Number(material.GetTemperature()), Number(material.GetPermeability())};
}

bool CCoreStepPresenter::IsLossMaterialLetter(const std::string& text)
{
    for (const char* letter : {"K", "P", "R", "J", "W", "H"})
        if (EqualNoCase(text, letter))
            return true;
    return false;
}

bool CCoreStepPresenter::HasUsableLossData(const CMaterial& material, const std::string& vendor,
                                           const std::string& name)
{
    if (material.GetCoreLossFigures().HasEnoughPoints())
        return true;
    if (EqualNoCase(vendor, "Magnetics"))
        return IsLossMaterialLetter(name);
    return EqualNoCase(vendor, "Ferroxcube");
}

double CCoreStepPresenter::DefaultFluxDensity(const CMaterial& material, int kind)
{
    if (kind == kForwardSingleSwitch || kind == kForwardDoubleSwitch)
        return 0.75 * (material.GetBMax() - material.GetBr());
    return 0.75 * material.GetBMax();
}

// ---- Lists --------------------------------------------------------------------

void CCoreStepPresenter::ClearProperties()
{
    for (const int control : kPropertyFields)
        ShowText(control, "");
}

void CCoreStepPresenter::ClearAll()
{
    m_vendors.clear();
    m_families.clear();
    m_materialRows.clear();
    m_partBox.clear();
    m_lossRows.clear();
    m_partBoxEnabled = false;
    m_selectedPart.clear();
    ClearProperties();
    ShowText(kOperatingBField, "");
    ShowText(kUtilFactorField, "");
}

// Value copies of the controller's lists that this step reads.
void CCoreStepPresenter::ReadCatalogue()
{
    m_vendorCores.clear();
    m_familyMaterials.clear();
    const CDbControllerInterface* controller = Controller();
    if (!IsConnected())
        return;
    for (const auto& core : controller->GetCores())
        if (core)
            m_vendorCores.push_back(*core);
    for (const auto& material : controller->GetFamilyMaterials())
        if (material)
            m_familyMaterials.push_back(*material);
}

void CCoreStepPresenter::RefreshPartList()
{
    m_partList.clear();
    if (IsConnected())
        Controller()->GetPartNumbersForMaterial(m_partList);
}

void CCoreStepPresenter::FillMaterialList(std::string& defaultName)
{
    defaultName = "none";
    m_materialRows.clear();
    if (!IsConnected())
    {
        if (const CMagComponent* design = Design())
            m_materialRows.push_back(design->GetCore().GetMaterial());
        return;
    }
    defaultName.clear();
    ReadCatalogue();
    const std::string vendor = Controller()->GetCurrentVendor();
    for (const CMaterial& material : m_familyMaterials)
        if (EqualNoCase(material.GetManufacturer(), vendor))
        {
            defaultName = material.GetName();
            break;
        }
    for (const auto& material : Controller()->GetVendorMaterials())
        if (material && EqualNoCase(material->GetManufacturer(), vendor))
        {
            m_materialRows.push_back(*material);
            if (defaultName.empty())
                defaultName = material->GetName();
        }
}

void CCoreStepPresenter::FillVendorList()
{
    m_vendors.clear();
    if (IsConnected())
    {
        for (const auto& vendor : Controller()->GetVendors())
            if (vendor)
                m_vendors.push_back(vendor->GetVendorName());
    }
    else if (const CMagComponent* design = Design())
    {
        m_vendors.push_back(design->GetCore().GetManufacturer());
    }
    std::sort(m_vendors.begin(), m_vendors.end());
}

bool CCoreStepPresenter::IsInPartList(const std::string& part) const
{
    return std::find(m_partList.begin(), m_partList.end(), part) != m_partList.end();
}

void CCoreStepPresenter::FillFamilyAndPartLists()
{
    if (!IsConnected())
    {
        if (const CMagComponent* design = Design())
        {
            m_families.push_back(design->GetCore().GetFamilyName());
            m_partBox.push_back(design->GetCore().geometry.GetManufacturerPartNumber());
        }
        return;
    }
    ReadCatalogue();
    for (const CCore& core : m_vendorCores)
    {
        if (!ContainsNoCase(m_families, core.GetFamilyName()))
            m_families.push_back(core.GetFamilyName());
        if (IsInPartList(core.geometry.GetManufacturerPartNumber()))
            m_partBox.push_back(core.geometry.GetManufacturerPartNumber());
    }
    std::sort(m_families.begin(), m_families.end());
}

void CCoreStepPresenter::ShowCoreShape(const std::string& family)
{
    m_toroid = EqualNoCase(family, "Toroid");
    if (m_toroid)
        m_picture = kPictureToroid;
    else if (EqualNoCase(family, "EE") || EqualNoCase(family, "EI"))
        m_picture = kPictureECore;
    else if (EqualNoCase(family, "UU") || EqualNoCase(family, "UI"))
        m_picture = kPictureUCore;
    else
        m_pictureHidden = true;
}

void CCoreStepPresenter::ShowProperties(const CCore& core)
{
    const CCoreGeometry& g = core.geometry;
    ShowText(kCoreVolume, Number(g.GetCoreVolume()));
    ShowText(kCrossSection, Number(g.GetMinCrossSectionArea()));
    ShowText(kWindowHeight, Number(g.GetWindowHeight()));
    ShowText(kCoreLx, Number(g.GetCoreLx()));
    ShowText(kAreaProduct, Number(g.GetAreaProduct()));
    ShowText(kSurfaceArea, Number(g.GetSurfaceArea()));
    ShowText(kPathLength, Number(g.GetMagneticPathLength()));
    ShowText(kCoreWeight, Number(g.GetCoreWeight()));
    ShowText(kWindowWidth, Number(g.GetWindowWidth()));
    ShowText(kCoreLy, Number(g.GetCoreLy()));
}

void CCoreStepPresenter::ShowCoreLossAndAl(bool fillLoss, bool showAl)
{
    if (!m_chosen)
        return;
    if (fillLoss)
    {
        m_lossRows.clear();
        for (const SCoreLossPoint& point : m_chosen->GetMaterial().GetCoreLossFigures().GetPoints())
            for (std::size_t j = 0; j < point.losses.size() && j < point.fluxDensities.size(); ++j)
                m_lossRows.push_back({General(point.frequency), General(point.losses[j]),
                                      General(point.fluxDensities[j])});
    }
    if (showAl)
    {
        const auto& al = m_chosen->GetAlGapValues().ALValues();
        ShowText(kAlValue, al.empty() ? "0.0" : Number(al.front()));
    }
}

const CMaterial* CCoreStepPresenter::FindFamilyMaterial(const std::string& name, bool ignoreCase) const
{
    for (const CMaterial& material : m_familyMaterials)
        if (ignoreCase ? EqualNoCase(material.GetName(), name) : material.GetName() == name)
            return &material;
    return nullptr;
}

void CCoreStepPresenter::GiveFamilyMaterial(CCore& core, const std::string& name) const
{
    for (const CMaterial& material : m_familyMaterials)
        if (material.GetName() == name)
            core.SetMaterial(material);
}

void CCoreStepPresenter::ReadAlGap(CCore& core, const std::string& part) const
{
    if (!IsConnected() || part.empty())
        return;
    CAlGapValues values;
    const CDbControllerInterface* controller = Controller();
    controller->GetAlGapValues(controller->GetCurrentMaterial(), controller->GetCurrentVendor(), part, values);
    core.SetAlGapValues(values);
}

void CCoreStepPresenter::ShowFlux(double value)
{
    ShowText(kOperatingBField, Number(value));
}

// ---- Filling --------------------------------------------------------------------

void CCoreStepPresenter::LoadValues()
{
    ClearAll();
    m_chosen.reset();
    m_pictureHidden = false;
    m_picture = 0;
    std::string material, vendor, family, part;
    const CMagComponent* design = Design();
    const bool connected = IsConnected();
    if (!connected)
    {
        if (design)
        {
            const CCore& core = design->GetCore();
            material = core.GetMaterial().GetName();
            vendor = core.GetManufacturer();
            family = core.GetFamilyName();
            part = core.geometry.GetManufacturerPartNumber();
        }
        ShowCoreShape(family);
    }
    else
    {
        CDbControllerInterface* controller = Controller();
        if (Revisit() && design)
        {
            const CCore& core = design->GetCore();
            material = core.GetMaterial().GetName();
            vendor = core.GetManufacturer();
            family = core.GetFamilyName();
            part = core.geometry.GetManufacturerPartNumber();
            if (!Selects([&] {
                    controller->SelectVendor(vendor);
                    controller->SelectFamily(family);
                    controller->SelectMaterial(material);
                    controller->SelectPartNumber(part);
                }))
                return;
        }
        else
        {
            const TemplateProperties& values = m_ports.document.GetTemplateValues();
            if (!values.vendor.empty() && !values.family.empty() &&
                controller->CheckVendorFamily(values.vendor, values.family) == 0)
            {
                if (!Selects([&] {
                        controller->SelectVendor(values.vendor);
                        controller->SelectFamily(values.family);
                    }))
                    return;
            }
            else
            {
                std::vector<std::string> names;
                for (const auto& entry : controller->GetVendors())
                    if (entry)
                        names.push_back(entry->GetVendorName());
                for (const std::string& name : names)
                {
                    if (!IsSilent())
                    {
                        std::string line;
                        vmGetMessageText(line, kWizardMessageModule, kMsgLookingForVendor, name);
                        m_ports.OutputError(line);
                    }
                    if (Selects([&] { controller->SelectVendor(name); }) && !controller->GetCores().empty())
                        break;
                }
            }
            vendor = controller->GetCurrentVendor();
            family = controller->GetCurrentFamily();
            material = controller->GetCurrentMaterial();
        }
        ShowCoreShape(family);
        RefreshPartList();
    }
    m_partNumber = part;
    FillVendorList();
    FillFamilyAndPartLists();

    if (Revisit() && design)
        m_chosen = design->GetCore();
    else if (connected)
        for (const CCore& core : m_vendorCores)
            if (IsInPartList(core.geometry.GetManufacturerPartNumber()) && core.GetFamilyName() == family)
            {
                m_chosen = core;
                break;
            }

    m_selectedPart.clear();
    std::string defaultName;
    FillMaterialList(defaultName);
    if (connected && m_chosen)
    {
        GiveFamilyMaterial(*m_chosen, material);
        if (!part.empty())
            ReadAlGap(*m_chosen, part);
    }
    m_material = material;
    m_vendor = ContainsNoCase(m_vendors, vendor) ? vendor : std::string();
    m_family = ContainsNoCase(m_families, family) ? family : std::string();

    if (Revisit() && design)
    {
        if (m_chosen)
            ShowProperties(*m_chosen);
        ShowFlux(DesignFlux(*design));
        ShowText(kUtilFactorField, Number(design->GetUtilFactor()));
        m_partBoxEnabled = true;
        m_selectedPart = ContainsNoCase(m_partBox, part) ? part : std::string();
        const bool listed = ContainsNoCase(m_partBox, part);
        m_proposeEnabled = connected ? !listed : false;
        m_nextEnabled = m_backEnabled = connected ? listed : true;
        ShowCoreLossAndAl(true, true);
    }
    else
    {
        m_partBoxEnabled = false;
        m_proposeEnabled = true;
        m_nextEnabled = false;
        m_backEnabled = true;
        ShowCoreLossAndAl(true, false);
        ShowText(kUtilFactorField, m_ports.document.GetTemplateValues().utilFactor);
        if (const CMaterial* found = FindFamilyMaterial(material, true))
            ShowFlux(DefaultFluxDensity(*found, Kind()));
    }
    RefreshPartList();
}

void CCoreStepPresenter::Reselect()
{
    if (!IsConnected() || m_vendor.empty() || Revisit())
    {
        // Design 0's own core is shown: it is read again from design 0.
        Update();
        return;
    }
    CDbControllerInterface* controller = Controller();
    const std::string vendor = m_vendor, family = m_family, material = m_material, part = m_selectedPart;
    if (!Selects([&] {
            controller->SelectVendor(vendor);
            if (!family.empty())
                controller->SelectFamily(family);
            if (!material.empty())
                controller->SelectMaterial(material);
            controller->SelectPartNumber(part);
        }))
    {
        Update();
        return;
    }
    RefreshPartList();
    FillVendorList();
    m_families.clear();
    m_partBox.clear();
    FillFamilyAndPartLists();
    std::string defaultName;
    FillMaterialList(defaultName);
    if (m_chosen)
    {
        // The chosen core again by its key, with the records as they are now.
        const std::string key = m_chosen->geometry.GetManufacturerPartNumber();
        const std::string chosenMaterial = m_chosen->GetMaterial().GetName();
        m_chosen.reset();
        for (const CCore& core : m_vendorCores)
            if (core.geometry.GetManufacturerPartNumber() == key)
            {
                m_chosen = core;
                GiveFamilyMaterial(*m_chosen, chosenMaterial);
                ReadAlGap(*m_chosen, part);
                break;
            }
        if (!m_chosen)
            ClearProperties();
    }
    if (!ContainsNoCase(m_partBox, m_selectedPart))
        m_selectedPart.clear();
    if (m_chosen && !m_selectedPart.empty())
        ShowProperties(*m_chosen);
    ShowCoreLossAndAl(true, !m_selectedPart.empty());
    RefreshView();
}

// ---- Field checks and typing ---------------------------------------------------

bool CCoreStepPresenter::CheckNumber(int control, double max) const
{
    const std::optional<double> value = ReadNumber(Text(control));
    if (!value || *value < 0.0 || NearlyEqual(0.0, *value) || *value > max)
        return false;
    return true;
}

void CCoreStepPresenter::CheckField(int control)
{
    if (Wizard().noPartFlag)
    {
        m_nextEnabled = false;
        return;
    }
    const bool flux = control == kOperatingBField;
    const double max = flux ? (m_chosen ? m_chosen->GetMaterial().GetBMax() : std::numeric_limits<double>::max())
                            : 1.0;
    if (!CheckNumber(control, max))
        Fail(control, flux ? kMsgBadFlux : kMsgBadUtilFactor);
    if (IsEdited(control))
    {
        m_proposeEnabled = true;
        m_nextEnabled = false;
        m_backEnabled = true;
        if (CMagComponent* design = Design())
            design->SetCoreSelected(false);
    }
}

void CCoreStepPresenter::OnChangeField(int control, std::string text)
{
    SetText(control, std::move(text));
    if (Wizard().noPartFlag)
    {
        m_nextEnabled = false;
        return;
    }
    const std::optional<double> value = ReadNumber(Text(control));
    if (!value)
    {
        m_proposeEnabled = false;
        m_nextEnabled = false;
    }
    else if (IsEdited(control))
    {
        m_proposeEnabled = true;
        m_nextEnabled = false;
    }
    const CMagComponent* design = Design();
    if (value && design && design->IsCoreSelected())
    {
        const double current = control == kOperatingBField ? DesignFlux(*design) : design->GetUtilFactor();
        if (NearlyEqual(current, *value))
        {
            m_proposeEnabled = false;
            m_nextEnabled = true;
        }
    }
}

// ---- The store -----------------------------------------------------------------

void CCoreStepPresenter::SettleChangedInput(int control, double designValue, bool isFlux)
{
    // The shown text is the value rounded to five digits: only an edit of it
    // is a change.
    const std::optional<double> value = ReadNumber(Text(control));
    if (Wizard().reachedStep < 4 || !IsEdited(control) || !value || NearlyEqual(designValue, *value))
        return;
    const InputChange change = m_ports.navigator.ConfirmEarlierInputChange(StepIndex());
    if (change == InputChange::Undo)
    {
        ShowText(control, Number(designValue));
        if (isFlux)
        {
            m_proposeEnabled = false;
            m_nextEnabled = true;
        }
        RefreshView();
        return;
    }
    if (change == InputChange::Invalidated)
    {
        m_proposeEnabled = true;
        m_nextEnabled = false;
        m_backEnabled = true;
        if (CMagComponent* design = Design())
            design->SetCoreSelected(false);
        m_ports.document.SetModified(true);
    }
}

bool CCoreStepPresenter::StoreValues()
{
    CMagComponent* design = Design();
    if (!design)
        return StoreFailed("The design of this project is missing.");
    SetText(kOperatingBField, Trim(Text(kOperatingBField)));
    SetText(kUtilFactorField, Trim(Text(kUtilFactorField)));
    const double keptFlux = DesignFlux(*design);
    SettleChangedInput(kUtilFactorField, design->GetUtilFactor(), false);
    SettleChangedInput(kOperatingBField, keptFlux, true);

    if (Trim(m_material).empty())
    {
        Inform(kMsgNoMaterial);
        return false;
    }
    if (!IsConnected() || !m_write)
        return true;

    const CMaterial* material = FindFamilyMaterial(Trim(m_material), true);
    if (!material)
        return StoreFailed(MessageText(kMsgNoPart));
    if (m_chosen)
    {
        m_chosen->SetMaterial(*material);
        design->SetCore(*m_chosen);
    }
    else
    {
        // Without a chosen core the proposal still needs the vendor and family.
        CCore core = design->GetCore();
        core.SetManufacturer(m_vendor);
        core.SetFamilyName(m_family);
        design->SetCore(core);
    }
    CCore& core = design->GetCore();
    core.SetMaterial(*material);
    std::vector<double> al = core.GetAlGapValues().GetALValues();
    if (!al.empty())
        if (const std::optional<double> value = ReadNumber(Text(kAlValue)))
        {
            al.front() = *value;
            core.GetAlGapValues().SetALValues(al);
        }
    SetDesignFlux(*design, *ReadNumber(Text(kOperatingBField)));
    design->SetUtilFactor(*ReadNumber(Text(kUtilFactorField)));
    return true;
}

// ---- Catalogue selection changes -------------------------------------------------

bool CCoreStepPresenter::AskReset()
{
    return Ask(kMsgReset) == IDYES;
}

void CCoreStepPresenter::ResetDesign()
{
    IDocumentPort& document = m_ports.document;
    document.SetModified(true);
    Wizard().reachedStep = 3;
    m_ports.navigator.ShowSteps(3);
    if (CMagComponent* design = Design())
    {
        design->ResetDesign(3);
        document.DeleteDesignCopies();
    }
}

void CCoreStepPresenter::DisableForChange()
{
    m_proposeEnabled = false;
    m_nextEnabled = false;
    m_backEnabled = true;
    if (CMagComponent* design = Design())
        design->SetCoreSelected(false);
}

// The first cached core of the vendor (in the part list, or of the family),
// given the current material and its default flux density.
void CCoreStepPresenter::ChooseCoreWithMaterial(bool byPartList, const std::string& family)
{
    m_chosen.reset();
    ReadCatalogue();
    for (const CCore& core : m_vendorCores)
        if (byPartList ? IsInPartList(core.geometry.GetManufacturerPartNumber()) : core.GetFamilyName() == family)
        {
            m_chosen = core;
            break;
        }
    if (!m_chosen)
        return;
    const std::string material = Controller()->GetCurrentMaterial();
    GiveFamilyMaterial(*m_chosen, material);
    if (const CMaterial* found = FindFamilyMaterial(material, false))
        ShowFlux(DefaultFluxDensity(*found, Kind()));
}

void CCoreStepPresenter::OnSelectVendor(const std::string& vendor)
{
    if (!IsConnected())
        return;
    if (m_chosen && EqualNoCase(vendor, m_chosen->GetManufacturer()))
        return;
    if (m_chosen && Wizard().reachedStep >= 4)
    {
        if (!AskReset())
        {
            m_vendor = m_chosen->GetManufacturer();
            RefreshView();
            return;
        }
        ResetDesign();
    }
    m_vendor = vendor;
    m_families.clear();
    m_chosen.reset();
    m_materialRows.clear();
    m_partBox.clear();
    m_selectedPart.clear();
    m_partBoxEnabled = false;
    m_lossRows.clear();
    ClearProperties();
    m_material.clear();
    m_family.clear();
    DisableForChange();
    RefreshView();

    CDbControllerInterface* controller = Controller();
    if (!Selects([&] { controller->SelectVendor(vendor); }))
        return RefreshView();
    m_proposeEnabled = true;
    m_partList.clear();
    std::string defaultName;
    FillMaterialList(defaultName);
    if (!Selects([&] { controller->SelectMaterial(defaultName); }))
        return RefreshView();
    RefreshPartList();
    if (m_partList.empty())
        return RefreshView();
    FillFamilyAndPartLists();
    ChooseCoreWithMaterial(true, {});
    m_family = controller->GetCurrentFamily();
    m_material = controller->GetCurrentMaterial();
    ShowCoreShape(m_family);
    ShowCoreLossAndAl(true, false);
    m_proposeEnabled = true;
    RefreshView();
}

void CCoreStepPresenter::OnSelectFamily(const std::string& family)
{
    if (!IsConnected())
        return;
    if (m_chosen && EqualNoCase(family, m_chosen->GetFamilyName()))
        return;
    if (m_chosen && Wizard().reachedStep >= 4)
    {
        if (!AskReset())
        {
            m_family = m_chosen->GetFamilyName();
            RefreshView();
            return;
        }
        ResetDesign();
    }
    m_family = family;
    m_partBox.clear();
    m_selectedPart.clear();
    m_materialRows.clear();
    m_partBoxEnabled = false;
    ClearProperties();
    CDbControllerInterface* controller = Controller();
    controller->SelectFamily(family);
    m_material = controller->GetCurrentMaterial();
    RefreshPartList();
    std::string defaultName;
    FillMaterialList(defaultName);
    m_families.clear();
    FillFamilyAndPartLists();
    DisableForChange();
    if (m_partList.empty())
        return RefreshView();
    ChooseCoreWithMaterial(false, family);
    ShowCoreShape(family);
    m_proposeEnabled = true;
    RefreshView();
}

void CCoreStepPresenter::OnSelectMaterialRow(int row)
{
    if (row <= 0)
    {
        if (m_materialRows.empty())
        {
            m_material.clear();
            m_proposeEnabled = false;
            RefreshView();
            return;
        }
        row = 1;
    }
    if (static_cast<std::size_t>(row) > m_materialRows.size())
        return;
    OnSelectMaterial(m_materialRows[static_cast<std::size_t>(row - 1)].GetName());
}

void CCoreStepPresenter::OnSelectMaterial(const std::string& name)
{
    if (!IsConnected())
        return;
    ReadCatalogue();
    if (!FindFamilyMaterial(name, true))
    {
        m_proposeEnabled = false;
        Wizard().noPartFlag = true;
        if (!IsSilent())
            m_ports.OutputError(MessageText(kMsgNoPart));
        RefreshView();
        return;
    }
    m_proposeEnabled = true;
    Wizard().noPartFlag = false;
    if (m_chosen && EqualNoCase(name, m_chosen->GetMaterial().GetName()))
        return RefreshView();
    DisableForChange();
    bool reset = false;
    if (m_chosen)
    {
        if (Wizard().reachedStep >= 4)
        {
            if (!AskReset())
            {
                m_material = m_chosen->GetMaterial().GetName();
                m_nextEnabled = true;
                return RefreshView();
            }
            reset = true;
        }
        for (const CMaterial& material : m_familyMaterials)
        {
            if (!EqualNoCase(material.GetName(), name))
                continue;
            if (!HasUsableLossData(material, material.GetManufacturer(), name))
            {
                Inform(kMsgNoLossData);
                m_material = m_chosen->GetMaterial().GetName();
                m_proposeEnabled = true;
                return RefreshView();
            }
            m_chosen->SetMaterial(material);
        }
        if (reset)
            ResetDesign();
    }
    ClearProperties();
    m_material.clear();
    m_partBox.clear();
    m_selectedPart.clear();
    m_partBoxEnabled = false;
    RefreshView();

    m_partList.clear();
    CDbControllerInterface* controller = Controller();
    if (!Selects([&] { controller->SelectMaterial(name); }))
        return RefreshView();
    controller->SelectPartNumber("");
    RefreshPartList();
    m_families.clear();
    FillFamilyAndPartLists();
    std::string defaultName;
    FillMaterialList(defaultName);
    m_material = name;
    m_family = controller->GetCurrentFamily();
    ShowCoreShape(m_family);
    if (m_chosen)
        ShowFlux(DefaultFluxDensity(m_chosen->GetMaterial(), Kind()));
    m_proposeEnabled = true;
    RefreshView();
}

void CCoreStepPresenter::OnSelectPartNumber(const std::string& part)
{
    if (!IsConnected())
        return;
    if (m_chosen && EqualNoCase(part, m_chosen->geometry.GetManufacturerPartNumber()))
        return;
    SWizardState& wizard = Wizard();
    CMagComponent* design = Design();
    if (wizard.reachedStep >= 4)
    {
        if (!AskReset())
        {
            m_selectedPart = m_chosen ? m_chosen->geometry.GetManufacturerPartNumber() : std::string();
            return RefreshView();
        }
        ResetDesign();
        if (design)
        {
            design->SetCoreSelected(true);
            wizard.partChoiceFlag = true;
        }
    }
    ReadCatalogue();
    for (const CCore& core : m_vendorCores)
    {
        if (!EqualNoCase(core.geometry.GetManufacturerPartNumber(), part))
            continue;
        const CMaterial kept = m_chosen ? m_chosen->GetMaterial() : core.GetMaterial();
        m_chosen = core;
        m_chosen->SetMaterial(kept);
        if (design)
        {
            if (wizard.partChoiceFlag)
            {
                const double flux = DefaultFluxDensity(kept, Kind());
                ShowFlux(flux);
                SetDesignFlux(*design, flux);
            }
            else if (const std::optional<double> typed = ReadNumber(Text(kOperatingBField)))
            {
                SetDesignFlux(*design, *typed);
            }
            design->SetCore(*m_chosen);
        }
        break;
    }
    if (m_chosen)
    {
        CDbControllerInterface* controller = Controller();
        GiveFamilyMaterial(*m_chosen, controller->GetCurrentMaterial());
        const std::string chosenPart = m_chosen->geometry.GetManufacturerPartNumber();
        controller->SelectPartNumber(chosenPart);
        ReadAlGap(*m_chosen, chosenPart);
        if (design)
            design->GetCore().SetAlGapValues(m_chosen->GetAlGapValues());
        m_selectedPart = chosenPart;
        ShowProperties(*m_chosen);
        ShowCoreLossAndAl(false, true);
        m_nextEnabled = true;
    }
    wizard.noPartFlag = false;
    RefreshView();
}

// ---- Propose Part, Next and Back ----------------------------------------------------

void CCoreStepPresenter::OnProposePart()
{
    Wizard().partChoiceFlag = false;
    if (m_chosen && !HasUsableLossData(m_chosen->GetMaterial(), m_chosen->GetManufacturer(),
                                       m_chosen->GetMaterial().GetName()))
    {
        Inform(kMsgNoLossData);
        return;
    }
    CMagComponent* design = Design();
    m_write = true;
    bool stored = false;
    try
    {
        stored = StoreSilently();
    }
    catch (...)
    {
        m_write = false;
        throw;
    }
    m_write = false;
    if (!stored || !design)
        return;
    m_ports.OutputError(MessageText(kMsgProposing));

    // A failed proposal leaves design 0's core as it was.
    const CCore keptCore = design->GetCore();
    const double keptFlux = design->GetOperatingFluxDensity();
    design->GetCore().geometry.Clear();
    std::string part = design->GetCore().geometry.GetManufacturerPartNumber();
    CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
    driver.ProposeCore(*design, part);
    m_ports.OutputError(MessageText(kMsgProposed));

    part = Trim(part);
    const auto listed = std::find_if(m_partBox.begin(), m_partBox.end(),
                                     [&](const std::string& item) { return EqualNoCase(item, part); });
    if (part.empty() || listed == m_partBox.end())
    {
        design->SetCore(keptCore);
        design->SetOperatingFluxDensity(keptFlux);
        m_chosen = keptCore;
        m_partBoxEnabled = false;
        ClearProperties();
        m_selectedPart.clear();
        m_nextEnabled = false;
        m_ports.OutputError(MessageText(kMsgNoPart));
        RefreshView();
        if (m_view)
            m_view->FocusField(kCoreVolume);
        return;
    }
    part = *listed;
    design->SetCoreSelected(true);
    // The engine may have lowered the flux density for the core loss.
    ShowFlux(DesignFlux(*design));
    CDbControllerInterface* controller = Controller();
    controller->SelectPartNumber(part);
    CAlGapValues values;
    controller->GetAlGapValues(controller->GetCurrentMaterial(), controller->GetCurrentVendor(), part, values);
    design->GetCore().SetAlGapValues(values);
    m_chosen = design->GetCore();
    m_partBoxEnabled = true;
    ShowProperties(*m_chosen);
    m_selectedPart = part;
    ShowCoreLossAndAl(false, true);
    m_proposeEnabled = false;
    m_nextEnabled = true;
    m_backEnabled = true;
    m_ports.document.SetModified(true);
    RefreshView();
    if (m_view)
        m_view->FocusField(kCoreVolume);
}

// The winding proposal for design 0's core; false when the user must stay.
// Any status of the error class stops the step (the core would saturate, or
// the engine could not wind it), and design 0 keeps what it had.
bool CCoreStepPresenter::RunWindingProposal()
{
    CMagComponent* design = Design();
    if (!design)
        return false;
    CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
    unsigned int status = 0;
    if (auto* transformer = dynamic_cast<CTransformerComponent*>(design))
    {
        const CTransformerComponent kept = *transformer;
        CTransformerManufactureReport report;
        driver.ProposeTransformerWinding(*transformer, report);
        status = report.getDesignStatus();
        if (StatusSeverity(static_cast<int>(status)) == "ERROR")
        {
            *transformer = kept;
        }
        else
        {
            transformer->SetGap(report.getGap());
            transformer->MaxB = report.getMaxB();
            transformer->SetOperatingFluxDensity(report.getOperatingB());
            transformer->ACFluxDensity = report.getACFluxDensity();
            transformer->SkinDepth = report.getSkinDepth();
            transformer->FringingFactor = report.getFringingFluxFactor();
            if (const WindingDetails* details = report.getWindingDetails())
                driver.CopyTransformerWindingResults(*details, *transformer);
            return true;
        }
    }
    else if (auto* inductor = dynamic_cast<CInductorComponent*>(design))
    {
        const CInductorComponent kept = *inductor;
        InductorManufactureReport report;
        driver.ProposeInductorWinding(*inductor, report);
        status = report.getDesignStatus();
        if (StatusSeverity(static_cast<int>(status)) == "ERROR")
        {
            *inductor = kept;
        }
        else
        {
            inductor->SetGap(report.getGap());
            inductor->MaxB = report.getMaxB();
            inductor->SetOperatingFluxDensity(report.getOperatingB());
            inductor->ACFluxDensity = report.getACFluxDensity();
            inductor->SkinDepth = report.getSkinDepth();
            inductor->FringingFactor = report.getFringingCoef();
            if (const WindingDetails* details = report.getWindingDetails())
                driver.CopyInductorWindingResults(*details, *inductor);
            return true;
        }
    }
    else
    {
        return false;
    }
    m_nextEnabled = false;
    RefreshView();
    vmTextMessageBox(std::string(StatusText(static_cast<int>(status))), MB_OK | MB_ICONERROR, 0);
    return false;
}

void CCoreStepPresenter::OnNext()
{
    if (!StoreSilently())
    {
        m_ports.navigator.Next(StepIndex(), false);
        return;
    }
    SWizardState& wizard = Wizard();
    if (wizard.reachedStep < 4)
    {
        // The furthest step rises only once the windings are proposed.
        if (!RunWindingProposal())
            return;
        m_ports.document.SetModified(true);
    }
    wizard.noPartFlag = false;
    m_ports.navigator.Next(StepIndex(), true);
}

} // namespace toroxa
