// Saves and deletes of every catalogue record: the rows written, the cached
// lists kept in step, the user's questions, rounding and the order of the
// first core after a load. The faults a write meets (hostile or oversized
// text, a failure in the middle, two writers, a lock, a lost server, a race):
// ControllerWriteFaultTest.cpp.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace toroxa::test
{
namespace
{

using ControllerWrite = ControllerTest;

TEST_P(ControllerWrite, VendorsAreSavedAndDeleted)
{
    LoadFixture();
    CVendor vendor;
    vendor.SetVendorName("TDK");
    vendor.SetFax("1");
    EXPECT_EQ(m_controller.SaveVendor(vendor), 0);
    ASSERT_EQ(m_controller.GetVendors().size(), 4u);
    EXPECT_EQ(*m_controller.GetVendors().back(), vendor);
    EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusNameTaken); // the name is stored already
    EXPECT_EQ(m_sqlErrors.Messages().size(), 1u);
    EXPECT_EQ(m_controller.GetVendors().size(), 4u);

    EXPECT_EQ(m_controller.DeleteVendor(vendor), 0);
    EXPECT_EQ(Count("vendor"), 3);
    EXPECT_EQ(m_controller.GetVendors().size(), 4u); // the editor drops the entry itself
    EXPECT_EQ(m_controller.DeleteVendor(vendor), 28);

    // A vendor's cores and materials stay when it goes.
    EXPECT_EQ(m_controller.DeleteVendor(*m_controller.GetVendors()[1]), 0);
    EXPECT_EQ(Count("core"), 6);
    EXPECT_TRUE(m_reports.empty());
}

TEST_P(ControllerWrite, NewCoreWritesItsRowsAndJoinsTheList)
{
    LoadFixture();
    const CCore core = MakeCore("E-400");
    EXPECT_EQ(m_controller.SaveCore(core), 0);
    EXPECT_TRUE(m_questions->overwriteAsked.empty());
    ASSERT_EQ(m_controller.GetCores().size(), 6u);
    EXPECT_EQ(*m_controller.GetCores().back(), core);
    CCoreGeometry stored;
    EXPECT_EQ(m_controller.GetCoreGeometry("Magnetics", "EE", "F", "E-400", stored), 0);
    EXPECT_DOUBLE_EQ(stored.GetCoreVolume(), 123457.0); // six significant digits
    EXPECT_DOUBLE_EQ(stored.GetWindowHeight(), 11.0);
    std::vector<std::string> materials;
    EXPECT_EQ(m_controller.GetMaterialNamesForPart("Magnetics", "EE", "E-400", materials), 0);
    EXPECT_EQ(materials, std::vector<std::string>{"F"});
}

TEST_P(ControllerWrite, StoredCoreIsOverwrittenOnlyWhenTheUserSaysYes)
{
    LoadFixture();
    CCore core = MakeCore("E-100", "Kool Mu");
    core.SetFamilyName("EI");
    const CTableSnapshot before = Snapshot();

    m_questions->answers = {CatalogueAnswer::No};
    EXPECT_EQ(m_controller.SaveCore(core), kStatusUserHandled);
    m_questions->answers = {CatalogueAnswer::Unavailable};
    EXPECT_EQ(m_controller.SaveCore(core), kStatusUserHandled);
    m_controller.SetQuestions(nullptr);
    EXPECT_EQ(m_controller.SaveCore(core), kStatusUserHandled);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_controller.GetCores()[0]->geometry.GetManufacturerPartNumber(), "E-100");

    m_controller.SetQuestions(m_questions);
    m_questions->answers = {CatalogueAnswer::Yes};
    EXPECT_EQ(m_controller.SaveCore(core), 0);
    EXPECT_EQ(m_questions->overwriteAsked, (std::vector<std::string>{"E-100", "E-100", "E-100"}));
    // The part's material rows all take the new family; the new material is added.
    std::vector<std::string> materials;
    EXPECT_EQ(m_controller.GetMaterialNamesForPart("Magnetics", "EI", "E-100", materials), 0);
    std::sort(materials.begin(), materials.end());
    EXPECT_EQ(materials, (std::vector<std::string>{"F", "Kool Mu", "P"}));
    EXPECT_EQ(Count("core"), 6);
    // The cached entry moves to the end with the new values.
    ASSERT_EQ(m_controller.GetCores().size(), 5u);
    EXPECT_EQ(*m_controller.GetCores().back(), core);
    EXPECT_EQ(m_controller.GetCores()[0]->geometry.GetManufacturerPartNumber(), "E-200");
}

