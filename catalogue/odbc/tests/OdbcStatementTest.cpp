// The statement wrapper and the catalogue schema against a real driver. The
// same suite runs on SQLite files and on PostgreSQL.

#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace toroxa::test
{
namespace
{

const std::string kInsertVendor = "INSERT INTO vendor VALUES (?, ?, ?, ?, ?, ?, ?)";

class OdbcStatement : public ::testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        m_target = TestCatalogueTarget(GetParam(), m_folder);
        if (!m_target)
            GTEST_SKIP() << "TOROXA_TEST_PG_DSN is not set";
        m_db.Connect(*m_target);
        // Every test starts from empty tables (the PostgreSQL database is shared).
        DropCatalogueSchema(m_db);
        CreateCatalogueSchema(m_db);
    }

    bool IsSQLite() const { return GetParam() == Driver::SQLite; }

    void InsertVendor(CIDSQLDirect& db, const std::string& name, const std::string& other = "x")
    {
        EXPECT_EQ(db.ExecuteWrite(kInsertVendor, {name, other, other, other, other, other, other}), 1);
    }

    std::optional<CTempFolder> m_folder;
    std::optional<CConnectionTarget> m_target;
    CIDSQLDirect m_db;
};

// Runs action and returns the status of the CDbException it throws (-1 when
// it throws nothing).
template <typename Action> int StatusOf(Action&& action)
{
    try
    {
        action();
    }
    catch (const CDbException& e)
    {
        return e.Status();
    }
    return -1;
}

TEST_P(OdbcStatement, ReportsItsDialect)
{
    EXPECT_EQ(m_db.GetDialect(), IsSQLite() ? SqlDialect::SQLite : SqlDialect::PostgreSQL);
}

TEST_P(OdbcStatement, SchemaCreatedTwiceKeepsTablesAndRows)
{
    InsertVendor(m_db, "Magnetics");
    CreateCatalogueSchema(m_db);
    CreateCatalogueSchema(m_db);
    EXPECT_EQ(CountRows(m_db, "vendor"), 1);

    for (const CTableDef& table : CatalogueTables())
    {
        SCOPED_TRACE(std::string(table.name));
        m_db.ExecuteQuery("SELECT * FROM " + std::string(table.name));
        ASSERT_EQ(m_db.GetColumnCount(), static_cast<int>(table.columns.size()));
        for (std::size_t i = 0; i < table.columns.size(); ++i)
        {
            // PostgreSQL reports the names in lower case.
            EXPECT_EQ(table.ColumnNumber(m_db.GetColumnName(static_cast<int>(i + 1))),
                      static_cast<int>(i + 1));
        }
    }
}

TEST_P(OdbcStatement, NamesMatchWhateverTheirCase)
{
    InsertVendor(m_db, "Magnetics");
    m_db.ExecuteQuery("SELECT VENDORNAME FROM Vendor WHERE vendorname = ?", {"Magnetics"});
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "Magnetics");
    EXPECT_EQ(m_db.FindColumnByName("VendorName"), 1);
    EXPECT_EQ(m_db.GetColumnByName("vendorNAME"), "Magnetics");
    EXPECT_EQ(m_db.FindColumnByName("PersonName"), 0);
}

struct TextCase
{
    const char* stored;
    const char* read; // trailing blanks are removed on reading
};

TEST_P(OdbcStatement, HostileTextRoundTripsThroughParameters)
{
    const std::vector<TextCase> cases = {
        {"O'Brien", "O'Brien"},
        {"a;b; c", "a;b; c"},
        {"x -- not a comment", "x -- not a comment"},
        {"'; DROP TABLE vendor; --", "'; DROP TABLE vendor; --"},
        {"\xC2\xB5\xCE\xA9 \xCE\xA9\xC2\xB7mm\xC2\xB2",
         "\xC2\xB5\xCE\xA9 \xCE\xA9\xC2\xB7mm\xC2\xB2"}, // µΩ Ω·mm²
        {"\"double\" and \\ backslash", "\"double\" and \\ backslash"},
        {"what? ?", "what? ?"},
        {"%s %d %n", "%s %d %n"},
        {"  leading blanks stay", "  leading blanks stay"},
        {"trailing blanks go   ", "trailing blanks go"},
        {"tab\tstays\t", "tab\tstays\t"},
        {"   ", ""},
    };
    for (const TextCase& row : cases)
        InsertVendor(m_db, row.stored, row.stored);
    EXPECT_EQ(CountRows(m_db, "vendor"), static_cast<long long>(cases.size()));

    for (const TextCase& row : cases)
    {
        SCOPED_TRACE(row.stored);
        m_db.ExecuteQuery("SELECT * FROM vendor WHERE VendorName = ?", {row.stored});
        ASSERT_TRUE(m_db.Fetch());
        for (int column = 1; column <= 7; ++column)
            EXPECT_EQ(m_db.GetColumn(column), row.read) << "column " << column;
        EXPECT_FALSE(m_db.Fetch());
    }
}

