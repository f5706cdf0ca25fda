// The shipped loss data as a design reads them: the importer's curves, the
// engines' interpolation between them and their temperature step, against
// the makers' published figures and measured rings.

#include "catalogue/import/tests/PublishedLossCheck.h"
#include "catalogue/import/tests/ShippedLossPath.h"
#include "testing/accuracy/StatedAccuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace toroxa::import
{
namespace
{

using path::EngineLoss;
using path::Row;
using path::SPathLoss;

std::string PointText(double frequency, double flux, double temperature)
{
    return std::to_string(frequency / 1000) + " kHz, " + std::to_string(flux * 1000) + " mT, " +
           std::to_string(temperature) + " degC";
}

TEST(LossPath, PublishedFiguresThroughTheEngine)
{
    // Every published figure the importer checks its fits against (typical values and the core
    // sets' guaranteed maxima, sources in LossModels.cpp and catalogue/data/README.md), read as a
    // design reads it. Typical figures count either way, maxima only above; a shipped loss below
    // half a set's maximum is flagged as well (typical sets run at 60 to 80 % of it).
    test::SPublishedWorst worst;
    for (const PublishedLoss& p : PublishedLosses())
    {
        SCOPED_TRACE(std::string(p.maker) + " " + p.material + " at " +
                     PointText(p.frequency, p.flux, p.temperature) + " (" + p.source + ")");
        const double ratio =
            EngineLoss(Row(p.maker, p.material), p.frequency, p.flux, p.temperature).lossDensity /
            p.lossDensity;
        test::JudgePublishedRatio(p, ratio, worst);
    }
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss, typical figures", worst.typical,
                                                    toroxa::test::kEnginePathColumn));
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss, above guaranteed maxima", worst.maximum,
                                                    toroxa::test::kEnginePathColumn));
}

TEST(LossPath, MeasuredRingsThroughTheEngine)
{
    std::map<std::string, double> worst;
    for (const MeasuredLoss& p : MeasuredLosses())
    {
        SCOPED_TRACE(std::string(p.material) + " at " + PointText(p.frequency, p.flux, p.temperature));
        const double ratio =
            EngineLoss(Row(p.maker, p.material), p.frequency, p.flux, p.temperature).lossDensity /
            p.lossDensity;
        double& w = worst[p.material];
        w = std::max({w, ratio - 1, 1 / ratio - 1});
    }
    ASSERT_EQ(worst.size(), 5U);
    for (const auto& [name, error] : worst)
        EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss against MagNet, " + name, error,
                                                        toroxa::test::kEnginePathColumn));
}

TEST(LossPath, BeyondTheCurvesTheLastExponentHoldsAndALineSaysSo)
{
    // PC200's curves reach its data sheet's top (3 MHz, TDK PC200 data sheet, May 2017; before,
    // they stopped at 1 MHz and 2 MHz, 30 mT read 75 kW/m3 where TDK gives 200); M400-50A's
    // reach its typical data's 2.5 kHz, M600-50A's stop at the standard's 60 Hz. Inside the
    // curves no line; beyond them the value continues the last measured frequency exponent
    // (between the two highest curves), never less, and a line of its own says so (warning 48
    // is for no value at all).
    struct SCase
    {
        const char* maker;
        const char* name;
        double below, top, beyond; // the two highest curves' frequencies and one beyond, Hz
        double flux;               // T
        double temperature;        // °C of the curves
        double leastExponent;      // the last measured exponent is at least this
    };
    for (const SCase& c : {SCase{"TDK", "PC200", 2e6, 3e6, 4e6, 0.05, 100, 3.4},
                           SCase{"Laminations", "M400-50A", 1000, 2500, 4000, 1.0, 25, 1.7},
                           SCase{"Laminations", "M600-50A", 50, 60, 400, 1.5, 25, 1.25}})
    {
        SCOPED_TRACE(c.name);
        const MaterialRow& row = Row(c.maker, c.name);
        const SPathLoss below = EngineLoss(row, c.below, c.flux, c.temperature);
        const SPathLoss top = EngineLoss(row, c.top, c.flux, c.temperature);
        EXPECT_TRUE(below.lines.empty());
        EXPECT_TRUE(top.lines.empty());
        const double lastExponent = std::log(top.lossDensity / below.lossDensity) / std::log(c.top / c.below);
        EXPECT_GT(lastExponent, c.leastExponent);
        const SPathLoss beyond = EngineLoss(row, c.beyond, c.flux, c.temperature);
        EXPECT_GE(beyond.lossDensity,
                  top.lossDensity * std::pow(c.beyond / c.top, lastExponent) * (1 - 1e-9));
        ASSERT_EQ(beyond.lines.size(), 1U);
        EXPECT_NE(beyond.lines.front().find("WARNING: core loss extrapolated beyond the loss data of " +
                                            std::string(c.name)),
                  std::string::npos);
    }
    // The line names the point and the data's extent.
    EXPECT_EQ(EngineLoss(Row("TDK", "PC200"), 4e6, 0.05, 100).lines.front(),
              "WARNING: core loss extrapolated beyond the loss data of PC200: 4.00 MHz, 50 mT lies outside "
              "its curves (500 kHz to 3.00 MHz, 25 mT to 300 mT); the value continues the curves' last "
              "measured slopes");
    // Inside PC200's curves the data sheet's figure itself.
    EXPECT_NEAR(EngineLoss(Row("TDK", "PC200"), 2e6, 0.03, 100).lossDensity / 200e3, 1.0, 0.01);
}

