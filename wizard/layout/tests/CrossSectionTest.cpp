#include "wizard/layout/CrossSection.h"

#include "wizard/layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace toroxa::layout
{
namespace
{

using test::MakeTransformer;

class ECoreTransformer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Window 10 × 5 mm, bobbin window 9 × 4.4 mm: build-up area
        // (-4500, 2200) to (4500, -2200) µm.
        MakeTransformer(component, report, "EE", 10, 5, 9, 4.4,
                        {{0.5, 25, 16, 2, 0.1}, {1.0, 3, 3, 1, 0.1}});
    }
    SCrossSection Build() { return BuildCrossSection(&component, &report, false, 1024, 1024, debug); }

    CTransformerComponent component;
    CTransformerManufactureReport report;
    std::vector<std::string> lines;
    CLayoutRoutines::DebugSink debug = [this](const std::string& line) { lines.push_back(line); };
};

TEST_F(ECoreTransformer, LaysOutEveryWindingFromTheBottomOfTheBuildUpArea)
{
    const SCrossSection picture = Build();
    ASSERT_EQ(picture.kind, PictureKind::ECore);
    EXPECT_EQ(picture.buildUp, (SRect{-4500, 2200, 4500, -2200}));
    ASSERT_EQ(picture.windings.size(), 2U);
    EXPECT_EQ(picture.windings[1].name, "S0");

    const auto& bands = picture.shapes.windingBands;
    ASSERT_EQ(bands.size(), 3U);
    // Primary: one full layer of 16 and a last layer of 25 mod 16 = 9,
    // starting at the same x, above the 100 µm insulation.
    EXPECT_EQ(bands[0].rect, (SRect{-4000, -1700, 4000, -2200}));
    EXPECT_EQ(bands[1].rect, (SRect{-4000, -1100, 500, -1600}));
    // The secondary after the 400 µm separation, centred.
    EXPECT_EQ(bands[2].rect, (SRect{-1500, 300, 1500, -700}));
    EXPECT_EQ(bands[2].winding, 1);

    std::size_t primaryTurns = 0;
    for (const SWindingRect& turn : picture.shapes.turnCircles)
    {
        primaryTurns += turn.winding == 0 ? 1 : 0;
    }
    EXPECT_EQ(primaryTurns, 25U);
    EXPECT_EQ(picture.shapes.turnCircles.size(), 28U);

    ASSERT_EQ(picture.lines.size(), 2U);
    EXPECT_EQ(picture.lines[0].kind, SLine::PrimaryInsulation);
    EXPECT_EQ(picture.lines[0].from, (SPoint{-4000, -1650}));
    EXPECT_EQ(picture.lines[0].width, 100);
    EXPECT_EQ(picture.lines[1].kind, SLine::Separation);
    EXPECT_EQ(picture.lines[1].from, (SPoint{-4000, -900}));
    EXPECT_EQ(picture.lines[1].width, 400);
}

TEST_F(ECoreTransformer, TipsNameWhatIsUnderTheMouse)
{
    const SCrossSection picture = Build();
    std::vector<std::string> texts;
    for (const STip& tip : picture.tips)
    {
        texts.push_back(tip.text);
    }
    const std::vector<std::string> expected = {" Insulation b/w Primary and Secondary ", " Primary Insulation   ",
                                               " Primary Winding ",
                                               " Primary Winding ",
                                               " Secondary Winding ",
                                               "   Build Up Area   ",
                                               " Bobbin   ",
                                               "  Area   ",
                                               "  Transformer Core   "};
    EXPECT_EQ(texts, expected);

    auto textAt = [&](SPoint logical) {
        const SPoint p = picture.mapping.ToDevice(logical);
        const int hit = HitTip(picture.tips, p.x, p.y);
        return hit < 0 ? std::string() : picture.tips[static_cast<std::size_t>(hit)].text;
    };
    EXPECT_EQ(textAt({0, -1950}), " Primary Winding ");
    EXPECT_EQ(textAt({0, -200}), " Secondary Winding ");
    EXPECT_EQ(textAt({4000, 1500}), "   Build Up Area   ");
    EXPECT_EQ(textAt({4800, 0}), " Bobbin   ");
    EXPECT_EQ(textAt({5400, 0}), "  Transformer Core   ");
    // The edge of a tip is outside it.
    const SRect& band = picture.tips[2].rect;
    EXPECT_NE(HitTip({picture.tips[2]}, band.left, (band.top + band.bottom) / 2), 0);
}

