// The engines on a copy of the shipped catalogue, driven as steps 4 and 5
// drive them: the core proposal, then the design on the proposed part. The
// catalogue's data are refitted from time to time, so these tests hold the
// behaviour (no design above its temperature limit ends in success, a
// lowered flux density is said, a dead end is explained, a catalogue read
// that fails ends the design with its cause), not figures.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ClonedParts.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/CoreModel.h"
#include "engine/DesignLimits.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineFactory.h"
#include "engine/EngineStatus.h"
#include "engine/InductorEngine.h"
#include "engine/TransformerEngine.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/ShippedCatalogueFixture.h"
#include "model/DesignEngineDriver.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"
#include "physics/PhysicsConstants.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace toroxa::test
{
namespace
{

// Answers as another catalogue, and counts the parts of the families it
// listed (GetCoresForMaterial), each once: a read-ahead statement of a kind
// reads at least one of them not read before.
class CReadAheadRecorder final : public CForwardingCatalogue
{
public:
    using CForwardingCatalogue::CForwardingCatalogue;

    mutable std::size_t parts = 0;
    CStatus GetCoresForMaterial(const std::string& v, const std::string& f, const std::string& m,
                                std::vector<CCoreGeometry>& out) const override
    {
        const int status = CForwardingCatalogue::GetCoresForMaterial(v, f, m, out);
        if (m_listed.insert(v + '\x1f' + f + '\x1f' + m).second)
            parts += out.size();
        return status;
    }

private:
    mutable std::set<std::string> m_listed;
};

// Records, by the hook of a controller, the statements of a part's own
// AL/gap or bobbin question that reached the database (a part not read
// ahead), and counts the read-ahead statements of each kind and all
// statements.
struct SReadAheadStatements
{
    std::vector<std::string> notReadAhead;
    std::size_t alGapsAhead = 0;
    std::size_t bobbinsAhead = 0;
    std::size_t all = 0;

    static CatalogueHook Recorder(std::shared_ptr<SReadAheadStatements> into)
    {
        return [into](CatalogueEvent event, CIDSQLDirect&, std::string_view sql)
        {
            if (event != CatalogueEvent::QueryRun)
                return;
            ++into->all;
            if (sql.find("FROM AlGap WHERE Manufacturer_Part_Number = ?") != std::string_view::npos)
                into->notReadAhead.push_back("AL/gap: " + std::string(sql));
            else if (sql.ends_with("FROM Bobbin WHERE Manufacturer_Part_Number = ?"))
                into->notReadAhead.push_back("bobbins: " + std::string(sql));
            else if (sql.find("FROM AlGap WHERE MaterialName = ? AND Manufacturer = ? AND "
                              "Manufacturer_Part_Number IN (") != std::string_view::npos)
                ++into->alGapsAhead;
            else if (sql.find("FROM Bobbin WHERE Manufacturer_Part_Number IN (") != std::string_view::npos)
                ++into->bobbinsAhead;
        };
    }
};

// The default path of a sine power transformer (230 V → 24 V, 2 A) at the
// step's default flux density, 0.75·BMax: powders at 25 and 50 kHz, a
// ferrite at 100 kHz.
TEST_F(ShippedCatalogue, DefaultFluxDensityIsLoweredAndNoDesignAboveTheLimitSucceeds)
{
    struct SRow
    {
        double frequency;
        const char* vendor;
        const char* family;
        const char* material;
    };
    for (const SRow& row : {SRow{25e3, "Magnetics", "EE", "Kool Mµ 40"},
                            SRow{50e3, "Magnetics", "EE", "Kool Mµ 60"}, SRow{100e3, "TDK", "ETD", "N87"}})
    {
        SCOPED_TRACE(row.material);
        lines.clear();
        auto specs = PowerSpecs(48, 230, 24, row.frequency);
        specs.setOperatingFluxDensity(0.0);
        CTransformerManufactureReport report;
        const unsigned int code =
            Design(POWER_TRANSFORMER, specs, row.vendor, row.family, row.material, report);
        ASSERT_TRUE(code == 0 || code == engine::code::kInvalidData || code == engine::code::kNoCore)
            << code << "\n"
            << AllLines();
        if (code == engine::code::kNoCore)
        {
            EXPECT_TRUE(HasLine("WARNING: no ")) << AllLines();
            continue;
        }
        EXPECT_TRUE(HasLine("INFO: operating flux density lowered from")) << AllLines();
        const double temperature = physics::kAmbientTemperatureC + report.getTempRise();
        if (code == 0)
        {
            EXPECT_LE(temperature, engine::kInsulationClassC) << AllLines();
        }
        else
        {
            // Above the temperature limit, or short of the efficiency or regulation asked.
            EXPECT_TRUE(HasLine("above the limit of") || HasLine(" % asked: ")) << AllLines();
        }
    }
}

// The forward template's defaults at 100 kHz (Magnetics EE, a powder, the
// default flux density): a part comes back, or the dead end is explained.
TEST_F(ShippedCatalogue, ForwardTemplateDefaultsGiveAPartOrSayWhyNot)
{
    auto specs = ForwardSpecs(100, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, true);
    specs.setCurrentDensity(5.0);
    specs.setOperatingFluxDensity(0.0);
    CTransformerManufactureReport report;
    const unsigned int code = Design(FORWARD_TRANSFORMER, specs, "Magnetics", "EE", "Kool Mµ 40", report);
    if (code == engine::code::kNoCore)
    {
        EXPECT_TRUE(HasLine("WARNING: no EE part in Kool Mµ 40")) << AllLines();
    }
    else
    {
        EXPECT_TRUE(code == 0 || HasLine("WARNING: ")) << code << "\n" << AllLines();
    }
}

// The catalogue reads the AL/gap tables and bobbins of the parts of a family
// the proposal listed together, ahead, on its own: on the shipped catalogue
// with every part thrice (runs of parts equal in every figure, families long
// enough to gallop and bisect), every (vendor, family, material) proposes
// the same part with the same AL/gap table and the same lines as asking part
// by part, asks nothing of a part not read ahead and reads no family ahead
// twice (no more read-ahead statements than the parts of the families
// listed, and none when the same proposal is made again).
TEST_F(ShippedCatalogue, PartsReadAheadProposeAsPartByPart)
{
    CloneCoreParts(Target(), 2);
    ASSERT_EQ(m_controller.LoadDatabase(), 0);
    auto statements = std::make_shared<SReadAheadStatements>();
    m_controller.SetTestHook(SReadAheadStatements::Recorder(statements));
    CDbControllerInterface partByPart;
    partByPart.SetConnectionTarget(Target());
    partByPart.SetReadAhead(false);
    const CDbCatalogueLookup byPart(partByPart);
    CReadAheadRecorder ahead(*m_lookup);
    const ICatalogueLookup& alone = byPart;

    CIDSQLDirect db;
    db.Connect(Target());
    db.ExecuteQuery("SELECT DISTINCT Manufacturer, FamilyName, Material_Name FROM PartNumMaterialMap "
                    "WHERE FamilyName IS NOT NULL ORDER BY Manufacturer, FamilyName, Material_Name");
    std::vector<std::vector<std::string>> combinations;
    while (db.Fetch())
        combinations.push_back({db.GetColumn(1), db.GetColumn(2), db.GetColumn(3)});
    db.Disconnect();
    ASSERT_GT(combinations.size(), 100U);

    struct SOutcome
    {
        unsigned int code = 0;
        std::string part;
        std::vector<double> alValues;
        std::vector<double> gaps;
        std::vector<std::string> lines;
        bool operator==(const SOutcome&) const = default;
    };
    const auto propose = [&](const ICatalogueLookup& lookup, const std::vector<std::string>& c)
    {
        lines.clear();
        auto specs = PowerSpecs(100, 230, 24, 100e3);
        CTransformerEngine engine(POWER_TRANSFORMER, &lookup);
        CCore core;
        core.SetFamilyName(c[1]);
        SOutcome o;
        o.code = Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs(c[0], c[1], c[2]), core); });
        o.part = core.geometry.GetManufacturerPartNumber();
        o.alValues = core.GetAlGapValues().GetALValues();
        o.gaps = core.GetAlGapValues().GetGaps();
        o.lines = lines;
        return o;
    };
    int proposed = 0;
    for (const auto& c : combinations)
    {
        SCOPED_TRACE(c[0] + " " + c[1] + " " + c[2]);
        statements->notReadAhead.clear();
        const SOutcome read = propose(ahead, c);
        EXPECT_EQ(read, propose(alone, c));
        EXPECT_EQ(statements->notReadAhead, std::vector<std::string>{});
        const std::size_t before = statements->all;
        EXPECT_EQ(propose(ahead, c), read);
        EXPECT_EQ(statements->all, before);
        proposed += read.code == 0 ? 1 : 0;
    }
    EXPECT_LE(statements->alGapsAhead, ahead.parts);
    EXPECT_LE(statements->bobbinsAhead, ahead.parts);
    EXPECT_GT(statements->alGapsAhead, 0U);
    EXPECT_GT(proposed, 100);
}