TEST(LossPath, SteelAgainstItsTypicalData)
{
    // M400-50A as a design reads it against its maker's typical figures (Cogent Power /
    // Surahammars Bruks, "Typical data for SURA M400-50A", 2009; catalogue/data/README.md,
    // "Laminations"), 1.0 and 1.5 T, 50 Hz to 2.5 kHz. From 100 Hz up the curves are those
    // figures; at 50 Hz they are the standard's guaranteed maxima, which a typical sheet stays
    // below. Before, the curves stopped at 60 Hz and 400 Hz read 27 and 64 W/kg at 1.0 and
    // 1.5 T (the 50-to-60 Hz exponent, 1.33), 1 kHz 92 and 217.
    struct SPoint
    {
        double frequency, flux, loss; // Hz, T, W/kg
    };
    const MaterialRow& m400 = Row("Laminations", "M400-50A");
    const double density = m400.density; // the curves are in W/kg, the path's 1 m3 in W/m3
    double worst = 0;
    for (const SPoint& p :
         {SPoint{50, 1.0, 1.49}, SPoint{50, 1.5, 3.57}, SPoint{100, 1.0, 4.15}, SPoint{100, 1.5, 9.82},
          SPoint{200, 1.0, 11.7}, SPoint{200, 1.5, 28.3}, SPoint{400, 1.0, 35.9}, SPoint{400, 1.5, 91.7},
          SPoint{1000, 1.0, 173.3}, SPoint{1000, 1.5, 488.4}, SPoint{2500, 1.0, 899.0}})
    {
        SCOPED_TRACE(std::to_string(p.frequency) + " Hz, " + std::to_string(p.flux) + " T");
        const SPathLoss path = EngineLoss(m400, p.frequency, p.flux, 25);
        EXPECT_TRUE(path.lines.empty());
        const double ratio = path.lossDensity / density / p.loss;
        if (p.frequency > 60)
        {
            EXPECT_NEAR(ratio, 1.0, 1e-6); // the figures themselves
        }
        else
        {
            EXPECT_GT(ratio, 1.0); // the guaranteed maximum, above a typical sheet
        }
        worst = std::max({worst, ratio - 1, 1 / ratio - 1});
    }
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Steel loss, M400-50A typical figures", worst,
                                                    toroxa::test::kEnginePathColumn));
    // Between the curves the engine's log-log interpolation: 700 Hz at 1.5 T between the
    // 400 Hz and 1 kHz figures, at their own exponent (1.84).
    const double at700 = EngineLoss(m400, 700, 1.5, 25).lossDensity / density;
    EXPECT_NEAR(at700, 91.7 * std::pow(700.0 / 400, std::log(488.4 / 91.7) / std::log(2.5)), 1e-6 * at700);
}

} // namespace
} // namespace toroxa::import
