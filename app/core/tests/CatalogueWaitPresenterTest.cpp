// A start while a tool rewrites the catalogue: what the waiting window says
// for each holder, when the start goes on, quitting, and a lock file that
// cannot be used.

#include "app/core/CatalogueWaitPresenter.h"
#include "app/core/tests/ScriptedCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toroxa
{
namespace
{

using test::CScriptedCatalogue;

const char* const kFile = "/home/ines/.local/share/toroxa/catalogue.db";

SCatalogueClaim Rewriting(std::string tool, long pid)
{
    SCatalogueClaim claim;
    claim.outcome = CCatalogueLock::OpenTry::Rewriting;
    claim.file = kFile;
    claim.holder.tool = std::move(tool);
    claim.holder.pid = pid;
    return claim;
}

SCatalogueClaim Held()
{
    SCatalogueClaim claim;
    claim.file = kFile;
    return claim;
}

// The window names the tool with its process and the catalogue, and says
// that the program starts when the tool is done.
TEST(CatalogueWaitPresenterTest, TheWindowSaysWhoHoldsTheCatalogue)
{
    struct Case
    {
        const char* name;
        SCatalogueClaim claim;
        std::string first;
    };
    const std::vector<Case> cases = {
        {"an update", Rewriting("toroxa-update-catalogue", 4711),
         "toroxa-update-catalogue (process 4711) is updating Toroxa's catalogue "
         "\"/home/ines/.local/share/toroxa/catalogue.db\"."},
        {"an import", Rewriting("toroxa-import", 815),
         "toroxa-import (process 815) is rewriting Toroxa's catalogue "
         "\"/home/ines/.local/share/toroxa/catalogue.db\"."},
        // A lock file that names nobody yet (the tool has just taken it, or
        // an older tool that names itself not at all).
        {"an unnamed holder", Rewriting("", 0),
         "toroxa-update-catalogue or toroxa-import is updating Toroxa's catalogue "
         "\"/home/ines/.local/share/toroxa/catalogue.db\"."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CScriptedCatalogue catalogue;
        catalogue.claims = {c.claim};
        CCatalogueWaitPresenter wait(catalogue);
        EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
        EXPECT_TRUE(wait.TextChanged());
        EXPECT_EQ(wait.Text().substr(0, c.first.size()), c.first) << wait.Text();
        EXPECT_NE(wait.Text().find("Toroxa will start as soon as it is done."), std::string::npos);
        EXPECT_TRUE(wait.StartNote().empty());
    }
    EXPECT_EQ(CCatalogueWaitPresenter::Title(), "Toroxa is waiting for its catalogue");
}

// Each try asks the catalogue again: the text follows a new holder, and
// once the tool lets go the start goes on and nothing more is tried.
TEST(CatalogueWaitPresenterTest, TheStartGoesOnWhenTheToolLetsGo)
{
    CScriptedCatalogue catalogue;
    catalogue.claims = {Rewriting("toroxa-update-catalogue", 4711),
                        Rewriting("toroxa-update-catalogue", 4711), Rewriting("toroxa-import", 4712), Held()};
    CCatalogueWaitPresenter wait(catalogue);
    EXPECT_EQ(wait.State(), CatalogueWait::Wait);

    EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
    EXPECT_TRUE(wait.TextChanged());
    EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
    EXPECT_FALSE(wait.TextChanged());
    EXPECT_EQ(wait.Try(), CatalogueWait::Wait);
    EXPECT_TRUE(wait.TextChanged());
    EXPECT_EQ(wait.Text().rfind("toroxa-import (process 4712) is rewriting", 0), 0U) << wait.Text();

    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    EXPECT_TRUE(wait.StartNote().empty());
    EXPECT_EQ(catalogue.claimsMade, 4);
    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    wait.Quit();
    EXPECT_EQ(wait.State(), CatalogueWait::Start);
    EXPECT_EQ(catalogue.claimsMade, 4);
}

// A catalogue that is free (or a data source) starts at the first try,
// without a window.
TEST(CatalogueWaitPresenterTest, AFreeCatalogueStartsAtOnce)
{
    CScriptedCatalogue catalogue;
    CCatalogueWaitPresenter wait(catalogue);
    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    EXPECT_TRUE(wait.Text().empty());
    EXPECT_TRUE(wait.StartNote().empty());
}

// Quit gives the start up: nothing more is tried, whatever the tool does.
TEST(CatalogueWaitPresenterTest, QuitEndsTheWait)
{
    CScriptedCatalogue catalogue;
    catalogue.claims = {Rewriting("toroxa-import", 815), Held()};
    CCatalogueWaitPresenter wait(catalogue);
    ASSERT_EQ(wait.Try(), CatalogueWait::Wait);
    wait.Quit();
    EXPECT_EQ(wait.State(), CatalogueWait::Quit);
    EXPECT_EQ(wait.Try(), CatalogueWait::Quit);
    EXPECT_EQ(catalogue.claimsMade, 1);
    EXPECT_TRUE(wait.StartNote().empty());
}

// A lock file that cannot be used is no reason to wait: the start goes on
// and its note says why, what to do and what may happen meanwhile.
TEST(CatalogueWaitPresenterTest, ALockFileThatCannotBeUsedStartsWithANote)
{
    SCatalogueClaim claim = Held();
    claim.outcome = CCatalogueLock::OpenTry::NoLockFile;
    claim.why = "its lock file \"/home/ines/.local/share/toroxa/.catalogue.db.lock\" is there but cannot be "
                "opened for writing (Permission denied; it belongs to root, mode 0644): make it yours";
    CScriptedCatalogue catalogue;
    catalogue.claims = {claim};
    CCatalogueWaitPresenter wait(catalogue);
    EXPECT_EQ(wait.Try(), CatalogueWait::Start);
    EXPECT_TRUE(wait.Text().empty());
    EXPECT_EQ(
        wait.StartNote(),
        "Toroxa cannot mark its catalogue \"/home/ines/.local/share/toroxa/catalogue.db\" as open: " +
            claim.why +
            ". Until that is mended, toroxa-update-catalogue or toroxa-import --sqlite could replace the "
            "catalogue while Toroxa runs.");
}

} // namespace
} // namespace toroxa
