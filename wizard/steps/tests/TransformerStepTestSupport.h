#pragma once
// A transformer project as steps 2 and 3 find it: design 0 of a kind,
// step 2 reached, and two insulation materials in the catalogue's list.

#include "wizard/steps/tests/FakeStepView.h"

#include "catalogue/WireRecords.h"
#include "framework/MessagePresenter.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

namespace toroxa::test
{

/// What a field's message adds for a refused number: a comma, infinity, a
/// number too close to zero to be held, a unit or other text after it.
struct SNumberReasons
{
    std::string comma = " " + NumberFaultText(NumberFault::Comma);
    std::string large = " " + NumberFaultText(NumberFault::TooLarge);
    std::string small = " " + NumberFaultText(NumberFault::TooSmall);
    std::string unit = " " + NumberFaultText(NumberFault::UnknownText);
};

inline InsulationList TestInsulations()
{
    CInsulation kapton;
    kapton.SetMaterialName("Kapton");
    kapton.SetBreakdownStrength(7000);
    kapton.SetThicknesses({0.025, 0.05});
    CInsulation mylar;
    mylar.SetMaterialName("Mylar");
    mylar.SetBreakdownStrength(5000);
    mylar.SetThicknesses({0.1});
    return {kapton, mylar};
}

struct STransformerProject
{
    explicit STransformerProject(int kind, int reachedStep = 1)
    {
        shell.catalogue.insulations = TestInsulations();
        shell.document.wizard.designKind = kind;
        shell.document.CreateDesignObjects();
        shell.document.wizard.reachedStep = reachedStep;
        shell.document.wizard.currentStep = reachedStep + 1;
    }

    CTransformerComponent& Design() { return dynamic_cast<CTransformerComponent&>(*shell.document.GetComponent(0)); }

    /// Pretends later steps were done: reached step and a modified copy.
    void Reach(int reachedStep)
    {
        shell.document.wizard.reachedStep = reachedStep;
        std::unique_ptr<CMagComponent> copy;
        Design().Clone(copy);
        shell.document.SetDesign(2, std::move(copy), nullptr);
        shell.navigator.calls.clear();
        shell.output.lines.clear();
    }

    int Questions() const
    {
        int count = 0;
        for (const auto& box : shell.messages.boxes)
            count += box.text == CRecordingMessages::MessageText(AppMessage::ConfirmInvalidation) ? 1 : 0;
        return count;
    }

    CFakeShell shell;
    CFakeStepView view;
};

} // namespace toroxa::test