TEST_F(ShippedCatalogue, MainsAndAircraftFrequenciesOnFerriteNameTheShippedLaminations)
{
    // The power transformer's template family (Ferroxcube ETD in 3C94) cannot reach the area
    // product at 50, 60 or 400 Hz: the dead end names the laminations that fit there.
    for (const auto& [frequency, power] :
         {std::pair{50.0, 30.0}, std::pair{60.0, 30.0}, std::pair{400.0, 300.0}})
    {
        lines.clear();
        auto specs = PowerSpecs(power, 230, 12, frequency);
        specs.setEfficiency(0.88);
        specs.setRegulation(10.0);
        CTransformerManufactureReport report;
        EXPECT_EQ(Design(POWER_TRANSFORMER, specs, "Ferroxcube", "ETD", "3C94", report),
                  engine::code::kNoCore)
            << frequency;
        EXPECT_TRUE(HasLine("Hz electrical steel fits: the laminations of vendor Laminations, family EI, in "
                            "M400-50A or M600-50A"))
            << frequency << " Hz\n"
            << AllLines();
    }
    lines.clear();
    auto ferrite = PowerSpecs(3000, 230, 12, 20e3);
    CTransformerManufactureReport report;
    Design(POWER_TRANSFORMER, ferrite, "Ferroxcube", "ETD", "3C94", report);
    EXPECT_FALSE(HasLine("electrical steel fits")) << "20 kHz is ferrite's\n" << AllLines();
}

TEST_F(ShippedCatalogue, AHighFluxPowderAtMainsFrequencyNamesTheLaminations)
{
    // XFlux 60 saturates at 1.6 T (Magnetics), above any ferrite, but it is a powder, not an
    // electrical steel: 30 VA at 50 Hz reaches no toroid (area product 1.8e6 mm⁴ needed, T 79/38/27
    // has 6.0e5), and no EE part carries it at 1.2 T; the dead end's first remedy is the
    // laminations, and no line asks for a higher current density (which would only burn more
    // copper). The engines took any material above 1 T for steel: no laminations, and the advice
    // to raise the current density; later the laminations came last, after "raise the current
    // density or the utilisation factor" on EE.
    const std::string steel = "at 50 Hz electrical steel fits: the laminations of vendor Laminations, family "
                              "EI, in M400-50A or M600-50A";
    for (const auto& [family, flux] : {std::pair{"TOROID", 0.0}, std::pair{"EE", 1.2}})
    {
        lines.clear();
        auto specs = PowerSpecs(30, 230, 12, 50.0);
        specs.setEfficiency(0.88);
        specs.setRegulation(10.0);
        specs.setOperatingFluxDensity(flux);
        CTransformerManufactureReport report;
        EXPECT_EQ(Design(POWER_TRANSFORMER, specs, "Magnetics", family, "XFlux 60", report),
                  engine::code::kNoCore)
            << family;
        const auto deadEnd = std::find_if(
            lines.begin(), lines.end(),
            [&](const std::string& l)
            { return l.find(std::string("no ") + family + " part in XFlux 60") != std::string::npos; });
        ASSERT_NE(deadEnd, lines.end()) << AllLines();
        // The cause, then the laminations as the first remedy.
        const std::size_t cause = deadEnd->find(" mm⁴");
        const std::size_t laminations = deadEnd->find(steel);
        ASSERT_NE(laminations, std::string::npos) << *deadEnd;
        for (const char* other : {"choose", "raise", "parallel"})
            EXPECT_LT(laminations, deadEnd->find(other, cause)) << other << ": " << *deadEnd;
        EXPECT_FALSE(HasLine("current density")) << AllLines();
    }
    // The steel itself is not sent to the laminations.
    lines.clear();
    CTransformerManufactureReport report;
    auto large = PowerSpecs(30000, 230, 12, 50.0);
    Design(POWER_TRANSFORMER, large, "Laminations", "EI", "M400-50A", report);
    EXPECT_FALSE(HasLine("electrical steel fits")) << AllLines();
}

TEST_F(ShippedCatalogue, ACatalogueMadeBeforeTheEngineeringDataDesignsWithTheDefaults)
{
    // A catalogue made before the materials' engineering data were kept has neither table: its
    // lookups find none, and a design goes on with the defaults and says so.
    CMaterialProperties n87;
    ASSERT_EQ(m_lookup->GetMaterialProperties("TDK", "N87", n87), 0);
    EXPECT_EQ(n87.kind, EMaterialKind::Ferrite);
    EXPECT_EQ(n87.curieTemperature, 210.0);
    EXPECT_EQ(n87.temperatureShape.size(), 11U); // per frequency and flux density up to 400 kHz, then 1 MHz
    {
        CIDSQLDirect db;
        db.Connect(Target());
        db.ExecuteWrite("DROP TABLE MaterialProperties");
        db.ExecuteWrite("DROP TABLE LossTemperatureShape");
        db.Disconnect();
    }
    CDbControllerInterface before;
    before.SetConnectionTarget(Target());
    ASSERT_EQ(before.LoadDatabase(), 0);
    m_lookup = std::make_unique<CDbCatalogueLookup>(before);
    const ICatalogueLookup& old = *m_lookup;
    CMaterialProperties none;
    EXPECT_EQ(old.GetMaterialProperties("TDK", "N87", none), 29);
    std::vector<CMaterialProperties> steels;
    EXPECT_EQ(old.GetMaterialsOfKind(EMaterialKind::ElectricalSteel, steels), 29);
    lines.clear();
    auto specs = PowerSpecs(48, 230, 12, 100e3);
    CTransformerManufactureReport report;
    Design(POWER_TRANSFORMER, specs, "TDK", "ETD", "N87", report);
    EXPECT_TRUE(HasLine("the catalogue holds no engineering data for the material N87 of TDK")) << AllLines();
    m_lookup.reset();
}

// Engineering data a design cannot use, as a hand-edited file or a shared catalogue may hold them
// (the importer refuses each): the row is left out with a line naming the material, the field and
// the value, and the design comes out as on the stated defaults, that is as on the catalogue
// without that row (N87 without its shape rows or without any engineering data, Kool Mµ 60
// without any). They were read as they stood: a text in a number column as a number near 0, a
// ratio of 0 took a third off N87's loss, a Curie temperature "hot" failed the designs.
TEST_F(ShippedCatalogue, EngineeringDataADesignCannotUseAreLeftOutWithALine)
{
    const std::string n87 = " WHERE Name = 'N87' AND Manufacturer = 'TDK'";
    const std::string koolMu = " WHERE Name = 'Kool Mµ 60' AND Manufacturer = 'Magnetics'";
    const std::string n87Row = "DELETE FROM MaterialProperties" + n87;
    const std::string n87Shape = "DELETE FROM LossTemperatureShape" + n87;
    struct SCase
    {
        std::string spoil;
        std::string field; ///< with the value, in a line that names the material
        std::string stated;
    };
    const std::vector<SCase> cases = {
        {"UPDATE MaterialProperties SET CurieTemperature = 'hot'" + n87,
         "Curie temperature (MaterialProperties.CurieTemperature) is \"hot\"", n87Row},
        {"UPDATE LossTemperatureShape SET Ratio25To100 = 'abc'" + n87,
         "(LossTemperatureShape.Ratio25To100) is \"abc\"", n87Shape},
        {"UPDATE LossTemperatureShape SET Ratio25To100 = 0" + n87,
         "(LossTemperatureShape.Ratio25To100) is \"0\"", n87Shape},
        {"UPDATE LossTemperatureShape SET Ratio25To100 = -1.2" + n87,
         "(LossTemperatureShape.Ratio25To100) is \"-1.2\"", n87Shape},
        {"UPDATE LossTemperatureShape SET LossMinimum = NULL" + n87,
         "(LossTemperatureShape.LossMinimum) has no value", n87Shape},
        {"DROP TABLE LossTemperatureShape", "the catalogue has no table LossTemperatureShape", n87Shape},
        {"UPDATE MaterialProperties SET RollOffA = 0, RollOffB = 0" + koolMu,
         "(MaterialProperties.RollOffA) is \"0\"", "DELETE FROM MaterialProperties" + koolMu},
    };
    struct SOutcome
    {
        unsigned int code = 0;
        std::string part;
        double coreLoss = 0.0;
        double rise = 0.0;
        bool operator==(const SOutcome&) const = default;
    };
    // A 48 VA power transformer on a copy of the shipped catalogue changed by sql: N87 at 100 kHz,
    // or Kool Mµ 60 at 50 kHz.
    const auto design = [&](const std::string& sql, bool powder)
    {
        const auto file = Target().GetFile().parent_path() / "changed.db";
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, file,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(file));
            db.ExecuteWrite(sql);
        }
        CDbControllerInterface changed;
        changed.SetConnectionTarget(CConnectionTarget::SqliteFile(file));
        EXPECT_EQ(changed.LoadDatabase(), 0);
        m_lookup = std::make_unique<CDbCatalogueLookup>(changed);
        lines.clear();
        auto specs = PowerSpecs(48, 230, 12, powder ? 50e3 : 100e3);
        CTransformerManufactureReport report;
        SOutcome o;
        o.code = powder ? Design(POWER_TRANSFORMER, specs, "Magnetics", "EE", "Kool Mµ 60", report)
                        : Design(POWER_TRANSFORMER, specs, "TDK", "ETD", "N87", report);
        o.part = report.getPartNumber();
        o.coreLoss = report.getCoreLoss();
        o.rise = report.getTempRise();
        m_lookup.reset();
        return o;
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.spoil);
        const bool powder = c.spoil.find("Kool") != std::string::npos;
        const SOutcome stated = design(c.stated, powder);
        const SOutcome spoiled = design(c.spoil, powder);
        EXPECT_EQ(spoiled, stated) << spoiled.coreLoss << " W against " << stated.coreLoss << " W\n"
                                   << AllLines();
        const std::string material =
            powder ? "the material Kool Mµ 60 of Magnetics" : "the material N87 of TDK";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l)
                                {
                                    return l.starts_with("INFO: ") && l.find(material) != std::string::npos &&
                                           l.find(c.field) != std::string::npos;
                                }))
            << AllLines();
    }
}