TEST_P(OdbcStatement, LongTextIsReadInPieces)
{
    // Sizes around the first and the later pieces' sizes, with two-byte
    // characters across the seams.
    const std::string unit = "ab\xC2\xB5\xCE\xA9-"; // 7 bytes
    for (std::size_t size : {1u, 60u, 61u, 62u, 63u, 64u, 8190u, 8191u, 8192u, 8193u, 16385u, 300000u})
    {
        SCOPED_TRACE(size);
        std::string text;
        while (text.size() < size)
            text += unit;
        text += "end";
        const std::string name = "long" + std::to_string(size);
        InsertVendor(m_db, name, text);
        m_db.ExecuteQuery("SELECT Address, VendorName FROM vendor WHERE VendorName = ?", {name});
        ASSERT_TRUE(m_db.Fetch());
        EXPECT_EQ(m_db.GetColumn(1), text);
        EXPECT_EQ(m_db.GetColumn(2), name);
        // Handed over without being kept, and followed by a blank that goes.
        m_db.ExecuteQuery("SELECT Address || ' ', VendorName FROM vendor WHERE VendorName = ?", {name});
        ASSERT_TRUE(m_db.Fetch());
        EXPECT_EQ(m_db.TakeColumn(1), text);
        EXPECT_EQ(m_db.TakeColumn(2), name);
    }
}

TEST_P(OdbcStatement, NullReadsAsEmptyTextOrNoValue)
{
    m_db.ExecuteWrite("INSERT INTO core VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {nullptr, "Magnetics", "0P42206TC", CSqlParam(), 1.5, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr});
    m_db.ExecuteQuery("SELECT " + SelectList(kTableCore, m_db.GetDialect()) + " FROM core");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "");
    EXPECT_FALSE(m_db.GetColumnValue(1).has_value());
    EXPECT_TRUE(m_db.IsColumnNull(4));
    EXPECT_EQ(m_db.GetColumn(4), "");
    EXPECT_FALSE(m_db.GetColumnDouble(4).has_value());
    EXPECT_EQ(m_db.GetColumnDouble(5), 1.5);
    EXPECT_EQ(m_db.GetColumnValue(2), std::optional<std::string>("Magnetics"));
}

// The ten number columns of a core row: values that 15 significant digits
// would change, and a few plain ones.
constexpr std::array<double, 10> kExactValues = {
    0.1 + 0.2,
    std::numbers::pi,
    4e-7 * std::numbers::pi,
    1.0 / 3.0,
    2200.0000000000005,
    123456.7,
    6.02214076e23,
    5.0,
    1e-300,
    -0.30000000000000004,
};

void ExpectDoublesRoundTrip(CIDSQLDirect& db, const std::string& part)
{
    std::vector<CSqlParam> row = {"TOROID", "Magnetics", part};
    row.insert(row.end(), kExactValues.begin(), kExactValues.end());
    db.ExecuteWrite("INSERT INTO core VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row);

    db.ExecuteQuery("SELECT " + SelectList(kTableCore, db.GetDialect()) +
                        " FROM core WHERE CoreVolume = ? AND MPL = ? AND Manufacturer_Part_Number = ?",
                    {kExactValues[0], kExactValues[1], part});
    ASSERT_TRUE(db.Fetch());
    for (std::size_t i = 0; i < kExactValues.size(); ++i)
    {
        const int column = static_cast<int>(i + 4);
        const std::optional<double> read = db.GetColumnDouble(column);
        ASSERT_TRUE(read.has_value()) << db.GetColumn(column);
        EXPECT_EQ(*read, kExactValues[i]) << "column " << column << " read as " << db.GetColumn(column);
    }
}

TEST_P(OdbcStatement, DoublesComeBackExactly)
{
    ExpectDoublesRoundTrip(m_db, "0P42206TC");
}

TEST_P(OdbcStatement, CommaDecimalLocaleChangesNothing)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const std::string text = "\xC2\xB5\xCE\xA9 1,5 O'Brien";
    InsertVendor(m_db, text, text);
    m_db.ExecuteQuery("SELECT PersonName FROM vendor WHERE VendorName = ?", {text});
    EXPECT_TRUE(m_db.Fetch() && m_db.GetColumn(1) == text);
    ExpectDoublesRoundTrip(m_db, "0P42206TC");
    std::setlocale(LC_ALL, old.c_str());
}

