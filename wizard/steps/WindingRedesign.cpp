#include "wizard/steps/WindingRedesign.h"

#include "catalogue/StatusCodes.h"
#include "model/ComponentVisitor.h"
#include "model/DesignEngineDriver.h"
#include "model/DesignLines.h"
#include "model/FullLoadInductance.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"
#include "wizard/steps/ProposePart.h"
#include "wizard/steps/StepPresenter.h"

namespace toroxa
{

namespace
{

constexpr unsigned kStatusNoWindingSpace = 16;
constexpr unsigned kStatusDoesNotFit = 32;

/// Copies a report into the report design 0 holds when that is one of the
/// same kind; false when there is none or it is of the other kind.
bool CopyIntoHeldReport(const CManufactureReport& report, CManufactureReport* held)
{
    if (!held)
        return false;
    return Visit(
        *held,
        [&](CTransformerManufactureReport& into)
        {
            const CTransformerManufactureReport* from = AsTransformer(&report);
            if (from)
                into = *from;
            return from != nullptr;
        },
        [&](InductorManufactureReport& into)
        {
            const InductorManufactureReport* from = AsInductor(&report);
            if (from)
                into = *from;
            return from != nullptr;
        });
}

} // namespace

bool IsToroidFamily(const std::string& family)
{
    return EqualNoCase(family, "TOROID");
}

bool SplitDiffers(const CTransformerComponent& split, const CTransformerComponent& design)
{
    return split.WindingLayoutType != design.WindingLayoutType ||
           split.VerticalOrNosplitLayoutStack != design.VerticalOrNosplitLayoutStack ||
           split.NumberofVerticalPrimarySections != design.NumberofVerticalPrimarySections ||
           split.NumberofVerticalSecondarySections != design.NumberofVerticalSecondarySections;
}

void TakeSplit(const CTransformerComponent& split, CTransformerComponent& design)
{
    design.WindingLayoutType = split.WindingLayoutType;
    design.VerticalOrNosplitLayoutStack = split.VerticalOrNosplitLayoutStack;
    design.NumberofVerticalPrimarySections = split.NumberofVerticalPrimarySections;
    design.NumberofVerticalSecondarySections = split.NumberofVerticalSecondarySections;
}

std::string SplitName(const CTransformerComponent& design)
{
    return design.WindingLayoutType == NO_SPLIT           ? "Normal Layout"
           : design.WindingLayoutType == HORIZONTAL_SPLIT ? "Horizontal Split"
                                                          : "Vertical Split";
}

std::vector<std::string> SplitPositions(const CTransformerComponent& design)
{
    if (design.WindingLayoutType != HORIZONTAL_SPLIT)
        return design.VerticalOrNosplitLayoutStack;
    std::vector<std::string> positions;
    for (const auto& column : design.HorozontalSplitLayoutStack)
    {
        std::string line;
        for (const std::string& name : column)
            line += (line.empty() ? "" : ", ") + name;
        positions.push_back(line);
    }
    return positions;
}

bool CWindingRedesign::ProposeWindings(CMagComponent& design, int wireType, const CMagComponent& before) const
{
    design.SetWireType(static_cast<WIRE>(wireType));
    design.ClearResults();
    bool proposed = false;
    try
    {
        CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
        const SCatalogueSnapshot catalogue = m_ports.catalogue.Snapshot();
        Visit(
            design,
            [&](CTransformerComponent& transformer)
            {
                CTransformerManufactureReport report;
                driver.ProposeTransformerWinding(transformer, report);
                ApplyTransformerReport(report, transformer, ReportTransferMode::Proposal, catalogue.Lists());
            },
            [&](CInductorComponent& inductor)
            {
                InductorManufactureReport report;
                driver.ProposeInductorWinding(inductor, report);
                ApplyInductorReport(report, inductor, ReportTransferMode::Proposal, catalogue.Lists());
            });
        proposed = true;
    }
    catch (unsigned int code)
    {
        m_ports.OutputError(std::string(StatusText(static_cast<int>(code))));
        proposed = false;
    }
    if (proposed && static_cast<unsigned>(design.DesignStatus) != kStatusNoWindingSpace)
        return true;

    // `before` is a copy of the design, of its kind.
    Visit(
        design, [&](CTransformerComponent& t) { t.CopyFrom(*AsTransformer(&before)); },
        [&](CInductorComponent& i) { i.CopyFrom(*AsInductor(&before)); });
    return false;
}

std::string CWindingRedesign::RunFinalDesign(CMagComponent& design0) const
{
    std::unique_ptr<CMagComponent> work;
    design0.Clone(work);

    CDesignLineRecorder lines;
    SDesignContext context = m_ports.catalogue.GetDesignContext();
    context.status = [&lines, forward = context.status](unsigned code)
    {
        lines.NoteStatus(code);
        if (forward)
            forward(code);
    };
    CDesignEngineDriver driver(context);
    std::unique_ptr<CManufactureReport> report = Visit(
        *work,
        [&](CTransformerComponent& transformer) -> std::unique_ptr<CManufactureReport>
        {
            auto made = std::make_unique<CTransformerManufactureReport>();
            driver.TransformerFinalStep(transformer, *made);
            return made;
        },
        [&](CInductorComponent& inductor) -> std::unique_ptr<CManufactureReport>
        {
            auto made = std::make_unique<InductorManufactureReport>();
            driver.InductorFinalStep(inductor, *made);
            return made;
        });

    const unsigned status = report->getDesignStatus();
    ApplyReport(*report, design0, ReportTransferMode::Final, m_ports.catalogue.Snapshot().Lists());
    if (status == kStatusDoesNotFit && IsToroidFamily(work->GetCore().GetFamilyName()))
        design0.ResetWindingResults();
    const bool designed = status == 0 || StatusSeverity(static_cast<int>(status)) != "ERROR";
    // The design keeps the lines the output window shows of it, from the
    // proposal of its core on: the printed report and a project opened
    // again show them.
    std::vector<std::string> shown = design0.ProposalLines();
    shown.insert(shown.end(), lines.Shown().begin(), lines.Shown().end());
    if (std::string line = designed ? FullLoadInductanceText(design0, *report) : std::string(); !line.empty())
        shown.push_back(std::move(line));
    design0.SetDesignLines(std::move(shown));

    if (!CopyIntoHeldReport(*report, m_ports.document.GetReport(0)))
    {
        std::unique_ptr<CMagComponent> kept;
        design0.Clone(kept);
        m_ports.document.SetDesign(0, std::move(kept), std::move(report));
    }

    const std::string error = m_ports.document.WriteSubcircuitFile(0);
    if (!error.empty())
        m_ports.OutputError(error);
    m_ports.document.GetWizardState().reachedStep = 5;
    m_ports.document.SetModified(true);
    if (designed)
    {
        if (const CManufactureReport* held = m_ports.document.GetReport(0))
            if (const std::string line = FullLoadInductanceText(design0, *held); !line.empty())
                m_ports.output.OutputMessage(static_cast<int>(OutputKind::Info), line);
        return {};
    }
    std::string refusal = RefusalText(status, lines.Reasons());
    // Windings that do not fit the window: the layout and the wire they were
    // laid out in, which this step changes.
    if (IsWindowFitRefusal(status))
        refusal += "\n" + WindowFitRemedy(design0, FitRefusalStep::Windings);
    return refusal;
}

} // namespace toroxa
