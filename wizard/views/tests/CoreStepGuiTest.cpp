// Step 4 in the running program on the shipped catalogue, for every kind:
// design 0's inputs are set through the document (steps 2 and 3 done),
// Propose Part fills a part, and for a flyback and a DC inductor Next
// proposes the windings and reaches step 5. For a power transformer the
// user also picks another part, another material, another vendor and
// another family from the lists.

#include "testing/gui/GuiTestSupport.h"

#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/DataSource.h"
#include "controls/MultiColumnComboBox.h"
#include "model/DesignLines.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "ports/fakes/FakePorts.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
// The generic message dialog needs the common declarations first.
#include <wx/choice.h>
#include <wx/generic/msgdlgg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

std::unique_ptr<CMagComponent> MakeDesign(int kind)
{
    CInsulation insulation;
    CDbControllerInterface& catalogue = *CDbControllerInterface::GetInstance();
    catalogue.GetInsulation(catalogue.GetFirstInsulationName(), insulation);
    CWinding winding;
    winding.SetInsulation(insulation);
    std::unique_ptr<CMagComponent> design;
    if (kind == kDcInductor)
    {
        auto inductor = std::make_unique<CInductorComponent>();
        inductor->DCCurrent = 5.0;
        inductor->ACCurrent = 1.0;
        inductor->Inductance = 100e-6;
        winding.specifiedCurrent = 5.0;
        winding.SetDCCurrent(5.0);
        inductor->Windings = {winding};
        design = std::move(inductor);
    }
    else
    {
        auto transformer = std::make_unique<CTransformerComponent>();
        transformer->SetKind(kind);
        transformer->Efficiency = 90.0;
        transformer->Regulation = 5.0;
        transformer->DutyCycle = 45.0;
        transformer->Power = kind == kFlybackTransformer ? 30.0 : 100.0;
        transformer->PrimarytoSecondarySeparation = 1.0;
        if (kind == kPowerTransformer)
            transformer->WaveformType = SINE_WAVEFORM;
        winding.specifiedVoltage = kind == kPowerTransformer ? 230.0 : 48.0;
        transformer->GetPrimaryWinding() = winding;
        winding.specifiedVoltage = 12.0;
        winding.specifiedCurrent = transformer->Power / 12.0;
        winding.SetDCCurrent(winding.specifiedCurrent);
        transformer->GetSecondaryWindings() = {winding};
        transformer->NumSecondaries = 1;
        design = std::move(transformer);
    }
    design->SetInsulation(insulation);
    design->SetCurrentDensity(4.0);
    design->SetUtilFactor(0.4);
    design->SetFrequency(kind == kPowerTransformer ? 50e3 : 100e3);
    return design;
}

// Reports a focus loss to a field as the field is destroyed, as a toolkit
// may when the control with the focus goes.
class CFocusLossAsDestroyed : public wxEventFilter
{
public:
    explicit CFocusLossAsDestroyed(wxWindow& field) : m_field(&field) { wxEvtHandler::AddFilter(this); }
    ~CFocusLossAsDestroyed() override { wxEvtHandler::RemoveFilter(this); }
    CFocusLossAsDestroyed(const CFocusLossAsDestroyed&) = delete;
    CFocusLossAsDestroyed& operator=(const CFocusLossAsDestroyed&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == m_field)
        {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, m_field->GetId());
            lost.SetEventObject(m_field);
            m_field->GetEventHandler()->ProcessEvent(lost);
            reported = true;
        }
        return Event_Skip;
    }

    bool reported = false;

private:
    wxWindow* m_field;
};

class CCoreStepTest : public CGuiTestApp
{
    bool WantsSplash() const override { return false; }

    void Prepare() override { PrepareDesignWalk(TOROXA_SHIPPED_CATALOGUE); }

