// Checks of the values typed into the input cells of the results grid.

#include "results/grid/ResultsGridModel.h"

#include "model/InductorComponent.h"
#include "model/NoGap.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace toroxa
{
namespace
{

/// A typed text as a message quotes it: a long one cut after its first
/// characters (never inside a UTF-8 sequence) with its length, so that a
/// pasted page does not fill the output window.
std::string QuotedText(const std::string& text)
{
    constexpr std::size_t kMost = 32;
    constexpr std::size_t kKept = 24;
    if (text.size() <= kMost)
        return text;
    std::size_t cut = kKept;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U)
        --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " characters)";
}

} // namespace

CWinding* CResultsGridModel::ShownWinding(int winding) const
{
    return WindingIn(m_pComponent.get(), winding);
}

CWinding* CResultsGridModel::EditWinding(int winding) const
{
    return WindingIn(m_pEditComponent.get(), winding);
}

CWinding* CResultsGridModel::WindingIn(CMagComponent* component, int winding) const
{
    if (!component || winding < 0)
        return nullptr;
    return Visit(
        *component,
        [&](CTransformerComponent& t) -> CWinding*
        {
            if (winding == 0)
                return &t.GetPrimaryWinding();
            if (m_nResetWindingCol != 0 && winding == m_s + 1)
                return &t.GetResetWinding();
            auto& secondaries = t.GetSecondaryWindings();
            const auto index = static_cast<std::size_t>(winding - 1);
            return index < secondaries.size() ? &secondaries[index] : nullptr;
        },
        [&](CInductorComponent& l) -> CWinding*
        { return winding == 0 && !l.Windings.empty() ? &l.Windings.front() : nullptr; });
}

void CResultsGridModel::ApplyChange(SResultsCell& cell, std::uint16_t bit, bool differs,
                                    const std::function<void(bool)>& write)
{
    if (differs)
    {
        m_nEditFlags = static_cast<std::uint16_t>(m_nEditFlags | bit);
        write(true);
        cell.red = true;
    }
    else if ((m_nEditFlags & bit) != 0)
    {
        m_nEditFlags = static_cast<std::uint16_t>(m_nEditFlags & ~bit);
        write(false);
        cell.red = false;
    }
}

// A typed text on its way into the edit copy: the cell, the component shown
// and its edit copy, and the winding of a winding cell in both.
struct CResultsGridModel::SCellEdit
{
    SResultsCell& cell;
    const std::string& text;
    IResultsDocument& document;
    CMagComponent& shown;
    CMagComponent& edit;
    CWinding* shownWinding;
    CWinding* editWinding;
    std::uint16_t bit;
};

