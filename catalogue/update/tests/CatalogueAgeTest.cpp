// The age note of a catalogue made before the catalogues carried their
// version, after its user saved an AL/gap row as the AL and gap values
// editor saves it: the save drops the gap model's rows the saved row leaves
// out of line (among them a row that told the catalogue's version) and makes
// the origins' table. The next start tells the catalogue's version as the
// starts before it, says which rows a design follows as it stands (the row
// saved is followed), and a shared catalogue's note tells that filling it
// again replaces what its team entered. On the program's own file (SQLite,
// 4fcbfe1's shipped data) and on a shared catalogue (PostgreSQL, d246923's;
// skipped without TOROXA_TEST_PG_DSN).

#include "catalogue/DbControllerInterface.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "catalogue/update/tests/UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::test
{
namespace
{

class CatalogueAgeTest : public ::testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        m_target = TestCatalogueTarget(GetParam(), m_folder);
        if (!m_target)
            GTEST_SKIP() << "TOROXA_TEST_PG_DSN is not set";
    }

    bool Shared() const { return GetParam() == Driver::PostgreSQL; }
    // The earlier version whose shipped data the catalogue holds.
    const char* Version() const { return Shared() ? "d246923" : "4fcbfe1"; }

    // Makes the catalogue that version's shipped one: the program's own file,
    // or the data source as toroxa-import --dsn filled it.
    void MakeCatalogue()
    {
        const std::filesystem::path shipped = m_copy.Path() / "shipped.db";
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, shipped,
                                   std::filesystem::copy_options::overwrite_existing);
        if (Shared())
        {
            CIDSQLDirect from;
            from.Connect(CConnectionTarget::SqliteFile(shipped));
            CIDSQLDirect to;
            to.Connect(*m_target);
            CopyCatalogue(from, to);
        }
        else
            std::filesystem::copy_file(shipped, m_target->GetFile(),
                                       std::filesystem::copy_options::overwrite_existing);
        CIDSQLDirect db;
        db.Connect(*m_target);
        MakeEarlierCatalogue(db, Version());
    }

    std::optional<CTempFolder> m_folder;
    CTempFolder m_copy;
    std::optional<CConnectionTarget> m_target;
};

// TDK PQ 32/30 in N97: 160 nH at 1.2 mm (TDK's own figure between the stock gaps), which puts the
// gap model's 180.819 nH at 1.32 mm (a row that tells the earlier versions apart) out of line, and
// a later save of 100 nH at 2.1 mm.
CAlGapValues PqRows(double al, double gap)
{
    CAlGapValues values;
    values.SetManufacturer("TDK");
    values.SetManufacturerPartNumber("PQ 32/30");
    values.SetMaterialName("N97");
    values.AddPair(al, gap);
    return values;
}

// The note up to what the catalogue lacks: its version, as told.
std::string Placed(const std::string& note)
{
    return note.substr(0, note.find(" It lacks"));
}

TEST_P(CatalogueAgeTest, ASaveOfAlGapRowsLeavesTheNoteTrueAndADesignFollowsTheSavedRow)
{
    const std::string pq = "WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'PQ 32/30' AND "
                           "MaterialName = 'N97'";
    struct SCase
    {
        const char* name;
        std::function<void(CIDSQLDirect&)> before; ///< what came before the save
        bool placed;                               ///< the note names the version
    };
    const SCase cases[] = {
        {"the catalogue as that version shipped it", [](CIDSQLDirect&) {}, true},
        // TDK's 150 nH at 1.32 mm saved through that version's program, which marked no origin: the
        // rows tell no version any more.
        {"a row that told the version changed by an earlier program",
         [&](CIDSQLDirect& db)
         { db.ExecuteWrite("UPDATE AlGap SET ALValue = 150 " + pq + " AND Gap = 1.32"); },
         false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeCatalogue();
        {
            CIDSQLDirect db;
            db.Connect(*m_target);
            c.before(db);
        }
        std::string before;
        {
            CDbControllerInterface controller;
            controller.SetConnectionTarget(*m_target);
            ASSERT_EQ(controller.LoadDatabase(), 0);
            before = controller.AgeNote();
            ASSERT_NE(before.find("carry no origin"), std::string::npos) << before;
            ASSERT_EQ(before.find("(" + std::string(Version()) +
                                  ", before the catalogues carried their version)") != std::string::npos,
                      c.placed)
                << before;
            ASSERT_EQ(controller.SaveAlGapValues(PqRows(160, 1.2)), 0);
            if (c.placed)
            {
                EXPECT_EQ(
                    QueryRows(*m_target, "SELECT ALValue FROM AlGap " + pq + " AND Gap > 1.3 AND Gap < 1.34"),
                    std::vector<std::string>{});
            }
            ASSERT_EQ(controller.SaveAlGapValues(PqRows(100, 2.1)), 0);
        }

        CDbControllerInterface controller; // Toroxa started again
        controller.SetConnectionTarget(*m_target);
        ASSERT_EQ(controller.LoadDatabase(), 0);
        const std::string& note = controller.AgeNote();
        EXPECT_EQ(Placed(note), Placed(before));
        if (c.placed)
        {
            EXPECT_EQ(note.find("do not tell"), std::string::npos) << note;
        }
        for (const char* untrue : {"carry no origin", "It lacks each gapped AL row's origin",
                                   "a row entered by hand in it is not followed"})
            EXPECT_EQ(note.find(untrue), std::string::npos) << untrue << " in: " << note;
        for (const char* said :
             {"a design follows the rows entered by hand since",
              Shared() ? "toroxa-import --dsn" : "close Toroxa and run toroxa-update-catalogue",
              Shared() ? "replaces every row it holds" : "keeps what you entered",
              Shared() ? "your team entered in it (parts, materials, AL/gap rows) is lost unless"
                       : "leaves the old file beside"})
            EXPECT_NE(note.find(said), std::string::npos) << said << " in: " << note;

        // The version told is kept in the stamp under a name of its own, which a program that does
        // not know it passes over: it reads the catalogue as one without a stamp, as before.
        if (c.placed)
        {
            EXPECT_EQ(QueryRows(*m_target, "SELECT Name, Value FROM CatalogueStamp"),
                      std::vector<std::string>{"earlier_data|" + std::string(Version())});
        }

        // 160 nH at 1.2 mm as saved and as the user's, which a design follows as data: 16 µH on 10
        // turns (AL·N²).
        auto rows = DesignAlGapRows(*m_target, "N97", "TDK", "PQ 32/30");
        EXPECT_EQ(rows[1.2], std::make_pair(160.0, EAlOrigin::User));
        EXPECT_EQ(rows[2.1], std::make_pair(100.0, EAlOrigin::User));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CatalogueAgeTest, ::testing::Values(TOROXA_TEST_DRIVER),
                         [](const auto& p) { return DriverName(p.param); });

} // namespace
} // namespace toroxa::test