    void AddSteps() override
    {
        AddStep("a new project",
                [this]
                {
                    OnFileNewProject();
                    Check(WaitFor([] { return wxWindow::FindWindowByName("CFerrodynView") != nullptr; }),
                          "step 1 is on screen");
                    Settle(500);
                });
        const std::pair<int, const char*> kinds[] = {{kFlybackTransformer, "flyback"},
                                                     {kDcInductor, "inductor"},
                                                     {kPowerTransformer, "power"},
                                                     {kForwardSingleSwitch, "forward-single"},
                                                     {kForwardDoubleSwitch, "forward-double"}};
        for (const auto& [kind, name] : kinds)
            AddStep(std::string("step 4 of a ") + name, [this, kind, name] { CoreStep(kind, name); });
        AddStep("a refused winding proposal says why", [this] { RefusalSaysWhy(); });
        AddStep("a failed proposal leaves the part list usable",
                [this] { FailedProposalLeavesThePartList(); });
        AddStep("a flux density typed after a part is picked", [this] { TypedFluxAfterPick(); });
        AddStep("a part and flux density kept across a change on step 2", [this] { KeptAcrossStepTwo(); });
        AddStep("close the project while Operating B has the focus", [this] { CloseWithFluxFocused(); });
    }

    static wxWindow* Find(const std::string& name)
    {
        // Step 1's page stays alive behind the others: look inside step 4's page.
        wxWindow* page = wxWindow::FindWindowByName("CPowerPhysicalVw");
        return page && name != "CPowerPhysicalVw" ? wxWindow::FindWindowByName(name, page)
                                                  : wxWindow::FindWindowByName(name);
    }

    void Click(const std::string& name)
    {
        wxWindow* window = Find(name);
        if (!window || !window->IsShownOnScreen() || !window->IsEnabled())
            return Check(false, name + " is on screen and enabled");
        ClickAt(window->GetScreenRect());
        Settle(150);
    }

    // A choice made as the list reports it: the entry selected, then the
    // list's change notice.
    static void Choose(wxChoice& choice, int index)
    {
        choice.SetSelection(index);
        wxCommandEvent changed(wxEVT_CHOICE, choice.GetId());
        changed.SetEventObject(&choice);
        changed.SetInt(index);
        changed.SetString(choice.GetString(static_cast<unsigned>(index)));
        choice.GetEventHandler()->ProcessEvent(changed);
        Settle(200);
    }

    // Another part of the proposed family becomes design 0's core; another
    // family refills the part list and waits for a new proposal.
    void CatalogueChoices(CProjectDocument& project, wxChoice& part)
    {
        CRecordingMessages boxes;
        if (part.GetCount() < 2)
            return Check(false, "the proposed family offers more than one part");
        const int other = part.GetSelection() == 0 ? 1 : 0;
        const std::string chosen = part.GetString(static_cast<unsigned>(other)).utf8_string();
        Choose(part, other);
        const CMagComponent* design = project.GetComponent(0);
        Check(design && design->GetCore().geometry.GetManufacturerPartNumber() == chosen,
              "the chosen part is design 0's core");
        Check(Find("StepNext")->IsEnabled(), "Next stays enabled with the chosen part");

        // Another material that parts of the family are made of: the list
        // and the chosen core follow.
        auto* material = dynamic_cast<CMultiColumnComboBox*>(Find("CoreMaterial"));
        if (!material)
            return Check(false, "the material list is on step 4");
        const std::string shown = material->GetColumnText(0);
        int row = 0;
        for (const auto& made : CDbControllerInterface::GetInstance()->GetFamilyMaterials())
            for (int r = 1; made && row == 0 && r < material->Rows().RowCount(); ++r)
                if (material->Rows().Text(r, 0) == made->GetName() && made->GetName() != shown)
                    row = r;
        if (row == 0)
            return Check(false, "the family is made of more than one material");
        const std::string wanted = material->Rows().Text(row, 0);
        PickMaterial(wanted, "proposed");
        Check(material->GetColumnText(0) == wanted, "the material list shows the chosen " + wanted);
        Check(boxes.boxes.empty(), "the choice asks nothing before step 5 was reached");

        // Another vendor refills the families below it; then back.
        auto* vendor = dynamic_cast<wxChoice*>(Find("CoreVendor"));
        auto* family = dynamic_cast<wxChoice*>(Find("CoreFamily"));
        if (!vendor || !family || vendor->GetCount() < 2)
            return Check(false, "the catalogue offers more than one vendor");
        const int ownVendor = vendor->GetSelection();
        const wxArrayString familiesBefore = family->GetStrings();
        Choose(*vendor, ownVendor == 0 ? 1 : 0);
        Check(family->GetStrings() != familiesBefore, "another vendor lists its own families");
        Choose(*vendor, ownVendor);
        Check(family->GetStrings() == familiesBefore, "the first vendor's families are back");
        if (family->GetCount() < 2)
            return Check(false, "the vendor offers more than one family");
        const wxArrayString partsBefore = part.GetStrings();
        const int otherFamily = family->GetSelection() == 0 ? 1 : 0;
        const wxString familyName = family->GetString(static_cast<unsigned>(otherFamily));
        Choose(*family, otherFamily);
        Check(family->GetStringSelection() == familyName, "the family shows the choice");
        Check(part.GetStrings() != partsBefore, "the part list holds the new family's parts");
        Check(!Find("StepNext")->IsEnabled(), "Next waits for a part of the new family");
        Click("ProposePart");
        Check(WaitFor([&part] { return part.IsEnabled() && part.GetSelection() != wxNOT_FOUND; }),
              "Propose Part selects a part of the new family");
        Settle(200);
        Screenshot(GetMainFrame(), "step4-power-family");
    }

