#include "engine/ProposalParts.h"

#include "engine/CoreModel.h"
#include "engine/WindingBuild.h"
#include "physics/Validate.h"

#include <algorithm>
#include <utility>

namespace toroxa::engine::proposal
{
namespace
{

using physics::detail::IsPositive;

// The material asked, as a line names it.
std::string MaterialOf(const CCoreInputsBase& inputs)
{
    return "the material " + inputs.getCoreMaterialName() + " of " + inputs.getCoreVendor();
}

// A part's AL/gap table in the chosen material as the catalogue gives it;
// none where it gives none; a read that fails throws with its cause.
std::optional<CAlGapValues> AlTableOf(const std::string& partNumber, const CCoreInputsBase& inputs,
                                      const ICatalogueLookup& catalogue)
{
    CAlGapValues table;
    const CStatus status =
        catalogue.GetAlGapValues(inputs.getCoreMaterialName(), inputs.getCoreVendor(), partNumber, table);
    RequireRead(status,
                "the AL/gap values of the part " + partNumber + " in " + inputs.getCoreMaterialName());
    if (status == 0)
    {
        return table;
    }
    return std::nullopt;
}

} // namespace

CMaterial FindMaterial(const CCoreInputsBase& inputs, const CCore& current, const ICatalogueLookup& catalogue,
                       CDesignOutcome& outcome)
{
    CMaterial found;
    RequireRead(catalogue.GetMaterial(inputs.getCoreVendor(), inputs.getCoreMaterialName(), found),
                MaterialOf(inputs));
    if (IsPositive(found.GetBMax()) && found.GetName() == inputs.getCoreMaterialName())
    {
        if (found.GetManufacturer().empty())
        {
            found.SetManufacturer(inputs.getCoreVendor());
        }
        return found;
    }
    if (current.GetMaterial().GetName() == inputs.getCoreMaterialName() &&
        IsPositive(current.GetMaterial().GetBMax()))
    {
        return current.GetMaterial();
    }
    outcome.Warn(code::kMaterialNotFound);
    CMaterial empty;
    empty.SetName(inputs.getCoreMaterialName());
    empty.SetManufacturer(inputs.getCoreVendor());
    return empty;
}

const std::optional<CAlGapValues>& CAlTables::Of(const std::string& partNumber)
{
    if (const auto found = m_tables.find(partNumber); found != m_tables.end())
    {
        return found->second;
    }
    // Read first: a failed read leaves nothing behind as "no table".
    auto table = AlTableOf(partNumber, m_inputs, m_catalogue);
    return m_tables.emplace(partNumber, std::move(table)).first->second;
}

CCore Candidate(const CCoreInputsBase& inputs, const CCore& current, const CCoreGeometry& geometry,
                const CMaterial& material, const std::optional<CAlGapValues>& table)
{
    CCore core = current;
    core.SetManufacturer(inputs.getCoreVendor());
    core.SetFamilyName(inputs.getCoreFamilyName());
    core.geometry = geometry;
    core.SetMaterial(material);
    core.SetAlGapValues(table ? *table : CAlGapValues());
    // The bobbin belonged to the previous part; the winding proposal finds the new one.
    CBobbin bobbin;
    bobbin.SetShapeCodeRaw(core.ShapeCode());
    core.bobbin = bobbin;
    return core;
}

SDesignSetup DefaultWindingSetup(const ICatalogueLookup& catalogue)
{
    constexpr double kNewDesignSeparationMm = 1.0;
    SDesignSetup setup;
    setup.strandForSkinDepth = true;
    setup.options.separationMm = kNewDesignSeparationMm;
    setup.options.isolationMm = kNewDesignSeparationMm;
    CWireTables wires(&catalogue);
    setup.defaultStandard = wires.Gauges(AWG).empty() && !wires.Gauges(SWG).empty() ? SWG : AWG;
    return setup;
}

SPartFigures FiguresOf(const CCoreGeometry& part, CAlTables& alTables)
{
    SPartFigures figures{part, {}, {}};
    figures.geometry.SetManufacturerPartNumber({});
    if (const auto& table = alTables.Of(part.GetManufacturerPartNumber()))
    {
        figures.alValues = table->GetALValues();
        figures.gaps = table->GetGaps();
    }
    return figures;
}

WoundWindow WindowOf(const CCoreGeometry& part, const ICatalogueLookup& catalogue,
                     const std::map<std::string, std::optional<CBobbin>>& read)
{
    const auto window = [](const CBobbin& b) -> WoundWindow {
        return std::array<double, 4>{b.GetWindowHeight(), b.GetWindowWidth(), b.GetBobbinLx(),
                                     b.GetBobbinLy()};
    };
    const std::string& number = part.GetManufacturerPartNumber();
    const auto found = read.find(number);
    if (found != read.end() && (!found->second || HasWindingWindow(*found->second)))
    {
        return found->second ? window(*found->second) : WoundWindow{};
    }
    // Judged from the part's own bobbins, as the design takes them.
    std::vector<CBobbin> bobbins;
    const CStatus status = catalogue.GetBobbinsOfPart(number, bobbins);
    RequireRead(status, "the bobbins of the part " + number);
    if (status != 0)
    {
        return WoundWindow{};
    }
    const auto own = std::find_if(bobbins.begin(), bobbins.end(), HasWindingWindow);
    return own != bobbins.end() ? window(*own) : WoundWindow{};
}

} // namespace toroxa::engine::proposal
