#include "dataentry/dialogs/MaterialDlg.h"

#include "dataentry/dialogs/DialogIds.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>

namespace toroxa
{

CMaterialDlg::CMaterialDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output)
    : TLossGridDialog(parent, _("Enter Material"), output, kMaterialFieldCount)
    , m_catalogue(catalogue)
    , m_presenter(*this, m_messages, m_catalogue)
{
    using Id = MaterialDialogId;
    auto* head = FieldGrid(this);
    m_vendor = new wxChoice(this, Id::VendorName);
    head->Add(new wxStaticText(this, wxID_ANY, _("&Vendor Name")), 0, wxALIGN_CENTER_VERTICAL);
    head->Add(m_vendor, 1, wxEXPAND);
    head->AddSpacer(0);
    AddEdit(this, head, kMaterialName, Id::MaterialName, _("Material Name"));

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Material &Properties"));
    auto* properties = FieldGrid(box->GetStaticBox());
    wxWindow* inBox = box->GetStaticBox();
    AddEdit(inBox, properties, kMaterialBMax, Id::BMax, _("&BMax"), "Tesla");
    AddEdit(inBox, properties, kMaterialBr, Id::Br, _("B&r"), "Tesla");
    AddEdit(inBox, properties, kMaterialHc, Id::Hc, _("&Hc"), "A/M");
    AddEdit(inBox, properties, kMaterialTemperature, Id::Temperature, _("&Temperature"), "C");
    AddEdit(inBox, properties, kMaterialFrequency, Id::Frequency, _("Frequency"), "Hz");
    AddEdit(inBox, properties, kMaterialPermeability, Id::Permeability, _("&Permeability"));
    box->Add(properties, 1, wxEXPAND | wxALL, FromDIP(6));

    m_grid = new CLossGrid(this, Id::CoreLossFigures, {100, 175, 100});
    m_grid->SetMinSize(FromDIP(wxSize(520, 260)));
    // Tab in the grid's last cell moves on to the buttons: Save, New and ">"
    // are offered the focus in turn, so it rests on the last of them that is
    // enabled.
    m_grid->SetParentDialog(
        [this]
        {
            wxWindow* target = nullptr;
            for (int id : {Id::Save, Id::New, Id::Next})
                if (wxWindow* button = FindWindow(id); button && button->IsEnabled())
                    target = button;
            if (target)
                target->SetFocus();
        });

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(head, 0, wxEXPAND);
    left->Add(box, 1, wxEXPAND | wxTOP, FromDIP(8));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, _("Core Loss  Fig&ures")));
    right->Add(m_grid, 1, wxEXPAND | wxTOP, FromDIP(4));
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(left, 0, wxEXPAND);
    content->Add(right, 1, wxEXPAND | wxLEFT, FromDIP(12));

    BindGuarded(
        wxEVT_CHOICE, [this](wxCommandEvent&) { m_presenter.OnSelchangeVendor(); }, Id::VendorName);
    FinishEditor(content, m_presenter, EditorButtonIds<Id>());
}

int CMaterialDlg::ShowModal()
{
    Guard([this] { m_presenter.Initialise(); });
    return TLossGridDialog::ShowModal();
}

void CMaterialDlg::SetChoices(int, const std::vector<std::string>& entries)
{
    SetChoiceEntries(m_vendor, entries);
}

int CMaterialDlg::GetSelection(int) const
{
    return m_vendor->GetSelection();
}

void CMaterialDlg::SetSelection(int, int index)
{
    m_vendor->SetSelection(index);
}

void CMaterialDlg::SetBusy(bool busy)
{
    ShowBusyCursor(busy);
}

} // namespace toroxa