TEST_F(ECoreTransformer, DebugLinesGoToTheSinkOnly)
{
    Build();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_EQ(lines[0], "CoreWt : 5000");
    EXPECT_EQ(lines[2], "CoreHt : 10000");
}

TEST_F(ECoreTransformer, LayoutStackSetsTheDrawingOrder)
{
    component.VerticalOrNosplitLayoutStack = {"S0", "P0"};
    const SCrossSection picture = Build();
    ASSERT_EQ(picture.windings.size(), 2U);
    EXPECT_EQ(picture.windings[0].name, "S0");
    EXPECT_EQ(picture.primaryIndex, 1);
    // The secondary lies at the bottom; the separation follows it.
    EXPECT_EQ(picture.shapes.windingBands[0].rect.bottom, -2200);
    EXPECT_EQ(picture.lines[0].kind, SLine::Separation);

    // A stack that does not name every winding keeps the natural order.
    component.VerticalOrNosplitLayoutStack = {"S0", "S7"};
    EXPECT_EQ(Build().windings[0].name, "P0");
}

TEST_F(ECoreTransformer, VerticalSplitDrawsTheSectionsSideBySide)
{
    component.WindingLayoutType = VERTICAL_SPLIT;
    component.NumberofVerticalPrimarySections = {2};
    component.NumberofVerticalSecondarySections = {1};
    component.VerticalOrNosplitLayoutStack = {"P0 0", "P0 1", "S0 0"};
    const SCrossSection picture = Build();
    ASSERT_EQ(picture.windings.size(), 2U);
    EXPECT_EQ(picture.windings[0].sections, 2);
    // Two sections of the full layer (8 + 8) and of the last layer (5 + 4).
    const auto& bands = picture.shapes.windingBands;
    ASSERT_EQ(bands.size(), 5U);
    EXPECT_EQ(bands[0].rect.right - bands[0].rect.left, 8 * 500);
    EXPECT_EQ(bands[1].rect.left, bands[0].rect.right + 1000);
    EXPECT_EQ(bands[3].rect.left, bands[1].rect.left);
    EXPECT_EQ(bands[3].rect.right - bands[3].rect.left, 4 * 500);
}

TEST_F(ECoreTransformer, WindingWithoutWireSizeOrLayerCountIsLeftOut)
{
    MakeTransformer(component, report, "EE", 10, 5, 9, 4.4, {{0.5, 25, 16, 2, 0.1}, {0.0, 3, 3, 1, 0.1}});
    SCrossSection picture = Build();
    EXPECT_FALSE(picture.windings[1].drawn);
    EXPECT_EQ(picture.shapes.turnCircles.size(), 25U);

    MakeTransformer(component, report, "EE", 10, 5, 9, 4.4, {{0.5, 25, 0, 2, 0.1}});
    picture = Build();
    EXPECT_FALSE(picture.windings[0].drawn);
    EXPECT_TRUE(picture.shapes.turnCircles.empty());
}

// True when a rectangle (y up) lies inside the core window.
bool Inside(const SRect& r, const SRect& window)
{
    return r.left >= window.left && r.right <= window.right && r.top <= window.top &&
           r.bottom >= window.bottom;
}

// Every turn, strip and line of the picture lies inside the core window.
void ExpectAllInsideTheWindow(const SCrossSection& picture)
{
    for (const SWindingRect& turn : picture.shapes.turnCircles)
        EXPECT_TRUE(Inside(turn.rect, picture.area));
    for (const SWindingRect& strip : picture.foilStrips)
        EXPECT_TRUE(Inside(strip.rect, picture.area));
    for (const SLine& line : picture.lines)
        EXPECT_TRUE(Inside({std::min(line.from.x, line.to.x), std::max(line.from.y, line.to.y),
                            std::max(line.from.x, line.to.x), std::min(line.from.y, line.to.y)},
                           picture.area));
}

