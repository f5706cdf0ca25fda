// Saves as a user of their own (the tests run as root, who may act as any
// user): beside another user's file, into a folder the saver may not list.

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectFixtures.h"
#include "ports/fakes/FakePorts.h"
#include "util/tests/FileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;
using test::FillDocument;
using test::ReadFileBytes;

// Saves a new two-design flyback project at the results step as path, its
// models and templates in models (in a child that acts as another user);
// said: the outcome's detail and error lines.
SProjectOutcome SaveAtResultsStep(const fs::path& models, const fs::path& path, std::string& said)
{
    CProjectDocument document;
    document.SetModelEnvironment(test::FakeEnvironment({{"TEMP", models.string()}}));
    document.SetModelClock([] { return test::FixedTime(); });
    document.SetTemplateFolders({models});
    FillDocument(document, kFlybackTransformer, 5, 2);
    document.SetModifiedFlag(true);
    const SProjectOutcome outcome = document.DoSave(path, true, false);
    said = outcome.detail;
    for (const std::string& line : outcome.errorLines)
        said += "\n" + line;
    return outcome;
}

// Another user's file under the library's name is never replaced nor moved,
// whatever the kernel allows: in a shared sticky folder (mode 1777, as /tmp)
// of root's, where the kernel refuses; in one the saver owns, and as root,
// where it would not. The project is saved, the library is not, and the
// line says whose the file is, never that it is the library of the
// project's previous save.
TEST(ProjectSaveAsUser, AnotherUsersFileUnderTheLibrarysNameIsNeverReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as one user beside another's file needs root";
    constexpr uid_t kSaver = 4245, kOther = 4246;
    const struct
    {
        const char* name;
        uid_t folderOwner;
        uid_t saver;
    } cases[] = {
        {"a sticky folder of root's", 0, kSaver},
        {"a sticky folder of the saver's", kSaver, kSaver},
        {"root saving", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const test::COpenScratch root;
        ASSERT_FALSE(root.Path().empty());
        const fs::path models = root.Path() / "models";
        fs::create_directory(models);
        ASSERT_EQ(::chown(models.c_str(), c.saver, c.saver), 0);
        const fs::path shared = root.Path() / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const fs::path library = shared / "p.lib";
        test::WriteFileBytes(library, "their own file");
        ASSERT_EQ(::chown(library.c_str(), kOther, kOther), 0);

        const test::SChildOutcome child = test::RunInChild(
            [&](std::string& said)
            {
                const SProjectOutcome outcome = SaveAtResultsStep(models, shared / "p.frx", said);
                return outcome.Ok() ? (outcome.libraryWritten ? 2 : 0) : 1;
            },
            c.saver);
        ASSERT_TRUE(child.exited);
        const std::string& said = child.said;
        EXPECT_EQ(child.status, 0) << said; // saved, its library not written
        EXPECT_THAT(said, ::testing::Not(::testing::HasSubstr("previous save")));
        EXPECT_THAT(said, ::testing::HasSubstr("\"" + library.string() +
                                               "\" beside the project belongs to another user"));
        EXPECT_THAT(said, ::testing::HasSubstr("the model library was not written"));
        EXPECT_EQ(ReadFileBytes(library), "their own file");
        struct stat st = {};
        ASSERT_EQ(::stat(library.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOther);
        EXPECT_TRUE(fs::exists(shared / "p.frx"));
    }
}

// A drop-box folder the user may write into and search but not list (mode
// 0333) takes a project with its library as any folder does. Saved as a
// user of its own (root lists every folder).
TEST(ProjectSaveAsUser, AProjectIsSavedIntoAFolderItsUserMayNotList)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as another user needs root";
    constexpr uid_t kSaver = 4247;
    const test::COpenScratch root;
    ASSERT_FALSE(root.Path().empty());
    const fs::path models = root.Path() / "models";
    const fs::path drop = root.Path() / "drop";
    for (const fs::path& folder : {models, drop})
    {
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), kSaver, kSaver), 0);
    }
    ASSERT_EQ(::chmod(drop.c_str(), 0333), 0);
    const test::SChildOutcome child = test::RunInChild(
        [&](std::string& said)
        {
            const SProjectOutcome outcome = SaveAtResultsStep(models, drop / "buck.frx", said);
            return outcome.Ok() && outcome.libraryWritten ? 0 : 1;
        },
        kSaver);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, 0) << child.said;
    EXPECT_TRUE(fs::is_regular_file(drop / "buck.frx"));
    EXPECT_TRUE(fs::is_regular_file(drop / "buck.lib"));
}

} // namespace
} // namespace toroxa
