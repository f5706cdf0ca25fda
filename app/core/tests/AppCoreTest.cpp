#include "app/core/FerrodynAppCore.h"

#include "framework/Messages.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace toroxa
{
namespace
{

class CScriptedCatalogue : public ICatalogueService
{
public:
    SCataloguePreparation PrepareDefault() override { return preparation; }
    void TestConnection() override
    {
        ++tests;
        if (!connects)
            throw 53U;
    }
    std::string DescribeConnectionProblem() const override { return reason; }
    std::string DescribeLoadProblem() const override { return advice; }
    void SetStatusCallback(CatalogueStatusCallback callback) override
    {
        callbackInstalled = static_cast<bool>(callback);
    }
    void LoadDatabase() override
    {
        ++loads;
        if (loadFailure)
            throw *loadFailure;
    }
    bool LeavesCatalogueUnusable(int status) const override { return status == 17 || status == 54; }
    void FreeCaches() override { ++frees; }
    std::string LoadedSummary() const override { return summary; }

    std::string summary;
    std::string reason;
    std::string advice;
    int tests = 0;
    SCataloguePreparation preparation;
    bool connects = true;
    std::optional<unsigned> loadFailure;
    bool callbackInstalled = false;
    int loads = 0;
    int frees = 0;
};

class CLinesSink : public IOutputSink
{
public:
    void OutputMessage(int kind, const std::string& text) override { lines.push_back({kind, text}); }
    std::vector<std::pair<int, std::string>> lines;
};

std::string Message(unsigned long number)
{
    std::string text;
    vmGetMessageText(text, AppMessage::kModule, number);
    return text;
}

TEST(AppCoreTest, AConnectedCatalogueLoadsQuietly)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    EXPECT_TRUE(app.IsCatalogueConnected());
    EXPECT_FALSE(app.IsCatalogueFailed());
    EXPECT_TRUE(catalogue.callbackInstalled);
    EXPECT_EQ(catalogue.loads, 1);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_TRUE(app.CanStartNewProject());
    EXPECT_FALSE(app.CanInitializeCatalogue(false));
}

TEST(AppCoreTest, ALoadedCatalogueIsNamedWithWhatItHolds)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    catalogue.summary = "Catalogue loaded from test: 4 vendors.";
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0].second.find("4 vendors"), std::string::npos);
}

TEST(AppCoreTest, WithoutAConnectionNewInitializeAndDataEntryAreOff)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    catalogue.connects = false;
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    EXPECT_FALSE(app.IsCatalogueConnected());
    EXPECT_FALSE(catalogue.callbackInstalled);
    EXPECT_EQ(catalogue.loads, 0);
    ASSERT_EQ(out.lines.size(), 2U);
    EXPECT_EQ(out.lines[0], (std::pair<int, std::string>{0, StatusLineText(53)}));
    EXPECT_EQ(out.lines[1], (std::pair<int, std::string>{2, Message(AppMessage::NotConnected)}));
    EXPECT_FALSE(app.CanStartNewProject());
    EXPECT_FALSE(app.CanInitializeCatalogue(false));
    EXPECT_FALSE(app.CanEnterCatalogueData());

    app.InitializeCatalogue(catalogue, out);
    EXPECT_EQ(catalogue.loads, 0);
    app.ExitCatalogue(catalogue);
    EXPECT_EQ(catalogue.frees, 0);
}

TEST(AppCoreTest, AnEmptyTableKeepsInitializeOnUntilAReloadSucceeds)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    catalogue.loadFailure = 17U;
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    ASSERT_EQ(out.lines.size(), 2U);
    EXPECT_EQ(out.lines[0], (std::pair<int, std::string>{2, StatusLineText(17)}));
    EXPECT_EQ(out.lines[1], (std::pair<int, std::string>{2, Message(AppMessage::EmptyTable)}));
    EXPECT_TRUE(app.IsCatalogueFailed());
    EXPECT_FALSE(app.CanStartNewProject());
    EXPECT_TRUE(app.CanInitializeCatalogue(false));
    EXPECT_FALSE(app.CanInitializeCatalogue(true));
    EXPECT_TRUE(app.CanEnterCatalogueData());

    out.lines.clear();
    app.InitializeCatalogue(catalogue, out);
    EXPECT_TRUE(app.IsCatalogueFailed());
    EXPECT_EQ(out.lines.size(), 2U);

    catalogue.loadFailure.reset();
    app.InitializeCatalogue(catalogue, out);
    EXPECT_FALSE(app.IsCatalogueFailed());
    EXPECT_TRUE(app.CanStartNewProject());

    app.ExitCatalogue(catalogue);
    EXPECT_EQ(catalogue.frees, 1);
}

TEST(AppCoreTest, EveryOtherLoadFailureIsToldToo)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    catalogue.loadFailure = 19U;
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    ASSERT_EQ(out.lines.size(), 1U);
    EXPECT_EQ(out.lines[0].first, 2);
    EXPECT_FALSE(app.IsCatalogueFailed());
}

// Why the catalogue is not connected comes between status 53 and message
// 1090; a load failure names the catalogue in use before message 1091.
TEST(AppCoreTest, TheReasonsAreToldWhereTheyBelong)
{
    struct Case
    {
        const char* name;
        std::function<void(CScriptedCatalogue&)> script;
        std::vector<std::pair<int, std::string>> lines;
        int connectionTests;
    };
    const std::vector<Case> cases = {
        {"unreachable",
         [](CScriptedCatalogue& c)
         {
             c.connects = false;
             c.reason = "The data source is down.";
         },
         {{0, StatusLineText(53)}, {2, "The data source is down."}, {2, Message(AppMessage::NotConnected)}},
         1},
        // No shipped catalogue to copy: the connection is not even tried,
        // as it would make an empty catalogue file.
        {"nothing to connect to",
         [](CScriptedCatalogue& c) {
             c.preparation = {true, "No catalogue here."};
         },
         {{0, StatusLineText(53)}, {2, "No catalogue here."}, {2, Message(AppMessage::NotConnected)}},
         0},
        {"empty table",
         [](CScriptedCatalogue& c)
         {
             c.loadFailure = 54U;
             c.advice = "The file is empty.";
         },
         {{2, StatusLineText(54)}, {2, "The file is empty."}, {2, Message(AppMessage::EmptyTable)}},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFerrodynAppCore app;
        CScriptedCatalogue catalogue;
        c.script(catalogue);
        CLinesSink out;
        app.StartCatalogue(catalogue);
        app.ReportCatalogueStartup(out);
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(catalogue.tests, c.connectionTests);
        EXPECT_FALSE(app.CanStartNewProject());
    }
}

TEST(AppCoreTest, ThePreparationIsToldFirst)
{
    CFerrodynAppCore app;
    CScriptedCatalogue catalogue;
    catalogue.preparation.message = "copied";
    CLinesSink out;
    app.StartCatalogue(catalogue);
    app.ReportCatalogueStartup(out);
    EXPECT_EQ(out.lines, (std::vector<std::pair<int, std::string>>{{0, "copied"}}));
    out.lines.clear();
    app.ReportCatalogueStartup(out);
    EXPECT_TRUE(out.lines.empty());
}

} // namespace
} // namespace toroxa
