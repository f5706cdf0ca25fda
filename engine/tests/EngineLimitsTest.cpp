// The limits a design is held to and the core proposal's loss budget: the
// operating temperature limit (design error 50 with a line naming cause and
// remedy), warnings for an efficiency or regulation that misses the one
// asked, the loss-limited flux density of the proposal and its dead ends.

#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/DesignLimits.h"
#include "engine/EngineStatus.h"
#include "engine/TransformerEngine.h"
#include "engine/tests/EngineFixture.h"
#include "physics/Thermal.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

using engine::ELineKind;

/// Records the engines' output lines while it lives.
class CLineLog
{
public:
    CLineLog()
        : m_previous(engine::SetEngineLineSink(
              [this](ELineKind kind, const std::string& text) {
                  lines.push_back({kind, text});
              }))
    {
    }
    ~CLineLog() { engine::SetEngineLineSink(m_previous); }
    CLineLog(const CLineLog&) = delete;
    CLineLog& operator=(const CLineLog&) = delete;

    /// The first line holding every fragment, or an empty text.
    std::string Find(std::initializer_list<std::string> fragments) const
    {
        for (const auto& line : lines)
        {
            if (std::all_of(fragments.begin(), fragments.end(),
                            [&](const std::string& f) { return line.second.find(f) != std::string::npos; }))
            {
                return line.second;
            }
        }
        return {};
    }
    std::string All() const
    {
        std::string all;
        for (const auto& line : lines)
            all += line.second + "\n";
        return all;
    }

    std::vector<std::pair<ELineKind, std::string>> lines;

private:
    engine::LineSink m_previous;
};

// A 20 W power transformer on the smallest EE part of N87 at 200 kHz: at
// 0.3 T its core runs far above the limit, at 0.05 T it stays cool.
CPowerTransformerDesignSpecs SmallHotDesign(double flux)
{
    auto specs = PowerSpecs(20, 230, 24, 200e3);
    specs.setOperatingFluxDensity(flux);
    return specs;
}

unsigned int ProposeWinding(CPowerTransformerDesignSpecs specs, CTransformerManufactureReport& report,
                            const std::string& part = "E 25/13/7")
{
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    const CCore core = CoreWithBobbin(kTdk, kEE, kN87, part);
    return Thrown([&] { engine.proposeWinding(specs, TransformerWindingInputs(), core, report); });
}

TEST(DesignLimits, AboveTheTemperatureLimitEndsWith50AndNamesCauseAndRemedy)
{
    CLineLog log;
    CTransformerManufactureReport report;
    EXPECT_EQ(ProposeWinding(SmallHotDesign(0.3), report), engine::code::kInvalidData);
    EXPECT_EQ(report.getDesignStatus(), engine::code::kInvalidData);
    const std::string line = log.Find({"operating temperature", "above the limit of 180 °C",
                                       "lower the flux density or choose a larger core"});
    EXPECT_FALSE(line.empty()) << log.All();
    EXPECT_EQ(line.rfind("WARNING: ", 0), 0U) << line;
    // The figure in the line is the report's operating temperature.
    EXPECT_NE(line.find(engine::Figure(physics::kAmbientTemperatureC + report.getTempRise(), 0) + " °C"),
              std::string::npos)
        << line;
}

// A finished design that rises more than the 50 K a proposed core is sized for, or whose copper
// fills more of the window than the utilisation factor asked, keeps its status and gets a
// warning line with the figure: the 20 W transformer on E 25/13/7 (80 % asked) runs cool at
// 0.05 T and warm (below the 180 °C limit) at 0.2 T; a utilisation factor of 0.05 is less than its windings
// fill.
TEST(DesignLimits, ARiseAboveTheBudgetOrAFullerWindowIsAWarningOnly)
{
    struct SCase
    {
        double flux, utilisation;
        bool riseLine, fillLine;
    };
    for (const SCase& c :
         {SCase{0.05, 0.4, false, false}, SCase{0.2, 0.4, true, false}, SCase{0.05, 0.05, false, true}})
    {
        SCOPED_TRACE(std::to_string(c.flux) + " T, Ku " + std::to_string(c.utilisation));
        CLineLog log;
        auto specs = SmallHotDesign(c.flux);
        specs.setUtilFactor(c.utilisation);
        specs.setEfficiency(0.8); // met by each: the lines are the only word

        CTransformerManufactureReport report;
        EXPECT_EQ(ProposeWinding(specs, report), 0U) << log.All();
        EXPECT_EQ(report.getDesignStatus(), 0U);
        EXPECT_EQ(report.getTempRise() > engine::kProposalRiseTargetK, c.riseLine) << report.getTempRise();
        EXPECT_EQ(report.getUtilisationFactor() > 100.0 * c.utilisation, c.fillLine)
            << report.getUtilisationFactor();
        const std::string rise =
            log.Find({"WARNING: temperature rise " + engine::Figure(report.getTempRise(), 1) +
                      " K above the 50 K a proposed core is sized for"});
        EXPECT_EQ(!rise.empty(), c.riseLine) << log.All();
        const std::string fill =
            log.Find({"WARNING: the copper fills " + engine::Figure(report.getUtilisationFactor(), 1) +
                      " % of the window, more than the utilisation factor of " +
                      engine::PlainFigure(c.utilisation) + " asked"});
        EXPECT_EQ(!fill.empty(), c.fillLine) << log.All();
    }
}

