// The catalogue's part dialogs in the running program: the core and bobbin
// editors and the AL/gap and core-loss forms open from their Tools > Data
// Entry commands on the shipped catalogue and show what it holds; one entry
// of each is refused with its message and one is saved, and a screenshot
// shows each.

#include "dataentry/dialogs/tests/DataEntryWalk.h"

#include "controls/EditList.h"
#include "dataentry/dialogs/ALGapDlg.h"
#include "dataentry/dialogs/BobbinDlg.h"
#include "dataentry/dialogs/CoreLossDataDlg.h"
#include "dataentry/dialogs/CorenewDialog.h"
#include "dataentry/dialogs/DialogIds.h"
#include "dataentry/editors/EditorAdapters.h"

#include <wx/grid.h>

#include <algorithm>
#include <cmath>

namespace toroxa::test
{
namespace
{

class CPartEntryTest : public CDataEntryWalk
{
    void AddSteps() override
    {
        AddStep("core editor", [this] { Core(); });
        AddStep("bobbin editor", [this] { Bobbin(); });
        AddStep("AL and gap values form", [this] { AlGap(); });
        AddStep("core-loss data form", [this] { CoreLoss(); });
    }

    void Core()
    {
        using Id = CoreDialogId;
        RunDialog<CCorenewDialog>(
            ID_DATA_CORE,
            [&](wxDialog& dialog)
            {
                Check(!Text(dialog, Id::VendorPartNumber).empty() &&
                          !Selection(dialog, Id::VendorName).empty(),
                      "the dialog opens on a core of the current vendor");
                Check(!Shown(dialog, Id::AddVendor) && !Shown(dialog, Id::AddMaterial),
                      "the two add buttons stay hidden");
                // A size typed into the core shown: its fields are read-only,
                // and the user is told so.
                Check(TypedIntoShown(dialog, Id::CrossSectionArea, '0', "Cross Section Area"),
                      "a size typed into the shown core is answered with why, the value kept");
                m_boxes->boxes.clear();
                Click(dialog, Id::New);
                ChooseText(dialog, Id::VendorName, "Ferroxcube");
                ChooseText(dialog, Id::FamilyName, "TOROID");
                Check(!Shown(dialog, Id::CoreLy) && Shown(dialog, Id::ShapeDrawing),
                      "a toroid hides Ly and shows its drawing");
                ChooseText(dialog, Id::FamilyName, "EE");
                Check(Shown(dialog, Id::CoreLy) && Shown(dialog, Id::ShapeDrawing),
                      "an E core shows Ly and its drawing");
                ChooseRow(dialog, Id::Material, 1);
                m_coreMaterial = Selection(dialog, Id::Material);
                const std::string material = m_coreMaterial;
                Type(dialog, Id::VendorPartNumber, "TX 20/10/6");
                Click(dialog, Id::Save); // with every size missing
                Check(Refused("Core Volume is Empty") && Refused("Al Value is Empty"),
                      "a core without its sizes is refused");
                const std::size_t before = Catalogue().GetCores().size();
                const std::pair<int, const char*> sizes[] = {
                    {Id::CoreVolume, "1000"}, {Id::MagneticPathLength, "40"}, {Id::CrossSectionArea, "25"},
                    {Id::CoreWeight, "5"},    {Id::AreaProduct, "300"},       {Id::SurfaceArea, "2000"},
                    {Id::WindowHeight, "10"}, {Id::WindowWidth, "5"},         {Id::CoreLx, "5"},
                    {Id::CoreLy, "6"},        {Id::AlValue, "1500"}};
                for (const auto& [id, text] : sizes)
                    Type(dialog, id, text);
                // A cross-section of 0 is refused with why.
                Type(dialog, Id::CrossSectionArea, "0");
                m_boxes->boxes.clear();
                Click(dialog, Id::Save);
                Check(Refused("\nMin. Cross Section Area must be greater than 0"),
                      "a cross-section of 0 is refused with why");
                Check(Catalogue().GetCores().size() == before, "nothing is written");
                Type(dialog, Id::CrossSectionArea, "25");
                m_boxes->boxes.clear();
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::RecordSaved), "the core is saved");
                Check(Catalogue().GetCores().size() == before + 1, "the core joins the vendor's cores");
                Click(dialog, Id::Last);
                Check(Text(dialog, Id::VendorPartNumber) == "TX 20/10/6", "the new core is the last one");
                Check(Text(dialog, Id::AlValue) == "1.5k",
                      "its AL value of 1500 is shown as every figure is");
                Screenshot(&dialog, "dataentry-core");

                // The core step offers the new part for its vendor, family
                // and material.
                CControllerCatalogue catalogue(Catalogue());
                std::vector<std::string> parts;
                Check(catalogue.SelectVendor("Ferroxcube") == 0 && catalogue.SelectFamily("EE") == 0 &&
                          catalogue.SelectMaterial(material) == 0 &&
                          catalogue.GetPartNumbersForMaterial(parts) == 0,
                      "the catalogue lists the parts of the new core's material");
                Check(std::find(parts.begin(), parts.end(), "TX 20/10/6") != parts.end(),
                      "the new core is among the parts of its material");
            });
    }

