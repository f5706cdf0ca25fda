#include "catalogue/import/CatalogueWriter.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/import/Importer.h"
#include "catalogue/import/tests/ShippedImport.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/DbException.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace toroxa::import
{
namespace
{

using test::Driver;

class CatalogueWriterTest : public ::testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        target = test::TestCatalogueTarget(GetParam(), folder);
        if (!target)
            GTEST_SKIP() << "TOROXA_TEST_PG_DSN is not set";
        db.Connect(*target);
        // The PostgreSQL database is shared; a SQLite file starts empty.
        if (GetParam() == Driver::PostgreSQL)
            DropCatalogueSchema(db);
    }

    std::map<std::string, long long> Counts()
    {
        std::map<std::string, long long> counts;
        for (const CTableDef& t : CatalogueTables())
            counts[std::string(t.name)] = test::CountRows(db, std::string(t.name));
        return counts;
    }

    std::optional<test::CTempFolder> folder;
    std::optional<CConnectionTarget> target;
    CIDSQLDirect db;
};

TEST_P(CatalogueWriterTest, WritesEveryTableOfTheShippedCatalogue)
{
    const ImportResult& r = ShippedImport();
    const auto summary = Summarize(r);
    const auto written = WriteCatalogue(db, r);
    auto counts = Counts();
    EXPECT_EQ(counts["vendor"], static_cast<long long>(summary.vendors));
    EXPECT_EQ(counts["core"], static_cast<long long>(summary.cores));
    EXPECT_EQ(counts["PartNumMaterialMap"], static_cast<long long>(summary.partMaterials));
    EXPECT_EQ(counts["Magmaterial"], static_cast<long long>(summary.materials));
    EXPECT_EQ(counts["CoreLossData"], static_cast<long long>(summary.coreLossRows));
    EXPECT_EQ(counts["AlGap"], static_cast<long long>(summary.alGaps));
    EXPECT_EQ(counts["Bobbin"], static_cast<long long>(summary.bobbins));
    EXPECT_EQ(counts["InsulationMaterial"], static_cast<long long>(summary.insulations));
    EXPECT_EQ(counts["InsulationThickness"], static_cast<long long>(summary.insulationThicknesses));
    EXPECT_EQ(counts["WireDetails"], static_cast<long long>(summary.wires));
    EXPECT_EQ(counts["MaterialProperties"], static_cast<long long>(summary.materialProperties));
    EXPECT_EQ(counts["LossTemperatureShape"], static_cast<long long>(summary.temperatureShapeRows));
    EXPECT_EQ(summary.materialProperties, summary.materials);
    long long total = 0;
    for (const auto& [table, n] : counts)
        total += n;
    EXPECT_EQ(total, static_cast<long long>(written.rows));

    // AWG 20: 0.812 mm bare copper (ASTM B258).
    db.ExecuteQuery("SELECT " + NumberColumn("Bare_Cu_Dia", db.GetDialect()) +
                        " FROM WireDetails WHERE Wire_Gauge_Number = ? AND WireType = ?",
                    {20, "AWG"});
    ASSERT_TRUE(db.Fetch());
    EXPECT_NEAR(std::stod(db.GetColumn(1)), 0.8118, 0.0005);

    // Writing again replaces the contents rather than adding to them.
    WriteCatalogue(db, r);
    EXPECT_EQ(Counts(), counts);
}