namespace
{

// A number cell: the check of the number typed and its message when it fails
// (the message names the cell; the number reader's reason is added to it),
// where the value lives in the shown component and its edit copy, and how
// the typed number is stored.
struct SNumberCell
{
    ResultField field;
    const char* name; ///< the cell's name before a reason of the number reader
    AppMessage::Id message;
    bool (*valid)(double value, const CMagComponent& shown);
    double (*read)(const CMagComponent& component, const CWinding* winding);
    void (*write)(CMagComponent& component, CWinding* winding, double value);
    double (*stored)(double typed);
};

double AsTyped(double typed)
{
    return typed;
}

bool NotNegative(double value, const CMagComponent&)
{
    return value >= 0.0;
}

bool Positive(double value, const CMagComponent&)
{
    return value > 0.0 && !NearlyEqual(value, 0.0);
}

const std::array<SNumberCell, 6> kNumberCells = {{
    {ResultField::OperatingFluxDensity, "Operating flux density", AppMessage::BadFlux,
     [](double v, const CMagComponent& c)
     { return Positive(v, c) && v <= c.GetCore().GetMaterial().GetBMax(); },
     [](const CMagComponent& c, const CWinding*) { return c.GetOperatingFluxDensity(); },
     [](CMagComponent& c, CWinding*, double v) { c.SetOperatingFluxDensity(v); }, AsTyped},
    {ResultField::CurrentDensity, "Current density", AppMessage::NotNegative, Positive,
     [](const CMagComponent& c, const CWinding*) { return c.GetCurrentDensity(); },
     [](CMagComponent& c, CWinding*, double v) { c.SetCurrentDensity(v); }, AsTyped},
    {ResultField::EndInsulation, "End insulation", AppMessage::EndInsulationNegative, NotNegative,
     [](const CMagComponent&, const CWinding* w) { return w->endInsulation; },
     [](CMagComponent&, CWinding* w, double v) { w->endInsulation = v; }, AsTyped},
    {ResultField::InterlayerInsulation, "Interlayer insulation", AppMessage::InterlayerNegative, NotNegative,
     [](const CMagComponent&, const CWinding* w) { return w->GetInterlayerInsulation(); },
     [](CMagComponent&, CWinding* w, double v) { w->SetInterlayerInsulation(v); }, AsTyped},
    // A gap typed as 0 is stored as "no gap".
    {ResultField::Gap, "Gap", AppMessage::GapNegative, NotNegative,
     [](const CMagComponent& c, const CWinding*) { return c.GetGap(); },
     [](CMagComponent& c, CWinding*, double v) { c.SetGap(v); },
     [](double typed) { return NearlyEqual(typed, 0.0) ? kNoGapMm : typed; }},
    // Transformers only (the cell is not checked for another kind).
    {ResultField::Separation, "Separation", AppMessage::IsolationInvalid, NotNegative,
     [](const CMagComponent& c, const CWinding*) { return AsTransformer(&c)->PrimarytoSecondarySeparation; },
     [](CMagComponent& c, CWinding*, double v) { AsTransformer(&c)->PrimarytoSecondarySeparation = v; },
     AsTyped},
}};

const SNumberCell* NumberCellOf(ResultField field)
{
    const auto found = std::find_if(kNumberCells.begin(), kNumberCells.end(),
                                    [&](const SNumberCell& n) { return n.field == field; });
    return found == kNumberCells.end() ? nullptr : &*found;
}

// A refused text: its line (the cell's message, with why the text is refused
// where the message cannot tell) written as an error.
CellEditOutcome Refuse(IResultsDocument& document, const std::string& line)
{
    if (!line.empty())
        document.OutputError(line);
    return CellEditOutcome::Refused;
}

// A cell's message, and the number reader's reason where the message cannot
// tell it (a comma, too large, a fraction in a count, a unit longer than the
// one letter a cell takes).
CellEditOutcome Refuse(IResultsDocument& document, AppMessage::Id message,
                       NumberFault fault = NumberFault::None)
{
    std::string line = document.Messages().Text(message);
    return Refuse(document,
                  fault == NumberFault::LongUnit
                      ? WithReason(std::move(line),
                                   "A cell takes one unit letter at most after the scale (50mV, not 50mVs).")
                      : WithFaultText(std::move(line), fault));
}

} // namespace

CellEditOutcome CResultsGridModel::ValidateCell(int row, int col, const std::string& text,
                                                IResultsDocument& document)
{
    if (!m_pComponent || !m_pEditComponent || row < 0 || col < 0 || row > m_rows || col > m_cols)
        return CellEditOutcome::NoCheck;
    SResultsCell& cell = At(row, col);
    if (cell.field == ResultField::None)
        return CellEditOutcome::NoCheck;
    if (!cell.IsEditable())
        return CellEditOutcome::Refused;
    const bool windingCell = cell.winding >= 0;
    if (windingCell && (col < m_nFirstWindingCol || col > m_nLastWindingCol))
        return CellEditOutcome::NoCheck;
    CWinding* shown = windingCell ? ShownWinding(cell.winding) : nullptr;
    CWinding* edit = windingCell ? EditWinding(cell.winding) : nullptr;
    if (windingCell && (!shown || !edit))
        return CellEditOutcome::Refused;

    const SCellEdit typed{
        cell, text, document, *m_pComponent, *m_pEditComponent, shown, edit, EditFlagOf(cell.field)};
    using CellEditor = CellEditOutcome (CResultsGridModel::*)(const SCellEdit&);
    static constexpr std::array<std::pair<ResultField, CellEditor>, 3> kEditors = {{
        {ResultField::Strands, &CResultsGridModel::EditStrandsCell},
        {ResultField::WireGauge, &CResultsGridModel::EditGaugeCell},
        {ResultField::InsulationMaterial, &CResultsGridModel::EditInsulationCell},
    }};
    if (NumberCellOf(cell.field))
        return EditNumberCell(typed);
    for (const auto& [field, editor] : kEditors)
    {
        if (field == cell.field)
            return (this->*editor)(typed);
    }
    return CellEditOutcome::NoCheck;
}