// A design reads its material's engineering data with one statement (the material's row with its
// shape rows), once until the catalogue is written or its answers are let go: a sweep over the
// catalogue then sends one read per material beyond the lookups it had before these data.
TEST_F(ShippedCatalogue, EngineeringDataAreOneReadPerMaterial)
{
    auto reads = std::make_shared<std::vector<std::string>>();
    m_controller.SetTestHook(
        [reads](CatalogueEvent event, CIDSQLDirect&, std::string_view sql)
        {
            if (event == CatalogueEvent::QueryRun &&
                (sql.find("MaterialProperties") != std::string_view::npos ||
                 sql.find("LossTemperatureShape") != std::string_view::npos ||
                 sql.find("sqlite_master") != std::string_view::npos))
                reads->push_back(std::string(sql));
        });
    const auto design = [this](const char* vendor, const char* family, const char* material)
    {
        auto specs = PowerSpecs(48, 230, 12, 100e3);
        CTransformerManufactureReport report;
        Design(POWER_TRANSFORMER, specs, vendor, family, material, report);
    };
    design("TDK", "ETD", "N87");
    design("TDK", "ETD", "N87");
    design("Ferroxcube", "ETD", "3C94");
    EXPECT_EQ(reads->size(), 2U);
    m_controller.ForgetLookupAnswers();
    design("TDK", "ETD", "N87");
    EXPECT_EQ(reads->size(), 3U);
    m_controller.SetTestHook({});
}

TEST_F(ShippedCatalogue, TheSmallestPartOfAFamilyTellsOfSmallerFamilies)
{
    // 10 W at 100 kHz lands on ETD 29/16/10, the smallest ETD part, whose area product is many
    // times the design's: an info line names smaller parts of other families; the part stays.
    auto specs = PowerSpecs(10, 230, 12, 100e3);
    CTransformerManufactureReport report;
    ASSERT_EQ(Design(POWER_TRANSFORMER, specs, "Ferroxcube", "ETD", "3C94", report), 0U) << AllLines();
    EXPECT_EQ(report.getPartNumber(), "ETD 29/16/10");
    EXPECT_TRUE(
        HasLine("ETD 29/16/10, the smallest ETD part in 3C94, has an area product of 11109 mm⁴ where the "
                "design needs"))
        << AllLines();
    EXPECT_TRUE(HasLine("smaller parts of other families reach it, ")) << AllLines();

    lines.clear();
    auto large = PowerSpecs(500, 230, 24, 100e3);
    CTransformerManufactureReport larger;
    Design(POWER_TRANSFORMER, large, "Ferroxcube", "ETD", "3C94", larger);
    EXPECT_FALSE(HasLine("smaller parts of other families")) << AllLines();
}

// Step 4's default path asks for strands where a single wire would be thicker than two skin
// depths. On the switching kinds of the design table every winding either keeps the rule or
// says why not: a winding still thicker than 2δ (flag and warning 2) has a line that names it,
// its gauge and diameter against 2δ, and the window or loss figures that kept the strands out.
// The 200 W two-switch forward on TDK ETD in N87, whose single wire kept warning 2 while the
// old bundle model put its strands at 2.7 times the copper loss, is wound in strands.
TEST_F(ShippedCatalogue, TheDefaultPathKeepsTheSkinDepthRuleOrSaysWhy)
{
    // Each case runs the default path on its family and returns the proposal's code.
    using Run = std::function<unsigned int(CTransformerManufactureReport&)>;
    const auto forward = [this](double power, double vin, double vout, TOPOLOGY topology,
                                double efficiency) -> Run
    {
        return [=, this](CTransformerManufactureReport& report)
        {
            auto specs =
                ForwardSpecs(power, vin, vout, 100e3, 0.4, topology, topology == SINGLE_SWITCH_FORWARD);
            specs.setEfficiency(efficiency);
            return Design(FORWARD_TRANSFORMER, specs, "TDK", "ETD", "N87", report, true);
        };
    };
    const std::pair<const char*, Run> cases[] = {
        {"forward-2sw 400 V → 12 V 200 W", forward(200, 400, 12, DOUBLE_SWITCH_FORWARD, 0.95)},
        {"forward-1sw 48 V → 5 V 100 W", forward(100, 48, 5, SINGLE_SWITCH_FORWARD, 0.9)},
        {"pulse 200 V → 12 V 10 A",
         [this](CTransformerManufactureReport& report)
         {
             auto specs = PowerSpecs(120, 200, 12, 100e3, PULSE_WAVEFORM, 0.5);
             return Design(POWER_TRANSFORMER, specs, "Ferroxcube", "ETD", "3C94", report, true);
         }},
    };
    int stranded = 0;
    for (const auto& [name, run] : cases)
    {
        lines.clear();
        CTransformerManufactureReport report;
        const unsigned int code = run(report);
        ASSERT_TRUE(code == 0U || code == engine::code::kInvalidData) << name << " " << code << "\n"
                                                                      << AllLines();
        ASSERT_TRUE(report.getWindingDetails() != nullptr && !report.getWindingDetails()->empty())
            << name << " " << code << "\n"
            << AllLines();
        const WindingDetails& records = *report.getWindingDetails();
        bool allStranded = true;
        for (const CWindingParameter& r : records)
        {
            allStranded = allStranded && r.getWireType() == MULTISTRAND;
            const bool thick = (r.getflag() & kFlagSkinDepthExceeded) != 0;
            const std::string named =
                r.getWindingName() + ": single wire gauge " + std::to_string(r.getWireGauge()) + " (";
            EXPECT_EQ(HasLine(named) && HasLine("kept although thicker than two skin depths"), thick)
                << name << " " << r.getWindingName() << "\n"
                << AllLines();
            if (thick)
            {
                EXPECT_TRUE(HasLine("where the window holds") || HasLine("W of copper against"))
                    << name << "\n"
                    << AllLines();
            }
        }
        stranded += allStranded ? 1 : 0;
        if (std::string(name).starts_with("forward-2sw"))
        {
            EXPECT_TRUE(allStranded) << AllLines();
        }
    }
    EXPECT_GE(stranded, 1);
}

