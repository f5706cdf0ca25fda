#include "wizard/views/PowerPhysicalVw.h"

#include "controls/MultiColumnComboBox.h"
#include "ports/wx/GuardedHandler.h"
#include "res/Pictures.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colour.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace toroxa
{

namespace
{

using P = CCoreStepPresenter;

// The lines kept for the note under the flux density and utilisation fields.
constexpr int kFieldNoteLines = 2;

// The items of a list, replaced only when they changed (a refill would drop
// the user's open selection).
void SetItems(wxChoice* choice, const std::vector<wxString>& items)
{
    bool same = choice->GetCount() == items.size();
    for (unsigned i = 0; same && i < items.size(); ++i)
        same = choice->GetString(i) == items[i];
    if (!same)
    {
        choice->Clear();
        for (const wxString& item : items)
            choice->Append(item);
    }
}

std::vector<wxString> Texts(const std::vector<std::string>& items)
{
    std::vector<wxString> out;
    for (const std::string& item : items)
        out.push_back(wxString::FromUTF8(item));
    return out;
}

// Whole item text, ignoring case; no selection when the text is not there.
void SelectText(wxChoice* choice, const std::string& text)
{
    const wxString wanted = wxString::FromUTF8(text);
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        if (choice->GetString(i).CmpNoCase(wanted) == 0)
        {
            choice->SetSelection(static_cast<int>(i));
            return;
        }
    choice->SetSelection(wxNOT_FOUND);
}

std::vector<std::string> Row(const std::array<std::string, 6>& columns)
{
    return {columns.begin(), columns.end()};
}

// The material list's column widths in this box's font.
std::vector<int> MaterialColumnWidths(const wxWindow& box, const std::vector<std::vector<std::string>>& rows)
{
    return CCoreStepPresenter::MaterialColumnWidths(
        rows,
        [&box](const std::string& text) { return box.GetTextExtent(wxString::FromUTF8(text)).GetWidth(); });
}

void SetValueQuietly(wxTextCtrl* text, const std::string& value)
{
    const wxString wanted = wxString::FromUTF8(value);
    if (text->GetValue() != wanted)
        text->ChangeValue(wanted);
}

} // namespace

CPowerPhysicalVw::CPowerPhysicalVw(wxWindow* parent, const SShellPorts& ports)
    : CStepPageBase(parent, ports, "CPowerPhysicalVw")
{
    auto* intro =
        new wxStaticText(this, wxID_ANY,
                         _("Choose the core from the catalogue, or enter the operating flux density and "
                           "the utilization factor and let the system propose a part."));

    // The catalogue choice and the two design parameters.
    auto* choiceBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Core"));
    wxWindow* box = choiceBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, wxSize(8, 6));
    grid->AddGrowableCol(1);
    m_vendor = AddChoice(box, grid, _("&Vendor Name"), "CoreVendor");
    m_family = AddChoice(box, grid, _("&Family Name"), "CoreFamily");
    grid->Add(new wxStaticText(box, wxID_ANY, _("&Material")), 0, wxALIGN_CENTER_VERTICAL);
    // Rows in the catalogue's order, so a row's index is the presenter's.
    m_material = new CMultiColumnComboBox(box, wxID_ANY, wxDefaultPosition, wxSize(320, -1), false);
    m_material->SetName("CoreMaterial");
    m_material->SetColumns(6, 0, 0);
    m_material->SetColumnWidths(MaterialColumnWidths(*m_material, {}));
    grid->Add(m_material, 1, wxEXPAND);
    grid->AddSpacer(1);

    grid->Add(new wxStaticText(box, wxID_ANY, _("&Operating B")), 0, wxALIGN_CENTER_VERTICAL);
    m_flux = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "OperatingB");
    grid->Add(m_flux, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, _("Tesla")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(box, wxID_ANY, _("&Utilization Factor")), 0, wxALIGN_CENTER_VERTICAL);
    m_util = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "UtilFactor");
    grid->Add(m_util, 1, wxEXPAND);
    m_propose = new wxButton(box, wxID_ANY, _("&Propose Part "), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ProposePart");
    grid->Add(m_propose, 0, wxALIGN_CENTER_VERTICAL);
    m_part = AddChoice(box, grid, _("&Vendor Part Number"), "CorePartNumber");
    choiceBox->Add(grid, 1, wxEXPAND | wxALL, 6);
    // Why a typed flux density or utilisation factor cannot be designed with.
    m_fieldNote =
        new wxStaticText(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "FieldNote");
    m_fieldNote->SetForegroundColour(wxColour(176, 0, 0));
    // Its two lines are kept from the start: a note that appears moves
    // nothing and takes no height from the buttons below.
    m_fieldNote->SetMinSize(wxSize(-1, kFieldNoteLines * m_fieldNote->GetCharHeight()));
    choiceBox->Add(m_fieldNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    // The chosen core's properties beside its shape.
    auto* propertyBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Core Properties"));
    wxWindow* pbox = propertyBox->GetStaticBox();
    auto* left = new wxFlexGridSizer(3, wxSize(6, 4));
    AddProperty(pbox, left, P::kCoreVolume, _("&Core Volume"), _("mm3"));
    AddProperty(pbox, left, P::kPathLength, _("&Magnetic Path Length"), _("mm"));
    AddProperty(pbox, left, P::kCrossSection, _("Cross S&ection Area"), _("mm2"));
    AddProperty(pbox, left, P::kCoreWeight, _("Core &Weight"), _("gm"));
    AddProperty(pbox, left, P::kAreaProduct, _("Area Pr&oduct"), _("mm4"));
    AddProperty(pbox, left, P::kSurfaceArea, _("S&urface Area"), _("mm2"));
    auto* right = new wxFlexGridSizer(3, wxSize(6, 4));
    AddProperty(pbox, right, P::kWindowHeight, _("Win&dow Height"), _("mm"), &m_heightLabel);
    AddProperty(pbox, right, P::kWindowWidth, _("Wind&ow Width"), _("mm"), &m_widthLabel);
    AddProperty(pbox, right, P::kCoreLx, _("Core L&x"), _("mm"), &m_lxLabel);
    AddProperty(pbox, right, P::kCoreLy, _("Core L&y"), _("mm"), &m_lyLabel, &m_lyUnit);
    AddProperty(pbox, right, P::kAlValue, _("AL &Value"), _("mH/1000 Turns"));
    m_picture = new wxStaticBitmap(pbox, wxID_ANY, LoadPicture(kPictureCoreE), wxDefaultPosition,
                                   wxDefaultSize, 0, "CoreShape");
    propertyBox->Add(left, 0, wxALL, 6);
    propertyBox->Add(right, 0, wxALL, 6);
    propertyBox->Add(m_picture, 0, wxALL | wxALIGN_TOP, 6);

    // Back and Next refresh the button states after them.
    const SStepButtons buttons = MakeStepButtonRow(this, _("<<&Back"));
    WireStepButtons(buttons, m_ports, m_presenter, StepButtonWiring::CancelAndHelp);
    m_back = buttons.back;
    m_next = buttons.next;

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(intro, 0, wxALL, 12);
    page->Add(choiceBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    page->Add(propertyBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    page->Add(buttons.row, 0, wxALL, 12);
    SetSizer(page);
    intro->Wrap(640);

    auto run = [this](auto action)
    {
        return Guarded(m_ports,
                       [this, action](wxCommandEvent&)
                       {
                           action();
                           ShowButtonStates();
                       });
    };
    m_vendor->Bind(wxEVT_CHOICE,
                   run([this] { m_presenter.OnSelectVendor(m_vendor->GetStringSelection().utf8_string()); }));
    m_family->Bind(wxEVT_CHOICE,
                   run([this] { m_presenter.OnSelectFamily(m_family->GetStringSelection().utf8_string()); }));
    m_material->Bind(wxEVT_COMBOBOX,
                     run([this] { m_presenter.OnSelectMaterialRow(m_material->GetSelection()); }));
    m_part->Bind(wxEVT_CHOICE,
                 run([this] { m_presenter.OnSelectPartNumber(m_part->GetStringSelection().utf8_string()); }));
    m_propose->Bind(wxEVT_BUTTON, run([this] { m_presenter.OnProposePart(); }));
    m_next->Bind(wxEVT_BUTTON, run([this] { m_presenter.OnNext(); }));
    m_back->Bind(wxEVT_BUTTON, run([this] { m_presenter.OnBack(); }));
    for (const auto& [control, text] :
         {std::pair{P::kOperatingBField, m_flux}, std::pair{P::kUtilFactorField, m_util}})
    {
        text->Bind(wxEVT_TEXT, Guarded(m_ports,
                                       [this, control, text](wxCommandEvent&)
                                       {
                                           m_presenter.OnChangeField(control, text->GetValue().utf8_string());
                                           ShowButtonStates();
                                       }));
        text->Bind(wxEVT_KILL_FOCUS, Guarded(m_ports,
                                             [this, control](wxFocusEvent& event)
                                             {
                                                 event.Skip();
                                                 m_presenter.OnLeaveField(control);
                                                 ShowButtonStates();
                                             }));
    }
}

wxChoice* CPowerPhysicalVw::AddChoice(wxWindow* parent, wxSizer* grid, const wxString& label,
                                      const wxString& name)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxSize(320, -1), 0, nullptr, 0,
                                wxDefaultValidator, name);
    grid->Add(choice, 1, wxEXPAND);
    grid->AddSpacer(1);
    return choice;
}

wxTextCtrl* CPowerPhysicalVw::AddProperty(wxWindow* parent, wxSizer* grid, int control, const wxString& label,
                                          const wxString& unit, wxStaticText** labelOut,
                                          wxStaticText** unitOut)
{
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    auto* value = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1),
                                 wxTE_READONLY, wxDefaultValidator, "CoreProperty" + std::to_string(control));
    grid->Add(value, 0);
    auto* unitText = new wxStaticText(parent, wxID_ANY, unit);
    grid->Add(unitText, 0, wxALIGN_CENTER_VERTICAL);
    if (labelOut)
        *labelOut = text;
    if (unitOut)
        *unitOut = unitText;
    m_properties[control] = value;
    return value;
}

