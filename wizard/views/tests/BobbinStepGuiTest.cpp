// Step 5 in the running program on the shipped catalogue: for every kind,
// step 1 picks the kind, design 0 is brought to the state step 4 leaves it
// in through the driver, step 5 shows its bobbin and windings, and Next runs
// the final design and opens the results.

#include "testing/gui/GuiTestSupport.h"

#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "catalogue/odbc/DataSource.h"
#include "model/DesignEngineDriver.h"
#include "model/ManufactureReport.h"
#include "wizard/steps/tests/ProposedDesigns.h"

#include <wx/listctrl.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <string>

namespace toroxa::test
{
namespace
{

class CBobbinStepGuiTest : public CGuiTestApp
{
    bool WantsSplash() const override { return false; }

    void Prepare() override
    {
        // Switching into the results window lays out and draws without a
        // word from GTK.
        FailOnGtkWarnings();
        UsePrivateFolders();
        const std::string catalogue = TempFolder() + "/catalogue.db";
        std::error_code error;
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, catalogue, error);
        SetCatalogueConnectionTarget(CConnectionTarget::SqliteFile(catalogue));
        std::filesystem::current_path(TempFolder(), error);
    }

    void AddSteps() override
    {
        for (const std::string& name : DesignNames())
            AddStep("step 5 of " + name, [this, name] { WalkKind(name); });
    }

    static wxWindow* Find(const std::string& name) { return wxWindow::FindWindowByName(name); }
    static bool Shown(const std::string& name) { return Find(name) && Find(name)->IsShownOnScreen(); }

    void Click(const std::string& name)
    {
        wxWindow* window = Find(name);
        if (!window || !window->IsShownOnScreen())
            return Check(false, name + " is on screen");
        ClickAt(window->GetScreenRect());
        Settle(100);
    }

    void WalkKind(const std::string& name)
    {
        const int kind = KindOfDesign(name);
        if (CFerrodynDoc* open = GetActiveDocument())
            open->GetProject().SetModifiedFlag(false);
        OnFileNewProject();
        Check(WaitFor([] { return Shown("CFerrodynView"); }), "step 1 is on screen");
        Settle(300);
        Click("DesignKind" + std::to_string(kind));
        Click("StepNext");
        Check(WaitFor([] { return !Shown("CFerrodynView"); }), "Next leaves step 1");

        // Steps 2 to 4 through the driver, as their pages would leave design 0.
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        CProjectDocument& project = document->GetProject();
        auto component = ProposedDesign(name, SINGLE_WIRE, InstalledDesignContext());
        std::unique_ptr<CManufactureReport> report;
        if (kind == kDcInductor)
            report = std::make_unique<InductorManufactureReport>();
        else
            report = std::make_unique<CTransformerManufactureReport>();
        component->SetName("Untitled");
        project.SetDesign(0, std::move(component), std::move(report));
        project.GetWizardState().reachedStep = 4;
        ShowSteps(4);
        SwitchDesignStep(4);
        Check(WaitFor([] { return Shown("CPhyBobWndVw"); }), "step 5's page is on screen");
        Settle(300);
        auto* list = dynamic_cast<wxListCtrl*>(Find("WindingList"));
        Check(list && list->GetItemCount() >= 1, "the winding list has a row per winding");
        Check(list && list->GetItemText(0) == (kind == kDcInductor ? "Winding0" : "P0"), "the first row's name");
        auto* single = dynamic_cast<wxRadioButton*>(Find("WireType0"));
        Check(single && single->GetValue(), "Single is checked");
        Screenshot(GetMainFrame(), "step5-" + name);

        Click("StepNext");
        Check(WaitFor([this] { return GetStepState().reachedStep == 5; }, 20000), "Next reaches the results");
        // Reaching the results moves the project into a results document:
        // the step document is gone, so the results' one is looked up again.
        document = GetActiveDocument();
        if (!document)
            return Check(false, "the results document is open");
        const CManufactureReport* made = document->GetProject().GetReport(0);
        Check(made && made->getWindingDetails() && !made->getWindingDetails()->empty(),
              "design 0 has the final design's report");
        Check(GetStepState().currentStep == 6, "the results are shown");

        // Saving a design that ended with a status tells the user about it.
        if (made && made->getDesignStatus() != 0)
        {
            GetOutputLog().Clear();
            document->SetFilename(wxString::FromUTF8(TempFolder() + "/" + name + ".fdp"), false);
            document->SetDocumentSaved(true);
            document->Modify(true);
            document->Save();
            bool warned = false;
            for (const auto& line : GetOutputLog().GetLines())
                warned = warned || line.text.find("is saved with design status") != std::string::npos;
            Check(warned, "the save warns about the design status");
        }
        document->GetProject().SetModifiedFlag(false);
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CBobbinStepGuiTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