// A DCM flyback on a Ferroxcube RM or planar E set picked by hand in 3C95: the primary inductance
// the design reports is what Ferroxcube's published AL gives at the gap it works out, within 5 %.
// Ferroxcube's tables are 3C90's (the same sheets list the same AL at the same gaps for the other
// power grades): the gap's own reluctance 1/AL − 1/AL0 read between the published gaps on log-log
// axes, in series with the part's own ungapped AL in 3C95. The gap model alone lies 11–23 % low on
// these tables, so the designed gap gave that much more inductance than designed.
// A missed figure's line names a larger core only where a larger part of
// the family meets at the current density asked, each claim checked here by
// designing the part as the winding proposal designs it. 3 VA mains, 230 V to
// 12 V 0.25 A, 50 Hz, 65 % and 25 % asked, EI in M600-50A at 4 A/mm²: Propose
// Part finds no part within the losses and takes the one of the lowest; on
// it the regulation misses, and no larger EI part meets at 4 A/mm². Before,
// the line said "regulation of 25 % needs a larger core". Now it says that
// none does and names the part and the lower current density on which one
// meets.
TEST_F(ShippedCatalogue, AMissedFiguresLineNamesALargerCoreOnlyWhereOneMeets)
{
    const std::string vendor = "Laminations", family = "EI", material = "M600-50A";
    CMaterial steel;
    ASSERT_EQ(m_lookup->GetMaterial(vendor, material, steel), 0);
    auto specs = PowerSpecs(3, 230, 12, 50);
    specs.setEfficiency(0.65);
    specs.setRegulation(25.0);
    specs.setOperatingFluxDensity(0.75 * steel.GetBMax()); // step 4's default
    CTransformerManufactureReport report;
    ASSERT_EQ(Design(POWER_TRANSFORMER, specs, vendor, family, material, report), engine::code::kInvalidData)
        << AllLines();
    const std::string own = report.getPartNumber();
    // The design on a part of the family at a current density, as the winding proposal makes it.
    const auto meetsOn = [&](const CCoreGeometry& part, double currentDensity)
    {
        CTransformerEngine engine(POWER_TRANSFORMER, m_lookup.get());
        CCore core;
        core.SetManufacturer(vendor);
        core.SetFamilyName(family);
        core.SetMaterial(steel);
        core.geometry = part;
        auto at = specs;
        at.setCurrentDensity(currentDensity);
        auto inputs = TransformerWindingInputs();
        inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
        CTransformerManufactureReport trial;
        return Thrown([&] { engine.proposeWinding(at, inputs, core, trial); }) == 0;
    };
    std::vector<CCoreGeometry> parts;
    ASSERT_EQ(m_lookup->GetCoresForMaterial(vendor, family, material, parts), 0);
    const auto ownAt =
        std::find_if(parts.begin(), parts.end(),
                     [&](const CCoreGeometry& p) { return p.GetManufacturerPartNumber() == own; });
    ASSERT_NE(ownAt, parts.end()) << own;
    bool largerMeets = false;
    for (auto part = std::next(ownAt); part != parts.end() && !largerMeets; ++part)
        largerMeets = meetsOn(*part, 4.0);
    ASSERT_FALSE(largerMeets) << "the measured case: no larger EI part meets 25 % at 4 A/mm²";

    const std::string prefix = "WARNING: regulation " + engine::Figure(report.getRegulation(), 1) +
                               " % above the 25.0 % asked: regulation of 25 %";
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    ASSERT_NE(line, lines.end()) << AllLines();
    EXPECT_EQ(line->find("larger core"), std::string::npos) << *line;
    const std::string none = ": no larger EI part in M600-50A meets it at 4 A/mm², and the design on ";
    ASSERT_TRUE(line->starts_with(prefix + none)) << *line;
    // "... the design on <part> meets it at <J> A/mm²": it does.
    const std::string named = line->substr(prefix.size() + none.size());
    const std::size_t meets = named.find(" meets it at ");
    ASSERT_NE(meets, std::string::npos) << *line;
    const std::string part = named.substr(0, meets);
    const double currentDensity = std::stod(named.substr(meets + 13));
    EXPECT_LT(currentDensity, 4.0);
    const auto partAt =
        std::find_if(parts.begin(), parts.end(),
                     [&](const CCoreGeometry& p) { return p.GetManufacturerPartNumber() == part; });
    ASSERT_NE(partAt, parts.end()) << *line;
    EXPECT_GT(partAt - ownAt, 0) << "a larger part";
    EXPECT_TRUE(meetsOn(*partAt, currentDensity)) << *line;
    std::cout << "[ advice   ] " << *line << "\n";
}

TEST_F(ShippedCatalogue, AFlybacksGapOnAPartWithTheMakersTableGivesTheMakersAl)
{
    struct SCase
    {
        const char* family;
        const char* part;
        double power, frequency;
        double tableAl0;                              ///< the table's ungapped 3C90 AL, nH
        std::vector<std::pair<double, double>> table; ///< gap (mm), AL (nH)
    };
    const SCase cases[] = {
        // Ferroxcube, "RM8/I, RM, RM/I, RM/ILP cores and accessories", 2008 Sep 01.
        {"RM",
         "RM 8/I",
         20,
         100e3,
         3300,
         {{0.20, 400.0}, {0.27, 315.0}, {0.36, 250.0}, {0.61, 160.0}, {1.10, 100.0}}},
        // Ferroxcube, "RM12/I, RM, RM/I, RM/ILP cores and accessories", 2008 Sep 01.
        {"RM",
         "RM 12/I",
         60,
         65e3,
         5600,
         {{0.30, 630.0}, {0.51, 400.0}, {0.68, 315.0}, {0.90, 250.0}, {1.57, 160.0}}},
        // Ferroxcube, "E14/3.5/5, Planar E cores and accessories", 2004 Sep 01.
        {"PLANAR E", "E 14/3.5/5", 5, 200e3, 1280, {{0.13, 160.0}, {0.27, 100.0}, {0.53, 63.0}}},
    };
    int inTable = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.part);
        CCore core = PartOf("Ferroxcube", c.family, "3C95", c.part);
        ASSERT_FALSE(HasFailure());
        const CAlGapValues& rows = core.GetAlGapValues();
        double al0 = 0.0;
        for (std::size_t i = 0; i < rows.Gaps().size(); ++i)
            if (rows.Gaps()[i] == 0.0)
                al0 = rows.ALValues()[i];
        ASSERT_GT(al0, 0.0);

        auto specs = FlybackSpecs(c.power, 100, 12, c.frequency, 0.45);
        auto inputs = TransformerWindingInputs();
        inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
        CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
        CTransformerManufactureReport report;
        Thrown([&] { engine.proposeWinding(specs, inputs, core, report); });
        ASSERT_TRUE(report.getWindingDetails() != nullptr && !report.getWindingDetails()->empty())
            << AllLines();
        const double gap = report.getGap();
        const double turns = Records(report)[0].getTurns();
        const double lp = Records(report)[0].getInductance();
        std::printf("[ gap      ] %s: %g turns, gap %.3f mm, Lp %.1f uH\n", c.part, turns, gap, lp * 1e6);
        if (!(gap >= c.table.front().first && gap <= c.table.back().first))
            continue;
        ++inTable;
        std::size_t i = 1;
        while (c.table[i].first < gap)
            ++i;
        const auto reluctance = [&](std::size_t k) { return 1.0 / c.table[k].second - 1.0 / c.tableAl0; };
        const double w =
            std::log(gap / c.table[i - 1].first) / std::log(c.table[i].first / c.table[i - 1].first);
        const double gapReluctance = std::exp(std::log(reluctance(i - 1)) +
                                              w * (std::log(reluctance(i)) - std::log(reluctance(i - 1))));
        const double makersAl = 1.0 / (1.0 / al0 + gapReluctance);
        EXPECT_NEAR(lp / (turns * turns) * 1e9 / makersAl, 1.0, 0.05)
            << "the maker's AL " << makersAl << " nH";
    }
    EXPECT_GE(inTable, 2); // the designs' gaps fall inside the makers' tables
}