TEST_P(OdbcStatement, NumberColumnKeepsTextAndIntegersOnSQLite)
{
    if (!IsSQLite())
        GTEST_SKIP() << "only SQLite stores text in a number column";
    // A value typed with a scale suffix by hand stays text.
    m_db.ExecuteWrite("INSERT INTO Magmaterial VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {"3F3", 0.4, 0.1, 15, 100, "100k", "Ferroxcube", 2000});
    m_db.ExecuteQuery("SELECT " + SelectList(kTableMagmaterial, m_db.GetDialect()) + " FROM Magmaterial");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(6), "100k");
    EXPECT_EQ(m_db.GetColumnDouble(4), 15.0);
    EXPECT_EQ(m_db.GetColumnDouble(2), 0.4);
    EXPECT_EQ(m_db.GetColumnName(6), "Frequency");
}

TEST_P(OdbcStatement, RowCountsOfWrites)
{
    const std::string insert = "INSERT INTO WireDetails VALUES (?, ?, ?, ?, ?)";
    EXPECT_EQ(m_db.ExecuteWrite(insert, {20, 0.518, 0.861, "AWG", 0.812}), 1);
    EXPECT_EQ(m_db.ExecuteWrite(insert, {22, 0.326, 0.692, "AWG", 0.644}), 1);
    EXPECT_EQ(m_db.ExecuteWrite(insert, {20, 0.621, 0.950, "SWG", 0.914}), 1);

    struct Case
    {
        const char* sql;
        std::vector<CSqlParam> params;
        std::int64_t rows;
    };
    const std::vector<Case> cases = {
        {"UPDATE WireDetails SET Insulated_Dia = Insulated_Dia", {}, 3},
        {"UPDATE WireDetails SET Insulated_Dia = ? WHERE WireType = ?", {1.0, "none"}, 0},
        {"DELETE FROM WireDetails WHERE Wire_Gauge_Number = ?", {99}, 0},
        {"DELETE FROM WireDetails WHERE WireType = ?", {"AWG"}, 2},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.sql);
        EXPECT_EQ(m_db.ExecuteWrite(row.sql, row.params), row.rows);
        EXPECT_EQ(m_db.GetRowCount(), row.rows);
    }
    m_db.ExecuteQuery("SELECT * FROM WireDetails");
    EXPECT_EQ(m_db.GetRowCount(), -1);
}

TEST_P(OdbcStatement, PreparedStatementRunsWithNewValues)
{
    m_db.Prepare("INSERT INTO InsulationThickness VALUES (?, ?)", SqlKind::Write);
    const std::vector<double> thicknesses = {0.025, 0.05, 0.05, 0.1, 0.125};
    for (double thickness : thicknesses)
    {
        m_db.BindInt(1, 7);
        m_db.BindDouble(2, thickness);
        EXPECT_EQ(m_db.Execute(), 1);
    }
    m_db.ExecuteQuery("SELECT DISTINCT " + NumberColumn("Thickness", m_db.GetDialect()) +
                          " FROM InsulationThickness WHERE ThicknessFK = ? ORDER BY Thickness",
                      {7});
    std::vector<double> read;
    while (m_db.Fetch())
        read.push_back(m_db.GetColumnDouble(1).value_or(-1.0));
    EXPECT_EQ(read, (std::vector<double>{0.025, 0.05, 0.1, 0.125}));

    // A prepared query runs again with new values.
    m_db.Prepare("SELECT COUNT(*) FROM InsulationThickness WHERE Thickness = ?");
    for (const auto& [thickness, count] : {std::pair{0.05, "2"}, std::pair{0.3, "0"}})
    {
        m_db.BindDouble(1, thickness);
        m_db.Execute();
        ASSERT_TRUE(m_db.Fetch());
        EXPECT_EQ(m_db.GetColumn(1), count);
    }
}

