// Who holds the catalogue's lock, as a program or a tool that meets it tells.

#include "catalogue/CatalogueLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;

class CatalogueLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "toroxa-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_file = m_folder / "catalogue.db";
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    fs::path m_folder;
    fs::path m_file;
};

// While a tool rewrites the catalogue, a starting program's try is told so and
// the holder is named; another tool is refused with that name; once the
// tool lets go the program holds its mark and the tools are refused as such.
TEST_F(CatalogueLockTest, TheHolderIsNamedToWhoeverMeetsIt)
{
    const std::string pid = std::to_string(::getpid());
    for (const CatalogueRewriter tool : {CatalogueRewriter::Update, CatalogueRewriter::Import})
    {
        const std::string name(RewriterName(tool));
        SCOPED_TRACE(name);
        CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
        std::string why;
        {
            const CCatalogueLock rewrite = CCatalogueLock::TakeForUpdate(m_file, tool, refusal, why);
            ASSERT_TRUE(rewrite.Held()) << why;

            CCatalogueLock::OpenTry outcome = CCatalogueLock::OpenTry::Held;
            const CCatalogueLock open = CCatalogueLock::TryHoldOpen(m_file, outcome, why);
            EXPECT_FALSE(open.Held());
            EXPECT_EQ(outcome, CCatalogueLock::OpenTry::Rewriting);
            EXPECT_EQ(ReadCatalogueHolder(m_file).Describe(), name + " (process " + pid + ")");

            const CCatalogueLock second =
                CCatalogueLock::TakeForUpdate(m_file, CatalogueRewriter::Import, refusal, why);
            EXPECT_FALSE(second.Held());
            EXPECT_EQ(refusal, CCatalogueLock::Refusal::AnotherRewrite);
            EXPECT_EQ(why, name + " (process " + pid + ")");
        }
        CCatalogueLock::OpenTry outcome = CCatalogueLock::OpenTry::Rewriting;
        const CCatalogueLock open = CCatalogueLock::TryHoldOpen(m_file, outcome, why);
        EXPECT_TRUE(open.Held());
        EXPECT_EQ(outcome, CCatalogueLock::OpenTry::Held);
        const CCatalogueLock update = CCatalogueLock::TakeForUpdate(m_file, tool, refusal, why);
        EXPECT_FALSE(update.Held());
        EXPECT_EQ(refusal, CCatalogueLock::Refusal::ProgramOpen);
    }
}

// A lock file that names no holder (an older tool's) is told as either tool.
TEST_F(CatalogueLockTest, ALockFileWithoutAHolderNamesBothTools)
{
    EXPECT_EQ(ReadCatalogueHolder(m_file).Describe(), "toroxa-update-catalogue or toroxa-import");
}

// A lock file that is there but cannot be opened for writing is named as
// such, with what to do, to a tool and to a starting program alike.
TEST_F(CatalogueLockTest, ALockFileThatCannotBeOpenedSaysWhatToDo)
{
    fs::create_directory(CatalogueLockFile(m_file));
    CCatalogueLock::Refusal refusal = CCatalogueLock::Refusal::None;
    std::string why;
    const CCatalogueLock update =
        CCatalogueLock::TakeForUpdate(m_file, CatalogueRewriter::Update, refusal, why);
    EXPECT_FALSE(update.Held());
    EXPECT_EQ(refusal, CCatalogueLock::Refusal::NoLockFile);
    for (const char* part : {"is there but cannot be opened for writing", "make it yours and writable",
                             "or remove it while no Toroxa program and no catalogue tool runs"})
        EXPECT_NE(why.find(part), std::string::npos) << why;
    EXPECT_EQ(why.find("cannot be made"), std::string::npos) << why;

    CCatalogueLock::OpenTry outcome = CCatalogueLock::OpenTry::Held;
    std::string openWhy;
    const CCatalogueLock open = CCatalogueLock::TryHoldOpen(m_file, outcome, openWhy);
    EXPECT_FALSE(open.Held());
    EXPECT_EQ(outcome, CCatalogueLock::OpenTry::NoLockFile);
    EXPECT_EQ(openWhy, why);
}

} // namespace
} // namespace toroxa
