// The lines of a design's results on a copy of the shipped catalogue, once
// per design (the winding proposal, then the final design on its windings,
// as steps 4 and 5 make it): the gap against the range the gap model is
// checked over, an output's volts where its turns put it off the one asked;
// and a gap against its bound in figures that tell them apart.

#include "engine/tests/ShippedCatalogueFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

constexpr const char* kBeyondTheCheckedGaps = " lies beyond the gaps up to ";

using ResultLines = ShippedCatalogue;

// The 90 V → 24 V 1.5 A + 12 V 0.5 A + 5 V 0.5 A flyback of bench/design_table
// at 132 kHz, D 45 %, 95 %, on TDK's PQ in N97: Propose Part takes PQ 32/30
// (window height 21.3 mm) and the set 38:10:5:2 a gap of 3.33 mm, beyond the
// 10.3 % of the window (2.2 mm) the gap model is checked to against TDK's
// ETD 34/17/11 table, within a quarter of it (5.33 mm). The line says so
// once: the winding proposal leaves it to the final design on its windings.
// Before, both wrote it.
TEST_F(ResultLines, AFlybacksGapBeyondTheCheckedRangeIsNamedOncePerDesign)
{
    auto specs = DefaultPathFlyback(90, {{24, 1.5}, {12, 0.5}, {5, 0.5}}, 132e3, 0.45, 0.95,
                                    BMaxOf(*m_lookup, "TDK", "N97"));
    CTransformerManufactureReport proposal;
    CCore part;
    ASSERT_EQ(Design(FLYBACK_TRANSFORMER, specs, "TDK", "PQ", "N97", proposal, false, &part), 0U)
        << AllLines();
    ASSERT_EQ(part.geometry.GetManufacturerPartNumber(), "PQ 32/30");
    const double window = part.geometry.GetWindowHeight();
    EXPECT_GT(proposal.getGap(), 2.50 / 24.2 * window);
    EXPECT_LT(proposal.getGap(), window / 4.0);
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
    CTransformerManufactureReport final;
    ASSERT_EQ(Final(engine, specs, proposal, part, inputs, final), 0U) << AllLines();
    EXPECT_NEAR(final.getGap(), proposal.getGap(), 1e-6);
    EXPECT_EQ(Count(kBeyondTheCheckedGaps), 1U) << AllLines();
    char named[48];
    std::snprintf(named, sizeof named, "Gap %.3g mm on PQ 32/30", final.getGap());
    EXPECT_TRUE(HasLine(named)) << AllLines();
}

// A 4.7 mH choke for 0.5 A DC (0.1 A ripple) at 50 kHz with a gap of 3 mm
// typed on Ferroxcube's ETD 34/17/11 in 3C94 picked by hand (window height
// 24.2 mm): 3 mm lies beyond the 2.50 mm of TDK's ETD 34/17/11 table the gap
// model is checked to, within a quarter of the window (6.05 mm). One line
// says so over the winding proposal and the final design; before, two.
TEST_F(ResultLines, ATypedGapBeyondTheCheckedRangeIsNamedOncePerDesign)
{
    auto specs = InductorSpecs(4.7e-3, 0.5, 0.1, 50e3);
    specs.setMaxB(0.0);
    specs.setOperatingFluxDensity(0.0);
    specs.setfringingCoeff(0.0);
    specs.setACFluxDensity(0.0);
    specs.setGap(3.0);
    const CCore part = PartOf("Ferroxcube", "ETD", "3C94", "ETD 34/17/11");
    ASSERT_NEAR(part.geometry.GetWindowHeight(), 24.2, 0.05);
    auto inputs = InductorWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CInductorEngine engine(DC_INDUCTOR, m_lookup.get());
    InductorManufactureReport proposal;
    ASSERT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, part, proposal); }), 0U) << AllLines();
    EXPECT_EQ(proposal.getGap(), 3.0);
    InductorManufactureReport final;
    ASSERT_EQ(Final(engine, specs, proposal, part, inputs, final), 0U) << AllLines();
    EXPECT_EQ(Count("Gap 3 mm on ETD 34/17/11" + std::string(kBeyondTheCheckedGaps)), 1U) << AllLines();
    EXPECT_EQ(Count(kBeyondTheCheckedGaps), 1U) << AllLines();
}