    void Bobbin()
    {
        using Id = BobbinDialogId;
        RunDialog<CBobbinDlg>(ID_DATA_BOBBIN,
                              [&](wxDialog& dialog)
                              {
                                  Check(Text(dialog, Id::BobbinPartNumber).empty() &&
                                            !dialog.FindWindow(Id::CorePartNumber)->IsEnabled(),
                                        "the dialog opens with no bobbin shown");
                                  ChooseText(dialog, Id::VendorName, "Ferroxcube");
                                  ChooseText(dialog, Id::FamilyName, "EE");
                                  ChooseText(dialog, Id::CorePartNumber, "E 13/6/6.15");
                                  Check(!Text(dialog, Id::BobbinPartNumber).empty(),
                                        "the core part's bobbin is shown");
                                  Click(dialog, Id::New);
                                  ChooseText(dialog, Id::CorePartNumber, "E 13/6/6.15");
                                  Type(dialog, Id::BobbinPartNumber, "BE 13/6/6.15-T");
                                  Type(dialog, Id::BobbinLx, "four");
                                  Click(dialog, Id::Save); // Lx not a number and sizes missing
                                  Check(Refused("\nBobbin Lx: Type a number") &&
                                            Refused("Bobbin window width is Empty"),
                                        "a bobbin with a wrong Lx is refused");
                                  Type(dialog, Id::WindowWidth, "4.5");
                                  Type(dialog, Id::WindowHeight, "5.2");
                                  Type(dialog, Id::BobbinLx, "6.1");
                                  Type(dialog, Id::BobbinLy, "6.3");
                                  m_boxes->boxes.clear();
                                  Click(dialog, Id::Save);
                                  Check(m_boxes->Showed(AppMessage::RecordSaved), "the bobbin is saved");
                                  ChooseText(dialog, Id::FamilyName, "EE");
                                  ChooseText(dialog, Id::CorePartNumber, "E 13/6/6.15");
                                  Click(dialog, Id::Last);
                                  Check(Text(dialog, Id::BobbinPartNumber) == "BE 13/6/6.15-T",
                                        "the new bobbin is the part's last");
                                  Screenshot(&dialog, "dataentry-bobbin");
                                  Click(dialog, Id::Delete);
                                  Check(m_boxes->Showed(AppMessage::RecordDeleted), "the bobbin is deleted");
                                  Check(Text(dialog, Id::BobbinPartNumber) != "BE 13/6/6.15-T",
                                        "the part's first bobbin is shown");
                              });
    }