// A foil of 0.1 × 7 mm, three turns with 0.1 mm between them: three copper
// strips centred in the 9 mm build-up area, one above the other from its
// bottom (-2.2 mm), the insulation between them as wide as the foil. The
// foil was drawn without copper, its insulation as ticks one wire diameter
// long laid from the wire's bare diameter.
TEST_F(ECoreTransformer, FoilDrawsItsCopperInsideTheWindow)
{
    MakeTransformer(component, report, "EE", 10, 5, 9, 4.4, {{0.5, 3, 1, 3, 0.1, FOIL}, {1.0, 3, 3, 1, 0.1}});
    WindingDetails details = *report.getWindingDetails();
    details[0].setFoilHeight(0.1);
    details[0].setFoilWidth(7.0);
    report.setWindingDetails(details);
    const SCrossSection picture = Build();
    ASSERT_EQ(picture.foilStrips.size(), 3U);
    EXPECT_EQ(picture.foilStrips[0].rect, (SRect{-3500, -2100, 3500, -2200}));
    EXPECT_EQ(picture.foilStrips[1].rect, (SRect{-3500, -1900, 3500, -2000}));
    EXPECT_EQ(picture.foilStrips[2].rect, (SRect{-3500, -1700, 3500, -1800}));
    ASSERT_GE(picture.lines.size(), 2U);
    EXPECT_EQ(picture.lines[0].from, (SPoint{-3500, -2050}));
    EXPECT_EQ(picture.lines[0].to, (SPoint{3500, -2050}));
    EXPECT_EQ(picture.lines[1].from.y, -1850);
    for (const SWindingRect& turn : picture.shapes.turnCircles)
        EXPECT_EQ(turn.winding, 1);
    // The secondary starts one foil thickness and the separation above the last turn.
    EXPECT_EQ(picture.shapes.windingBands[0].rect.bottom, -1800 + 100 + 400);
    ExpectAllInsideTheWindow(picture);
}

// An interleaved layout (P0 and S0 in two sections each, P-S-P-S) draws each
// section where the stack puts it, with its share of the turns (P0 13 + 12,
// S0 2 + 1) and the separation between each primary and secondary section;
// the picture drew P0 once and S0 once.
TEST_F(ECoreTransformer, InterleavedLayoutDrawsEverySection)
{
    component.WindingLayoutType = VERTICAL_SPLIT;
    component.NumberofVerticalPrimarySections = {2};
    component.NumberofVerticalSecondarySections = {2};
    component.VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
    const SCrossSection picture = Build();
    ASSERT_EQ(picture.windings.size(), 4U);
    const std::pair<const char*, int> sections[] = {{"P0", 13}, {"S0", 2}, {"P0", 12}, {"S0", 1}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(picture.windings[i].name, sections[i].first);
        EXPECT_EQ(picture.windings[i].turns, sections[i].second);
        EXPECT_EQ(picture.windings[i].colour, i % 2 == 0 ? 0 : 1); // a section has its winding's colour
    }
    std::array<int, 4> turns{};
    for (const SWindingRect& turn : picture.shapes.turnCircles)
        ++turns.at(static_cast<std::size_t>(turn.winding));
    EXPECT_EQ(turns, (std::array<int, 4>{13, 2, 12, 1}));
    int separations = 0;
    for (const SLine& line : picture.lines)
        separations += line.kind == SLine::Separation ? 1 : 0;
    EXPECT_EQ(separations, 3);
    // Bottom to top: P0 (0.5 mm), 0.4 mm, S0 (1 mm), 0.4 mm, P0, 0.4 mm, S0.
    std::array<int, 4> lowest{2200, 2200, 2200, 2200};
    for (const SWindingRect& turn : picture.shapes.turnCircles)
    {
        int& low = lowest.at(static_cast<std::size_t>(turn.winding));
        low = std::min(low, turn.rect.bottom);
    }
    EXPECT_EQ(lowest, (std::array<int, 4>{-2200, -1300, 100, 1000}));
    ExpectAllInsideTheWindow(picture);
}

