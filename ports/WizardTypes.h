#pragma once
// The plain wizard types that the shell and the screens share: design kinds,
// step indices, the step views, the wizard state a project document keeps,
// and what a changed earlier input comes to.

#include "model/DesignKinds.h"
#include "model/DesignTypes.h"

#include <optional>
#include <string_view>

namespace toroxa
{

/// Design kinds 0 to 4 are DesignKind's; 5 is the hidden custom choice that
/// has no component.
inline constexpr int kCustomDesignKind = 5;

/// Wizard step indices run from 0 to 5 (shown as steps 1 to 6); index 5 is
/// the results step.
inline constexpr int kStepCount = 6;
inline constexpr int kResultsStepIndex = 5;

/// Number of design slots of a project (slot 0 the wizard's design).
inline constexpr int kDesignSlotCount = 5;

/// Design or Verify mode (the Mode menu); nothing but its menu reads it.
enum class DesignMode
{
    Design = 0,
    Verify = 1,
};

/// The step part of a project's wizard state, as the step switch sees it.
struct SStepState
{
    int designKind = kPowerTransformer; ///< 0 to 4 (5: the hidden custom choice)
    int currentStep = 0;                ///< 0 while no step is shown, else 1 to 6
    int reachedStep = 0;                ///< furthest step index that may be opened, 0 to 5

    bool operator==(const SStepState&) const = default;
};

/// The wizard state of one project document.
struct SWizardState
{
    int designKind = 0;          ///< 0..4, see DesignKind
    int reachedStep = 0;         ///< furthest step index that may be opened, 0..5
    int currentStep = 1;         ///< number of the step on screen, 1..6
    int useTemplate = 0;         ///< the use-template flag stored in project files
    bool noPartFlag = false;     ///< step 4: the chosen material is not one of the vendor and family
    bool partChoiceFlag = false; ///< step 4: the next part choice writes the default flux density

    bool operator==(const SWizardState&) const = default;
};

/// The form views of wizard steps 1 to 5.
enum class StepView
{
    ComponentSelection,    ///< step 1 (CFerrodynView)
    TransformerGeneral,    ///< step 2, kinds 0 to 3 (CGeneralQueries)
    InductorGeneral,       ///< step 2, kind 4 (CIndGeneralValues)
    TransformerElectrical, ///< step 3, kinds 0 to 3 (CPowerElecParamVw)
    InductorElectrical,    ///< step 3, kind 4 (CIndElecVw)
    CoreSelection,         ///< step 4 (CPowerPhysicalVw)
    BobbinWinding,         ///< step 5 (CPhyBobWndVw)
};

inline constexpr int kStepViewCount = 7;

/// The view of step index 0 to 4 for a design kind (the inductor's views for
/// kind 4, the transformer's for every other kind); nothing for index 5 and
/// above, whose step is the results window.
std::optional<StepView> StepViewFor(int stepIndex, int designKind);

/// The step index (0 to 4) a view shows.
int StepIndexOf(StepView view) noexcept;

/// The class name the view goes by ("CFerrodynView", "CGeneralQueries", ...).
std::string_view StepViewClassName(StepView view);

/// What a changed input of an earlier step came to.
enum class InputChange
{
    Keep,        ///< no later step was reached: the new value may be stored
    Undo,        ///< refused (no catalogue) or declined: put the old value back
    Invalidated, ///< confirmed: the later steps must be done again
};

} // namespace toroxa