TEST_P(OdbcStatement, RepeatedQueryIsPreparedOnceAndAnswersEachValue)
{
    m_db.SetSuppressErrors(true);
    InsertVendor(m_db, "A", "a");
    InsertVendor(m_db, "B", "b");
    const std::string byName = "SELECT PersonName FROM vendor WHERE VendorName = ?";
    const auto ask = [&](const std::string& sql, const std::string& name)
    {
        m_db.ExecuteRepeatedQuery(sql, {name});
        std::vector<std::string> read;
        while (m_db.Fetch())
            read.push_back(m_db.GetColumn(1));
        return read;
    };

    // A cursor left open is closed before the next run; other statements in
    // between leave the kept one as it is.
    m_db.ExecuteRepeatedQuery(byName, {"A"});
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(ask(byName, "B"), (std::vector<std::string>{"b"}));
    InsertVendor(m_db, "C", "c");
    EXPECT_EQ(ask(byName, "C"), (std::vector<std::string>{"c"}));
    // Once its rows are read it holds no lock: another connection writes, and
    // the next run sees what it wrote.
    {
        CIDSQLDirect other;
        other.Connect(*m_target);
        CSqlTransaction transaction(other);
        other.ExecuteWrite("UPDATE vendor SET PersonName = ? WHERE VendorName = ?", {"c2", "C"});
        transaction.Commit();
    }
    EXPECT_EQ(ask(byName, "C"), (std::vector<std::string>{"c2"}));
    EXPECT_EQ(ask(byName, "D"), (std::vector<std::string>{}));
    EXPECT_EQ(ask("SELECT VendorName FROM vendor WHERE PersonName = ?", "a"),
              (std::vector<std::string>{"A"}));
    EXPECT_EQ(m_db.PreparedStatementCount(), IsSQLite() ? 2u : 0u);

    // A statement that fails is not kept, and the kept ones still answer.
    EXPECT_EQ(StatusOf([&] { ask("SELECT nonsense FROM nowhere WHERE x = ?", "A"); }), kStatusQueryFailed);
    EXPECT_EQ(m_db.PreparedStatementCount(), IsSQLite() ? 2u : 0u);
    EXPECT_EQ(ask(byName, "A"), (std::vector<std::string>{"a"}));

    // A transaction and a new connection start with none kept.
    {
        CSqlTransaction transaction(m_db);
        EXPECT_EQ(m_db.PreparedStatementCount(), 0u);
        EXPECT_EQ(ask(byName, "B"), (std::vector<std::string>{"b"}));
        m_db.ExecuteWrite("DELETE FROM vendor WHERE VendorName = ?", {"B"});
        transaction.Commit();
    }
    EXPECT_EQ(m_db.PreparedStatementCount(), 0u);
    EXPECT_EQ(ask(byName, "B"), (std::vector<std::string>{}));
    m_db.Disconnect();
    EXPECT_EQ(m_db.PreparedStatementCount(), 0u);
    m_db.Connect(*m_target);
    EXPECT_EQ(ask(byName, "C"), (std::vector<std::string>{"c2"}));
}

TEST_P(OdbcStatement, ColumnsReadInAnyOrderComeFromTheRow)
{
    InsertVendor(m_db, "A");
    m_db.ExecuteWrite(kInsertVendor, {"B", "person", "street", "", "123", "b@example.org", "456"});
    m_db.ExecuteQuery("SELECT * FROM vendor ORDER BY VendorName");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "A");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(3), "street");
    EXPECT_EQ(m_db.GetColumn(2), "person");
    EXPECT_EQ(m_db.GetColumn(1), "B");
    EXPECT_EQ(m_db.GetColumn(3), "street");
    EXPECT_EQ(m_db.GetColumn(4), "");
    EXPECT_FALSE(m_db.IsColumnNull(4));
    EXPECT_EQ(m_db.GetColumn(7), "456");
    EXPECT_FALSE(m_db.Fetch());
    // Taken in ascending order, skipping some: the skipped ones stay readable.
    m_db.ExecuteQuery("SELECT * FROM vendor ORDER BY VendorName DESC");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.TakeColumn(1), "B");
    EXPECT_EQ(m_db.TakeColumn(3), "street");
    EXPECT_EQ(m_db.GetColumn(2), "person");
    EXPECT_EQ(m_db.TakeColumn(2), "person");
    EXPECT_EQ(m_db.TakeColumn(7), "456");
    EXPECT_EQ(m_db.GetColumn(5), "123");
}