TEST(CrossSection, NothingToDrawWithoutComponentReportOrWindow)
{
    CTransformerComponent component;
    CTransformerManufactureReport report;
    EXPECT_EQ(BuildCrossSection(nullptr, &report, false, 100, 100).kind, PictureKind::None);
    EXPECT_EQ(BuildCrossSection(&component, nullptr, false, 100, 100).kind, PictureKind::None);
    EXPECT_EQ(BuildCrossSection(&component, &report, false, 100, 100).kind, PictureKind::None);
}

TEST(CrossSection, InductorLayersHoldEveryTurn)
{
    const struct
    {
        int turns;
        int turnsPerLayer;
        int layers;
    } cases[] = {{5, 5, 1}, {18, 18, 1}, {40, 18, 3}};
    for (const auto& c : cases)
    {
        CInductorComponent inductor;
        InductorManufactureReport report;
        inductor.GetCore().SetFamilyName("EE");
        inductor.GetCore().geometry.SetWindowHeight(10);
        inductor.GetCore().geometry.SetWindowWidth(5);
        inductor.GetCore().bobbin.SetWindowHeight(9);
        inductor.GetCore().bobbin.SetWindowWidth(4.4);
        CWinding w;
        w.GetWire().SetBareDiameter(0.5);
        w.SetTurns(static_cast<std::int16_t>(c.turns));
        inductor.Windings = {w};
        const SCrossSection picture = BuildCrossSection(&inductor, &report, true, 1024, 1024);
        ASSERT_EQ(picture.windings.size(), 1U);
        EXPECT_EQ(picture.windings[0].turnsPerLayer, c.turnsPerLayer) << c.turns;
        EXPECT_EQ(picture.windings[0].layers, c.layers) << c.turns;
        EXPECT_EQ(picture.shapes.turnCircles.size(), static_cast<std::size_t>(c.turns));
        EXPECT_EQ(picture.shapes.windingBands.size(), static_cast<std::size_t>(c.layers));
        EXPECT_EQ(picture.tips[static_cast<std::size_t>(c.layers) - 1 + picture.shapes.insulationTips.size()].text,
                  " Primary Winding ");
    }
}

TEST(CrossSection, ToroidTransformerPlacesEveryWindingInsideTheHole)
{
    CTransformerComponent component;
    CTransformerManufactureReport report;
    MakeTransformer(component, report, "TOROID", 30, 16, 0, 0,
                    {{0.5, 30, 0, 0, 0}, {0.8, 10, 0, 0, 0}, {0.8, 8, 0, 0, 0}});
    const SCrossSection picture = BuildCrossSection(&component, &report, false, 1024, 1024);
    ASSERT_EQ(picture.kind, PictureKind::Toroid);
    EXPECT_EQ(picture.shapes.outerCircle, (SRect{0, 0, 300, 300}));
    EXPECT_EQ(picture.shapes.innerCircle, (SRect{70, 70, 230, 230}));
    int counts[3] = {};
    for (const SWindingRect& turn : picture.shapes.toroidTurns)
    {
        ++counts[turn.winding];
        const int cx = (turn.rect.left + turn.rect.right) / 2 - 150;
        const int cy = (turn.rect.top + turn.rect.bottom) / 2 - 150;
        EXPECT_LT(cx * cx + cy * cy, 80 * 80); // inside the hole
    }
    EXPECT_EQ(counts[0], 30);
    EXPECT_EQ(counts[1], 10);
    EXPECT_EQ(counts[2], 8); // drawn once
    EXPECT_EQ(picture.shapes.primaryTurnCircles, 30);
    EXPECT_NEAR(picture.mapping.scale, (1024.0 - 2 * kDrawingMargin) / 300, 1e-9);
}

