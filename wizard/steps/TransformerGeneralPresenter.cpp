#include "wizard/steps/TransformerGeneralPresenter.h"

#include "model/DesignKinds.h"
#include "model/ModelNames.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "wizard/steps/InsulationNote.h"

#include <optional>

namespace toroxa
{

namespace
{

constexpr int kMaxSecondaries = 9;

using P = CTransformerGeneralPresenter;

// The store's order. The number fields' unit text may be long: the store
// refuses it with its own message.
constexpr SStepField kFields[] = {
    {.control = P::kSecondariesField, .check = FieldCheck::Own},
    {.control = P::kCurrentDensityField,
     .rule = &NumberRule::kStepValueAnyUnit,
     .messages = {AppMessage::CurrentDensityEmpty, AppMessage::CurrentDensityInvalid}},
    {.control = P::kEfficiencyField,
     .rule = &NumberRule::kStepValueAnyUnit,
     .range = {.upper = SFieldLimit{100.0, AppMessage::EfficiencyAbove}},
     .messages = {AppMessage::EfficiencyEmpty, AppMessage::EfficiencyInvalid}},
    {.control = P::kRegulationField,
     .rule = &NumberRule::kStepValueAnyUnit,
     .range = {.upper = SFieldLimit{100.0, AppMessage::RegulationAbove}},
     .messages = {AppMessage::RegulationEmpty, AppMessage::RegulationInvalid}},
};

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string JoinThicknesses(const std::vector<double>& thicknesses)
{
    std::string joined;
    for (const double thickness : thicknesses)
    {
        if (!joined.empty())
            joined += ',';
        joined += GeneralText(thickness);
    }
    return joined;
}

CTransformerGeneralPresenter::InsulationRow RowOf(const CInsulation& insulation)
{
    return {insulation.GetMaterialName(), GeneralText(insulation.GetBreakdownStrength()),
            JoinThicknesses(insulation.GetThicknesses())};
}

/// The count of secondaries typed: a whole number from 1 to kMaxSecondaries
/// (blanks round it allowed, as every typed count).
SWholeNumberRead ReadSecondaries(const std::string& text)
{
    return ReadWholeNumber(text, 1, kMaxSecondaries);
}

} // namespace

CTransformerGeneralPresenter::CTransformerGeneralPresenter(const SShellPorts& ports)
    : CStepPresenter(ports, 1, kHelpTopic, kFields)
{
}

CTransformerComponent* CTransformerGeneralPresenter::Transformer() const
{
    return AsTransformer(m_ports.document.GetComponent(0));
}

int CTransformerGeneralPresenter::Kind() const
{
    if (const CTransformerComponent* component = Transformer())
        return component->GetKind();
    return m_ports.document.HasDocument() ? m_ports.document.GetDesignKind() : kPowerTransformer;
}

bool CTransformerGeneralPresenter::ShowsRegulation() const
{
    return AsksRegulation(Kind());
}

bool CTransformerGeneralPresenter::IsFieldShown(int control) const
{
    return control != kRegulationField || ShowsRegulation();
}

int CTransformerGeneralPresenter::FindRow(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (StartsWithNoCase(m_rows[row][0], text))
            return static_cast<int>(row);
    return -1;
}

int CTransformerGeneralPresenter::SelectedRow() const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row][0] == m_insulation)
            return static_cast<int>(row);
    return FindRow(m_insulation);
}

void CTransformerGeneralPresenter::LoadRows()
{
    m_rows.clear();
    if (m_ports.catalogue.IsConnected())
    {
        const auto insulations = m_ports.catalogue.Insulations();
        for (const CInsulation& insulation : *insulations)
            m_rows.push_back(RowOf(insulation));
    }
    else if (const CTransformerComponent* component = Transformer())
    {
        if (!component->GetInsulation().GetMaterialName().empty())
            m_rows.push_back(RowOf(component->GetInsulation()));
    }
}

