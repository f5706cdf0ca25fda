// The lines of a design's results on a copy of the shipped catalogue, once
// per design (the winding proposal, then the final design on its windings,
// as steps 4 and 5 make it): the gap against the range the gap model is
// checked over, an output's volts where its turns put it off the one asked;
// and a gap against its bound in figures that tell them apart.

#include "engine/tests/ShippedCatalogueFixture.h"

#include <gtest/gtest.h>

#include <cmath>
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
// figure of the results gives it. One line names the 4.8 V and says they come
// before the rectifiers' drops (with 0.4 to 0.8 V on each, the output lies at
// (12 + Vf)·2/5 − Vf, 4.32 to 4.56 V); the 12 V output, regulated, has none.
// Before, no line did, and then one that gave the 4.8 V as the output.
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
    std::snprintf(
        expected, sizeof expected,
        "INFO: Output S1: turns 37:5:2 give about %.4g V before the rectifiers' drops for 5 V asked "
        "(%+.1f %%",
        volts, 100.0 * (volts / 5.0 - 1.0));
    EXPECT_STREQ(expected,
                 "INFO: Output S1: turns 37:5:2 give about 4.8 V before the rectifiers' drops for 5 V "
                 "asked (-4.0 %");
    EXPECT_EQ(Count(expected), 1U) << AllLines();
    EXPECT_FALSE(HasLine("Output S0")) << AllLines();
}

// An output of a power transformer as its final design's results give it:
// Vp·Ns/Np open circuit, and at full load less the drops of the RMS currents
// the records give in the resistances they give (the DC resistances at the
// operating temperature), the primary's referred, Vp·Ns/Np − (Ip·Rp·Ns/Np +
// Is·Rs); a pulse's output is the flat top, carried during the share 2D of the
// period (D per switch), whose drops are 1/√(2D) times those of the RMS
// currents.
struct SOutputVolts
{
    double openCircuit = 0.0;
    double fullLoad = 0.0;
};

SOutputVolts OutputVoltsOf(const CPowerTransformerDesignSpecs& specs, const CManufactureReport& report,
                           std::size_t output)
{
    const CWindingParameter& p = Records(report)[0];
    const CWindingParameter& s = Records(report)[output + 1];
    const double ratio = static_cast<double>(s.getTurns()) / p.getTurns();
    const double form =
        specs.getWaveformType() == PULSE_WAVEFORM ? 1.0 / std::sqrt(2.0 * specs.getDutyCycle()) : 1.0;
    SOutputVolts v;
    v.openCircuit = specs.getPrimaryVoltage() * ratio;
    v.fullLoad = v.openCircuit -
                 form * (p.getDCCurremt() * p.getResistance() * ratio + s.getDCCurremt() * s.getResistance());
    return v;
}

