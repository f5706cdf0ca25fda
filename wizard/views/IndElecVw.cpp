#include "wizard/views/IndElecVw.h"

#include "wizard/views/StepPageParts.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace toroxa
{

namespace
{

using Presenter = CInductorElectricalPresenter;

} // namespace

CIndElecVw::CIndElecVw(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CIndElecVw")
{
    auto* grid = CreateFieldGrid();
    m_dcCurrent = AddStepField(this, grid, m_ports, m_presenter, Presenter::kDcCurrentField, _("DC Current"),
                               _("A"), "DCCurrent");
    m_acCurrent = AddStepField(this, grid, m_ports, m_presenter, Presenter::kAcCurrentField, _("AC Current"),
                               _("A"), "ACCurrent");
    m_frequency = AddStepField(this, grid, m_ports, m_presenter, Presenter::kFrequencyField, _("Frequency"),
                               _("Hz"), "Frequency");

    LayoutStepPage(this, m_ports, m_presenter,
                   _("Enter the DC current and the AC current through the inductor and the "
                     "frequency of the AC current."),
                   grid);
}

wxTextCtrl* CIndElecVw::Field(int control) const
{
    switch (control)
    {
    case Presenter::kDcCurrentField:
        return m_dcCurrent;
    case Presenter::kAcCurrentField:
        return m_acCurrent;
    case Presenter::kFrequencyField:
        return m_frequency;
    default:
        return nullptr;
    }
}

void CIndElecVw::ShowValues()
{
    for (const int control :
         {Presenter::kDcCurrentField, Presenter::kAcCurrentField, Presenter::kFrequencyField})
        ShowStepText(Field(control), m_presenter, control);
}

void CIndElecVw::FocusField(int control)
{
    if (wxTextCtrl* field = Field(control))
        FocusStepField(field);
}

} // namespace toroxa
