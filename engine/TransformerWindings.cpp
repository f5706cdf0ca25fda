#include "engine/TransformerWindings.h"

#include <cstdio>
#include <utility>

namespace toroxa::engine::transformer
{

SWindingElectrical MakeWinding(const std::string& name, EWindingRole role, int turns, double voltage)
{
    SWindingElectrical w;
    w.name = name;
    w.role = role;
    w.turns = CheckedTurns(turns, name, kFewerTurnsRemedy);
    w.windingVoltage = voltage;
    return w;
}

double Ratio(int turns, int primaryTurns)
{
    return static_cast<double>(turns) / static_cast<double>(primaryTurns);
}

// A winding of the given turns on the primary's core: the primary's voltage
// and inductance referred to its turns.
SWindingElectrical Referred(const SPrimarySide& p, const std::string& name, EWindingRole role, int turns)
{
    SWindingElectrical w = MakeWinding(name, role, turns, p.voltage * Ratio(turns, p.turns));
    w.inductance = p.inductance * Ratio(turns, p.turns) * Ratio(turns, p.turns);
    return w;
}

SWindingElectrical Secondary(const SPrimarySide& p, const std::string& name, int turns,
                             const SSecondarySpec& s)
{
    SWindingElectrical w = Referred(p, name, EWindingRole::Secondary, turns);
    w.loadVoltage = s.voltage;
    w.loadCurrent = s.current;
    return w;
}

// The reset winding, the last record: its given turns, else the design's.
SWindingElectrical ResetWinding(const SPrimarySide& p, const SElectricalRequest& r,
                                const std::vector<std::string>& names, int designTurns)
{
    const std::size_t index = names.size() - 1;
    const int given = r.GivenTurns(index);
    return Referred(p, names[index], EWindingRole::Reset, given > 0 ? given : designTurns);
}

// A reset record on a kind that has no reset function: a winding of the
// primary's turns that carries no current.
void AddIdleReset(SElectricalDesign& d, const SElectricalRequest& r, const std::vector<std::string>& names,
                  const SPrimarySide& p)
{
    if (!r.resetWinding)
    {
        return;
    }
    SWindingElectrical reset = ResetWinding(p, r, names, p.turns);
    SetCurrent(reset, physics::CWaveform());
    d.windings.push_back(std::move(reset));
}

std::string SignedPercent(double fraction)
{
    char text[48];
    std::snprintf(text, sizeof text, "%+.1f %%", fraction * 100.0);
    return text;
}

// The window area the copper may fill: the bobbin's or the toroid's hole
// when known, else the core's window (area product over Ae); 0 when unknown.
double CopperWindow(const SCoreModel& core)
{
    if (core.toroid || core.hasWindow)
    {
        return WindowArea(core);
    }
    return core.ae > 0.0 && core.areaProduct > 0.0 ? core.areaProduct / core.ae : 0.0;
}

} // namespace toroxa::engine::transformer
