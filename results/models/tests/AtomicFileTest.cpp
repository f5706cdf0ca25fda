#include "results/models/AtomicFile.h"
#include "results/models/tests/ModelFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test
{
protected:
    void TearDown() override { SetWriteFaultHookForTesting({}); }
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    test::CScratchFolder m_scratch;
    const fs::path m_folder = m_scratch.Path();
};

TEST_F(AtomicFile, WritesAndReplacesKeepingThePermissionBits)
{
    const fs::path target = m_folder / "a.frx";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, std::string("one\0two", 7), error)) << error;
    EXPECT_EQ(test::ReadFileBytes(target), std::string("one\0two", 7));
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(target, "second", error)) << error;
    EXPECT_EQ(test::ReadFileBytes(target), "second");
    struct stat st = {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFile, AFailureAtAnyStageLeavesTheOldFileWhole)
{
    const fs::path target = m_folder / "project.frx";
    const std::string old(10000, 'o');
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, old, error));
    for (const WriteStage failing :
         {WriteStage::Create, WriteStage::Write, WriteStage::Sync, WriteStage::Rename})
    {
        SCOPED_TRACE(static_cast<int>(failing));
        SetWriteFaultHookForTesting([failing](WriteStage stage) { return stage == failing; });
        error.clear();
        EXPECT_FALSE(WriteFileAtomically(target, std::string(20000, 'n'), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(test::ReadFileBytes(target), old);
        EXPECT_EQ(EntryCount(), 1u); // no temporary file left behind
    }
}

TEST_F(AtomicFile, ALinkedTargetIsWrittenThroughTheLink)
{
    fs::create_directory(m_folder / "real");
    const fs::path real = m_folder / "real" / "p.frx";
    std::ofstream(real) << "old";
    const fs::path link = m_folder / "link.frx";
    fs::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFileBytes(real), "new");
}

TEST_F(AtomicFile, AMissingFolderIsAnError)
{
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(m_folder / "no" / "such.frx", "x", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace toroxa
