#pragma once
// The steps both engines share: the electrical calculation into a report,
// and the full design (electrical, windings, losses) into a report.
//
// Report values written by the full design (units of the report):
// names of vendor, part, family, material, bobbin and insulation; gap (mm,
// 1e-9 for none), operating, maximum and AC flux density (T), fringing
// factor, skin depth (mm, copper at ambient), frequency, current density
// (the highest achieved, A/mm²), core loss, total copper loss (W), total
// build-up (mm), total wire length (mm), total resistance (Ω), window
// utilisation (copper over window area, %), parallel cores, temperature
// rise (°C); transformers also power (W), efficiency and regulation (%).
// One record per winding in record order with every field of the record:
// Length the winding's wire length (mm), Cap its self-capacitance (F),
// WindtoWindInsu the distance (mm) to the next winding outwards (0 for the
// outermost), Resistivity the winding inputs' ResistivityOfWire unchanged,
// Voltage the resistive drop I_rms·R (V), Resistance the AC-effective
// resistance at the operating temperature (Ω), strands 1 for a single wire
// and 0 for a foil, gauge 0 for a foil.

#include "catalogue/CatalogueLookup.h"
#include "engine/CoreModel.h"
#include "engine/DesignLimits.h"
#include "engine/DesignLosses.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"
#include "engine/WindingBuild.h"
#include "model/ManufactureReport.h"
#include "model/WindingData.h"

#include <optional>
#include <string>
#include <vector>

namespace toroxa::engine
{

/// Everything the full design of one call needs besides the requirements.
struct SDesignSetup
{
    const CCore* core = nullptr;
    unsigned int parallel = 1;
    double bobbinWallMm = 0.0;
    std::string insulationName;
    double resistivity = 0.0; ///< carried into the records unchanged
    SBuildOptions options;
    /// Per winding; empty: the engine chooses everything with these defaults.
    std::vector<SWindingRequest> requests;
    WIRE defaultKind = SINGLE_WIRE;
    STANDARD defaultStandard = AWG;
    /// The engine's single wires give way to strands where a wire would be
    /// thicker than two skin depths (see the winding inputs).
    bool strandForSkinDepth = false;
};

/// A winding input that is a fraction (0 < x ≤ 1), else 1.
double FractionOrOne(double value);

/// The default path's strands (no thicker than two skin depths) that lose
/// more copper than the single wires are still taken when the design with
/// them keeps what was asked: the efficiency asked (a request without one,
/// an inductor, never), the regulation asked, and a rise within the
/// proposal's target kProposalRiseTargetK or the single wires' own rise,
/// whichever is higher.
bool StrandsKeepWhatWasAsked(const SElectricalRequest& asked, const SLossResult& stranded,
                             const SLossResult& single);

/// The conductors the default path lays: the requests unchanged, or, where
/// the single wire for the current density of some winding would be thicker
/// than two skin depths, every winding in strands of at most two skin depths
/// when they fit the window and either lose no more copper than the single
/// wires or keep what was asked (StrandsKeepWhatWasAsked). Info lines name
/// the windings concerned and the strands, or why the single wires stand.
std::vector<SWindingRequest> StrandedWhereTheSkinDepthAsks(const SElectricalRequest& asked,
                                                           const SElectricalDesign& e, const SCoreModel& core,
                                                           const std::vector<SWindingRequest>& requests,
                                                           const SBuildOptions& options, CWireTables& wires,
                                                           CDesignOutcome& outcome);

/// The winding inputs both engines read alike: the insulation material, the
/// wire resistivity, the strand factor and foil width (fractions), and the
/// wire kind and standard the engine chooses with.
template <class WindingInputs> void TakeWindingInputs(SDesignSetup& setup, const WindingInputs& inputs)
{
    setup.insulationName = inputs.getInsulationMaterialName();
    setup.resistivity = inputs.getResisitivityofWire();
    setup.options.strandFactor = FractionOrOne(inputs.getStrandFactor());
    setup.options.foilWidthFraction = FractionOrOne(inputs.getWidth());
    setup.defaultKind = inputs.getWireType();
    setup.defaultStandard = inputs.getWireStandard();
    setup.strandForSkinDepth = inputs.getStrandForSkinDepth();
}

/// The insulation material: the given record when it has thicknesses and a
/// breakdown strength, else the catalogue's of that name (25 when none).
CInsulation ResolveInsulation(const std::string& name, const CInsulation* given,
                              const ICatalogueLookup* catalogue, CDesignOutcome& outcome);

/// Requests built from the final step's winding data (placeholders kept as
/// "engine chooses"); fails with 40 for a record without physical data.
std::vector<SWindingRequest> RequestsFromWindingData(const std::vector<SWindingData>& windings,
                                                     const std::string& insulationName, double currentDensity,
                                                     const ICatalogueLookup* catalogue,
                                                     CDesignOutcome& outcome);

/// Turns given by the final step's electrical data, per record.
std::vector<int> GivenTurnsOf(const std::vector<SWindingData>& windings);

/// Electrical calculation on the core, written into the report (names,
/// gap, flux densities, fringing, skin depth, frequency, one electrical
/// record per winding). Fails with the design error after writing.
void RunElectrical(const SElectricalRequest& request, const SDesignSetup& setup,
                   const ICatalogueLookup* catalogue, CDesignOutcome& outcome, CManufactureReport& report);

/// The conductors of the full design and their lay-out in the window: the
/// setup's requests, or the engine's choice with the setup's defaults (in
/// strands where the skin depth asks, with strandForSkinDepth).
struct SLaidWindings
{
    std::vector<SWindingRequest> requests;
    SBuildResult build;
};
SLaidWindings LayWindings(const SElectricalRequest& request, const SElectricalDesign& e,
                          const SCoreModel& core, const SDesignSetup& setup, CWireTables& wires,
                          const ICatalogueLookup* catalogue, CDesignOutcome& outcome);

/// The losses of the laid windings and the limits the full design holds them
/// to (the operating temperature, the efficiency and regulation asked, the
/// rise and the window's fill), lines and errors through the outcome;
/// meetsAt checks the current density a missed figure's line names, larger
/// the larger core it names (CheckDesignLimits).
struct SRatedDesign
{
    SLossResult losses;
    bool missesOnlyAskedFigures = false; ///< the design errs only for a figure asked
};
SRatedDesign RateWindings(const SElectricalRequest& request, const SElectricalDesign& e,
                          const SCoreModel& core, const SLaidWindings& laid, const SBuildOptions& options,
                          CDesignOutcome& outcome, const CurrentDensityCheck& meetsAt = {},
                          const SLargerPartCheck& larger = {});

/// The full design, written into the report. Fails with the design error
/// (8, 16, 32, 66, 50) after writing the whole report.
void RunFullDesign(const SElectricalRequest& request, const SDesignSetup& setup,
                   const ICatalogueLookup* catalogue, CDesignOutcome& outcome, CManufactureReport& report);

/// A core for a one-call design: the given core when its geometry can carry
/// a design, else a proposal of its vendor, family and material whose
/// candidates are wound as the winding setup asks.
CCore CoreForOneCallDesign(const SElectricalRequest& request, const CCore& core, unsigned int parallel,
                           double bobbinWall, const ICatalogueLookup* catalogue, CDesignOutcome& outcome,
                           const SDesignSetup& winding);

} // namespace toroxa::engine