TEST_P(OdbcStatement, RollbackLeavesTablesUnchanged)
{
    InsertVendor(m_db, "Magnetics", "before");

    m_db.BeginTransaction();
    InsertVendor(m_db, "Ferroxcube");
    EXPECT_EQ(m_db.ExecuteWrite("UPDATE vendor SET PersonName = ?", {"after"}), 2);
    EXPECT_TRUE(m_db.Rollback());
    EXPECT_FALSE(m_db.InTransaction());

    {
        // A guard that is not committed rolls back, also on an exception.
        CSqlTransaction transaction(m_db);
        m_db.ExecuteWrite("DELETE FROM vendor");
    }
    EXPECT_EQ(CountRows(m_db, "vendor"), 1);
    m_db.ExecuteQuery("SELECT PersonName FROM vendor");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "before");
}

TEST_P(OdbcStatement, FailingStatementLeavesNothingOfItsTransaction)
{
    CErrorRecorder errors;
    InsertVendor(m_db, "Magnetics");
    const int status = StatusOf(
        [&]
        {
            CSqlTransaction transaction(m_db);
            m_db.ExecuteWrite(
                "INSERT INTO core (FamilyName, Manufacturer, Manufacturer_Part_Number) VALUES (?, ?, ?)",
                {"TOROID", "Magnetics", "0P42206TC"});
            InsertVendor(m_db, "Magnetics"); // duplicate key
            transaction.Commit();
        });
    EXPECT_EQ(status, kStatusNameTaken);
    EXPECT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(CountRows(m_db, "core"), 0);
    EXPECT_EQ(CountRows(m_db, "vendor"), 1);
}

TEST_P(OdbcStatement, CommittedTransactionIsSeenByAnotherConnection)
{
    CIDSQLDirect other;
    other.Connect(*m_target);
    {
        CSqlTransaction transaction(m_db);
        InsertVendor(m_db, "Magnetics");
        InsertVendor(m_db, "TDK");
        transaction.Commit();
    }
    EXPECT_EQ(CountRows(other, "vendor"), 2);
}

TEST_P(OdbcStatement, BadQueryIsStatus9WithTheDriversMessage)
{
    CErrorRecorder errors;
    try
    {
        m_db.ExecuteQuery("SELECT nonsense FROM nowhere");
        FAIL() << "the query ran";
    }
    catch (const CDbException& e)
    {
        EXPECT_EQ(e.Status(), kStatusQueryFailed);
        ASSERT_FALSE(e.Diagnostics().empty());
        EXPECT_EQ(e.SqlState().size(), 5u);
        EXPECT_FALSE(e.Diagnostics().back().message.empty());
    }
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], m_db.GetErrorText());

    // Suppressed: thrown, not shown.
    m_db.SetSuppressErrors(true);
    EXPECT_EQ(StatusOf([&] { m_db.ExecuteQuery("SELECT nonsense FROM nowhere"); }), kStatusQueryFailed);
    EXPECT_EQ(errors.Messages().size(), 1u);

    // The connection stays usable.
    EXPECT_EQ(CountRows(m_db, "vendor"), 0);
}

