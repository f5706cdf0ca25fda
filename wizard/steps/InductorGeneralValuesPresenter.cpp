#include "wizard/steps/InductorGeneralValuesPresenter.h"

#include "catalogue/DbControllerInterface.h"
#include "model/InductorComponent.h"
#include "ports/NumberField.h"
#include "wizard/steps/InsulationNote.h"

#include <algorithm>
#include <cctype>

namespace toroxa
{

namespace
{

constexpr double kDefaultInductance = 0.000001;

using P = CInductorGeneralValuesPresenter;

// The store's order: the inductance comes last so that it gets the focus
// whenever it is bad. A field is empty only without a character; white
// space is a value refused.
constexpr SStepField kFields[] = {
    {.control = P::kCurrentDensityField,
     .rule = &NumberRule::kFiniteNumber,
     .range = {.lower = LowerBound::AboveZero},
     .messages = {AppMessage::CurrentDensityEmpty, AppMessage::CurrentDensityInvalid},
     .empty = EmptyText::Nothing},
    {.control = P::kInductanceField,
     .rule = &NumberRule::kFiniteNumber,
     .range = {.lower = LowerBound::AboveZero},
     .messages = {AppMessage::InductanceEmpty, AppMessage::InductanceInvalid},
     .empty = EmptyText::Nothing},
};

bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

CInductorComponent* Inductor(CMagComponent* component)
{
    return AsInductor(component);
}

std::vector<std::string> InsulationRow(const CInsulation& insulation)
{
    std::string thicknesses;
    for (const double thickness : insulation.GetThicknesses())
        thicknesses += (thicknesses.empty() ? "" : ",") + GeneralText(thickness);
    return {insulation.GetMaterialName(), GeneralText(insulation.GetBreakdownStrength()), thicknesses};
}

} // namespace

CInductorGeneralValuesPresenter::CInductorGeneralValuesPresenter(const SShellPorts& ports)
    : CStepPresenter(ports, 1, kHelpTopic, kFields)
{
}

const CInductorGeneralValuesPresenter::Row& CInductorGeneralValuesPresenter::TitleRow()
{
    static const Row title{" Name ", "Breakdown (V/mm)", "Thickness (mm)"};
    return title;
}

void CInductorGeneralValuesPresenter::LoadRows(const CMagComponent& component)
{
    m_rows.clear();
    CDbControllerInterface* controller = m_ports.catalogue.GetController();
    if (m_ports.catalogue.IsConnected() && controller)
    {
        for (const auto& insulation : controller->GetInsulations())
            m_rows.push_back(InsulationRow(*insulation));
    }
    else if (!component.GetInsulation().GetMaterialName().empty())
    {
        m_rows.push_back(InsulationRow(component.GetInsulation()));
    }
}

std::string CInductorGeneralValuesPresenter::RowStartingWith(const std::string& text) const
{
    if (text.empty())
        return {};
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const Row& row) { return StartsWithNoCase(row[0], text); });
    return found == m_rows.end() ? std::string() : found->front();
}

int CInductorGeneralValuesPresenter::SelectedRow() const
{
    const std::string& name = Text(kInsulationField);
    if (name.empty())
        return -1;
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row[0] == name; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin()) + 1;
}

// The template proposes the values only while the step was never stored for
// this design: its store always gives the design an insulation.
bool CInductorGeneralValuesPresenter::IsFirstVisit(const CMagComponent& component) const
{
    return m_ports.document.GetWizardState().reachedStep <= StepIndex() &&
           component.GetInsulation().GetMaterialName().empty();
}

void CInductorGeneralValuesPresenter::LoadValues()
{
    m_fromDesign.clear();
    m_insulationNote.clear();
    CMagComponent* component = m_ports.document.GetComponent(0);
    if (!component)
        return;
    LoadRows(*component);
    const CInductorComponent* inductor = Inductor(component);
    ShowText(kInductanceField, FieldText(inductor ? inductor->Inductance : kDefaultInductance));
    m_fromDesign.push_back(kInductanceField);

    if (!IsFirstVisit(*component))
    {
        const std::string& held = component->GetInsulation().GetMaterialName();
        ShowText(kInsulationField, RowStartingWith(held));
        if (m_ports.catalogue.IsConnected() && Text(kInsulationField).empty())
            m_insulationNote = GoneInsulationNote(held);
        ShowText(kCurrentDensityField, ReportText(component->GetCurrentDensity()));
        m_fromDesign.push_back(kCurrentDensityField);
        return;
    }

    const TemplateProperties& proposals = m_ports.document.GetTemplateValues();
    const auto density = ReadNumber(proposals.currentDensity, NumberRule::kFiniteNumber).Valid();
    ShowText(kCurrentDensityField, density ? ReportText(*density) : std::string());
    if (const auto resistivity = ReadNumber(proposals.resistivity, NumberRule::kFiniteNumber).Valid())
        component->SetResistivityOfWire(*resistivity);

    // A template's material the catalogue does not hold is told, not
    // replaced by another.
    std::string name = RowStartingWith(proposals.insulationMaterial);
    CDbControllerInterface* controller = m_ports.catalogue.GetController();
    if (name.empty() && m_ports.catalogue.IsConnected() && controller)
    {
        if (Trim(proposals.insulationMaterial).empty())
            name = controller->GetFirstInsulationName();
        else
            m_insulationNote = TemplateInsulationNote(proposals.insulationMaterial, proposals.file);
    }
    ShowText(kInsulationField, name);
}

