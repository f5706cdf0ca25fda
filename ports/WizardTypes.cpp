#include "ports/WizardTypes.h"

#include <array>

namespace toroxa
{

std::optional<StepView> StepViewFor(int stepIndex, int designKind)
{
    const bool inductor = designKind == kDcInductor;
    switch (stepIndex)
    {
    case 0:
        return StepView::ComponentSelection;
    case 1:
        return inductor ? StepView::InductorGeneral : StepView::TransformerGeneral;
    case 2:
        return inductor ? StepView::InductorElectrical : StepView::TransformerElectrical;
    case 3:
        return StepView::CoreSelection;
    case 4:
        return StepView::BobbinWinding;
    default:
        return std::nullopt;
    }
}

int StepIndexOf(StepView view) noexcept
{
    switch (view)
    {
    case StepView::ComponentSelection:
        return 0;
    case StepView::TransformerGeneral:
    case StepView::InductorGeneral:
        return 1;
    case StepView::TransformerElectrical:
    case StepView::InductorElectrical:
        return 2;
    case StepView::CoreSelection:
        return 3;
    case StepView::BobbinWinding:
        return 4;
    }
    return 0;
}

std::string_view StepViewClassName(StepView view)
{
    static constexpr std::array<std::string_view, kStepViewCount> kNames = {
        "CFerrodynView", "CGeneralQueries",  "CIndGeneralValues", "CPowerElecParamVw",
        "CIndElecVw",    "CPowerPhysicalVw", "CPhyBobWndVw"};
    return kNames[static_cast<std::size_t>(view)];
}

} // namespace toroxa