CellEditOutcome CResultsGridModel::EditNumberCell(const SCellEdit& typed)
{
    const SNumberCell* found = NumberCellOf(typed.cell.field);
    if (!found || (found->field == ResultField::Separation && !AsTransformer(&typed.shown)))
        return CellEditOutcome::NoCheck;
    const SNumberCell& rule = *found;
    // An engineering number with an optional scale suffix ("50m"; not "50mV").
    const SNumberRead read = ReadNumber(typed.text, NumberRule::kResultsCell);
    const std::optional<double> number = read.Valid();
    // What the reader refuses (a comma, a unit after the number) is said
    // alone after the cell's name: the cell's own message is about its range.
    if (const std::string reason = NumberFaultText(read.fault); !number && !reason.empty())
        return Refuse(typed.document, std::string(rule.name) + ": " + reason);
    if (!number)
        return Refuse(typed.document, rule.message, read.fault);
    if (!rule.valid(*number, typed.shown))
        return Refuse(typed.document, rule.message);
    const double v = rule.stored(*number);
    const double before = rule.read(typed.shown, typed.shownWinding);
    ApplyChange(typed.cell, typed.bit, !NearlyEqual(v, before),
                [&](bool edited) { rule.write(typed.edit, typed.editWinding, edited ? v : before); });
    typed.cell.text = typed.text;
    typed.cell.number = number;
    return CellEditOutcome::Accepted;
}

CellEditOutcome CResultsGridModel::EditStrandsCell(const SCellEdit& typed)
{
    // A whole number of at least one, as the winding list takes it.
    const SWholeNumberRead strands = ReadWholeNumber(typed.text, 1, kMaxStrands);
    if (!strands.IsValid())
        return Refuse(typed.document,
                      strands.fault == NumberFault::BelowMinimum ? AppMessage::StrandsBelowOne
                                                                 : AppMessage::BadStrands,
                      strands.fault);
    const int v = strands.value;
    const int before = typed.shownWinding->GetWire().GetStrands();
    ApplyChange(typed.cell, typed.bit, v != before,
                [&](bool edited) { typed.editWinding->GetWire().SetStrands(edited ? v : before); });
    // The cell shows the count the edit copy designs with ("2" for "2.0").
    typed.cell.text = std::to_string(v);
    typed.cell.number = v;
    return CellEditOutcome::Accepted;
}

CellEditOutcome CResultsGridModel::EditGaugeCell(const SCellEdit& typed)
{
    // A gauge of the catalogue's list is taken whether it was picked from the
    // cell's list or typed; any other text is refused.
    // It is read as every typed whole number is ("22", " 22 ", "22.0"); a
    // text that holds none adds why where the reader knows it.
    const SWholeNumberRead gauge = ReadWholeNumber(typed.text);
    const std::string gaugeText = std::to_string(gauge.value);
    const auto& choices = typed.cell.choices;
    if (!gauge.IsValid() || !choices ||
        std::find(choices->begin(), choices->end(), gaugeText) == choices->end())
    {
        const std::string message =
            typed.document.Messages().Text(AppMessage::GaugeNotListed, QuotedText(typed.text));
        return Refuse(typed.document, WithFaultText(message, gauge.fault));
    }
    const int g = gauge.value;
    const CWire& shownWire = typed.shownWinding->GetWire();
    CWire& editWire = typed.editWinding->GetWire();
    ApplyChange(typed.cell, typed.bit, g != shownWire.GetGauge(),
                [&](bool edited)
                {
                    // The strands typed before stay with the new gauge.
                    const int strands = edited && (m_nEditFlags & EditFlagOf(ResultField::Strands)) != 0
                                            ? editWire.GetStrands()
                                            : shownWire.GetStrands();
                    editWire.SetGauge(edited ? g : shownWire.GetGauge(), *typed.document.CatalogueWires());
                    editWire.SetStrands(strands);
                });
    typed.cell.text = gaugeText;
    typed.cell.number = g;
    return CellEditOutcome::Accepted;
}

CellEditOutcome CResultsGridModel::EditInsulationCell(const SCellEdit& typed)
{
    // A name the catalogue lacks is refused before the edit copy or the
    // colour change.
    const auto insulations = typed.document.CatalogueInsulations();
    const auto named = [&](const CInsulation& i)
    { return EqualsIgnoringCase(i.GetMaterialName(), typed.text); };
    if (std::none_of(insulations->begin(), insulations->end(), named))
    {
        // The pending insulation change, if any, is withdrawn; the cell keeps
        // its colour and the edit copy its insulation.
        m_nEditFlags = static_cast<std::uint16_t>(m_nEditFlags & ~typed.bit);
        typed.document.Messages().Inform(AppMessage::InsulationNotFound);
        return CellEditOutcome::Refused;
    }
    ApplyChange(typed.cell, typed.bit,
                !EqualsIgnoringCase(typed.text, typed.shown.GetInsulation().GetMaterialName()), [](bool) {});
    for (const CInsulation& insulation : *insulations)
    {
        if (!named(insulation))
            continue;
        typed.edit.SetInsulation(insulation);
        Visit(typed.edit, [&](auto& kind) { kind.SetInsulationAllWindings(insulation); });
    }
    typed.cell.text = typed.edit.GetInsulation().GetMaterialName();
    return CellEditOutcome::Accepted;
}

} // namespace toroxa
