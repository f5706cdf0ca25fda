#pragma once
// The engines' view of a core: the magnetic data of the stack of parallel
// cores, its material with the loss curves, and the winding window (the
// bobbin, or the toroid's hole). Built once per call from the CCore the
// driver hands over; the CCore itself is never changed here.
//
// Parallel cores (NoParallelCores = n) are stacked along the depth of the
// centre leg (toroids: along their height): Ae, volume, mass and AL grow n
// times, the path length and the window stay, the leg depth grows by
// (n − 1) core depths, and the surface area of the stack is taken as
// n^(2/3) times that of one set (the surface of a body n times the volume).

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "engine/EngineStatus.h"
#include "physics/AirGap.h"
#include "physics/CoreLoss.h"
#include "physics/FerriteTemperature.h"
#include "physics/PowderRollOff.h"
#include "physics/Thermal.h"

#include <memory>
#include <string>
#include <vector>

namespace toroxa::engine
{

/// A magnetic material with what the design needs of it.
struct SMaterialModel
{
    std::string name;
    std::string vendor;
    double bMax = 0.0;         ///< T
    double br = 0.0;           ///< T
    double permeability = 0.0; ///< initial relative permeability (0 unknown)
    std::vector<SCoreLossPoint> lossPoints;
    physics::LossDensityUnit lossUnit = physics::LossDensityUnit::WattPerKg;
    /// The catalogue's roll-off of a powder material, or null (ferrite and others).
    std::shared_ptr<const physics::SPowderMaterial> powder;
    /// °C at which the loss curves were taken (the material's Temperature).
    double curveTemperature = 0.0;
    /// The catalogue's loss-versus-temperature shapes of a ferrite; empty:
    /// the curves hold at every temperature.
    std::vector<physics::SFerriteTemperatureShape> temperatureShape;
    /// The material's kind as the catalogue records it.
    EMaterialKind kind = EMaterialKind::Unknown;
    /// °C, the maker's Curie temperature; kUnknownCurieC when the catalogue has none.
    double curieTemperature = 0.0;
    /// False when the catalogue holds no engineering data for the material
    /// (one a user entered): the defaults above hold and the design says so.
    bool hasProperties = false;
    /// What the catalogue held of the material that its reader left out as
    /// unusable, each naming the field and the value (CMaterialProperties::leftOut).
    std::vector<std::string> leftOut;
};

/// °C, the Curie temperature taken for a material whose catalogue entry has
/// none: the lowest of the shipped power ferrites' (catalogue/data), so
/// that a design keeps the margin below it.
inline constexpr double kUnknownCurieC = 200.0;

/// The design's view of a catalogue material with its engineering data
/// (nullptr: none, the defaults); vendor chooses the loss unit.
SMaterialModel MaterialModel(const CMaterial& material, const std::string& vendor,
                             const CMaterialProperties* properties);

/// The same with the engineering data the catalogue holds for the material
/// (none without a catalogue). A look-up that fails (a busy catalogue, a
/// server gone, a refused login or right, a failed query) throws
/// CCatalogueReadFailure with its cause, as every other look-up of a design.
SMaterialModel MaterialModelOf(const CMaterial& material, const std::string& vendor,
                               const ICatalogueLookup* catalogue);

/// An info line for each part of the material's engineering data that was
/// left out as unusable; for a material without engineering data, the line
/// naming the defaults it is designed with.
void TellOfMaterialDefaults(const SMaterialModel& material, CDesignOutcome& outcome);

/// Loss curves referring to the material's points (valid while it lives).
std::vector<physics::SLossCurve> LossCurves(const SMaterialModel& material);

/// The core as the design sees it. Lengths mm, areas mm², volumes mm³, mass g.
struct SCoreModel
{
    std::string vendor;
    std::string family;
    std::string partNumber;
    std::string bobbinName;
    bool toroid = false;
    bool roundLeg = false;
    unsigned int parallel = 1;

