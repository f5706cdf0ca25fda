#include "app/core/PaneLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toroxa
{
namespace
{

// A pane as the docking manager saves it: state bit 0 set for a floating
// pane; dir 3 the bottom dock, 4 the left one.
std::string Pane(const std::string& name, unsigned state, int dir, int layer, int bestw, int besth,
                 int floatw, int floath)
{
    return "name=" + name + ";caption=" + name + ";state=" + std::to_string(state) +
           ";dir=" + std::to_string(dir) + ";layer=" + std::to_string(layer) +
           ";row=0;pos=0;prop=100000;bestw=" + std::to_string(bestw) + ";besth=" + std::to_string(besth) +
           ";minw=-1;minh=60;maxw=-1;maxh=-1;" + "floatx=100;floaty=100;floatw=" + std::to_string(floatw) +
           ";floath=" + std::to_string(floath) + "|";
}

constexpr unsigned kDocked = 2044;   // dockable on every side, floatable, movable, ...
constexpr unsigned kFloating = 2045; // the same, floating

const std::vector<SPaneLeast> kPanes = {{"OutputWindow", 240, 80}, {"StepsBar", 160, 120}};

TEST(PaneLayoutTest, ALayoutWithAPaneTooSmallToUseIsNotLoaded)
{
    const std::string client = Pane("Client", 0, 5, 0, -1, -1, -1, -1);
    const std::string steps = Pane("StepsBar", kDocked, 4, 0, 270, 200, -1, -1);
    struct SCase
    {
        const char* what;
        std::string layout;
        bool usable;
    };
    const SCase cases[] = {
        {"the built-in places",
         "layout2|" + client + Pane("OutputWindow", kDocked, 3, 1, -1, 150, -1, -1) + steps +
             "dock_size(5,0,0)=22|dock_size(3,1,0)=150|dock_size(4,0,0)=270|",
         true},
        // Floated by dragging its caption with no best width: 8 x 174.
        {"the output window floated at 8 x 174",
         "layout2|" + client + Pane("OutputWindow", kFloating, 3, 1, -1, 150, 8, 174) + steps +
             "dock_size(5,0,0)=22|dock_size(4,0,0)=270|",
         false},
        {"floated without a floating size or a best width",
         "layout2|" + client + Pane("OutputWindow", kFloating, 3, 1, -1, 150, -1, -1) + steps, false},
        {"floated at a usable size",
         "layout2|" + client + Pane("OutputWindow", kFloating, 3, 1, 800, 150, 800, 220) + steps, true},
        {"floated at the least size",
         "layout2|" + client + Pane("OutputWindow", kFloating, 3, 1, -1, 150, 240, 80) + steps, true},
        {"docked in a bottom dock 8 pixels high",
         "layout2|" + client + Pane("OutputWindow", kDocked, 3, 1, -1, 150, -1, -1) + steps +
             "dock_size(3,1,0)=8|dock_size(4,0,0)=270|",
         false},
        {"the steps bar docked 20 pixels wide",
         "layout2|" + client + Pane("OutputWindow", kDocked, 3, 1, -1, 150, -1, -1) + steps +
             "dock_size(3,1,0)=150|dock_size(4,0,0)=20|",
         false},
        {"nothing saved", "", true},
        {"another format", "layout1|name=OutputWindow;state=1;floatw=8;floath=8|", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SPaneLayoutCheck check = CheckPaneLayout(c.layout, kPanes);
        EXPECT_EQ(check.usable, c.usable) << check.reason;
        EXPECT_EQ(check.reason.empty(), c.usable);
        EXPECT_EQ(PaneLayoutToLoad(c.layout, kPanes), c.usable ? c.layout : std::string());
    }
}

TEST(PaneLayoutTest, TheReasonNamesThePaneAndItsSize)
{
    const std::string layout = "layout2|" + Pane("OutputWindow", kFloating, 3, 1, -1, 150, 8, 174);
    EXPECT_EQ(CheckPaneLayout(layout, kPanes).reason,
              "the floating pane OutputWindow is 8 x 174 pixels, below its least of 240 x 80");
}

// The output window's sash (bottom dock) on a 1600 x 1000 screen: the sash
// at y = 810 with a centre 724 pixels high above it (from y = 86), the
// centre to keep 120. Dragged up to y = 90 it stops at 810 - (724 - 120) =
// 206; the steps bar's sash (left dock) at x = 270 beside a centre 1326 wide
// stops at 270 + (1326 - 240) = 1356.
TEST(PaneLayoutTest, ADraggedSashLeavesTheCentreItsRoom)
{
    struct SCase
    {
        const char* what;
        DockSide side;
        int now, wanted, centre, least, expected;
    };
    const SCase cases[] = {
        {"bottom dock dragged to the top", DockSide::Bottom, 810, 90, 724, 120, 206},
        {"bottom dock dragged a little", DockSide::Bottom, 810, 500, 724, 120, 500},
        {"bottom dock dragged down, the centre grows", DockSide::Bottom, 810, 900, 724, 120, 900},
        {"a centre below its least is not squeezed", DockSide::Bottom, 810, 700, 100, 120, 810},
        {"but may grow", DockSide::Bottom, 810, 850, 100, 120, 850},
        {"left dock dragged across", DockSide::Left, 270, 1590, 1326, 240, 1356},
        {"top dock dragged down", DockSide::Top, 120, 990, 700, 120, 700},
        {"right dock dragged across", DockSide::Right, 1300, 10, 1000, 240, 540},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SashPositionKeepingCentre(c.side, c.now, c.wanted, c.centre, c.least), c.expected);
    }
}

} // namespace
} // namespace toroxa
