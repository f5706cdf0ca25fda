// The catalogue at start-up through the program's own catalogue service and
// real ODBC drivers: the first start copies the shipped catalogue and counts
// the whole of it; a missing shipped catalogue, an empty or unreadable user
// catalogue and an unreachable data source each get lines that name the
// catalogue and say what to do, and never the data source's password.

#include "app/core/CatalogueWaitPresenter.h"
#include "app/core/FerrodynAppCore.h"
#include "catalogue/CatalogueLock.h"

#include "catalogue/CoreRecords.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/Schema.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/tests/ControllerTestSupport.h"
#include "framework/InstallLayout.h"
#include "framework/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace toroxa
{
namespace
{

using test::CScopedEnv;
using test::CTempFolder;

struct SLine
{
    int kind;
    std::string text;
};

class CLines : public IOutputSink
{
public:
    void OutputMessage(int kind, const std::string& text) override { lines.push_back({kind, text}); }

    /// The first line of kind holding every one of parts; null when none does.
    const SLine* Find(int kind, const std::vector<std::string>& parts) const
    {
        const auto hit = std::find_if(lines.begin(), lines.end(),
                                      [&](const SLine& line)
                                      {
                                          return line.kind == kind &&
                                                 std::all_of(parts.begin(), parts.end(), [&](const std::string& p)
                                                             { return line.text.find(p) != std::string::npos; });
                                      });
        return hit == lines.end() ? nullptr : &*hit;
    }

    std::string All() const
    {
        std::string text;
        for (const SLine& line : lines)
            text += std::to_string(line.kind) + ": " + line.text + "\n";
        return text;
    }

    std::vector<SLine> lines;
};

std::string Message(unsigned long number)
{
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number);
    return text;
}

constexpr int kInfo = 0;
constexpr int kError = 2;

class CatalogueStartup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(m_odbcIni).flush();
        SetCatalogueConnectionTarget(std::nullopt);
        CDbControllerInterface::GetInstance()->SetConnectionTarget(std::nullopt);
    }

    /// Starts the catalogue as the program does and collects the lines.
    CLines Start(CFerrodynAppCore& app)
    {
        app.StartCatalogue(DefaultCatalogueService());
        CLines out;
        app.ReportCatalogueStartup(out);
        return out;
    }

    /// An installation whose shipped catalogue is the controller tests' fixture.
    std::filesystem::path InstallShippedFixture()
    {
        const auto shipped = m_folder.Path() / "root" / "share" / "toroxa" / "catalogue.db";
        std::filesystem::create_directories(shipped.parent_path());
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(shipped));
        CreateCatalogueSchema(db);
        test::BuildFixtureCatalogue(db);
        return shipped;
    }

    /// Why an update of the user's catalogue would be refused now (None
    /// when it would not: the update's hold ends at once).
    CCatalogueLock::Refusal UpdateRefusal() const
    {
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        const CCatalogueLock update =
            CCatalogueLock::TakeForUpdate(m_userFile, CatalogueRewriter::Update, refusal, why);
        return refusal;
    }

    CTempFolder m_folder;
    std::filesystem::path m_odbcIni = m_folder.Path() / "odbc.ini";
    std::filesystem::path m_userFile = m_folder.Path() / "data" / "toroxa" / "catalogue.db";
    CScopedEnv m_ini{"ODBCINI", m_odbcIni.string()};
    CScopedEnv m_data{"XDG_DATA_HOME", (m_folder.Path() / "data").string()};
    CScopedEnv m_root{kInstallRootVariable, (m_folder.Path() / "root").string()};
};

TEST_F(CatalogueStartup, FirstStartCopiesTheShippedCatalogueAndCountsAllOfIt)
{
    const auto shipped = InstallShippedFixture();
    CFerrodynAppCore app;
    const CLines out = Start(app);
    EXPECT_TRUE(app.IsCatalogueConnected());
    EXPECT_FALSE(app.IsCatalogueFailed()) << out.All();
    EXPECT_TRUE(std::filesystem::is_regular_file(m_userFile));

    // Every vendor's cores and materials, not those of the current vendor.
    CIDSQLDirect db;
    db.Connect(CConnectionTarget::SqliteFile(shipped));
    const std::string counts = std::to_string(test::CountRows(db, "vendor")) + " vendors, " +
                               std::to_string(test::CountRows(db, "core")) + " cores, " +
                               std::to_string(test::CountRows(db, "Magmaterial")) + " materials, ";
    ASSERT_NE(static_cast<long long>(CDbControllerInterface::GetInstance()->GetCores().size()),
              test::CountRows(db, "core"));
    EXPECT_NE(out.Find(kInfo, {"Catalogue loaded from catalogue file \"" + m_userFile.string() + "\"", counts}),
              nullptr)
        << out.All();
}