// EP 20 (TDK, N87; window height 14.3 mm, so a quarter of it is 3.575 mm):
// the flyback 5 V → 3.3 V 0.5 A + 1.8 V 0.139 A (1.9 W) at 200 kHz, D 46 %,
// 85 %, takes the set 12:7:4 and a gap of 3.5802 mm, just beyond the bound.
// Its line sets the gap against the bound in digits that show the gap the
// longer, and asks for a window rounded up from 4 × 3.5802 = 14.32 mm, taller
// than EP 20's own. Before: "a gap of 3.58 mm … longer than the 3.58 mm"
// and "a window at least 14.3 mm high".
TEST_F(ResultLines, AGapJustBeyondTheBoundIsPrintedLongerThanIt)
{
    auto specs = DefaultPathFlyback(5.0, {{3.3, 0.5}, {1.8, 0.139}}, 200e3, 0.46, 0.85,
                                    BMaxOf(*m_lookup, "TDK", "N87"));
    const CCore part = PartOf("TDK", "EP", "N87", "EP 20");
    const double window = part.geometry.GetWindowHeight();
    ASSERT_NEAR(window, 14.3, 1e-9);
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
    CTransformerManufactureReport report;
    EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, part, report); }), 50U) << AllLines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l)
                                   { return l.find("Outputs S0 3.3 V, S1 1.8 V: ") != std::string::npos; });
    ASSERT_NE(line, lines.end()) << AllLines();
    const std::size_t at = line->find("need a gap of ");
    ASSERT_NE(at, std::string::npos) << *line;
    char gap[16] = {}, bound[16] = {}, shown[16] = {};
    ASSERT_EQ(std::sscanf(line->c_str() + at,
                          "need a gap of %15s mm for the %*s µH of discontinuous conduction, longer than the "
                          "%15s mm, a quarter of the %15s mm window height of EP 20",
                          gap, bound, shown),
              3)
        << *line;
    // Just beyond the bound: at three digits both read 3.58.
    EXPECT_GT(std::atof(gap), window / 4.0) << *line;
    EXPECT_LT(std::atof(gap), window / 4.0 + 0.01) << *line;
    EXPECT_GT(std::atof(gap), std::atof(bound)) << *line;
    EXPECT_NEAR(std::atof(bound), window / 4.0, 0.0005) << *line;
    double asked = 0.0;
    const std::size_t remedy = line->find("a core whose window is at least ");
    ASSERT_NE(remedy, std::string::npos) << *line;
    ASSERT_EQ(std::sscanf(line->c_str() + remedy, "a core whose window is at least %lf mm high", &asked), 1);
    EXPECT_GE(asked, 4.0 * std::atof(gap)) << *line;
    EXPECT_GT(asked, std::atof(shown)) << *line;
}

// The flyback 100 V → 12 V 3 A + 5 V 1 A at 65 kHz, D 42 %, 95 %, on
// Ferroxcube's ETD 29/16/10 in 3C94 picked by hand winds 37:5:2. Its
// secondaries share one volts per turn and the flyback models an ideal
// rectifier (no diode drop), so with S0 regulated at 12 V the 5 V output
// gives 12 V × 2/5 = 4.8 V, −4.0 %: within the 5 % the design allows, and no
// figure of the results gives it. One line names the 4.8 V; the 12 V output,
// regulated, has none. Before, no line did.
TEST_F(ResultLines, AnOutputItsTurnsPutOffTheOneAskedIsNamedWithItsVolts)
{
    auto specs =
        DefaultPathFlyback(100, {{12, 3}, {5, 1}}, 65e3, 0.42, 0.95, BMaxOf(*m_lookup, "Ferroxcube", "3C94"));
    const CCore part = PartOf("Ferroxcube", "ETD", "3C94", "ETD 29/16/10");
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
    CTransformerManufactureReport proposal;
    ASSERT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, part, proposal); }), 0U) << AllLines();
    CTransformerManufactureReport final;
    ASSERT_EQ(Final(engine, specs, proposal, part, inputs, final), 0U) << AllLines();
    ASSERT_EQ(TurnsOf(final), "37:5:2");
    const double volts = 12.0 * 2 / 5;
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "INFO: Output S1: turns 37:5:2 give about %.4g V for 5 V asked (%+.1f %%", volts,
                  100.0 * (volts / 5.0 - 1.0));
    EXPECT_STREQ(expected, "INFO: Output S1: turns 37:5:2 give about 4.8 V for 5 V asked (-4.0 %");
    EXPECT_EQ(Count(expected), 1U) << AllLines();
    EXPECT_FALSE(HasLine("Output S0")) << AllLines();
}

} // namespace
} // namespace toroxa::test
