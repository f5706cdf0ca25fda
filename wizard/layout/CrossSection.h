#pragma once
// The cross-section picture of one designed component, computed without
// widgets: the core, window, bobbin and build-up rectangles, every turn,
// insulation line and separation line, and the tip rectangles in device
// coordinates. The view only paints what this returns.

#include "wizard/layout/LayoutRoutines.h"

#include <string>
#include <vector>

namespace toroxa
{
class CMagComponent;
class CManufactureReport;
} // namespace toroxa

namespace toroxa::layout
{

enum class PictureKind
{
    None,   // nothing to draw: a white surface
    ECore,  // E-core window, micrometres, y up
    Toroid, // toroid, tenths of a millimetre, y down
};

/// One winding as drawn, in drawing order.
struct SWindingDrawInfo
{
    std::string name;      // "P0", "S0", "S1", ...
    int diameter = 0;      // µm (E-core) or tenths of a mm (toroid)
    int turns = 0;
    double insulation = 0; // inter-layer insulation, µm
    int turnsPerLayer = 0;
    int layers = 1;
    int sections = 1;
    WIRE wireType = SINGLE_WIRE;
    int foilWidth = 0;     // a foil's width, µm (0: the build-up area's, less the end insulation)
    int colour = 0;        // the winding's place in the component (its colour): the sections
                           // of an interleaved winding share it
    bool drawn = false;    // false: zero diameter or turns per layer, left out
};

/// A straight line with its pen.
struct SLine
{
    enum Kind
    {
        PrimaryInsulation,
        Insulation,
        Separation, // between primary and secondary
        Gap,        // between two other windings
    };
    SPoint from;
    SPoint to;
    int width = 0;
    Kind kind = Insulation;
    int winding = -1;
};

struct STip
{
    SRect rect; // device coordinates, top above bottom
    std::string text;
};

/// Logical to device mapping of the E-core picture (isotropic, origin at
/// the client centre, y up) or of the toroid picture (scale only).
struct SMapping
{
    double scale = 1.0;
    int originX = 0;
    int originY = 0;
    bool yUp = true;
    SPoint ToDevice(SPoint p) const;
    SRect ToDevice(const SRect& r) const; // normalised: top < bottom
};

/// Device pixels a toroid's drawing keeps clear of each edge of the client
/// area, so that its outline is drawn whole.
inline constexpr int kDrawingMargin = 8;

/// The isotropic mapping that shows a drawing of the given logical extent
/// whole, its centre on the client area's centre, at least `margin` device
/// pixels clear of every edge (less on a client area too small for it):
/// the scale is the smaller of the client's width and height, less the
/// margins, over the drawing's.
SMapping FitToClient(const SRect& extent, bool yUp, int clientWidth, int clientHeight, int margin);

struct SCrossSection
{
    PictureKind kind = PictureKind::None;
    bool inductor = false;
    SMapping mapping;
    // E-core rectangles, logical units.
    SRect core;
    SRect area;    // the core window
    SRect bobbin;
    SRect buildUp; // where the windings lie
    std::vector<SWindingDrawInfo> windings; // drawing order: each section of an interleaved layout
    int primaryIndex = -1;                  // drawing position of "P0" (its first section)
    std::vector<SLine> lines;
    std::vector<SWindingRect> foilStrips; // a foil winding's copper, one strip a turn
    CLayoutRoutines shapes;
    std::vector<STip> tips; // hit-test order
};

/// Builds the picture for a client area of the given size. A missing
/// component or report, or a core without a window, gives PictureKind::None.
/// Debug lines about the dimensions go to `debug`.
SCrossSection BuildCrossSection(const CMagComponent* component, const CManufactureReport* report, bool inductorKind,
                                int clientWidth, int clientHeight, const CLayoutRoutines::DebugSink& debug = {});

/// X without the part Y covers, when that leaves a rectangle; X otherwise
/// (device coordinates, top < bottom).
SRect SubtractRect(const SRect& x, const SRect& y);

/// The tip under (x, y): the first whose rectangle holds the point strictly;
/// -1 for none.
int HitTip(const std::vector<STip>& tips, int x, int y);

} // namespace toroxa::layout
