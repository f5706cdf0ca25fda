// The data-entry dialogs in the running program: each opens from its
// Tools > Data Entry command on the shipped catalogue, a record is added
// through its New and Save buttons and deleted again through Delete, and a
// screenshot shows it.

#include "dataentry/dialogs/tests/DataEntryWalk.h"

#include "dataentry/dialogs/DialogIds.h"
#include "dataentry/dialogs/InsulationDlg.h"
#include "dataentry/dialogs/ManufacturerDlg.h"
#include "dataentry/dialogs/MaterialDlg.h"
#include "dataentry/dialogs/WireDlg.h"

#include <wx/editlbox.h>
#include <wx/grid.h>

namespace toroxa::test
{
namespace
{

class CDataEntryTest : public CDataEntryWalk
{
    void AddSteps() override
    {
        AddStep("vendor editor", [this] { Vendor(); });
        AddStep("wire editor", [this] { Wire(); });
        AddStep("material editor", [this] { Material(); });
        AddStep("material in use", [this] { MaterialInUse(); });
        AddStep("insulation editor", [this] { Insulation(); });
    }

    void Vendor()
    {
        using Id = VendorDialogId;
        const std::size_t before = Catalogue().GetVendors().size();
        RunDialog<CManufacturerDlg>(
            ID_DATA_VENDOR,
            [&](wxDialog& dialog)
            {
                Click(dialog, Id::New);
                // A name longer than the catalogue holds is refused with its
                // line before anything is written.
                // (pasted: typing 850 keys would take the walk's time)
                if (auto* name = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(Id::VendorName)))
                    name->SetValue(wxString(850, 'A'));
                Type(dialog, Id::PersonName, "Ann Smith");
                Type(dialog, Id::Address, "1 Road, Suite 2");
                Type(dialog, Id::AddressExt, "Springfield");
                Click(dialog, Id::Save);
                Check(Refused("\nVendor Name: the text is longer than 800 bytes."),
                      "an 850-character vendor name is refused with its line");
                Check(Catalogue().GetVendors().size() == before, "nothing is written");
                m_boxes->boxes.clear();
                Type(dialog, Id::VendorName, "Acme Ferrites");
                Type(dialog, Id::PersonName, "Ann Smith");
                Type(dialog, Id::Address, "1 Road, Suite 2");
                Type(dialog, Id::AddressExt, "Springfield");
                Type(dialog, Id::Email, "sales@acme.example");
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::RecordSaved), "the vendor is saved");
                Check(Catalogue().GetVendors().size() == before + 1, "the vendor joins the list");
                Click(dialog, Id::Last);
                Check(Text(dialog, Id::VendorName) == "Acme Ferrites", "the new vendor is the last one");
                Screenshot(&dialog, "dataentry-vendor");
                Click(dialog, Id::Delete);
                Check(m_boxes->Showed(AppMessage::RecordDeleted), "the vendor is deleted");
                Check(Catalogue().GetVendors().size() == before, "the vendor leaves the list");
            });
    }

    void Wire()
    {
        using Id = WireDialogId;
        const std::size_t before = Catalogue().GetWires().size();
        RunDialog<CWireDlg>(
            ID_DATA_WIRE,
            [&](wxDialog& dialog)
            {
                Click(dialog, Id::New);
                Choose(dialog, Id::WireType, 1);
                // Gauge 99 with no sizes: the box lists every size refused.
                Type(dialog, Id::WireGauge, "99");
                Type(dialog, Id::CrossSectionArea, "0");
                Type(dialog, Id::BareDiameter, "0");
                Type(dialog, Id::InsulatedDiameter, "-0.1");
                const std::string box = ClickForRealBox(dialog, Id::Save, "dataentry-wire-refused.png");
                Check(box.find("Cross Section Area must be greater than 0") != std::string::npos
                          && box.find("Copper Diameter must be greater than 0") != std::string::npos
                          && box.find("Insulation Diameter must be greater than 0") != std::string::npos,
                      "the box names each size refused and why: " + box);
                Check(Catalogue().GetWires().size() == before, "no wire of size 0 is written");
                Check(dialog.FindWindow(Id::Save)->IsEnabled() && Text(dialog, Id::WireGauge) == "99",
                      "the entry stays to be corrected");
                // A unit typed after the number is refused with why, not
                // stored 1000 times too small.
                Type(dialog, Id::CrossSectionArea, "1.5u");
                Type(dialog, Id::BareDiameter, "0.0305mm");
                Type(dialog, Id::InsulatedDiameter, "1.6m");
                const std::string unit = ClickForRealBox(dialog, Id::Save, "editor-unit-refused.png");
                Check(unit.find("Copper Diameter: Type the value alone, in the field's unit") !=
                          std::string::npos,
                      "the box names the field and why: " + unit);
                Check(Catalogue().GetWires().size() == before, "nothing is written");
                Type(dialog, Id::BareDiameter, "1.4m");
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::RecordSaved), "the wire is saved");
                Check(Catalogue().GetWires().size() == before + 1, "the wire joins the list");
                Click(dialog, Id::Last);
                Check(Text(dialog, Id::WireGauge) == "99", "the new gauge is the last SWG gauge");
                Screenshot(&dialog, "dataentry-wire");
                Click(dialog, Id::Delete);
                Check(m_boxes->Showed(AppMessage::RecordDeleted), "the wire is deleted");
                Check(Catalogue().GetWires().size() == before, "the wire leaves the list");
            });
    }

    void Material()
    {
        using Id = MaterialDialogId;
        RunDialog<CMaterialDlg>(
            ID_DATA_MATERIAL,
            [&](wxDialog& dialog)
            {
                auto* vendor = dynamic_cast<wxChoice*>(dialog.FindWindow(Id::VendorName));
                auto* grid = dynamic_cast<wxGrid*>(dialog.FindWindow(Id::CoreLossFigures));
                Check(vendor && vendor->GetSelection() >= 0, "the first vendor's materials are shown");
                // A letter typed into the BMax of the material shown: its
                // fields are read-only, and the user is told so.
                Check(TypedIntoShown(dialog, Id::BMax, 'x', "BMax"),
                      "a letter typed into the shown BMax is answered with why, the value kept");
                Click(dialog, Id::New);
                Choose(dialog, Id::VendorName, 0);
                Type(dialog, Id::MaterialName, "TX-1");
                Type(dialog, Id::BMax, "0.45");
                Type(dialog, Id::Br, "0.1");
                Type(dialog, Id::Hc, "15");
                Type(dialog, Id::Temperature, "100");
                Type(dialog, Id::Frequency, "100k");
                Type(dialog, Id::Permeability, "2300");
                // A negative Hc is refused with why.
                Type(dialog, Id::Hc, "-5");
                Click(dialog, Id::Save);
                Check(Refused("\nHc must not be negative"), "a negative Hc is refused with why");
                m_boxes->boxes.clear();
                Type(dialog, Id::Hc, "15");
                const char* rows[][3] = {{"25k", "10", "0.1"}, {"25k", "60", "0.2"}, {"100k", "40", "0.1"},
                                         {"100k", "200", "0.2"}};
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 3; ++c)
                        grid->SetCellValue(r, c, rows[r][c]);
                // Tab in the grid's last cell hands the focus to Save, New
                // and ">" in turn: it rests on Save, as New and ">" are
                // disabled in a new record.
                grid->SetFocus();
                grid->GoToCell(grid->GetNumberRows() - 1, 2);
                Settle(150);
                m_sim.Char(WXK_TAB);
                Check(WaitFor([&] { return wxWindow::FindFocus() == dialog.FindWindow(Id::Save); }, 2000),
                      "Tab past the grid's end moves to Save");
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::RecordSaved), "the material is saved");
                Click(dialog, Id::Last);
                Check(Text(dialog, Id::MaterialName) == "TX-1", "the new material is the vendor's last");
                Check(grid->GetCellValue(3, 1) == "200", "its loss rows are shown");
                Check(grid->IsVisible(0, 0, false) && grid->IsVisible(3, 1, false),
                      "the grid shows its rows from the first, though the cursor was left in the last row");
                Screenshot(&dialog, "dataentry-material");
                Click(dialog, Id::Delete);
                Check(m_boxes->Showed(AppMessage::RecordDeleted), "the material is deleted");
                Check(Text(dialog, Id::MaterialName) != "TX-1", "the vendor's first material is shown");
            });
    }

    // Deleting a material that catalogue parts use asks first, naming them;
    // an answer other than Yes deletes nothing.
    void MaterialInUse()
    {
        using Id = MaterialDialogId;
        RunDialog<CMaterialDlg>(
            ID_DATA_MATERIAL,
            [&](wxDialog& dialog)
            {
                auto* vendor = dynamic_cast<wxChoice*>(dialog.FindWindow(Id::VendorName));
                Check(vendor && vendor->FindString("Ferroxcube") != wxNOT_FOUND, "Ferroxcube is listed");
                if (!vendor)
                    return;
                Choose(dialog, Id::VendorName, vendor->FindString("Ferroxcube"));
                for (int i = 0; i < 40 && Text(dialog, Id::MaterialName) != "3C94"; ++i)
                    Click(dialog, Id::Next);
                Check(Text(dialog, Id::MaterialName) == "3C94", "3C94 is shown");
                SMaterialUses uses;
                Catalogue().CountMaterialUses("Ferroxcube", "3C94", uses);
                Check(uses.parts > 0, "parts are made in 3C94");
                const std::string asked = ClickForRealBox(dialog, Id::Delete, "delete-material-in-use.png");
                Check(asked.find("3C94 of Ferroxcube is used by " + std::to_string(uses.parts) +
                                 " catalogue parts") != std::string::npos,
                      "the question names the parts that use 3C94: " + asked);
                SMaterialUses after;
                Catalogue().CountMaterialUses("Ferroxcube", "3C94", after);
                Check(after.parts == uses.parts && Text(dialog, Id::MaterialName) == "3C94",
                      "without a Yes nothing is deleted");
            });
    }

    void Insulation()
    {
        using Id = InsulationDialogId;
        const std::size_t before = Catalogue().GetInsulations().size();
        RunDialog<CInsulationDlg>(
            ID_DATA_INSULATION,
            [&](wxDialog& dialog)
            {
                Click(dialog, Id::New);
                Type(dialog, Id::MaterialName, "Polyester tape");
                Type(dialog, Id::BreakdownStrength, "120k");
                auto* list = dynamic_cast<wxEditableListBox*>(dialog.FindWindow(Id::Thicknesses));
                Check(list && list->IsEnabled(), "the thickness list can be edited");
                if (list)
                    list->SetStrings(wxArrayString(3, std::array<wxString, 3>{"0.025", "0.05", "0.1"}.data()));
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::RecordSaved), "the insulation is saved");
                Check(Catalogue().GetInsulations().size() == before + 1, "the insulation joins the list");
                Click(dialog, Id::Last);
                Check(Text(dialog, Id::MaterialName) == "Polyester tape",
                      "the new insulation is the last one");
                Screenshot(&dialog, "dataentry-insulation");
                Click(dialog, Id::Delete);
                Check(m_boxes->Showed(AppMessage::RecordDeleted), "the insulation is deleted");
                Check(Catalogue().GetInsulations().size() == before, "the insulation leaves the list");
            });
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CDataEntryTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