    // The material of that name picked from step 4's list as the list
    // reports a choice; false (with a failed check) when the list lacks it.
    bool PickMaterial(const std::string& name, const std::string& family)
    {
        auto* material = dynamic_cast<CMultiColumnComboBox*>(Find("CoreMaterial"));
        int row = 0;
        for (int r = 1; material && row == 0 && r < material->Rows().RowCount(); ++r)
            if (material->Rows().Text(r, 0) == name)
                row = r;
        if (row == 0)
        {
            Check(false, "the " + family + " family lists " + name);
            return false;
        }
        material->SetSelection(row);
        wxCommandEvent picked(wxEVT_COMBOBOX, material->GetId());
        picked.SetEventObject(material);
        picked.SetInt(row);
        material->GetEventHandler()->ProcessEvent(picked);
        Settle(200);
        return true;
    }

    // A transformer of the kind for design 0, while a project is open
    // (nothing, with a failed check, when none is).
    std::unique_ptr<CTransformerComponent> NewTransformer(int kind)
    {
        if (!GetActiveDocument())
        {
            Check(false, "a project is open");
            return nullptr;
        }
        auto transformer = std::unique_ptr<CTransformerComponent>(
            dynamic_cast<CTransformerComponent*>(MakeDesign(kind).release()));
        Check(transformer != nullptr, "a transformer");
        return transformer;
    }

    // Design 0 with steps 2 and 3 done, the template's vendor and family,
    // and step 4 on screen.
    void OpenStepFour(CProjectDocument& project, std::unique_ptr<CMagComponent> design, const char* vendor,
                      const char* family)
    {
        project.GetWizardState().designKind = design->GetKind();
        project.SetDesign(0, std::move(design), nullptr);
        project.GetWizardState().reachedStep = 3;
        project.GetTemplateValues().vendor = vendor;
        project.GetTemplateValues().family = family;
        ShowSteps(3);
        SwitchDesignStep(3);
        Check(WaitFor([] { return Find("CPowerPhysicalVw") && Find("CPowerPhysicalVw")->IsShownOnScreen(); }),
              "step 4's page is on screen");
        Settle(300);
    }