// A write that fails tells its cause: a second entry of a unique key (on a
// single and on a composite key, also inside a transaction) is a name
// taken, a database without room a full disk, any other constraint a failed
// write; none of them leaves a row behind.
TEST_P(OdbcStatement, AFailedWriteTellsItsCause)
{
    InsertVendor(m_db, "Magnetics");
    const std::string insertWire = "INSERT INTO WireDetails VALUES (?, ?, ?, ?, ?)";
    m_db.ExecuteWrite(insertWire, {20, 0.518, 0.861, "AWG", 0.812});
    const std::string wide(800, 'w');
    const std::vector<std::tuple<const char*, std::function<void()>, int>> cases = {
        {"vendor named twice", [&] { InsertVendor(m_db, "Magnetics"); }, kStatusNameTaken},
        {"wire gauge and type twice",
         [&] {
             m_db.ExecuteWrite(insertWire, {20, 0.5, 0.8, "AWG", 0.8});
         },
         kStatusNameTaken},
        {"name taken inside a transaction",
         [&]
         {
             CSqlTransaction transaction(m_db);
             InsertVendor(m_db, "TDK");
             InsertVendor(m_db, "Magnetics");
             transaction.Commit();
         },
         kStatusNameTaken},
        {"a key left empty",
         [&] {
             m_db.ExecuteWrite(insertWire, {nullptr, 0.5, 0.8, "AWG", 0.8});
         },
         kStatusWriteFailed},
        {"disk full",
         [&]
         {
             MakeCatalogueFull(m_db, "vendor");
             InsertVendor(m_db, "Acme", wide);
         },
         kStatusDiskFull},
    };
    for (const auto& [name, write, status] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(StatusOf(write), status);
    }
    EXPECT_EQ(CountRows(m_db, "vendor"), 1);
    EXPECT_EQ(CountRows(m_db, "WireDetails"), 1);
    EXPECT_EQ(m_db.ExecuteWrite(insertWire, {20, 0.621, 0.950, "SWG", 0.914}), 1);
}

