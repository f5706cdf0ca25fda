#include "util/PathName.h"

#include "framework/InstallLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace toroxa
{
namespace
{

constexpr auto W = PathStyle::Windows;
constexpr auto P = PathStyle::Posix;

std::string Cwd()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(PathNameTest, ConstructionCleansThePath)
{
    struct Case
    {
        const char* name;
        const char* base;  // "<none>" for no base
        PathStyle style;
        std::string expected;
    };
    const Case cases[] = {
        {"C:/x//y\\\\z.txt", "<none>", W, "C:\\x\\y\\z.txt"},
        {"C:\\", "<none>", W, "C:\\"},
        {"C:\\a\\..\\b", "<none>", W, "C:\\b"},
        {"C:\\..\\x", "<none>", W, "C:\\x"},
        {"\\\\srv\\sh\\a\\..\\b", "<none>", W, "\\\\srv\\sh\\b"},
        {"rel\\x", "<none>", W, "rel\\x"},
        {"..\\b\\c.txt", "C:\\a\\x", W, "C:\\a\\b\\c.txt"},
        {"..\\b\\c.txt", "C:", W, "C:\\..\\b\\c.txt"},
        {"f.txt", "", W, "\\f.txt"},
        {"d\\...\\e", "C:\\a\\b\\c", W, "C:\\a\\b\\e"},
        {"", "<none>", W, ""},
        {"/x//y/./z.txt", "<none>", P, "/x/y/z.txt"},
        {"/a/b/../../../c", "<none>", P, "/c"},
        {"a\\b", "<none>", P, Cwd() + "/a\\b"},
        {"../b/c.txt", "/a/x", P, "/a/b/c.txt"},
        {".../e", "/a/b", P, "/a/b/.../e"},
        {"f.txt", "", P, "/f.txt"},
    };
    for (const auto& row : cases)
    {
        const bool noBase = std::string(row.base) == "<none>";
        CPathName path(row.name, noBase ? nullptr : row.base, row.style);
        EXPECT_EQ(path.GetPathString(), row.expected) << row.name << " | " << row.base;
        EXPECT_EQ(path.GetGivenName(), row.name);
    }
}

TEST(PathNameTest, DotSegmentsThatStay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\.hidden\\f", "C:\\a\\.hidden\\f"}, {"C:\\a\\b\\..", "C:\\a\\b\\.."},
        {"C:\\a\\.\\b", "C:\\a\\b"},                {"C:\\a\\..x\\f", "C:\\a\\..x\\f"},
        {"a\\b\\c\\...\\d", "a\\d"},                {"C:\\a\\.", "C:\\a\\."},
    };
    for (const auto& [text, expected] : cases)
    {
        CPathName path(text, CPathName::KeepUnchanged{}, W);
        path.RemoveDotSegments();
        EXPECT_EQ(path.GetPathString(), expected) << text;
    }
    CPathName posix("a/b/c/.../d", CPathName::KeepUnchanged{}, P);
    posix.RemoveDotSegments();
    EXPECT_EQ(posix.GetPathString(), "a/b/c/.../d");
}

TEST(PathNameTest, PartsOfAPath)
{
    struct Case
    {
        const char* path;
        PathStyle style;
        const char* drive;
        const char* directory;
        const char* title;
        const char* extension;
        int dot;
    };
    const Case cases[] = {
        {"C:\\d\\f.txt", W, "C:", "C:\\d\\", "f", "txt", 6},
        {"C:\\a.b\\c", W, "C:", "C:\\a.b\\", "c", "", -1},
        {"C:\\d\\.cfg", W, "C:", "C:\\d\\", "", "cfg", 5},
        {"\\\\srv\\sh\\x.y", W, "", "\\\\srv\\sh\\", "x", "y", 10},
        {"/home/a.b/c", P, "", "/home/a.b/", "c", "", -1},
        {"/home/u/lib.tar.gz", P, "", "/home/u/", "lib.tar", "gz", 15},
        {"C:\\x", P, "", "", "C:\\x", "", -1},
    };
    for (const auto& row : cases)
    {
        CPathName path(row.path, CPathName::KeepUnchanged{}, row.style);
        EXPECT_EQ(path.GetDrive(), row.drive) << row.path;
        EXPECT_EQ(path.GetDirectory(), row.directory) << row.path;
        EXPECT_EQ(path.GetFileTitle(), row.title) << row.path;
        EXPECT_EQ(path.GetExtension(), row.extension) << row.path;
        EXPECT_EQ(path.FindExtension(), row.dot) << row.path;
        EXPECT_EQ(path.GetPathWithoutExtension(), std::string(row.directory) + row.title) << row.path;
    }
}

TEST(PathNameTest, ReplacingExtensionAndTitle)
{
    struct Case
    {
        const char* path;
        PathStyle style;
        bool extension;  // replace the extension, else the title
        const char* with;
        const char* expected;
        const char* old;
    };
    const Case cases[] = {
        {"C:\\d\\f.txt", W, true, "", "C:\\d\\f", "txt"},
        {"C:\\d\\f.txt", W, true, ".lib", "C:\\d\\f.lib", "txt"},
        {"C:\\d\\f.txt", W, true, "chm", "C:\\d\\f.chm", "txt"},
        {"C:\\d\\f", W, false, "g", "C:\\d\\g", "f"},
        {"C:\\d\\f.txt", W, false, "", "C:\\d\\.txt", "f"},
        {"C:\\d\\f.txt", W, false, "g", "C:\\d\\g.txt", "f"},
        {"C:\\d\\f", W, false, "", "C:\\d\\", "f"},
        {"/opt/toroxa/bin/toroxa", P, false, "toroxa-help", "/opt/toroxa/bin/toroxa-help", "toroxa"},
        {"/opt/toroxa/bin/toroxa-help", P, true, "chm", "/opt/toroxa/bin/toroxa-help.chm", ""},
        {"", P, true, "chm", "", ""},
    };
    for (const auto& row : cases)
    {
        CPathName path(row.path, CPathName::KeepUnchanged{}, row.style);
        const std::string old = row.extension ? path.ReplaceExtension(row.with) : path.ReplaceFileTitle(row.with);
        EXPECT_EQ(path.GetPathString(), row.expected) << row.path << " " << row.with;
        EXPECT_EQ(old, row.old) << row.path;
    }
}

TEST(PathNameTest, ComponentsAndShares)
{
    CPathName unc("\\\\srv\\sh\\x", CPathName::KeepUnchanged{}, W);
    EXPECT_TRUE(unc.IsUNC());
    EXPECT_EQ(unc.GetComponent(0), "srv");
    EXPECT_EQ(unc.GetComponent(1), "sh");
    EXPECT_EQ(unc.GetComponent(2), "x");
    EXPECT_EQ(unc.GetComponent(3), "");
    EXPECT_EQ(unc.GetComponent(-1), "");
    EXPECT_EQ(unc.GetUNCShare(), "\\\\srv\\sh");
    EXPECT_EQ(CPathName("\\a", CPathName::KeepUnchanged{}, W).GetComponent(0), "");
    EXPECT_EQ(CPathName("C:\\a", CPathName::KeepUnchanged{}, W).GetComponent(0), "C:");
    EXPECT_EQ(CPathName("C:\\a", CPathName::KeepUnchanged{}, W).GetUNCShare(), "");
    const CPathName posix("/usr/lib", CPathName::KeepUnchanged{}, P);
    EXPECT_FALSE(posix.IsUNC());
    EXPECT_EQ(posix.GetComponent(0), "");
    EXPECT_EQ(posix.GetComponent(2), "lib");
    EXPECT_FALSE(CPathName("//srv/x", CPathName::KeepUnchanged{}, P).IsUNC());
}

TEST(PathNameTest, ParentAppendCompareMove)
{
    CPathName parent;
    CPathName("C:\\f.txt", CPathName::KeepUnchanged{}, W).GetParentDirectory(parent);
    EXPECT_EQ(parent.GetPathString(), "C:");
    EXPECT_EQ(parent.GetGivenName(), "C:\\");
    CPathName("/f.txt", CPathName::KeepUnchanged{}, P).GetParentDirectory(parent);
    EXPECT_EQ(parent.GetPathString(), "/");
    CPathName("/a/b/f.txt", CPathName::KeepUnchanged{}, P).GetParentDirectory(parent);
    EXPECT_EQ(parent.GetPathString(), "/a/b");

    CPathName empty(W);
    empty.AppendComponent("x");
    EXPECT_EQ(empty.GetPathString(), "\\x");
    EXPECT_EQ(empty.GetGivenName(), "\\x");
    CPathName dir("C:\\a\\", CPathName::KeepUnchanged{}, W);
    dir += "x";
    EXPECT_EQ(dir.GetPathString(), "C:\\a\\x");
    CPathName posixDir("/a/", CPathName::KeepUnchanged{}, P);
    posixDir += "x";
    EXPECT_EQ(posixDir.GetPathString(), "/a/x");

    EXPECT_EQ(CPathName("C:\\a\\b", CPathName::KeepUnchanged{}, W).Compare("c:/A/B"), 0);
    EXPECT_NE(CPathName("/a/b", CPathName::KeepUnchanged{}, P).Compare("/A/B"), 0);
    EXPECT_EQ(CPathName("/a/b", CPathName::KeepUnchanged{}, P).Compare("/a/b"), 0);

    CPathName file("/a/b/f.txt", CPathName::KeepUnchanged{}, P);
    const CPathName previous = file.MoveToDirectory("/c/d");
    EXPECT_EQ(previous.GetPathString(), "/a/b");
    EXPECT_EQ(file.GetPathString(), "/c/d/f.txt");
    CPathName windows("C:\\a\\f.txt", CPathName::KeepUnchanged{}, W);
    windows.MoveToDirectory("D:\\x");
    EXPECT_EQ(windows.GetPathString(), "D:\\x\\f.txt");

    CPathName collapse("\\\\\\", CPathName::KeepUnchanged{}, W);
    collapse.CollapseSeparators();
    EXPECT_EQ(collapse.GetPathString(), "\\\\\\");  // three characters or fewer stay
}

TEST(PathNameTest, ModuleDirectoryEndsWithASeparator)
{
    const CPathName dir = GetModuleDirectory(vmGetExecutablePath());
    ASSERT_TRUE(dir.IsSet());
    EXPECT_EQ(dir.GetPathString().back(), '/');
    CPathName help(dir.GetPathString() + "toroxa", CPathName::KeepUnchanged{});
    help.ReplaceFileTitle("toroxa_help");
    help.ReplaceExtension("chm");
    EXPECT_EQ(help.GetFileName(), "toroxa_help.chm");
}

TEST(TextOperationsTest, SearchAndEdit)
{
    EXPECT_EQ(CStringFindChar("abcabc", 2, 'a'), 3);
    EXPECT_EQ(CStringFindChar("", 0, 'a'), -1);
    EXPECT_EQ(CStringFindChar("abc", -1, 'a'), -1);
    EXPECT_EQ(CStringFindText("abcabc", 1, "bc"), 1);
    EXPECT_EQ(CStringFindText("abc", 0, ""), -1);
    EXPECT_EQ(CStringFindText("abc", 0, nullptr), -1);
    EXPECT_EQ(CStringFindOneOfFrom("abc", 0, "xc"), 2);
    EXPECT_EQ(CStringFindOneOfFrom("abc", 3, "c"), -1);

    std::string four = "abcd";
    EXPECT_EQ(CStringDeleteChars(four, 2, 3), -1);
    EXPECT_EQ(four, "abcd");
    EXPECT_EQ(CStringDeleteChars(four, 0, 1), -1);
    EXPECT_EQ(CStringDeleteChars(four, 2, 1), 0);
    EXPECT_EQ(four, "ad");
    std::string empty;
    EXPECT_EQ(CStringDeleteChars(empty, 1, 0), 0);

    std::string text = "  a \tb  ";
    CStringCollapseWhitespace(text);
    EXPECT_EQ(text, "a b");
    text = " a\tb\n";
    CStringRemoveWhitespace(text);
    EXPECT_EQ(text, "ab");
    text = "a-b-c";
    CStringRemoveChar(text, '-');
    EXPECT_EQ(text, "abc");
    text = "a+b=c";
    CStringRemoveChars(text, "+=");
    EXPECT_EQ(text, "abc");
    text = "abca";
    CStringTranslateChars(text, "aa", "xy");
    EXPECT_EQ(text, "xbcx");
    CStringTranslateChars(text, "x", "yz");
    EXPECT_EQ(text, "xbcx");
    CStringReplaceChar(text, 'x', '_');
    EXPECT_EQ(text, "_bc_");
}

} // namespace
} // namespace toroxa
