#pragma once
// What the core proposal reads of the parts it judges: the material asked,
// each part's AL/gap table (asked of the catalogue once), the part as a core,
// the figures that tell two parts alike, the window a design winds a part on,
// and the windings a proposal lays where none come with it.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "engine/DesignPipeline.h"
#include "engine/EngineStatus.h"
#include "model/EngineInputs.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace toroxa::engine::proposal
{

/// The material asked, from the catalogue; else the caller's core's where it
/// is the one asked; else an empty one of that name (INFO 29). A read that
/// fails throws with its cause.
CMaterial FindMaterial(const CCoreInputsBase& inputs, const CCore& current, const ICatalogueLookup& catalogue,
                       CDesignOutcome& outcome);

/// The AL/gap tables a proposal asked, by part number: each part's is asked
/// of the catalogue once however often the search comes back to it.
class CAlTables
{
public:
    CAlTables(const CCoreInputsBase& inputs, const ICatalogueLookup& catalogue)
        : m_inputs(inputs), m_catalogue(catalogue)
    {
    }
    /// The part's table in the chosen material; none where the catalogue
    /// gives none; a read that fails throws with its cause.
    const std::optional<CAlGapValues>& Of(const std::string& partNumber);

private:
    const CCoreInputsBase& m_inputs;
    const ICatalogueLookup& m_catalogue;
    std::unordered_map<std::string, std::optional<CAlGapValues>> m_tables;
};

/// The candidate as a core: the caller's core with the part's data.
CCore Candidate(const CCoreInputsBase& inputs, const CCore& current, const CCoreGeometry& geometry,
                const CMaterial& material, const std::optional<CAlGapValues>& table);

/// The windings a proposal lays where no winding inputs come with it, as a
/// new design's first winding proposal lays them: the engine's single wires
/// (in strands where the skin depth asks), a 1 mm primary-to-secondary
/// separation and end insulation.
SDesignSetup DefaultWindingSetup(const ICatalogueLookup& catalogue);

/// The figures of a part the proposal reads besides its number and its
/// bobbins: its dimensions and its AL/gap table.
struct SPartFigures
{
    CCoreGeometry geometry; ///< the part number cleared
    std::vector<double> alValues;
    std::vector<double> gaps;
    bool operator==(const SPartFigures&) const = default;
};
SPartFigures FiguresOf(const CCoreGeometry& part, CAlTables& alTables);

/// The window a design winds the part on when its core carries no bobbin
/// (height, width, Lx, Ly of the bobbin's), none for the bobbin derived from
/// the core; read: the catalogue's answer for the part's tie, where it gave
/// one its design can use.
using WoundWindow = std::optional<std::array<double, 4>>;
WoundWindow WindowOf(const CCoreGeometry& part, const ICatalogueLookup& catalogue,
                     const std::map<std::string, std::optional<CBobbin>>& read);

} // namespace toroxa::engine::proposal
