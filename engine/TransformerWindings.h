#pragma once
// What the electrical designs of the transformers share
// (ElectricalTransformer.cpp: the power transformer and the forward;
// ElectricalFlyback.cpp: the flyback): the primary every other winding is
// referred to, the windings referred to it, the window the copper may fill,
// and a figure in significant digits for their lines.

#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/LineFigures.h"

#include <string>
#include <vector>

namespace toroxa::engine::transformer
{

// What every other winding is referred to.
struct SPrimarySide
{
    int turns = 0;
    double voltage = 0.0;
    double inductance = 0.0;
};

/// A winding record of the given turns (checked: 1 to kMaxRecordTurns) and voltage.
SWindingElectrical MakeWinding(const std::string& name, EWindingRole role, int turns, double voltage);

/// turns / primaryTurns.
double Ratio(int turns, int primaryTurns);

/// A winding of the given turns on the primary's core: the primary's voltage
/// and inductance referred to its turns.
SWindingElectrical Referred(const SPrimarySide& p, const std::string& name, EWindingRole role, int turns);

/// A secondary of the given turns with its load.
SWindingElectrical Secondary(const SPrimarySide& p, const std::string& name, int turns,
                             const SSecondarySpec& s);

/// The reset winding, the last record: its given turns, else the design's.
SWindingElectrical ResetWinding(const SPrimarySide& p, const SElectricalRequest& r,
                                const std::vector<std::string>& names, int designTurns);

/// A reset record on a kind that has no reset function: a winding of the
/// primary's turns that carries no current.
void AddIdleReset(SElectricalDesign& d, const SElectricalRequest& r, const std::vector<std::string>& names,
                  const SPrimarySide& p);

/// The window area the copper may fill: the bobbin's or the toroid's hole
/// when known, else the core's window (area product over Ae); 0 when unknown.
double CopperWindow(const SCoreModel& core);

/// A value with the given significant digits (LineFigures.h).
using engine::Significant;

/// A percentage with its sign and one decimal ("+4.2 %").
std::string SignedPercent(double fraction);

} // namespace toroxa::engine::transformer