TEST_P(ControllerWrite, OtherWritersGoOnWhileTheUserIsAsked)
{
    // Nothing of the catalogue is locked while the question is open.
    m_questions->whileAsking = [&] { Exec("UPDATE vendor SET Fax = '9' WHERE VendorName = 'Ferroxcube'"); };
    m_questions->answers = {CatalogueAnswer::Yes};
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-100")), 0);
    EXPECT_EQ(m_questions->overwriteAsked.size(), 1u);
    m_db.ExecuteQuery("SELECT Fax FROM vendor WHERE VendorName = 'Ferroxcube'");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "9");
}

TEST_P(ControllerWrite, DeclinedOverwriteWritesNoAlGapPair)
{
    LoadFixture();
    const CCore core = MakeCore("E-100");
    const CAlGapValues pair = MakeAlGap("E-100", "F", {{3000.0, 0.0}});
    const CTableSnapshot before = Snapshot();
    EXPECT_EQ(m_controller.SaveCore(core, pair), kStatusUserHandled);
    EXPECT_EQ(Snapshot(), before);

    m_questions->answers = {CatalogueAnswer::Yes};
    EXPECT_EQ(m_controller.SaveCore(core, pair), 0);
    CAlGapValues stored;
    EXPECT_EQ(m_controller.GetAlGapValues("F", "Magnetics", "E-100", stored), 0);
    EXPECT_EQ(stored.ALValues(), (std::vector<double>{3000.0, 250.0, 160.0}));
}

TEST_P(ControllerWrite, CoreOfAnotherVendorStaysOutOfTheList)
{
    LoadFixture();
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-100", "3C90", "Ferroxcube")), 0);
    EXPECT_EQ(m_controller.GetCores().size(), 5u);
    for (const auto& core : m_controller.GetCores())
        EXPECT_EQ(core->GetManufacturer(), "Magnetics");
    EXPECT_TRUE(m_questions->overwriteAsked.empty()); // same part, other vendor: a new core
}

TEST_P(ControllerWrite, CoresAreDeletedWithTheirMaterialRows)
{
    LoadFixture();
    const CCore core = *m_controller.GetCores()[0]; // E-100, family EE
    EXPECT_EQ(m_controller.DeleteCore(core, MakeAlGap("E-100", "F", {{0.0, 0.5}})), 0);
    EXPECT_EQ(Count("core"), 5);
    EXPECT_EQ(Count("PartNumMaterialMap"), 5);
    EXPECT_EQ(Count("AlGap"), 2);
    EXPECT_EQ(m_controller.GetCores().size(), 5u); // the editor drops the entry itself
    const CTableSnapshot before = Snapshot();
    EXPECT_EQ(m_controller.DeleteCore(core), 27);
    EXPECT_EQ(m_controller.DeleteCore(core, MakeAlGap("E-100", "F", {{0.0, 1.0}})), 27);
    EXPECT_EQ(Snapshot(), before);
}

