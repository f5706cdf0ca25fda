#pragma once
// What the core proposal tells the user beside the part it proposes: the
// choice it needs, the parts it reads, and the lines that say why no part,
// or a part above the losses allowed, came back.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"
#include "model/EngineInputs.h"

#include <string>
#include <vector>

namespace toroxa::engine::proposal
{

// Why a part that reaches the area product cannot carry the design.
enum class ECarryFault
{
    None,
    Saturates,
    TurnsOutOfRange,
    OutputsMissed,
    InductanceAboveDcm,
    SecondaryDoesNotReset,
    GapBeyondBound,
    CopperOverWindow,
    DoesNotLayOut,
    LossesAboveBudget,
    NoModel,
};

// A part the search settled on, with the flux density and the losses it was
// judged at.
struct SCandidate
{
    CCoreGeometry part;
    double flux = 0.0;                   ///< T, the flux density the part is designed with
    double requiredAreaProductMm4 = 0.0; ///< at that flux density
    double lossAtGivenW = 0.0;           ///< core loss at the given flux density
    double budgetW = 0.0;                ///< the core's share of the losses allowed
    std::string budgetReason;
    double totalLossW = 0.0;  ///< core and copper loss at the chosen flux density
    double copperLossW = 0.0; ///< of it, the copper's
    /// The copper loss the efficiency asked (after the core's) and the regulation asked allow.
    double copperAllowedW = 0.0;
    bool meetsBudget = false;
    /// How far the design on the part is from what was asked: the largest
    /// of its losses, copper, rise and fill over what each may be (1 or less
    /// where all are met).
    double excess = 0.0;
};

// The core's window area: the toroid's hole, or window height × width.
double CoreWindowArea(const CCoreGeometry& g, bool toroid);

/// The area product of n parallel parts (from window and cross-section when
/// the catalogue gives none).
double StackAreaProduct(const CCoreGeometry& g, unsigned int parallel, bool toroid);

// A loss in watts with two decimals below 10 W, one above.
std::string Watts(double w);

// At mains and aircraft frequencies on a material that is not a steel: the
// catalogue's laminations that fit there ("at 50 Hz electrical steel fits:
// ..."), or "" when the catalogue holds none. A dead end names them as its
// first remedy.
std::string LaminationsHint(const SElectricalRequest& request, const SMaterialModel& material,
                            const ICatalogueLookup& catalogue);

// When the part taken is its family's smallest and far larger than needed:
// an info line naming the smallest parts of the vendor's other families in
// the material that reach the area product and are smaller (nothing is
// chosen for the user). A hint only: a read of the other families that fails
// is told as a warning line, and the proposal keeps its part.
void TellOfSmallerFamilies(const CCoreInputsBase& inputs, const std::vector<CCoreGeometry>& parts,
                           const CCoreGeometry& chosen, double neededMm4, unsigned int parallel, bool toroid,
                           const ICatalogueLookup& catalogue, CDesignOutcome& outcome);

// Says why no part came back: the area product needed against the largest
// the family offers, or why the largest part that reaches it cannot carry
// the design; at mains and aircraft frequencies the laminations that fit.
void WriteDeadEnd(const CCoreInputsBase& inputs, const std::vector<CCoreGeometry>& parts,
                  unsigned int parallel, bool toroid, double neededMm4, ECarryFault fault,
                  const CCoreGeometry& faultPart, const std::string& laminations, CDesignOutcome& outcome);

// Warns of an empty vendor, family or material; without any of them, or
// without a catalogue, there is no core to propose.
void CheckCoreChoice(const CCoreInputsBase& inputs, const ICatalogueLookup* catalogue,
                     CDesignOutcome& outcome);

// The family's parts in the material; none fails the proposal.
std::vector<CCoreGeometry> PartsOfChoice(const CCoreInputsBase& inputs, const ICatalogueLookup& catalogue,
                                         CDesignOutcome& outcome);

// The part chosen meets no budget: what the losses allowed are, what the
// part loses and what would meet them.
void WarnOfLossesAboveBudget(const SElectricalRequest& request, const CCoreInputsBase& inputs,
                             const std::string& materialName, const SCandidate& chosen, double copperBudget,
                             CDesignOutcome& outcome);

} // namespace toroxa::engine::proposal
