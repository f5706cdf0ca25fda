#pragma once
// The longest gap a design may grind into a mated core set, and the range
// of gaps over which the gap model is checked against a maker's AL.
//
// The bound: a quarter of the mated set's window height G along the gapped
// leg. The designs take the gap's inductance from the fringing model
// (physics/AirGap.h), whose reluctance form (Mühlethaler, Kolar, Ecklebe,
// ICPE–ECCE Asia 2011) puts the gap halfway up the window with a leg of
// h = (G − lg)/2 on either side and an edge permeance of
// µ0/π·(1 + ln(π·h/(2·lg))), which falls as h nears lg: the quarter keeps
// each leg at least one and a half gap lengths long. The fringing field of
// a long gap crosses the winding beside it and adds eddy loss there
// (McLyman, Transformer and Inductor Design Handbook, 4th ed., ch. 8, on the
// fringing flux of a gapped core and the winding near the gap). The makers'
// gapped sets end far below the quarter: the longest gaps of the tables the
// gap model is checked against are 4 % (TDK ETD 29/16/10) to 13 %
// (Ferroxcube E42/21/15, 3.96 mm in a 30.3 mm window) of the window height,
// Ferroxcube's RM 8/I table (1.10 mm in 11.05 mm) and TDK's E 65/32/27
// (4.00 mm in 45.2 mm) a tenth or less. No maker's note or handbook found
// states a stricter bound.

#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"

#include <string>

namespace toroxa::engine
{

/// The longest gap a design gives a set, as a share of its window height.
inline constexpr double kMostGapShareOfWindow = 0.25;

/// mm, the longest gap a design may give the core: kMostGapShareOfWindow of
/// its window height G; 0 where the core takes no gap (a toroid) or G is
/// not known.
double MostGapMm(const SCoreModel& core);

/// The longest gap (mm) at which the gap model on the core is checked
/// against a maker's AL, and what checked it: the part's own AL/gap rows
/// that ask the model's fringing something (a maker's table, or rows a user
/// entered), else the model's check on a leg of the core's kind against the
/// makers' tables (physics/tests/PhysicsGappedAlTest.cpp), whichever
/// reaches further.
struct SCheckedGap
{
    double gapMm = 0.0;
    std::string by; ///< "the part's AL/gap rows", or the maker's table of the leg's kind
};
SCheckedGap CheckedGap(const SCoreModel& core);

/// A gap beyond the bound on the core, as a line sets them against each
/// other: "12.9 mm" and "7.38 mm, a quarter of the 29.5 mm window height of
/// PQ 40/40", each with the digits that show the gap the longer.
struct SGapAgainstBound
{
    std::string gap;
    std::string bound;
};
SGapAgainstBound GapAgainstBound(double gapMm, const SCoreModel& core);

/// The window height (mm) on which the gap would hold at the core's
/// cross-section, rounded up, and above the core's own.
std::string WindowHoldingTheGap(double gapMm, const SCoreModel& core);

/// Judges the gap the design gives the core: beyond MostGapMm design error
/// 50 (design.gapBeyondBound) with a line naming the gap, its turns and
/// inductance, the bound and the remedy given; beyond CheckedGap (within the
/// bound) a warning naming the gap and the range checked, unless the request
/// leaves the lines of its results (resultLinesLeft). A gapless circuit and a
/// core without a bound pass. already: the bound's line was written by the
/// caller (only the check's warning is left).
void JudgeGap(SElectricalDesign& design, const SElectricalRequest& request, const SMagneticCircuit& circuit,
              const SCoreModel& core, const std::string& remedy, CDesignOutcome& outcome,
              bool already = false);

} // namespace toroxa::engine