TEST(DesignLimits, AMaterialTheUserEnteredTakesTheStatedDefaultsAndSaysSo)
{
    // N87's curves under a name the catalogue holds no engineering data for (a material a user
    // entered in the editor): its curves hold at every temperature, its permeability stays under
    // bias, its Curie temperature is taken as 200 °C, so the limit is 200 − 30 = 170 °C where
    // N87's own 210 °C gives the insulation class's 180 °C; one line says so.
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CCore core = CoreWithBobbin(kTdk, kEE, kN87, "E 25/13/7");
    CMaterial entered = core.GetMaterial();
    entered.SetName("Shop ferrite 1");
    core.SetMaterial(entered);
    CLineLog log;
    CTransformerManufactureReport report;
    EXPECT_EQ(
        Thrown([&] { engine.proposeWinding(SmallHotDesign(0.3), TransformerWindingInputs(), core, report); }),
        engine::code::kInvalidData);
    const auto defaults = std::count_if(
        log.lines.begin(), log.lines.end(),
        [](const auto& line)
        {
            return line.second.find("the catalogue holds no engineering data "
                                    "for the material Shop ferrite 1 of TDK") != std::string::npos;
        });
    EXPECT_EQ(defaults, 1) << log.All();
    EXPECT_FALSE(log.Find({"INFO: the catalogue holds no engineering data",
                           "loss curves are taken at every core "
                           "temperature",
                           "Curie temperature as 200 °C, which limits the design to 170 °C"})
                     .empty())
        << log.All();
    EXPECT_FALSE(log.Find({"operating temperature", "above the limit of 170 °C"}).empty()) << log.All();

    CLineLog shipped;
    ProposeWinding(SmallHotDesign(0.3), report);
    EXPECT_TRUE(shipped.Find({"engineering data"}).empty()) << shipped.All();
    EXPECT_FALSE(shipped.Find({"above the limit of 180 °C"}).empty()) << shipped.All();
}

// The fixture catalogue whose look-up of engineering data fails with a status, as a database
// catalogue's does when it is busy, its server gone or the login refused.
class CFailingPropertiesCatalogue : public test::CForwardingCatalogue
{
public:
    explicit CFailingPropertiesCatalogue(int status)
        : CForwardingCatalogue(FixtureCatalogue()), m_status(status)
    {
    }
    CStatus GetMaterialProperties(const std::string&, const std::string&, CMaterialProperties&) const override
    {
        return m_status;
    }

private:
    int m_status;
};

TEST(DesignLimits, AFailedLookUpOfEngineeringDataIsToldByItsCause)
{
    // N87 has engineering data; a look-up that fails is no catalogue without them: the step ends
    // with its status, as at any other look-up.
    for (const int status :
         {kStatusCatalogueBusy, kStatusServerGone, kStatusLoginRefused, kStatusQueryFailed})
    {
        SCOPED_TRACE(status);
        const CFailingPropertiesCatalogue catalogue(status);
        CTransformerEngine engine(POWER_TRANSFORMER, &catalogue);
        CCore core = CoreWithBobbin(kTdk, kEE, kN87, "E 25/13/7");
        CLineLog log;
        CTransformerManufactureReport report;
        EXPECT_EQ(
            Thrown([&]
                   { engine.proposeWinding(SmallHotDesign(0.3), TransformerWindingInputs(), core, report); }),
            static_cast<unsigned>(status));
        std::string cause(StatusText(status));
        cause = cause.substr(cause.find_first_not_of(": ", StatusSeverity(status).size()));
        EXPECT_FALSE(
            log.Find({"WARNING: the engineering data of the material N87 of TDK could not be read from "
                      "the catalogue",
                      cause})
                .empty())
            << log.All();
        EXPECT_TRUE(log.Find({"holds no engineering data"}).empty()) << log.All();
    }
}