    // A two-switch forward, 400 V to 12 V at 16.7 A, on ETD 29/16/10 picked by
    // hand after the proposal: the smallest ETD part has about half the
    // window its windings build, so the winding proposal refuses it. Next's
    // box gives the status text, then every reason the engines wrote, the
    // window's figures first.
    void RefusalSaysWhy()
    {
        std::unique_ptr<CTransformerComponent> forward = NewTransformer(kForwardDoubleSwitch);
        if (!forward)
            return;
        CProjectDocument& project = GetActiveDocument()->GetProject();
        forward->Power = 200.0;
        forward->GetPrimaryWinding().specifiedVoltage = 400.0;
        CWinding& output = forward->GetSecondaryWindings().at(0);
        output.specifiedCurrent = 16.7;
        output.SetDCCurrent(16.7);
        OpenStepFour(project, std::move(forward), "Ferroxcube", "ETD");
        Click("ProposePart");
        auto* part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        Check(WaitFor([part] { return part && part->IsEnabled(); }), "the part list is enabled");
        const int etd29 = part ? part->FindString("ETD 29/16/10") : wxNOT_FOUND;
        if (etd29 == wxNOT_FOUND)
            return Check(false, "the part list offers ETD 29/16/10");
        Choose(*part, etd29);
        Check(Find("StepNext")->IsEnabled(), "Next is enabled with the part picked");

        // The box is the program's own: taken while it is up, then closed.
        wxString shown;
        wxTimer closer;
        closer.Bind(wxEVT_TIMER,
                    [this, &shown, &closer](wxTimerEvent&)
                    {
                        for (wxWindow* top : wxTopLevelWindows)
                        {
                            auto* box = dynamic_cast<wxGenericMessageDialog*>(top);
                            if (!box || !box->IsModal())
                                continue;
                            closer.Stop();
                            shown = box->GetMessage();
                            Settle(300);
                            Screenshot(box, "refusal-box-with-reason");
                            box->EndModal(wxID_OK);
                            return;
                        }
                    });
        closer.Start(200);
        const CDesignLineRecorder written;
        Click("StepNext");
        Check(WaitFor([&shown] { return !shown.empty(); }, 10000), "Next shows a box");
        closer.Stop();
        const std::string text = shown.utf8_string();
        // The box breaks long lines: the reasons are looked for with the breaks as blanks.
        std::string flat = text;
        for (std::size_t i = flat.find("\n    "); i != std::string::npos; i = flat.find("\n    ", i))
            flat.replace(i, 5, " ");
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        Check(text.rfind(std::string(StatusText(32)) + "\n\n", 0) == 0,
              "the box starts with the status: " + text);
        Check(text.find("\nWinding S0 does not fit: the windings build up to ") != std::string::npos &&
                  flat.find(" mm across a window of ") != std::string::npos,
              "then the engine's reason with the window's figures: " + text);
        const std::vector<std::string> reasons = written.Reasons();
        Check(!reasons.empty(), "the engines wrote why");
        for (const std::string& reason : reasons)
            Check(flat.find(reason.substr(1)) != std::string::npos, "the box shows the reason: " + reason);
        Check(GetStepState().currentStep == 4, "the user stays on step 4");
        SwitchDesignStep(2);
        Settle(200);
    }