// The drawing whole and centred in any client area, the ring's outline 8 px clear of the
// edges (a ring that touched them lost its outline at the window's edge, the bottom first).
// By hand: the ring of 30 mm is 300 tenths of a millimetre; on 1120 × 700 the height
// limits, scale (700 − 2·8)/300 = 2.28, a ring of 684 px from x = 560 − 342 = 218 and
// y = 350 − 342 = 8; on 700 × 1120 the width, the same ring from x = 8, y = 218; on 100 × 60
// the margin is a tenth of the height, 6 px, scale 48/300 = 0.16, a ring of 48 px. The E core's
// window of 10 × 5 mm with its tenth of core round it, 11 × 5.5 mm, on 1120 × 700: scale
// min(1120/11000, 700/5500) = 0.101818 µm⁻¹, the window 1018 px wide from x = 560 − 509 = 51
// and 509 px high from y = 350 − 254 = 96 (the core fills the client area round it).
TEST(CrossSection, TheDrawingFitsItsClientArea)
{
    struct SCase
    {
        const char* family;
        int width, height;
        SRect drawn; ///< the ring, or the E core's window, in device pixels
    };
    const SCase cases[] = {
        {"TOROID", 1120, 700, {218, 8, 902, 692}},
        {"TOROID", 700, 1120, {8, 218, 692, 902}},
        {"TOROID", 100, 60, {26, 6, 74, 54}},
        {"EE", 1120, 700, {51, 96, 1069, 605}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        CTransformerComponent component;
        CTransformerManufactureReport report;
        if (std::string(c.family) == "TOROID")
        {
            MakeTransformer(component, report, "TOROID", 30, 16, 0, 0,
                            {{0.5, 30, 0, 0, 0}, {0.8, 10, 0, 0, 0}});
        }
        else
        {
            MakeTransformer(component, report, "EE", 10, 5, 10, 5, {{0.5, 25, 16, 2, 0.1}});
        }
        const SCrossSection picture = BuildCrossSection(&component, &report, false, c.width, c.height);
        const SRect drawn = picture.mapping.ToDevice(
            picture.kind == PictureKind::Toroid ? picture.shapes.outerCircle : picture.area);
        EXPECT_NEAR(drawn.left, c.drawn.left, 1);
        EXPECT_NEAR(drawn.top, c.drawn.top, 1);
        EXPECT_NEAR(drawn.right, c.drawn.right, 1);
        EXPECT_NEAR(drawn.bottom, c.drawn.bottom, 1);
    }
}

// A stranded winding through a ring is drawn in bundles of the diameter the design laid
// them with: 41 turns of 13 × AWG 27 (0.36 mm strands) in two layers with 0.05 mm between
// them, a build of 3.208 mm, lie in bundles of (3.208 − 0.05)/2 = 1.579 mm (15.8 tenths of
// a millimetre): each turn's outline is that wide, to the tenth the drawing rounds to.
// Before, the turns were drawn strand-sized (0.36 mm, an outline of no width).
TEST(CrossSection, StrandedToroidTurnsAreDrawnAsBundles)
{
    CInductorComponent inductor;
    InductorManufactureReport report;
    inductor.GetCore().SetFamilyName("TOROID");
    inductor.GetCore().geometry.SetWindowHeight(24.4);
    inductor.GetCore().geometry.SetWindowWidth(13.7);
    CWinding w;
    w.GetWire().SetBareDiameter(0.36057);
    w.GetWire().SetStrands(13);
    w.wireKind = MULTISTRAND;
    w.SetTurns(41);
    w.SetNumberOfLayers(2);
    w.SetInterlayerInsulation(0.05);
    w.SetBuildup(3.208);
    inductor.Windings = {w};
    const SCrossSection picture = BuildCrossSection(&inductor, &report, true, 1024, 1024);
    ASSERT_EQ(picture.kind, PictureKind::Toroid);
    int bundles = 0;
    for (const SWindingRect& turn : picture.shapes.toroidTurns)
    {
        const int width = turn.rect.right - turn.rect.left;
        if (width > 10)
        {
            ++bundles;
            EXPECT_NEAR(width, 15.8, 2.0);
        }
    }
    EXPECT_EQ(bundles, 41);
}

} // namespace
} // namespace toroxa::layout