TEST(DesignLimits, WithinTheLimitNoTemperatureLine)
{
    CLineLog log;
    CTransformerManufactureReport report;
    EXPECT_EQ(ProposeWinding(SmallHotDesign(0.05), report), 0U);
    EXPECT_EQ(report.getDesignStatus(), 0U);
    EXPECT_LT(physics::kAmbientTemperatureC + report.getTempRise(), 180.0);
    EXPECT_TRUE(log.Find({"operating temperature"}).empty()) << log.All();
}

TEST(DesignLimits, EfficiencyAndRegulationMissingTheOnesAskedEndWith50AndNameWhatMeetsThem)
{
    CLineLog log;
    auto specs = SmallHotDesign(0.05);
    specs.setEfficiency(0.999);
    specs.setRegulation(0.01);
    CTransformerManufactureReport report;
    EXPECT_EQ(ProposeWinding(specs, report), engine::code::kInvalidData);
    EXPECT_EQ(report.getDesignStatus(), engine::code::kInvalidData) << "a missed figure is no success";
    // 99.9 % allows Po·(1/η − 1) = 0.05 W in all: the core alone takes more.
    EXPECT_FALSE(log.Find({"WARNING: efficiency " + engine::Figure(report.getEff(), 1) +
                               " % below the 99.9 % asked: the core loses",
                           "99.9 % allows: lower the flux density or choose a larger core"})
                     .empty())
        << log.All();
    // No larger part of the family meets 0.01 % at 4 A/mm², nor at a lower one: no larger core named.
    EXPECT_FALSE(log.Find({"WARNING: regulation " + engine::Figure(report.getRegulation(), 1) +
                           " % above the 0.0 % asked: regulation of 0.01 %: no larger EE part in N87 meets "
                           "it at 4 A/mm², nor at a lower current density"})
                     .empty())
        << log.All();

    CLineLog quiet;
    specs.setEfficiency(0.5);
    specs.setRegulation(50.0);
    EXPECT_EQ(ProposeWinding(specs, report), 0U);
    EXPECT_TRUE(quiet.Find({"asked"}).empty()) << quiet.All();
}