// No flyback or gapped inductor ends in success on a gap longer than a
// quarter of its mated set's window height, the longest a design gives a set
// (engine/GapBound.h: the makers' gapped sets end near a tenth of it, and the
// fringing field of a longer gap runs through the winding). On the wizard's
// default path (Propose Part, the winding proposal, the final design on its
// windings) each design that ends with status 0 holds a gap within a quarter
// of the window height the catalogue gives its part, and one beyond the gaps
// a maker's table checks the gap model at says so once; Propose Part refuses
// the others with 31, naming the largest part of the family that reaches the
// area product and the design on it, whose gap lies beyond a quarter of that
// part's window height in the catalogue. Before, 90 V → 19 V + 5 V + 3.3 V
// ended with status 0 on PQ 40/40 with 55:11:3:2 and a 12.9 mm gap in its
// 29.5 mm window, 24 V → 3.3 V 15 A on PQ 32/30 with 6.69 mm in 21.3 mm, and
// the chokes with 24.5 mm in 42 mm and 11.5 mm in 40.4 mm.
TEST_F(ShippedCatalogue, NoDesignEndsInSuccessOnAGapLongerThanAQuarterOfItsWindow)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<double, double>> outputs; ///< empty: an inductor
        const char* vendor;
        const char* family;
        const char* material;
        const char* refusedOn; ///< the part Propose Part's refusal names; null: a design made
        double vin = 0.0, frequency = 0.0, duty = 0.0, efficiency = 0.0;
        double inductance = 0.0, dcCurrent = 0.0, ripple = 0.0, maxB = 0.0; ///< the inductor's
    };
    const SCase cases[] = {
        // 90 V → 19 V 3 A + 5 V 1 A + 3.3 V 1 A at 100 kHz, D 45 %, 86 %.
        {"90 V, three outputs",
         {{19, 3}, {5, 1}, {3.3, 1}},
         "TDK",
         "PQ",
         "N97",
         "PQ 65/60",
         90,
         100e3,
         0.45,
         0.86},
        // 100 V → 9 V 2 A + 3.3 V 1 A at 150 kHz, D 45 %, 85 %.
        {"100 V, two outputs",
         {{9, 2}, {3.3, 1}},
         "Ferroxcube",
         "PQ",
         "3C95",
         "PQ 50/50",
         100,
         150e3,
         0.45,
         0.85},
        // 48 V → 5 V 2 A + 3.3 V 1 A + 1.8 V 1 A at 200 kHz, D 40 %, 95 % and 85 % asked.
        {"48 V, 95 %", {{5, 2}, {3.3, 1}, {1.8, 1}}, "TDK", "PQ", "N97", "PQ 65/60", 48, 200e3, 0.40, 0.95},
        {"48 V, 85 %", {{5, 2}, {3.3, 1}, {1.8, 1}}, "TDK", "PQ", "N97", "PQ 65/60", 48, 200e3, 0.40, 0.85},
        {"24 V to 3.3 V 15 A, 300 kHz", {{3.3, 15}}, "TDK", "PQ", "N97", "PQ 65/60", 24, 300e3, 0.45, 0.85},
        {"12 V to 5 V 10 A, 250 kHz", {{5, 10}}, "Ferroxcube", "ETD", "3C94", nullptr, 12, 250e3, 0.45, 0.85},
        {"choke 47 µH 20 A at 0.05 T",
         {},
         "TDK",
         "PQ",
         "N97",
         "PQ 65/60",
         0,
         100e3,
         0,
         0,
         47e-6,
         20,
         4,
         0.05},
        {"choke 10 µH 30 A at 0.1 T",
         {},
         "Ferroxcube",
         "ETD",
         "3C94",
         nullptr,
         0,
         100e3,
         0,
         0,
         10e-6,
         30,
         6,
         0.1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        lines.clear();
        CCore part;
        std::unique_ptr<CManufactureReport> report;
        unsigned int code = 0;
        if (c.outputs.empty())
        {
            auto specs = InductorSpecs(c.inductance, c.dcCurrent, c.ripple, c.frequency);
            specs.setMaxB(c.maxB);
            specs.setCurrentDensity(5.0);
            InductorManufactureReport proposal;
            code = DesignInductor(specs, c.vendor, c.family, c.material, proposal, &part);
            auto r = std::make_unique<InductorManufactureReport>();
            if (code == 0)
            {
                CInductorEngine engine(DC_INDUCTOR, m_lookup.get());
                auto inputs = InductorWindingInputs();
                inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
                code = Final(engine, specs, proposal, part, inputs, *r);
            }
            report = std::move(r);
        }
        else
        {
            auto specs = DefaultPathFlyback(c.vin, c.outputs, c.frequency, c.duty, c.efficiency,
                                            BMaxOf(*m_lookup, c.vendor, c.material));
            CTransformerManufactureReport proposal;
            code = Design(FLYBACK_TRANSFORMER, specs, c.vendor, c.family, c.material, proposal, false, &part);
            auto r = std::make_unique<CTransformerManufactureReport>();
            if (code == 0)
            {
                CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
                auto inputs = TransformerWindingInputs();
                inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
                code = Final(engine, specs, proposal, part, inputs, *r);
            }
            report = std::move(r);
        }
        const std::string number = part.geometry.GetManufacturerPartNumber();
        if (c.refusedOn != nullptr)
        {
            // Propose Part refused for the gap: the largest part that reaches the area product, and
            // the design on it, whose gap is longer than a quarter of that part's window height.
            EXPECT_EQ(code, 31U) << AllLines();
            EXPECT_TRUE(number.empty()) << number;
            EXPECT_TRUE(HasLine("no " + std::string(c.family) + " part in " + c.material +
                                " carries the design: " + c.refusedOn + ", the largest that reaches"))
                << AllLines();
            const double window =
                PartOf(c.vendor, c.family, c.material, c.refusedOn).geometry.GetWindowHeight();
            const std::string ofPart = " window height of " + std::string(c.refusedOn);
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.find(ofPart) != l.npos; });
            ASSERT_NE(line, lines.end()) << AllLines();
            const std::size_t set = line->find("need a gap of ");
            double gap = 0.0;
            ASSERT_EQ(set != std::string::npos
                          ? std::sscanf(line->c_str() + set, "need a gap of %lf mm", &gap)
                          : std::sscanf(line->c_str(), "WARNING: Gap %lf mm with", &gap),
                      1)
                << *line;
            EXPECT_GT(gap, window / 4.0) << *line;
            std::printf("[ gap bound] %s: no part (%u): %s", c.name, code, AllLines().c_str());
            continue;
        }
        ASSERT_FALSE(number.empty()) << AllLines();
        const double window = part.geometry.GetWindowHeight();
        const double gap = report->getGap();
        std::printf("[ gap bound] %s: %s, %s, gap %.3g mm in a %.3g mm window (%.0f %%), status %u\n", c.name,
                    number.c_str(), TurnsOf(*report).c_str(), gap, window, 100.0 * gap / window, code);
        EXPECT_EQ(code, 0U) << AllLines();
        EXPECT_EQ(report->getDesignStatus(), 0U);
        EXPECT_LE(gap, window / 4.0 * (1.0 + 1e-9)) << number << ", window height " << window << " mm";
        // Beyond the longest share of its window any maker's table checks the gap model at
        // (Ferroxcube's E42/21/15, 3.96 mm in 30.3 mm), one warning names the gap and that range.
        char named[32];
        std::snprintf(named, sizeof named, "Gap %.3g mm on ", gap);
        const bool beyond = gap > 3.96 / 30.3 * window;
        EXPECT_EQ(Count(" lies beyond the gaps up to "), beyond ? 1U : 0U) << AllLines();
        EXPECT_EQ(HasLine(named), beyond) << AllLines();
    }
}

// The 48 V → 5 V 2 A + 3.3 V 1 A + 1.8 V 1 A flyback at 200 kHz, D 40 %, 85 %
// asked, 5 A/mm², on TDK's PQ 40/40 in N97 (window height 29.5 mm): the
// fewest whole turns within 5 % of each output need a gap beyond the bound,
// and the design the program tried is one turns set, whose every figure
// the refusal gives. By hand: V1·Nk/N1 within 5 % of Vk, each secondary's
// discharge D2 = Vin·D·Nk/(Np·Vk) within 0.9 − D, Lp = η·(Vin·D)²/(2·Po·f)
// = 0.85·19.2²/(2·15.1·200e3) = 52.1 µH. Before, the line joined a 5-turn
// primary to the secondaries of an 86-turn set ("turns 5:11 discharge into
// 5 V in 845 % of the period (D + D2 = 8.85) … on 86 primary turns the gap of
// 31.2 mm would be longer than the window's height"), and so on a part whose
// window held too few primary turns.
TEST_F(ShippedCatalogue, AFlybackWhoseTurnsSetNeedsTooLongAGapGivesTheFiguresOfThatOneSet)
{
    const double vin = 48.0, duty = 0.4, efficiency = 0.85, frequency = 200e3;
    const std::vector<std::pair<double, double>> outputs{{5, 2}, {3.3, 1}, {1.8, 1}};
    auto specs =
        DefaultPathFlyback(vin, outputs, frequency, duty, efficiency, BMaxOf(*m_lookup, "TDK", "N97"));
    CCore core = PartOf("TDK", "PQ", "N97", "PQ 40/40");
    ASSERT_FALSE(HasFailure());
    const double window = core.geometry.GetWindowHeight();
    ASSERT_NEAR(window, 29.5, 0.05);
    auto inputs = TransformerWindingInputs();
    inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
    CTransformerEngine engine(FLYBACK_TRANSFORMER, m_lookup.get());
    CTransformerManufactureReport report;
    EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, core, report); }), 50U) << AllLines();
    ASSERT_EQ(Records(report).size(), 4U);

    // The one line of the set: its outputs, turns, D + D2, gap and inductance, the bound.
    const auto line =
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& l)
                     { return l.find("Outputs S0 5 V, S1 3.3 V, S2 1.8 V: ") != std::string::npos; });
    ASSERT_NE(line, lines.end()) << AllLines();
    EXPECT_FALSE(HasLine("discharge into")) << AllLines();
    int np = 0, n1 = 0, n2 = 0, n3 = 0;
    double sum = 0.0, gap = 0.0, lp = 0.0, bound = 0.0, shown = 0.0;
    const std::size_t at = line->find("off-time, ");
    ASSERT_NE(at, std::string::npos) << *line;
    ASSERT_EQ(std::sscanf(line->c_str() + at,
                          "off-time, %d:%d:%d:%d (D + D2 = %lf), need a gap of %lf mm for the %lf µH of "
                          "discontinuous conduction, longer than the %lf mm, a quarter of the %lf mm",
                          &np, &n1, &n2, &n3, &sum, &gap, &lp, &bound, &shown),
              9)
        << *line;
    // Every figure is the design's: its turns, gap and inductance.
    EXPECT_EQ(TurnsOf(report), std::to_string(np) + ":" + std::to_string(n1) + ":" + std::to_string(n2) +
                                   ":" + std::to_string(n3));
    EXPECT_NEAR(report.getGap() / gap, 1.0, 0.005);
    EXPECT_NEAR(Records(report)[0].getInductance() * 1e6 / lp, 1.0, 0.001);
    double power = 0.0;
    for (const auto& [v, i] : outputs)
        power += v * i;
    EXPECT_NEAR(lp * 1e-6, efficiency * std::pow(vin * duty, 2) / (2.0 * power * frequency),
                0.02 * lp * 1e-6);
    // Its D + D2 and outputs by hand from those turns.
    const int turns[] = {n1, n2, n3};
    double longest = 0.0;
    for (std::size_t k = 0; k < outputs.size(); ++k)
    {
        const double vk = outputs[k].first;
        EXPECT_LE(std::abs(outputs[0].first * turns[k] / n1 / vk - 1.0), 0.05 + 1e-9) << "output " << k;
        longest = std::max(longest, vin * duty * turns[k] / (np * vk));
    }
    EXPECT_NEAR(sum, duty + longest, 0.006);
    EXPECT_LE(duty + longest, 0.9 + 1e-9);
    // The bound from the part's window height, and the gap beyond it.
    EXPECT_NEAR(shown, window, 0.05);
    EXPECT_NEAR(bound, window / 4.0, 0.01);
    EXPECT_GT(gap, bound);
    // What would hold it, in figures of that set: the window it would need.
    char window4[32];
    std::snprintf(window4, sizeof window4, "%.3g", 4.0 * gap);
    EXPECT_NE(line->find("a core whose window is at least " + std::string(window4) + " mm high"),
              std::string::npos)
        << *line;

    // On PQ 20/16 the window's copper holds fewer primary turns than the set needs as well: the
    // design carries the same set, and its line names the turns against those the window holds.
    lines.clear();
    CCore small = PartOf("TDK", "PQ", "N97", "PQ 20/16");
    CTransformerManufactureReport onSmall;
    EXPECT_NE(Thrown([&] { engine.proposeWinding(specs, inputs, small, onSmall); }), 0U);
    EXPECT_EQ(TurnsOf(onSmall), TurnsOf(report));
    EXPECT_TRUE(
        HasLine(": the fewest whole turns that put each within 5 % and discharge within the off-time, " +
                TurnsOf(report)) &&
        HasLine(" primary turns where the window of PQ 20/16 holds "))
        << AllLines();
    EXPECT_FALSE(HasLine("discharge into")) << AllLines();
}

