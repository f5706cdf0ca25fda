#include "results/grid/PrintLayout.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

// A page keeps the page setup's margins; a side the setup leaves at zero
// (File > Print with no page set up) keeps 10 mm, so the report's table no
// longer touches the paper's edges.
TEST(PrintLayout, PagesKeepTheSetupsMarginsOrTenMillimetres)
{
    EXPECT_EQ(PrintMargins({}), (SPrintMarginsMm{10, 10, 10, 10}));
    EXPECT_EQ(PrintMargins({15, 20, 0, 25}), (SPrintMarginsMm{15, 20, 10, 25}));
    EXPECT_EQ(PrintMargins({-3, 12, 12, 12}), (SPrintMarginsMm{10, 12, 12, 12}));
}

// A model line wider than the page breaks at a blank, never inside a
// number: cut by the count of characters, "AREA = 0.765082" printed as
// "AREA = 0.76" and "5082".
TEST(PrintLayout, ModelLinesBreakAtBlanksNeverInsideANumber)
{
    const struct
    {
        std::vector<std::string> lines;
        std::size_t width;
        std::vector<std::string> printed;
    } cases[] = {
        // The broken-off parts are indented by two blanks within the width.
        {{"* core AREA = 0.765082 cm2"}, 11, {"* core AREA", "  =", "  0.765082", "  cm2"}},
        {{"short", ""}, 11, {"short", ""}},
        // One word wider than the page: cut before the number, and inside
        // it only where the number alone is wider than the page.
        {{"AREA=0.765082"}, 10, {"AREA=", "0.765082"}},
        {{"12345678901234"}, 10, {"1234567890", "1234"}},
        {{"µ=0.765082"}, 4, {"µ=", "0.76", "5082"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines.front());
        EXPECT_EQ(PrintedLines(c.lines, c.width), c.printed);
    }
}

} // namespace
} // namespace toroxa