// One direction per figure: when the windings do not fit the window (whose
// line asks for a larger core or a higher current density), no line of the
// limits asks for a lower current density; the efficiency names a larger
// core or a material of lower loss instead. Where the window holds the
// windings the efficiency's line names a current density only where the
// design on the part meets at it (FollowingTheCurrentDensityNamedMeetsAtOnce);
// the 20 W design whose copper loses most meets 99 % at none from the
// estimate down to 0.1 A/mm² (the thicker wires of a lower one fill the
// window first) and names a larger core. The designs: 50 Hz power
// transformers on E 25/13/7 (N87) at 0.1 T; 50 W fills its window, 100 W
// fills it and runs above the temperature limit, and the small 20 W design
// of the tests above fits.
TEST(DesignLimits, TheWindowsAdviceWinsAndNoLineAsksTheOppositeCurrentDensity)
{
    struct SCase
    {
        const char* what;
        double power, frequency, flux, efficiency;
        bool fits;
        bool namesCurrentDensity;
        std::vector<std::string> expected; // fragments of lines that must be written
    };
    const SCase cases[] = {
        {"50 W, window full, efficiency missed",
         50,
         50e3,
         0.1,
         0.99,
         false,
         false,
         {"does not fit", "% asked: 99 % needs a larger core or a core material of lower loss"}},
        {"100 W, window full, hot, efficiency and regulation missed",
         100,
         50e3,
         0.1,
         0.9,
         false,
         false,
         {"does not fit", "above the limit of 180 °C: choose a larger core",
          "% asked: 90 % needs a larger core or a core material of lower loss",
          "% asked: regulation of 5 % needs a larger core"}},
        {"20 W, window holds the windings, efficiency missed, the copper loses most",
         20,
         200e3,
         0.02,
         0.99,
         true,
         false,
         {"% asked: 99 % needs a larger core"}},
        // The core loses most: the flux density drove the loss and is named, no current density.
        {"20 W, window holds the windings, efficiency missed, the core loses most",
         20,
         200e3,
         0.05,
         0.99,
         true,
         false,
         {"% asked: the core loses ", " W at the flux density of 0.0498 T (the copper ",
          "99 % allows: lower the flux density or choose a larger core"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CLineLog log;
        auto specs = PowerSpecs(c.power, 230, 24, c.frequency);
        specs.setOperatingFluxDensity(c.flux);
        specs.setEfficiency(c.efficiency);
        CTransformerManufactureReport report;
        const unsigned code = ProposeWinding(specs, report);
        EXPECT_EQ(code, c.fits ? engine::code::kInvalidData : engine::code::kDoesNotFit) << log.All();
        for (const std::string& fragment : c.expected)
            EXPECT_FALSE(log.Find({fragment}).empty()) << fragment << "\n" << log.All();
        const bool higher = !log.Find({"higher current density"}).empty();
        const bool lower =
            !log.Find({"lower the current density"}).empty() || !log.Find({"A/mm² instead of"}).empty();
        EXPECT_EQ(higher, !c.fits) << log.All();
        EXPECT_EQ(lower, c.namesCurrentDensity) << log.All();
        EXPECT_FALSE(higher && lower) << "advice in both directions:\n" << log.All();
    }
}

TEST(DesignLimits, AForwardTransformerAsksNoRegulationAndIsNotWarnedOfOne)
{
    // Its inputs carry the wizard's default regulation, which the forward
    // kinds do not ask: no line may hold the design to it.
    CLineLog log;
    auto specs = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, false);
    specs.setRegulation(0.01);
    CTransformerEngine engine(FORWARD_TRANSFORMER, &FixtureCatalogue());
    const CCore core = CoreWithBobbin(kFerroxcube, kETD, k3C90, "ETD 34/17/11");
    CTransformerManufactureReport report;
    Thrown([&] { engine.proposeWinding(specs, TransformerWindingInputs(), core, report); });
    EXPECT_GT(report.getRegulation(), 0.05) << "the design has a regulation to warn of";
    EXPECT_TRUE(log.Find({"regulation"}).empty()) << log.All();
}

TEST(DesignLimits, TheLimitIsTheLowerOfInsulationClassAndCurieLessMargin)
{
    // The Curie temperature is the catalogue's figure of the material (the makers' minima: N87
    // 210 °C, 3F3 200 °C, 3C92 270 °C, Kool Mµ 500 °C; the steels 700 °C), and
    // kUnknownCurieC (200 °C) for a material the catalogue holds no data of.
    struct SRow
    {
        double curie; ///< the catalogue's; 0 none
        double limit;
    };
    const SRow rows[] = {
        {210.0, 180.0},                 // Curie − 30 K = the insulation class
        {200.0, 170.0}, {270.0, 180.0}, // the insulation class
        {500.0, 180.0}, {700.0, 180.0}, {0.0, engine::kUnknownCurieC - engine::kCurieMarginK},
    };
    for (const SRow& row : rows)
    {
        CMaterialProperties properties;
        properties.curieTemperature = row.curie;
        const auto m = engine::MaterialModel(CMaterial(), "Acme", &properties);
        EXPECT_DOUBLE_EQ(engine::OperatingTemperatureLimitC(m), row.limit) << row.curie;
    }
    EXPECT_DOUBLE_EQ(engine::OperatingTemperatureLimitC(engine::MaterialModel(CMaterial(), "Acme", nullptr)),
                     170.0);
}

TEST(DesignLimits, LossForRiseInvertsTheThermalModel)
{
    for (const auto kind : {physics::SurfaceKind::CoreSet, physics::SurfaceKind::LaminatedSet,
                            physics::SurfaceKind::WoundToroid})
        for (const double surface : {2000.0, 10000.0})
        {
            const double loss = engine::LossForRise(50.0, surface, kind);
            EXPECT_NEAR(physics::TemperatureRise(loss, surface, kind).Value(), 50.0, 0.05) << surface;
        }
}

// ---- The core proposal -------------------------------------------------------

TEST(LossLimitedProposal, LowersTheFluxDensityWritesItBackAndSaysWhy)
{
    CLineLog log;
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    auto specs = PowerSpecs(20, 230, 24, 200e3);
    specs.setOperatingFluxDensity(0.0); // the default, 0.75·BMax of N87
    CCore core;
    engine.proposeCore(specs, TransformerCoreInputs(kTdk, kEE, kN87), core);
    const double b = specs.getOperatingFluxDensity();
    EXPECT_GT(b, 0.0);
    EXPECT_LT(b, 0.75 * 0.39);
    EXPECT_FALSE(log.Find({"INFO: operating flux density lowered from " + engine::Figure(0.75 * 0.39, 3) +
                               " T to " + engine::Figure(b, 3) + " T",
                           " W, above its budget of"})
                     .empty())
        << log.All();

    // The design on the proposed part at that flux density stays within the limit.
    CTransformerManufactureReport report;
    const CCore wound = CoreWithBobbin(kTdk, kEE, kN87, core.geometry.GetManufacturerPartNumber());
    EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, TransformerWindingInputs(), wound, report); }), 0U)
        << log.All();
    EXPECT_LT(physics::kAmbientTemperatureC + report.getTempRise(), 180.0);
}