    // A 50 Hz mains transformer on Magnetics EE in XFlux 60 at 1.2 T: no part
    // carries it. The output window gives one reason (no generic status line
    // beside it) and the user can still pick a part by hand.
    void FailedProposalLeavesThePartList()
    {
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        CProjectDocument& project = document->GetProject();
        std::unique_ptr<CMagComponent> design = MakeDesign(static_cast<int>(kPowerTransformer));
        design->SetFrequency(50.0);
        project.GetWizardState().designKind = kPowerTransformer;
        project.SetDesign(0, std::move(design), nullptr);
        project.GetWizardState().reachedStep = 3;
        project.GetTemplateValues().vendor = "Magnetics";
        project.GetTemplateValues().family = "EE";
        ShowSteps(3);
        SwitchDesignStep(3);
        Check(WaitFor([] { return Find("CPowerPhysicalVw") && Find("CPowerPhysicalVw")->IsShownOnScreen(); }),
              "step 4's page is on screen");
        Settle(300);
        if (!PickMaterial("XFlux 60", "EE"))
            return;
        auto* flux = dynamic_cast<wxTextCtrl*>(Find("OperatingB"));
        if (!flux)
            return Check(false, "the flux field is on step 4");
        flux->SetValue("1.2");
        Settle(100);

        const std::size_t before = GetOutputLog().GetCount();
        Click("ProposePart");
        Settle(500);
        auto* part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        Check(part && part->IsEnabled() && part->GetSelection() == wxNOT_FOUND,
              "after the failed proposal the part list is enabled, no part selected");
        int reasons = 0;
        for (std::size_t line = before; line < GetOutputLog().GetCount(); ++line)
        {
            const std::string& text = GetOutputLog().GetLines()[line].text;
            Check(text != StatusText(31), "no generic line beside the reason: " + text);
            reasons += text.starts_with("WARNING: no EE part in XFlux 60 ") ? 1 : 0;
        }
        Check(reasons == 1, "one line gives the reason");
        for (std::size_t line = before; line < GetOutputLog().GetCount(); ++line)
        {
            const std::string& text = GetOutputLog().GetLines()[line].text;
            Check(text.find("current density") == std::string::npos,
                  "no line asks for another current density: " + text);
            if (!text.starts_with("WARNING: no EE part in XFlux 60 "))
                continue;
            const std::size_t steel = text.find("at 50 Hz electrical steel fits: the laminations of vendor");
            const std::size_t remedy = text.find(" mm⁴, ");
            Check(steel != std::string::npos && text.find("raise", remedy) > steel &&
                      text.find("choose", remedy) > steel,
                  "the laminations are the first remedy: " + text);
        }
        Settle(200);
        Screenshot(GetMainFrame(), "laminations-first-remedy");
        if (part && part->GetCount() > 0)
        {
            Choose(*part, 0);
            Check(Find("StepNext")->IsEnabled(), "a part picked by hand enables Next");
        }
        Settle(200);
        Screenshot(GetMainFrame(), "step4-failed-proposal");
        SwitchDesignStep(2);
        Settle(200);
    }

