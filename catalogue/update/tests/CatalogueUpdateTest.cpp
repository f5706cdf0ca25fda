// Bringing the program's own catalogue up to date from the shipped one: an
// older catalogue holding a record of each kind a user enters keeps them all
// as the user's, names each one today's shipped data hold otherwise with both
// values, takes today's shipped rows in place of an earlier version's and
// names those, leaves out a user's AL/gap row today's makers' rows leave out
// of line, and stays beside the new one; a failed update changes nothing.
// What the catalogue's owner added beside the catalogue's own (tables, views,
// indexes, triggers, columns of a catalogue table) is carried over as it is,
// each value on its record, or the update refuses and names what it cannot
// keep. The catalogues of earlier versions: UpdateTestSupport.h.

#include "catalogue/update/CatalogueUpdate.h"
#include "catalogue/CatalogueAge.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "catalogue/update/ShippedRows.h"
#include "catalogue/update/tests/UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace toroxa::test
{
namespace
{

class CatalogueUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, m_file);
        std::filesystem::permissions(m_file, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
    }

    std::vector<std::string> Rows(const std::string& sql)
    {
        return QueryRows(CConnectionTarget::SqliteFile(m_file), sql);
    }

    // Makes the catalogue the shipped one of an earlier version.
    void MakeEarlierCatalogue(const std::string& version)
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        test::MakeEarlierCatalogue(db, version);
    }

    // Runs statements on the catalogue, in order.
    void Change(const std::vector<std::string>& statements, const std::filesystem::path& file = {})
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(file.empty() ? m_file : file));
        for (const std::string& sql : statements)
            db.ExecuteWrite(sql);
    }

    // The reports of updates beside the catalogue.
    std::string Reports()
    {
        std::string reports;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            if (entry.path().string().find(".update-report-") != std::string::npos)
                reports += FileBytes(entry.path());
        return reports;
    }

    // The names of the files beside the catalogue, sorted.
    std::vector<std::string> FilesBeside()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // An update that must refuse and leave the catalogue as it was: the line that says why.
    std::string RefusedUpdate(const std::filesystem::path& shipped)
    {
        const std::string before = FileBytes(m_file);
        const SCatalogueUpdate update = UpdateUserCatalogue(shipped, m_file);
        EXPECT_FALSE(update.updated);
        EXPECT_EQ(FileBytes(m_file), before);
        EXPECT_EQ(update.lines.size(), 1u);
        const std::string told = update.lines.empty() ? std::string() : update.lines[0];
        EXPECT_NE(told.find("was not changed"), std::string::npos) << told;
        return told;
    }

    std::string Update()
    {
        const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
        EXPECT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
        std::string told;
        for (const std::string& line : update.lines)
            told += line + "\n";
        return told;
    }

    static std::map<double, std::pair<double, EAlOrigin>> RowsOf(const std::filesystem::path& file,
                                                                 const std::string& material,
                                                                 const std::string& vendor,
                                                                 const std::string& part)
    {
        return DesignAlGapRows(CConnectionTarget::SqliteFile(file), material, vendor, part);
    }

    CTempFolder m_folder;
    const std::filesystem::path m_file = m_folder.Path() / "catalogue.db";
};