void CTransformerGeneralPresenter::LoadFromTemplate(CTransformerComponent& component)
{
    const TemplateProperties& values = m_ports.document.GetTemplateValues();
    const SNumberRead density = ReadNumber(values.currentDensity, NumberRule::kStepValue);
    ShowText(kCurrentDensityField, density.state == NumberState::Valid ? ReportText(density.value) : "");
    if (const SNumberRead kadj = ReadNumber(values.kadj, NumberRule::kStepValueOrZero);
        kadj.state == NumberState::Valid)
        component.SetKadj(kadj.value);
    if (const SNumberRead resistivity = ReadNumber(values.resistivity, NumberRule::kStepValue);
        resistivity.state == NumberState::Valid)
        component.SetResistivityOfWire(resistivity.value);

    // A template's material the catalogue does not hold is told, not
    // replaced by another.
    const int templateRow = FindRow(values.insulationMaterial);
    if (templateRow >= 0)
        m_insulation = m_rows[static_cast<std::size_t>(templateRow)][0];
    else if (m_ports.catalogue.IsConnected() && !m_rows.empty() && Trim(values.insulationMaterial).empty())
        m_insulation = m_rows.front()[0];
    else
        m_insulation.clear();
    if (templateRow < 0 && m_ports.catalogue.IsConnected())
        m_insulationNote = TemplateInsulationNote(values.insulationMaterial, values.file);
    ShowText(kEfficiencyField, kDefaultEfficiency);
    ShowText(kRegulationField, kDefaultRegulation);
}

void CTransformerGeneralPresenter::LoadFromDesign(const CTransformerComponent& component)
{
    const int row = FindRow(component.GetInsulation().GetMaterialName());
    m_insulation = row >= 0 ? m_rows[static_cast<std::size_t>(row)][0] : std::string();
    if (row < 0 && m_ports.catalogue.IsConnected())
        m_insulationNote = GoneInsulationNote(component.GetInsulation().GetMaterialName());
    ShowText(kCurrentDensityField, ReportText(component.GetCurrentDensity()));
    ShowText(kEfficiencyField, FieldText(component.Efficiency));
    ShowText(kRegulationField,
             component.Regulation > 0.0 ? FieldText(component.Regulation) : kDefaultRegulation);
}

// Template values are shown only until this step was stored once (a stored
// step leaves a positive efficiency in design 0): a user who goes Back from
// step 3 finds what was entered, not the template again.
void CTransformerGeneralPresenter::LoadValues()
{
    m_insulationNote.clear();
    m_densityFromDesign = false;
    LoadRows();
    CTransformerComponent* component = Transformer();
    if (!component)
    {
        m_insulation.clear();
        ShowText(kSecondariesField, "1");
        ShowText(kCurrentDensityField, "");
        ShowText(kEfficiencyField, kDefaultEfficiency);
        ShowText(kRegulationField, kDefaultRegulation);
        return;
    }
    const bool stored = m_ports.document.GetWizardState().reachedStep >= 2 || component->Efficiency > 0.0;
    m_densityFromDesign = stored;
    if (stored)
        LoadFromDesign(*component);
    else
        LoadFromTemplate(*component);
    ShowText(kSecondariesField, std::to_string(component->NumSecondaries));
}

// The count of secondaries: a whole number from 1 to 9. The message names
// the field and its range; why the number was refused is added where the
// message cannot tell (a comma, a fraction, a scale, too large).
void CTransformerGeneralPresenter::CheckOwnField(int control)
{
    if (control != kSecondariesField)
        return;
    const SWholeNumberRead count = ReadSecondaries(Text(kSecondariesField));
    if (count.IsValid())
        return;
    FailText(kSecondariesField, WithFaultText(MessageText(AppMessage::Secondaries), count.fault));
}

std::string CTransformerGeneralPresenter::UncleanFields() const
{
    std::string names;
    if (NumberField(kCurrentDensityField).Read().longUnit)
        names += "Current Density ";
    if (NumberField(kEfficiencyField).Read().longUnit)
        names += " Efficiency ";
    if (ShowsRegulation() && NumberField(kRegulationField).Read().longUnit)
        names += "Regulation ";
    return names;
}