    // Magnetic data of the stack.
    double ae = 0.0;
    double le = 0.0;
    double ve = 0.0;
    double mass = 0.0;
    double areaProduct = 0.0;     ///< mm⁴, window area × stack Ae
    double surfaceArea = 0.0;     ///< mm², of the assembled stack (E-type; toroids: see Thermal)
    double gapWindowHeight = 0.0; ///< G of the fringing factor: the core window height along the leg
    double gapArea = 0.0;         ///< mm², the gapped centre leg's cross-section of the stack (0: Ae)
    double gapLegDiameter = 0.0;  ///< mm, a round post's outer diameter (its disc above gapArea: a hole)
    double alUngapped = 0.0;      ///< nH/turn² of the stack without gap, 0 when unknown
    /// mm, the turn at the middle of the core's window build (the leg's
    /// perimeter grown by half the window width; a toroid's section grown by
    /// a quarter of its hole): what the turns search takes for the windings'
    /// drops before the windings are laid out; 0 when unknown.
    double meanTurn = 0.0;
    bool alFromTable = false; ///< alUngapped is the part's own (an AL/gap row with gap 0)
    /// What the part's AL/gap rows with a gap ask of the gap model's fringing
    /// (a maker's published AL at each gap): empty where they ask nothing
    /// of it or the part has none.
    physics::CFringingScale fringingScale;

    // Toroid geometry (toroid only).
    double outerDiameter = 0.0;
    double innerDiameter = 0.0;
    double height = 0.0; ///< of the stack

    // Bobbin winding window (E-type and other bobbin cores).
    bool hasWindow = false;
    double windowLength = 0.0; ///< along the leg (bobbin window height)
    double windowBuild = 0.0;  ///< radial room (bobbin window width)
    double legLx = 0.0;        ///< winding surface width (round leg: diameter)
    double legLy = 0.0;        ///< winding surface depth of the stack
    bool bobbinDerived = false;

    SMaterialModel material;
};

/// The magnetic data of a core; fails with 50 when the geometry cannot
/// carry a design (no cross-section, path length or window). The material
/// is the core's own; when it has no BMax the catalogue's is used (29 when
/// the catalogue has none either, which the flux checks then refuse).
SCoreModel MagneticModel(const CCore& core, unsigned int parallel, const ICatalogueLookup* catalogue,
                         CDesignOutcome& outcome);

/// The same with the core's material already resolved (a proposal's
/// candidates share one): nothing is looked up and nothing is told.
SCoreModel MagneticModel(const CCore& core, unsigned int parallel, const SMaterialModel& material);

/// Adds the winding window: the toroid's hole, or the core's bobbin. A
/// core handed over without bobbin dimensions takes the catalogue's first
/// bobbin of its part, else a bobbin derived from its geometry with the
/// given wall thickness (33). Fails with 49 for a bobbin with broken
/// dimensions or when no usable window results.
void AddWindingWindow(SCoreModel& model, const CCore& core, double bobbinWallMm,
                      const ICatalogueLookup* catalogue, CDesignOutcome& outcome);

/// Window area (mm²) the windings may fill: bobbin window, or the toroid's hole.
double WindowArea(const SCoreModel& model);

/// The family of stacked laminations ("EI"), as the catalogue names it.
inline constexpr const char* kLaminationFamily = "EI";

/// True for a laminated core, one built of sheet or ribbon: its material
/// electrical steel, amorphous or nanocrystalline ribbon, or, where the
/// catalogue gives the material no kind, a part of the laminations' family;
/// never a toroid.
bool IsLaminated(const SCoreModel& model);

/// How the wound core gives off its heat (Thermal.h): a toroid through its
/// wound surface, a laminated core by the laminated transformers' law, every
/// other set by the ferrite sets' law. The design's rise and the proposal's
/// rise budget both take it.
physics::SurfaceKind Cooling(const SCoreModel& model);

/// Core loss in W of the stack for a loss density in the material's unit.
physics::Result<double> CoreLossOfStack(const SCoreModel& model, double lossDensity);

} // namespace toroxa::engine
