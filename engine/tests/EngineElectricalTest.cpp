// The electrical winding calculation: turns, voltages, currents,
// inductances, gap and flux densities, checked against hand calculations
// from the handbook's formulas (McLyman, Transformer and Inductor Design
// Handbook, 4th ed.: Faraday's law ch. 7/14, the flyback ch. 13, the gapped
// inductor with fringing ch. 8).

#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/InductorEngine.h"
#include "engine/TransformerEngine.h"
#include "engine/tests/EngineFixture.h"
#include "model/DesignKinds.h"
#include "physics/PowderRollOff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::test
{
namespace
{

constexpr double kMu0 = 4e-7 * std::numbers::pi;

CTransformerManufactureReport Electrical(TRANSFORMER type, const CTransformerDesignSpecs& specs,
                                         const CCore& core)
{
    CTransformerEngine engine(type, &FixtureCatalogue());
    CTransformerManufactureReport report;
    engine.calculateElectricalWindingForTransformer(specs, core, report);
    return report;
}

InductorManufactureReport Electrical(const CInductorDesignSpecs& specs, const CCore& core)
{
    CInductorEngine engine(DC_INDUCTOR, &FixtureCatalogue());
    InductorManufactureReport report;
    engine.calculateElectricalWinding(specs, core, report);
    return report;
}

// The electrical design with given turns (0: the engine's), as a redesign hands them over.
engine::SElectricalDesign WithTurns(const CTransformerDesignSpecs& specs, TRANSFORMER type, const CCore& core,
                                    std::vector<int> turns)
{
    engine::SElectricalRequest request = engine::TransformerRequest(specs, type);
    request.givenTurns = std::move(turns);
    engine::CDesignOutcome outcome{StatusCallback()};
    const engine::SCoreModel model = engine::MagneticModel(core, 1, &FixtureCatalogue(), outcome);
    return engine::DesignElectrical(request, model, outcome);
}

bool HasWarning(const engine::SElectricalDesign& d, const std::string& start)
{
    return std::any_of(d.warnings.begin(), d.warnings.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

std::vector<std::string> Names(const CManufactureReport& report)
{
    std::vector<std::string> names;
    for (const auto& r : Records(report))
    {
        names.push_back(r.getWindingName());
    }
    return names;
}

TEST(Electrical, PowerSineByFaradaysLaw)
{
    // E 42/21/15: Ae 178 mm². Np = 230/(4.44·50e3·0.1·178e-6) = 58.2 → at least 59. McLyman's
    // allowance (230·Ns/Np/1.05 for 24 V asked, 5 %) takes 61:7, the first pair within it; by
    // the windings' own drops (2 × 7.238 mV per turn at 4 A/mm², see
    // PowerTurnsJudgedOnTheirOwnWindingDrops) 61:7 gives 26.29 V (+9.5 %) and 59:6 23.30 V
    // (−2.9 %): 59:6, B̂ = 230/(4.44·50e3·59·178e-6) = 0.098651 T.
    const auto r = Electrical(POWER_TRANSFORMER, PowerSpecs(100, 230, 24, 50e3),
                              CatalogueCore(kTdk, kEE, kN87, "E 42/21/15"));
    EXPECT_EQ(r.getDesignStatus(), 0U);
    const auto& p = Records(r)[0];
    const auto& s = Records(r)[1];
    EXPECT_EQ(Names(r), (std::vector<std::string>{"P0", "S0"}));
    EXPECT_EQ(p.getTurns(), 59U);
    EXPECT_EQ(s.getTurns(), 6U);
    EXPECT_NEAR(r.getOperatingB(), 0.098651, 1e-6);
    EXPECT_NEAR(r.getMaxB(), 0.098651, 1e-6);
    EXPECT_NEAR(r.getACFluxDensity(), 0.098651, 1e-6);
    EXPECT_EQ(r.getGap(), 1e-9);
    EXPECT_EQ(r.getFringingFluxFactor(), 1.0);
    // Ip = Po/(η·Vp) = 0.48309 A RMS of load and Im = Vp/(2π·f·Lm) = 0.04145 A of magnetising
    // current (Lm = 17.659 mH) in quadrature: 0.48487 A RMS, peak √2 times; Is = 100/24 A.
    const double ip = std::hypot(100 / (0.9 * 230), 230 / (2 * std::numbers::pi * 50e3 * 5073e-9 * 59 * 59));
    EXPECT_NEAR(p.getDCCurremt(), ip, 1e-9);
    EXPECT_NEAR(p.getACCurrent(), std::sqrt(2.0) * ip, 1e-6);
    EXPECT_NEAR(s.getDCCurremt(), 100 / 24.0, 1e-9);
    EXPECT_NEAR(s.getWindingVoltage(), 230.0 * 6 / 59, 1e-9);
    // Lm = AL·N² = 5073 nH·59² = 17.659 mH.
    EXPECT_NEAR(p.getInductance(), 5073e-9 * 59 * 59, 1e-9);
    EXPECT_NEAR(s.getInductance(), 5073e-9 * 36, 1e-9);
    // Skin depth of copper at 40 °C and 50 kHz: ρ = 1.7241e-8·(1 + 0.00393·20).
    const double rho = 1.7241e-8 * (1 + 0.00393 * 20);
    EXPECT_NEAR(r.getSkinDepth(), std::sqrt(rho / (std::numbers::pi * 50e3 * kMu0)) * 1e3, 1e-9);
}

// Mean square of the pulse primary: the load's flat top Î during the share s of the period
// with the magnetising triangle (−Im … +Im) on it, the magnetising current Im alone between
// the pulses: s·(Î² + Im²/3) + (1 − s)·Im².
double PulsePrimaryRms(double flatTop, double magnetising, double share)
{
    return std::sqrt(share * (flatTop * flatTop + magnetising * magnetising / 3) +
                     (1 - share) * magnetising * magnetising);
}

TEST(Electrical, PowerPulseHoldsTheVoltSecondsOfEachPulse)
{
    // Duty cycle 0.4 per polarity: the voltage is applied for 0.8 of the period. PQ 26/25,
    // Ae 120 mm²: Np = V·(2D)/(4·f·B̂·Ae) = 48·0.8/(4·1e5·0.1·120e-6) = 8; the pair nearest
    // 12 V·1.05 is 8:2 (12.0 V; 9 turns give 2 as well, 10.7 V). Primary flat top
    // Po/(η·V·2D) = 1.7361 A with the magnetising triangle V·2D/(4·f·Lm) on it.
    auto specs = PowerSpecs(60, 48, 12, 100e3, PULSE_WAVEFORM, 0.4);
    const auto r = Electrical(POWER_TRANSFORMER, specs, CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25"));
    EXPECT_EQ(Records(r)[0].getTurns(), 8U);
    EXPECT_EQ(Records(r)[1].getTurns(), 2U);
    EXPECT_NEAR(r.getOperatingB(), 0.1, 1e-9);
    const double flatTop = 60 / (0.9 * 48 * 0.8);
    const double im = 48 * 0.8 / (4 * 1e5 * Records(r)[0].getInductance());
    EXPECT_NEAR(Records(r)[0].getACCurrent(), flatTop + im, 1e-9);
    EXPECT_NEAR(Records(r)[0].getDCCurremt(), PulsePrimaryRms(flatTop, im, 0.8), 1e-9);
    // The secondary's 5 A is the rectified output current: flat top 5/0.8, RMS 5/√0.8.
    EXPECT_NEAR(Records(r)[1].getACCurrent(), 5.0 / 0.8, 1e-9);
    EXPECT_NEAR(Records(r)[1].getDCCurremt(), 5.0 / std::sqrt(0.8), 1e-9);
}

TEST(Electrical, PowerSquareWaveByMcLymansWaveformFactorFour)
{
    // The default duty cycle, 50 % per polarity, is the square wave: Np = V·10⁴/(Kf·B·f·Ac)
    // with Kf = 4.0 (McLyman, 4th ed., ch. 7, push-pull design), for 24 V, 0.1 T, 100 kHz and
    // Ac = 0.6 cm²: 24·10⁴/(4·0.1·1e5·0.6) = 10 turns. The allowance (12 V and 5 %) takes 11:6
    // (13.09 V for 12.6 V), 13.04 V at full load by its own drops (+8.7 %); 10:5 gives 11.96 V
    // (see PowerTurnsJudgedOnTheirOwnWindingDrops). The primary's flat top is the square
    // wave's Po/(η·V), not √2 times it.
    CCore core = CatalogueCore(kTdk, kEE, kN87, "E 25/13/7");
    core.geometry.SetMinCrossSectionArea(60.0);
    auto specs = PowerSpecs(60, 24, 12, 100e3, PULSE_WAVEFORM, 0.5);
    specs.setOperatingFluxDensity(0.1);
    const auto r = Electrical(POWER_TRANSFORMER, specs, core);
    EXPECT_EQ(Records(r)[0].getTurns(), 10U);
    EXPECT_EQ(Records(r)[1].getTurns(), 5U);
    EXPECT_NEAR(r.getOperatingB(), 24 / (4 * 1e5 * 10 * 60e-6), 1e-9);
    const double im = 24 / (4 * 1e5 * Records(r)[0].getInductance());
    EXPECT_NEAR(Records(r)[0].getDCCurremt(), PulsePrimaryRms(60 / (0.9 * 24), im, 1.0), 1e-9);
    EXPECT_NEAR(Records(r)[1].getDCCurremt(), 5.0, 1e-9);

    // Each polarity can conduct for at most half the period.
    specs.setDutyCycle(0.6);
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport refused;
    EXPECT_EQ(Thrown([&] { engine.calculateElectricalWindingForTransformer(specs, core, refused); }), 50U);
}

TEST(Electrical, PowerTurnsJudgedOnTheirOwnWindingDrops)
{
    // McLyman's allowance, Ns = Np·(Vs/Vp)·(1 + α), gives the pair; its full-load output is judged
    // on the windings' own drops: a wire carrying its RMS current at J drops ρ·MLT·J per turn
    // (ρ at 40 + 50 °C = 1.7241e-8·(1 + 0.00393·70) = 2.19838e-8 Ω·m), the pulse's flat top 1/√D
    // of that, primary (referred) and secondary alike: Vout = Ns·(Vp/Np − 2·d). An output above
    // the one asked by more than α takes the pair nearest the output asked by those drops.
    // J = 4 A/mm². MLT of the turn at the middle of the window: E 25/13/7 2·(7.25 + 7.2) +
    // 2π·5.325/2 = 45.629 mm, d = 4.0124 mV; E 42/21/15 2·(11.95 + 14.95) + 2π·9.075/2 =
    // 82.310 mm, d = 7.2380 mV; PQ 26/25 (round post) π·(12.0 + 5.25) = 54.193 mm,
    // d = 4.7654 mV/√0.8 = 5.3279 mV.
    struct SCase
    {
        const char* what;
        double power, vin, vout, frequency;
        WAVEFORMTYPE waveform;
        double duty, regulation;
        std::string family;
        const char* part;
        double ae; ///< mm², 0: the part's own
        unsigned primary, secondary;
        double output; ///< V at full load, Ns·(Vp/Np − 2·d)
    };
    const SCase cases[] = {
        // 24 → 12 V, 5 A, square wave, 0.1 T on Ae 60 mm²: Np ≥ 24/(4·1e5·0.1·60e-6) = 10. The
        // allowance's nearest of 10…11 turns is 11:6 (13.09 V for 12.6 V); by the own drops
        // 6·(24/11 − 0.0080248) = 13.043 V, +8.7 %. 10:5 gives 5·(2.4 − 0.0080248) = 11.960 V
        // (−0.3 %), 11 turns 6 again: 10:5.
        {"pulse, the allowance's pair high", 60, 24, 12, 100e3, PULSE_WAVEFORM, 0.5, 5, kEE, "E 25/13/7", 60,
         10, 5, 11.960},
        // 230 → 24 V, 100 W sine, 50 kHz, 0.1 T on E 42/21/15 (Ae 178 mm²): Np ≥ 58.2 → 59; the
        // allowance's first pair within 5 % is 61:7, by the own drops 7·(230/61 − 0.014476) =
        // 26.292 V (+9.5 %); on 59 turns 24/(3.898305 − 0.014476) = 6.18 → 6: 23.303 V (−2.9 %).
        {"sine, the allowance's pair high", 100, 230, 24, 50e3, SINE_WAVEFORM, 0.5, 5, kEE, "E 42/21/15", 0,
         59, 6, 23.303},
        // 48 → 12 V pulse at 0.4 per polarity (0.8 of the period) on PQ 26/25 (Ae 120 mm²): Np =
        // 48·0.8/(4·1e5·0.1·120e-6) = 8; 8:2 gives 12.0 V open circuit, 2·(6 − 0.010656) =
        // 11.979 V by its own drops (−0.2 %): the allowance's pair stands.
        {"pulse, the allowance's pair within", 60, 48, 12, 100e3, PULSE_WAVEFORM, 0.4, 5, kPQ, "PQ 26/25", 0,
         8, 2, 11.979},
        // 24 → 12 V sine at 5 kHz, regulation 1 %, E 42/21/15: Np ≥ 24/(4.44·5e3·0.1·178e-6) =
        // 60.7 → 61, 0.393443 V per turn; the allowance's 12.12 V takes 31 turns (12.197 V,
        // +0.6 %); by its own drops 31·(0.393443 − 0.014476) = 11.748 V, 2.1 % short: drops
        // above the regulation asked are the regulation's to judge (its copper), and more
        // secondary turns would not lower them: the pair stands.
        {"sine, drops above the regulation", 100, 24, 12, 5e3, SINE_WAVEFORM, 0.5, 1, kEE, "E 42/21/15", 0,
         61, 31, 11.748},
    };
    const double rho = 1.7241e-8 * (1 + 0.00393 * 70);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCore core = CatalogueCore(kTdk, c.family, kN87, c.part);
        if (c.ae > 0.0)
        {
            core.geometry.SetMinCrossSectionArea(c.ae);
        }
        auto specs = PowerSpecs(c.power, c.vin, c.vout, c.frequency, c.waveform, c.duty);
        specs.setRegulation(c.regulation);
        const auto r = Electrical(POWER_TRANSFORMER, specs, core);
        EXPECT_EQ(r.getDesignStatus(), 0U);
        const unsigned np = Records(r)[0].getTurns();
        const unsigned ns = Records(r)[1].getTurns();
        EXPECT_EQ(np, c.primary);
        EXPECT_EQ(ns, c.secondary);
        // The expected output from the turns found, with the drops of the comment's MLT.
        const double mlt =
            c.family == kPQ ? std::numbers::pi * (core.geometry.GetCoreLx() + core.geometry.GetWindowWidth())
                            : 2 * (core.geometry.GetCoreLx() + core.geometry.GetCoreLy()) +
                                  std::numbers::pi * core.geometry.GetWindowWidth();
        const double form = c.waveform == PULSE_WAVEFORM ? 1 / std::sqrt(2 * c.duty) : 1.0;
        const double drop = rho * mlt * 1e-3 * 4e6 * form;
        EXPECT_NEAR(ns * (c.vin / np - 2 * drop), c.output, 5e-4);
    }
}

TEST(Electrical, PulseOutputsThatMissByMoreThanTheRegulationAreWarned)
{
    // 5:3 on 24 V gives 14.4 V open circuit, by the windings' own drops (2 × 4.0124 mV per turn,
    // see PowerTurnsJudgedOnTheirOwnWindingDrops) 3·(4.8 − 0.0080248) = 14.38 V at full load for
    // 12 V asked (+19.8 %; McLyman's allowance would put it at 14.4/1.05 = 13.7 V, +14.3 %),
    // beyond the 5 % asked; 10:5 gives 12.0 V, 11.96 V at full load (−0.3 %), within it.
    CCore core = CatalogueCore(kTdk, kEE, kN87, "E 25/13/7");
    core.geometry.SetMinCrossSectionArea(60.0);
    auto specs = PowerSpecs(60, 24, 12, 100e3, PULSE_WAVEFORM, 0.5);
    specs.setOperatingFluxDensity(0.2);
    const auto missed = WithTurns(specs, POWER_TRANSFORMER, core, {5, 3});
    ASSERT_TRUE(HasWarning(missed, "Output S0")) << ::testing::PrintToString(missed.warnings);
    EXPECT_NE(missed.warnings.front().find("about 14.38 V at full load for 12 V asked (+19.8 %"),
              std::string::npos)
        << missed.warnings.front();
    EXPECT_FALSE(HasWarning(WithTurns(specs, POWER_TRANSFORMER, core, {10, 5}), "Output"));
}

TEST(Electrical, APowerOutputsVoltsAreLeftToTheWindingsLaid)
{
    // The pairs of PowerTurnsJudgedOnTheirOwnWindingDrops lie off the outputs asked by the turn
    // search's estimate of the drops: 59:6 on 230 V −2.9 %, 61:31 on 24 V at 5 kHz −2.1 %. The
    // electrical design, which the core proposal makes on every candidate, names neither: the
    // design made names an output's volts from the windings it lays (their resistances and
    // currents, ResultLines.APowerOutputIsNamedWithTheVoltsOfItsLaidWindings). Before, each
    // electrical design wrote the line by the estimate.
    CCore e42 = CatalogueCore(kTdk, kEE, kN87, "E 42/21/15");
    const auto sine =
        WithTurns(PowerSpecs(100, 230, 24, 50e3, SINE_WAVEFORM, 0.5), POWER_TRANSFORMER, e42, {59, 6});
    EXPECT_TRUE(sine.notes.empty()) << ::testing::PrintToString(sine.notes);
    auto tight = PowerSpecs(100, 24, 12, 5e3, SINE_WAVEFORM, 0.5);
    tight.setRegulation(1);
    const auto beyond = WithTurns(tight, POWER_TRANSFORMER, e42, {61, 31});
    EXPECT_TRUE(beyond.notes.empty()) << ::testing::PrintToString(beyond.notes);
    EXPECT_TRUE(beyond.warnings.empty()) << ::testing::PrintToString(beyond.warnings);
}

TEST(Electrical, MagnetisingCurrentOfAMainsTransformerOnAPowderCore)
{
    // 230 V, 50 Hz, 30 VA at 88 % on Kool Mµ 60 (AL 75.89 nH): 3000 turns give
    // Lm = 0.683 H and Im = 230/(2π·50·0.683) = 1.07 A against the load's 30/(0.88·230) =
    // 0.148 A. They add in quadrature in the primary's RMS current; a line says so.
    auto specs = PowerSpecs(30, 230, 12, 50);
    specs.setEfficiency(0.88);
    const auto d = WithTurns(specs, POWER_TRANSFORMER,
                             CatalogueCore(kMagnetics, kToroid, kKoolMu60, "T 34/20.5/12.5"), {3000, 165});
    const auto& p = d.windings.front();
    const double lm = p.inductance;
    EXPECT_NEAR(lm, 75.89e-9 * 3000 * 3000, 1e-6);
    const double im = 230 / (2 * std::numbers::pi * 50 * lm);
    const double load = 30 / (0.88 * 230);
    EXPECT_NEAR(p.rmsCurrent, std::hypot(load, im), 1e-9);
    EXPECT_NEAR(p.peakCurrent, std::sqrt(2.0) * std::hypot(load, im), 1e-9);
    EXPECT_TRUE(HasWarning(d, "Magnetising current 1.07 A (RMS)")) << ::testing::PrintToString(d.warnings);
    // Lm as the results grid shows it, to its five digits in engineering notation:
    // 75.89 nH × 3000² = 0.68301 H, "683.01m" in the grid.
    EXPECT_TRUE(std::any_of(d.warnings.begin(), d.warnings.end(),
                            [](const std::string& line) {
                                return line.starts_with("Magnetising") &&
                                       line.find("(Lm 683.01 mH)") != line.npos;
                            }))
        << ::testing::PrintToString(d.warnings);
    // At 5 kHz Im is a hundredth of that, below a fifth of the load: no line.
    specs.setFrequency(5e3);
    EXPECT_FALSE(
        HasWarning(WithTurns(specs, POWER_TRANSFORMER,
                             CatalogueCore(kMagnetics, kToroid, kKoolMu60, "T 34/20.5/12.5"), {3000, 165}),
                   "Magnetising"));
}

TEST(Electrical, APulseTransformersMagnetisingLineGivesLmInEngineeringNotation)
{
    // 24 V → 12 V, 60 W, 100 kHz square wave on E 25/13/7 N87 (AL 2524 nH) wound 6:3: Lm =
    // 2524 nH × 6² = 90.864 µH, Im = 24 V × 5 µs / 90.864 µH = 1.32 A peak against the load's
    // 60/24 = 2.5 A, so a line names Lm; before, it read "Lm 9.0864e-05 H".
    auto specs = PowerSpecs(60, 24, 12, 100e3, PULSE_WAVEFORM, 0.5);
    specs.setOperatingFluxDensity(0.2);
    const auto d = WithTurns(specs, POWER_TRANSFORMER, CatalogueCore(kTdk, kEE, kN87, "E 25/13/7"), {6, 3});
    EXPECT_NEAR(d.windings.front().inductance, 2524e-9 * 36, 1e-12);
    const auto line = std::find_if(d.warnings.begin(), d.warnings.end(),
                                   [](const std::string& l) { return l.starts_with("Magnetising current"); });
    ASSERT_NE(line, d.warnings.end()) << ::testing::PrintToString(d.warnings);
    EXPECT_NE(line->find("(Lm 90.864 µH)"), std::string::npos) << *line;
    EXPECT_EQ(line->find("e-0"), std::string::npos) << *line;
}

// Records the engines' warning lines while it lives.
class CWarningLines
{
public:
    CWarningLines()
        : m_previous(engine::SetEngineLineSink(
              [this](engine::ELineKind kind, const std::string& text)
              {
                  if (kind == engine::ELineKind::Warning)
                  {
                      lines.push_back(text);
                  }
              }))
    {
    }
    ~CWarningLines() { engine::SetEngineLineSink(m_previous); }
    CWarningLines(const CWarningLines&) = delete;
    CWarningLines& operator=(const CWarningLines&) = delete;
    bool Has(const std::string& start) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    std::vector<std::string> lines;

private:
    engine::LineSink m_previous;
};

TEST(Electrical, OutputsThatNoPairWithinTheWindowMeetsEndWith50)
{
    // The half-bridge of the Infineon ICE2HS01G note (16.5·12.1 V → 12.1 V, 300 W, 30 kHz,
    // 0.31 T) on PQ 32/30, regulation 2 %: at least 34 primary turns (10.334 T·turn / 0.31 T).
    // A window of 55 mm² holds 0.4·55·6 A/mm² / (1.6696 A + 12.342/199.65·24.793 A) = 41 primary
    // turns. The windings' own drops, ρ(90 °C)·MLT·J = 2.19838e-8 Ω·m × π·(13.45 + 55/21.3) mm ×
    // 6 A/mm² = 6.6435 mV per turn and winding: 34:2 gives 2·(199.65/34 − 0.013287) = 11.72 V
    // (−3.2 %), and two turns give less on every primary count up to 41, three more than
    // 12.1·1.02 V; no pair meets by the allowance either (34:2 −4.9 % of 12.342 V). The design
    // ends with 50 and the line names the nearest pair of 34…37 turns and the first beyond the
    // window that meets, 49:3: 3·(199.65/49 − 0.013287) = 12.18 V (+0.7 %) at 10.334/49 =
    // 0.211 T. The whole window (MLT π·(13.45 + 7.025) mm, 8.4846 mV) winds 49:3 (+0.6 %; the
    // allowance's 48:3 would give 12.43 V, +2.7 %).
    // At 5 % 34:2 meets by its own drops in the small window as well, where the allowance
    // (11.74/1.05 = 11.18 V, −7.6 %) would refuse it.
    auto specs = PowerSpecs(300, 16.5 * 12.1, 12.1, 30e3, PULSE_WAVEFORM, 0.5);
    specs.setOperatingFluxDensity(0.31);
    specs.setCurrentDensity(6.0);
    specs.setRegulation(2.0);
    CCore core = CatalogueCore(kTdk, kPQ, kN87, "PQ 32/30");
    const double fullWidth = core.geometry.GetWindowWidth();
    core.geometry.SetWindowWidth(55.0 / core.geometry.GetWindowHeight());
    const CWarningLines log;
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport missed;
    EXPECT_EQ(Thrown([&] { engine.calculateElectricalWindingForTransformer(specs, core, missed); }), 50U);
    EXPECT_EQ(Records(missed)[0].getTurns(), 34U);
    EXPECT_EQ(Records(missed)[1].getTurns(), 2U);
    ASSERT_TRUE(
        log.Has("WARNING: Output S0: turns 34:2 give 11.74 V open circuit, about 11.72 V at full load "
                "for 12.1 V asked (-3.2 %, regulation asked 2 %): no pair of turns up to 41 primary "
                "turns (what the window holds at 6 A/mm²) comes within it; 49:3 would, at 0.211 T"))
        << ::testing::PrintToString(log.lines);
    specs.setRegulation(5.0);
    CTransformerManufactureReport atFive;
    EXPECT_EQ(Thrown([&] { engine.calculateElectricalWindingForTransformer(specs, core, atFive); }), 0U);
    EXPECT_EQ(Records(atFive)[0].getTurns(), 34U);
    EXPECT_EQ(Records(atFive)[1].getTurns(), 2U);
    specs.setRegulation(2.0);
    core.geometry.SetWindowWidth(fullWidth);
    CTransformerManufactureReport met;
    EXPECT_EQ(Thrown([&] { engine.calculateElectricalWindingForTransformer(specs, core, met); }), 0U);
    EXPECT_EQ(Records(met)[0].getTurns(), 49U);
    EXPECT_EQ(Records(met)[1].getTurns(), 3U);
}

TEST(Electrical, TheWarningsReachTheOutputWindow)
{
    // The design's warnings go out as output lines: the mains transformer on a powder core
    // draws more magnetising current than a fifth of its load. At 0.75 T: 16,725 turns,
    // Lm = 21.2 H, Im = 34.5 mA against 148 mA.
    const CWarningLines log;
    auto specs = PowerSpecs(30, 230, 12, 50);
    specs.setEfficiency(0.88);
    specs.setOperatingFluxDensity(0.75);
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport report;
    EXPECT_EQ(Thrown(
                  [&]
                  {
                      engine.calculateElectricalWindingForTransformer(
                          specs, CatalogueCore(kMagnetics, kToroid, kKoolMu60, "T 34/20.5/12.5"), report);
                  }),
              0U);
    EXPECT_TRUE(log.Has("WARNING: Magnetising current")) << ::testing::PrintToString(log.lines);
}

TEST(Electrical, ForwardMagnetisingCurrentBiasesAPowderCore)
{
    // 48 V, D 0.4, 100 kHz on Kool Mµ 60 (AL 75.89 nH, le 82.06 mm) with 20 turns: at zero
    // bias Lm = 30.36 µH and Im = 48·0.4/(1e5·Lm) = 6.3 A, 1540 A/m; the unipolar current
    // biases the powder, so Lm is the fixed point Lm = AL·N²·µ(N·Im/le)/µi, below 30.36 µH.
    auto specs = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, false);
    const CCore core = CatalogueCore(kMagnetics, kToroid, kKoolMu60, "T 34/20.5/12.5");
    const auto d = WithTurns(specs, FORWARD_TRANSFORMER, core, {20, 0});
    const double l0 = 75.89e-9 * 400;
    const double lm = d.windings.front().inductance;
    const double im = 48 * 0.4 / (1e5 * lm);
    CMaterialProperties properties;
    ASSERT_EQ(FixtureCatalogue().GetMaterialProperties(kMagnetics, kKoolMu60, properties), 0);
    const physics::SPowderMaterial powder{60.0, properties.rollOff->a, properties.rollOff->b,
                                          properties.rollOff->c};
    EXPECT_LT(lm, 0.97 * l0);
    EXPECT_NEAR(lm, l0 * physics::PermeabilityFraction(powder, 20 * im / 82.06e-3).Value(), 1e-9 * l0);
    EXPECT_NEAR(d.windings.front().peakCurrent, 100 / (0.9 * 48 * 0.4) + im, 1e-9);
    // Three turns: Im 280 A, and the inductance keeps falling: the core saturates.
    engine::CDesignOutcome outcome{StatusCallback()};
    const engine::SCoreModel model = engine::MagneticModel(core, 1, &FixtureCatalogue(), outcome);
    bool saturates = false;
    engine::BiasedMagnetisingInductance(3, 48 * 0.4 / 1e5, model, saturates);
    EXPECT_TRUE(saturates);
    engine::BiasedMagnetisingInductance(20, 48 * 0.4 / 1e5, model, saturates);
    EXPECT_FALSE(saturates);
}

TEST(Electrical, ForwardSingleSwitchWithResetWinding)
{
    // ETD 34, Ae 97.1 mm², 3C90 (Br 0.13 T): Np = 48·0.4/(1e5·0.15·97.1e-6) = 13.2 → 14;
    // ΔB = 1.92e-4/(14·97.1e-6) = 0.14124 T; peak Br + ΔB; Ns = 14·(5/0.4)/48·1.05 = 3.8 → 4.
    auto specs = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, true);
    specs.setSecondaryVoltages({5, 12}); // 60 W + 40 W
    specs.setSecondaryCurrents({12, 40.0 / 12});
    const auto r =
        Electrical(FORWARD_TRANSFORMER, specs, CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"));
    EXPECT_EQ(Names(r), (std::vector<std::string>{"P0", "S0", "S1", "RESET"}));
    EXPECT_EQ(Records(r)[0].getTurns(), 14U);
    EXPECT_EQ(Records(r)[3].getTurns(), 14U) << "the reset winding equals the primary";
    EXPECT_NEAR(r.getOperatingB(), 48 * 0.4 / 1e5 / (14 * 97.1e-6), 1e-9);
    EXPECT_NEAR(r.getMaxB(), 0.13 + r.getOperatingB(), 1e-12);
    EXPECT_NEAR(r.getACFluxDensity(), r.getOperatingB() / 2, 1e-12);
    // Magnetising current Vin·D/(Lm·f) returns through the reset winding as a triangle.
    const double lm = Records(r)[0].getInductance();
    EXPECT_NEAR(Records(r)[3].getACCurrent(), 48 * 0.4 / (lm * 1e5), 1e-9);
    EXPECT_NEAR(Records(r)[3].getDCCurremt(), Records(r)[3].getACCurrent() * std::sqrt(0.4 / 3), 1e-9);
    // Secondary: the output current flows for D.
    EXPECT_NEAR(Records(r)[1].getDCCurremt(), 12 * std::sqrt(0.4), 1e-9);
}

TEST(Electrical, ForwardResetWithinTheOffTime)
{
    // The flux gained in D returns in D·Nr/Np, which must fit the off-time
    // (Erickson & Maksimović, 2nd ed., §6.3.2: D ≤ 1/(1 + Nr/Np)). Above one half the
    // single-switch forward's reset winding gets fewer turns than the primary; the
    // double switch resets through the primary in D and stops at one half.
    struct SCase
    {
        TOPOLOGY topology;
        bool reset;
        double duty;
        unsigned int status;
    };
    for (const SCase c :
         {SCase{SINGLE_SWITCH_FORWARD, true, 0.5, 0U}, SCase{SINGLE_SWITCH_FORWARD, true, 0.6, 0U},
          SCase{SINGLE_SWITCH_FORWARD, true, 2.0 / 3.0, 0U}, SCase{SINGLE_SWITCH_FORWARD, true, 0.99, 50U},
          SCase{SINGLE_SWITCH_FORWARD, false, 0.8, 0U}, SCase{DOUBLE_SWITCH_FORWARD, false, 0.5, 0U},
          SCase{DOUBLE_SWITCH_FORWARD, false, 0.55, 50U}})
    {
        SCOPED_TRACE(::testing::Message() << "topology " << c.topology << ", D " << c.duty);
        const auto specs = ForwardSpecs(100, 48, 5, 100e3, c.duty, c.topology, c.reset);
        CTransformerEngine engine(FORWARD_TRANSFORMER, &FixtureCatalogue());
        CTransformerManufactureReport r;
        const unsigned int code = Thrown(
            [&]
            {
                engine.calculateElectricalWindingForTransformer(
                    specs, CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), r);
            });
        EXPECT_EQ(code, c.status);
        EXPECT_EQ(r.getDesignStatus(), c.status);
        if (c.status != 0U || !c.reset)
        {
            continue;
        }
        ASSERT_EQ(Records(r).size(), 3U);
        const unsigned int np = Records(r)[0].getTurns();
        const unsigned int nr = Records(r)[2].getTurns();
        const double most = np * (1 - c.duty) / c.duty;
        EXPECT_EQ(nr, c.duty <= 0.5 ? np : static_cast<unsigned int>(std::floor(most + 1e-9)));
        // The reset current is a triangle of Im·Np/Nr lasting D·Nr/Np.
        const double peak = Records(r)[2].getACCurrent();
        EXPECT_NEAR(Records(r)[2].getDCCurremt(), peak * std::sqrt(c.duty * nr / np / 3), 1e-9);
    }
}

TEST(Electrical, ForwardOutputsMustBeReachedAtTheDutyAsked)
{
    // 48 V → 5 V at D 0.4 on ETD 39/20/13 (3C90, 0.15 T): Np = 48·0.4/(1e5·0.15·125e-6) = 10.24
    // → 11. The windings' drops at 4 A/mm²: ρ(90 °C) = 1.7241e-8·(1 + 0.00393·70) = 2.19840e-8
    // Ω·m, the mean turn π·(12.5 + 8.8) = 66.916 mm, ρ·MLT·J·√D = 3.72155 mV per turn of each
    // winding at the duty asked. Free, the secondary is rounded up: 5/(19.2/11 − 2·3.72155e-3) =
    // 2.88 → 3, 5.214 V at full load (+4.3 %, within the 10 % above). Given 2 turns,
    // 19.2·2/11 = 3.491 V at the duty asked, 2·1.738012 = 3.476 V at full load (−30.5 %): more
    // primary turns only lower it: 50, every turn given or not (an output off is no success).
    const auto specs = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, false);
    const CCore core = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 39/20/13");
    const auto design = [&](std::vector<int> turns, unsigned int& error)
    {
        engine::SElectricalRequest request = engine::TransformerRequest(specs, FORWARD_TRANSFORMER);
        request.givenTurns = std::move(turns);
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(core, 1, &FixtureCatalogue(), outcome);
        const auto d = engine::DesignElectrical(request, model, outcome);
        error = outcome.ErrorCode();
        return d;
    };
    unsigned int error = 0;
    const auto free = design({}, error);
    EXPECT_EQ(error, 0U);
    EXPECT_EQ(free.windings[1].turns, 3);
    EXPECT_FALSE(HasWarning(free, "Output"));
    const auto short2 = design({0, 2}, error);
    EXPECT_EQ(error, 50U);
    ASSERT_TRUE(HasWarning(short2, "Output S0: turns 11:2 give 3.491 V open circuit at the duty asked, about "
                                   "3.476 V at full load for 5 V asked (-30.5 %, not reached)"))
        << ::testing::PrintToString(short2.warnings);
    const auto given = design({11, 2}, error);
    EXPECT_EQ(error, 50U) << "the user's turns keep their design, and its verdict";
    EXPECT_TRUE(HasWarning(given, "Output S0: turns 11:2")) << ::testing::PrintToString(given.warnings);
}

TEST(Electrical, ForwardOutputsLieAtOrJustAboveTheOnesAsked)
{
    // The output at the duty asked and full load, Ns·(Vin·D/Np − 2·d), with the windings' drops
    // d = ρ(90 °C)·MLT·J·√D per turn (2.19840e-8 Ω·m, the mean turn π·(Lx + window width), 4 A/mm²),
    // lies from the output asked up to 10 % above it: the turns search goes on from the least
    // primary count until it does. Before, the least count stood with every secondary rounded up.
    // 36 V·0.45 → 3.3 V on ETD 34/17/11 at 200 kHz, 0.17 T: Np ≥ 16.2/(2e5·0.17·97.1e-6) = 4.91
    // → 5; d = 2.19840e-8·58.277 mm·4e6·√0.45 = 3.43769 mV. 5:2 gives 2·(16.2/5 − 2d) = 6.466 V
    // (+96 %), 6:2 5.386 V, 7:2 4.615 V, 8:2 4.036 V (+22 %), 9:2 2·(1.8 − 2d) = 3.586 V (+8.7 %).
    // 340 V·0.45 → 5 V on ETD 39/20/13 at 100 kHz, 0.17 T: Np ≥ 153/(1e5·0.17·125e-6) = 72; d =
    // 2.19840e-8·66.916 mm·4e6·√0.45 = 3.94732 mV. 72:3 gives 6.351 V (+27 %), 83:3
    // 3·(153/83 − 2d) = 5.506 V (+10.1 %), 84:3 3·(153/84 − 2d) = 5.441 V (+8.8 %).
    // With the 5 primary turns given, 5:2 stands with a line naming the duty cycle the converter
    // will run at, about 45 %·3.3/6.466 = 23 %.
    struct SCase
    {
        const char* name;
        CForwardTransformerDesignSpecs specs;
        const char* part;
        std::vector<int> given;
        int np, ns;
        double fullLoad;
        const char* line; ///< the start of the line, or null for none
    };
    auto low = ForwardSpecs(16.5, 36, 3.3, 200e3, 0.45, SINGLE_SWITCH_FORWARD, true);
    low.setOperatingFluxDensity(0.17);
    auto high = ForwardSpecs(50, 340, 5, 100e3, 0.45, DOUBLE_SWITCH_FORWARD, false);
    high.setOperatingFluxDensity(0.17);
    const double d34 = 2.19840e-8 * std::numbers::pi * (10.8 + 7.75) * 1e-3 * 4e6 * std::sqrt(0.45);
    const double d39 = 2.19840e-8 * std::numbers::pi * (12.5 + 8.8) * 1e-3 * 4e6 * std::sqrt(0.45);
    const SCase cases[] = {
        {"36 V to 3.3 V (5:2, +96 % before)",
         low,
         "ETD 34/17/11",
         {},
         9,
         2,
         2 * (16.2 / 9 - 2 * d34),
         nullptr},
        {"340 V to 5 V (72:3, +27 % before)",
         high,
         "ETD 39/20/13",
         {},
         84,
         3,
         3 * (153.0 / 84 - 2 * d39),
         nullptr},
        {"36 V to 3.3 V on 5 primary turns given",
         low,
         "ETD 34/17/11",
         {5, 0, 0},
         5,
         2,
         2 * (16.2 / 5 - 2 * d34),
         "Output S0: turns 5:2 give 6.48 V open circuit at the duty asked, about 6.466 V at full load for "
         "3.3 V asked (+95.9 %): the converter will run at about 23 % duty cycle instead of the 45 % asked"},
    };
    for (const SCase& c : cases)
    {
        engine::SElectricalRequest request = engine::TransformerRequest(c.specs, FORWARD_TRANSFORMER);
        request.givenTurns = c.given;
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(
            CatalogueCore(kFerroxcube, kETD, k3C90, c.part), 1, &FixtureCatalogue(), outcome);
        const auto d = engine::DesignElectrical(request, model, outcome);
        EXPECT_EQ(outcome.ErrorCode(), 0U) << c.name;
        EXPECT_EQ(d.windings[0].turns, c.np) << c.name;
        EXPECT_EQ(d.windings[1].turns, c.ns) << c.name;
        const double vo = c.specs.getSecondaryVoltages()[0];
        if (c.line == nullptr)
        {
            EXPECT_GE(c.fullLoad, vo) << c.name;
            EXPECT_LE(c.fullLoad, 1.1 * vo) << c.name;
            EXPECT_FALSE(HasWarning(d, "Output")) << c.name << ::testing::PrintToString(d.warnings);
        }
        else
        {
            EXPECT_TRUE(HasWarning(d, c.line)) << c.name << ::testing::PrintToString(d.warnings);
        }
    }
}

TEST(Electrical, KindsThatAskNoRegulationDesignAlikeWhateverTheirInputsCarry)
{
    // One rule says which kinds ask a regulation (model/DesignKinds.h): the power transformer.
    // The forward and the flyback carry the wizard's default in their inputs, which no part of
    // their design may use: not as an output tolerance or drop allowance, not in the flyback's
    // ratio or area product. Before, 5 % and 50 % gave them other turns (the forward 48 V·0.4 →
    // 5 V on 11 primary turns: ⌈11·5·1.05/19.2⌉ = 4 and ⌈11·5·1.5/19.2⌉ = 5 secondary turns; the
    // flyback 120 V → 12 V on 39: ⌈39·12·0.45·1.05/54⌉ = 5 and ⌈39·12·0.45·1.5/54⌉ = 6) and a
    // forward's dead-end line read "regulation asked 5 %". The power transformer keeps the one
    // asked, in % (24 V → 12 V on 12 primary turns: 12:6 for 12.6 V, 12:9 for 18 V).
    EXPECT_TRUE(AsksRegulation(kPowerTransformer));
    for (const int kind : {kForwardSingleSwitch, kForwardDoubleSwitch, kFlybackTransformer, kDcInductor})
    {
        EXPECT_FALSE(AsksRegulation(kind)) << kind;
    }
    auto forward = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, false);
    auto flyback = FlybackSpecs(24, 120, 12, 65e3, 0.45);
    flyback.setMaxB(0.18);
    struct SCase
    {
        const char* name;
        TRANSFORMER type;
        CTransformerDesignSpecs& specs;
        CCore core;
        double asked; ///< % the engine takes as asked of 5 % in the inputs
    };
    auto power = PowerSpecs(60, 24, 12, 100e3, PULSE_WAVEFORM, 0.5);
    power.setOperatingFluxDensity(0.1);
    const SCase cases[] = {
        {"forward 36 V to 3.3 V", FORWARD_TRANSFORMER, forward,
         CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), 0.0},
        {"flyback 120 V to 12 V", FLYBACK_TRANSFORMER, flyback, CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25"),
         0.0},
        {"pulse power transformer 24 V to 12 V", POWER_TRANSFORMER, power,
         CatalogueCore(kTdk, kEE, kN87, "E 25/13/7"), 5.0},
    };
    for (const SCase& c : cases)
    {
        std::vector<std::vector<int>> turns;
        std::vector<double> areaProducts;
        for (const double regulation : {5.0, 50.0})
        {
            c.specs.setRegulation(regulation);
            const engine::SElectricalRequest request = engine::TransformerRequest(c.specs, c.type);
            if (regulation == 5.0)
            {
                EXPECT_EQ(request.AskedRegulation(), c.asked) << c.name;
            }
            engine::CDesignOutcome outcome{StatusCallback()};
            const engine::SCoreModel model = engine::MagneticModel(c.core, 1, &FixtureCatalogue(), outcome);
            const auto d = engine::DesignElectrical(request, model, outcome);
            turns.emplace_back();
            for (const auto& w : d.windings)
            {
                turns.back().push_back(w.turns);
            }
            areaProducts.push_back(engine::RequiredAreaProductCm4(request, model.material));
        }
        if (c.asked == 0.0)
        {
            EXPECT_EQ(turns[0], turns[1]) << c.name;
            EXPECT_EQ(areaProducts[0], areaProducts[1]) << c.name;
        }
        else
        {
            EXPECT_NE(turns[0], turns[1]) << c.name << ": the regulation asked is its allowance";
        }
    }
    // The forward's line when an output falls short names no regulation.
    forward.setRegulation(5.0);
    const auto short2 = WithTurns(forward, FORWARD_TRANSFORMER,
                                  CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), {0, 1});
    ASSERT_TRUE(HasWarning(short2, "Output S0")) << ::testing::PrintToString(short2.warnings);
    for (const std::string& line : short2.warnings)
    {
        EXPECT_EQ(line.find("regulation"), std::string::npos) << line;
    }
}