    void AlGap()
    {
        using Id = AlGapDialogId;
        RunDialog<CALGapDlg>(
            ID_DATA_AL_GAP,
            [&](wxDialog& dialog)
            {
                auto* values = dynamic_cast<CEditList*>(dialog.FindWindow(Id::AlGapValues));
                Check(values && values->GetItemCount() == 0, "the value list starts empty");
                Check(!dialog.FindWindow(Id::CorePartNumber)->IsEnabled(),
                      "the core part waits for a vendor");
                ChooseText(dialog, Id::VendorName, "Ferroxcube");
                ChooseText(dialog, Id::Family, "EE");
                ChooseRowText(dialog, Id::Material, m_coreMaterial);
                Check(ChooseText(dialog, Id::CorePartNumber, "TX 20/10/6"),
                      "the core added before is offered");
                if (!values)
                    return;
                // A double click in the empty list adds a row.
                const wxRect rows = values->GetTargetWindow()->GetScreenRect();
                m_sim.MouseMove(rows.GetLeft() + rows.GetWidth() / 2, rows.GetBottom() - 20);
                Settle(50);
                m_sim.MouseDblClick();
                Settle(200);
                if (values->IsEditing())
                    values->FinishEdit(true);
                Check(values->GetItemCount() == 1, "a double click adds a row");
                if (values->GetItemCount() < 1)
                    values->InsertItem(0, wxString());
                values->SetItem(0, 0, "1.2k");
                Click(dialog, Id::Save); // the gap missing
                Check(Refused("Invalid Gap Values"), "an AL value without its gap is refused");
                values->SetItem(0, 1, "0.5");
                values->InsertItem(1, "800");
                values->SetItem(1, 1, "0.8");
                Screenshot(&dialog, "dataentry-algap");
                m_boxes->boxes.clear();
                Click(dialog, Id::Save);
                Check(m_boxes->Showed(AppMessage::AlGapSaved), "the pairs are saved");
                CControllerCatalogue catalogue(Catalogue());
                CAlGapValues stored;
                catalogue.GetAlGapValues(Selection(dialog, Id::Material), "Ferroxcube", "TX 20/10/6", stored);
                Check(std::find(stored.ALValues().begin(), stored.ALValues().end(), 1200.0) !=
                          stored.ALValues().end(),
                      "the AL value is stored scaled");
            });
    }

    void CoreLoss()
    {
        using Id = CoreLossDialogId;
        RunDialog<CCoreLossDataDlg>(
            ID_DATA_CORE_LOSS,
            [&](wxDialog& dialog)
            {
                auto* grid = dynamic_cast<wxGrid*>(dialog.FindWindow(Id::CoreLossFigures));
                Check(grid && grid->GetNumberRows() == 100 && grid->GetColLabelValue(1) == "Coreloss",
                      "the grid has its 100 rows and titles");
                ChooseText(dialog, Id::Manufacturer, "Ferroxcube");
                ChooseRow(dialog, Id::MaterialName, 0); // the title row chooses the first material
                const std::string material = Selection(dialog, Id::MaterialName);
                Check(!material.empty() && material != " Name ", "the first material is chosen");
                if (!grid)
                    return;
                grid->SetCellValue(0, 0, "123k");
                grid->SetCellValue(0, 1, "77");
                Click(dialog, Id::Save); // the flux density missing
                Check(Refused("Invalid BVal Values"), "a row without its flux density is refused");
                Check(grid->GetCellValue(0, 0) == "123k", "the refused row stays");
                grid->SetCellValue(0, 2, "0.077");
                grid->SetCellValue(1, 0, "123k");
                grid->SetCellValue(1, 1, "190");
                grid->SetCellValue(1, 2, "0.15");
                Screenshot(&dialog, "dataentry-coreloss");
                m_boxes->boxes.clear();
                Click(dialog, Id::Save);
                Check(m_boxes->boxes.empty(), "the rows are saved without a message");
                Check(grid->GetCellValue(0, 0).empty(), "the grid is emptied");
                CControllerCatalogue catalogue(Catalogue());
                CCoreLossFigures figures;
                catalogue.LoadCoreLossFigures("Ferroxcube", material, figures);
                const auto& points = figures.GetPoints();
                Check(std::any_of(points.begin(), points.end(),
                                  [](const SCoreLossPoint& point)
                                  { return std::abs(point.frequency - 123000.0) < 1e-3; }),
                      "the 123 kHz rows are stored");
            });
    }
    std::string m_coreMaterial; // the material of the core the core editor adds
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CPartEntryTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
