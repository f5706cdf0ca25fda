// A part's AL/gap rows as the controller writes and reads them: a written row
// is judged against the rows designs follow (the makers' and the users'),
// the gap model's rows it leaves out of line go with the write; each origin
// record marks the AL of its row, so that a row another writer changed reads
// as the user's; the origins read before a write are not served after it.

#include "catalogue/AlGapRules.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace toroxa::test
{
namespace
{

using namespace status;

class ControllerAlGap : public ControllerTest
{
protected:
    // A part's rows as the importer stores them: each with a gap marked with
    // its origin and AL.
    void StoreImported(const std::string& part, const std::string& material,
                       const std::vector<std::tuple<double, double, const char*>>& rows)
    {
        for (const auto& [al, gap, origin] : rows)
        {
            Exec("INSERT INTO AlGap VALUES (?, ?, ?, ?, ?)", {part, al, gap, "Magnetics", material});
            if (gap > 0)
                Exec("INSERT INTO AlGapOrigin (Manufacturer_Part_Number, Manufacturer, MaterialName, Gap, "
                     "Origin, Source, ALValue) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {part, "Magnetics", material, gap, origin, "", al});
        }
    }

    // The part's rows read as a design reads them: gap → (AL, origin).
    std::map<double, std::pair<double, EAlOrigin>> Read(const std::string& part, const std::string& material)
    {
        const CDbCatalogueLookup lookup(m_controller);
        CAlGapValues read;
        EXPECT_EQ(lookup.GetAlGapValues(material, "Magnetics", part, read), 0);
        std::map<double, std::pair<double, EAlOrigin>> rows;
        for (std::size_t i = 0; i < read.Gaps().size(); ++i)
            rows[read.Gaps()[i]] = {read.ALValues()[i], read.OriginOf(i)};
        return rows;
    }
};

constexpr EAlOrigin kModel = EAlOrigin::Computed;
constexpr EAlOrigin kUser = EAlOrigin::User;
constexpr EAlOrigin kMaker = EAlOrigin::Maker;

// TDK's PQ 32/30 in N97 and RM 8 in N87 as the shipped catalogue holds them (the gap model's rows
// and TDK's own), under fixture names: a user's rows that fall with the gap together with the
// makers' rows are stored whatever the gap model's rows say, and the model's rows they leave out
// of line are dropped; rows that rise or repeat an AL among the makers' and users' rows stay
// refused.
TEST_P(ControllerAlGap, RowsAreJudgedAgainstTheRowsDesignsFollow)
{
    using Rows = std::map<double, std::pair<double, EAlOrigin>>;
    const std::vector<std::tuple<double, double, const char*>> pq3230 = {
        {5225.62, 0.0, ""}, {180.819, 1.32, "model"}, {126.945, 2.1, "model"}};
    const std::vector<std::tuple<double, double, const char*>> rm8 = {
        {3300.0, 0.0, ""},        {400.0, 0.18, "maker"},   {250.0, 0.3, "maker"},
        {159.719, 0.52, "model"}, {101.493, 0.92, "model"}, {68.7611, 1.55, "model"}};
    struct SCase
    {
        const char* what;
        bool rm8;
        std::vector<std::pair<double, double>> written; ///< AL, gap
        Rows held;
    };
    const SCase cases[] = {
        {"160 nH at 1.2 mm",
         false,
         {{160.0, 1.2}},
         {{0.0, {5225.62, kModel}}, {1.2, {160.0, kUser}}, {2.1, {126.945, kModel}}}},
        {"170 nH at 1.0 mm",
         false,
         {{170.0, 1.0}},
         {{0.0, {5225.62, kModel}}, {1.0, {170.0, kUser}}, {2.1, {126.945, kModel}}}},
        {"120 nH at 1.8 mm",
         false,
         {{120.0, 1.8}},
         {{0.0, {5225.62, kModel}}, {1.32, {180.819, kModel}}, {1.8, {120.0, kUser}}}},
        {"the table 300@0.5, 200@1.0, 150@1.5",
         false,
         {{300.0, 0.5}, {200.0, 1.0}, {150.0, 1.5}},
         {{0.0, {5225.62, kModel}},
          {0.5, {300.0, kUser}},
          {1.0, {200.0, kUser}},
          {1.32, {180.819, kModel}},
          {1.5, {150.0, kUser}},
          {2.1, {126.945, kModel}}}},
        {"RM 8 N87 200 nH at 0.7 mm",
         true,
         {{200.0, 0.7}},
         {{0.0, {3300.0, kModel}},
          {0.18, {400.0, kMaker}},
          {0.3, {250.0, kMaker}},
          {0.7, {200.0, kUser}},
          {0.92, {101.493, kModel}},
          {1.55, {68.7611, kModel}}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM AlGap WHERE Manufacturer_Part_Number = 'E-200'");
        Exec("DELETE FROM AlGapOrigin WHERE Manufacturer_Part_Number = 'E-200'");
        StoreImported("E-200", "F", c.rm8 ? rm8 : pq3230);
        EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", c.written)), 0);
        EXPECT_EQ(Read("E-200", "F"), c.held);
        EXPECT_EQ(Count("AlGapOrigin"), static_cast<long long>(c.held.size() - 1)); // the dropped went
    }

    // Rising or equal among the makers' and users' rows: refused, nothing written.
    for (const auto& [al, gap, code] : std::vector<std::tuple<double, double, int>>{
             {250.0, 0.6, kAlGapNotFalling}, // equal to TDK's 250 nH at 0.3 mm
             {260.0, 0.8, kAlGapNotFalling}, // above it at a larger gap
             {190.0, 0.5, kAlGapNotFalling}, // below the user's 200 nH at 0.7 mm at a smaller gap
             {3400.0, 1.0, kAlGapNotBelowUngapped}})
    {
        SCOPED_TRACE(std::to_string(al) + " nH at " + std::to_string(gap) + " mm");
        const CTableSnapshot before = Snapshot();
        EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{al, gap}})), code);
        EXPECT_EQ(Snapshot(), before);
    }
}

// The gap cut in the centre post of a pair of cores cannot be longer than the window beside it:
// E-200 given the window of TDK's RM 4 (7.2 mm high) and its AL without gap in N87 (1004.31 nH).
TEST_P(ControllerAlGap, AGapLongerThanThePartsWindowIsRefused)
{
    Exec("UPDATE core SET WindowHt = 7.2 WHERE Manufacturer_Part_Number = 'E-200'");
    Exec("DELETE FROM AlGap WHERE Manufacturer_Part_Number = 'E-200'");
    Exec("DELETE FROM AlGapOrigin WHERE Manufacturer_Part_Number = 'E-200'");
    StoreImported("E-200", "F", {{1004.31, 0.0, ""}});
    struct SCase
    {
        double gap;
        int code;
        const char* told; ///< in the refusal
    };
    const SCase cases[] = {
        {7.2, kStatusOk, ""}, // the whole window: just inside
        {7.21, kAlGapGapOutOfRange, "its gap of 7.21 mm is longer than the part's window height of 7.2 mm"},
        {8.0, kAlGapGapOutOfRange, "its gap of 8 mm is longer than the part's window height of 7.2 mm"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.gap) + " mm");
        const CTableSnapshot before = Snapshot();
        const CStatus status = m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{50.0, c.gap}}));
        EXPECT_EQ(status, c.code);
        if (c.code == kStatusOk)
        {
            EXPECT_EQ(Read("E-200", "F")[c.gap], std::make_pair(50.0, kUser));
            continue;
        }
        EXPECT_NE(StatusMessage(status).find(c.told), std::string::npos) << StatusMessage(status);
        EXPECT_EQ(Snapshot(), before);
    }
}