// Deleting materials leaves cores made in none (their rows stay). The load
// and a vendor's selection then take the first core still made in a
// material: with F and P gone, Magnetics' EE cores have none and TOROID's
// T-10 (Kool Mu) is taken; with Kool Mu gone too, Magnetics has no such
// core and the load takes Ferroxcube's ETD-29. The cores without a material
// are named in one line of the open notes.
TEST_P(ControllerWrite, LoadAndVendorSelectionTakeTheFirstCoreMadeInAMaterial)
{
    LoadFixture();
    const auto remove = [&](const char* vendor, const char* name)
    {
        CMaterial material;
        ASSERT_EQ(m_controller.GetMaterial(vendor, name, material), 0);
        ASSERT_EQ(m_controller.DeleteMaterial(material), 0);
    };
    remove("Magnetics", "F");
    remove("Magnetics", "P");
    struct Expected
    {
        const char* vendor;
        const char* family;
        const char* part;
        const char* material;
    };
    const auto expect = [&](const Expected& e)
    {
        EXPECT_EQ(m_controller.GetCurrentVendor(), e.vendor);
        EXPECT_EQ(m_controller.GetCurrentFamily(), e.family);
        EXPECT_EQ(m_controller.GetCurrentPartNumber(), e.part);
        EXPECT_EQ(m_controller.GetCurrentMaterial(), e.material);
        ASSERT_EQ(m_controller.GetFamilyMaterials().size(), 1u);
        EXPECT_EQ(m_controller.GetFamilyMaterials()[0]->GetName(), e.material);
    };
    LoadFixture();
    expect({"Magnetics", "TOROID", "T-10", "Kool Mu"});
    EXPECT_TRUE(m_controller.OpenNotes().empty());
    EXPECT_EQ(m_controller.NoteCoresWithoutMaterial(), 0);
    ASSERT_EQ(m_controller.OpenNotes().size(), 1u);
    EXPECT_NE(
        m_controller.OpenNotes()[0].find("3 cores have no material in the catalogue (E-100 of Magnetics, "
                                         "E-200 of Magnetics, E-300 of Magnetics)"),
        std::string::npos)
        << m_controller.OpenNotes()[0];
    ASSERT_EQ(ThrownStatus([&] { m_controller.SelectVendor("Ferroxcube"); }), -1);
    ASSERT_EQ(ThrownStatus([&] { m_controller.SelectVendor("Magnetics"); }), -1);
    expect({"Magnetics", "TOROID", "T-10", "Kool Mu"});
    EXPECT_TRUE(m_reports.empty()) << ::testing::PrintToString(m_reports);

    remove("Magnetics", "Kool Mu");
    LoadFixture();
    expect({"Ferroxcube", "ETD", "ETD-29", "3C90"});
    EXPECT_EQ(ThrownStatus([&] { m_controller.SelectVendor("Magnetics"); }), status::kNoMaterials);
}

TEST_P(ControllerWrite, MaterialIsSavedWithEveryLossRow)
{
    LoadFixture();
    const CMaterial material = MakeMaterial("R");
    EXPECT_EQ(m_controller.SaveMaterial(material), 0);
    EXPECT_EQ(Count("Magmaterial"), 5);
    EXPECT_EQ(Count("CoreLossData"), 16 + 6);
    ASSERT_EQ(m_controller.GetFamilyMaterials().size(), 3u);
    ASSERT_EQ(m_controller.GetVendorMaterials().size(), 4u);
    EXPECT_NE(m_controller.GetFamilyMaterials().back().get(), m_controller.GetVendorMaterials().back().get());

    CMaterial stored;
    EXPECT_EQ(m_controller.GetMaterial("Magnetics", "R", stored), 0);
    EXPECT_DOUBLE_EQ(stored.GetBMax(), 0.123457);
    EXPECT_EQ(stored.GetCoreLossFigures().GetPoints(), material.GetCoreLossFigures().GetPoints());
    EXPECT_EQ(m_controller.SaveMaterial(material), kStatusNameTaken);
    EXPECT_EQ(Count("CoreLossData"), 16 + 6);

    // Another vendor's material is stored but stays out of the lists.
    EXPECT_EQ(m_controller.SaveMaterial(MakeMaterial("R", "Ferroxcube")), 0);
    EXPECT_EQ(m_controller.GetVendorMaterials().size(), 4u);
}

