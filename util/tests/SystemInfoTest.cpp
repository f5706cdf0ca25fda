#include "util/SystemInfo.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

TEST(SystemInfoTest, OwnerFromTheAccount)
{
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));
    EXPECT_EQ(GetRegisteredOwner(), gecos.size() < 80 ? gecos : "");

    EXPECT_TRUE(ShellShowsExtension("txt"));
    EXPECT_TRUE(ShellShowsExtension(".txt"));
}

TEST(SystemInfoTest, CommandLines)
{
    EXPECT_EQ(QuoteForCommandLine("\"already\""), "\"already\"");
    EXPECT_EQ(QuoteForCommandLine(""), "\"\"");
    EXPECT_EQ(QuoteForCommandLine("a b"), "\"a b\"");
    std::string program;
    std::string arguments;
    SplitCommandLine("\"/opt/my tools/sim\"", program, arguments);
    EXPECT_EQ(program, "\"/opt/my tools/sim\"");
    EXPECT_EQ(arguments, "");
    SplitCommandLine("sim   -b file.cir", program, arguments);
    EXPECT_EQ(program, "\"sim\"");
    EXPECT_EQ(arguments, " -b file.cir");
}

} // namespace
} // namespace toroxa