TEST_F(CatalogueUpdateTest, KeepsEveryKindOfRecordAUserEnteredAndTheOldFileBesideTheNew)
{
    MakeEarlierCatalogue("4fcbfe1");
    {
        // A row that version did not ship, at a gap today's data do not hold: the user's.
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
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
    const std::string oldBytes = FileBytes(m_file);

    const SCatalogueUpdate update = UpdateUserCatalogue(TOROXA_SHIPPED_CATALOGUE, m_file);
    ASSERT_TRUE(update.updated) << ::testing::PrintToString(update.lines);
    std::string told;
    for (const std::string& line : update.lines)
        told += line + "\n";
    EXPECT_NE(told.find("Ferroxcube RM 12/I 3C95 at 0.4 mm"), std::string::npos) << told;

    // The old file stays beside the new one, as it was; the new one is the owner's alone.
    EXPECT_EQ(update.oldCopy.parent_path(), m_file.parent_path());
    EXPECT_EQ(FileBytes(update.oldCopy), oldBytes);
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

    // The AL/gap rows: the user's as entered and followed as data, the row that version did not
    // ship among them; the maker's row as today's data give it: Ferroxcube's RM12/I data sheet
    // (2008) gives 630 nH at 0.30 mm in 3C90, whose ungapped AL is 5600 nH, carried over to
    // 3C95's own ungapped AL by the gap's reluctance in series (catalogue/data/README.md).
    auto rm = RowsOf(m_file, "3C95", "Ferroxcube", "RM 12/I");
    EXPECT_EQ(rm[0.51], std::make_pair(450.0, EAlOrigin::User));
    EXPECT_EQ(rm[0.4], std::make_pair(500.0, EAlOrigin::User));
    ASSERT_GT(rm[0.0].first, 0.0);
    EXPECT_NEAR(rm[0.3].first, 1 / (1 / rm[0.0].first + 1 / 630.0 - 1 / 5600.0), 0.01);
    EXPECT_EQ(rm[0.3].second, EAlOrigin::Maker);
    auto mine = RowsOf(m_file, "AF1", "Acme", "AC 1");
    EXPECT_EQ(mine[0.5], std::make_pair(200.0, EAlOrigin::User));
    EXPECT_EQ(mine[0.0].first, 1000.0);
}

TEST_F(CatalogueUpdateTest, TheUntouchedCatalogueOfEachEarlierVersionNamesNoRowAsTheUsers)
{
    struct SCase
    {
        const char* version;
        const char* age; ///< what the age note of its catalogue says of it
    };
    const SCase cases[] = {
        {"817f1bc", "from gap model 1"},
        {"d246923", "(d246923, before the catalogues carried their version)"},
        {"4fcbfe1", "the makers' tables of 5 of the 25 stock sets"},
        {"2cd9c77", ""},
    };
    const std::vector<std::string> shipped = Rows("SELECT * FROM AlGap ORDER BY 1, 2, 3, 4, 5");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.version);
        std::filesystem::remove(m_file);
        SetUp();
        MakeEarlierCatalogue(c.version);
        {
            CDbControllerInterface controller;
            controller.SetConnectionTarget(CConnectionTarget::SqliteFile(m_file));
            ASSERT_EQ(controller.LoadDatabase(), 0);
            if (*c.age == 0)
                EXPECT_EQ(controller.AgeNote(), "");
            else
                EXPECT_NE(controller.AgeNote().find(c.age), std::string::npos) << controller.AgeNote();
        }
        const std::string told = Update();
        EXPECT_EQ(told.find("kept"), std::string::npos) << told;
        EXPECT_EQ(told.find("you entered"), std::string::npos) << told;
        // Today's rows the version did not ship are new, not deleted ones brought back.
        EXPECT_EQ(told.find("brought back"), std::string::npos) << told;
        if (std::string_view(c.version) != "2cd9c77")
        {
            EXPECT_NE(told.find(c.version), std::string::npos) << told;
        }
        // Every row as today's shipped data hold it, none the user's.
        EXPECT_EQ(Rows("SELECT * FROM AlGap ORDER BY 1, 2, 3, 4, 5"), shipped);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM AlGapOrigin WHERE Origin = 'user'"),
                  std::vector<std::string>{"0"});
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(CatalogueUpdateTest, RecordsSavedThroughAnEarlierProgramStayTheUsersWithBothValuesNamed)
{
    // TDK's PQ 32/30 N97 figures, which 4fcbfe1's designs followed, saved as that program saved
    // them (no origin): 150 nH at 1.32 mm and 100 nH at 2.10 mm, the stock gaps today's data work
    // out with the gap model, and 160 nH at 1.2 mm, between them; a shipped core's window height
    // edited to 99 mm.
    const std::string pq = "WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'PQ 32/30' AND "
                           "MaterialName = 'N97'";
    const std::vector<std::string> shippedPq = Rows("SELECT Gap, ALValue FROM AlGap " + pq + " ORDER BY Gap");
    const std::vector<std::string> shippedHeight = Rows(
        "SELECT WindowHt FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'PQ 32/30'");
    ASSERT_EQ(shippedPq.size(), 3u);
    ASSERT_EQ(shippedHeight.size(), 1u);
    MakeEarlierCatalogue("4fcbfe1");
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteWrite("UPDATE AlGap SET ALValue = 150 " + pq + " AND Gap = 1.32");
        db.ExecuteWrite("UPDATE AlGap SET ALValue = 100 " + pq + " AND Gap = 2.1");
        db.ExecuteWrite("INSERT INTO AlGap VALUES ('PQ 32/30', 160, 1.2, 'TDK', 'N97')");
        db.ExecuteWrite(
            "UPDATE core SET WindowHt = 99 WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number "
            "= 'PQ 32/30'");
    }
    const std::string told = Update();

    auto rows = RowsOf(m_file, "N97", "TDK", "PQ 32/30");
    EXPECT_EQ(rows[1.2], std::make_pair(160.0, EAlOrigin::User));
    EXPECT_EQ(rows[1.32], std::make_pair(150.0, EAlOrigin::User));
    EXPECT_EQ(rows[2.1], std::make_pair(100.0, EAlOrigin::User));
    EXPECT_EQ(Rows("SELECT WindowHt FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = "
                   "'PQ 32/30'"),
              std::vector<std::string>{"99.0"});
    // Each kept in place of today's shipped value is named with both, in the figures the catalogue
    // writes (FormatGeneral); the one between, as kept.
    const auto figure = [](const std::string& text) { return FormatGeneral(std::stod(text)); };
    for (const std::string& named :
         {"TDK PQ 32/30 N97 at 1.32 mm: ALValue 150 (today's shipped data: " +
              figure(shippedPq[1].substr(5)) + ")",
          "TDK PQ 32/30 N97 at 2.1 mm: ALValue 100 (today's shipped data: " + figure(shippedPq[2].substr(4)) +
              ")",
          "PQ 32/30 (TDK): WindowHt 99 (today's shipped data: " + figure(shippedHeight[0]) + ")",
          std::string("TDK PQ 32/30 N97 at 1.2 mm")})
        EXPECT_NE(told.find(named), std::string::npos) << named << " in:\n" << told;
    // None of the catalogue's own indexes or SQLite's.
    EXPECT_EQ(told.find("ix_"), std::string::npos) << told;
    EXPECT_EQ(told.find("sqlite_"), std::string::npos) << told;
}