TEST_P(ControllerWrite, DeletedMaterialTakesAllItsLossRowsAndOneCachedEntry)
{
    LoadFixture();
    m_controller.GetVendorMaterials().push_back(
        std::make_unique<CMaterial>(*m_controller.GetVendorMaterials()[0]));
    CMaterial material;
    material.SetName("F");
    material.SetManufacturer("Magnetics"); // no loss figures: every row goes all the same
    EXPECT_EQ(m_controller.DeleteMaterial(material), 0);
    EXPECT_EQ(Count("Magmaterial"), 3);
    EXPECT_EQ(Count("CoreLossData"), 12);
    EXPECT_EQ(m_controller.GetVendorMaterials().size(), 3u);
    EXPECT_EQ(m_controller.GetVendorMaterials().back()->GetName(), "F");
    EXPECT_EQ(m_controller.GetFamilyMaterials().size(), 1u);
    EXPECT_EQ(m_controller.DeleteMaterial(material), 29);
}

// Magnetics' F in the fixture: a ferrite with a loss-temperature shape, four
// loss rows, the material of parts E-100 and E-200 and of E-100's three AL/gap
// pairs. Every one of those rows goes with F; a plain material entered under
// F's name afterwards (as in the editor: no engineering data) is designed
// with the stated defaults, not with what the deleted F had.
TEST_P(ControllerWrite, DeletedMaterialTakesEveryRowThatNamesIt)
{
    LoadFixture();
    CMaterial f;
    ASSERT_EQ(m_controller.GetMaterial("Magnetics", "F", f), 0);
    SMaterialUses uses;
    ASSERT_EQ(m_controller.CountMaterialUses("Magnetics", "F", uses), 0);
    EXPECT_EQ(uses.parts, 2);
    EXPECT_EQ(uses.alGapRows, 3);

    ASSERT_EQ(m_controller.DeleteMaterial(f), 0);
    const auto named = [&](const char* table, const char* column)
    {
        m_db.ExecuteQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = 'F'");
        EXPECT_TRUE(m_db.Fetch());
        return std::stoll(m_db.GetColumn(1));
    };
    for (const auto& [table, column] :
         std::vector<std::pair<const char*, const char*>>{{"CoreLossData", "MagneticMaterialName"},
                                                          {"MaterialProperties", "Name"},
                                                          {"LossTemperatureShape", "Name"},
                                                          {"PartNumMaterialMap", "Material_Name"},
                                                          {"AlGap", "MaterialName"}})
        EXPECT_EQ(named(table, column), 0) << table;
    EXPECT_EQ(Count("core"), 6); // the parts stay, with their other materials
    EXPECT_EQ(Count("PartNumMaterialMap"), 5);

    CMaterial plain = MakeMaterial("F");
    plain.SetPermeability(2200.0);
    plain.SetBMax(0.39);
    ASSERT_EQ(m_controller.SaveMaterial(plain), 0);
    CMaterialProperties properties;
    EXPECT_NE(m_controller.GetMaterialProperties("Magnetics", "F", properties), 0);
}

// Engineering data that name no stored material (an earlier version's delete
// left them) are removed when the catalogue is opened, and a line says so.
TEST_P(ControllerWrite, OrphanEngineeringDataAreRemovedOnOpen)
{
    Exec("INSERT INTO MaterialProperties VALUES ('Kool Mu 14', 'Magnetics', 'powder', 500, 0.01, 1e-7, 2.4)");
    Exec("INSERT INTO LossTemperatureShape VALUES ('Gone', 'Ferroxcube', 0, 0, 80, 1.2)");
    LoadFixture();
    EXPECT_EQ(Count("MaterialProperties"), 1); // F's own row stays
    EXPECT_EQ(Count("LossTemperatureShape"), 1);
    ASSERT_EQ(m_controller.OpenNotes().size(), 1u);
    EXPECT_NE(m_controller.OpenNotes()[0].find("Gone (Ferroxcube), Kool Mu 14 (Magnetics)"),
              std::string::npos)
        << m_controller.OpenNotes()[0];
    LoadFixture();
    EXPECT_TRUE(m_controller.OpenNotes().empty());
}

