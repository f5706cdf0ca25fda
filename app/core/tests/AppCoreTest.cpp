#include "app/core/FerrodynAppCore.h"
#include "app/core/tests/ScriptedCatalogue.h"

#include "framework/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <optional>
#include <string>
#include <vector>

namespace toroxa
{
namespace
{

using test::CScriptedCatalogue;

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

// A catalogue the start could not mark open is told first, as an error
// line that shows the output window, whether the catalogue then loads or
// cannot be reached; it is told once.
TEST(AppCoreTest, ACatalogueNotMarkedOpenIsToldFirst)
{
    for (const bool connects : {true, false})
    {
        SCOPED_TRACE(connects ? "loads" : "unreachable");
        CFerrodynAppCore app;
        CScriptedCatalogue catalogue;
        catalogue.summary = "loaded";
        catalogue.connects = connects;
        CLinesSink out;
        app.StartCatalogue(catalogue, "not marked open");
        app.ReportCatalogueStartup(out);
        ASSERT_FALSE(out.lines.empty());
        EXPECT_EQ(out.lines.front(), (std::pair<int, std::string>{2, "not marked open"}));
        // Then the summary, or status 53 and message 1090.
        EXPECT_EQ(out.lines.size(), connects ? 2U : 3U);
        out.lines.clear();
        app.ReportCatalogueStartup(out);
        EXPECT_TRUE(std::none_of(out.lines.begin(), out.lines.end(),
                                 [](const auto& line) { return line.second == "not marked open"; }));
    }
}

} // namespace
} // namespace toroxa