TEST_F(CatalogueUpdateTest, AUsersRowTodaysMakersRowsLeaveOutOfLineIsNamedAndNotWritten)
{
    // Rows saved through 4fcbfe1's program on TDK RM 8 in N41, whose table TDK gives as 1600 nH at
    // 0.04 mm, 630 at 0.11, 250 at 0.24 and 160 at 0.49 (today's makers' rows), and on TDK RM 4 in
    // N87, whose window TDK gives as 7.2 mm high: a gap cut in the centre post cannot be longer.
    struct SCase
    {
        const char* name;
        const char* part;
        const char* material;
        double gap;
        double al;
        const char* reason;
    };
    const SCase cases[] = {
        {"not falling after the maker's 250 nH at 0.24 mm", "RM 8", "N41", 0.3, 260,
         "falls as the gap grows"},
        {"not below the AL without gap", "RM 8", "N41", 0.02, 4000, "below the AL without gap"},
        {"longer than RM 4's window", "RM 4", "N87", 8, 50,
         "its gap of 8 mm is longer than the part's window height of 7.2 mm"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_file);
        SetUp();
        MakeEarlierCatalogue("4fcbfe1");
        {
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(m_file));
            db.ExecuteWrite("DELETE FROM AlGap WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = ? "
                            "AND MaterialName = ? AND Gap = ?",
                            {c.part, c.material, c.gap});
            db.ExecuteWrite("INSERT INTO AlGap VALUES (?, ?, ?, 'TDK', ?)",
                            {c.part, c.al, c.gap, c.material});
        }
        const std::string told = Update();
        const std::string part = std::string(c.part) + "' AND MaterialName = '" + c.material + "'";
        const std::string row = "TDK " + std::string(c.part) + " " + c.material + " (AL " +
                                std::to_string(static_cast<int>(c.al)) + " nH at gap ";
        EXPECT_NE(told.find("left out 1 AL/gap row you entered"), std::string::npos) << told;
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM AlGap WHERE Manufacturer_Part_Number = '" + part +
                       " AND abs(Gap - " + std::to_string(c.gap) + ") < 1e-9"),
                  std::vector<std::string>{"0"});
        // The report beside the catalogue names the row, its value and the reason.
        const std::string report = Reports();
        EXPECT_NE(report.find(row), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
        // The part's rows as written keep the rules: they fall as the gap grows.
        const std::vector<std::string> al =
            Rows("SELECT ALValue FROM AlGap WHERE Manufacturer_Part_Number = '" + part +
                 " AND Gap > 0 ORDER BY Gap");
        for (std::size_t i = 1; i < al.size(); ++i)
            EXPECT_LT(std::stod(al[i]), std::stod(al[i - 1])) << i;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(CatalogueUpdateTest, AShippedRecordTheUserDeletedComesBackNamed)
{
    // Records the old catalogue's version shipped and the user deleted: today's data bring them
    // back, and the lines and the report name each with today's values.
    struct SCase
    {
        const char* version;
        const char* deleted; ///< SQL
        const char* line;
        const char* named;
        const char* held; ///< SQL: 1 where the new catalogue holds them all
    };
    const SCase cases[] = {
        {"2cd9c77", "DELETE FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'RM 4'",
         "brought back 1 core deleted from your catalogue", "RM 4 (TDK) (FamilyName RM, ",
         "SELECT COUNT(*) FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'RM 4'"},
        {"4fcbfe1", "DELETE FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'RM 4'",
         "brought back 1 core deleted from your catalogue", "RM 4 (TDK) (FamilyName RM, ",
         "SELECT COUNT(*) FROM core WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'RM 4'"},
        {"817f1bc",
         "DELETE FROM CoreLossData WHERE MagneticMaterialName = 'N87' AND Manufacturer = 'TDK' AND Frequency "
         "= 100000 AND Bvalues IN (0.1, 0.2)",
         "brought back 2 core loss figures deleted from your catalogue", "N87 (TDK) at 100000 Hz, 0.2 T",
         "SELECT COUNT(*) = 2 FROM CoreLossData WHERE MagneticMaterialName = 'N87' AND Manufacturer = 'TDK' "
         "AND Frequency = 100000 AND Bvalues IN (0.1, 0.2)"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + ": " + c.deleted);
        std::filesystem::remove(m_file);
        SetUp();
        MakeEarlierCatalogue(c.version);
        {
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(m_file));
            EXPECT_GT(db.ExecuteWrite(c.deleted), 0);
        }
        const std::string told = Update();
        EXPECT_NE(told.find(c.line), std::string::npos) << told;
        EXPECT_EQ(Rows(c.held), std::vector<std::string>{"1"});
        std::string report;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            if (entry.path().string().find(".update-report-") != std::string::npos)
                report += FileBytes(entry.path());
        EXPECT_NE(report.find(c.named), std::string::npos) << report;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(CatalogueUpdateTest, TheLinesGiveCountsAndFiguresAsTheProgramWritesThem)
{
    // One record of some kinds, two of others, and figures of a real's whole value (100000 Hz, a
    // gap of 0) and of a fraction (0.45 mm), in the lines of an update of 4fcbfe1's catalogue.
    MakeEarlierCatalogue("4fcbfe1");
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(m_file));
        db.ExecuteWrite("INSERT INTO vendor VALUES ('Acme', 'A. Smith', '', '', '', '', '')");
        db.ExecuteWrite(
            "INSERT INTO core VALUES ('EE', 'Acme', 'AC 1', 1000, 50, 20, 5, 10, 5, 4000, 20, 10, 600)");
        db.ExecuteWrite("INSERT INTO CoreLossData VALUES ('AF1', 100000, 50, 0.1, 'Acme')");
        db.ExecuteWrite("INSERT INTO CoreLossData VALUES ('AF1', 100000, 300, 0.2, 'Acme')");
        // The part's rows of an earlier program that kept no rules: 250 nH at 0.5 mm rises.
        db.ExecuteWrite("INSERT INTO AlGap VALUES ('AC 1', 1000, 0, 'Acme', 'AF1')");
        db.ExecuteWrite("INSERT INTO AlGap VALUES ('AC 1', 200, 0.45, 'Acme', 'AF1')");
        db.ExecuteWrite("INSERT INTO AlGap VALUES ('AC 1', 250, 0.5, 'Acme', 'AF1')");
    }
    const std::string told = Update();
    for (const char* line : {
             "kept 1 vendor: Acme\n",
             "kept 1 core: AC 1 (Acme)\n",
             "kept 2 core loss figures: AF1 (Acme) at 100000 Hz, 0.1 T, AF1 (Acme) at 100000 Hz, 0.2 T\n",
             "kept 2 AL/gap rows: Acme AC 1 AF1 at 0 mm, Acme AC 1 AF1 at 0.45 mm\n",
             "left out 1 AL/gap row you entered that the AL/gap rules refuse with today's makers' rows and "
             "cores: Acme AC 1 AF1 (AL 250 nH at gap 0.5 mm): its AL does not fall below the row at gap 0.45 "
             "mm "
             "(AL 200 nH at gap 0.45 mm) at the smaller gap; the AL falls as the gap grows\n",
         })
        EXPECT_NE(told.find(line), std::string::npos) << line << "in:\n" << told;
}

