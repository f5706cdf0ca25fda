// Bringing the program's own catalogue up to date from the shipped one: an
// older catalogue holding a record of each kind a user enters keeps them all,
// takes today's shipped rows in place of an earlier version's, names the rows
// it cannot tell apart from an earlier version's data, and stays beside the
// new one; a failed update changes nothing.

#include "catalogue/update/CatalogueUpdate.h"
#include "catalogue/CatalogueAge.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CatalogueUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, m_file);
        std::filesystem::permissions(m_file, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
    }

    // The rows of a question, each row's columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql)
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteQuery(sql);
        std::vector<std::string> rows;
        while (db.Fetch())
        {
            std::string row;
            for (int c = 1; c <= db.GetColumnCount(); ++c)
                row += (c == 1 ? "" : "|") + db.GetColumn(c);
            rows.push_back(row);
        }
        return rows;
    }

    CTempFolder m_folder;
    const std::filesystem::path m_file = m_folder.Path() / "catalogue.db";
};

TEST_F(CatalogueUpdateTest, KeepsEveryKindOfRecordAUserEnteredAndTheOldFileBesideTheNew)
{
    {
        // An earlier version's catalogue: no stamp, a maker's row it gave otherwise and a row at a gap
        // today's data do not hold (no origin: a user's or that version's, it cannot be told).
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteWrite("DROP TABLE CatalogueStamp");
        db.ExecuteWrite("UPDATE AlGap SET ALValue = 600 WHERE Manufacturer_Part_Number = 'RM 12/I' AND "
                        "MaterialName = '3C95' AND Gap = 0.3");
        db.ExecuteWrite("INSERT INTO AlGap VALUES ('RM 12/I', 500, 0.4, 'Ferroxcube', '3C95')");
        // What a user entered: a record of each kind.
        db.ExecuteWrite("INSERT INTO vendor VALUES ('Acme', 'A. Smith', '', '', '', '', '')");
        db.ExecuteWrite(
            "INSERT INTO core VALUES ('EE', 'Acme', 'AC 1', 1000, 50, 20, 5, 10, 5, 4000, 20, 10, 600)");
        db.ExecuteWrite("INSERT INTO Magmaterial VALUES ('AF1', 0.4, 0.1, 10, 100, 100000, 'Acme', 2000)");
        db.ExecuteWrite("INSERT INTO CoreLossData VALUES ('AF1', 100000, 50, 0.1, 'Acme')");
        db.ExecuteWrite("INSERT INTO CoreLossData VALUES ('AF1', 100000, 300, 0.2, 'Acme')");
        db.ExecuteWrite("INSERT INTO PartNumMaterialMap VALUES ('AC 1', 'AF1', 'Acme', 'EE')");
        db.ExecuteWrite("INSERT INTO Bobbin VALUES ('Bobbin AC 1', 'AC 1', 4, 9, 18, 8)");
        db.ExecuteWrite("INSERT INTO WireDetails VALUES (99, 0.001, 0.02, 'AWG', 0.01)");
        db.ExecuteWrite("INSERT INTO InsulationMaterial VALUES ('Acme film', 120000, 900)");
        db.ExecuteWrite("INSERT INTO InsulationThickness VALUES (900, 0.05)");
        db.ExecuteWrite("INSERT INTO InsulationThickness VALUES (900, 0.1)");
    }
    // AL/gap rows entered in the AL and gap values editor: one at a gap the maker's table holds
    // (between the part's rows at 0.4 and 0.68 mm, as a part's rows fall with the gap), and the
    // rows of the user's own part.
    CDbControllerInterface controller;
    controller.SetConnectionTarget(CConnectionTarget::SqliteFile(m_file));
    CAlGapValues rm12;
    rm12.SetManufacturer("Ferroxcube");
    rm12.SetManufacturerPartNumber("RM 12/I");
    rm12.SetMaterialName("3C95");
    rm12.AddPair(450, 0.51);
    ASSERT_EQ(controller.SaveAlGapValues(rm12), 0);
    CAlGapValues own;
    own.SetManufacturer("Acme");
    own.SetManufacturerPartNumber("AC 1");
    own.SetMaterialName("AF1");
    own.AddPair(1000, 0);
    own.AddPair(200, 0.5);
    ASSERT_EQ(controller.SaveAlGapValues(own), 0);
    ASSERT_EQ(controller.LoadDatabase(), 0);
    EXPECT_FALSE(controller.AgeNote().empty());
    const std::string oldBytes = Bytes(m_file);

    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    std::string told;
    for (const std::string& line : update.lines)
        told += line + "\n";
    EXPECT_NE(told.find("RM 12/I 3C95 at 0.4 mm"), std::string::npos) << told;

    // The old file stays beside the new one, as it was; the new one is the owner's alone.
    EXPECT_EQ(update.oldCopy.parent_path(), m_file.parent_path());
    EXPECT_EQ(Bytes(update.oldCopy), oldBytes);
    struct stat st = {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + ".updating"));

    // Every record the user entered, with what belongs to it.
    EXPECT_EQ(Rows("SELECT PersonName FROM vendor WHERE VendorName = 'Acme'"),
              std::vector<std::string>{"A. Smith"});
    EXPECT_EQ(Rows("SELECT FamilyName FROM core WHERE Manufacturer_Part_Number = 'AC 1'"),
              std::vector<std::string>{"EE"});
    EXPECT_EQ(Rows("SELECT Manufacturer FROM Magmaterial WHERE Name = 'AF1'"),
              std::vector<std::string>{"Acme"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM CoreLossData WHERE MagneticMaterialName = 'AF1'"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("SELECT Material_Name FROM PartNumMaterialMap WHERE Part_Num = 'AC 1'"),
              std::vector<std::string>{"AF1"});
    EXPECT_EQ(Rows("SELECT Bobin_Part_number FROM Bobbin WHERE Manufacturer_Part_Number = 'AC 1'"),
              std::vector<std::string>{"Bobbin AC 1"});
    EXPECT_EQ(Rows("SELECT WireType FROM WireDetails WHERE Wire_Gauge_Number = 99"),
              std::vector<std::string>{"AWG"});
    EXPECT_EQ(
        Rows("SELECT t.Thickness FROM InsulationMaterial m JOIN InsulationThickness t ON t.ThicknessFK = "
             "m.ThicknessPK WHERE m.Material_Name = 'Acme film' ORDER BY t.Thickness"),
        (std::vector<std::string>{"0.05", "0.1"}));

    // The AL/gap rows: the user's as entered and followed as data, the earlier version's maker's
    // row as today's data give it (Ferroxcube, RM12/I data sheet, 2008: 630 nH at 0.30 mm in 3C90,
    // carried over to 3C95's own ungapped AL), the row without origin kept as the gap model's.
    CDbControllerInterface updated; // Toroxa started again
    updated.SetConnectionTarget(CConnectionTarget::SqliteFile(m_file));
    ASSERT_EQ(updated.LoadDatabase(), 0);
    EXPECT_EQ(updated.AgeNote(), "");
    const CDbCatalogueLookup lookup(updated);
    const auto rowsOf = [&](const std::string& material, const std::string& vendor, const std::string& part)
    {
        CAlGapValues read;
        EXPECT_EQ(lookup.GetAlGapValues(material, vendor, part, read), 0);
        std::map<double, std::pair<double, EAlOrigin>> rows;
        for (std::size_t i = 0; i < read.Gaps().size(); ++i)
            rows[read.Gaps()[i]] = {read.ALValues()[i], read.OriginOf(i)};
        return rows;
    };
    auto rm = rowsOf("3C95", "Ferroxcube", "RM 12/I");
    EXPECT_EQ(rm[0.51], std::make_pair(450.0, EAlOrigin::User));
    EXPECT_EQ(rm[0.4], std::make_pair(500.0, EAlOrigin::Computed));
    EXPECT_NEAR(rm[0.3].first, 646.73, 0.01);
    EXPECT_EQ(rm[0.3].second, EAlOrigin::Maker);
    auto mine = rowsOf("AF1", "Acme", "AC 1");
    EXPECT_EQ(mine[0.5], std::make_pair(200.0, EAlOrigin::User));
    EXPECT_EQ(mine[0.0].first, 1000.0);
}

TEST_F(CatalogueUpdateTest, AFailedUpdateLeavesTheCatalogueAsItWas)
{
    const std::filesystem::path notACatalogue = m_folder.Path() / "not-a-catalogue.db";
    std::ofstream(notACatalogue) << "not a database";
    struct SCase
    {
        const char* name;
        std::filesystem::path shipped;
        bool oldUnreadable;
    };
    const SCase cases[] = {
        {"no shipped catalogue", m_folder.Path() / "missing.db", false},
        {"an old catalogue that is no database", TOROXA_SHIPPED_CATALOGUE, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.oldUnreadable)
            std::filesystem::copy_file(notACatalogue, m_file,
                                       std::filesystem::copy_options::overwrite_existing);
        const std::string before = Bytes(m_file);
        const SCatalogueUpdate update = UpdateUserCatalogue(c.shipped, m_file);
        EXPECT_FALSE(update.updated);
        ASSERT_EQ(update.lines.size(), 1u);
        EXPECT_NE(update.lines[0].find("was not changed"), std::string::npos) << update.lines[0];
        EXPECT_EQ(Bytes(m_file), before);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"catalogue.db", "not-a-catalogue.db"}));
    }
}

} // namespace
} // namespace toroxa::test