// Power transformers on the wizard's default path, Propose Part then the
// final design on the winding proposal, laminations and ferrites with one to
// three secondaries. Each output whose full-load volts by the report's own
// windings (OutputVoltsOf) lie more than 1 % off the one asked gets one line
// of the final design with those figures and the verdict against the
// regulation asked; no other output gets one, and the winding proposal
// writes none. Before, the line took the full load from the turn search's
// estimate (ρ(90 °C)·MLT·J per turn at the current density asked) and came
// from the electrical design of every candidate:
// - 120 V → 2 × 9 V 1.5 A at 60 Hz on EI 78/39, 418:34:34: by its windings
//   S0 gives 120·34/418 − 0.350436 A·11.9284 Ω·34/418 − 1.5 A·0.267376 Ω =
//   9.761 − 0.340 − 0.401 = 9.020 V, +0.2 %, and S1 +0.1 %: no line. Before,
//   "about 8.739 V at full load for 9 V asked (-2.9 %…)".
// - 230 V → 5 V 10 VA at 50 Hz on EI 54/27, 1836:48: 6.013 V open circuit,
//   6.013 − 0.0690624 A·200.88 Ω·48/1836 − 2 A·0.247459 Ω = 5.155 V, +3.1 %.
//   Before, no line (the estimate put it within 1 %).
// On the ferrites the copper drops a few tens of millivolts and the outputs
// lie about where their turns put them; 230 V → 24 V + 12 V + 5 V on
// ETD 29/16/10 gives S0 and S1 5.03 % above the ones asked by their
// windings, beyond the 5 % regulation asked, which their line says.
TEST_F(ResultLines, APowerOutputIsNamedWithTheVoltsOfItsLaidWindings)
{
    const double m400 = BMaxOf(*m_lookup, "Laminations", "M400-50A");
    const double n87 = BMaxOf(*m_lookup, "TDK", "N87");
    const double c94 = BMaxOf(*m_lookup, "Ferroxcube", "3C94");
    const auto pulse = [](CPowerTransformerDesignSpecs specs, double duty)
    {
        specs.setWaveformType(PULSE_WAVEFORM);
        specs.setDutyCycle(duty);
        return specs;
    };
    // The parts Propose Part chooses among.
    struct SParts
    {
        const char* vendor;
        const char* family;
        const char* material;
    };
    const SParts laminations{"Laminations", "EI", "M400-50A"};
    const SParts tdk{"TDK", "ETD", "N87"};
    const SParts ferroxcube{"Ferroxcube", "ETD", "3C94"};
    struct SCase
    {
        const char* what;
        SParts parts;
        const char* part;    ///< the part Propose Part takes
        const char* turns;   ///< the turns the design winds
        const char* percent; ///< each output at full load by its windings against the one asked, %
        CPowerTransformerDesignSpecs specs;
    };
    const SCase cases[] = {
        {"120 V to 2 x 9 V, 60 Hz", laminations, "EI 78/39", "418:34:34", "+0.2 +0.1",
         DefaultPathPower(120, {{9, 1.5}, {9, 1.5}}, 60, 0.82, 10, m400)},
        {"230 V to 5 V 10 VA, 50 Hz", laminations, "EI 54/27", "1836:48", "+3.1",
         DefaultPathPower(230, {{5, 2}}, 50, 0.75, 20, m400)},
        {"230 V to 6.3 V 2 A at 2.9 A/mm², 50 Hz", laminations, "EI 60/30", "1487:46", "+3.2",
         DefaultPathPower(230, {{6.3, 2}}, 50, 0.8, 12, m400, 2.9)},
        {"230 V to 5 V 3 A + 12 V 1 A + 6.3 V 1 A at 3.6 A/mm², 50 Hz", laminations, "EI 78/39",
         "880:21:51:27", "+1.5 +2.2 +3.0",
         DefaultPathPower(230, {{5, 3}, {12, 1}, {6.3, 1}}, 50, 0.8, 10, m400, 3.6)},
        {"230 V to 24 V 2 A, 100 kHz", tdk, "ETD 29/16/10", "46:5", "+4.0",
         DefaultPathPower(230, {{24, 2}}, 100e3, 0.9, 5, n87, 5)},
        {"230 V to 15 V + 15 V, 25 kHz", tdk, "ETD 29/16/10", "95:6:6", "-3.4 -3.5",
         DefaultPathPower(230, {{15, 1}, {15, 1}}, 25e3, 0.95, 5, n87)},
        {"230 V to 24 V + 12 V + 5 V, 50 kHz", tdk, "ETD 29/16/10", "91:10:5:2", "+5.0 +5.0 +0.8",
         DefaultPathPower(230, {{24, 1}, {12, 1}, {5, 1}}, 50e3, 0.95, 5, n87)},
        {"pulse 48 V to 12 V 2 A + 5 V 2 A, 100 kHz, 40 %", ferroxcube, "ETD 29/16/10", "19:5:2", "+5.0 +0.8",
         pulse(DefaultPathPower(48, {{12, 2}, {5, 2}}, 100e3, 0.95, 5, c94), 0.4)},
        {"pulse 100 V to 15 V + 15 V + 5 V, 50 kHz, 40 %", tdk, "ETD 29/16/10", "21:3:3:1", "-4.9 -4.9 -4.9",
         pulse(DefaultPathPower(100, {{15, 2}, {15, 2}, {5, 1}}, 50e3, 0.9, 5, n87), 0.4)},
    };
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        lines.clear();
        auto specs = c.specs;
        CTransformerManufactureReport proposal;
        CCore part;
        ASSERT_EQ(Design(POWER_TRANSFORMER, specs, c.parts.vendor, c.parts.family, c.parts.material, proposal,
                         false, &part),
                  0U)
            << AllLines();
        ASSERT_EQ(part.geometry.GetManufacturerPartNumber(), c.part);
        EXPECT_FALSE(HasLine("Output S")) << AllLines();
        CTransformerEngine engine(POWER_TRANSFORMER, m_lookup.get());
        CTransformerManufactureReport final;
        ASSERT_EQ(Final(engine, specs, proposal, part, inputs, final), 0U) << AllLines();
        ASSERT_EQ(TurnsOf(final), c.turns);
        const auto volts = specs.getSecondaryVoltages();
        std::string percent;
        const std::string np = std::to_string(Records(final)[0].getTurns());
        for (std::size_t k = 0; k < volts.size(); ++k)
        {
            const SOutputVolts v = OutputVoltsOf(specs, final, k);
            const double miss = v.fullLoad / volts[k] - 1.0;
            char figure[16];
            std::snprintf(figure, sizeof figure, "%s%+.1f", k == 0 ? "" : " ", 100.0 * miss);
            percent += figure;
            const std::string name = "Output S" + std::to_string(k) + ":";
            if (std::abs(miss) <= 0.01)
            {
                EXPECT_FALSE(HasLine(name)) << AllLines();
                continue;
            }
            const bool within = std::abs(miss) <= specs.getRegulation() / 100.0;
            char expected[256];
            std::snprintf(expected, sizeof expected,
                          "INFO: %s turns %s:%u give %.4g V open circuit, about %.4g V at full load for %g V "
                          "asked (%+.1f %%, %s%g %%).",
                          name.c_str(), np.c_str(), Records(final)[k + 1].getTurns(), v.openCircuit,
                          v.fullLoad, volts[k], 100.0 * miss,
                          within ? "within the regulation of " : "regulation asked ", specs.getRegulation());
            EXPECT_EQ(Count(expected), 1U) << expected << "\n" << AllLines();
            EXPECT_EQ(Count(name), 1U) << AllLines();
        }
        EXPECT_EQ(percent, c.percent);
    }
}

