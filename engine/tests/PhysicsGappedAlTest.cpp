// AL of a gapped core set against the makers' AL-versus-gap tables: the
// engine's gapped-core model (effective permeability of the ungapped set
// from its published AL, the gap in series on the centre leg's own area,
// McLyman's fringing factor up to a tenth of the window height and the
// reluctance model of the fringing field above, along the circumference of
// a round post) must give the published AL at each published gap within
// 10 %, and the worst error over every table is the one engine/README.md
// states.
//
// Every figure below is a maker's; window heights are 2·D and centre legs
// F (round: disc of diameter F; else F × C) with each letter the middle of
// the standard's tolerance band (IEC 63093 dimension letters, as the
// shipped shape data carry them).
#include "engine/physics/AirGap.h"
#include "engine/physics/PhysicsConstants.h"
#include "testing/accuracy/StatedAccuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace toroxa::physics
{
namespace
{

struct SGapRow
{
    double gapMm; ///< total gap in the centre leg
    double alNh;  ///< published AL, nH/turn²
};

struct SGappedShape
{
    std::string name;
    std::string source;
    double aeMm2;
    double leMm;
    double ungappedAlNh;
    double windowHeightMm;
    bool roundLeg;
    double gapAreaMm2; ///< the centre leg's cross-section
    double tolerance; ///< relative, model against the published AL
    std::vector<SGapRow> rows;
};

std::ostream& operator<<(std::ostream& out, const SGappedShape& s)
{
    return out << s.name;
}

// µe of the mated set from its ungapped AL: AL = µ0·µe·Ae/le (nH, mm², mm).
double EffectivePermeability(const SGappedShape& s)
{
    return s.ungappedAlNh * 1e-9 * s.leMm * 1e-3 / (kMu0 * s.aeMm2 * 1e-6);
}

// The model's AL (nH) at a total gap.
double ModelAl(const SGappedShape& s, double gapMm)
{
    return GappedInductance(1, gapMm, s.aeMm2, s.leMm, EffectivePermeability(s), s.windowHeightMm, s.roundLeg,
                            s.gapAreaMm2)
               .Value() *
           1e9;
}

class GappedAlTable : public ::testing::TestWithParam<SGappedShape>
{
};

TEST_P(GappedAlTable, ModelGivesThePublishedAlAtEachGap)
{
    const SGappedShape& s = GetParam();
    SCOPED_TRACE(s.source);
    const double mu = EffectivePermeability(s);
    // No gap gives back the published ungapped AL exactly.
    EXPECT_NEAR(ModelAl(s, 0.0), s.ungappedAlNh, 1e-9 * s.ungappedAlNh);
    double previous = s.ungappedAlNh;
    for (const SGapRow& row : s.rows)
    {
        SCOPED_TRACE("gap " + std::to_string(row.gapMm) + " mm");
        const double al = ModelAl(s, row.gapMm);
        EXPECT_NEAR(al / row.alNh, 1.0, s.tolerance) << "model " << al << " nH";
        EXPECT_LT(al, previous); // rows run by rising gap
        previous = al;
        // And back: the gap the model needs for the published AL lies near the published gap.
        // AL falls as 1/lg only for small gaps; with more fringing it falls slower, so an error
        // in AL becomes a larger one in the gap (up to three times at the largest gaps here).
        const auto gap =
            GapForInductance(row.alNh * 1e-9, 1, s.aeMm2, s.leMm, mu, s.windowHeightMm, s.roundLeg, s.gapAreaMm2);
        ASSERT_TRUE(gap.Ok());
        EXPECT_NEAR(gap.Value().gapMm / row.gapMm, 1.0, 3.0 * s.tolerance);
    }
}

// The makers' tables.
const std::vector<SGappedShape>& PublishedTables()
{
    static const std::vector<SGappedShape> tables{
        // Ferroxcube, "E42/21/15, E cores and accessories" data sheet, 2008 Sep 01: Ae 178 mm²,
        // le 97.0 mm, Amin 175 mm²; 3C90 ungapped AL 3950 nH; gapped 3C90 sets by total air gap:
        // 360 µm → 630 nH, 630 µm → 400 nH, 850 µm → 315 nH, 1140 µm → 250 nH, 2060 µm → 160 nH,
        // 3960 µm → 100 nH. Rectangular centre leg F 11.95 × C 14.95 mm, D 15.15 mm. Within 7 %.
        SGappedShape{
            "E42_21_15_3C90",
            "Ferroxcube E42/21/15 data sheet (2008)",
            178.0,
            97.0,
            3950.0,
            2.0 * 15.15,
            false,
            11.95 * 14.95,
            0.10,
            {{0.36, 630.0}, {0.63, 400.0}, {0.85, 315.0}, {1.14, 250.0}, {2.06, 160.0}, {3.96, 100.0}}},
        // TDK (EPCOS), "E 65/32/27, Core B66387" data sheet, April 2018: Ae 535 mm², le 147 mm;
        // N87 ungapped AL 7900 nH; gapped N27/N87 sets (one gapped and one ungapped half):
        // g 0.50 → 1214 nH, 1.00 → 716, 1.50 → 526, 2.50 → 360, 4.00 → 230. Centre leg F 19.65 ×
        // C 27.0 mm, D 22.6 mm. Within 9 % (at 4.00 mm, the worst gap of all these tables).
        SGappedShape{"E65_32_27_N87",
                     "TDK E 65/32/27 (B66387) data sheet (2018)",
                     535.0,
                     147.0,
                     7900.0,
                     2.0 * 22.6,
                     false,
                     19.65 * 27.0,
                     0.10,
                     {{0.50, 1214.0}, {1.00, 716.0}, {1.50, 526.0}, {2.50, 360.0}, {4.00, 230.0}}},
        // TDK (EPCOS), "ETD 29/16/10, Core B66358" data sheet, May 2017: Ae 76.0 mm², le 70.4 mm,
        // Amin 71.0 mm²; N87 ungapped AL 2200 nH; gapped N27/N87 sets: g 0.10 → 621 nH,
        // 0.20 → 383, 0.50 → 201, 1.00 → 124. Round centre post F 9.5 mm (the disc is Amin),
        // D 11.0 mm. Within 8 %; on Ae with the fringing squared per direction the model ran
        // 6–15 % high.
        SGappedShape{"ETD29_N87",
                     "TDK ETD 29/16/10 (B66358) data sheet (2017)",
                     76.0,
                     70.4,
                     2200.0,
                     2.0 * 11.0,
                     true,
                     std::numbers::pi / 4.0 * 9.5 * 9.5,
                     0.10,
                     {{0.10, 621.0}, {0.20, 383.0}, {0.50, 201.0}, {1.00, 124.0}}},
        // TDK, "ETD 34/17/11, Core B66361" data sheet, October 2022: Ae 97.1 mm², le 78.6 mm,
        // Amin 91.6 mm²; N87 ungapped AL 2600 nH; gapped N27/N87 sets (one gapped and one
        // ungapped half): g 0.10 → 790 nH, 0.20 → 482, 0.50 → 251, 1.00 → 153, 2.50 → 80. Round
        // centre post F 10.8 mm, D 12.1 mm. Within 8 % (on Ae: 5–14 % high).
        SGappedShape{"ETD34_N87",
                     "TDK ETD 34/17/11 (B66361) data sheet (2022)",
                     97.1,
                     78.6,
                     2600.0,
                     2.0 * 12.1,
                     true,
                     std::numbers::pi / 4.0 * 10.8 * 10.8,
                     0.10,
                     {{0.10, 790.0}, {0.20, 482.0}, {0.50, 251.0}, {1.00, 153.0}, {2.50, 80.0}}},
        // Siemens Matsushita Components (now TDK), "RM 8, Core B65811" data sheet, 08/01, cores
        // without centre hole: Ae 64 mm², le 38 mm, Amin 55 mm²; N87 ungapped AL 3300 nH; gapped
        // N87: 400 nH at s ≈ 0.18 mm, 250 nH at s ≈ 0.30 mm. Round centre post F 8.4 mm (its disc
        // is Amin, 14 % below Ae), D 5.525 mm. Within 6 % (on Ae: 9–15 % high).
        SGappedShape{"RM8_N87",
                     "Siemens Matsushita Components RM 8 (B65811) data sheet (08/01)",
                     64.0,
                     38.0,
                     3300.0,
                     2.0 * 5.525,
                     true,
                     std::numbers::pi / 4.0 * 8.4 * 8.4,
                     0.10,
                     {{0.18, 400.0}, {0.30, 250.0}}}};
    return tables;
}

INSTANTIATE_TEST_SUITE_P(MakersTables, GappedAlTable, ::testing::ValuesIn(PublishedTables()),
                         [](const auto& row) { return row.param.name; });

TEST(GappedAl, WorstErrorOverTheMakersTablesIsTheOneStated)
{
    double worst = 0.0;
    std::string where;
    for (const SGappedShape& s : PublishedTables())
    {
        for (const SGapRow& row : s.rows)
        {
            const double error = std::fabs(ModelAl(s, row.gapMm) / row.alNh - 1.0);
            if (error > worst)
            {
                worst = error;
                where = s.name + " at " + std::to_string(row.gapMm) + " mm";
            }
        }
    }
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Gapped AL", worst)) << "the worst: " << where;
}

} // namespace
} // namespace toroxa::physics
