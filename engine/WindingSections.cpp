// The order of the windings across the window, from the leg outwards: the
// layout stack's names first, then the rest in record order; and for a
// vertical split the sections of each winding, their turns shared out
// evenly, in the order the stack names them ("P0 1", "S1 0" …).
#include "engine/WindingBuildSteps.h"

#include "util/TextCompare.h"

#include <algorithm>
#include <exception>
#include <string>

namespace toroxa::engine::windings
{
namespace
{

// Sections of each winding: the split lists for a vertical split (at least
// one, at most one per turn), else one.
std::vector<int> SectionCounts(const SElectricalDesign& design, const SBuildOptions& options)
{
    std::vector<int> counts(design.windings.size(), 1);
    if (!options.verticalSplit)
    {
        return counts;
    }
    std::size_t secondary = 0;
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        const SWindingElectrical& e = design.windings[i];
        int k = 1;
        if (e.role == EWindingRole::Primary && !options.primarySections.empty())
        {
            k = options.primarySections.front();
        }
        else if (e.role == EWindingRole::Secondary)
        {
            if (secondary < options.secondarySections.size())
            {
                k = options.secondarySections[secondary];
            }
            ++secondary;
        }
        counts[i] = std::clamp(k, 1, std::max(1, e.turns));
    }
    return counts;
}

} // namespace

// Record indices from the leg outwards: the stack's names first (first
// mention counts), then every other record in record order.
std::vector<std::size_t> StackOrder(const SElectricalDesign& design, const std::vector<std::string>& stack)
{
    std::vector<std::size_t> order;
    const auto taken = [&](std::size_t i) { return std::find(order.begin(), order.end(), i) != order.end(); };
    for (const std::string& entry : stack)
    {
        const std::string name = entry.substr(0, entry.find(' ')); // "P0 1" names section 1 of P0
        for (std::size_t i = 0; i < design.windings.size(); ++i)
        {
            if (!taken(i) && EqualsIgnoringCase(design.windings[i].name, name))
            {
                order.push_back(i);
            }
        }
    }
    for (std::size_t i = 0; i < design.windings.size(); ++i)
    {
        if (!taken(i))
        {
            order.push_back(i);
        }
    }
    return order;
}

// The sections from the leg outwards, with their turns.
std::vector<SSectionBuild> SectionOrder(const SElectricalDesign& design, const SBuildOptions& options,
                                        const std::vector<std::size_t>& stack)
{
    const std::vector<int> counts = SectionCounts(design, options);
    const auto section = [&](std::size_t i, int k)
    {
        SSectionBuild b;
        b.winding = i;
        b.index = k;
        const int n = design.windings[i].turns;
        b.turns = n / counts[i] + (k < n % counts[i] ? 1 : 0);
        return b;
    };
    std::vector<SSectionBuild> order;
    if (!options.verticalSplit)
    {
        for (const std::size_t i : stack)
        {
            order.push_back(section(i, 0));
        }
        return order;
    }
    const bool fromOne = std::none_of(options.stack.begin(), options.stack.end(),
                                      [](const std::string& entry)
                                      { return EqualsIgnoringCase(entry.substr(0, entry.find(' ')), "S0"); });
    std::vector<std::vector<bool>> placed(design.windings.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        placed[i].assign(static_cast<std::size_t>(counts[i]), false);
    }
    for (const std::string& entry : options.stack)
    {
        const std::size_t blank = entry.find(' ');
        std::string name = entry.substr(0, blank);
        int k = 0;
        if (blank != std::string::npos)
        {
            try
            {
                k = std::stoi(entry.substr(blank + 1));
            }
            catch (const std::exception&)
            {
                continue; // not a section label
            }
        }
        if (fromOne && name.size() > 1 && (name[0] == 'S' || name[0] == 's'))
        {
            try
            {
                name = "S" + std::to_string(std::stoi(name.substr(1)) - 1);
            }
            catch (const std::exception&)
            {
                continue;
            }
        }
        for (std::size_t i = 0; i < design.windings.size(); ++i)
        {
            if (EqualsIgnoringCase(design.windings[i].name, name) && k >= 0 && k < counts[i] &&
                !placed[i][static_cast<std::size_t>(k)])
            {
                placed[i][static_cast<std::size_t>(k)] = true;
                order.push_back(section(i, k));
            }
        }
    }
    for (const std::size_t i : stack)
    {
        for (int k = 0; k < counts[i]; ++k)
        {
            if (!placed[i][static_cast<std::size_t>(k)])
            {
                order.push_back(section(i, k));
            }
        }
    }
    return order;
}

} // namespace toroxa::engine::windings