    // A power transformer on a Ferroxcube ETD part the user picks by hand
    // after the proposal, then types a flux density into Operating B as a
    // user does: one above the material's BMax turns Next off and the page
    // says why; 0.1 T keeps Next on with nothing said against it. No GLib
    // message of any kind on the way.
    void TypedFluxAfterPick()
    {
        const SGtkLogCounts logBefore = GtkLogCounts();
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        CProjectDocument& project = document->GetProject();
        project.GetTemplateValues().utilFactor = "0.4";
        OpenStepFour(project, MakeDesign(static_cast<int>(kPowerTransformer)), "Ferroxcube", "ETD");
        Click("ProposePart");
        auto* part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        Check(WaitFor([part] { return part && part->IsEnabled() && part->GetSelection() != wxNOT_FOUND; }),
              "Propose Part selects a part");
        if (!part || part->GetCount() < 2)
            return Check(false, "the family offers another part");
        const int other = part->GetSelection() == 0 ? 1 : 0;
        const std::string picked = part->GetString(static_cast<unsigned>(other)).utf8_string();
        Choose(*part, other);
        const CMagComponent* design = project.GetComponent(0);
        Check(design && design->GetCore().geometry.GetManufacturerPartNumber() == picked,
              "the part picked by hand is design 0's core");

        auto* flux = dynamic_cast<wxTextCtrl*>(Find("OperatingB"));
        auto* note = dynamic_cast<wxStaticText*>(Find("FieldNote"));
        if (!flux || !note)
            return Check(false, "the flux field and its note are on step 4");
        const auto type = [this, flux](const char* text)
        {
            ClickAt(flux->GetScreenRect());
            Check(WaitFor([flux] { return wxWindow::FindFocus() == flux; }), "the flux field has the focus");
            flux->SelectAll();
            m_sim.Text(text);
            Settle(200);
            Check(flux->GetValue() == text, std::string("the flux field holds ") + text);
        };
        // The frame no taller than the page needs without the note: the red
        // line must find its room without taking it from the buttons.
        wxWindow* page = Find("CPowerPhysicalVw");
        const wxSize frameSize = GetMainFrame()->GetSize();
        for (int i = 0; page && i < 4; ++i)
        {
            const int spare = page->GetClientSize().y - page->GetSizer()->CalcMin().y;
            if (spare <= 0)
                break;
            GetMainFrame()->SetSize(wxSize(frameSize.x, GetMainFrame()->GetSize().y - spare));
            Settle(300);
        }
        type("5");
        Check(!Find("StepNext")->IsEnabled(), "5 T is more than the material carries: Next is off");
        Check(note->IsShownOnScreen() && note->GetLabel().Contains("BMax"), "the page says why");
        // The red line takes no height from the buttons under it.
        for (const char* name : {"StepBack", "StepNext", "StepCancel", "StepHelp"})
        {
            wxWindow* button = Find(name);
            Check(button && button->GetSize().y >= button->GetBestSize().y,
                  std::string(name) + " keeps its height under the red line: " +
                      (button ? std::to_string(button->GetSize().y) + " px of " +
                                    std::to_string(button->GetBestSize().y)
                              : std::string("missing")));
            Check(button && button->GetScreenRect().GetBottom() <=
                                Find("CPowerPhysicalVw")->GetScreenRect().GetBottom(),
                  std::string(name) + " lies inside the page");
        }
        Screenshot(GetMainFrame(), "step4-red-line-buttons");
        GetMainFrame()->SetSize(frameSize);
        Settle(300);
        Screenshot(GetMainFrame(), "step4-typed-flux-refused");
        type("0.1");
        Check(Find("StepNext")->IsEnabled(), "0.1 T typed after the pick: Next is enabled");
        Check(note->GetLabel().empty(), "nothing is said against 0.1 T");
        Check(design && design->GetCore().geometry.GetManufacturerPartNumber() == picked,
              "the picked part stays design 0's core");
        Screenshot(GetMainFrame(), "step4-typed-flux-after-pick");
        const SGtkLogCounts logAfter = GtkLogCounts();
        for (const std::string& line : GtkCriticalsFrom(logBefore.criticals))
            Check(false, "no GLib critical on the way: " + line);
        for (const std::string& line : GtkWarningsFrom(logBefore.warnings))
            Check(false, "no GLib warning on the way: " + line);
        Check(logAfter.criticals == logBefore.criticals && logAfter.warnings == logBefore.warnings,
              "no Gtk line while picking and typing");
        SwitchDesignStep(2);
        Settle(200);
    }