// A started program marks its own catalogue open, so that the catalogue
// update refuses while it runs.
TEST_F(CatalogueStartup, AStartedProgramMarksItsCatalogueOpenForTheUpdate)
{
    InstallShippedFixture();
    CFerrodynAppCore app;
    const CLines out = Start(app);
    ASSERT_TRUE(app.IsCatalogueConnected()) << out.All();
    EXPECT_EQ(UpdateRefusal(), CCatalogueLock::Refusal::ProgramOpen);
}

// A first start while toroxa-import makes the user's catalogue waits, the
// catalogue neither copied nor opened, and names the import; once the import
// lets go the start goes on, copies the shipped catalogue and marks it open.
TEST_F(CatalogueStartup, AStartWaitsWhileAToolRewritesTheCatalogue)
{
    InstallShippedFixture();
    std::filesystem::create_directories(m_userFile.parent_path());
    CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
    std::string why;
    CCatalogueLock import =
        CCatalogueLock::TakeForUpdate(m_userFile, CatalogueRewriter::Import, refusal, why);
    ASSERT_TRUE(import.Held()) << why;

    CCatalogueWaitPresenter wait(DefaultCatalogueService());
    EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
    EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
    const std::string holder = "toroxa-import (process " + std::to_string(::getpid()) + ")";
    EXPECT_EQ(
        wait.Text().rfind(holder + " is rewriting Toroxa's catalogue \"" + m_userFile.string() + "\"", 0), 0U)
        << wait.Text();
    EXPECT_FALSE(std::filesystem::exists(m_userFile));

    import = CCatalogueLock();
    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    CFerrodynAppCore app;
    app.StartCatalogue(DefaultCatalogueService(), wait.StartNote());
    CLines out;
    app.ReportCatalogueStartup(out);
    EXPECT_TRUE(app.IsCatalogueConnected());
    EXPECT_FALSE(app.IsCatalogueFailed()) << out.All();
    EXPECT_EQ(out.Find(kError, {}), nullptr) << out.All();
    EXPECT_TRUE(std::filesystem::is_regular_file(m_userFile));
    EXPECT_EQ(UpdateRefusal(), CCatalogueLock::Refusal::ProgramOpen);
}

// A lock file that cannot be opened does not hold the start up: the
// catalogue loads, and the first line, an error line, says why the
// catalogue is not marked open, what to do, and what may happen meanwhile.
TEST_F(CatalogueStartup, ALockFileThatCannotBeOpenedIsToldAndTheStartGoesOn)
{
    InstallShippedFixture();
    std::filesystem::create_directories(CatalogueLockFile(m_userFile));
    CCatalogueWaitPresenter wait(DefaultCatalogueService());
    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    CFerrodynAppCore app;
    app.StartCatalogue(DefaultCatalogueService(), wait.StartNote());
    CLines out;
    app.ReportCatalogueStartup(out);
    EXPECT_TRUE(app.CanStartNewProject()) << out.All();
    ASSERT_FALSE(out.lines.empty());
    EXPECT_EQ(out.lines.front().kind, kError);
    for (const std::string& part :
         {"Toroxa cannot mark its catalogue \"" + m_userFile.string() + "\" as open",
          "\"" + CatalogueLockFile(m_userFile).string() + "\" is there but cannot be opened for writing",
          std::string("make it yours and writable"),
          std::string("toroxa-update-catalogue or toroxa-import --sqlite could replace the catalogue while "
                      "Toroxa runs")})
        EXPECT_NE(out.lines.front().text.find(part), std::string::npos) << out.lines.front().text;
    EXPECT_NE(out.Find(kInfo, {"Catalogue loaded from catalogue file \"" + m_userFile.string() + "\""}),
              nullptr)
        << out.All();
}

