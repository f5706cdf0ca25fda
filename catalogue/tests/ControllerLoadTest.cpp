// Loading the catalogue into the controller: LoadDatabase, its failure
// codes, the status convention at the operations' boundary and a connection
// lost in the middle of a load.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace toroxa::test
{
namespace
{

using ControllerLoad = ControllerTest;

std::vector<std::string> Names(const RecordList<CMaterial>& list)
{
    std::vector<std::string> names;
    for (const auto& m : list)
        names.push_back(m->GetName());
    return names;
}

TEST_P(ControllerLoad, LoadDatabaseFillsListsAndSelection)
{
    LoadFixture();
    EXPECT_EQ(m_controller.GetCurrentVendor(), "Magnetics");
    EXPECT_EQ(m_controller.GetCurrentFamily(), "EE");
    EXPECT_EQ(m_controller.GetCurrentPartNumber(), "E-100");
    EXPECT_EQ(m_controller.GetCurrentMaterial(), "F");

    ASSERT_EQ(m_controller.GetVendors().size(), 3u);
    EXPECT_EQ(m_controller.GetVendors()[0]->GetEmail(), "a@m.example");
    ASSERT_EQ(m_controller.GetCores().size(), 5u);
    const CCore& first = *m_controller.GetCores()[0];
    EXPECT_EQ(first.GetManufacturer(), "Magnetics");
    EXPECT_DOUBLE_EQ(first.geometry.GetCoreVolume(), 2000.0);
    EXPECT_DOUBLE_EQ(first.geometry.GetMinCrossSectionArea(), 10.0);
    EXPECT_DOUBLE_EQ(first.geometry.GetAreaProduct(), 1000.0);
    EXPECT_DOUBLE_EQ(first.geometry.GetCoreLx(), 20.0);
    EXPECT_DOUBLE_EQ(first.geometry.GetSurfaceArea(), 250.0);
    EXPECT_TRUE(m_controller.GetCores()[3]->IsToroid());

    EXPECT_EQ(Names(m_controller.GetFamilyMaterials()), (std::vector<std::string>{"F", "P"}));
    EXPECT_EQ(Names(m_controller.GetVendorMaterials()), (std::vector<std::string>{"F", "P", "Kool Mu"}));
    // Loss rows come in by frequency, then flux density.
    const CCoreLossFigures& loss = m_controller.GetVendorMaterials()[0]->GetCoreLossFigures();
    ASSERT_EQ(loss.GetPoints().size(), 2u);
    EXPECT_EQ(loss.GetPoints()[0].frequency, 25000.0);
    EXPECT_EQ(loss.GetPoints()[0].losses, (std::vector<double>{10.0, 50.0}));
    EXPECT_EQ(loss.GetPoints()[1].fluxDensities, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(loss.GetMaterialName(), "F");
    EXPECT_TRUE(loss.HasEnoughPoints());
    EXPECT_EQ(m_controller.GetFamilyMaterials()[0]->GetCoreLossFigures(), loss);

    ASSERT_EQ(m_controller.GetBobbins().size(), 2u);
    ASSERT_EQ(m_controller.GetWires().size(), 6u);
    EXPECT_EQ(m_controller.GetWires().front()->GetGauge(), 18);
    EXPECT_EQ(m_controller.GetWires().back()->GetGauge(), 24);

    ASSERT_EQ(m_controller.GetInsulations().size(), 2u);
    EXPECT_EQ(m_controller.GetInsulations()[0]->GetThicknesses(), (std::vector<double>{0.025, 0.05}));
    EXPECT_EQ(m_controller.GetFirstInsulationName(), "Kapton");

    const CAlGapValues& alGap = m_controller.GetCachedAlGapValues();
    EXPECT_EQ(alGap.Gaps(), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(alGap.ALValues(), (std::vector<double>{2000.0, 250.0, 160.0}));
    EXPECT_EQ(alGap.GetManufacturerPartNumber(), "E-100");
    EXPECT_TRUE(m_reports.empty());

    // Records see the published lists.
    CWire wire;
    wire.SetWireType("swg");
    wire.SetGauge(22, *m_controller.PublishedWires());
    EXPECT_DOUBLE_EQ(wire.GetBareDiameter(), 0.711);
    CInsulation insulation;
    EXPECT_TRUE(insulation.LoadFromCatalogue("Nomex", *m_controller.PublishedInsulations()));
    EXPECT_DOUBLE_EQ(insulation.GetBreakdownStrength(), 30000.0);

    CCore current;
    EXPECT_EQ(m_controller.GetCurrentCore(current), 0);
    EXPECT_EQ(current.geometry.GetManufacturerPartNumber(), "E-100");
    EXPECT_EQ(m_controller.FreeCaches(), 0);
    EXPECT_TRUE(m_controller.GetCores().empty());
    EXPECT_EQ(m_controller.GetCurrentCore(current), 1);
    EXPECT_EQ(m_controller.GetFirstInsulationName(), "");
}

TEST_P(ControllerLoad, PreferredVendorKeepsTheCatalogueSpelling)
{
    Exec("UPDATE vendor SET VendorName = 'MAGNETICS' WHERE VendorName = 'Magnetics'");
    Exec("UPDATE core SET Manufacturer = 'MAGNETICS' WHERE Manufacturer = 'Magnetics'");
    Exec("UPDATE PartNumMaterialMap SET Manufacturer = 'MAGNETICS' WHERE Manufacturer = 'Magnetics'");
    Exec("UPDATE Magmaterial SET Manufacturer = 'MAGNETICS' WHERE Manufacturer = 'Magnetics'");
    Exec("UPDATE CoreLossData SET Manufacturer = 'MAGNETICS' WHERE Manufacturer = 'Magnetics'");
    Exec("UPDATE AlGap SET Manufacturer = 'MAGNETICS' WHERE Manufacturer = 'Magnetics'");
    LoadFixture();
    EXPECT_EQ(m_controller.GetCurrentVendor(), "MAGNETICS");
    EXPECT_EQ(m_controller.GetCores().size(), 5u);
}

TEST_P(ControllerLoad, WithoutThePreferredVendorTheFirstOneIsCurrent)
{
    Exec("DELETE FROM vendor WHERE VendorName = 'Magnetics'");
    LoadFixture();
    EXPECT_EQ(m_controller.GetCurrentVendor(), m_controller.GetVendors().front()->GetVendorName());
}

TEST_P(ControllerLoad, NumberWithScaleSuffixReadsAsItsValue)
{
    if (!IsSQLite())
        GTEST_SKIP() << "a PostgreSQL number column holds no text";
    Exec("UPDATE Magmaterial SET Frequency = '100k' WHERE Name = 'F'");
    CMaterial material;
    EXPECT_EQ(m_controller.GetMaterial("Magnetics", "F", material), 0);
    EXPECT_DOUBLE_EQ(material.GetFrequency(), 100000.0);
}

struct LoadFailureCase
{
    const char* name;
    std::vector<const char*> statements; ///< run on the fixture first
    int thrown;                          ///< what LoadDatabase throws
    int cause;                           ///< GetLoadFailureCause afterwards
};

const std::vector<LoadFailureCase> kLoadFailures = {
    {"NoVendors", {"DELETE FROM vendor"}, 54, 0},
    {"NoWires", {"DELETE FROM WireDetails"}, 17, 17},
    {"WiresUnreadable", {"DROP TABLE WireDetails"}, 17, kStatusQueryFailed},
    // A vendor whose cores cannot be taken is passed over for the next one:
    // these leave no vendor with a core to take.
    {"NoCores", {"DELETE FROM core"}, 18, 0},
    {"EmptyFamily",
     {"DELETE FROM core", "INSERT INTO core VALUES ('', 'Magnetics', 'X-1', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
      "INSERT INTO PartNumMaterialMap VALUES ('X-1', 'F', 'Magnetics', '')"},
     11,
     0},
    {"EmptyPart",
     {"DELETE FROM core", "INSERT INTO core VALUES ('EE', 'Magnetics', '', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)",
      "INSERT INTO PartNumMaterialMap VALUES ('', 'F', 'Magnetics', 'EE')"},
     12,
     0},
    {"BobbinsUnreadable", {"DROP TABLE Bobbin"}, 19, kStatusQueryFailed},
    // Materials held, no core made in one: the cores want their material
    // (also where the preferred vendor holds no material and another
    // vendor's cores want theirs); 21 only where no material is held.
    {"NoCoreWithMaterial", {"DELETE FROM PartNumMaterialMap"}, 78, 0},
    {"NoCoreWithMaterialNorPreferredMaterial",
     {"DELETE FROM PartNumMaterialMap", "DELETE FROM Magmaterial WHERE Manufacturer = 'Magnetics'"},
     78,
     0},
    {"NoMaterials", {"DELETE FROM Magmaterial"}, 21, 0},
    {"NoMaterialsNorMappings", {"DELETE FROM PartNumMaterialMap", "DELETE FROM Magmaterial"}, 21, 0},
    // A part made in no material is never taken (E-100's rows gone: E-200,
    // made in F, is), so no load fails for want of the part's material.
    {"NoInsulations", {"DELETE FROM InsulationMaterial"}, 23, 0},
    {"AlGapUnreadable", {"DROP TABLE AlGap"}, 24, kStatusQueryFailed},
};

TEST_P(ControllerLoad, EveryFailureOfLoadDatabaseHasItsCode)
{
    for (const LoadFailureCase& c : kLoadFailures)
    {
        SCOPED_TRACE(c.name);
        DropCatalogueSchema(m_db);
        CreateCatalogueSchema(m_db);
        BuildFixtureCatalogue(m_db);
        for (const char* statement : c.statements)
            Exec(statement);
        m_reports.clear();
        EXPECT_EQ(ThrownStatus([&] { m_controller.LoadDatabase(); }), c.thrown);
        EXPECT_EQ(m_controller.GetLoadFailureCause(), c.cause);
        if (c.thrown == status::kNoCoreWithMaterial)
        {
            // Beside the line that names the cores made in no material.
            const auto& notes = m_controller.OpenNotes();
            EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                                    [](const std::string& note)
                                    { return note.starts_with("6 cores have no material"); }))
                << ::testing::PrintToString(notes);
        }
        EXPECT_TRUE(CDbControllerInterface::LeavesCatalogueUnusable(c.thrown) ==
                    (c.thrown != 19 && c.thrown != 24));
    }
}

TEST_P(ControllerLoad, EmptyVendorTableLeavesEveryListEmpty)
{
    Exec("DELETE FROM vendor");
    EXPECT_EQ(ThrownStatus([&] { m_controller.LoadDatabase(); }), 54);
    EXPECT_TRUE(m_controller.GetWires().empty());
    EXPECT_TRUE(m_controller.GetCores().empty());
    EXPECT_TRUE(m_controller.GetInsulations().empty());
    EXPECT_TRUE(m_reports.empty());
}

TEST_P(ControllerLoad, PartWithoutBobbinsOrAlGapLoads)
{
    Exec("DELETE FROM Bobbin");
    Exec("DELETE FROM AlGap");
    LoadFixture();
    EXPECT_TRUE(m_controller.GetBobbins().empty());
    EXPECT_TRUE(m_controller.GetCachedAlGapValues().ALValues().empty());
}

// The status convention at the boundary: what an operation's body throws
// becomes its result.
TEST_P(ControllerLoad, ThrownFailuresBecomeStatusCodes)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        int status;
    };
    const std::vector<Case> cases = {
        {"DatabaseFailure", [] { throw CDbException(kStatusDatabaseError); }, 3},
        {"OwnCode", [] { throw CDbException(kStatusQueryFailed); }, 9},
        {"Unexpected", [] { throw std::runtime_error("boom"); }, 4},
        {"Anything", [] { throw 42; }, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_controller.SetTestHook(
            [&](CatalogueEvent event, CIDSQLDirect&, std::string_view)
            {
                if (event == CatalogueEvent::QueryRun)
                    c.thrower();
            });
        EXPECT_EQ(m_controller.LoadVendors(), c.status);
    }
}

TEST_P(ControllerLoad, UnreachableCatalogueIsStatus53)
{
    CTempFolder folder;
    m_controller.SetConnectionTarget(
        CConnectionTarget::SqliteFile(folder.Path() / "missing" / "catalogue.db"));
    EXPECT_EQ(ThrownStatus([&] { m_controller.TestConnection(); }), 53);
    EXPECT_EQ(m_controller.LoadVendors(), 53);
    EXPECT_EQ(m_controller.CheckVendorFamily("Magnetics", "EE"), 53);
    EXPECT_EQ(m_reports, (std::vector<int>{53}));
    EXPECT_EQ(ThrownStatus([&] { m_controller.LoadDatabase(); }), 54);
    EXPECT_EQ(m_controller.GetLoadFailureCause(), 53);
}

TEST_P(ControllerLoad, ReachableCatalogueTestsFine)
{
    EXPECT_EQ(ThrownStatus([&] { m_controller.TestConnection(); }), -1);
    EXPECT_EQ(m_controller.GetDataSourceName(), "ferrodyn1660");
    EXPECT_EQ(CDbControllerInterface::GetInstance(), CDbControllerInterface::GetInstance());
}

TEST_P(ControllerLoad, FailedQueryIsStatus9AndTheDriverMessageIsHandedOn)
{
    LoadFixture();
    Exec("DROP TABLE core");
    EXPECT_EQ(m_controller.LoadCores(), kStatusQueryFailed);
    EXPECT_EQ(m_sqlErrors.Messages().size(), 1u);
    EXPECT_TRUE(m_reports.empty());
}

// A connection lost in the middle of LoadDatabase ends it with a status.
TEST_P(ControllerLoad, ConnectionLostMidLoadIsAStatus)
{
    auto connections = std::make_shared<int>(0);
    m_controller.SetTestHook(
        [&, connections](CatalogueEvent event, CIDSQLDirect& db, std::string_view)
        {
            if (event != CatalogueEvent::Connected || ++*connections != 5)
                return;
            if (IsSQLite())
            {
                // The catalogue vanishes: later connections cannot be made.
                std::filesystem::remove_all(m_folder->Path());
                return;
            }
            EndServerSession(m_db, db);
        });
    // The fifth connection is the core loader's (after the read of the
    // catalogue's stamp and origins, the clean-up of engineering data that
    // name no material, the vendors' and the wires').
    // A SQLite connection still
    // reads the file it holds open, so the next read (the parts made in a
    // material) is the one that cannot connect; PostgreSQL loses the core
    // loader's connection.
    const int thrown = ThrownStatus([&] { m_controller.LoadDatabase(); });
    EXPECT_EQ(thrown, IsSQLite() ? 21 : kStatusServerGone);
    EXPECT_EQ(m_controller.GetLoadFailureCause(), IsSQLite() ? kStatusConnectFailed : kStatusServerGone);
}

INSTANTIATE_TEST_SUITE_P(Odbc, ControllerLoad, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