void CInductorGeneralValuesPresenter::OnSelectInsulation(int row)
{
    if (row > 0 && row <= static_cast<int>(m_rows.size()))
    {
        SetText(kInsulationField, m_rows[static_cast<std::size_t>(row - 1)].front());
        m_insulationNote.clear();
        return;
    }
    // The title row is no choice: the first insulation takes its place.
    if (m_rows.empty())
    {
        SetText(kInsulationField, {});
        m_ports.OutputError(MessageText(AppMessage::NoInsulationListed));
    }
    else
    {
        SetText(kInsulationField, m_rows.front().front());
    }
    RefreshView();
}

void CInductorGeneralValuesPresenter::OnCatalogueChanged()
{
    const CMagComponent* component = m_ports.document.GetComponent(0);
    if (!component)
        return;
    LoadRows(*component);
    if (SelectedRow() < 0)
    {
        const std::string held = Text(kInsulationField);
        SetText(kInsulationField, RowStartingWith(held));
        if (Text(kInsulationField).empty() && !held.empty())
            m_insulationNote = GoneInsulationNote(held);
    }
    RefreshView();
}

bool CInductorGeneralValuesPresenter::SettleChange(int control, bool changed, const std::string& storedText)
{
    if (!changed || m_ports.navigator.ConfirmEarlierInputChange(StepIndex()) != InputChange::Undo)
        return true;
    ShowText(control, storedText);
    if (std::find(m_fromDesign.begin(), m_fromDesign.end(), control) == m_fromDesign.end())
        m_fromDesign.push_back(control);
    RefreshView();
    return false;
}

double CInductorGeneralValuesPresenter::ValueToWrite(int control, double stored) const
{
    const bool fromDesign =
        std::find(m_fromDesign.begin(), m_fromDesign.end(), control) != m_fromDesign.end();
    if (fromDesign && !IsEdited(control))
        return stored;
    const double typed = NumberField(control).Read().Valid().value_or(stored);
    // A value the user retyped without changing it keeps the design's value.
    return fromDesign && NearlyEqual(typed, stored) ? stored : typed;
}

bool CInductorGeneralValuesPresenter::StoreValues()
{
    CMagComponent* component = m_ports.document.GetComponent(0);
    CInductorComponent* inductor = Inductor(component);
    if (!inductor)
        return StoreFailed("There is no inductor design to take the values.");
    if (Text(kInsulationField).empty())
    {
        Inform(AppMessage::NoInsulationChosen);
        return false;
    }

    const double density = inductor->GetCurrentDensity();
    SettleChange(kCurrentDensityField, ValueToWrite(kCurrentDensityField, density) != density,
                 ReportText(density));
    SettleChange(kInductanceField,
                 ValueToWrite(kInductanceField, inductor->Inductance) != inductor->Inductance,
                 FieldText(inductor->Inductance));
    const std::string& storedName = inductor->GetInsulation().GetMaterialName();
    SettleChange(
        kInsulationField, IsEdited(kInsulationField) && !EqualNoCase(Text(kInsulationField), storedName),
        storedName.empty() || RowStartingWith(storedName).empty() ? storedName : RowStartingWith(storedName));

    inductor->SetCurrentDensity(ValueToWrite(kCurrentDensityField, inductor->GetCurrentDensity()));
    inductor->Inductance = ValueToWrite(kInductanceField, inductor->Inductance);
    if (CDbControllerInterface* controller = m_ports.catalogue.GetController();
        controller && m_ports.catalogue.IsConnected())
    {
        for (const auto& insulation : controller->GetInsulations())
            if (insulation->GetMaterialName() == Text(kInsulationField))
                inductor->SetInsulation(*insulation);
    }
    return true;
}

} // namespace toroxa
