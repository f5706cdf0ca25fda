#include "ports/wx/ScreenRegistration.h"
#include "ports/wx/StepPage.h"
#include "wizard/views/FerrodynView.h"
#include "wizard/views/GeneralQueries.h"
#include "wizard/views/IndElecVw.h"
#include "wizard/views/IndGeneralValues.h"
#include "wizard/views/PhyBobWndVw.h"
#include "wizard/views/PowerElecParamVw.h"
#include "wizard/views/PowerPhysicalVw.h"

#include <wx/debug.h>

#include <type_traits>

namespace toroxa
{

namespace
{

// One step of the wizard: its number on the steps bar, the view the shell
// asks for, and the page that shows it over its presenter.
struct SWizardStep
{
    int number;
    StepView view;
    StepPageFactory page;
};

template <class TPresenter, class TPage> StepPageFactory Page()
{
    static_assert(std::is_same_v<typename TPage::PresenterType, TPresenter>,
                  "a step's page is built over the step's presenter");
    return [](wxWindow* parent, const SShellPorts& ports) -> IStepPage* { return new TPage(parent, ports); };
}

} // namespace

void RegisterWizardScreens()
{
    // The steps in their order, each as its number on the steps bar, its
    // view, its presenter and its page. Steps 2 and 3 have one page for the
    // four transformer kinds and one for the DC inductor; the results
    // window after step 5 is the application's.
    // clang-format off
    const SWizardStep steps[] = {
        {1, StepView::ComponentSelection,    Page<CComponentStepPresenter,         CFerrodynView>()},
        {2, StepView::TransformerGeneral,    Page<CTransformerGeneralPresenter,    CGeneralQueries>()},
        {2, StepView::InductorGeneral,       Page<CInductorGeneralValuesPresenter,        CIndGeneralValues>()},
        {3, StepView::TransformerElectrical, Page<CTransformerElectricalPresenter, CPowerElecParamVw>()},
        {3, StepView::InductorElectrical,    Page<CInductorElectricalPresenter,           CIndElecVw>()},
        {4, StepView::CoreSelection,         Page<CCoreStepPresenter,              CPowerPhysicalVw>()},
        {5, StepView::BobbinWinding,         Page<CBobbinStepPresenter,            CPhyBobWndVw>()},
    };
    // clang-format on
    for (const SWizardStep& step : steps)
    {
        wxASSERT_MSG(StepIndexOf(step.view) == step.number - 1, "the table's step number is the view's");
        RegisterStepPage(step.view, step.page);
    }
}

} // namespace toroxa