TEST(Electrical, ForwardDoubleSwitchReturnsTheMagnetisingCurrentThroughThePrimary)
{
    auto specs = ForwardSpecs(200, 300, 12, 100e3, 0.45, DOUBLE_SWITCH_FORWARD, false);
    const auto r =
        Electrical(FORWARD_TRANSFORMER, specs, CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"));
    ASSERT_EQ(Records(r).size(), 2U);
    const auto& p = Records(r)[0];
    // On-time: a trapezoid from I1 = Po/(η·Vin·D) to I1 + Im; reset: Im to 0 in D.
    const double i1 = 200 / (0.9 * 300 * 0.45);
    const double im = 300 * 0.45 / (p.getInductance() * 1e5);
    const double i2 = i1 + im;
    const double meanSquare = 0.45 * (i1 * i1 + i1 * i2 + i2 * i2) / 3 + 0.45 * im * im / 3;
    EXPECT_NEAR(p.getDCCurremt(), std::sqrt(meanSquare), 1e-6);
    EXPECT_NEAR(p.getACCurrent(), i2, 1e-9);
}

TEST(Electrical, FlybackInductanceGapAndDiscontinuousSecondary)
{
    // Lp = η·(Vin·D)²/(2·Po·f) = 0.9·45²/(2·30·1e5) = 303.75 µH; Ipk = Vin·D/(Lp·f) = 1.4815 A;
    // Np = Lp·Ipk/(B·Ae) = 18.75 → 19 on PQ 26/25 (Ae 120 mm²).
    const auto r = Electrical(FLYBACK_TRANSFORMER, FlybackSpecs(30, 100, 12, 100e3, 0.45),
                              CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25"));
    const auto& p = Records(r)[0];
    EXPECT_EQ(p.getTurns(), 19U);
    EXPECT_NEAR(p.getInductance(), 303.75e-6, 303.75e-6 * 1e-6);
    EXPECT_NEAR(p.getACCurrent(), 45 / (303.75e-6 * 1e5), 1e-6);
    EXPECT_NEAR(r.getMaxB(), 303.75e-6 * p.getACCurrent() / (19 * 120e-6), 1e-6);
    EXPECT_NEAR(r.getACFluxDensity(), r.getMaxB() / 2, 1e-12);
    // The gap satisfies L = µ0·N²·Ae/(le/µe + lg·(Ae/Ag)/F): core and gap in series, the gap on
    // the round centre post's own disc Ag = π/4·12² mm² with F = 1 + (lg/√Ag)·ln(2G/lg),
    // G = 16.1 mm, and µe = AL·le/(µ0·Ae) from the part's ungapped AL in the catalogue (6110 nH).
    const double lg = r.getGap() * 1e-3;
    const double ag = std::numbers::pi / 4 * 12e-3 * 12e-3;
    const double f = 1 + lg / std::sqrt(ag) * std::log(2 * 16.1e-3 / lg);
    const double muE = 6110e-9 * 54.3e-3 / (kMu0 * 120e-6);
    EXPECT_NEAR(r.getFringingFluxFactor(), f, 1e-9);
    EXPECT_NEAR(kMu0 * 19 * 19 * 120e-6 / (lg * (120e-6 / ag) / f + 54.3e-3 / muE), 303.75e-6,
                303.75e-6 * 1e-6);
    // First-order gap without fringing: µ0·N²·Ae/L − le/µr = 0.1545 mm; fringing lengthens it.
    EXPECT_GT(r.getGap(), 0.1545);
    // Ns: the most turns whose discharge with an ideal rectifier, Vin·D·Ns/(Np·Vo), fits
    // 1 − D − 0.1 = 0.45: ⌊19·12·0.45/45⌋ = ⌊2.28⌋ = 2, D2 = 45·2/(19·12) = 0.3947.
    const auto& s = Records(r)[1];
    EXPECT_EQ(s.getTurns(), 2U);
    const double d2 = 100 * 0.45 * 2 / 19 / 12.0;
    EXPECT_NEAR(s.getACCurrent(), 2 * 2.5 / d2, 1e-9);
    EXPECT_NEAR(s.getDCCurremt(), 2 * 2.5 / d2 * std::sqrt(d2 / 3), 1e-9);
}

TEST(Electrical, InductorOnAGappedFerriteCore)
{
    // Ipk = 5 + 1/2; N = L·Ipk/(B·Ae) = 100e-6·5.5/(0.25·178e-6) = 12.4 → 13;
    // B = 100e-6·5.5/(13·178e-6) = 0.23768 T; AC: half the ripple, 0.021608 T.
    const auto r =
        Electrical(InductorSpecs(100e-6, 5, 1, 100e3), CatalogueCore(kTdk, kEE, kN87, "E 42/21/15"));
    const auto& w = Records(r)[0];
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Winding0"}));
    EXPECT_EQ(w.getTurns(), 13U);
    EXPECT_NEAR(w.getInductance(), 100e-6, 1e-12);
    EXPECT_NEAR(r.getMaxB(), 100e-6 * 5.5 / (13 * 178e-6), 1e-6);
    EXPECT_NEAR(r.getACFluxDensity(), 100e-6 * 0.5 / (13 * 178e-6), 1e-6);
    EXPECT_NEAR(w.getACCurrent(), 5.5, 1e-12);
    EXPECT_NEAR(w.getDCCurremt(), std::sqrt(25 + 1.0 / 12), 1e-9);
    EXPECT_GT(r.getGap(), 0.1);
    EXPECT_GT(r.getFringingCoef(), 1.0);
}

TEST(Electrical, EffectivePermeabilityComesFromThePartsUngappedAl)
{
    // A mated set's residual gap puts its AL below µ0·µi·Ae/le. Fairchild AN4134 (2003),
    // Appendix, quotes the EER2834 core at AL = 2490 nH/turn² without gap, Ae = 86 mm². The
    // fixture stands in the E 42/21/15 set with that cross-section and AL and a path length of
    // 64 mm (the note gives none; EER28-size sets have about that), where N87's µi 2200 would
    // give 3715 nH. The gap for an inductance takes le/µe = µ0·Ae/AL = 0.04340 mm, not
    // le/µi = 0.02909 mm, a fair share of the magnetic length beside a gap of a tenth of a millimetre.
    CCore core = CatalogueCore(kTdk, kEE, kN87, "E 42/21/15");
    core.geometry.SetMinCrossSectionArea(86.0);
    core.geometry.SetMagneticPathLength(64.0);
    core.geometry.SetCoreLy(86.0 / 11.95); // the centre leg of that cross-section
    SetUngappedAl(core, 2490.0);
    // 2 mH at 0.5 A with Bmax 0.2 T: N = L·I/(B·Ae) = 58.1 → 59 turns, AL needed 575 nH (a gap
    // above the least practical one).
    auto specs = InductorSpecs(2e-3, 0.5, 0.0, 100e3);
    specs.setMaxB(0.2);
    const auto r = Electrical(specs, core);
    const int n = static_cast<int>(Records(r)[0].getTurns());
    EXPECT_EQ(n, 59);
    const double lg = r.getGap();
    const double f = 1 + lg / std::sqrt(86.0) * std::log(2 * 30.3 / lg);
    const auto inductance = [&](double coreLengthMm)
    { return kMu0 * n * n * 86e-6 / ((lg / f + coreLengthMm) * 1e-3); };
    EXPECT_NEAR(inductance(kMu0 * 86e-6 / 2490e-9 * 1e3), 2e-3, 2e-3 * 1e-6);
    EXPECT_NEAR(Records(r)[0].getInductance(), 2e-3, 2e-3 * 1e-6);
    // With µi the same gap would give 8 % more inductance: the gap would come out too short.
    EXPECT_NEAR(inductance(64.0 / 2200) / 2e-3, 1.08, 0.01);
    EXPECT_GT(lg, engine::kLeastGroundGapMm);
}

TEST(Electrical, GapPassDerivesTurnsAndFluxFromTheGap)
{
    // Operating, AC flux density and fringing 0 with a 1 mm gap in the centre leg 11.95 × 14.95 mm:
    // F = 1 + (1/√Ag)·ln(2·30.3/1) = 1.3071; L/N² = µ0·Ae/(le/µe + lg·(Ae/Ag)/F) → N = √(100e-6/(L/N²));
    // B = µ0·N·Ipk/(le/µe + lg·(Ae/Ag)/F), µe from the part's ungapped AL (5073 nH).
    auto specs = InductorSpecs(100e-6, 5, 1, 100e3);
    specs.setOperatingFluxDensity(0.0);
    specs.setfringingCoeff(0.0);
    specs.setACFluxDensity(0.0);
    specs.setGap(1.0);
    const auto r = Electrical(specs, CatalogueCore(kTdk, kEE, kN87, "E 42/21/15"));
    const double ag = 11.95 * 14.95;
    const double f = 1 + 1.0 / std::sqrt(ag) * std::log(2 * 30.3 / 1.0);
    const double reluctanceLength = 1e-3 * (178.0 / ag) / f + 97e-3 / (5073e-9 * 97e-3 / (kMu0 * 178e-6));
    const double turns = std::ceil(std::sqrt(100e-6 * reluctanceLength / (kMu0 * 178e-6)));
    EXPECT_EQ(Records(r)[0].getTurns(), static_cast<unsigned int>(turns));
    EXPECT_EQ(turns, 19.0);
    EXPECT_EQ(r.getGap(), 1.0);
    EXPECT_NEAR(r.getFringingCoef(), f, 1e-9);
    EXPECT_NEAR(r.getMaxB(), kMu0 * turns * 5.5 / reluctanceLength, 1e-6);
    EXPECT_NEAR(Records(r)[0].getInductance(), kMu0 * turns * turns * 178e-6 / reluctanceLength, 1e-12);

    // The flyback's gap pass likewise keeps the gap and finds the turns.
    auto fly = FlybackSpecs(30, 100, 12, 100e3, 0.45);
    fly.setGapLength(0.3);
    const auto rf = Electrical(FLYBACK_TRANSFORMER, fly, CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25"));
    EXPECT_EQ(rf.getGap(), 0.3);
    EXPECT_GE(Records(rf)[0].getInductance(), 303.75e-6 * (1 - 1e-9));
}

// Gapped RM and planar E sets whose makers publish AL against gap, each set as the catalogue
// gives it to the engine (Ae, le, window height 2·D, centre leg F, or F × C) with the maker's rows
// among its AL/gap rows, as the importer writes them: an inductor wound with the gap given at
// each published gap has the maker's AL there within 10 % (the gap model alone lies 11–23 % low on
// Ferroxcube's RM8/I, RM12/I and E14/3.5/5 tables; the rows' AL carries it).
struct SMakersGappedSet
{
    const char* name;
    double ae, le, windowHeight, windowWidth, lx, ly;
    bool round;
    double ungappedAl;
    std::vector<std::pair<double, double>> rows; ///< total gap (mm), AL (nH)
};

const std::vector<SMakersGappedSet>& MakersGappedSets()
{
    static const std::vector<SMakersGappedSet> sets{
        // Ferroxcube, "RM8/I, RM, RM/I, RM/ILP cores and accessories", 2008 Sep 01: Ae 63.0 mm²,
        // le 38.4 mm; 3C90 ungapped 3300 nH; round post F 8.4 mm, D 5.525 mm.
        {"Ferroxcube RM8/I 3C90",
         63.0,
         38.4,
         11.05,
         4.475,
         8.4,
         8.4,
         true,
         3300.0,
         {{0.20, 400.0}, {0.27, 315.0}, {0.36, 250.0}, {0.61, 160.0}, {1.10, 100.0}}},
        // Ferroxcube, "RM12/I, RM, RM/I, RM/ILP cores and accessories", 2008 Sep 01: Ae 146 mm²,
        // le 56.6 mm; 3C90 ungapped 5600 nH; round post F 12.55 mm, D 8.55 mm.
        {"Ferroxcube RM12/I 3C90",
         146.0,
         56.6,
         17.1,
         6.5,
         12.55,
         12.55,
         true,
         5600.0,
         {{0.30, 630.0}, {0.51, 400.0}, {0.68, 315.0}, {0.90, 250.0}, {1.57, 160.0}}},
        // Ferroxcube, "E14/3.5/5, Planar E cores and accessories", 2004 Sep 01, a gapped half on an
        // ungapped E: Ae 14.3 mm², le 20.7 mm; 3C90 ungapped 1280 nH; leg F 3 × C 5 mm, D 2 mm,
        // E 11 mm.
        {"Ferroxcube E14/3.5/5 3C90",
         14.3,
         20.7,
         4.0,
         4.0,
         3.0,
         5.0,
         false,
         1280.0,
         {{0.13, 160.0}, {0.27, 100.0}, {0.53, 63.0}}},
        // Siemens Matsushita Components, "RM 8, Core B65811", 08/01, without centre hole: Ae 64 mm²,
        // le 38 mm; N87 ungapped 3300 nH.
        {"TDK RM 8 N87", 64.0, 38.0, 11.05, 4.475, 8.4, 8.4, true, 3300.0, {{0.18, 400.0}, {0.30, 250.0}}},
    };
    return sets;
}

TEST(Electrical, AGapGivenOnAMakersGappedSetGivesThePublishedAl)
{
    for (const SMakersGappedSet& s : MakersGappedSets())
    {
        SCOPED_TRACE(s.name);
        CCore core = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11");
        core.SetFamilyName(s.round ? "RM" : "E");
        CCoreGeometry& g = core.geometry;
        g.SetManufacturerPartNumber(s.name);
        g.SetMinCrossSectionArea(s.ae);
        g.SetMagneticPathLength(s.le);
        g.SetCoreVolume(s.ae * s.le);
        g.SetWindowHeight(s.windowHeight);
        g.SetWindowWidth(s.windowWidth);
        g.SetCoreLx(s.lx);
        g.SetCoreLy(s.ly);
        CAlGapValues rows;
        rows.AddPair(s.ungappedAl, 0.0);
        for (const auto& [gap, al] : s.rows)
        {
            rows.AddPair(al, gap);
        }
        core.SetAlGapValues(rows);
        for (const auto& [gap, al] : s.rows)
        {
            SCOPED_TRACE("gap " + std::to_string(gap) + " mm");
            auto specs = InductorSpecs(100e-6, 0.5, 0.1, 100e3);
            specs.setOperatingFluxDensity(0.0);
            specs.setfringingCoeff(0.0);
            specs.setACFluxDensity(0.0);
            specs.setGap(gap);
            const auto r = Electrical(specs, core);
            ASSERT_EQ(r.getGap(), gap);
            const double turns = Records(r)[0].getTurns();
            ASSERT_GT(turns, 0.0);
            EXPECT_NEAR(Records(r)[0].getInductance() / (turns * turns) * 1e9 / al, 1.0, 0.10);
        }
    }
}

TEST(Electrical, TheRedesignsFluxDensityComesFirstInTheCalculation)
{
    // The wizard's field is MaxB (0.25 T), the results grid edits the operating
    // flux density (0.2 T): N = 100e-6·5.5/(0.2·178e-6) = 15.4 → 16.
    auto specs = InductorSpecs(100e-6, 5, 1, 100e3);
    specs.setOperatingFluxDensity(0.2);
    const auto r = Electrical(specs, CatalogueCore(kTdk, kEE, kN87, "E 42/21/15"));
    EXPECT_EQ(Records(r)[0].getTurns(), 16U);
    CInductorEngine engine(DC_INDUCTOR, &FixtureCatalogue());
    InductorManufactureReport proposal;
    engine.proposeWinding(specs, InductorWindingInputs(), CoreWithBobbin(kTdk, kEE, kN87, "E 42/21/15"),
                          proposal);
    EXPECT_EQ(Records(proposal)[0].getTurns(), 13U);
}

TEST(Electrical, PowderTurnsHoldTheInductanceAtFullCurrent)
{
    // Kool Mµ 60 on T 26/15/10 (AL 66.01 nH): N rises from √(L/AL) until
    // AL·N²·µ(H)/µi ≥ L with H = N·Ipk/le.
    const auto r = Electrical(InductorSpecs(100e-6, 5, 1, 100e3),
                              CatalogueCore(kMagnetics, kToroid, kKoolMu60, "T 26/15/10"));
    const unsigned int n = Records(r)[0].getTurns();
    const auto fraction = [](double turns)
    {
        const double h = turns * 5.5 / 61.27e-3;
        return 0.01 / (0.01 + 6.371745710213364e-10 * std::pow(h, 1.855283246313657));
    };
    EXPECT_GE(66.01e-9 * n * n * fraction(n), 100e-6);
    EXPECT_LT(66.01e-9 * (n - 1.0) * (n - 1.0) * fraction(n - 1.0), 100e-6);
    EXPECT_NEAR(Records(r)[0].getInductance(), 66.01e-9 * n * n * fraction(n), 1e-10);
    EXPECT_EQ(r.getGap(), 1e-9);
}

TEST(Electrical, WritesNoLayoutAndNoFlags)
{
    const auto r = Electrical(POWER_TRANSFORMER, PowerSpecs(100, 230, 24, 50e3),
                              CatalogueCore(kTdk, kEE, kN87, "E 42/21/15"));
    for (const auto& w : Records(r))
    {
        EXPECT_TRUE(w.getTurnsperlayer().empty());
        EXPECT_EQ(w.getflag(), 0U);
    }
    EXPECT_TRUE(AllFinite(r));
}

// ---- The flyback's primary inductance and the least practical gap --------

// η·(Vin·D)²/(2·Po·f): the most primary inductance with which discontinuous conduction carries
// the power at the minimum input voltage and the maximum duty cycle.
double MostDcmInductance(const CFlybackTransformerDesignSpecs& s)
{
    const double volts = s.getPrimaryVoltage() * s.getDutyCycle();
    return s.getEfficiency() * volts * volts / (2.0 * s.getPower() * s.getFrequency());
}

TEST(Electrical, AFlybackPrimaryNeverExceedsWhatDiscontinuousConductionAllows)
{
    // A core whose turns for the flux density give less than Lp without a gap used to be wound
    // without one, the turns of its AL rounded up: 18 V → 3.3 V / 3 A at 200 kHz gave 1.42 times
    // the inductance allowed, and the energy per cycle fell short by as much. Now the turns of
    // the AL get a gap that takes the excess away; a core that takes no gap (a ferrite ring)
    // winds one turn less. Vishay Siliconix AN701 (70575, 16-Jan-01), Appendix B, publishes
    // Lp,min = (18 V·2 µs)²·250 kHz·0.75/(2·10 W) = 12.2 µH for its discontinuous flyback.
    struct SCase
    {
        const char* name;
        CFlybackTransformerDesignSpecs specs;
        CCore core;
        bool gapped;
    };
    auto lowVoltage = FlybackSpecs(9.9, 18, 3.3, 200e3, 0.45);
    auto an701 = FlybackSpecs(10, 18, 5, 250e3, 0.5);
    an701.setEfficiency(0.75);
    const SCase cases[] = {
        {"18 V to 3.3 V / 3 A on ETD 34/17/11", lowVoltage,
         CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), true},
        {"Vishay AN701 on ETD 34/17/11", an701, CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"),
         true},
        // AL 4495 nH: √(87.5 µH/AL) = 4.41; 5 turns would give 112 µH, 4 give 71.9 µH.
        {"48 V to 12 V / 2 A on the ring R 50/30/20", FlybackSpecs(24, 48, 12, 100e3, 0.45),
         CatalogueCore(kTdk, kToroid, kN87, "R 50/30/20"), false},
    };
    for (const SCase& c : cases)
    {
        CTransformerManufactureReport r;
        EXPECT_EQ(Thrown([&] { r = Electrical(FLYBACK_TRANSFORMER, c.specs, c.core); }), 0U) << c.name;
        const double most = MostDcmInductance(c.specs);
        const double lp = Records(r)[0].getInductance();
        EXPECT_LE(lp, most * (1.0 + engine::kDcmInductanceMargin)) << c.name;
        if (c.gapped)
        {
            EXPECT_NEAR(lp, most, most * 1e-3) << c.name << ": a gap gives Lp itself";
            EXPECT_GE(r.getGap(), engine::kLeastGroundGapMm) << c.name;
        }
        else
        {
            EXPECT_EQ(Records(r)[0].getTurns(), 4U) << c.name;
        }
    }
    EXPECT_NEAR(MostDcmInductance(an701), 12.2e-6, 12.2e-6 * 0.005) << "AN701's published Lp";
}

TEST(Electrical, AFlybacksSecondaryDischargesWithinTheOffTime)
{
    // The secondary's discharge with an ideal rectifier at the lowest input, D2 = Vin·D·Ns/(Np·Vo)
    // (the volt-seconds of the primary inductance), must end within the off-time less a dead time
    // of 10 % of the period: D + D2 ≤ 0.9. Before, the turns ratio was rounded up from a target
    // with the 5 % allowance on Vo and checked against Vo·1.05, and 1 − D only.
    // 120 V → 12 V / 2 A at 65 kHz, D 0.45, on PQ 26/25 at 0.18 T: Lp = 0.9·54²/(2·24·65e3) =
    // 841.15 µH, Ipk = 54/(Lp·65e3) = 0.98765 A, Np = Lp·Ipk/(0.18·120e-6) = 38.46 → 39; Ns =
    // ⌊39·12·0.45/54⌋ = ⌊3.9⌋ = 3, D + D2 = 0.45 + 54·3/(39·12) = 0.796 (39:5 gave 1.027).
    // 18 V → 3.3 V / 3 A at 200 kHz on ETD 34/17/11: one secondary turn needs Np ≥ 18·0.45/(3.3·
    // 0.45) = 5.45 → 6 (the gap widens, Lp stays): D + D2 = 0.45 + 8.1/(6·3.3) = 0.859 (4:1 gave
    // 1.064). 48 V → 3.3 V / 2 A on the ring R 50/30/20 (no gap, AL 4495 nH): Lp = 0.9·21.6²/(2·6.6·
    // 1e5) = 318.1 µH allows √(318.1/4.495) = 8.41 → 8 turns, one secondary turn needs Np ≥ 21.6/
    // (3.3·0.45) = 14.5 → 15: 8:1 discharges in 21.6/(8·3.3) = 81.8 % (D + D2 = 1.27), design error 50.
    struct SCase
    {
        const char* name;
        CFlybackTransformerDesignSpecs specs;
        CCore core;
        unsigned int status;
        int np, ns;
        const char* line; ///< the start of a line, or null for none
    };
    auto mains = FlybackSpecs(24, 120, 12, 65e3, 0.45);
    mains.setMaxB(0.18);
    const SCase cases[] = {
        {"120 V to 12 V on PQ 26/25", mains, CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25"), 0U, 39, 3, nullptr},
        {"18 V to 3.3 V on ETD 34/17/11", FlybackSpecs(9.9, 18, 3.3, 200e3, 0.45),
         CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), 0U, 6, 1, nullptr},
        {"48 V to 3.3 V on the ring R 50/30/20", FlybackSpecs(6.6, 48, 3.3, 100e3, 0.45),
         CatalogueCore(kTdk, kToroid, kN87, "R 50/30/20"), 50U, 8, 1,
         "Secondary S0: turns 8:1 discharge into 3.3 V in 81.8 % of the period at 48 V and 45 % "
         "duty cycle (D + D2 = 1.27), more than the 45 % the off-time leaves after 10 % of dead time: the "
         "converter would leave discontinuous conduction; it needs at least 15 primary turns, and more "
         "turns on R 50/30/20 (no gap) give more primary inductance than discontinuous conduction allows"},
    };
    for (const SCase& c : cases)
    {
        const engine::SElectricalRequest request = engine::TransformerRequest(c.specs, FLYBACK_TRANSFORMER);
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(c.core, 1, &FixtureCatalogue(), outcome);
        const auto d = engine::DesignElectrical(request, model, outcome);
        EXPECT_EQ(outcome.ErrorCode(), c.status) << c.name;
        ASSERT_EQ(d.windings.size(), 2U) << c.name;
        const int np = d.windings[0].turns;
        const int ns = d.windings[1].turns;
        EXPECT_EQ(np, c.np) << c.name;
        EXPECT_EQ(ns, c.ns) << c.name;
        const double vinD = c.specs.getPrimaryVoltage() * c.specs.getDutyCycle();
        const double d2 = vinD * ns / (np * c.specs.getSecondaryVoltages()[0]);
        if (c.status == 0U)
        {
            EXPECT_LE(c.specs.getDutyCycle() + d2, 0.9) << c.name;
            EXPECT_LE(d.windings[0].inductance, MostDcmInductance(c.specs) * 1.02) << c.name;
            EXPECT_FALSE(HasWarning(d, "Secondary")) << c.name;
        }
        else
        {
            EXPECT_TRUE(HasWarning(d, c.line)) << c.name << ::testing::PrintToString(d.warnings);
        }
    }
}

TEST(Electrical, AFlybacksOutputsShareOneVoltsPerTurn)
{
    // The secondaries of one core see one volts per turn: with output S0 regulated at V1 and the
    // ideal rectifier the design models, output k lies at V1·Nk/N1. Each must lie within 5 % of the
    // one asked, and every secondary still discharges within the off-time less 10 % of dead time,
    // D + Vin·D·Nk/(Np·Vk) ≤ 0.9, with Lp at the DCM limit. Before, each secondary took the most
    // turns whose own discharge fitted: 100 V → 12 V + 5 V at D 0.42 on 28 primary turns gave
    // ⌊28·12·0.48/42⌋ = 3 and ⌊28·5·0.48/42⌋ = 1 turns, the 5 V output at 12·1/3 = 4 V (−20 %).
    // The 48 V set, 86:11:7:4, needs a 13.9 mm gap on PQ 32/30, more than a quarter of its 21.3 mm
    // window: the design carries that set and ends with design error 50 and the set's line.
    struct SCase
    {
        const char* name;
        CFlybackTransformerDesignSpecs specs;
        CCore core;
        const char* gapLine = nullptr; ///< the start of the set's line where its gap is beyond the bound
    };
    const CCore etd34 = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11");
    const CCore etd39 = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 39/20/13");
    const CCore pq26 = CatalogueCore(kTdk, kPQ, kN87, "PQ 26/25");
    const CCore pq32 = CatalogueCore(kTdk, kPQ, kN87, "PQ 32/30");
    const SCase cases[] = {
        {"100 V to 12 V 3 A + 5 V 1 A, 65 kHz", MultiOutputFlyback(100, {{12, 3}, {5, 1}}, 65e3, 0.42),
         etd34},
        {"120 V to 15 V 1 A + 3.3 V 1 A, 100 kHz", MultiOutputFlyback(120, {{15, 1}, {3.3, 1}}, 100e3, 0.45),
         pq26},
        {"90 V to 24 V + 12 V + 5 V, 132 kHz",
         MultiOutputFlyback(90, {{24, 1.5}, {12, 0.5}, {5, 0.5}}, 132e3, 0.45), pq32},
        {"48 V to 5 V + 3.3 V + 1.8 V, 200 kHz",
         MultiOutputFlyback(48, {{5, 1}, {3.3, 0.5}, {1.8, 0.5}}, 200e3, 0.4), pq32,
         "Outputs S0 5 V, S1 3.3 V, S2 1.8 V: the fewest whole turns that put each within 5 % and discharge "
         "within the off-time, 86:11:7:4 (D + D2 = 0.896), need a gap of 13.9 mm"},
        {"200 V to 48 V 1 A + 12 V 0.5 A, 100 kHz", MultiOutputFlyback(200, {{48, 1}, {12, 0.5}}, 100e3, 0.4),
         etd39},
        {"24 V to 5 V 2 A + 12 V 0.5 A + 3.3 V 0.5 A, 100 kHz",
         MultiOutputFlyback(24, {{5, 2}, {12, 0.5}, {3.3, 0.5}}, 100e3, 0.45), etd34},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const engine::SElectricalRequest request = engine::TransformerRequest(c.specs, FLYBACK_TRANSFORMER);
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(c.core, 1, &FixtureCatalogue(), outcome);
        const auto d = engine::DesignElectrical(request, model, outcome);
        EXPECT_EQ(outcome.ErrorCode(), c.gapLine == nullptr ? 0U : 50U)
            << ::testing::PrintToString(d.warnings);
        const auto volts = c.specs.getSecondaryVoltages();
        ASSERT_EQ(d.windings.size(), volts.size() + 1);
        const double np = d.windings[0].turns;
        const double n1 = d.windings[1].turns;
        const double vinD = c.specs.getPrimaryVoltage() * c.specs.getDutyCycle();
        std::string turns = std::to_string(d.windings[0].turns);
        for (std::size_t k = 0; k < volts.size(); ++k)
        {
            const double nk = d.windings[k + 1].turns;
            turns += ":" + std::to_string(d.windings[k + 1].turns);
            const double output = volts[0] * nk / n1;
            EXPECT_LE(std::abs(output / volts[k] - 1.0), 0.05 + 1e-9)
                << "output " << k << ": " << output << " V for " << volts[k] << " V";
            EXPECT_LE(c.specs.getDutyCycle() + vinD * nk / (np * volts[k]), 0.9 + 1e-9) << "output " << k;
        }
        EXPECT_LE(d.windings[0].inductance,
                  MostDcmInductance(c.specs) * (1.0 + engine::kDcmInductanceMargin));
        // No line of an output or a discharge; a gap beyond the makers' tables is one of its own.
        const bool onlyGaps = std::all_of(d.warnings.begin(), d.warnings.end(),
                                          [&](const std::string& w) {
                                              return w.starts_with("Gap ") ||
                                                     (c.gapLine != nullptr && w.starts_with(c.gapLine));
                                          });
        EXPECT_TRUE(onlyGaps) << ::testing::PrintToString(d.warnings);
        // The set's line stands where its gap lies beyond the bound, and only there.
        const bool setLine =
            std::any_of(d.warnings.begin(), d.warnings.end(),
                        [](const std::string& w)
                        { return w.starts_with("Output") && w.find("need a gap of ") != w.npos; });
        EXPECT_EQ(setLine, c.gapLine != nullptr) << ::testing::PrintToString(d.warnings);
        if (c.gapLine != nullptr)
        {
            EXPECT_TRUE(HasWarning(d, c.gapLine)) << ::testing::PrintToString(d.warnings);
        }
        std::cout << "[ outputs  ] " << c.name << ": " << turns << "\n";
    }
}

TEST(Electrical, AFlybackWhoseOutputsNoWholeTurnsReachSaysWhichAndFails)
{
    // The 100 V → 12 V + 5 V flyback with its 28 primary turns given: S0 takes at most
    // ⌊28·12·0.48/42⌋ = 3 turns; on 3, 2 and 1 the 5 V output lies at 12·1/3 = 4 V, 12·1/2 = 6 V
    // and 12 V. The nearest, 28:3:1, misses by −20 %; 12·2/5 = 4.8 V (−4 %) needs 5:2 and so at
    // least ⌈5·42/(12·0.48)⌉ = 37 primary turns. Not every turn count is given: design error 50.
    const auto specs = MultiOutputFlyback(100, {{12, 3}, {5, 1}}, 65e3, 0.42);
    const CCore core = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11");
    engine::SElectricalRequest request = engine::TransformerRequest(specs, FLYBACK_TRANSFORMER);
    request.givenTurns = {28, 0, 0};
    engine::CDesignOutcome outcome{StatusCallback()};
    const engine::SCoreModel model = engine::MagneticModel(core, 1, &FixtureCatalogue(), outcome);
    const auto d = engine::DesignElectrical(request, model, outcome);
    EXPECT_EQ(outcome.ErrorCode(), 50U);
    ASSERT_EQ(d.windings.size(), 3U);
    EXPECT_EQ(d.windings[1].turns, 3);
    EXPECT_EQ(d.windings[2].turns, 1);
    EXPECT_TRUE(HasWarning(d, "Output S1: turns 28:3:1 give about 4 V before the rectifiers' drops for 5 V "
                              "asked (-20.0 %, tolerance 5 %) "
                              "with S0 regulated at 12 V, every secondary at its volts per turn; the fewest "
                              "whole turns that meet it are 37:5:2, and the primary turns are given"))
        << ::testing::PrintToString(d.warnings);
    EXPECT_FALSE(HasWarning(d, "Output S0")) << ::testing::PrintToString(d.warnings);
}

TEST(Electrical, AFlybackCoreThatCannotCarryThePowerSaysSoAndFails)
{
    // One turn on the ring R 50/30/20 (AL 4495 nH) gives 4.5 µH where 5 V → 5 V / 5 A at 250 kHz
    // allows 0.3645 µH: only about 8 % of the power could flow at the lowest input.
    const CWarningLines log;
    CTransformerManufactureReport r;
    EXPECT_EQ(Thrown(
                  [&]
                  {
                      r = Electrical(FLYBACK_TRANSFORMER, FlybackSpecs(25, 5, 5, 250e3, 0.45),
                                     CatalogueCore(kTdk, kToroid, kN87, "R 50/30/20"));
                  }),
              50U);
    ASSERT_TRUE(
        log.Has("WARNING: Primary inductance 4.495 µH is above the 0.3645 µH that discontinuous conduction "
                "allows at 5 V and 45 % duty cycle: at the lowest input only about 8.11 % of the 25 W "
                "can flow"))
        << (log.lines.empty() ? "" : log.lines.front());
}

TEST(Electrical, DesignedGapsReachTheLeastPracticalGap)
{
    // Power Integrations AN-18: gaps below 0.051 mm are to be avoided. The turns for the flux
    // density gave less on these designs; the turns rise (the flux density falls) until the gap
    // reaches it. With those turns given, the gap stays short and a line says so.
    CCore e42 = CatalogueCore(kTdk, kEE, kN87, "E 42/21/15");
    e42.geometry.SetMinCrossSectionArea(86.0);
    e42.geometry.SetMagneticPathLength(64.0);
    e42.geometry.SetCoreLy(86.0 / 11.95);
    SetUngappedAl(e42, 2490.0);
    auto choke = InductorSpecs(2e-3, 0.5, 0.0, 100e3);
    choke.setMaxB(0.3); // N = L·I/(B·Ae) = 38.8 → 39
    const auto inductor = Electrical(choke, e42);
    EXPECT_GE(inductor.getGap(), engine::kLeastGroundGapMm);
    EXPECT_GT(Records(inductor)[0].getTurns(), 39U);
    EXPECT_NEAR(Records(inductor)[0].getInductance(), 2e-3, 2e-3 * 1e-6);

    // 100 V → 12 V / 1.25 A at 100 kHz, D 45 %, Bmax 0.3 T on ETD 34/17/11: Lp = 607.5 µH,
    // Ipk = 0.7407 A, N = Lp·Ipk/(B·Ae) = 15.4 → 16 turns.
    auto specs = FlybackSpecs(15, 100, 12, 100e3, 0.45);
    specs.setMaxB(0.3);
    const CCore etd = CatalogueCore(kFerroxcube, kETD, k3C90, "ETD 34/17/11");
    const auto flyback = Electrical(FLYBACK_TRANSFORMER, specs, etd);
    EXPECT_GE(flyback.getGap(), engine::kLeastGroundGapMm);
    EXPECT_GT(Records(flyback)[0].getTurns(), 16U);
    EXPECT_NEAR(Records(flyback)[0].getInductance(), MostDcmInductance(specs), 1e-9);

    const engine::SElectricalDesign given = WithTurns(specs, FLYBACK_TRANSFORMER, etd, {16, 0});
    EXPECT_LT(given.gapMm, engine::kLeastGroundGapMm);
    EXPECT_TRUE(HasWarning(given, "Gap 0.0")) << (given.warnings.empty() ? "" : given.warnings.front());
}

} // namespace
} // namespace toroxa::test