TEST_F(CatalogueStartup, CataloguesThatCannotServeSayWhichFileAndWhatToDo)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::filesystem::path& user)> prepare;
        bool connected;
        std::vector<std::string> advice; ///< parts of one error line
    };
    const std::string shippedPath = (m_folder.Path() / "root" / "share" / "toroxa" / "catalogue.db").string();
    const std::vector<Case> cases = {
        {"no shipped catalogue", [](const std::filesystem::path&) {}, false,
         {"no shipped catalogue at \"" + shippedPath + "\"", m_userFile.string(), "Install Toroxa again"}},
        {"empty user catalogue",
         [](const std::filesystem::path& user)
         {
             std::filesystem::create_directories(user.parent_path());
             CIDSQLDirect db;
             db.Connect(CConnectionTarget::SqliteFile(user));
             CreateCatalogueSchema(db);
         },
         true,
         {"The catalogue in use is the file \"" + m_userFile.string() + "\"", "move that file away"}},
        {"unreadable user catalogue",
         [](const std::filesystem::path& user)
         {
             std::filesystem::create_directories(user.parent_path());
             std::ofstream(user, std::ios::binary) << std::string(4096, 'x');
         },
         true,
         {"\"" + m_userFile.string() + "\" cannot be", "move that file away"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.Path() / "data");
        c.prepare(m_userFile);
        const bool existed = std::filesystem::exists(m_userFile);
        CFerrodynAppCore app;
        const CLines out = Start(app);
        EXPECT_NE(out.Find(kError, c.advice), nullptr) << out.All();
        EXPECT_FALSE(app.CanStartNewProject());
        // Nothing is made in the shipped catalogue's place.
        EXPECT_EQ(std::filesystem::exists(m_userFile), existed);
        if (c.connected && app.IsCatalogueConnected())
        {
            EXPECT_NE(out.Find(kError, {Message(AppMessage::EmptyTable)}), nullptr) << out.All();
        }
        if (!c.connected)
        {
            EXPECT_FALSE(app.IsCatalogueConnected());
            EXPECT_NE(out.Find(kError, {Message(AppMessage::NotConnected)}), nullptr) << out.All();
        }
    }
}

// A catalogue file another program holds locked through the start: the
// lines say it is in use and to wait, and never to set the file aside.
TEST_F(CatalogueStartup, ALockedCatalogueIsToldAsInUseNotAsUnreadable)
{
    InstallShippedFixture();
    {
        CFerrodynAppCore first;
        Start(first); // the user's catalogue is made
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(m_userFile));
    CIDSQLDirect holder;
    holder.Connect(CConnectionTarget::SqliteFile(m_userFile));
    holder.ExecuteWrite("BEGIN EXCLUSIVE");
    CFerrodynAppCore app;
    const CLines out = Start(app);
    holder.ExecuteWrite("ROLLBACK");
    EXPECT_NE(out.Find(kError, {"\"" + m_userFile.string() + "\" is in use", "Wait"}), nullptr) << out.All();
    EXPECT_EQ(out.Find(kError, {"move that file away"}), nullptr) << out.All();
    EXPECT_EQ(out.Find(kError, {"cannot be read"}), nullptr) << out.All();
}