// The names in the line are shown as file names are: an escape sequence, a
// bell, a line break and a right-to-left override are written as \xNN, so
// that the line neither acts on the terminal nor turns round on the screen.
TEST_P(ControllerWrite, TheOrphanLineShowsControlCharactersInNamesVisibly)
{
    Exec("INSERT INTO MaterialProperties VALUES (?, ?, 'powder', 500, 0.01, 1e-7, 2.4)",
         {std::string("Gone\x1b[2J\x07\n\xe2\x80\xae"), std::string("Mag\nnetics")});
    LoadFixture();
    ASSERT_EQ(m_controller.OpenNotes().size(), 1u);
    EXPECT_NE(m_controller.OpenNotes()[0].find(
                  "they were removed: Gone\\x1B[2J\\x07\\x0A\\xE2\\x80\\xAE (Mag\\x0Anetics)."),
              std::string::npos)
        << m_controller.OpenNotes()[0];
}

// Thousands of orphans, some with very long names, make one line of a sane
// length: their count and the first five, each name cut to 40 characters.
TEST_P(ControllerWrite, TheOrphanLineIsBoundedByACountAndTheFirstNames)
{
    const std::string longName(700, 'A');
    Exec("INSERT INTO MaterialProperties VALUES (?, 'Magnetics', 'powder', 500, 0.01, 1e-7, 2.4)",
         {longName});
    {
        CSqlTransaction transaction(m_db);
        for (int i = 0; i < 2000; ++i)
            Exec("INSERT INTO LossTemperatureShape VALUES (?, 'Ferroxcube', 0, 0, 80, 1.2)",
                 {"Gone " + std::to_string(1000 + i)});
        transaction.Commit();
    }
    LoadFixture();
    EXPECT_EQ(Count("MaterialProperties"), 1);
    ASSERT_EQ(m_controller.OpenNotes().size(), 1u);
    const std::string& line = m_controller.OpenNotes()[0];
    EXPECT_NE(
        line.find("2001 materials, the first 5 of them " + std::string(40, 'A') +
                  "... (Magnetics), Gone 1000 (Ferroxcube), Gone 1001 (Ferroxcube), Gone 1002 (Ferroxcube), "
                  "Gone 1003 (Ferroxcube)."),
        std::string::npos)
        << line;
    EXPECT_LT(line.size(), 400u) << line;
}

TEST_P(ControllerWrite, BobbinIsMatchedByItsRoundedValues)
{
    LoadFixture();
    CBobbin bobbin;
    bobbin.SetBobbinPartNumber("B-100C");
    bobbin.SetManufacturerPartNumber("E-100");
    bobbin.SetWindowWidth(12.3456789);
    bobbin.SetWindowHeight(0.25);
    EXPECT_EQ(m_controller.SaveBobbin(bobbin), 0);
    EXPECT_EQ(m_controller.GetBobbins().size(), 3u);
    std::vector<CBobbin> stored;
    EXPECT_EQ(m_controller.GetBobbinsOfPart("E-100", stored), 0);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_DOUBLE_EQ(stored[2].GetWindowWidth(), 12.3457);
    EXPECT_DOUBLE_EQ(stored[2].GetWindowHeight(), 0.25);

    EXPECT_EQ(m_controller.DeleteBobbin(bobbin), 0); // the unrounded values match
    EXPECT_EQ(Count("Bobbin"), 3);
    EXPECT_EQ(m_controller.DeleteBobbin(bobbin), 19);
    bobbin.SetWindowWidth(8.0001);
    bobbin.SetBobbinPartNumber("B-100A");
    EXPECT_EQ(m_controller.DeleteBobbin(bobbin), 19);
}