// Answers the AL/gap rows of one part as a user's table for it in the AL and
// gap values editor holds them: the part's ungapped AL and one row typed.
class CTypedGapRow final : public CForwardingCatalogue
{
public:
    CTypedGapRow(const ICatalogueLookup& inner, std::string part, double gapMm, double alNh)
        : CForwardingCatalogue(inner), m_part(std::move(part)), m_gap(gapMm), m_al(alNh)
    {
    }
    CStatus GetAlGapValues(const std::string& m, const std::string& v, const std::string& p,
                           CAlGapValues& out) const override
    {
        const CStatus status = CForwardingCatalogue::GetAlGapValues(m, v, p, out);
        if (p == m_part)
        {
            std::vector<double> al, gaps;
            for (std::size_t i = 0; i < out.GetGaps().size(); ++i)
            {
                if (out.GetGaps()[i] == 0.0)
                {
                    al.push_back(out.GetALValues()[i]);
                    gaps.push_back(out.GetGaps()[i]);
                }
            }
            al.push_back(m_al);
            gaps.push_back(m_gap);
            out.SetALValues(al);
            out.SetGaps(gaps);
        }
        return status;
    }

private:
    std::string m_part;
    double m_gap, m_al;
};

// A row typed for a part in the AL and gap values editor can ask any
// fringing of the gap model: on TDK's RM 8 in N87 (ungapped 3300 nH, window
// height 11.05 mm) "0.30 mm → 2500 nH" asks eleven times the model's
// fringing, "0.5 mm → 3250 nH" a hundred times, and a design on the part
// then needs a gap of many millimetres. Before, a flyback on it ended with
// status 0 with a 7.30 mm and a 218 mm gap. Now the design on the part holds
// its gap within a quarter of the window height or ends with status 50 and
// the line naming the bound, and Propose Part over the catalogue holding the
// row offers a part whose design holds its gap, or refuses with the reason.
TEST_F(ShippedCatalogue, AGapRowTypedForAPartAsksNoGapBeyondAQuarterOfItsWindow)
{
    auto specs = FlybackSpecs(20, 100, 12, 100e3, 0.45);
    specs.setMaxB(0.75 * BMaxOf(*m_lookup, "TDK", "N87"));
    for (const auto& [rowGap, rowAl] : {std::pair{0.30, 2500.0}, std::pair{0.5, 3250.0}})
    {
        SCOPED_TRACE(std::to_string(rowGap) + " mm → " + std::to_string(rowAl) + " nH");
        const CTypedGapRow catalogue(*m_lookup, "RM 8", rowGap, rowAl);
        CTransformerEngine engine(FLYBACK_TRANSFORMER, &catalogue);
        auto inputs = TransformerWindingInputs();
        inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());

        CCore rm8 = PartOf("TDK", "RM", "N87", "RM 8");
        ASSERT_EQ(rm8.geometry.GetManufacturerPartNumber(), "RM 8");
        CAlGapValues rows;
        catalogue.GetAlGapValues("N87", "TDK", "RM 8", rows);
        rm8.SetAlGapValues(rows);
        lines.clear();
        CTransformerManufactureReport onPart;
        const unsigned int code = Thrown([&] { engine.proposeWinding(specs, inputs, rm8, onPart); });
        const double bound = rm8.geometry.GetWindowHeight() / 4.0;
        std::printf("[ gap bound] RM 8 with the row: %s, gap %.3g mm, status %u\n", TurnsOf(onPart).c_str(),
                    onPart.getGap(), code);
        if (code == 0)
        {
            EXPECT_LE(onPart.getGap(), bound);
        }
        else if (onPart.getGap() > bound)
        {
            EXPECT_TRUE(code == 50U && HasLine("a quarter of the 11") &&
                        HasLine("the part's AL/gap rows ask"))
                << code << "\n"
                << AllLines();
        }

        lines.clear();
        CCore proposed;
        CMaterial material;
        m_lookup->GetMaterial("TDK", "N87", material);
        proposed.SetMaterial(material);
        const unsigned int refused =
            Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs("TDK", "RM", "N87"), proposed); });
        if (refused != 0)
        {
            EXPECT_EQ(refused, 31U);
            EXPECT_TRUE(HasLine("gap")) << AllLines();
            continue;
        }
        CTransformerManufactureReport report;
        EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, proposed, report); }), 0U) << AllLines();
        std::printf("[ gap bound] proposed %s: %s, gap %.3g mm in %.3g mm\n",
                    proposed.geometry.GetManufacturerPartNumber().c_str(), TurnsOf(report).c_str(),
                    report.getGap(), proposed.geometry.GetWindowHeight());
        EXPECT_LE(report.getGap(), proposed.geometry.GetWindowHeight() / 4.0)
            << proposed.geometry.GetManufacturerPartNumber();
    }
}

// A catalogue made by an importer that marked no row's origin, its gapped rows those of the gap
// model before the fringing of the gap's faces (20 to 40 % below today's), designs the 90 V →
// 24 V + 12 V + 5 V DCM flyback on TDK PQ 32/30 N97 at the gap today's model gives the part
// without any gapped row; the same rows read as data would ground the gap some 40 % shorter
// (2.089 mm for 3.333 mm), and the real Lp would come out about 39 % above the design's. The load
// tells the catalogue's age, what it lacks and how to bring it up to date.
TEST_F(ShippedCatalogue, ACatalogueWhoseImporterMarkedNothingDesignsOnTodaysModelAndTellsItsAge)
{
    {
        CIDSQLDirect db;
        db.Connect(Target());
        db.ExecuteWrite("DROP TABLE AlGapOrigin");
        db.ExecuteWrite("DROP TABLE CatalogueStamp");
        db.ExecuteWrite("UPDATE AlGap SET ALValue = ALValue * (0.8 - 0.1 * MIN(Gap, 2.0)) WHERE Gap > 0");
    }
    ASSERT_EQ(m_controller.LoadDatabase(), 0);
    const std::string& note = m_controller.AgeNote();
    for (const char* said : {"data from before the catalogues carried their version", "carry no origin",
                             "Ferroxcube RM8/I", "close Toroxa and run toroxa-update-catalogue"})
        EXPECT_NE(note.find(said), std::string::npos) << said << " in: " << note;

    const auto specs = MultiOutputFlyback(90, {{24, 1.5}, {12, 0.5}, {5, 0.5}}, 132e3, 0.45);
    std::vector<CCoreGeometry> parts;
    ASSERT_EQ(m_lookup->GetCoresForMaterial("TDK", "PQ", "N97", parts), 0);
    const auto part =
        std::find_if(parts.begin(), parts.end(),
                     [](const CCoreGeometry& g) { return g.GetManufacturerPartNumber() == "PQ 32/30"; });
    ASSERT_NE(part, parts.end());
    CAlGapValues read;
    ASSERT_EQ(m_lookup->GetAlGapValues("N97", "TDK", "PQ 32/30", read), 0);
    ASSERT_GE(std::count_if(read.Gaps().begin(), read.Gaps().end(), [](double gap) { return gap > 0; }), 2);
    const auto gapOf = [&](const CAlGapValues& rows)
    {
        CCore core;
        core.SetManufacturer("TDK");
        core.SetFamilyName("PQ");
        core.geometry = *part;
        CMaterial material;
        EXPECT_EQ(m_lookup->GetMaterial("TDK", "N97", material), 0);
        core.SetMaterial(material);
        core.SetAlGapValues(rows);
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(core, 1, m_lookup.get(), outcome);
        const auto d =
            engine::DesignElectrical(engine::TransformerRequest(specs, FLYBACK_TRANSFORMER), model, outcome);
        EXPECT_EQ(outcome.ErrorCode(), 0U);
        return d.gapMm;
    };
    CAlGapValues ungappedOnly = read;
    CAlGapValues asData = read;
    ungappedOnly.Clear();
    for (std::size_t i = 0; i < read.Gaps().size(); ++i)
        if (read.Gaps()[i] == 0.0)
            ungappedOnly.AddPair(read.ALValues()[i], 0.0);
    asData.SetOrigins(std::vector<EAlOrigin>(read.Gaps().size(), EAlOrigin::User));
    const double designed = gapOf(read);
    std::printf("[ gap      ] PQ 32/30 N97: %.3f mm; the model alone %.3f mm; the rows as data %.3f mm\n",
                designed, gapOf(ungappedOnly), gapOf(asData));
    EXPECT_NEAR(designed, gapOf(ungappedOnly), 1e-9);
    EXPECT_LT(gapOf(asData), 0.8 * designed); // the rows, were they followed, would shorten it
}

