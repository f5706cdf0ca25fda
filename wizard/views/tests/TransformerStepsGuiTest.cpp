// Steps 2 and 3 of every transformer kind in the running program: the kind
// is picked on step 1, step 2's fields are typed and a refused value keeps
// the user there with its message, step 3's secondary cells are edited in
// place, a value over the kind's limit is refused, Back shows step 2 as it
// was stored, and Next carries the values into design 0.

#include "testing/gui/GuiTestSupport.h"

#include "app/core/OutputLog.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "catalogue/odbc/DataSource.h"
#include "controls/EditList.h"
#include "controls/MultiColumnComboBox.h"
#include "framework/Messages.h"
#include "model/TransformerComponent.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace toroxa::test
{
namespace
{

/// A kind, its screenshot name, and the step-3 field and text its walk
/// sees refused with the message.
struct SKindWalk
{
    // Also the suffix of step 1's radio button name, "DesignKind" followed by this number.
    int kind;
    const char* name;
    // Window name of the step-3 field typed with refusedText.
    const char* refusedField;
    const char* refusedText;
    // Message number whose text must start an error line in the output log.
    unsigned long message;
};

// Each kind is walked through step 2, step 3, and then Back and Next, in the table's order.
constexpr SKindWalk kKinds[] = {
    {kPowerTransformer, "power", "Frequency", "50kHz", AppMessage::FrequencyInvalid},
    {kForwardSingleSwitch, "forward-single", "DutyCycle", "101", AppMessage::DutyInvalid},
    {kForwardDoubleSwitch, "forward-double", "DutyCycle", "50.1", AppMessage::DutyAboveHalf},
    {kFlybackTransformer, "flyback", "DutyCycle", "101", AppMessage::DutyInvalid},
};

std::string Message(unsigned long number)
{
    // Looks the text up by number in the AppMessage module.
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number);
    return text;
}

class CTransformerStepsTest : public CGuiTestApp
{
    bool WantsSplash() const override { return false; }

    void Prepare() override { PrepareDesignWalk(TOROXA_SHIPPED_CATALOGUE); }

    void AddSteps() override
    {
        // The three steps of one kind run in order, and each relies on the screen the previous one
        // left: StepThree expects step 3 already showing, and BackAndNext expects the values
        // StepThree typed.
        for (const SKindWalk& kind : kKinds)
        {
            AddStep(std::string("step 2 of ") + kind.name, [this, kind] { StepTwo(kind); });
            AddStep(std::string("step 3 of ") + kind.name, [this, kind] { StepThree(kind); });
            AddStep(std::string("Back and Next of ") + kind.name, [this, kind] { BackAndNext(kind); });
        }
    }

    // Step 1's page stays alive behind the others: look inside the page named.
    static wxWindow* Find(const std::string& page, const std::string& name)
    {
        wxWindow* parent = wxWindow::FindWindowByName(page);
        // Searches only inside the named page, so a same-named control on the hidden step-1 page
        // is not found instead; yields null if the page is missing.
        return parent ? wxWindow::FindWindowByName(name, parent) : nullptr;
    }
    static wxWindow* Find(const std::string& name) { return wxWindow::FindWindowByName(name); }
    static bool OnScreen(wxWindow* window) { return window && window->IsShownOnScreen(); }
    static bool OnScreen(const std::string& name) { return OnScreen(Find(name)); }
    static wxTextCtrl* Field(const std::string& page, const std::string& name)
    {
        return dynamic_cast<wxTextCtrl*>(Find(page, name));
    }

    // The message logged as an error, with the reason a text is refused
    // after it where the number reader gives one ("50kHz": its unit).
    bool Logged(unsigned long message)
    {
        // Searches every line logged so far. The match is on the message's start only, because a
        // refusal reason may follow it, and only Error lines count.
        const auto& lines = GetOutputLog().GetLines();
        const std::string text = Message(message);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const SOutputLine& line)
                           { return line.text.starts_with(text) && line.kind == OutputKind::Error; });
    }

    void Click(wxWindow* window, const std::string& what)
    {
        // Records a failure and skips the click when the window is hidden, disabled or null.
        if (!OnScreen(window) || !window->IsEnabled())
            return Check(false, what + " is on screen and enabled");
        ClickAt(window->GetScreenRect());
        Settle(150);
    }

    /// Clicks into a field, selects its text and types over it.
    void Type(const std::string& page, const std::string& name, const std::string& text)
    {
        wxTextCtrl* field = Field(page, name);
        if (!OnScreen(field))
            return Check(false, name + " is on screen");
        ClickAt(field->GetScreenRect());
        // Selecting everything after the click makes the typed text replace the old content
        // instead of being inserted into it.
        field->SelectAll();
        Settle(80);
        m_sim.Text(text.c_str());
        Settle(80);
    }

    CTransformerComponent* Design()
    {
        CFerrodynDoc* document = GetActiveDocument();
        // Null when no document is open or when component 0 is not a transformer.
        return document ? dynamic_cast<CTransformerComponent*>(document->GetProject().GetComponent(0))
                        : nullptr;
    }

    void NewProjectOfKind(int kind)
    {
        // A project left by the previous kind is closed with its modified flag cleared first.
        if (CFerrodynDoc* open = GetActiveDocument())
        {
            open->Modify(false);
            CloseProject();
            Settle(200);
        }
        OnFileNewProject();
        Check(WaitFor([] { return OnScreen("CFerrodynView"); }), "step 1's page is on screen");
        Settle(300);
        // A slow start (valgrind) may lose the first clicks: click until they are taken.
        const std::string radio = "DesignKind" + std::to_string(kind);
        // Up to three tries, each waiting 2 s for the step state to take the kind.
        for (int attempt = 0; attempt < 3 && GetStepState().designKind != kind; ++attempt)
        {
            Click(Find("CFerrodynView", radio), "the kind's radio");
            WaitFor([this, kind] { return GetStepState().designKind == kind; }, 2000);
        }
        Check(GetStepState().designKind == kind, "the clicked kind is taken");
        // Next is clicked up to three times until step 2's page is on screen.
        for (int attempt = 0; attempt < 3 && !OnScreen("CGeneralQueries"); ++attempt)
        {
            Click(Find("CFerrodynView", "StepNext"), "step 1's Next");
            WaitFor([] { return OnScreen("CGeneralQueries"); }, 3000);
        }
    }

    void StepTwo(const SKindWalk& kind)
    {
        NewProjectOfKind(kind.kind);
        Check(WaitFor([] { return OnScreen("CGeneralQueries"); }), "step 2's page is on screen");
        Settle(200);
        const std::string page = "CGeneralQueries";
        // Regulation is visible only for the power transformer, but every kind's field must still
        // hold 5.
        Check(OnScreen(Find(page, "Regulation")) == (kind.kind == kPowerTransformer),
              "the regulation is shown for the power transformer only");
        Check(Field(page, "Regulation") && Field(page, "Regulation")->GetValue() == "5",
              "the regulation starts at 5 %");
        Check(Field(page, "Efficiency") && Field(page, "Efficiency")->GetValue() == "95",
              "the efficiency starts at 95 %");
        Check(Field(page, "CurrentDensity") && !Field(page, "CurrentDensity")->GetValue().empty(),
              "the template gives the current density");
        auto* insulation = dynamic_cast<CMultiColumnComboBox*>(Find(page, "InsulationMaterial"));
        Check(insulation && insulation->GetSelection() > 0, "a material of the catalogue is chosen");

        // An efficiency over 100 % is refused: its line in the output window,
        // and Next leaves the user on step 2 with the focus on it.
        Type(page, "Efficiency", "101");
        Click(Find(page, "StepNext"), "step 2's Next");
        Check(Logged(AppMessage::EfficiencyAbove), "the output window says the efficiency is above 100 %");
        Check(OnScreen("CGeneralQueries") && GetStepState().reachedStep == 1, "Next stays on step 2");
        Check(wxWindow::FindFocus() == Find(page, "Efficiency"), "the efficiency has the focus");

        // The 2 secondaries and 92 % typed here are what BackAndNext later expects step 2 to show.
        Type(page, "Secondaries", "2");
        Type(page, "Efficiency", "92");
        Screenshot(GetMainFrame(), std::string("step2-") + kind.name);
        Click(Find(page, "StepNext"), "step 2's Next");
        Check(WaitFor([] { return OnScreen("CPowerElecParamVw"); }), "Next leads to step 3");
        const CTransformerComponent* design = Design();
        Check(design && design->NumSecondaries == 2 && design->Efficiency == 92.0 &&
                  !design->GetInsulation().GetMaterialName().empty(),
              "Next stored the secondaries, the efficiency and the insulation");
        // One stack entry per winding: the primary first, then each secondary.
        Check(design && design->VerticalOrNosplitLayoutStack == std::vector<std::string>{"P0", "S0", "S1"},
              "the layout stack names the primary and both secondaries");
    }

    /// Edits a secondary cell in place: a click opens its editor, typing and
    /// Enter end the edit.
    void EditCell(CEditList& list, int row, int column, const std::string& text)
    {
        ClickAt(list.GetCellScreenRect(row, column));
        if (!WaitFor([&list] { return list.IsEditing(); }, 2000))
            return Check(false, "a click on the cell opens its editor");
        // The editor's text is selected when it is a text control, so typing replaces the old cell
        // value.
        if (auto* editor = dynamic_cast<wxTextCtrl*>(list.GetEditor()))
            editor->SelectAll();
        Settle(80);
        m_sim.Text(text.c_str());
        // Enter commits the edit; the wait then confirms that the editor has closed.
        m_sim.Char(WXK_RETURN);
        Check(WaitFor([&list] { return !list.IsEditing(); }, 2000), "Enter ends the cell's edit");
        Settle(150);
    }

    void StepThree(const SKindWalk& kind)
    {
        const std::string page = "CPowerElecParamVw";
        if (!OnScreen(page))
            return Check(false, "step 3's page is on screen");
        Settle(200);
        Check(OnScreen(Find(page, "DutyCycle")) == (kind.kind != kPowerTransformer),
              "the duty cycle by kind");
        Check(OnScreen(Find(page, "WithResetWinding")) == (kind.kind == kForwardSingleSwitch),
              "the reset winding by kind");
        auto* waveform = dynamic_cast<wxChoice*>(Find(page, "Waveform"));
        Check(OnScreen(waveform) && waveform->IsEnabled() == (kind.kind == kPowerTransformer),
              "the waveform is chosen for the power transformer only");
        // Selection 0 is sine and 1 is pulse.
        Check(waveform && waveform->GetSelection() == (kind.kind == kPowerTransformer ? 0 : 1),
              "sine for the power transformer, pulse for the switched kinds");
        auto* list = dynamic_cast<CEditList*>(Find(page, "SecondaryList"));
        Check(list && list->GetItemCount() == 2, "one row per secondary");
        if (!list || list->GetItemCount() != 2)
            return;
        // Row 1 is S1, and columns 0, 1 and 2 hold its name, voltage and current.
        Check(list->GetCellText(1, 0) == "S1" && list->GetCellText(1, 1) == "100" &&
                  list->GetCellText(1, 2) == "1",
              "a new secondary shows 100 V and 1 A");

        EditCell(*list, 1, 1, "12");
        EditCell(*list, 1, 2, "2.5");
        Check(list->GetCellText(1, 1) == "12" && list->GetCellText(1, 2) == "2.5",
              "the cells hold the typed values");

        // A value past the kind's limit (the frequency's unit text for the
        // power transformer) is refused with its message.
        Type(page, kind.refusedField, kind.refusedText);
        Click(Find(page, "StepNext"), "step 3's Next");
        Check(Logged(kind.message),
              "the output window says why " + std::string(kind.refusedText) + " is refused");
        Check(OnScreen(page) && GetStepState().reachedStep == 2, "Next stays on step 3");
        Check(wxWindow::FindFocus() == Find(page, kind.refusedField), "the refused field has the focus");
        // A value the kind accepts is typed back in: 50k for the power transformer's frequency, 45
        // for a duty cycle. BackAndNext checks these values in design 0.
        Type(page, kind.refusedField, kind.kind == kPowerTransformer ? "50k" : "45");

        // Only the single-switch forward kind has this control; its stored flag is checked in
        // BackAndNext.
        if (kind.kind == kForwardSingleSwitch)
            Click(Find(page, "WithResetWinding"), "With Reset Winding");
        Screenshot(GetMainFrame(), std::string("step3-") + kind.name);
    }

    void BackAndNext(const SKindWalk& kind)
    {
        // Back stores step 3 and shows step 2 as it was stored.
        Click(Find("CPowerElecParamVw", "StepBack"), "step 3's Back");
        Check(WaitFor([] { return OnScreen("CGeneralQueries"); }), "Back shows step 2");
        Settle(200);
        Check(Field("CGeneralQueries", "Efficiency") &&
                  Field("CGeneralQueries", "Efficiency")->GetValue() == "92" &&
                  Field("CGeneralQueries", "Secondaries")->GetValue() == "2",
              "step 2 shows what was stored, not the template");
        Click(Find("CGeneralQueries", "StepNext"), "step 2's Next");
        Check(WaitFor([] { return OnScreen("CPowerElecParamVw"); }), "Next shows step 3 again");
        Settle(200);
        auto* list = dynamic_cast<CEditList*>(Find("CPowerElecParamVw", "SecondaryList"));
        Check(list && list->GetItemCount() == 2 && list->GetCellText(1, 1) == "12" &&
                  list->GetCellText(1, 2) == "2.5",
              "step 3 shows the stored secondaries");

        Click(Find("CPowerElecParamVw", "StepNext"), "step 3's Next");
        Check(WaitFor([] { return !OnScreen("CPowerElecParamVw"); }), "Next leaves step 3");
        const CTransformerComponent* design = Design();
        Check(design != nullptr, "design 0 is a transformer");
        if (!design)
            return;
        const auto& secondaries = design->GetSecondaryWindings();
        Check(secondaries.size() == 2 && secondaries[1].specifiedVoltage == 12.0,
              "the edited voltage reached design 0");
        // The power transformer stores the edited current as the secondary's DC current, while the
        // switched kinds store it as its specified current.
        const double current = secondaries.size() == 2
                                   ? (kind.kind == kPowerTransformer ? secondaries[1].GetDCCurrent()
                                                                     : secondaries[1].specifiedCurrent)
                                   : 0.0;
        Check(current == 2.5, "the edited current reached design 0");
        // S0 keeps its new-row 100 V and 1 A (100 W), and S1 adds 12 V × 2.5 A = 30 W, so the
        // power is 130.
        Check(design->Power == 100.0 + 12.0 * 2.5, "the power is the sum of the secondaries' powers");
        Check(kind.kind == kPowerTransformer || design->DutyCycle == 45.0, "the duty cycle reached design 0");
        Check(design->GetFrequency() == 50e3, "the frequency reached design 0");
        Check(kind.kind != kForwardSingleSwitch || design->ResetWindingPresent,
              "the reset winding was stored");
        // reachedStep is 1 on step 2 and 2 on step 3, so 3 means step 4.
        Check(GetStepState().reachedStep == 3, "step 4 reached");
    }
};

} // namespace
} // namespace toroxa::test

// Registers the test app class with wxWidgets without defining main, which is written below.
wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CTransformerStepsTest);

int main(int argc, char** argv)
{
    // RunGuiTest starts the app, whose AddSteps supplies the walk above.
    return toroxa::test::RunGuiTest(argc, argv);
}
