#pragma once
// The electrical design of a magnetic component on a given core: turns,
// winding voltages, current waveforms, inductances, gap and flux densities.
//
// Flux density conventions (every value from zero, tesla):
// - power transformer: the amplitude B̂ of the symmetric swing;
// - forward transformer: the unipolar swing ΔB, limited by BMax − Br; the
//   peak reached is Br + ΔB;
// - flyback transformer and DC inductor: the peak total flux density at full
//   current; the AC flux density is half the peak-to-peak swing.
// Report values are the achieved ones with the design's (rounded) turns.
//
// Requested flux density: the requirement in the field the kind designs by
// (SElectricalRequest::AskedFluxField): the operating flux density, or for
// the flyback and the inductor the maximum flux density, MaxB first in
// proposals and final steps, the operating flux density first in the
// electrical calculation of a redesign, where the user edited it. Nothing
// requested: 0.75·BMax (forward 0.75·(BMax − Br)), the wizard's own
// default. A requested value above the limit fails with 46; an achieved
// value above BMax (given turns, an ungapped or powder core) is design
// error 66.
//
// The gap pass: operating flux density, fringing factor and AC flux density
// all 0 with a gap given means "derive the flux densities from the gap".

#include "engine/CoreModel.h"
#include "engine/EngineStatus.h"
#include "physics/CoreLoss.h"
#include "physics/Waveform.h"
#include "physics/WindingCurrents.h"
#include "model/DesignRequirements.h"
#include "model/NoGap.h"

#include <string>
#include <string_view>
#include <vector>

namespace toroxa::engine
{

enum class EDesignKind
{
    Power,
    Forward,
    Flyback,
    Inductor,
};

enum class EWindingRole
{
    Primary,
    Secondary,
    Reset,
    Inductor,
};

/// Which requested flux density the flyback and the inductor start from.
enum class EFluxSource
{
    MaxBFirst,
    OperatingBFirst,
};

struct SSecondarySpec
{
    double voltage = 0.0; ///< V (power: RMS or pulse amplitude; forward, flyback: DC output)
    double current = 0.0; ///< A (power: RMS; forward, flyback: DC output)
};

/// Share of the default flux density in BMax (forward: in BMax − Br).
inline constexpr double kDefaultFluxShare = 0.75;
/// Tolerance of the power balance between the rating and the secondaries.
inline constexpr double kPowerBalanceTolerance = 0.01;
/// Largest turn count a winding record can carry.
inline constexpr int kMaxRecordTurns = 32767;
/// mm, the least gap the engines design into a core: Power Integrations,
/// AN-18 (7/96), p. 12, "Transformer gaps smaller than 0.051 mm (0.002 in)
/// should be avoided, as it is difficult to maintain tolerance on this
/// small a gap". Designed turns rise until the gap reaches it.
inline constexpr double kLeastGroundGapMm = 0.051;
/// Share by which a flyback's primary inductance may exceed the largest
/// that discontinuous conduction allows at the minimum input voltage and
/// the maximum duty cycle, η·(Vin·D)²/(2·Po·f), before the design fails:
/// the gap's fixed point and the report's rounding, nothing more.
inline constexpr double kDcmInductanceMargin = 0.02;

/// The requirements of one design in one form for every kind.
struct SElectricalRequest
{
    EDesignKind kind = EDesignKind::Power;
    double frequency = 0.0;      ///< Hz
    double power = 0.0;          ///< W, output
    double primaryVoltage = 0.0; ///< V (flyback: minimum input voltage)
    double efficiency = 0.0;     ///< fraction
    double regulation = 0.0; ///< %, the full-load drop asked (power transformer only, see AskedRegulation)
    /// Fraction of the period. Forward and flyback: the switch's duty cycle.
    /// Pulse power transformer: the share of the period in which the voltage
    /// is applied, both polarities together (1 for a square wave): twice the
    /// requirements' duty cycle, which is each polarity's (each switch's)
    /// share, 0.5 for a square wave.
    double duty = 0.0;
    double currentDensity = 0.0; ///< A/mm²
    double utilisation = 0.0;    ///< Ku
    physics::PowerWaveform waveform = physics::PowerWaveform::Sine;
    physics::ForwardTopology topology = physics::ForwardTopology::SingleSwitch;
    bool resetWinding = false;
    std::vector<SSecondarySpec> secondaries;