// The copies of a size are read together: a cold core proposal (100 W at
// 100 kHz, TDK EE in N87) asks the database as many statements on the
// catalogue with every part 21 times as with every part 11 times, and
// proposes the same size (the walk passes the same sizes; only their copies
// grow, and the copies of a size whose first part fails take one AL/gap
// statement and one for the bobbins they are wound on).
TEST_F(ShippedCatalogue, ACatalogueOfRepeatedSizesAsksNoStatementPerCopy)
{
    const std::filesystem::path other = Target().GetFile().parent_path() / "other.db";
    std::filesystem::copy_file(Target().GetFile(), other);
    CloneCoreParts(Target(), 10);
    CloneCoreParts(CConnectionTarget::SqliteFile(other), 20);
    const auto coldProposal = [this](CDbControllerInterface& controller, std::string& part)
    {
        EXPECT_EQ(controller.LoadDatabase(), 0);
        const CDbCatalogueLookup lookup(controller);
        auto statements = std::make_shared<int>(0);
        controller.SetTestHook([statements](CatalogueEvent event, CIDSQLDirect&, std::string_view)
                               { *statements += event == CatalogueEvent::QueryRun ? 1 : 0; });
        controller.ForgetLookupAnswers();
        auto specs = PowerSpecs(100, 230, 24, 100e3);
        CTransformerEngine engine(POWER_TRANSFORMER, &lookup);
        CCore core;
        core.SetFamilyName("EE");
        EXPECT_EQ(Thrown([&] { engine.proposeCore(specs, TransformerCoreInputs("TDK", "EE", "N87"), core); }),
                  0U);
        controller.SetTestHook({});
        part = core.geometry.GetManufacturerPartNumber();
        return *statements;
    };
    std::string elevenfold;
    std::string twentyOnefold;
    const int atEleven = coldProposal(m_controller, elevenfold);
    CDbControllerInterface larger;
    larger.SetConnectionTarget(CConnectionTarget::SqliteFile(other));
    EXPECT_EQ(coldProposal(larger, twentyOnefold), atEleven);
    EXPECT_EQ(twentyOnefold.substr(0, twentyOnefold.find('~')), elevenfold.substr(0, elevenfold.find('~')));
}

// The look-ups of a design, each with the table a refused right names.
enum class ELookup
{
    PartsOfChoice,
    Material,
    LossRows,
    AlGap,
    Bobbins,
    Wires,
    Insulation,
    EngineeringData,
    TemperatureShape,
};

struct SLookupCase
{
    ELookup lookup;
    const char* name;
    const char* table; ///< as the server names it (lower case)
    const char* shown; ///< as the catalogue spells it
};

constexpr std::array kLookups = {
    SLookupCase{ELookup::PartsOfChoice, "parts of a choice", "partnummaterialmap", "PartNumMaterialMap"},
    SLookupCase{ELookup::Material, "material", "magmaterial", "Magmaterial"},
    SLookupCase{ELookup::LossRows, "loss rows", "corelossdata", "CoreLossData"},
    SLookupCase{ELookup::AlGap, "AL/gap rows", "algap", "AlGap"},
    SLookupCase{ELookup::Bobbins, "bobbins", "bobbin", "Bobbin"},
    SLookupCase{ELookup::Wires, "wires", "wiredetails", "WireDetails"},
    SLookupCase{ELookup::Insulation, "insulation", "insulationmaterial", "InsulationMaterial"},
    SLookupCase{ELookup::EngineeringData, "engineering data", "materialproperties", "MaterialProperties"},
    SLookupCase{ELookup::TemperatureShape, "loss against temperature", "losstemperatureshape",
                "LossTemperatureShape"},
};

// The causes of a failed read.
constexpr std::array kCauses = {kStatusCatalogueBusy, kStatusServerGone, kStatusLoginRefused,
                                kStatusQueryFailed, kStatusRightRefused};

// The steps a fault may start at.
enum class EStep
{
    Proposal,
    WindingProposal,
    FinalDesign,
};

// Answers as the shipped catalogue until armed; then the chosen look-up
// fails with the chosen status (a refused right naming its table), and
// counts how often it was asked. A family spared is listed all the same.
class CFailingLookup final : public CForwardingCatalogue
{
public:
    CFailingLookup(const ICatalogueLookup& inner, ELookup lookup, CStatus failure)
        : CForwardingCatalogue(inner), m_lookup(lookup), m_failure(std::move(failure))
    {
    }
    void Arm() { m_armed = true; }
    void Spare(std::string family) { m_spared = std::move(family); }
    int Asked() const { return m_asked; }

    CStatus GetCoresForMaterial(const std::string& v, const std::string& f, const std::string& m,
                                std::vector<CCoreGeometry>& out) const override
    {
        return f != m_spared && Fails(ELookup::PartsOfChoice)
                   ? m_failure
                   : CForwardingCatalogue::GetCoresForMaterial(v, f, m, out);
    }
    CStatus GetMaterialProperties(const std::string& v, const std::string& n,
                                  CMaterialProperties& out) const override
    {
        return Fails(ELookup::EngineeringData) || Fails(ELookup::TemperatureShape)
                   ? m_failure
                   : CForwardingCatalogue::GetMaterialProperties(v, n, out);
    }
    CStatus GetMaterial(const std::string& v, const std::string& n, CMaterial& out) const override
    {
        return Fails(ELookup::Material) || Fails(ELookup::LossRows)
                   ? m_failure
                   : CForwardingCatalogue::GetMaterial(v, n, out);
    }
    CStatus GetAlGapValues(const std::string& m, const std::string& v, const std::string& p,
                           CAlGapValues& out) const override
    {
        return Fails(ELookup::AlGap) ? m_failure : CForwardingCatalogue::GetAlGapValues(m, v, p, out);
    }
    CStatus GetBobbinsOfPart(const std::string& p, std::vector<CBobbin>& out) const override
    {
        return Fails(ELookup::Bobbins) ? m_failure : CForwardingCatalogue::GetBobbinsOfPart(p, out);
    }
    void GetWindingBobbins(const std::vector<std::string>& parts,
                           std::map<std::string, std::optional<CBobbin>>& out) const override
    {
        // As the database's: a failure leaves every part out.
        if (Fails(ELookup::Bobbins))
            out.clear();
        else
            CForwardingCatalogue::GetWindingBobbins(parts, out);
    }
    CStatus GetWiresOfType(const std::string& t, std::vector<CWire>& out) const override
    {
        return Fails(ELookup::Wires) ? m_failure : CForwardingCatalogue::GetWiresOfType(t, out);
    }
    CStatus FindWireByGauge(int g, const std::string& t, CWire& out) const override
    {
        return Fails(ELookup::Wires) ? m_failure : CForwardingCatalogue::FindWireByGauge(g, t, out);
    }
    CStatus GetInsulation(const std::string& n, CInsulation& out) const override
    {
        return Fails(ELookup::Insulation) ? m_failure : CForwardingCatalogue::GetInsulation(n, out);
    }

private:
    bool Fails(ELookup lookup) const
    {
        if (!m_armed || lookup != m_lookup)
            return false;
        ++m_asked;
        return true;
    }

    ELookup m_lookup;
    CStatus m_failure;
    std::string m_spared;
    bool m_armed = false;
    mutable int m_asked = 0;
};

