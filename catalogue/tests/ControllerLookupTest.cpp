// Lookups of the design side over the database: the controller's members,
// the side-effect-free CDbCatalogueLookup and the CDbAccess facade.

#include "catalogue/DbAccess.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace toroxa::test
{
namespace
{

using ControllerLookup = ControllerTest;

struct CoreCase
{
    const char* family;
    const char* material;
    double areaProduct;
    bool strictlyLarger;
    int status;
    const char* part; ///< expected part, or the untouched geometry's
};

const std::vector<CoreCase> kCoreCases = {
    {"EE", "F", 1500.0, false, 0, "E-200"},
    {"EE", "F", 1000.0, false, 0, "E-100"}, // equal area product qualifies
    {"EE", "P", 1500.0, false, 0, "E-300"}, // E-200 is not made in P
    {"EE", "F", 2500.0, false, 31, "untouched"},
    {"EE", "F", 5000.0, false, 31, "untouched"},
    {"TOROID", "Kool Mu", 600.0, false, 0, "T-20"},
    {"EE", "F", 1000.0, true, 0, "E-200"},
    {"EE", "F", 2000.0, true, 31, "untouched"},
    {"EE", "X", 0.0, false, 31, "untouched"},
};

TEST_P(ControllerLookup, AreaProductFindsTheSmallestCoreMadeInTheMaterial)
{
    LoadFixture();
    m_controller.SelectFamily("TOROID");
    const std::string vendor = m_controller.GetCurrentVendor();
    const std::string family = m_controller.GetCurrentFamily();
    const std::string material = m_controller.GetCurrentMaterial();
    const std::string part = m_controller.GetCurrentPartNumber();
    const std::size_t cores = m_controller.GetCores().size();

    const CDbCatalogueLookup lookup(m_controller);
    for (const CoreCase& c : kCoreCases)
    {
        SCOPED_TRACE(std::string(c.family) + " " + c.material + " " + std::to_string(c.areaProduct));
        CCoreGeometry found;
        found.SetManufacturerPartNumber("untouched");
        const int status =
            c.strictlyLarger
                ? lookup.FindNextLargerCore("Magnetics", c.family, c.material, c.areaProduct, found)
                : lookup.FindCoreByAreaProduct("Magnetics", c.family, c.material, c.areaProduct, found);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(found.GetManufacturerPartNumber(), c.part);
    }
    CCoreGeometry found;
    EXPECT_EQ(lookup.FindCoreByAreaProduct("", "EE", "F", 1.0, found), 10);
    EXPECT_EQ(lookup.FindCoreByAreaProduct("Magnetics", "", "F", 1.0, found), 11);
    EXPECT_EQ(lookup.FindCoreByAreaProduct("Magnetics", "EE", "", 1.0, found), 13);
    EXPECT_EQ(lookup.FindNextLargerCore("Magnetics", "EE", "", 1.0, found), 13);

    // The lookup changed nothing of the controller.
    EXPECT_EQ(m_controller.GetCurrentVendor(), vendor);
    EXPECT_EQ(m_controller.GetCurrentFamily(), family);
    EXPECT_EQ(m_controller.GetCurrentMaterial(), material);
    EXPECT_EQ(m_controller.GetCurrentPartNumber(), part);
    EXPECT_EQ(m_controller.GetCores().size(), cores);
}

TEST_P(ControllerLookup, ControllersOwnAreaProductFinderSetsTheSelection)
{
    LoadFixture();
    CCoreGeometry found;
    EXPECT_EQ(m_controller.FindCoreByAreaProduct("Magnetics", "TOROID", "Kool Mu", 100.0, found), 0);
    EXPECT_EQ(found.GetManufacturerPartNumber(), "T-10");
    EXPECT_EQ(m_controller.GetCurrentFamily(), "TOROID");
    EXPECT_EQ(m_controller.GetCurrentMaterial(), "Kool Mu");
    EXPECT_EQ(m_controller.GetCurrentPartNumber(), "E-100"); // only the three change
    // The next larger core counts the parts of the current material.
    EXPECT_EQ(m_controller.FindNextLargerCore("Magnetics", "TOROID", "ignored", 500.0, found), 0);
    EXPECT_EQ(found.GetManufacturerPartNumber(), "T-20");
    EXPECT_EQ(m_controller.FindNextLargerCore("Magnetics", "TOROID", "ignored", 1500.0, found), 31);
}

TEST_P(ControllerLookup, CoresOfAMaterialInAreaProductOrder)
{
    const CDbCatalogueLookup lookup(m_controller);
    std::vector<CCoreGeometry> cores(1);
    EXPECT_EQ(lookup.GetCoresForMaterial("Magnetics", "EE", "F", cores), 0);
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_EQ(cores[0].GetManufacturerPartNumber(), "E-100");
    EXPECT_EQ(cores[1].GetManufacturerPartNumber(), "E-200");
    EXPECT_EQ(lookup.GetCoresForMaterial("Magnetics", "EE", "X", cores), 31);
    EXPECT_TRUE(cores.empty());
}

TEST_P(ControllerLookup, CoreGeometryOfOnePart)
{
    const CDbCatalogueLookup lookup(m_controller);
    CCoreGeometry geometry;
    EXPECT_EQ(lookup.GetCoreGeometry("Magnetics", "TOROID", "any", "T-20", geometry), 0);
    EXPECT_DOUBLE_EQ(geometry.GetAreaProduct(), 1500.0);
    EXPECT_DOUBLE_EQ(geometry.GetMagneticPathLength(), 75.0);
    EXPECT_EQ(lookup.GetCoreGeometry("Magnetics", "EE", "any", "T-20", geometry), kNoData);
    EXPECT_EQ(lookup.GetCoreGeometry("Magnetics", "EE", "", "T-20", geometry), 13);
}

struct WireCase
{
    const char* name;
    std::function<int(const ICatalogueLookup&, CWire&)> find;
    int status;
    int gauge; ///< of the wire found; -1 for the untouched wire
};

const std::vector<WireCase> kWireCases = {
    {"AreaEqual", [](const auto& l, CWire& w) { return l.FindWireByCopperArea(0.518, "AWG", w); }, 0, 20},
    {"AreaBetween", [](const auto& l, CWire& w) { return l.FindWireByCopperArea(0.4, "AWG", w); }, 0, 20},
    {"AreaTooLarge", [](const auto& l, CWire& w) { return l.FindWireByCopperArea(1.0, "AWG", w); }, 8, -1},
    {"DiameterBetween", [](const auto& l, CWire& w) { return l.FindWireByMaxBareDiameter(0.7, "AWG", w); }, 0,
     22},
    {"DiameterTooSmall", [](const auto& l, CWire& w) { return l.FindWireByMaxBareDiameter(0.5, "AWG", w); },
     55, -1},
    {"GaugeOfItsStandard", [](const auto& l, CWire& w) { return l.FindWireByGauge(20, "SWG", w); }, 0, 20},
    {"GaugeNotInStandard", [](const auto& l, CWire& w) { return l.FindWireByGauge(24, "SWG", w); }, 56, -1},
    {"NegativeGauge", [](const auto& l, CWire& w) { return l.FindWireByGauge(-20, "AWG", w); }, 56, -1},
    {"EmptyType", [](const auto& l, CWire& w) { return l.FindWireByGauge(20, "", w); }, 10, -1},
};

TEST_P(ControllerLookup, WireFinders)
{
    const CDbCatalogueLookup lookup(m_controller);
    for (const WireCase& c : kWireCases)
    {
        SCOPED_TRACE(c.name);
        CWire wire;
        wire.SetGaugeOnly(-1);
        EXPECT_EQ(c.find(lookup, wire), c.status);
        EXPECT_EQ(wire.GetGauge(), c.gauge);
    }
    CWire swg;
    EXPECT_EQ(lookup.FindWireByGauge(20, "SWG", swg), 0);
    EXPECT_EQ(swg.GetWireType(), "SWG");
    EXPECT_DOUBLE_EQ(swg.GetBareDiameter(), 0.914);
    EXPECT_DOUBLE_EQ(swg.GetInsulatedDiameter(), 1.04);
}

TEST_P(ControllerLookup, WireListings)
{
    const CDbCatalogueLookup lookup(m_controller);
    std::vector<CWire> wires(1);
    EXPECT_EQ(lookup.FindWiresByMaxBareDiameter(0.9, "AWG", wires), kNoData);
    ASSERT_EQ(wires.size(), 3u);
    EXPECT_EQ(wires[0].GetGauge(), 24);
    EXPECT_EQ(wires[2].GetGauge(), 20);
    EXPECT_EQ(lookup.FindWiresByMaxBareDiameter(0.1, "AWG", wires), 55);
    EXPECT_TRUE(wires.empty());

    wires.resize(1);
    EXPECT_EQ(lookup.GetWiresOfType("SWG", wires), 0);
    ASSERT_EQ(wires.size(), 3u); // appended
    EXPECT_EQ(wires[1].GetGauge(), 20);
    EXPECT_EQ(lookup.GetWiresOfType("XWG", wires), 17);
}

TEST_P(ControllerLookup, MaterialWithItsLossFigures)
{
    const CDbCatalogueLookup lookup(m_controller);
    CMaterial material;
    EXPECT_EQ(lookup.GetMaterial("Magnetics", "Kool Mu", material), 0);
    EXPECT_DOUBLE_EQ(material.GetBMax(), 1.0);
    EXPECT_DOUBLE_EQ(material.GetPermeability(), 60.0);
    EXPECT_EQ(material.GetCoreLossFigures().GetPoints().size(), 2u);

    // Loss rows of a name without a material row load all the same.
    Exec("INSERT INTO CoreLossData VALUES ('Ghost', 1000, 1, 0.1, 'Magnetics')");
    CMaterial ghost;
    ghost.SetBr(0.7);
    EXPECT_EQ(lookup.GetMaterial("Magnetics", "Ghost", ghost), 29);
    EXPECT_DOUBLE_EQ(ghost.GetBr(), 0.7);
    EXPECT_EQ(ghost.GetCoreLossFigures().GetPoints().size(), 1u);
    EXPECT_EQ(lookup.GetMaterial("Magnetics", "", ghost), 13);
    EXPECT_EQ(lookup.GetMaterial("", "F", ghost), 10);
}

// Engineering data rows as a hand-edited file or a shared catalogue may hold
// them, outside the ranges the importer keeps: the row is left out and the
// material says which field held what. The fixture's F is a ferrite without
// Curie temperature with one shape row (minimum 45.7746 °C, ratio 0.64375).
TEST_P(ControllerLookup, EngineeringDataOutsideTheirRangesAreLeftOutAndNamed)
{
    struct SCase
    {
        std::string spoil;
        int status;              ///< 29: the material as one without data
        std::size_t shapeRows;   ///< rows of F's shape kept
        std::string leftOut;     ///< in its one leftOut sentence ("" none)
        bool sqliteOnly = false; ///< a text in a number column
    };
    const std::vector<SCase> cases = {
        {"UPDATE LossTemperatureShape SET Ratio25To100 = 0", 0, 0,
         "ratio of the loss at 25 °C to that at 100 °C (LossTemperatureShape.Ratio25To100) is \"0\""},
        {"UPDATE LossTemperatureShape SET Ratio25To100 = -0.64375", 0, 0, "Ratio25To100) is \"-0.64375\""},
        {"UPDATE LossTemperatureShape SET LossMinimum = NULL", 0, 0,
         "(LossTemperatureShape.LossMinimum) has no value, where it needs a number from -200 to 400 °C"},
        {"UPDATE LossTemperatureShape SET Ratio25To100 = 'abc'", 0, 0,
         "Ratio25To100) is \"abc\", not a number from 0.05 to 20", true},
        {"DROP TABLE LossTemperatureShape", 0, 0,
         "the catalogue has no table LossTemperatureShape: the loss curves of the material F of Magnetics "
         "are "
         "taken at every core temperature"},
        {"UPDATE MaterialProperties SET CurieTemperature = 'hot'", 29, 0,
         "the engineering data of the material F of Magnetics are left out: its Curie temperature "
         "(MaterialProperties.CurieTemperature) is \"hot\", not a number from 50 to 1200 °C",
         true},
        {"UPDATE MaterialProperties SET CurieTemperature = -30", 29, 0, "CurieTemperature) is \"-30\""},
        {"UPDATE MaterialProperties SET RollOffA = 0, RollOffB = 0, RollOffC = 1.5", 29, 0,
         "roll-off coefficient a (MaterialProperties.RollOffA) is \"0\""},
        {"UPDATE MaterialProperties SET RollOffB = 1e-9", 29, 0,
         "(MaterialProperties.RollOffA) has no value"},
        {"UPDATE MaterialProperties SET Kind = 'potato'", 29, 0, "(MaterialProperties.Kind) is \"potato\""},
        // A direction override in the stored text is named by its bytes.
        {"UPDATE MaterialProperties SET Kind = 'ferr' || char(8238) || 'ite'", 29, 0,
         "(MaterialProperties.Kind) is \"ferr\\xE2\\x80\\xAEite\"", true},
        // In range: read as stored.
        {"UPDATE MaterialProperties SET CurieTemperature = 215, RollOffA = 0.01, RollOffB = 1e-9, RollOffC = "
         "1.7",
         0, 1, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.spoil);
        if (c.sqliteOnly && !IsSQLite())
            continue;
        DropCatalogueSchema(m_db);
        CreateCatalogueSchema(m_db);
        BuildFixtureCatalogue(m_db);
        Exec(c.spoil);
        m_controller.ForgetLookupAnswers();
        const CDbCatalogueLookup lookup(m_controller);
        CMaterialProperties f;
        EXPECT_EQ(lookup.GetMaterialProperties("Magnetics", "F", f), c.status);
        EXPECT_EQ(f.temperatureShape.size(), c.shapeRows);
        if (c.leftOut.empty())
        {
            EXPECT_TRUE(f.leftOut.empty());
            EXPECT_EQ(f.curieTemperature, 215.0);
            ASSERT_TRUE(f.rollOff);
            EXPECT_EQ(f.rollOff->c, 1.7);
            continue;
        }
        ASSERT_EQ(f.leftOut.size(), 1U);
        EXPECT_NE(f.leftOut[0].find(c.leftOut), std::string::npos) << f.leftOut[0];
        if (c.status != 0)
        {
            EXPECT_EQ(f.kind, EMaterialKind::Unknown);
            EXPECT_FALSE(f.rollOff);
        }
    }
}

TEST_P(ControllerLookup, InsulationWithItsDistinctThicknesses)
{
    const CDbCatalogueLookup lookup(m_controller);
    CInsulation insulation;
    EXPECT_EQ(lookup.GetInsulation("Kapton", insulation), 0);
    EXPECT_DOUBLE_EQ(insulation.GetBreakdownStrength(), 200000.0);
    EXPECT_EQ(insulation.GetThicknesses(), (std::vector<double>{0.025, 0.05}));
    EXPECT_EQ(lookup.GetInsulation("Paper", insulation), 25);
    EXPECT_EQ(insulation.GetMaterialName(), "Kapton");
    EXPECT_EQ(lookup.GetInsulation("", insulation), 13);
    EXPECT_TRUE(m_sqlErrors.Messages().empty());
}

TEST_P(ControllerLookup, BobbinsAndAlGapValuesOfAPart)
{
    const CDbCatalogueLookup lookup(m_controller);
    std::vector<CBobbin> bobbins(3);
    EXPECT_EQ(lookup.GetBobbinsOfPart("E-100", bobbins), 0);
    ASSERT_EQ(bobbins.size(), 2u);
    EXPECT_EQ(bobbins[0].GetBobbinPartNumber(), "B-100A");
    EXPECT_EQ(lookup.GetBobbinsOfPart("E-200", bobbins), 0);
    EXPECT_TRUE(bobbins.empty());
    EXPECT_EQ(lookup.GetBobbinsOfPart("", bobbins), 12);

    CAlGapValues values;
    EXPECT_EQ(lookup.GetAlGapValues("F", "Magnetics", "E-100", values), 0);
    EXPECT_EQ(values.GetMaterialName(), "F");
    EXPECT_EQ(values.Gaps().size(), 3u);
    EXPECT_EQ(lookup.GetAlGapValues("P", "Magnetics", "E-100", values), 24);
    EXPECT_EQ(values.GetMaterialName(), "F");
}

// CDbAccess goes through the one controller.
class ControllerAccess : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        if (!m_target)
            return;
        Instance().SetConnectionTarget(*m_target);
        Instance().SetTestHook(CountConnections(m_connections));
    }

    void TearDown() override
    {
        Instance().SetConnectionTarget(std::nullopt);
        Instance().SetTestHook({});
    }

    static CDbControllerInterface& Instance() { return *CDbControllerInterface::GetInstance(); }

    std::shared_ptr<int> m_connections = std::make_shared<int>(0);
};

