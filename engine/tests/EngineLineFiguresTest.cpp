// Figures as the engines' lines print them (engine/LineFigures.h), against
// the figures worked out by hand.

#include "engine/LineFigures.h"

#include <gtest/gtest.h>

namespace
{

using namespace toroxa::engine;

TEST(LineFigures, NoFigureTakesAnExponent)
{
    struct SCase
    {
        double value;
        int digits;
        const char* unit;
        const char* significant; ///< Significant(value, digits)
        const char* engineering; ///< Engineering(value, digits, unit)
    };
    const SCase cases[] = {
        {8.46e-5, 3, "H", "0.0000846", "84.6 µH"},  // "%g": 8.46e-05
        {0.68301, 5, "H", "0.68301", "683.01 mH"},  // the results grid: 683.01m
        {5.89e-6, 3, "T", "0.00000589", "5.89 µT"}, // "%g": 5.89e-06
        {123456.0, 4, "W", "123500", "123.5 kW"},   // "%g": 1.235e+05
        {999.9996e-6, 4, "H", "0.001", "1 mH"},     // rounded before the scale: not 1000 µH
        {47e-9, 3, "F", "0.000000047", "47 nF"},    // "%g": 4.7e-08
        {230.0, 4, "V", "230", "230 V"},            // no scale
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.significant);
        EXPECT_EQ(Significant(c.value, c.digits), c.significant);
        EXPECT_EQ(Engineering(c.value, c.digits, c.unit), c.engineering);
    }
    // A figure in its usual range keeps its plain form; one "%g" would write with an exponent does not.
    EXPECT_EQ(InUnit(0.2, 3, "T"), "0.2 T");
    EXPECT_EQ(InUnit(5.89e-6, 3, "T"), "5.89 µT");
}

TEST(LineFigures, FiguresSetAgainstEachOtherShowWhichIsLarger)
{
    // EP 20: a gap of 3.5802 mm against the bound of 14.3 mm / 4 = 3.575 mm reads 3.58 twice at
    // three digits; at four, 3.580 against 3.575. Figures apart at three digits keep three.
    using SPair = std::pair<std::string, std::string>;
    EXPECT_EQ(DistinctFigures(3.5802, 3.575, 3), SPair("3.580", "3.575"));
    EXPECT_EQ(DistinctFigures(3.33, 2.2, 3), SPair("3.33", "2.2"));
    EXPECT_EQ(DistinctFigures(2.5, 2.5, 3), SPair("2.5", "2.5"));
    // A window asked for: 3.5802 mm × 4 = 14.32 mm rounds up to 14.4 mm, taller than the 14.3 mm
    // EP 20 has; 14.36 mm above a 14.35 mm window: 14.4; 14.401 mm above a window of 14.4 mm: 14.5.
    EXPECT_EQ(RoundedUpAbove(14.3208, 14.3, 3), "14.4");
    EXPECT_EQ(RoundedUpAbove(14.36, 14.35, 3), "14.4");
    EXPECT_EQ(RoundedUpAbove(14.401, 14.4, 3), "14.5");
    EXPECT_EQ(RoundedUpAbove(340.0, 42.0, 3), "340");
}

} // namespace