// A row another writer changed or added (an earlier program on a shared catalogue, a hand edit)
// is the user's: its origin record marks another AL, or it has none. A record of an origin text
// the program does not know is read as the user's and told once at the load, with its part and
// text. A catalogue whose records carry no AL reads them as they say, and takes a save.
TEST_P(ControllerAlGap, ARowAnotherWriterChangedIsTheUsers)
{
    StoreImported("E-200", "F",
                  {{3000.0, 0.0, ""}, {400.0, 0.2, "maker"}, {250.0, 0.4, "model"}, {150.0, 0.8, "model"}});
    StoreImported("E-300", "P", {{2500.0, 0.0, ""}, {300.0, 0.3, "Maker"}, {200.0, 0.6, ""}});
    Exec("UPDATE AlGap SET ALValue = 240 WHERE Manufacturer_Part_Number = 'E-200' AND Gap = 0.4");
    Exec("INSERT INTO AlGap VALUES ('E-200', 100, 1.2, 'Magnetics', 'F')");
    LoadFixture();
    EXPECT_EQ(Read("E-200", "F"), (std::map<double, std::pair<double, EAlOrigin>>{{0.0, {3000.0, kModel}},
                                                                                  {0.2, {400.0, kMaker}},
                                                                                  {0.4, {240.0, kUser}},
                                                                                  {0.8, {150.0, kModel}},
                                                                                  {1.2, {100.0, kUser}}}));
    EXPECT_EQ(Read("E-300", "P"),
              (std::map<double, std::pair<double, EAlOrigin>>{
                  {0.0, {2500.0, kModel}}, {0.3, {300.0, kUser}}, {0.6, {200.0, kUser}}}));
    const auto told = [&]
    {
        std::vector<std::string> lines;
        for (const std::string& note : m_controller.OpenNotes())
            if (note.find("origin") != std::string::npos)
                lines.push_back(note);
        return lines;
    };
    ASSERT_EQ(told().size(), 1u);
    for (const char* said : {"2 AL/gap rows", "E-300 of Magnetics in P at 0.3 mm: \"Maker\"",
                             "E-300 of Magnetics in P at 0.6 mm: \"\"", "as one you entered"})
        EXPECT_NE(told()[0].find(said), std::string::npos) << said << " in: " << told()[0];
    Read("E-300", "P");
    EXPECT_EQ(told().size(), 1u);

    // Records without the AL they mark, as a catalogue made before them holds.
    Exec("DROP TABLE AlGapOrigin");
    Exec("CREATE TABLE AlGapOrigin (Manufacturer_Part_Number TEXT NOT NULL, Manufacturer TEXT NOT NULL, "
         "MaterialName TEXT NOT NULL, Gap " +
         std::string(IsSQLite() ? "REAL" : "double precision") +
         " NOT NULL, Origin TEXT, Source TEXT, UNIQUE (Manufacturer_Part_Number, Manufacturer, MaterialName, "
         "Gap))");
    Exec("INSERT INTO AlGapOrigin VALUES ('E-200', 'Magnetics', 'F', 0.4, 'model', '')");
    Exec("INSERT INTO AlGapOrigin VALUES ('E-200', 'Magnetics', 'F', 0.2, 'maker', '')");
    LoadFixture();
    EXPECT_EQ(Read("E-200", "F")[0.4].second, kModel);
    EXPECT_EQ(Read("E-200", "F")[0.8].second, kUser);
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{120.0, 1.0}})), 0);
    EXPECT_EQ(Read("E-200", "F")[1.0], std::make_pair(120.0, kUser));
}