// The 120 V → 2 × 9 V transformer of the table with S0 wound 418:30 where
// the design wound 34, as a copy whose turns the user typed: 120·30/418 =
// 8.612 V open circuit lies 11 % short by the turn search's estimate and by
// the windings alike, beyond the 10 % regulation asked. The search's warning
// names S0 with the remedy (design error 50) and no info line names it a
// second time with other figures; S1, within 1 %, has no line either.
TEST_F(ResultLines, AnOutputTheTurnSearchWarnsOfKeepsThatLineAlone)
{
    auto specs = DefaultPathPower(120, {{9, 1.5}, {9, 1.5}}, 60, 0.82, 10,
                                  BMaxOf(*m_lookup, "Laminations", "M400-50A"));
    CTransformerManufactureReport proposal;
    CCore part;
    ASSERT_EQ(Design(POWER_TRANSFORMER, specs, "Laminations", "EI", "M400-50A", proposal, false, &part), 0U)
        << AllLines();
    ASSERT_EQ(TurnsOf(proposal), "418:34:34");
    (*proposal.getWindingDetails())[1].setTurns(30);
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CTransformerEngine engine(POWER_TRANSFORMER, m_lookup.get());
    CTransformerManufactureReport final;
    lines.clear();
    EXPECT_EQ(Final(engine, specs, proposal, part, inputs, final), 50U) << AllLines();
    ASSERT_EQ(TurnsOf(final), "418:30:34");
    EXPECT_EQ(Count("WARNING: Output S0: turns 418:30 give 8.612 V open circuit"), 1U) << AllLines();
    EXPECT_EQ(Count("Output S0"), 1U) << AllLines();
    EXPECT_FALSE(HasLine("Output S1")) << AllLines();
}

} // namespace
} // namespace toroxa::test