// The materials' engineering data come back through the design side's lookup as the importer
// made them (to the six significant digits the catalogue keeps of every number); a catalogue without their
// tables (made before them) answers 29, not a failure.
TEST_P(CatalogueWriterTest, TheEngineeringDataComeBackThroughTheLookup)
{
    WriteCatalogue(db, ShippedImport());
    const auto row = [](const std::string& maker, const std::string& name) -> const MaterialRow&
    {
        const auto& m = ShippedImport().materials;
        return *std::find_if(m.begin(), m.end(),
                             [&](const MaterialRow& r) { return r.manufacturer == maker && r.name == name; });
    };
    {
        CDbControllerInterface controller;
        controller.SetConnectionTarget(*target);
        ASSERT_EQ(controller.LoadDatabase(), 0);
        const CDbCatalogueLookup lookup(controller);
        CMaterialProperties n87;
        ASSERT_EQ(lookup.GetMaterialProperties("TDK", "N87", n87), 0);
        EXPECT_EQ(n87.kind, EMaterialKind::Ferrite);
        EXPECT_EQ(n87.curieTemperature, 210.0);
        EXPECT_FALSE(n87.rollOff);
        ASSERT_EQ(n87.temperatureShape.size(), row("TDK", "N87").temperatureShape.size());
        for (std::size_t i = 0; i < n87.temperatureShape.size(); ++i)
        {
            EXPECT_EQ(n87.temperatureShape[i].fromFrequency,
                      row("TDK", "N87").temperatureShape[i].fromFrequency);
            EXPECT_NEAR(n87.temperatureShape[i].ratio25To100,
                        row("TDK", "N87").temperatureShape[i].ratio25To100,
                        5e-6 * row("TDK", "N87").temperatureShape[i].ratio25To100);
        }
        CMaterialProperties koolMu;
        ASSERT_EQ(lookup.GetMaterialProperties("Magnetics", "Kool Mµ 60", koolMu), 0);
        EXPECT_EQ(koolMu.kind, EMaterialKind::Powder);
        ASSERT_TRUE(koolMu.rollOff);
        EXPECT_NEAR(koolMu.rollOff->b, row("Magnetics", "Kool Mµ 60").rollOff.value().b,
                    5e-6 * row("Magnetics", "Kool Mµ 60").rollOff.value().b);
        std::vector<CMaterialProperties> steels;
        ASSERT_EQ(lookup.GetMaterialsOfKind(EMaterialKind::ElectricalSteel, steels), 0);
        ASSERT_EQ(steels.size(), 2U);
        EXPECT_EQ(steels[0].name, "M400-50A");
        EXPECT_EQ(steels[1].name, "M600-50A");
        CMaterialProperties none;
        EXPECT_EQ(lookup.GetMaterialProperties("TDK", "Shop ferrite 1", none), status::kMaterialNotFound);
    }
    db.ExecuteWrite("DROP TABLE MaterialProperties");
    db.ExecuteWrite("DROP TABLE LossTemperatureShape");
    CDbControllerInterface older;
    older.SetConnectionTarget(*target);
    ASSERT_EQ(older.LoadDatabase(), 0);
    const CDbCatalogueLookup lookup(older);
    CMaterialProperties none;
    EXPECT_EQ(lookup.GetMaterialProperties("TDK", "N87", none), status::kMaterialNotFound);
    std::vector<CMaterialProperties> steels;
    EXPECT_EQ(lookup.GetMaterialsOfKind(EMaterialKind::ElectricalSteel, steels), status::kMaterialNotFound);
}

// A write that fails tells its cause (a key given twice, a full disk, a
// number that is not finite) and leaves the catalogue as it was.
TEST_P(CatalogueWriterTest, FailedWriteTellsItsCauseAndLeavesTheCatalogueAsItWas)
{
    WriteCatalogue(db, ShippedImport());
    const auto before = Counts();
    struct SCase
    {
        const char* name;
        std::function<void(ImportResult&)> spoil;
        int status;
        std::string where;
    };
    const std::vector<SCase> cases = {
        {"a second wire of one gauge, late in the write",
         [](ImportResult& r) { r.wires.push_back(r.wires.front()); }, kStatusNameTaken,
         "row " + std::to_string(ShippedImport().wires.size() + 1) + " of table WireDetails"},
        {"a second vendor of one name", [](ImportResult& r) { r.vendors.push_back(r.vendors.front()); },
         kStatusNameTaken, "row " + std::to_string(ShippedImport().vendors.size() + 1) + " of table vendor"},
        {"a loss that is not finite",
         [](ImportResult& r) { r.materials.front().lossPoints.front().lossDensity.back() = HUGE_VAL; },
         status::kInvalidValue, "of table CoreLossData holds a number that is not finite"},
        {"a full disk",
         [this](ImportResult& r)
         {
             for (int i = 0; i < 3000; ++i)
                 r.vendors.push_back(VendorRow{std::to_string(i) + std::string(700, 'v')});
             test::MakeCatalogueFull(db, "vendor");
         },
         kStatusDiskFull, "of table vendor"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ImportResult broken = ShippedImport();
        c.spoil(broken);
        try
        {
            WriteCatalogue(db, broken);
            ADD_FAILURE() << "written";
        }
        catch (const CDbException& e)
        {
            EXPECT_EQ(e.Status(), c.status) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
        EXPECT_EQ(Counts(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CatalogueWriterTest, ::testing::Values(TOROXA_TEST_DRIVER),
                         [](const auto& p) { return test::DriverName(p.param); });

} // namespace
} // namespace toroxa::import