class DesignReadFailure : public ShippedCatalogue
{
protected:
    // The power transformer of 48 W, 230 V to 24 V at 100 kHz, sine, on
    // TDK's ETD parts in N87 at 0.75 BMax and 5 A/mm², as the design table's
    // first measured case; withoutLoss: its material as a read of the loss
    // rows that failed left it (the material's row without loss figures).
    CTransformerComponent M1(bool withoutLoss)
    {
        CInsulation insulation;
        EXPECT_EQ(m_lookup->GetInsulation("Kapton HN", insulation), 0);
        CMaterial material;
        EXPECT_EQ(m_lookup->GetMaterial("TDK", "N87", material), 0);
        if (withoutLoss)
            material.SetCoreLossFigures(CCoreLossFigures());
        CCore core;
        core.SetManufacturer("TDK");
        core.SetFamilyName("ETD");
        core.SetMaterial(material);
        CTransformerComponent d;
        d.SetKind(kPowerTransformer);
        d.SetCore(core);
        d.SetInsulation(insulation);
        d.SetCurrentDensity(5.0);
        d.SetUtilFactor(0.4);
        d.SetWireType(SINGLE_WIRE);
        d.SetFrequency(100e3);
        d.WaveformType = SINE_WAVEFORM;
        d.Efficiency = 90.0;
        d.Regulation = 5.0;
        d.DutyCycle = 50.0;
        d.Power = 48.0;
        d.PrimarytoSecondarySeparation = 1.0;
        d.SetOperatingFluxDensity(0.75 * material.GetBMax());
        d.GetPrimaryWinding().specifiedVoltage = 230.0;
        CWinding secondary;
        secondary.specifiedVoltage = 24.0;
        secondary.specifiedCurrent = 2.0;
        secondary.SetDCCurrent(2.0);
        d.GetSecondaryWindings() = {secondary};
        d.NumSecondaries = 1;
        for (CWinding* w : {&d.GetPrimaryWinding(), &d.GetSecondaryWindings().front()})
            w->SetInsulation(insulation);
        return d;
    }

    // What a run ended with: the status of the step that ended it (0 when
    // the final design succeeded) and that step.
    struct SEnd
    {
        unsigned status = 0;
        EStep step = EStep::FinalDesign;
    };

    // Propose Part, the winding proposal copied into the design, the final
    // design, through the catalogue; the fault armed at from.
    SEnd Run(CFailingLookup& catalogue, CTransformerComponent& d, EStep from)
    {
        const SCatalogueSnapshot published{m_controller.PublishedWires(),
                                           m_controller.PublishedInsulations()};
        CEngineFactory engines;
        CDesignEngineDriver driver(SDesignContext{&engines, &catalogue,
                                                  [this](const CStatus& status)
                                                  {
                                                      codes.push_back(static_cast<unsigned>(status.Code()));
                                                      statuses.push_back(status);
                                                  }});
        if (from == EStep::Proposal)
            catalogue.Arm();
        std::string part;
        driver.ProposeCore(d, part);
        if (part.empty())
            return {codes.empty() ? 0U : codes.back(), EStep::Proposal};
        if (from == EStep::WindingProposal)
            catalogue.Arm();
        CTransformerManufactureReport proposal;
        driver.ProposeTransformerWinding(d, proposal, true);
        if (proposal.getDesignStatus() != 0)
            return {proposal.getDesignStatus(), EStep::WindingProposal};
        ApplyTransformerReport(proposal, d, ReportTransferMode::Proposal, published.Lists());
        if (from == EStep::FinalDesign)
            catalogue.Arm();
        CTransformerManufactureReport final;
        driver.TransformerFinalStep(d, final);
        return {final.getDesignStatus(), EStep::FinalDesign};
    }

    std::vector<unsigned> codes;
    std::vector<CStatus> statuses; ///< as the status callback received them
};

// Every look-up (the material's engineering data among them, which a
// material without data would take the defaults for) × busy, server gone,
// refused right × the step it starts at:
// the step that asks ends with the cause as its status and a line in the
// catalogue's words (a refused right naming the table), without a word of
// missing data and without the codes of missing data (14 no part, 19 no
// bobbin, 25 no insulation, 29 no material); a proposal asks every one.
TEST_F(DesignReadFailure, EachLookUpThatFailsEndsTheStepWithItsCause)
{
    {
        // Without a fault the design succeeds.
        CTransformerComponent d = M1(false);
        CFailingLookup catalogue(*m_lookup, ELookup::Material, CStatus(kStatusServerGone));
        const SEnd end = Run(catalogue, d, EStep::FinalDesign);
        ASSERT_EQ(end.status, 0U) << AllLines();
        ASSERT_FALSE(d.GetCore().geometry.GetManufacturerPartNumber().empty());
    }
    for (const SLookupCase& lookup : kLookups)
        for (const int code : kCauses)
            for (const EStep from : {EStep::Proposal, EStep::WindingProposal, EStep::FinalDesign})
            {
                const CStatus failure(code, code == kStatusRightRefused ? lookup.table : "");
                SCOPED_TRACE(std::string(lookup.name) + ", status " + std::to_string(code) + ", from step " +
                             std::to_string(static_cast<int>(from)));
                lines.clear();
                codes.clear();
                statuses.clear();
                CTransformerComponent d = M1(lookup.lookup == ELookup::LossRows);
                CFailingLookup catalogue(*m_lookup, lookup.lookup, failure);
                SEnd end;
                if (code == kStatusRightRefused)
                    std::thread([&] { end = Run(catalogue, d, from); }).join(); // a design on a worker thread
                else
                    end = Run(catalogue, d, from);
                if (catalogue.Asked() == 0)
                {
                    // A later step that does not ask: nothing failed.
                    EXPECT_NE(from, EStep::Proposal) << AllLines();
                    EXPECT_EQ(end.status, 0U) << AllLines();
                    continue;
                }
                EXPECT_EQ(end.status, static_cast<unsigned>(code)) << AllLines();
                const std::string cause = CauseText(failure);
                const bool told = std::any_of(lines.begin(), lines.end(),
                                              [&](const std::string& l)
                                              {
                                                  return l.starts_with("WARNING: ") &&
                                                         l.find("could not be read from the catalogue. " +
                                                                cause) != std::string::npos;
                                              });
                EXPECT_TRUE(told) << AllLines();
                if (code == kStatusRightRefused)
                {
                    EXPECT_NE(cause.find(std::string("the catalogue's table ") + lookup.shown),
                              std::string::npos)
                        << cause;
                    // The status the design reported, told on this thread, names the table.
                    const auto reported = std::find(statuses.begin(), statuses.end(), kStatusRightRefused);
                    ASSERT_NE(reported, statuses.end());
                    EXPECT_EQ(StatusMessage(*reported), StatusMessage(failure));
                }
                for (const char* missing : {"holds no", "not found", "not available"})
                    EXPECT_EQ(AllLines().find(missing), std::string::npos) << missing << "\n" << AllLines();
                for (const unsigned missing : {14U, 19U, 25U, 29U})
                    EXPECT_EQ(std::count(codes.begin(), codes.end(), missing), 0) << missing;
            }
}

// The smaller-families hint is advice: a catalogue that fails as the hint
// reads the vendor's other families (M1 has found ETD 29/16/10, its family's
// smallest part, and asks them next) costs the hint alone: the proposal keeps
// its part, a line says what was not looked for and why, and the design is
// finished.
TEST_F(DesignReadFailure, AFailedReadOfTheSmallerFamiliesHintKeepsThePart)
{
    {
        CTransformerComponent d = M1(false);
        CFailingLookup untouched(*m_lookup, ELookup::PartsOfChoice, CStatus(kStatusServerGone));
        ASSERT_EQ(Run(untouched, d, EStep::FinalDesign).status, 0U) << AllLines();
        ASSERT_EQ(untouched.Asked(), 0);
        EXPECT_EQ(d.GetCore().geometry.GetManufacturerPartNumber(), "ETD 29/16/10");
        EXPECT_TRUE(HasLine("ETD 29/16/10, the smallest ETD part in N87, has an area product of"))
            << AllLines();
    }
    for (const int code : {kStatusCatalogueBusy, kStatusServerGone, kStatusRightRefused})
    {
        SCOPED_TRACE(code);
        lines.clear();
        codes.clear();
        statuses.clear();
        const CStatus failure(code, code == kStatusRightRefused ? "partnummaterialmap" : "");
        CTransformerComponent d = M1(false);
        CFailingLookup catalogue(*m_lookup, ELookup::PartsOfChoice, failure);
        catalogue.Spare("ETD");
        const SEnd end = Run(catalogue, d, EStep::Proposal);
        EXPECT_GT(catalogue.Asked(), 0);
        EXPECT_EQ(end.step, EStep::FinalDesign);
        EXPECT_EQ(end.status, 0U) << AllLines();
        EXPECT_EQ(d.GetCore().geometry.GetManufacturerPartNumber(), "ETD 29/16/10");
        EXPECT_TRUE(HasLine("WARNING: smaller parts of families other than ETD were not looked for: the EE "
                            "parts of TDK in N87 could not be read from the catalogue. " +
                            CauseText(failure)))
            << AllLines();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<unsigned>(code)), 0);
    }
}

} // namespace
} // namespace toroxa::test