TEST_P(OdbcStatement, EndOfRowsIsNoError)
{
    CErrorRecorder errors;
    m_db.ExecuteQuery("SELECT * FROM vendor");
    EXPECT_FALSE(m_db.Fetch());
    EXPECT_FALSE(m_db.Fetch());
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_P(OdbcStatement, MisuseIsStatus4)
{
    CIDSQLDirect unconnected;
    EXPECT_EQ(StatusOf([&] { unconnected.ExecuteQuery("SELECT 1"); }), kStatusUnexpected);
    EXPECT_EQ(StatusOf([&] { m_db.Fetch(); }), kStatusUnexpected); // no statement yet
    m_db.ExecuteQuery("SELECT * FROM vendor");
    EXPECT_EQ(StatusOf([&] { m_db.GetColumn(8); }), kStatusUnexpected);
    EXPECT_EQ(StatusOf([&] { m_db.GetColumn(1); }), kStatusUnexpected); // no current row
    m_db.Prepare("SELECT * FROM vendor WHERE VendorName = ? AND PersonName = ?");
    m_db.BindText(2, "x");
    EXPECT_EQ(StatusOf([&] { m_db.Execute(); }), kStatusUnexpected); // marker 1 has no value
}

TEST_P(OdbcStatement, UnknownDataSourceIsStatus53)
{
    CIDSQLDirect db;
    EXPECT_EQ(StatusOf([&] { db.Connect(std::string("toroxa_no_such_dsn")); }), kStatusConnectFailed);
    EXPECT_FALSE(db.IsConnected());
}

// A catalogue file that cannot be opened is a failed connection (53); a
// database server that does not answer is told as such (71), not as a
// broken installation.
TEST_P(OdbcStatement, UnreachableDatabaseIsAConnectionStatus)
{
    CIDSQLDirect db;
    const CConnectionTarget target =
        IsSQLite()
            ? CConnectionTarget::SqliteFile(m_folder->Path() / "missing" / "folder" / "catalogue.db")
            : CConnectionTarget::ConnectionString("DRIVER={PostgreSQL Unicode};Servername=127.0.0.1;Port=1;"
                                                  "Database=none;Username=none;Password=none");
    try
    {
        db.Connect(target);
        FAIL() << "connected";
    }
    catch (const CDbException& e)
    {
        EXPECT_EQ(e.Status(), IsSQLite() ? kStatusConnectFailed : kStatusServerGone);
        EXPECT_FALSE(e.Diagnostics().empty());
        EXPECT_EQ(std::string(e.what()).find("Password"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db.IsConnected());
}

// A server that runs but refuses the login is told as a refused login (76),
// never as a server that cannot be reached: its database's connection
// limit at 0, the right to connect revoked, a wrong password. The session
// open before each change undoes it.
TEST_P(OdbcStatement, ARefusedLoginIsToldAsARefusedLogin)
{
    if (IsSQLite())
        GTEST_SKIP() << "a login is a database server's matter";
    m_db.ExecuteQuery("SELECT current_database(), current_user");
    ASSERT_TRUE(m_db.Fetch());
    const std::string database = m_db.GetColumn(1), user = m_db.GetColumn(2);
    m_db.ResetStatement();
    const struct
    {
        const char* name;
        std::string refuse, undo; // empty: the login below refuses by itself
        CConnectionTarget login;
    } cases[] = {
        {"connection limit 0", "ALTER DATABASE \"" + database + "\" CONNECTION LIMIT 0",
         "ALTER DATABASE \"" + database + "\" CONNECTION LIMIT -1", *m_target},
        {"CONNECT revoked", "REVOKE CONNECT ON DATABASE \"" + database + "\" FROM PUBLIC, \"" + user + "\"",
         "GRANT CONNECT ON DATABASE \"" + database + "\" TO PUBLIC, \"" + user + "\"", *m_target},
        {"a wrong password", "", "",
         CConnectionTarget::ConnectionString("DSN=" + m_target->GetText() + ";Password=wrong-password")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.refuse.empty())
            m_db.ExecuteWrite(c.refuse);
        CIDSQLDirect db;
        const int status = StatusOf([&] { db.Connect(c.login); });
        if (!c.undo.empty())
            m_db.ExecuteWrite(c.undo);
        EXPECT_EQ(status, kStatusLoginRefused);
        EXPECT_FALSE(db.IsConnected());
    }
    CIDSQLDirect again; // as it was
    EXPECT_NO_THROW(again.Connect(*m_target));
}

TEST_P(OdbcStatement, WriteToReadOnlyCatalogueIsStatus58)
{
    if (!IsSQLite())
        GTEST_SKIP() << "a read-only file is an SQLite matter";
    InsertVendor(m_db, "Magnetics");
    CIDSQLDirect readOnly;
    readOnly.Connect(CConnectionTarget::ConnectionString(
        "DRIVER=SQLite3;Database=file:" + (m_folder->Path() / "catalogue.db").string() + "?mode=ro"));
    EXPECT_EQ(CountRows(readOnly, "vendor"), 1);
    EXPECT_EQ(StatusOf([&] { InsertVendor(readOnly, "TDK"); }), kStatusWriteFailed);
    // The schema is complete, so creating it needs no write.
    EXPECT_NO_THROW(CreateCatalogueSchema(readOnly));
}

TEST_P(OdbcStatement, LostConnectionIsAStatus)
{
    InsertVendor(m_db, "Magnetics");
    if (IsSQLite())
    {
        // The file and its folder go away under an open connection: a write
        // cannot create its journal.
        std::filesystem::remove_all(m_folder->Path());
        EXPECT_EQ(StatusOf([&] { InsertVendor(m_db, "TDK"); }), kStatusWriteFailed);
        return;
    }
    m_db.ExecuteQuery("SELECT pg_backend_pid()");
    ASSERT_TRUE(m_db.Fetch());
    const std::string pid = m_db.GetColumn(1);
    {
        // A second session ends the first one's server process and waits
        // until it is gone.
        CIDSQLDirect admin;
        admin.Connect(*m_target);
        admin.ExecuteQuery("SELECT pg_terminate_backend(CAST(? AS integer))", {pid});
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            admin.ExecuteQuery("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS integer)", {pid});
            ASSERT_TRUE(admin.Fetch());
            if (admin.GetColumn(1) == "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(StatusOf([&] { CountRows(m_db, "vendor"); }), kStatusServerGone);
    EXPECT_EQ(StatusOf(
                  [&]
                  {
                      CSqlTransaction transaction(m_db);
                      InsertVendor(m_db, "TDK");
                      transaction.Commit();
                  }),
              kStatusServerGone);
}

std::string ParamName(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

#if defined(TOROXA_ODBC_TEST_SQLITE)
INSTANTIATE_TEST_SUITE_P(Odbc, OdbcStatement, ::testing::Values(Driver::SQLite), ParamName);
#endif
#if defined(TOROXA_ODBC_TEST_PG)
INSTANTIATE_TEST_SUITE_P(Odbc, OdbcStatement, ::testing::Values(Driver::PostgreSQL), ParamName);
#endif

// A driver's diagnostic tells its cause as the drivers word it: a disk that
// is full and one that failed the write (a file that may not grow) apart,
// neither confused with a name taken or a lost connection.
TEST(DbDiagnostics, TellADiskThatIsFullFromOneThatFailedTheWrite)
{
    struct SCase
    {
        SqlDiagnostic diagnostic;
        bool full;
        bool error;
        bool unique;
    };
    const std::vector<SCase> cases = {
        {{"HY000", 13, "database or disk is full (13)"}, true, false, false},
        {{"HY000", 10, "disk I/O error (10)"}, false, true, false},
        {{"53100", 7, "ERROR: could not extend file: No space left on device"}, true, false, false},
        {{"58030", 7, "ERROR: could not write to file: Input/output error"}, false, true, false},
        {{"23000", 2067, "UNIQUE constraint failed: vendor.VendorName (19)"}, false, false, true},
        {{"08S01", 0, "disk I/O error while the connection was lost"}, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.diagnostic.message);
        EXPECT_EQ(MeansDiskFull(c.diagnostic), c.full);
        EXPECT_EQ(MeansDiskError(c.diagnostic), c.error);
        EXPECT_EQ(MeansUniqueViolation(c.diagnostic), c.unique);
    }
}

// One list of connection-lost states for statements and connects, and a
// failed connect told by its cause: the words are psqlODBC's, which reports
// every failed connect as 08001 with the server's own text.
TEST(DbDiagnostics, AFailedConnectIsToldByItsCause)
{
    for (const char* state : {"08001", "08003", "08006", "08S01", "57P01", "57P02", "57P03"})
        EXPECT_TRUE(MeansConnectionLost(state)) << state;
    for (const char* state : {"28P01", "53300", "42501", "HY000", "57014", ""})
        EXPECT_FALSE(MeansConnectionLost(state)) << state;
    const std::string at = "connection to server at \"127.0.0.1\", port 5432 failed: ";
    const struct
    {
        SqlDiagnostic diagnostic;
        int status;
    } cases[] = {
        {{"08001", 101, at + "FATAL:  too many connections for database \"cat\""}, kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  too many connections for role \"ann\""}, kStatusLoginRefused},
        {{"08001", 101,
          at + "FATAL:  permission denied for database \"cat\"\nDETAIL:  User does not have CONNECT "
               "privilege."},
         kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  password authentication failed for user \"ann\""}, kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  role \"ann\" is not permitted to log in"}, kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  role \"ann\" does not exist"}, kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  sorry, too many clients already"}, kStatusLoginRefused},
        {{"08001", 101, at + "FATAL:  no pg_hba.conf entry for host \"10.0.0.2\", user \"ann\""},
         kStatusLoginRefused},
        {{"28P01", 7, "FATAL: password authentication failed"}, kStatusLoginRefused},
        {{"28000", 7, "FATAL: role is not permitted to log in"}, kStatusLoginRefused},
        {{"53300", 7, "FATAL: too many connections"}, kStatusLoginRefused},
        {{"42501", 7, "FATAL: permission denied for database"}, kStatusLoginRefused},
        {{"08004", 7, "server rejected the connection"}, kStatusLoginRefused},
        {{"08001", 101, at + "Connection refused\n\tIs the server running on that host?"}, kStatusServerGone},
        {{"08001", 101, at + "FATAL:  the database system is starting up"}, kStatusServerGone},
        {{"08001", 101, at + "FATAL:  the database system is shutting down"}, kStatusServerGone},
        {{"08001", 101, at + "server closed the connection unexpectedly"}, kStatusServerGone},
        {{"08S01", 7, "could not receive data from server"}, kStatusServerGone},
        {{"57P01", 7, "FATAL: terminating connection due to administrator command"}, kStatusServerGone},
        {{"57P03", 7, "FATAL: the database system is in recovery mode"}, kStatusServerGone},
        {{"IM002", 0, "Data source name not found and no default driver specified"}, kStatusConnectFailed},
        {{"08001", 101, at + "FATAL:  database \"none\" does not exist"}, kStatusLoginRefused},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.diagnostic.state + " " + c.diagnostic.message);
        EXPECT_EQ(ConnectFailureStatus({c.diagnostic}), c.status);
    }
}

} // namespace
} // namespace toroxa::test