void CPowerPhysicalVw::OnCatalogueChanged()
{
    m_presenter.Reselect();
}

void CPowerPhysicalVw::ShowButtonStates()
{
    m_propose->Enable(m_presenter.IsProposeEnabled());
    m_next->Enable(m_presenter.IsNextEnabled());
    m_back->Enable(m_presenter.IsBackEnabled());
    m_part->Enable(m_presenter.IsPartBoxEnabled());
    const wxString note = wxString::FromUTF8(m_presenter.FieldNote());
    if (m_fieldNote->GetLabel() != note)
    {
        m_fieldNote->SetLabel(note);
        m_fieldNote->Wrap(640);
        m_fieldNote->SetMinSize(wxSize(-1, std::max(kFieldNoteLines * m_fieldNote->GetCharHeight(),
                                                    m_fieldNote->GetBestSize().GetHeight())));
        Layout();
    }
}

void CPowerPhysicalVw::ShowValues()
{
    SetItems(m_vendor, Texts(m_presenter.Vendors()));
    SelectText(m_vendor, m_presenter.SelectedVendor());
    SetItems(m_family, Texts(m_presenter.Families()));
    SelectText(m_family, m_presenter.SelectedFamily());

    ShowMaterialRows();

    SetItems(m_part, Texts(m_presenter.PartBoxItems()));
    SelectText(m_part, m_presenter.SelectedPart());

    SetValueQuietly(m_flux, m_presenter.Text(P::kOperatingBField));
    SetValueQuietly(m_util, m_presenter.Text(P::kUtilFactorField));
    for (const auto& [control, text] : m_properties)
        SetValueQuietly(text, m_presenter.Text(control));

    const bool toroid = m_presenter.IsToroid();
    m_heightLabel->SetLabel(toroid ? _("&Outer Diameter") : _("Win&dow Height"));
    m_widthLabel->SetLabel(toroid ? _("Inner &Diameter") : _("Wind&ow Width"));
    m_lxLabel->SetLabel(toroid ? _("He&ight") : _("Core Lx"));
    m_lyLabel->Show(!toroid);
    m_lyUnit->Show(!toroid);
    m_properties[P::kCoreLy]->Show(!toroid);

    const int picture = m_presenter.Picture();
    if (picture != m_shownPicture)
    {
        m_shownPicture = picture;
        if (picture != 0)
            m_picture->SetBitmap(LoadPicture(static_cast<PictureId>(picture)));
        m_picture->Show(picture != 0);
    }
    ShowButtonStates();
    Layout();
}

