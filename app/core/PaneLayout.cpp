#include "app/core/PaneLayout.h"

#include "util/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace toroxa
{
namespace
{

constexpr std::string_view kFormat = "layout2|";
// The docking manager's pane state bit of a floating pane.
constexpr unsigned kFloatingBit = 1U << 0;
// Dock directions: top 1, right 2, bottom 3, left 4, centre 5.
constexpr int kDockTop = 1;
constexpr int kDockBottom = 3;

std::optional<long> Number(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One pane's fields ("name=Output;state=123;..."); escaped separators in a
// caption ("\;") need not be read: the fields judged are numbers.
std::map<std::string, std::string, std::less<>> Fields(std::string_view pane)
{
    std::map<std::string, std::string, std::less<>> fields;
    for (std::string_view field : Split(pane, ';'))
    {
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos)
            fields.emplace(std::string(field.substr(0, equals)), std::string(field.substr(equals + 1)));
    }
    return fields;
}

long Field(const std::map<std::string, std::string, std::less<>>& fields, std::string_view name)
{
    const auto found = fields.find(name);
    if (found == fields.end())
        return -1;
    return Number(found->second).value_or(-1);
}

std::string Size(long width, long height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

SPaneLayoutCheck CheckPaneLayout(std::string_view layout, const std::vector<SPaneLeast>& panes)
{
    if (!layout.starts_with(kFormat))
        return {};
    // "dock_size(3,1,0)=150": the dock of direction 3, layer 1, row 0.
    std::map<std::string, long, std::less<>> docks;
    std::vector<std::map<std::string, std::string, std::less<>>> paneFields;
    for (std::string_view part : Split(layout.substr(kFormat.size()), '|'))
    {
        if (part.starts_with("dock_size("))
        {
            const std::size_t equals = part.find(")=");
            if (equals != std::string_view::npos)
                docks[std::string(part.substr(10, equals - 10))] =
                    Number(part.substr(equals + 2)).value_or(-1);
        }
        else if (part.starts_with("name="))
        {
            paneFields.push_back(Fields(part));
        }
    }
    for (const SPaneLeast& least : panes)
    {
        for (const auto& fields : paneFields)
        {
            const auto name = fields.find("name");
            if (name == fields.end() || name->second != least.name)
                continue;
            const long state = Field(fields, "state");
            if (state >= 0 && (static_cast<unsigned long>(state) & kFloatingBit) != 0)
            {
                const long width =
                    Field(fields, "floatw") > 0 ? Field(fields, "floatw") : Field(fields, "bestw");
                const long height =
                    Field(fields, "floath") > 0 ? Field(fields, "floath") : Field(fields, "besth");
                if (width < least.width || height < least.height)
                    return {false, "the floating pane " + least.name + " is " + Size(width, height) +
                                       " pixels, below its least of " + Size(least.width, least.height)};
                continue;
            }
            const long direction = Field(fields, "dir");
            const std::string dock = std::to_string(direction) + "," +
                                     std::to_string(Field(fields, "layer")) + "," +
                                     std::to_string(Field(fields, "row"));
            const auto size = docks.find(dock);
            if (size == docks.end())
                continue;
            const bool across = direction == kDockTop || direction == kDockBottom;
            const int needed = across ? least.height : least.width;
            if (size->second < needed)
                return {false, "the docked pane " + least.name + " is " + std::to_string(size->second) +
                                   " pixels " + (across ? "high" : "wide") + ", below its least of " +
                                   std::to_string(needed)};
        }
    }
    return {};
}

std::string PaneLayoutToLoad(std::string_view saved, const std::vector<SPaneLeast>& panes)
{
    return CheckPaneLayout(saved, panes).usable ? std::string(saved) : std::string();
}

int SashPositionKeepingCentre(DockSide side, int now, int wanted, int centreExtent, int least)
{
    const int room = std::max(0, centreExtent - least);
    // The bottom and right docks grow towards the centre as their sash
    // moves to smaller coordinates; the top and left ones as it moves to
    // larger ones.
    if (side == DockSide::Bottom || side == DockSide::Right)
        return std::max(wanted, now - room);
    return std::min(wanted, now + room);
}

} // namespace toroxa