TEST(LossLimitedProposal, AFluxDensityWithinTheBudgetStands)
{
    CLineLog log;
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    auto specs = PowerSpecs(20, 230, 24, 200e3);
    specs.setOperatingFluxDensity(0.05);
    CCore core;
    engine.proposeCore(specs, TransformerCoreInputs(kTdk, kEE, kN87), core);
    EXPECT_DOUBLE_EQ(specs.getOperatingFluxDensity(), 0.05);
    EXPECT_TRUE(log.Find({"lowered"}).empty()) << log.All();
}

TEST(LossLimitedProposal, TheProposedPartMeetsTheEfficiencyAskedOrSaysItCannot)
{
    for (const double efficiency : {0.9, 0.95, 0.97, 0.99})
    {
        SCOPED_TRACE(efficiency);
        CLineLog log;
        CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
        auto specs = PowerSpecs(100, 230, 24, 100e3);
        specs.setEfficiency(efficiency);
        specs.setOperatingFluxDensity(0.0);
        CCore core;
        ASSERT_EQ(Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs(kTdk, kEE, kN87), core); }),
                  0U);
        if (!log.Find({"WARNING: no EE part in N87 meets the losses allowed"}).empty())
        {
            continue; // said so: the largest part that carries the design is proposed
        }
        // The design on the proposed part (its catalogue bobbin) keeps the efficiency asked, its
        // windings as the winding step first proposes them (strands where a single wire would be
        // thicker than two skin depths).
        CTransformerManufactureReport report;
        const CCore wound = CoreWithBobbin(kTdk, kEE, kN87, core.geometry.GetManufacturerPartNumber());
        CTransformerWindingInputs inputs = TransformerWindingInputs();
        inputs.setStrandForSkinDepth(true);
        EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, wound, report); }), 0U) << log.All();
        EXPECT_GE(report.getEff(), efficiency * 100.0 - 0.5) << log.All();
    }
}

TEST(ProposalDeadEnds, TheSmallestPartWhenEveryPartIsLargerThanNeeded)
{
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    auto specs = PowerSpecs(1, 24, 12, 100e3);
    specs.setOperatingFluxDensity(0.1);
    CCore core;
    engine.proposeCore(specs, TransformerCoreInputs(kTdk, kEE, kN87), core);
    std::vector<CCoreGeometry> parts;
    ASSERT_EQ(FixtureCatalogue().GetCoresForMaterial(kTdk, kEE, kN87, parts), 0);
    const auto smallest = std::min_element(parts.begin(), parts.end(),
                                           [](const auto& a, const auto& b)
                                           { return a.GetAreaProduct() < b.GetAreaProduct(); });
    EXPECT_EQ(core.geometry.GetManufacturerPartNumber(), smallest->GetManufacturerPartNumber());
}

TEST(ProposalDeadEnds, NoPartLargeEnoughNamesTheAreaProductNeededAndTheLargestOffered)
{
    CLineLog log;
    SStatusLog codes;
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    engine.setCallBack(codes.Callback());
    auto specs = PowerSpecs(5e5, 230, 24, 100e3);
    specs.setOperatingFluxDensity(0.1);
    CCore core;
    EXPECT_EQ(Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs(kTdk, kEE, kN87), core); }),
              engine::code::kNoCore);
    const std::string line = log.Find(
        {"no EE part in N87 is large enough: the design needs an area product of",
         "mm⁴, the largest offered, E 55/28/21, has 141110 mm⁴", "choose a larger family or parallel cores"});
    EXPECT_FALSE(line.empty()) << log.All();
    EXPECT_TRUE(core.geometry.GetManufacturerPartNumber().empty()) << "a failed proposal writes no core";
}

