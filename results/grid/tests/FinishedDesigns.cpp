#include "results/grid/tests/FinishedDesigns.h"

#include "catalogue/StatusCodes.h"
#include "engine/tests/FixtureCatalogue.h"
#include "model/DesignKinds.h"

#include <ctime>

namespace toroxa::test
{

std::string DesignTypeName(int kind)
{
    return std::string(DesignKindName(kind));
}

CFakeResultsDocument::CFakeResultsDocument()
    : wires(FixtureCatalogue().Wires()), insulations(FixtureCatalogue().Insulations())
{
}
CFakeResultsDocument::~CFakeResultsDocument() = default;

CMagComponent* CFakeResultsDocument::GetComponent(int slot) const
{
    return slot >= 0 && slot < kResultsSlotCount ? m_slots[static_cast<std::size_t>(slot)].component.get() : nullptr;
}

CManufactureReport* CFakeResultsDocument::GetReport(int slot) const
{
    return slot >= 0 && slot < kResultsSlotCount ? m_slots[static_cast<std::size_t>(slot)].report.get() : nullptr;
}

void CFakeResultsDocument::SetDesign(int slot, std::unique_ptr<CMagComponent> component,
                                     std::unique_ptr<CManufactureReport> report)
{
    if (slot < 0 || slot >= kResultsSlotCount)
        return;
    m_slots[static_cast<std::size_t>(slot)] = SFinishedDesign{std::move(component), std::move(report)};
}

std::string CFakeResultsDocument::GetDesignTypeName() const
{
    return GetComponent(0) ? DesignTypeName(GetComponent(0)->GetKind()) : std::string();
}

const CModelFolder* CFakeResultsDocument::GetModelFolder(std::string& error)
{
    if (!m_folder)
        m_folder = CModelFolder::Create(error);
    return m_folder.get();
}

SDesignContext CFakeResultsDocument::GetDesignContext() const
{
    SDesignContext context = FixtureContext();
    if (catalogue)
        context.catalogue = catalogue;
    context.status = [this](unsigned code) { output.emplace_back(StatusText(static_cast<int>(code))); };
    return context;
}

SModelWriteResult CFakeResultsDocument::WriteSubcircuitFile(int slot)
{
    modelWrites.push_back(slot);
    if (failModelWrites)
        return SModelWriteResult{false, {}, "model not written"};
    std::string error;
    const CModelFolder* folder = GetModelFolder(error);
    if (!folder || !GetComponent(slot) || !GetComponent(0))
        return SModelWriteResult{false, {}, error.empty() ? "no design" : error};
    const CSubcircuitWriter writer(*folder, [] {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 14;
        return t;
    });
    return writer.WriteSubcircuit(GetComponent(0)->GetKind(), *GetComponent(slot));
}

void CFakeResultsDocument::Put(int slot, SFinishedDesign design)
{
    SetDesign(slot, std::move(design.component), std::move(design.report));
    WriteSubcircuitFile(slot);
}

} // namespace toroxa::test