// The origins read while a write runs (another thread's design, here the write's own hook) are
// not served once it has committed: the row written reads as the user's.
TEST_P(ControllerAlGap, OriginsReadDuringAWriteAreNotServedAfterIt)
{
    StoreImported("E-200", "F", {{3000.0, 0.0, ""}, {250.0, 0.4, "model"}, {150.0, 0.8, "model"}});
    LoadFixture();
    ASSERT_EQ(Read("E-200", "F")[0.4].second, kModel);
    bool readMeanwhile = false;
    m_controller.SetTestHook(
        [&](CatalogueEvent event, CIDSQLDirect&, std::string_view sql)
        {
            if (event != CatalogueEvent::WriteRun || readMeanwhile ||
                sql.find("UPDATE AlGap ") == std::string_view::npos)
                return;
            readMeanwhile = true;
            EXPECT_EQ(Read("E-200", "F")[0.4].second, kModel); // the write has not committed
        });
    // The user takes the model's figure as the part's own: the same AL, now the user's.
    EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-200", "F", {{250.0, 0.4}})), 0);
    m_controller.SetTestHook({});
    EXPECT_TRUE(readMeanwhile);
    EXPECT_EQ(Read("E-200", "F")[0.4], std::make_pair(250.0, kUser));
}

// One check of a table, also of a database attached under a name (SQLite) or of a schema.
TEST_P(ControllerAlGap, ATableIsFoundInTheSchemaAsked)
{
    EXPECT_TRUE(CatalogueHasTable(m_db, kTableAlGapOrigin));
    EXPECT_TRUE(CatalogueHasTable(m_db, "algap"));
    EXPECT_FALSE(CatalogueHasTable(m_db, "NoSuchTable"));
    EXPECT_TRUE(CatalogueHasColumn(m_db, kTableAlGapOrigin, "alvalue"));
    EXPECT_FALSE(CatalogueHasColumn(m_db, kTableAlGap, "Origin"));
    if (IsSQLite())
    {
        const std::string other = (m_folder->Path() / "other.db").string();
        Exec("ATTACH DATABASE ? AS old", {other});
        Exec("CREATE TABLE old.OnlyThere (x TEXT)");
        EXPECT_TRUE(CatalogueHasTable(m_db, "OnlyThere", "old"));
        EXPECT_FALSE(CatalogueHasTable(m_db, "OnlyThere"));
        EXPECT_FALSE(CatalogueHasTable(m_db, kTableAlGap, "old"));
        Exec("DETACH DATABASE old");
    }
    // A schema's name is a value asked of, never SQL run: one with a quote is answered.
    EXPECT_FALSE(CatalogueHasTable(m_db, kTableAlGap, "x') OR 1 = 1 OR ('"));
    EXPECT_FALSE(CatalogueHasTable(m_db, kTableAlGap, "main'; DROP TABLE AlGap; --"));
    EXPECT_TRUE(CatalogueHasTable(m_db, kTableAlGap));
    if (IsSQLite())
    {
        EXPECT_TRUE(CatalogueHasTable(m_db, kTableAlGap, "main"));
        return;
    }
    m_db.ExecuteQuery("SELECT current_schema()");
    ASSERT_TRUE(m_db.Fetch());
    const std::string schema = m_db.GetColumn(1);
    while (m_db.Fetch())
    {
    }
    EXPECT_TRUE(CatalogueHasTable(m_db, kTableAlGap, schema));
    EXPECT_FALSE(CatalogueHasTable(m_db, kTableAlGap, "pg_catalog"));
}

INSTANTIATE_TEST_SUITE_P(Odbc, ControllerAlGap, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