// The dead-end line of a flyback proposal on the fixture's N87 rings: it names
// the largest ring that reaches the area product and the cause given.
void ExpectRingDeadEnd(CFlybackTransformerDesignSpecs specs, const std::string& cause, CLineLog& log)
{
    CTransformerEngine engine(FLYBACK_TRANSFORMER, &FixtureCatalogue());
    CCore core;
    EXPECT_EQ(Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs(kTdk, kToroid, kN87), core); }),
              engine::code::kNoCore);
    const std::string line =
        log.Find({"no TOROID part in N87 carries the design: R 50/30/20, the largest that reaches the area "
                  "product of",
                  cause});
    EXPECT_FALSE(line.empty()) << log.All();
}

TEST(ProposalDeadEnds, NoPartCarriesTheDesignNamesTheCauseThatApplied)
{
    // 5 V → 5 V / 5 A at 250 kHz, D 45 %, allows 0.3645 µH; one turn on any N87 ring of the
    // fixture gives several µH (AL 2248 to 4495 nH) and a ring takes no gap. The line names
    // that cause for the largest ring, not three possible ones.
    CLineLog log;
    ExpectRingDeadEnd(FlybackSpecs(25, 5, 5, 250e3, 0.45),
                      "gives more primary inductance than discontinuous conduction allows", log);
    EXPECT_TRUE(log.Find({"saturate, need a turn count out of range or do not hold"}).empty()) << log.All();
}

TEST(ProposalDeadEnds, NoRingGivesTheSecondaryTimeToDischarge)
{
    // 48 V → 3.3 V / 2 A at 100 kHz, D 45 %: Lp = 0.9·21.6²/(2·6.6·1e5) = 318.1 µH, which the N87
    // rings of the fixture (AL 2248 to 4495 nH) reach with √(318.1 µH/AL) = 8 to 12 turns, while
    // one secondary turn discharges within 1 − D − 0.1 only on 21.6/(3.3·0.45) = 14.5 → 15. A
    // ring takes no gap: the line names that cause, not the primary inductance.
    CLineLog log;
    ExpectRingDeadEnd(FlybackSpecs(6.6, 48, 3.3, 100e3, 0.45),
                      "has too few primary turns for a secondary to discharge within the off-time", log);
}

// A user who follows the current density a missed figure's line names, and
// has the winding proposal made again at it, gets a design that meets what
// was asked at once. Before, the line scaled the copper loss in proportion
// to the current density and rounded down to 0.1 A/mm²: the wires of the
// catalogue, their AC resistance and the copper's temperature make the loss
// fall more slowly, and 20 W at 50 kHz for 1 % (3 A/mm² named) or for 99 %
// and 0.5 % (2.4 A/mm² named) missed again. Power transformers 230 V → 24 V
// on E 42/21/15 (N87) at 0.03 T, asked 4 A/mm².
TEST(DesignLimits, FollowingTheCurrentDensityNamedMeetsAtOnce)
{
    struct SCase
    {
        const char* what;
        double power, frequency, efficiency, regulation;
    };
    const SCase cases[] = {
        {"20 W at 50 kHz, regulation 1 %", 20, 50e3, 0.5, 1.0},
        {"20 W at 50 kHz, 99 % and 0.5 %", 20, 50e3, 0.99, 0.5},
        {"100 W at 200 kHz, regulation 3 %", 100, 200e3, 0.5, 3.0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto specs = PowerSpecs(c.power, 230, 24, c.frequency);
        specs.setOperatingFluxDensity(0.03);
        specs.setEfficiency(c.efficiency);
        specs.setRegulation(c.regulation);
        double named = 0.0;
        {
            CLineLog log;
            CTransformerManufactureReport report;
            EXPECT_EQ(ProposeWinding(specs, report, "E 42/21/15"), engine::code::kInvalidData) << log.All();
            const std::string line = log.Find({" needs about ", " A/mm² instead of the 4 A/mm² asked"});
            ASSERT_FALSE(line.empty()) << log.All();
            named = std::stod(line.substr(line.find(" needs about ") + 13));
        }
        CLineLog log;
        specs.setCurrentDensity(named);
        CTransformerManufactureReport followed;
        EXPECT_EQ(ProposeWinding(specs, followed, "E 42/21/15"), 0U) << named << " A/mm²\n" << log.All();
        EXPECT_GE(followed.getEff(), 100.0 * c.efficiency - 0.05);
        EXPECT_LE(followed.getRegulation(), c.regulation + 0.05);
        std::cout << "[ named    ] " << c.what << ": " << named << " A/mm², efficiency " << followed.getEff()
                  << " %, regulation " << followed.getRegulation() << " %\n";
    }
}

} // namespace
} // namespace toroxa::test