TEST_P(ControllerAccess, WireStandardCodesBecomeTheirTexts)
{
    CWire wire;
    EXPECT_EQ(CDbAccess::FindWireByGauge(20, SWG, &wire), 0);
    EXPECT_EQ(wire.GetWireType(), "SWG");
    EXPECT_EQ(CDbAccess::FindWireByCopperArea(0.3, AWG, &wire), 0);
    EXPECT_EQ(wire.GetGauge(), 22);
    EXPECT_EQ(CDbAccess::FindWireByMaxBareDiameter(0.8, SWG, &wire), 0);
    EXPECT_EQ(wire.GetGauge(), 22);
    const int connections = *m_connections;
    EXPECT_EQ(CDbAccess::FindWireByGauge(20, 2, &wire), 10);
    EXPECT_EQ(*m_connections, connections); // refused before connecting
    EXPECT_EQ(CDbAccess::FindWireByGauge(20, AWG, nullptr), kStatusUnexpected);

    std::vector<CWire> wires;
    EXPECT_EQ(CDbAccess::GetWiresOfType(AWG, wires), 0);
    EXPECT_EQ(wires.size(), 4u);
    EXPECT_EQ(CDbAccess::FindWiresByMaxBareDiameter(0.8, SWG, wires), kNoData);
    EXPECT_EQ(wires.size(), 1u);
}

