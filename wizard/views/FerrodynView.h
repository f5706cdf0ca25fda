#pragma once
// Step 1's page: the five kinds of component to design, Next, Back (never
// enabled on this step), Cancel and Help. The model name and library folder
// are never shown; the presenter keeps them and stores them with the kind.

#include "wizard/steps/ComponentStepPresenter.h"
#include "wizard/views/StepPageParts.h"

#include <array>

class wxRadioButton;
class wxStaticBitmap;

namespace toroxa
{

class CFerrodynView : public CStepPageBase<CComponentStepPresenter>
{
public:
    CFerrodynView(wxWindow* parent, const SShellPorts& ports);

private:
    void ShowValues() override;
    void FocusField(int control) override;
    void ShowKindPicture();

    std::array<wxRadioButton*, kDesignSlotCount> m_kinds{};
    wxStaticBitmap* m_picture = nullptr;
};

} // namespace toroxa