// The rows are replaced only when they changed (a refill would close the
// user's open drop-down); the selection follows the presenter's material.
void CPowerPhysicalVw::ShowMaterialRows()
{
    const auto& materials = m_presenter.MaterialRows();
    std::vector<std::vector<std::string>> rows{Row(P::MaterialTitles())};
    for (const CMaterial& material : materials)
        rows.push_back(Row(P::MaterialColumns(material)));
    const CMultiColumnRows& shown = m_material->Rows();
    bool same = shown.RowCount() == static_cast<int>(rows.size());
    for (int row = 0; same && row < shown.RowCount(); ++row)
        for (int column = 0; same && column < shown.Columns(); ++column)
            same = shown.Text(row, column) ==
                   rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (!same)
    {
        m_material->ResetRows();
        m_material->SetColumnWidths(MaterialColumnWidths(*m_material, rows));
        m_material->AddTitleRow(rows.front());
        for (std::size_t row = 1; row < rows.size(); ++row)
            m_material->AddRow(rows[row]);
    }
    int selection = wxNOT_FOUND;
    const wxString wanted = wxString::FromUTF8(m_presenter.SelectedMaterial());
    for (std::size_t i = 0; i < materials.size() && selection == wxNOT_FOUND; ++i)
        if (wxString::FromUTF8(materials[i].GetName()).CmpNoCase(wanted) == 0)
            selection = static_cast<int>(i + 1);
    if (m_material->GetSelection() != selection)
        m_material->SetSelection(selection);
}

void CPowerPhysicalVw::FocusField(int control)
{
    wxTextCtrl* text = control == P::kOperatingBField   ? m_flux
                       : control == P::kUtilFactorField ? m_util
                       : m_properties.contains(control) ? m_properties[control]
                                                        : nullptr;
    if (text)
        FocusStepField(text);
}

} // namespace toroxa