TEST_P(ControllerAccess, FirstBobbinOfAPartOrStatus19)
{
    CBobbin bobbin;
    EXPECT_EQ(CDbAccess::GetBobbinOfPart("E-100", &bobbin), 0);
    EXPECT_EQ(bobbin.GetBobbinPartNumber(), "B-100A");
    EXPECT_DOUBLE_EQ(bobbin.GetWindowHeight(), 9.0);
    EXPECT_EQ(ThrownStatus([&] { CDbAccess::GetBobbinOfPart("E-200", &bobbin); }), 19);
    CTempFolder folder;
    Instance().SetConnectionTarget(CConnectionTarget::SqliteFile(folder.Path() / "missing" / "catalogue.db"));
    EXPECT_EQ(ThrownStatus([&] { CDbAccess::GetBobbinOfPart("E-100", &bobbin); }), 19);
}

TEST_P(ControllerAccess, RecordsAreFilledAndTheSelectionIsKept)
{
    const std::string material = Instance().GetCurrentMaterial();
    CCoreGeometry geometry;
    EXPECT_EQ(CDbAccess::FindCoreByAreaProduct("Magnetics", "EE", "P", 1.0, &geometry), 0);
    EXPECT_EQ(geometry.GetManufacturerPartNumber(), "E-100");
    EXPECT_EQ(CDbAccess::FindNextLargerCore("Magnetics", "EE", "P", 1000.0, &geometry), 0);
    EXPECT_EQ(geometry.GetManufacturerPartNumber(), "E-300");
    EXPECT_EQ(Instance().GetCurrentMaterial(), material);
    EXPECT_EQ(CDbAccess::GetCoreGeometry("Magnetics", "EE", "P", "E-200", &geometry), 0);
    EXPECT_EQ(geometry.GetManufacturerPartNumber(), "E-200");

    CMaterial m;
    EXPECT_EQ(CDbAccess::GetMaterial("Magnetics", "P", &m), 0);
    EXPECT_DOUBLE_EQ(m.GetBMax(), 0.5);
    CInsulation insulation;
    EXPECT_EQ(CDbAccess::GetInsulation("Nomex", &insulation), 0);
    EXPECT_EQ(insulation.GetThicknesses(), std::vector<double>{0.1});
    CAlGapValues values;
    EXPECT_EQ(CDbAccess::GetAlGapValues("P", "Magnetics", "E-100", &values), 0); // none is no failure here
    EXPECT_TRUE(values.ALValues().empty());
}

INSTANTIATE_TEST_SUITE_P(Odbc, ControllerLookup, ::testing::Values(kDriverUnderTest), DriverParamName);
INSTANTIATE_TEST_SUITE_P(Odbc, ControllerAccess, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
