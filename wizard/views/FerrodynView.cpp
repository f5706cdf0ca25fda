#include "wizard/views/FerrodynView.h"

#include "ports/wx/GuardedHandler.h"
#include "res/Pictures.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace toroxa
{

namespace
{

// The picture of each kind (the forward single-switch and the flyback
// transformer share one).
PictureId KindPicture(int kind)
{
    switch (kind)
    {
    case kForwardDoubleSwitch:
        return kPictureForwardDouble;
    case kForwardSingleSwitch:
    case kFlybackTransformer:
        return kPictureTransformer;
    case kDcInductor:
        return kPictureDcInductor;
    default:
        return kPicturePowerTransformer;
    }
}

} // namespace

CFerrodynView::CFerrodynView(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CFerrodynView")
{
    const wxString kindTexts[kDesignSlotCount] = {
        _("Power Transformer (Sine and Pulse wave)"),
        _("Forward Converter (Single Switch Topology)"),
        _("Forward Converter (Double Switch Topology)"),
        _("Flyback Converter (Discontinuous Conduction Mode)"),
        _("DC Ind&uctor (Single Winding )"),
    };

    auto* intro = new wxStaticText(this, wxID_ANY,
                                   _("Select the magnetic component to be designed. Also, enter the name and the "
                                     "destination location of the simulation library to be generated."));
    auto* kindBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Select component to be designed"));
    for (int kind = 0; kind < kDesignSlotCount; ++kind)
    {
        auto* radio = new wxRadioButton(kindBox->GetStaticBox(), wxID_ANY, kindTexts[kind], wxDefaultPosition,
                                        wxDefaultSize, kind == 0 ? wxRB_GROUP : 0, wxDefaultValidator,
                                        "DesignKind" + std::to_string(kind));
        radio->Bind(wxEVT_RADIOBUTTON,
                    Guarded(m_ports, [this, kind](wxCommandEvent&) {
                        m_presenter.OnSelectKind(kind);
                        ShowKindPicture();
                    }));
        kindBox->Add(radio, 0, wxALL, 8);
        m_kinds[static_cast<std::size_t>(kind)] = radio;
    }

    // Step 1 has no step before it: Back stays disabled.
    const SStepButtons buttons = MakeStepButtonRow(this, _("<< &Back"));
    WireStepButtons(buttons, m_ports, m_presenter);
    buttons.back->Disable();

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(intro, 0, wxALL, 12);
    m_picture = new wxStaticBitmap(this, wxID_ANY, LoadPicture(kPicturePowerTransformer), wxDefaultPosition,
                                   wxDefaultSize, 0, "KindPicture");
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    kindRow->Add(kindBox, 0, wxRIGHT, 16);
    kindRow->Add(m_picture, 0, wxALIGN_CENTER_VERTICAL);
    page->Add(kindRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    page->Add(buttons.row, 0, wxALL, 12);
    SetSizer(page);
    intro->Wrap(560);
}

void CFerrodynView::ShowValues()
{
    const int kind = m_presenter.SelectedKind();
    for (int index = 0; index < kDesignSlotCount; ++index)
        m_kinds[static_cast<std::size_t>(index)]->SetValue(index == kind);
    ShowKindPicture();
}

void CFerrodynView::ShowKindPicture()
{
    m_picture->SetBitmap(LoadPicture(KindPicture(m_presenter.SelectedKind())));
    Layout();
}

// The name and folder fields have no control on this page: their failed
// check is told in the output window.
void CFerrodynView::FocusField(int) {}

} // namespace toroxa
