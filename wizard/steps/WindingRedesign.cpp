#include "wizard/steps/WindingRedesign.h"

#include "catalogue/StatusCodes.h"
#include "model/DesignEngineDriver.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"
#include "wizard/steps/StepPresenter.h"
#include "wizard/transfer/ReportTransfer.h"

namespace toroxa
{

namespace
{

constexpr unsigned kStatusNoWindingSpace = 16;
constexpr unsigned kStatusDoesNotFit = 32;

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
        if (auto* transformer = dynamic_cast<CTransformerComponent*>(&design))
        {
            CTransformerManufactureReport report;
            driver.ProposeTransformerWinding(*transformer, report);
            ApplyTransformerReport(report, *transformer, ReportTransferMode::Proposal);
            proposed = true;
        }
        else if (auto* inductor = dynamic_cast<CInductorComponent*>(&design))
        {
            InductorManufactureReport report;
            driver.ProposeInductorWinding(*inductor, report);
            ApplyInductorReport(report, *inductor, ReportTransferMode::Proposal);
            proposed = true;
        }
    }
    catch (unsigned int code)
    {
        m_ports.OutputError(std::string(StatusText(static_cast<int>(code))));
        proposed = false;
    }
    if (proposed && static_cast<unsigned>(design.DesignStatus) != kStatusNoWindingSpace)
        return true;

    if (auto* t = dynamic_cast<CTransformerComponent*>(&design))
        t->CopyFrom(static_cast<const CTransformerComponent&>(before));
    else if (auto* i = dynamic_cast<CInductorComponent*>(&design))
        i->CopyFrom(static_cast<const CInductorComponent&>(before));
    return false;
}

void CWindingRedesign::RunFinalDesign(CMagComponent& design0) const
{
    std::unique_ptr<CMagComponent> work;
    design0.Clone(work);

    CDesignEngineDriver driver(m_ports.catalogue.GetDesignContext());
    std::unique_ptr<CManufactureReport> report;
    if (auto* transformer = dynamic_cast<CTransformerComponent*>(work.get()))
    {
        auto made = std::make_unique<CTransformerManufactureReport>();
        driver.TransformerFinalStep(*transformer, *made);
        report = std::move(made);
    }
    else if (auto* inductor = dynamic_cast<CInductorComponent*>(work.get()))
    {
        auto made = std::make_unique<InductorManufactureReport>();
        driver.InductorFinalStep(*inductor, *made);
        report = std::move(made);
    }
    if (!report)
        return;

    const unsigned status = report->getDesignStatus();
    ApplyReport(*report, design0, ReportTransferMode::Final);
    if (status == kStatusDoesNotFit && IsToroidFamily(work->GetCore().GetFamilyName()))
        design0.ResetWindingResults();

    CManufactureReport* held = m_ports.document.GetReport(0);
    auto* heldTransformer = dynamic_cast<CTransformerManufactureReport*>(held);
    auto* heldInductor = dynamic_cast<InductorManufactureReport*>(held);
    if (heldTransformer && dynamic_cast<CTransformerManufactureReport*>(report.get()))
        *heldTransformer = static_cast<const CTransformerManufactureReport&>(*report);
    else if (heldInductor && dynamic_cast<InductorManufactureReport*>(report.get()))
        *heldInductor = static_cast<const InductorManufactureReport&>(*report);
    else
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
}

} // namespace toroxa
