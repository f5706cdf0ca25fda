#include "wizard/steps/ProposePart.h"

#include "catalogue/StatusCodes.h"
#include "model/ComponentVisitor.h"
#include "model/DesignKinds.h"
#include "model/DesignLines.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "util/TextHelpers.h"
#include "wizard/steps/CoreSelectionList.h"
#include "wizard/steps/StepPresenter.h"
#include "wizard/steps/WindingList.h"
#include "wizard/steps/WindingRedesign.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace toroxa
{

namespace
{

void Say(const SShellPorts& ports, AppMessage::Id message)
{
    ports.OutputError(ports.messages.Text(message));
}

void ProposeWinding(CDesignEngineDriver& driver, CTransformerComponent& component,
                    CTransformerManufactureReport& report)
{
    driver.ProposeTransformerWinding(component, report, true);
}

void ProposeWinding(CDesignEngineDriver& driver, CInductorComponent& component,
                    InductorManufactureReport& report)
{
    driver.ProposeInductorWinding(component, report, true);
}

double FringingFactor(const CTransformerManufactureReport& report)
{
    return report.getFringingFluxFactor();
}

double FringingFactor(const InductorManufactureReport& report)
{
    return report.getFringingCoef();
}

CStatus CopyWindingResults(const CDesignEngineDriver& driver, const WindingDetails& details,
                           CTransformerComponent& component)
{
    return driver.CopyTransformerWindingResults(details, component);
}

CStatus CopyWindingResults(const CDesignEngineDriver& driver, const WindingDetails& details,
                           CInductorComponent& component)
{
    return driver.CopyInductorWindingResults(details, component);
}

/// The winding proposal of a design of one kind with its report.
template <class Report, class Component>
bool ProposeWindingsOf(CDesignEngineDriver& driver, Component& component, unsigned& status)
{
    const Component kept = component;
    Report report;
    ProposeWinding(driver, component, report);
    status = report.getDesignStatus();
    const bool refused = StatusSeverity(static_cast<int>(status)) == "ERROR";
    if (refused && !IsWindowFitRefusal(status))
    {
        component = kept;
        return false;
    }
    component.SetGap(report.getGap());
    component.MaxB = report.getMaxB();
    component.SetOperatingFluxDensity(report.getOperatingB());
    component.ACFluxDensity = report.getACFluxDensity();
    component.SkinDepth = report.getSkinDepth();
    component.FringingFactor = FringingFactor(report);
    if (const WindingDetails* details = report.getWindingDetails())
    {
        // A wire the catalogue could not give ends the step with its cause.
        if (const CStatus copied = CopyWindingResults(driver, *details, component); copied != 0)
        {
            status = static_cast<unsigned>(copied.Code());
            component = kept;
            return false;
        }
        // The first proposal lays single wires thicker than two skin depths
        // in strands: the design's wire type follows, as step 5 shows it.
        if (component.GetWireType() == SINGLE_WIRE && !details->empty() &&
            std::all_of(details->begin(), details->end(),
                        [](const CWindingParameter& w) { return w.getWireType() == MULTISTRAND; }))
        {
            component.SetWireType(MULTISTRAND);
            for (CWinding* w : WindingsInRowOrder(component))
                w->wireKind = MULTISTRAND;
        }
    }
    return !refused;
}

std::string WireTypeName(int wireType)
{
    return wireType == MULTISTRAND ? "multistrand wire" : wireType == FOIL ? "foil" : "single wire";
}

} // namespace

bool ProposePart(const SShellPorts& ports, CMagComponent& design, CCoreSelectionList& list)
{
    Say(ports, AppMessage::Proposing);
    const CCore keptCore = design.GetCore();
    const double keptFlux = DesignFluxDensity(design);
    design.GetCore().geometry.Clear();
    std::string part = design.GetCore().geometry.GetManufacturerPartNumber();
    // A failed proposal writes one reason: the engines' own line when they
    // wrote one, else the status text of the failure.
    SDesignContext context = ports.catalogue.GetDesignContext();
    const StatusCallback report = context.status;
    std::vector<CStatus> heldErrors;
    context.status = [&heldErrors, &report](const CStatus& status)
    {
        if (StatusSeverity(status.Code()) == "ERROR")
            heldErrors.push_back(status);
        else if (report)
            report(status);
    };
    const CDesignLineRecorder lines;
    CDesignEngineDriver driver(context);
    driver.ProposeCore(design, part);
    const bool engineSaidWhy = !lines.Reasons().empty();
    if (!engineSaidWhy && report)
        for (const CStatus& status : heldErrors)
            report(status);
    Say(ports, AppMessage::Proposed);

    part = Trim(part);
    const std::optional<std::string> listed = list.ListedPart(part);
    if (part.empty() || !listed)
    {
        design.SetCore(keptCore);
        SetDesignFluxDensity(design, keptFlux);
        list.KeepCore(keptCore);
        // The generic line only where nothing more specific was said: no
        // part at all after the engines' own reason says no more than it.
        if (!part.empty() || !engineSaidWhy)
            Say(ports, AppMessage::NoPart);
        return false;
    }
    design.SetCoreSelected(true);
    list.SelectProposedPart(design.GetCore(), *listed);
    // The lines the proposal wrote of the part it chose belong to the
    // design made on it: its printed report carries them.
    design.SetProposalLines(lines.Lines());
    return true;
}

bool IsWindowFitRefusal(unsigned status)
{
    constexpr unsigned kNoWindingSpace = 16;
    constexpr unsigned kDoesNotFit = 32;
    return status == kNoWindingSpace || status == kDoesNotFit;
}

std::string WindowFitRemedy(const CMagComponent& design, FitRefusalStep step)
{
    std::string layout;
    if (const CTransformerComponent* t = AsTransformer(&design); t && t->WindingLayoutType != NO_SPLIT)
    {
        layout = SplitName(*t);
        std::string sections;
        for (const std::string& position : SplitPositions(*t))
            sections += (sections.empty() ? "" : ", ") + position;
        if (!sections.empty())
            layout += " (" + sections + ")";
        layout += " in ";
    }
    // Step 5 splits only a transformer's windings.
    const char* remedy = step == FitRefusalStep::Core
                             ? ": step 5 (Next) sets the winding layout and the wire type; or choose a "
                               "larger part."
                         : AsTransformer(&design)
                             ? ": Split Windings... and the wire type on this step change them; or "
                               "choose a larger part on step 4."
                             : ": the wire type on this step changes it; or choose a larger part on step 4.";
    return "The windings are laid out " + (layout.empty() ? std::string("in ") : "as " + layout) +
           WireTypeName(design.GetWireType()) + remedy;
}

bool ProposeWindings(const SShellPorts& ports, CMagComponent& design, unsigned& status)
{
    status = 0;
    // The final design on step 5 meets the same design again and writes
    // its lines then; here they are written only when the proposal fails.
    const CDesignLineRecorder lines(CDesignLineRecorder::Route::Held);
    CDesignEngineDriver driver(ports.catalogue.GetDesignContext());
    const bool proposed = Visit(
        design,
        [&](CTransformerComponent& transformer)
        { return ProposeWindingsOf<CTransformerManufactureReport>(driver, transformer, status); },
        [&](CInductorComponent& inductor)
        { return ProposeWindingsOf<InductorManufactureReport>(driver, inductor, status); });
    if (!proposed)
        for (const std::string& line : lines.Lines())
            ports.output.OutputMessage(
                static_cast<int>(line.starts_with("WARNING: ") ? OutputKind::Error : OutputKind::Info), line);
    return proposed;
}

} // namespace toroxa
