#pragma once
// Designs of every kind made as the wizard makes them, from the real engines
// on the engine tests' fixture catalogue: the inputs of steps 1 to 4, the
// core and winding proposal copied into the component (a design as step 4
// leaves it), and the final design copied back (a finished design). Shared
// by the tests of the driver, the step pages, the results and the benchmarks.

#include "model/DesignEngineDriver.h"
#include "model/MagComponent.h"
#include "model/ManufactureReport.h"

#include <memory>
#include <string>
#include <vector>

namespace toroxa::test
{

/// "power", "forward-single", "forward-double", "flyback", "inductor".
const std::vector<std::string>& DesignNames();
/// The design kind of a name (also "inductor-toroid", and "power-pulse",
/// the power transformer for a pulse waveform).
int KindOfDesign(const std::string& name);
/// The engines over the fixture catalogue (its lists: FixtureLists of
/// engine/tests/FixtureCatalogue.h).
SDesignContext FixtureContext();

/// The inputs of the named design before Propose Part: "inductor-toroid" is
/// the inductor on a powder ring; a transformer has one secondary or two
/// (the second at twice the voltage). The family and material come from
/// the catalogue given (the fixture catalogue when none); a catalogue other
/// than the fixture's gives every kind TDK EE cores in N87.
std::unique_ptr<CMagComponent> DesignInputs(const std::string& name, WIRE wire = SINGLE_WIRE,
                                            int secondaries = 1, const ICatalogueLookup* catalogue = nullptr);

/// Design 0 of the named kind, named "Step5", after the core and winding
/// proposal.
std::unique_ptr<CMagComponent> ProposedDesign(const std::string& name, WIRE wire = SINGLE_WIRE);
/// The same over another catalogue (the wires still refilled from the
/// fixture's lists).
std::unique_ptr<CMagComponent> ProposedDesign(const std::string& name, WIRE wire,
                                              const SDesignContext& context);

struct SFinishedDesign
{
    std::unique_ptr<CMagComponent> component;
    std::unique_ptr<CManufactureReport> report;
};

/// A finished design of the named kind, after the final design; the forward
/// single-switch design has a reset winding.
SFinishedDesign FinishedDesign(const std::string& name, WIRE wire = SINGLE_WIRE, int secondaries = 1);

} // namespace toroxa::test