TEST_P(ControllerWrite, InsulationGetsTheNextKey)
{
    Exec("DELETE FROM InsulationThickness");
    Exec("DELETE FROM InsulationMaterial");
    EXPECT_EQ(m_controller.SaveInsulation(MakeInsulation("Mylar", {0.1, 0.05})), 0);
    m_db.ExecuteQuery("SELECT ThicknessPK FROM InsulationMaterial");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "1");
    EXPECT_EQ(Count("InsulationThickness"), 2);

    Exec("INSERT INTO InsulationMaterial VALUES ('Old', 1, 7)");
    const CInsulation paper = MakeInsulation("Paper", {0.2});
    EXPECT_EQ(m_controller.SaveInsulation(paper), 0);
    m_db.ExecuteQuery("SELECT ThicknessFK FROM InsulationThickness WHERE Thickness = 0.2");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "8");
    EXPECT_EQ(m_controller.GetInsulations().size(), 2u);
    CInsulation found;
    EXPECT_TRUE(found.LoadFromCatalogue("Paper", *m_controller.PublishedInsulations()));

    EXPECT_EQ(m_controller.SaveInsulation(paper), kStatusNameTaken); // the name is stored already
    EXPECT_EQ(m_controller.DeleteInsulation(paper), 0);
    EXPECT_EQ(Count("InsulationThickness"), 2);
    EXPECT_FALSE(found.LoadFromCatalogue("Paper", *m_controller.PublishedInsulations()));
    EXPECT_EQ(m_controller.DeleteInsulation(paper), 25);
}

TEST_P(ControllerWrite, DuplicateWireIsToldAndNotWritten)
{
    LoadFixture();
    Exec("DELETE FROM WireDetails");
    EXPECT_EQ(m_controller.SaveWire(MakeWire(30, "AWG")), 0);
    EXPECT_EQ(m_controller.SaveWire(MakeWire(30, "SWG")), 0);
    EXPECT_EQ(m_controller.SaveWire(MakeWire(30, "AWG")), kStatusUserHandled);
    ASSERT_EQ(m_questions->duplicates.size(), 1u);
    EXPECT_EQ(m_questions->duplicates[0].GetWireType(), "AWG");
    EXPECT_EQ(Count("WireDetails"), 2);
    EXPECT_EQ(m_controller.GetWires().size(), 8u);
    EXPECT_TRUE(m_sqlErrors.Messages().empty());
    CWire wire;
    wire.SetWireType("SWG");
    wire.SetGauge(30, *m_controller.PublishedWires());
    EXPECT_DOUBLE_EQ(wire.GetBareDiameter(), 0.36);

    EXPECT_EQ(m_controller.DeleteWire(MakeWire(30, "SWG")), 0);
    EXPECT_EQ(m_controller.GetWires().size(), 7u);
    EXPECT_EQ(m_controller.DeleteWire(MakeWire(30, "SWG")), 56);
}

// The rows a user saves are a user's, which a design follows as data, also in a catalogue made
// before rows carried their origin (the save makes the table of origins, and marks the rows its
// importer left unmarked as the gap model's, as they were read), and a deleted row takes its mark
// with it.
TEST_P(ControllerWrite, AlGapRowsSavedAreAUsersAndUnmarkedRowsTheGapModels)
{
    Exec("DROP TABLE AlGapOrigin");
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-100", "F", {{200.0, 0.75}, {240.0, 0.5}})), 0);
    const CDbCatalogueLookup lookup(m_controller);
    CAlGapValues read;
    ASSERT_EQ(lookup.GetAlGapValues("F", "Magnetics", "E-100", read), 0);
    EXPECT_EQ(read.Gaps(), (std::vector<double>{0.0, 0.5, 0.75, 1.0}));
    EXPECT_EQ(read.ALValues(), (std::vector<double>{2000.0, 240.0, 200.0, 160.0}));
    EXPECT_EQ(read.Origins(), (std::vector<EAlOrigin>{EAlOrigin::Computed, EAlOrigin::User, EAlOrigin::User,
                                                      EAlOrigin::Computed}));

    EXPECT_EQ(m_controller.DeleteAlGapValues(MakeAlGap("E-100", "F", {{0.0, 0.75}})), 0);
    EXPECT_EQ(Count("AlGapOrigin"), 2); // the user's 0.5 mm, the gap model's 1 mm
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-100", "F", {{210.0, 0.75}})), 0);
    ASSERT_EQ(lookup.GetAlGapValues("F", "Magnetics", "E-100", read), 0);
    EXPECT_EQ(read.OriginOf(2), EAlOrigin::User);
    EXPECT_EQ(read.ALValues()[2], 210.0);
}