    // 30 VA, 230 V to 12 V at 50 Hz (88 %, 10 %, 2.1 A/mm²) on EI 78/39 in
    // M400-50A picked by hand at 0.93 T; Next reaches step 5. Back on step 2
    // the user loosens the regulation to 11 % and says Yes to resetting the
    // later steps; after step 3 step 4 shows the part and the 0.93 T typed
    // (the reset put back 0.75 BMax, 1.2225 T, before), and Next designs them.
    void KeptAcrossStepTwo()
    {
        std::unique_ptr<CTransformerComponent> mains = NewTransformer(kPowerTransformer);
        if (!mains)
            return;
        mains->SetCurrentDensity(2.1);
        mains->SetFrequency(50.0);
        mains->Power = 30.0;
        mains->Efficiency = 88.0;
        mains->Regulation = 10.0;
        mains->GetSecondaryWindings().at(0).specifiedCurrent = 2.5;
        mains->GetSecondaryWindings().at(0).SetDCCurrent(2.5);
        OpenStepFour(GetActiveDocument()->GetProject(), std::move(mains), "Laminations", "EI");
        if (!PickMaterial("M400-50A", "EI"))
            return;
        auto* part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        auto* flux = dynamic_cast<wxTextCtrl*>(Find("OperatingB"));
        if (!part || !flux)
            return Check(false, "the part list and the flux field are on step 4");
        Click("ProposePart");
        Check(WaitFor([part] { return part->IsEnabled(); }, 15000), "the part list is enabled");
        const int ei78 = part->FindString("EI 78/39");
        if (ei78 == wxNOT_FOUND)
            return Check(false, "the part list offers EI 78/39");
        Choose(*part, ei78);
        flux->SetValue("0.93");
        Settle(150);
        Click("StepNext");
        if (!WaitFor([this] { return GetStepState().currentStep == 5; }, 15000))
            return Check(false, "Next reaches step 5 with EI 78/39 at 0.93 T");
        Settle(200);

        CRecordingMessages boxes;
        boxes.defaultAnswer = IDYES;
        SwitchDesignStep(1);
        wxWindow* general = nullptr;
        Check(WaitFor(
                  [&general]
                  {
                      general = wxWindow::FindWindowByName("CGeneralQueries");
                      return general && general->IsShownOnScreen();
                  }),
              "step 2 is on screen");
        auto* regulation = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("Regulation", general));
        if (!regulation)
            return Check(false, "the regulation field is on step 2");
        Settle(300);
        ClickAt(regulation->GetScreenRect());
        Check(WaitFor([regulation] { return wxWindow::FindFocus() == regulation; }),
              "the regulation field has the focus");
        regulation->SelectAll();
        Settle(80);
        m_sim.Text("11");
        Settle(150);
        Check(regulation->GetValue() == "11",
              "step 2's regulation holds 11: " + regulation->GetValue().utf8_string());
        const auto next = [](const char* page)
        {
            wxWindow* parent = wxWindow::FindWindowByName(page);
            return parent ? wxWindow::FindWindowByName("StepNext", parent) : nullptr;
        };
        if (wxWindow* button = next("CGeneralQueries"))
            ClickAt(button->GetScreenRect());
        Check(WaitFor([this] { return GetStepState().currentStep == 3; }, 10000),
              "step 2's Next leads to step 3");
        Check(boxes.Showed(AppMessage::ConfirmInvalidation) && GetStepState().reachedStep < 3,
              "the change was asked about and reset the later steps: reached " +
                  std::to_string(GetStepState().reachedStep) + ", " + std::to_string(boxes.boxes.size()) +
                  " boxes");
        Settle(200);
        if (wxWindow* button = next("CPowerElecParamVw"))
            ClickAt(button->GetScreenRect());
        Check(WaitFor([this] { return GetStepState().currentStep == 4; }, 10000),
              "step 3's Next leads to step 4");
        Settle(400);
        part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        flux = dynamic_cast<wxTextCtrl*>(Find("OperatingB"));
        Check(part && part->GetStringSelection() == "EI 78/39", "step 4 keeps EI 78/39");
        Check(flux && flux->GetValue() == "930m",
              "step 4 keeps the 0.93 T typed: " + (flux ? flux->GetValue().utf8_string() : std::string()));
        Check(Find("StepNext")->IsEnabled(), "Next is enabled with the kept part");
        Screenshot(GetMainFrame(), "step4-kept-part-after-step2");
        Click("StepNext");
        Check(WaitFor([this] { return GetStepState().currentStep == 5; }, 15000),
              "Next designs the kept part at the kept flux density and reaches step 5");
        Settle(200);
        SwitchDesignStep(2);
        Settle(200);
    }

    // The project closes while step 4's flux field holds the focus and a
    // text its check refuses, and the field reports the loss of the focus
    // as it is destroyed: the page goes without reaching its presenter (no
    // line of the field's check, no box, no GTK critical, no crash).
    void CloseWithFluxFocused()
    {
        if (!GetActiveDocument())
            return Check(false, "a project is open");
        SwitchDesignStep(3);
        Check(WaitFor([] { return Find("CPowerPhysicalVw") && Find("CPowerPhysicalVw")->IsShownOnScreen(); }),
              "step 4's page is on screen again");
        Settle(200);
        auto* flux = dynamic_cast<wxTextCtrl*>(Find("OperatingB"));
        if (!flux)
            return Check(false, "the flux field is on step 4");
        ClickAt(flux->GetScreenRect());
        Check(WaitFor([flux] { return wxWindow::FindFocus() == flux; }), "the flux field has the focus");
        flux->SelectAll();
        m_sim.Text("x");
        Settle(150);
        Check(flux->GetValue() == "x", "the flux field holds the typed text");

        CRecordingMessages boxes;
        CFocusLossAsDestroyed focusLoss(*flux);
        const std::size_t lines = GetOutputLog().GetCount();
        CloseProject();
        Check(WaitFor([this] { return GetActiveDocument() == nullptr; }), "the project is closed");
        Settle(500);
        Check(!wxWindow::FindWindowByName("CPowerPhysicalVw"), "step 4's page is gone");
        Check(focusLoss.reported, "the flux field lost the focus as it went");
        Check(boxes.boxes.empty(), "closing shows no box");
        for (std::size_t line = lines; line < GetOutputLog().GetCount(); ++line)
            Check(false, "no output line while closing: " + GetOutputLog().GetLines()[line].text);
    }

    void CoreStep(int kind, const std::string& name)
    {
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        CProjectDocument& project = document->GetProject();
        project.GetWizardState().designKind = kind;
        project.SetDesign(0, MakeDesign(kind), nullptr);
        project.GetWizardState().reachedStep = 3;
        // The shipped templates' vendor and family.
        project.GetTemplateValues().utilFactor = "0.4";
        project.GetTemplateValues().vendor = kind == kDcInductor ? "Magnetics" : "Ferroxcube";
        project.GetTemplateValues().family = kind == kDcInductor ? "TOROID" : "ETD";
        ShowSteps(3);
        SwitchDesignStep(3);
        Check(WaitFor([] { return Find("CPowerPhysicalVw") && Find("CPowerPhysicalVw")->IsShownOnScreen(); }),
              "step 4's page is on screen");
        auto* part = dynamic_cast<wxChoice*>(Find("CorePartNumber"));
        auto* vendor = dynamic_cast<wxChoice*>(Find("CoreVendor"));
        Check(vendor && vendor->GetCount() > 0 && vendor->GetSelection() != wxNOT_FOUND,
              "a vendor is selected");
        Check(Find("StepNext") && !Find("StepNext")->IsEnabled(), "Next waits for a part");
        Settle(300);

        Click("ProposePart");
        Check(WaitFor([part] { return part && part->IsEnabled() && part->GetSelection() != wxNOT_FOUND; }),
              "Propose Part selects a part");
        const CMagComponent* design = project.GetComponent(0);
        Check(design && !design->GetCore().geometry.GetManufacturerPartNumber().empty() &&
                  part->GetStringSelection().utf8_string() ==
                      design->GetCore().geometry.GetManufacturerPartNumber(),
              "the selected part is design 0's core");
        Check(Find("StepNext")->IsEnabled(), "Next is enabled after the proposal");
        auto* material = dynamic_cast<CMultiColumnComboBox*>(Find("CoreMaterial"));
        Check(material && material->Rows().Columns() == 6 && material->Rows().RowCount() > 1 &&
                  material->Rows().Text(0, 5) == "Permeability",
              "the material list has six columns under its title row");
        Check(material && material->GetSelection() > 0 &&
                  material->GetColumnText(0) == design->GetCore().GetMaterial().GetName(),
              "the material list shows design 0's material");
        Settle(200);
        Screenshot(GetMainFrame(), "step4-" + name);
        if (kind == kFlybackTransformer && material)
        {
            material->ShowDropDown();
            Settle(300);
            Screenshot(GetMainFrame(), "step4-material-list");
            material->Dismiss();
            Settle(200);
        }

        if (kind == kPowerTransformer && part)
            CatalogueChoices(project, *part);

        if (kind != kFlybackTransformer && kind != kDcInductor)
        {
            // Leave the page so that the next kind gets a new one.
            SwitchDesignStep(2);
            Settle(200);
            return;
        }
        Click("StepNext");
        Check(WaitFor([this] { return GetStepState().currentStep == 5; }), "Next reaches step 5");
        Settle(200);
        Check(project.GetWizardState().reachedStep == 4, "step 5 is reached");
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CCoreStepTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
