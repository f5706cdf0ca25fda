#pragma once
// Step 5's page: the bobbin of the core part with its sizes, the wire type
// and wire standard radios, the winding list (in-place gauge, strand and
// foil cells), the "Split Windings..." button with the layout it wrote, and
// Back, Next, Cancel and Help, over the step-5 presenter.

#include "wizard/steps/BobbinStepPresenter.h"
#include "wizard/views/StepPageParts.h"

#include <array>

class wxButton;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace toroxa
{

class CEditList;

class CPhyBobWndVw : public CStepPageBase<CBobbinStepPresenter>
{
public:
    CPhyBobWndVw(wxWindow* parent, const SShellPorts& ports);

    void OnCatalogueChanged() override;

    CEditList* WindingList() const { return m_list; }

private:
    void ShowValues() override;
    void FocusField(int control) override;
    void ShowWindingList();
    wxTextCtrl* AddSize(wxWindow* parent, wxSizer* grid, wxStaticText*& label, const wxString& text,
                        const wxString& name);

    wxTextCtrl* m_corePart = nullptr;
    wxChoice* m_bobbins = nullptr;
    std::array<wxTextCtrl*, 4> m_sizes{};
    std::array<wxStaticText*, 4> m_sizeLabels{};
    wxStaticText* m_lyUnit = nullptr;
    std::array<wxRadioButton*, 3> m_types{};
    std::array<wxRadioButton*, 2> m_standards{};
    CEditList* m_list = nullptr;
    wxStaticText* m_layoutLabel = nullptr;
    wxListBox* m_positions = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_split = nullptr;
};

} // namespace toroxa