TEST_P(ControllerWrite, AlGapPairsAreStoredPerGap)
{
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{100.0, 0.0}, {50.0, 0.5}})), 0);
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{120.0, 0.0}, {30.0, 1.0}})), 0);
    CAlGapValues stored;
    EXPECT_EQ(m_controller.GetAlGapValues("F", "Magnetics", "E-200", stored), 0);
    EXPECT_EQ(stored.Gaps(), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(stored.ALValues(), (std::vector<double>{120.0, 50.0, 30.0}));
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {})), status::kAlGapNothingToSave);

    CAlGapValues uneven = MakeAlGap("E-200", "F", {{1.0, 1.0}});
    uneven.SetGaps({});
    EXPECT_EQ(m_controller.SaveAlGapValues(uneven), 57);

    // A delete takes the gap's rows of every material.
    EXPECT_EQ(m_controller.DeleteAlGapValues(MakeAlGap("E-100", "", {{0.0, 0.5}, {0.0, 1.0}})), 0);
    EXPECT_EQ(Count("AlGap"), 4);
    EXPECT_EQ(m_controller.DeleteAlGapValues(MakeAlGap("E-100", "F", {{0.0, 0.5}})), 24);
}

TEST_P(ControllerWrite, LossFiguresAreInsertedAndDeleted)
{
    CCoreLossFigures figures = MakeMaterial("P").GetCoreLossFigures();
    figures.SetMaterialName("P");
    figures.SetManufacturer("Magnetics");
    EXPECT_EQ(m_controller.InsertCoreLossFigures(figures), 0);
    EXPECT_EQ(Count("CoreLossData"), 16 + 6);
    EXPECT_EQ(m_controller.DeleteCoreLossFigures(figures), 0);
    EXPECT_EQ(Count("CoreLossData"), 16);
    EXPECT_EQ(m_controller.DeleteCoreLossFigures(figures), 30);
    figures.SetMaterialName("");
    EXPECT_EQ(m_controller.InsertCoreLossFigures(figures), 13);
}

TEST_P(ControllerWrite, NumberThatIsNotFiniteIsRefused)
{
    const CTableSnapshot before = Snapshot();
    CCore core = MakeCore("E-500");
    core.geometry.SetAreaProduct(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m_controller.SaveCore(core), 57);
    CMaterial material = MakeMaterial("Z");
    material.GetCoreLossFigures().AddPoint(std::numeric_limits<double>::infinity(), 1.0, 0.1);
    EXPECT_EQ(m_controller.SaveMaterial(material), 57);
    EXPECT_EQ(Snapshot(), before);
}

// The first core after a load is the first of its vendor in family, area
// product and part number order on both databases, whatever order the rows
// were stored in.
TEST_P(ControllerWrite, TheFirstCoreAfterALoadIsTheSameOnBothDatabases)
{
    LoadFixture();
    CCore first = MakeCore("A-2", "F", "Magnetics", 10.0);
    first.SetFamilyName("AA");
    CCore second = MakeCore("A-1", "F", "Magnetics", 10.0);
    second.SetFamilyName("AA");
    ASSERT_EQ(m_controller.SaveCore(first), 0);
    ASSERT_EQ(m_controller.SaveCore(second), 0);
    LoadFixture();
    EXPECT_EQ(m_controller.GetCurrentFamily(), "AA");
    EXPECT_EQ(m_controller.GetCurrentPartNumber(), "A-1");
}

INSTANTIATE_TEST_SUITE_P(Odbc, ControllerWrite, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