void CTransformerGeneralPresenter::OnSelectInsulation(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    const std::string chosen = m_rows[static_cast<std::size_t>(row)][0];
    const CTransformerComponent* component = Transformer();
    if (component && !EqualNoCase(chosen, component->GetInsulation().GetMaterialName()) &&
        m_ports.document.GetWizardState().reachedStep >= 2 &&
        m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) == InputChange::Undo)
    {
        const int stored = FindRow(component->GetInsulation().GetMaterialName());
        m_insulation = stored >= 0 ? m_rows[static_cast<std::size_t>(stored)][0] : std::string();
        RefreshView();
        return;
    }
    m_insulation = chosen;
    m_insulationNote.clear();
}

void CTransformerGeneralPresenter::OnCatalogueChanged()
{
    LoadRows();
    const int row = SelectedRow();
    if (row < 0 && !m_insulation.empty())
        m_insulationNote = GoneInsulationNote(m_insulation);
    m_insulation = row >= 0 ? m_rows[static_cast<std::size_t>(row)][0] : std::string();
    RefreshView();
}

// A field's number as the comparison with the stored value reads it: zero and
// any unit taken.
bool CTransformerGeneralPresenter::DiffersFromStored(int control, double stored) const
{
    return DiffersFrom(NumberField(control).ReadAs(NumberRule::kStepReading), stored);
}

bool CTransformerGeneralPresenter::SettleEdit(int control, bool differs, const std::string& storedText)
{
    if (!IsEdited(control) || !differs)
        return true;
    if (m_ports.document.GetWizardState().reachedStep < 2)
        return true;
    // Without a catalogue the typed numbers cannot be designed with: the
    // edit is undone with an output line; the count of secondaries, which
    // shapes the later steps, is told in a box.
    if (control != kSecondariesField && !m_ports.catalogue.IsConnected())
        m_ports.OutputError(MessageText(AppMessage::NoCatalogueForChange));
    else if (m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) != InputChange::Undo)
        return true;
    ShowText(control, storedText);
    RefreshView();
    return false;
}

bool CTransformerGeneralPresenter::StoreValues()
{
    if (m_insulation.empty())
        return StoreFailed(MessageText(AppMessage::NoInsulation));
    if (const std::string unclean = UncleanFields(); !unclean.empty())
    {
        return StoreFailed(m_ports.messages.Text(AppMessage::FaultyValues, unclean));
    }
    CTransformerComponent* component = Transformer();
    if (!component)
        return StoreFailed("There is no transformer design to store the values in.");

    // Edits are compared with the texts this page showed; each changed input
    // after step 3 was reached asks before the design is reset.
    SettleEdit(kEfficiencyField, DiffersFromStored(kEfficiencyField, component->Efficiency),
               FieldText(component->Efficiency));
    if (ShowsRegulation())
        SettleEdit(kRegulationField, DiffersFromStored(kRegulationField, component->Regulation),
                   FieldText(component->Regulation));
    SettleEdit(kSecondariesField,
               ReadSecondaries(Text(kSecondariesField)).Valid() != component->NumSecondaries,
               std::to_string(component->NumSecondaries));
    SettleEdit(kCurrentDensityField, DiffersFromStored(kCurrentDensityField, component->GetCurrentDensity()),
               ReportText(component->GetCurrentDensity()));

    component->Efficiency = NumberField(kEfficiencyField).Read().value;
    // The design's density shows rounded: only a text other than the one
    // shown replaces it.
    if (IsEdited(kCurrentDensityField) || !m_densityFromDesign)
        component->SetCurrentDensity(NumberField(kCurrentDensityField).Read().value);
    const SNumberRead& regulation = NumberField(kRegulationField).Read();
    if (regulation.state == NumberState::Valid)
        component->Regulation = regulation.value;
    component->NumSecondaries =
        ReadSecondaries(Text(kSecondariesField)).Valid().value_or(component->NumSecondaries);
    component->GetInsulation().LoadFromCatalogue(m_insulation, *m_ports.catalogue.Insulations());

    if (m_ports.document.GetWizardState().reachedStep < 2)
    {
        std::vector<std::string>& stack = component->VerticalOrNosplitLayoutStack;
        stack.clear();
        stack.emplace_back("P0");
        for (int index = 0; index < component->NumSecondaries; ++index)
            stack.push_back("S" + std::to_string(index));
    }
    return true;
}

} // namespace toroxa