TEST_F(CatalogueUpdateTest, KeepsWhatTheOwnerAddedBesideTheCatalogueWithEachValueOnItsRecord)
{
    // An earlier version's catalogue to which its owner added a stock table with a view, an index
    // and a trigger that logs each change of stock, a note column on the cores with a trigger that
    // logs each change of note, and a note column on the AL/gap rows. The cores' notes lie on a
    // shipped core whose window height the owner edited (the update writes that record anew, after
    // today's others) and on a core of the owner's own; the AL/gap note on a row of the owner's
    // that today's makers' rows leave out of line (TDK gives RM 8 in N41 250 nH at 0.24 mm: 260 nH
    // at 0.3 mm does not fall), which the update leaves out.
    MakeEarlierCatalogue("4fcbfe1");
    const std::string pq = "Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'PQ 32/30'";
    const std::string ac = "Manufacturer = 'Acme' AND Manufacturer_Part_Number = 'AC 1'";
    Change(
        {"INSERT INTO core VALUES ('EE', 'Acme', 'AC 1', 1000, 50, 20, 5, 10, 5, 4000, 20, 10, 600)",
         "UPDATE core SET WindowHt = 99 WHERE " + pq, "ALTER TABLE core ADD COLUMN CompanyNote TEXT",
         "UPDATE core SET CompanyNote = 'preferred' WHERE " + pq,
         "UPDATE core SET CompanyNote = 'own part' WHERE " + ac,
         "CREATE TABLE CompanyStock (Part TEXT NOT NULL, Maker TEXT NOT NULL, OnHand INTEGER, PRIMARY KEY "
         "(Part, Maker))",
         "INSERT INTO CompanyStock VALUES ('PQ 32/30', 'TDK', 40), ('AC 1', 'Acme', 5)",
         "CREATE TABLE CompanyLog (Part TEXT, Was INTEGER, Now INTEGER)",
         "INSERT INTO CompanyLog VALUES ('AC 1', 0, 5)",
         "CREATE VIEW CompanyStockNotes AS SELECT s.Part, s.OnHand, c.CompanyNote FROM CompanyStock s JOIN "
         "core c ON c.Manufacturer_Part_Number = s.Part AND c.Manufacturer = s.Maker",
         "CREATE INDEX CompanyStockOnHand ON CompanyStock (OnHand)",
         "CREATE TRIGGER CompanyStockLog AFTER UPDATE OF OnHand ON CompanyStock BEGIN INSERT INTO "
         "CompanyLog VALUES (new.Part, old.OnHand, new.OnHand); END",
         "CREATE TRIGGER CompanyNoteLog AFTER UPDATE OF CompanyNote ON core BEGIN INSERT INTO CompanyLog "
         "VALUES (new.Manufacturer_Part_Number, NULL, NULL); END",
         "DELETE FROM AlGap WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = 'RM 8' AND "
         "MaterialName = 'N41' AND abs(Gap - 0.3) < 1e-9",
         "ALTER TABLE AlGap ADD COLUMN CompanyNote TEXT",
         "INSERT INTO AlGap (Manufacturer_Part_Number, ALValue, Gap, Manufacturer, MaterialName, "
         "CompanyNote) VALUES ('RM 8', 260, 0.3, 'TDK', 'N41', 'tested')"});
    const std::vector<std::string> stock = Rows("SELECT * FROM CompanyStockNotes ORDER BY Part");

    const std::string told = Update();

    // Each named, with its rows and values, in the forms the update counts in.
    for (const char* named :
         {"table CompanyStock (2 rows)", "table CompanyLog (1 row)", "view CompanyStockNotes",
          "index CompanyStockOnHand", "trigger CompanyStockLog", "trigger CompanyNoteLog",
          "column core.CompanyNote (2 values)", "column AlGap.CompanyNote (0 values; 1 value "})
        EXPECT_NE(told.find(named), std::string::npos) << named << " in:\n" << told;
    // None of the catalogue's own indexes or SQLite's.
    EXPECT_EQ(told.find("ix_"), std::string::npos) << told;
    EXPECT_EQ(told.find("sqlite_"), std::string::npos) << told;
    // Each value on its record: the edited core's, the owner's own; today's other cores have none.
    EXPECT_EQ(Rows("SELECT CompanyNote, WindowHt FROM core WHERE " + pq),
              std::vector<std::string>{"preferred|99.0"});
    EXPECT_EQ(Rows("SELECT CompanyNote FROM core WHERE " + ac), std::vector<std::string>{"own part"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM core WHERE CompanyNote IS NOT NULL"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows("SELECT * FROM CompanyStockNotes ORDER BY Part"), stock);
    EXPECT_EQ(stock.size(), 2u);
    // The AL/gap row left out is named in the report with the owner's value.
    const std::string report = Reports();
    const std::size_t at = report.find(": tested");
    ASSERT_NE(at, std::string::npos) << report;
    const std::string line = report.substr(report.rfind('\n', at) + 1, at - report.rfind('\n', at));
    for (const char* part : {"TDK", "RM 8", "N41", "0.3"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;

    // The update's writes fired none of the owner's triggers; the owner's writes fire them still.
    EXPECT_EQ(Rows("SELECT * FROM CompanyLog"), std::vector<std::string>{"AC 1|0|5"});
    Change({"UPDATE CompanyStock SET OnHand = 38 WHERE Part = 'PQ 32/30'",
            "UPDATE core SET CompanyNote = 'last buy' WHERE " + ac});
    EXPECT_EQ(Rows("SELECT * FROM CompanyLog ORDER BY rowid"),
              (std::vector<std::string>{"AC 1|0|5", "PQ 32/30|40|38", "AC 1||"}));
    // The index serves the owner's lookups.
    EXPECT_EQ(
        Rows("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'CompanyStockOnHand' AND "
             "tbl_name = 'CompanyStock'"),
        std::vector<std::string>{"1"});
}

TEST_F(CatalogueUpdateTest, WhatTheOwnerAddedThatCannotBeKeptAsItIsRefusesTheUpdateNamingEach)
{
    // A later version's shipped catalogue: the cores gain a price and a status column, and the
    // catalogue a stock table. Its owner's catalogue holds a price column of its own of another type,
    // a view of the name the stock table now takes, a trigger that copies a core's whole row into a
    // table of the cores' columns as they were, a column that must hold a value and has no default
    // (added by making the vendors' table anew), a full-text index of the parts, and a view whose
    // SQL someone wrote into the schema with a second statement after it.
    CTempFolder later;
    const std::filesystem::path shipped = later.Path() / "catalogue.db";
    std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, shipped);
    Change({"ALTER TABLE core ADD COLUMN Price REAL", "ALTER TABLE core ADD COLUMN Status TEXT",
            "CREATE TABLE Stock (Part TEXT, Maker TEXT, OnHand INTEGER)"},
           shipped);
    Change(
        {"ALTER TABLE core ADD COLUMN Price TEXT",
         "UPDATE core SET Price = 'ask purchasing' WHERE Manufacturer = 'TDK' AND Manufacturer_Part_Number = "
         "'PQ 32/30'",
         "CREATE VIEW Stock AS SELECT Manufacturer_Part_Number, Price FROM core WHERE Price IS NOT NULL",
         "CREATE TABLE CoreHistory AS SELECT * FROM core WHERE 0",
         "CREATE TRIGGER CoreHistoryLog BEFORE UPDATE ON core BEGIN INSERT INTO CoreHistory SELECT * FROM "
         "core WHERE rowid = old.rowid; END",
         "CREATE TABLE vendor2 (VendorName TEXT NOT NULL, PersonName TEXT, Address TEXT, AddressExt TEXT, "
         "Telephone TEXT, Email TEXT, Fax TEXT, Account TEXT NOT NULL, UNIQUE (VendorName))",
         "INSERT INTO vendor2 SELECT *, 'A-' || rowid FROM vendor", "DROP TABLE vendor",
         "ALTER TABLE vendor2 RENAME TO vendor", "CREATE VIRTUAL TABLE PartSearch USING fts5(Part)",
         "INSERT INTO PartSearch SELECT Manufacturer_Part_Number FROM core", "PRAGMA writable_schema = ON",
         "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('view', 'Tampered', "
         "'Tampered', 0, 'CREATE VIEW Tampered AS SELECT 1; DROP TABLE vendor')"});

    // Refused, the catalogue as it was, and nothing beside it but its lock.
    const std::string told = RefusedUpdate(shipped);
    EXPECT_EQ(FilesBeside(), (std::vector<std::string>{".catalogue.db.lock", "catalogue.db"}));
    struct SNamed
    {
        const char* what;
        const char* why;
    };
    const SNamed named[] = {
        {"column core.Price: ", "of type REAL, yours is of TEXT"},
        {"view Stock: ", "has a table of that name"},
        {"trigger CoreHistoryLog: ", "no longer applies to today's tables"},
        {"column vendor.Account: ", "NOT NULL without a default"},
        {"table PartSearch: ", "a virtual table"},
        {"view Tampered: ", "not one CREATE statement"},
    };
    for (const SNamed& n : named)
    {
        const std::size_t at = told.find(n.what);
        ASSERT_NE(at, std::string::npos) << n.what << " in:\n" << told;
        const std::string item = told.substr(at, told.find("; ", at) - at);
        EXPECT_NE(item.find(n.why), std::string::npos) << n.why << " in: " << item;
    }
}

TEST_F(CatalogueUpdateTest, TheHistoryOfTheShippedRowsHoldsEveryRowOfTodaysShippedCatalogue)
{
    // Today's data are the last version the history holds (history/add-shipped-version.sh adds
    // the next): each row of its every table, and each row's name, is known by the hash the
    // update takes of it.
    const CShippedRows& history = CShippedRows::BuiltIn();
    ASSERT_FALSE(history.Versions().empty());
    const std::uint32_t today = std::uint32_t{1} << (history.Versions().size() - 1);
    CIDSQLDirect db;
    db.Connect(CConnectionTarget::SqliteFile(m_file));
    for (const std::string_view table : HistoryTables())
    {
        db.ExecuteQuery("SELECT " + RowTextSql(table, "t") + " FROM " + std::string(table) + " t");
        std::size_t rows = 0;
        std::size_t unknown = 0;
        while (db.Fetch())
        {
            ++rows;
            unknown += (history.VersionsOf(table, RowHash(db.GetColumn(1))) & today) == 0;
        }
        EXPECT_GT(rows, 0u) << table;
        EXPECT_EQ(unknown, 0u) << table;
        db.ExecuteQuery("SELECT DISTINCT " + ValueTextSql("t", NameColumn(table)) + " FROM " +
                        std::string(table) + " t");
        while (db.Fetch())
            EXPECT_NE(history.VersionsOfName(table, RowHash(db.GetColumn(1))), 0u)
                << table << " " << db.GetColumn(1);
    }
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
        RefusedUpdate(c.shipped);
        EXPECT_EQ(FilesBeside(), (std::vector<std::string>{"catalogue.db", "not-a-catalogue.db"}));
    }
}

} // namespace
} // namespace toroxa::test
