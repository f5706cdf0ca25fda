#pragma once
// The main window's pane layout as saved at its last close (the docking
// manager's "perspective" text: "layout2|name=...;state=...;...|...|
// dock_size(d,l,r)=n|"): a layout in which a pane is too small to use is not
// loaded again; the panes then take their built-in places and sizes. And the
// limit of a dock's sash while it is dragged: the centre window keeps room.

#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

/// A pane by name and the least size it can be used at, in pixels.
struct SPaneLeast
{
    std::string name;
    int width = 0;
    int height = 0;
};

/// Why a saved layout is not loaded; empty when it may be.
struct SPaneLayoutCheck
{
    bool usable = true;
    std::string reason;
};

/// Judges a saved layout for the given panes: a floating pane whose
/// floating size (its best size where none is kept) is below its least, or
/// a docked pane whose dock is narrower than its least across the dock, makes
/// the layout unusable. An empty text, one of another format, or a pane the
/// text does not name is no fault (the built-in place serves).
SPaneLayoutCheck CheckPaneLayout(std::string_view layout, const std::vector<SPaneLeast>& panes);

/// The saved layout to load at start: the text as saved, or "" (the
/// built-in layout) when CheckPaneLayout finds it unusable.
std::string PaneLayoutToLoad(std::string_view saved, const std::vector<SPaneLeast>& panes);

/// The side of the main window a dock lies on.
enum class DockSide
{
    Top,
    Right,
    Bottom,
    Left
};

/// Where the sash of the dock on side may go when the pointer asks for
/// wanted (sash positions along the axis across the dock: y for the top and
/// bottom docks, x for the left and right ones); now is where it lies, and
/// centreExtent the centre window's height or width there. The sash stops
/// where the centre would get less than least; a centre that has less
/// already is not squeezed further, and the sash may always move to give it
/// more.
int SashPositionKeepingCentre(DockSide side, int now, int wanted, int centreExtent, int least);

} // namespace toroxa