// Materials deleted as the material editor deletes them, each leaving a
// vendor's first part (in family, area product and part number order) made
// in no material: Kool Mµ 40, 60 and 90 from Magnetics' E 35/18/10, 3C94
// from Ferroxcube's EC 35 (its only material), N27 from TDK's EC 35. The
// next start has File > New on, names the cores left without a material in
// one line and says nothing of an empty or unreadable catalogue; the vendor
// selected as on the core step lands on a core made in a material it still
// holds.
TEST_F(CatalogueStartup, DeletedMaterialsOfAVendorsFirstPartLeaveTheStartAndTheVendorUsable)
{
    struct Case
    {
        const char* vendor;
        std::vector<std::string> materials;
        std::string firstPart; ///< the part left without a material
    };
    const std::vector<Case> cases = {
        {"Magnetics", {"Kool Mµ 40", "Kool Mµ 60", "Kool Mµ 90"}, "E 35/18/10"},
        {"Ferroxcube", {"3C94"}, "EC 35"},
        {"TDK", {"N27"}, "EC 35"},
    };
    const auto shipped = m_folder.Path() / "root" / "share" / "toroxa" / "catalogue.db";
    std::filesystem::create_directories(shipped.parent_path());
    std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, shipped);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vendor);
        std::filesystem::remove_all(m_folder.Path() / "data");
        CDbControllerInterface& controller = *CDbControllerInterface::GetInstance();
        {
            CFerrodynAppCore running;
            Start(running);
            ASSERT_TRUE(running.CanStartNewProject());
            controller.SelectVendor(c.vendor);
            ASSERT_EQ(controller.GetCurrentPartNumber(), c.firstPart);
            for (const std::string& name : c.materials)
            {
                CMaterial material;
                ASSERT_EQ(controller.GetMaterial(c.vendor, name, material), 0) << name;
                ASSERT_EQ(controller.DeleteMaterial(material), 0) << name;
            }
        }
        CFerrodynAppCore app;
        const CLines out = Start(app);
        EXPECT_TRUE(app.CanStartNewProject()) << out.All();
        for (const std::string& wrong :
             {std::string("cannot be read"), std::string("move that file away"),
              std::string("Material name is empty"), Message(AppMessage::EmptyTable)})
            EXPECT_EQ(out.Find(kError, {wrong}), nullptr) << out.All();
        // One line tells the cores left without a material: it names the
        // first few (3C94 leaves 34 of Ferroxcube's) and counts the rest.
        const std::string named = c.firstPart + " of " + c.vendor;
        const auto namings = std::count_if(out.lines.begin(), out.lines.end(),
                                           [&](const SLine& line)
                                           { return line.text.find("no material") != std::string::npos; });
        EXPECT_EQ(namings, 1) << out.All();
        const SLine* line = out.Find(kInfo, {"no material in the catalogue ("});
        ASSERT_NE(line, nullptr) << out.All();
        EXPECT_TRUE(line->text.find(named) != std::string::npos ||
                    line->text.find(", ...)") != std::string::npos)
            << line->text;

        std::vector<int> reported;
        controller.SetErrorCallback([&](int status) { reported.push_back(status); });
        EXPECT_NO_THROW(controller.SelectVendor(c.vendor));
        EXPECT_TRUE(reported.empty()) << ::testing::PrintToString(reported);
        EXPECT_EQ(controller.GetCurrentVendor(), c.vendor);
        EXPECT_NE(controller.GetCurrentPartNumber(), c.firstPart);
        std::vector<std::string> made;
        controller.GetMaterialNamesForPart(c.vendor, controller.GetCurrentFamily(),
                                           controller.GetCurrentPartNumber(), made);
        EXPECT_NE(std::find(made.begin(), made.end(), controller.GetCurrentMaterial()), made.end());
        CMaterial current;
        EXPECT_EQ(controller.GetMaterial(c.vendor, controller.GetCurrentMaterial(), current), 0);
        controller.SetErrorCallback({});
    }
}

// A defined data source on a port nothing listens on: the lines name it and
// give the driver's words and what to change; the password never shows, and
// message 1090 points at no command (File > Initialize is off without a
// connection).
TEST_F(CatalogueStartup, AnUnreachableDataSourceIsNamedWithTheDriversWords)
{
    const int port = test::ClosedLocalPort();
    ASSERT_GT(port, 0);
    {
        std::ofstream ini(m_odbcIni);
        ini << "[ferrodyn1660]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << port
            << "\nDatabase=toroxa\nUsername=toroxa\nPassword=Sesame-7731\n";
    }
    CFerrodynAppCore app;
    const CLines out = Start(app);
    EXPECT_FALSE(app.IsCatalogueConnected());
    ASSERT_EQ(out.lines.size(), 3U) << out.All();
    EXPECT_EQ(out.lines[0].kind, kInfo);
    EXPECT_EQ(out.lines[0].text, StatusLineText(53));
    const SLine& reason = out.lines[1];
    EXPECT_EQ(reason.kind, kError);
    EXPECT_EQ(reason.text.rfind("The data source \"ferrodyn1660\" cannot be reached: ", 0), 0U) << reason.text;
    EXPECT_NE(reason.text.find(std::to_string(port)), std::string::npos) << "the driver's own text: " << reason.text;
    EXPECT_NE(reason.text.find("ODBC configuration"), std::string::npos);
    EXPECT_NE(reason.text.find("remove the data source"), std::string::npos);
    EXPECT_NE(reason.text.find("check that the server is running"), std::string::npos) << reason.text;
    EXPECT_EQ(out.lines[2].kind, kError);
    EXPECT_EQ(out.lines[2].text, Message(AppMessage::NotConnected));
    for (const SLine& line : out.lines)
        EXPECT_EQ(line.text.find("Sesame"), std::string::npos) << line.text;
    EXPECT_EQ(Message(AppMessage::NotConnected).find("Initialize"), std::string::npos);
}

} // namespace
} // namespace toroxa