    double operatingB = 0.0;
    double maxB = 0.0;
    double acFluxDensity = 0.0;
    double fringing = 0.0;
    double gap = 0.0; ///< mm
    EFluxSource fluxSource = EFluxSource::MaxBFirst;

    double inductance = 0.0; ///< H (inductor)
    double dcCurrent = 0.0;  ///< A, average (inductor)
    double ripple = 0.0;     ///< A, peak-to-peak (inductor)
    std::size_t inductorWindings = 1;

    /// Turns per record (P0, S0…, RESET; inductor: Winding0…); 0 or missing: computed.
    std::vector<int> givenTurns;

    /// The call's design is not the design made: a winding proposal, the
    /// final design on its windings follows; the design on a part Propose
    /// Part refuses, told for its reasons. The lines of its results (a gap
    /// beyond the range the gap model is checked over, an output's volts)
    /// are left out, so that they come once per design, from the one made.
    bool resultLinesLeft = false;

    /// True when the requirements ask for the gap pass.
    bool GapPass() const;
    /// The regulation the user asked, in %: only the kinds that ask one
    /// (AsksRegulation in model/DesignKinds.h, the power transformer); 0 for
    /// the others, whose requirements carry the wizard's default that no
    /// design uses.
    double AskedRegulation() const;
    /// The same as a share of the output power, α = Pcu/Po (McLyman), for
    /// the formulas: the one place the percent becomes a fraction.
    double AskedRegulationShare() const;
    /// The flux density field the design's kind designs by and reports in
    /// (FluxDensityFieldOf, model/DesignTypes.h): the power and forward
    /// transformers' operating flux density, the flyback's and the
    /// inductor's maximum.
    FluxDensityField AskedFluxField() const;
    /// Number of winding records of the design.
    std::size_t RecordCount() const;
    int GivenTurns(std::size_t record) const;
};

/// The request of a transformer engine of the given type; fails with 45
/// when the requirements' class does not belong to the type.
SElectricalRequest TransformerRequest(const CTransformerDesignSpecs& specs, TRANSFORMER engineType);
/// The request of the inductor engine.
SElectricalRequest InductorRequest(const CInductorDesignSpecs& specs);

/// Checks the request's numbers: 50 for a zero, negative or non-finite
/// value where a positive one is needed, 51 when the secondaries' power
/// does not match the rating (beyond 1 %) or there are no secondaries; each
/// refusal with a reason naming the input, its figure and what to enter.
void ValidateRequest(const SElectricalRequest& request, bool needsCurrentDensity);

/// The requested flux density of the design (see the header comment);
/// fails with 46 when it exceeds the material's limit.
double RequestedFlux(const SElectricalRequest& request, const SMaterialModel& material);

/// Area product in cm⁴ that the request needs (McLyman), with the
/// requested flux density.
double RequiredAreaProductCm4(const SElectricalRequest& request, const SMaterialModel& material);

struct SWindingElectrical
{
    std::string name;
    EWindingRole role = EWindingRole::Primary;
    int turns = 0;
    double windingVoltage = 0.0; ///< RMS for a sine, flat-top amplitude otherwise
    double loadVoltage = 0.0;    ///< the specified output voltage (secondaries)
    double loadCurrent = 0.0;    ///< the specified current (secondaries)
    physics::CWaveform current;
    physics::SHarmonics harmonics;
    double peakCurrent = 0.0;
    double rmsCurrent = 0.0;
    double inductance = 0.0; ///< H
    /// An inductor's winding: H without current (equals inductance where the
    /// core has no roll-off); 0 for the transformers' windings.
    double noLoadInductance = 0.0;
    /// Primary of a power or forward transformer: the magnetising current
    /// (sine: RMS; pulse and forward: peak of its triangle), 0 when Lm is unknown.
    double magnetisingCurrent = 0.0;
    /// The load's share of the same measure (sine: RMS; pulse and forward: the
    /// flat-top reflected load current), for comparing the two.
    double reflectedLoadCurrent = 0.0;
};

/// An output further than this share from the one asked is named with the
/// volts its turns give, though within what the design allows.
inline constexpr double kOutputOffNoted = 0.01;

struct SElectricalDesign
{
    EDesignKind kind = EDesignKind::Power;
    double frequency = 0.0;
    double outputPower = 0.0;
    std::vector<SWindingElectrical> windings; ///< in record order
    double operatingB = 0.0;
    double maxB = 0.0;
    double acFluxDensity = 0.0;
    double gapMm = kNoGapMm; ///< report value; kNoGapMm for no gap
    double fringing = 1.0;
    bool sineFlux = false;
    double sinePeakB = 0.0;
    std::vector<physics::SFluxSegment> fluxSegments;
    double skinDepthMm = 0.0; ///< copper at the ambient temperature
    /// Warning lines for the output window, in the order found (figures and
    /// remedy in words): magnetising current above a fifth of the load's,
    /// output voltages that miss the asked ones by more than the regulation.
    std::vector<std::string> warnings;
    /// Info lines of the design's results for the output window and the
    /// printed report: a flyback's output its turns put more than
    /// kOutputOffNoted off the one asked, within what the design allows (not
    /// written where the request leaves the lines of its results,
    /// resultLinesLeft). A power transformer's outputs are judged on the
    /// windings laid (PowerOutputLines).
    std::vector<std::string> notes;
    /// The secondaries (0: S0) a warning names as outside what was asked.
    std::vector<std::size_t> outputsWarned;
    /// A flyback secondary that cannot discharge within the off-time.
    bool secondaryDoesNotReset = false;
    /// The gap is longer than the core set can hold (GapBound.h).
    bool gapBeyondBound = false;
    /// An output lies outside what was asked (its line is among the
    /// warnings): design error 50, whether the design chose the turns or
    /// they were given (a redesign of the user's copy), as a missed
    /// efficiency is.
    bool outputsMissed = false;
    /// The design error recorded before the outputs' (0: none), which tells
    /// a design whose one fault is its outputs (FaultsOnlyInOutputs).
    unsigned int errorBesideOutputs = 0;
};

/// Designs turns, currents and flux on the core; 66 goes into the outcome
/// when the achieved flux density exceeds BMax, 50 when an output lies
/// outside what was asked (outputsMissed), the turns given or not. Fails
/// with 46, 50 or 51.
SElectricalDesign DesignElectrical(const SElectricalRequest& request, const SCoreModel& core,
                                   CDesignOutcome& outcome);

/// The info lines of a power transformer's outputs on its laid windings, one
/// for each output more than kOutputOffNoted off the one asked that no
/// warning names already: "Output S0: turns 59:6 give 23.39 V open circuit,
/// about 23.3 V at full load for 24 V asked (-2.9 %, within the regulation of
/// 5 %)." The full load is Vp·Ns/Np less the drops of the windings' RMS
/// currents in their resistances (Ω per record; the DC resistances at the
/// operating temperature the results give), the primary's referred:
/// Vp·Ns/Np − (Ip·Rp·Ns/Np + Is·Rs), a pulse's flat top carried during the
/// share D 1/√D times those drops. None for the other kinds.
std::vector<std::string> PowerOutputLines(const SElectricalRequest& request, const SElectricalDesign& design,
                                          const std::vector<double>& resistances);

/// Whether the outcome holds no design error but the one of the design's
/// outputs outside what was asked (none at all: true). Holds until a later
/// step records a design error 50 of its own, which the caller tracks.
bool FaultsOnlyInOutputs(const SElectricalDesign& design, const CDesignOutcome& outcome);

/// Names of the winding records: "P0", "S0", …, "RESET"; inductor "Winding0", ….
std::vector<std::string> RecordNames(const SElectricalRequest& request);

// Kind-specific parts (ElectricalTransformer.cpp, ElectricalInductor.cpp).
SElectricalDesign DesignPower(const SElectricalRequest& request, const SCoreModel& core,
                              CDesignOutcome& outcome);
SElectricalDesign DesignForward(const SElectricalRequest& request, const SCoreModel& core,
                                CDesignOutcome& outcome);
SElectricalDesign DesignFlyback(const SElectricalRequest& request, const SCoreModel& core,
                                CDesignOutcome& outcome);
SElectricalDesign DesignInductor(const SElectricalRequest& request, const SCoreModel& core,
                                 CDesignOutcome& outcome);

/// An inductive winding on the core: turns, gap, inductance and peak flux.
struct SMagneticCircuit
{
    int turns = 0;
    double gapMm = 0.0; ///< 0: no gap
    double fringing = 1.0;
    double inductance = 0.0;  ///< H at the peak current
    double peakFlux = 0.0;    ///< T at the peak current
    bool unreachable = false; ///< the core cannot give the inductance (powder saturates)
    /// H without current: a powder core's AL·N² before its roll-off; 0 where
    /// the inductance does not depend on the current.
    double noLoadInductance = 0.0;
};

/// The reason a powder core cannot reach an inductance at a peak current
/// (SMagneticCircuit::unreachable): it saturates first.
std::string SaturatesBeforeInductance(const SCoreModel& core, double inductance, double current);

/// The warning line of a designed gap below kLeastGroundGapMm; empty for
/// none or no gap.
std::string SmallGapWarning(const SMagneticCircuit& circuit);

/// Turns and gap of an inductance L (H) carrying peakCurrent (A): a powder
/// core by its roll-off, a toroid (or a core whose window leaves no gap) by
/// its AL, any other core with a gap for the requested flux density (or the
/// request's gap in the gap pass and with given turns). givenTurns 0: design them.
SMagneticCircuit DesignMagneticCircuit(double inductanceH, double peakCurrent, int givenTurns,
                                       double designFluxT, const SElectricalRequest& request,
                                       const SCoreModel& core);

/// AL without gap (nH/turn²) of the stack: the catalogue's, else from the
/// material's permeability; 0 when neither is known.
double UngappedAlOf(const SCoreModel& core);

/// Magnetising inductance AL·N² (H) of an ungapped core; 0 when AL is unknown.
double MagnetisingInductance(int turns, const SCoreModel& core);

/// A unipolar magnetising current on a powder core (the forward
/// transformer's) biases it: the magnetising inductance at its peak,
/// Lm = AL·N²·µ(N·Im/le)/µi with Im = V·t/Lm, found by fixed-point
/// iteration. Any other core: AL·N². saturates is set when the iteration
/// runs away (the inductance falls below a tenth of AL·N², past the makers'
/// curves: the core saturates); the value is then that tenth.
double BiasedMagnetisingInductance(int turns, double voltSeconds, const SCoreModel& core, bool& saturates);

/// Completes a winding: peak, RMS and harmonics of its current.
void SetCurrent(SWindingElectrical& winding, physics::CWaveform current);

/// The remedy of a transformer winding with more turns than a record holds.
inline constexpr std::string_view kFewerTurnsRemedy =
    "choose a core of larger cross-section, a higher flux density or a higher frequency";

/// The turns of a physics result; beyond physics::kMaxTurns (Unreachable)
/// fails with 50 and a reason naming the winding and the remedy given,
/// other faults as Require.
int RequireTurns(const physics::Result<int>& turns, const std::string& winding, std::string_view remedy);

/// Fails with 50 when a turn count is outside 1..kMaxRecordTurns; above it
/// with a reason naming the winding, its turns and the remedy given.
int CheckedTurns(int turns, const std::string& winding, std::string_view remedy);

} // namespace toroxa::engine
