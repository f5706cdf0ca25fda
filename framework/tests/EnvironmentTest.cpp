#include "framework/InstallLayout.h"
#include "framework/Registration.h"
#include "framework/SimtraLocator.h"
#include "framework/Version.h"

#include "framework/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;

TEST(InstallLayoutTest, RootComesFromTheVariableOrTheExecutable)
{
    test::CEnvGuard env;
    env.Set(kInstallRootVariable, "/opt/toroxa//");
    EXPECT_EQ(kvsGetInstallRoot(), "/opt/toroxa");
    env.Unset(kInstallRootVariable);
    const fs::path exe = vmGetExecutablePath();
    EXPECT_EQ(kvsGetInstallRoot(), exe.parent_path().parent_path().string());
}

TEST(InstallLayoutTest, RootOfAnExecutableInBinOrLibexec)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/toroxa/bin/toroxa", "/opt/toroxa"},
        {"/usr/libexec/toroxa/helper", "/usr"},
        {"/usr/libexec/helper", "/usr"},
        {"/opt/libexec/bin/toroxa", "/opt/libexec"},
        {"/usr/libexec/other/helper", "/usr/libexec"},
        {"/home/u/build/app/toroxa", "/home/u/build"},
        {"toroxa", ""},
        {"", ""},
    };
    for (const auto& [exe, root] : cases)
        EXPECT_EQ(InstallRootOfExecutable(exe), root) << exe;
}

TEST(InstallLayoutTest, CatalogueFolderFallsBackToEnglish)
{
    test::CTestInstall install;
    install.Env().Set("LC_ALL", "de_DE.UTF-8");
    const std::string mesk = install.Root() + "/share/Velmar/MESK/";
    EXPECT_EQ(vmGetMeskCatalogDir(true), mesk + "ENU");
    fs::create_directories(mesk + "DEU");
    EXPECT_EQ(vmGetMeskCatalogDir(true), mesk + "DEU");
    EXPECT_EQ(vmGetMeskCatalogDir(false), mesk + "ENU");
    EXPECT_EQ(vmGetShareResourcesDir(), install.Root() + "/share/vmResources");
    EXPECT_EQ(vmGetModuleIconsDir("vmFerrodyn"), install.Root() + "/share/vmResources/vmFerrodyn/Icons/");
    EXPECT_EQ(vmGetModuleXmlFile("m", true), install.Root() + "/share/vmResources/m/XML/ENU/m.xml");
}

TEST(InstallLayoutTest, ToolPathsGoInFrontOfTheSearchPath)
{
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/usr/bin", 1);
    setenv("TCL_LIBRARY", "/x", 1);
    unsetenv("KVS_VELMAR_TCL_PATH");
    vmSetToolPaths(nullptr);
    EXPECT_STREQ(std::getenv("PATH"), "/usr/bin");
    vmSetToolPaths("/opt/velmar");
    EXPECT_STREQ(std::getenv("PATH"), "/opt/velmar/tools/tcltk/8.4/bin:/opt/velmar/tools/jre/bin/client:/usr/bin");
    EXPECT_EQ(std::getenv("TCL_LIBRARY"), nullptr);
    setenv("PATH", "/usr/bin", 1);
    setenv("KVS_VELMAR_TCL_PATH", "/tcl", 1);
    vmSetToolPaths("/opt/velmar");
    EXPECT_STREQ(std::getenv("PATH"), "/tcl:/opt/velmar/tools/jre/bin/client:/usr/bin");
    unsetenv("KVS_VELMAR_TCL_PATH");
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(InstallLayoutTest, LanguageFromTheLocale)
{
    test::CEnvGuard env;
    env.Unset("LC_ALL");
    env.Unset("LC_MESSAGES");
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "DEU"}, {"fr_FR", "FRA"}, {"ja_JP.UTF-8", "JPN"}, {"C", "ENU"}, {"xx_YY", "ENU"}};
    for (const auto& [lang, expected] : cases)
    {
        env.Set("LANG", lang);
        EXPECT_EQ(vmGetSystemLanguage(), expected) << lang;
    }
}

TEST(EnvironmentFlagTest, ReadsOnceAndRemembers)
{
    test::CEnvGuard env;
    const std::pair<const char*, bool> cases[] = {
        {"yes", true}, {"TRUE", true}, {"10", true}, {"on", false}, {"0", false}};
    int i = 0;
    for (const auto& [value, expected] : cases)
    {
        const std::string name = "TOROXA_TEST_SWITCH_" + std::to_string(i++);
        env.Set(name, value);
        EXPECT_EQ(vmIsEnvironmentFlagSet(name.c_str()), expected) << value;
        env.Set(name, expected ? "0" : "1");
        EXPECT_EQ(vmIsEnvironmentFlagSet(name.c_str()), expected) << value;
    }
    EXPECT_FALSE(vmIsEnvironmentFlagSet(""));
    EXPECT_FALSE(vmIsEnvironmentFlagSet(nullptr));
    EXPECT_FALSE(vmIsDotNetInstalled());
}

TEST(SplitStringTest, KeepsTheLastPartEvenWhenEmpty)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a;b;", {"a", "b", ""}}, {"", {""}}, {"abc", {"abc"}}, {";;", {"", "", ""}}};
    for (const auto& [text, parts] : cases)
    {
        std::vector<std::string> out;
        vmSplitString(text, out, ";");
        EXPECT_EQ(out, parts) << text;
    }
    vmSetSharedValue(7);
    EXPECT_EQ(vmGetSharedValue(), 7);
}

TEST(VersionTest, AboutBoxLineAndQueries)
{
    std::string line;
    EXPECT_TRUE(vmGetProductVersionString(line));
    EXPECT_EQ(line, "16.6-p003 (v16-6-112B) 9/18/2012");
    EXPECT_EQ(vmGetProductPatchLevel(), 0);

    const char* ident = "@(#)Maker toroxa v16-6-112B 9/18/2012 (c) Maker";
    vmVersionRecord record{};
    std::string answer;
    EXPECT_EQ(vmGetProductInfo("ProductVersion", &answer, ident, &record), 23);
    EXPECT_EQ(answer, "Unreleased (v16-6-112B)");
    std::strcpy(record.version, "16.6");
    std::strcpy(record.patch, "p003");
    EXPECT_EQ(vmGetProductInfo("ProductVersion", &answer, nullptr, &record), 9);
    EXPECT_EQ(answer, "16.6-p003");
    answer = "untouched";
    EXPECT_EQ(vmGetProductInfo("ProductBuildTime", &answer, nullptr, &record), 0);
    EXPECT_EQ(answer, "untouched");
    EXPECT_EQ(vmGetProductInfo("productversion", nullptr, ident, &record), -1);
    EXPECT_EQ(vmGetProductInfo("ProductVersion ", nullptr, ident, &record), -1);
    EXPECT_EQ(vmGetProductInfo(nullptr, nullptr, ident, &record), -1);
    EXPECT_EQ(vmPatchLevelOf("1.25"), 12500);
    EXPECT_EQ(vmPatchLevelOf("unreleased"), 0);
    EXPECT_EQ(vmProgramVersionRecord().buildTime, 0x5034BCE2u);
    std::string copyright;
    EXPECT_TRUE(vmGetProductCopyright(copyright));
    EXPECT_EQ(copyright.back(), ' ');
}

TEST(RegistrationTest, NothingToRedirect)
{
    test::CEnvGuard env;
    env.Unset("PYM_VELMAR_DISABLE_ADMIN_MODE");
    EXPECT_EQ(vmBeginPerUserRegistration(), 1);
    EXPECT_EQ(vmEndPerUserRegistration(), 1);
    EXPECT_EQ(vmIsUserAdmin(), ::geteuid() == 0);
    env.Set("PYM_VELMAR_DISABLE_ADMIN_MODE", "");
    EXPECT_FALSE(vmIsUserAdmin());
    EXPECT_EQ(vmGetRegistrationRoot(), vmRegistrationRoot::User);
    EXPECT_FALSE(vmIsWow64());
    EXPECT_EQ(std::getenv("OAPERUSERTLIBREG"), nullptr);
}

class SimtraLocatorTest : public ::testing::Test
{
protected:
    SimtraLocatorTest()
    {
        m_env.Set("HOME", m_home.Path());
        m_env.Set(kInstallRootVariable, m_root.Path());
        m_shared = m_root.Path() + "/tools/simtra/Simtra.ini";
        test::WriteText(m_shared, "[Options]\nx=1\n");
        ::chmod(m_shared.c_str(), 0444);
        m_env.Unset("SIMTRAINIPATH");
    }

    test::CTempFolder m_home;
    test::CTempFolder m_root;
    test::CEnvGuard m_env;
    std::string m_shared;
};

TEST_F(SimtraLocatorTest, FirstCallMakesAWritableUserCopy)
{
    const std::string folder = m_home.Path() + "/kvssetup/Velmar_Simtra/16.6.0";
    const std::string copy = vmGetSimtraIniPath();
    EXPECT_EQ(copy, folder + "/Simtra.ini");
    EXPECT_EQ(::access(copy.c_str(), R_OK | W_OK), 0);
    EXPECT_TRUE(fs::is_directory(m_home.Path() + "/kvssetup/Velmar_Simtra/backup"));
    test::WriteText(copy, "[Options]\nx=2\n");  // the user's edit survives
    EXPECT_EQ(vmGetSimtraIniPath(), copy);
    std::ifstream in(copy);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    EXPECT_EQ(line, "x=2");
}

TEST_F(SimtraLocatorTest, SourcesAndFallbacks)
{
    m_env.Set("SIMTRAINIPATH", m_root.Path() + "/nowhere.ini");
    EXPECT_EQ(vmGetSimtraIniPath(), "");
    m_env.Unset("SIMTRAINIPATH");
    m_env.Unset("HOME");
    EXPECT_EQ(vmGetSimtraIniPath(), m_shared);  // no user copy without a home folder
    m_env.Set("HOME", m_home.Path() + "/missing/home");
    EXPECT_EQ(vmGetSimtraIniPath(), m_shared);
    m_env.Set(kInstallRootVariable, m_root.Path() + "/empty");
    EXPECT_EQ(vmGetSimtraIniPath(), "");
}

TEST_F(SimtraLocatorTest, SetupFileCandidates)
{
    EXPECT_FALSE(vmCollectSetupFileCandidates("P", "sub", "", *std::make_unique<std::vector<std::string>>()));
    test::WriteText(m_home.Path() + "/kvssetup/P/16.6.0/a.cfg", "");
    test::WriteText(m_home.Path() + "/kvssetup/P/a.cfg", "");
    test::WriteText(m_root.Path() + "/tools/sub/a.cfg", "");
    std::vector<std::string> candidates;
    EXPECT_TRUE(vmCollectSetupFileCandidates("P", "sub", "a.cfg", candidates));
    EXPECT_EQ(candidates, (std::vector<std::string>{m_home.Path() + "/kvssetup/P/16.6.0/a.cfg",
                                                    m_home.Path() + "/kvssetup/P/a.cfg",
                                                    m_root.Path() + "/tools/sub/a.cfg"}));
    EXPECT_EQ(vmFindSetupFile("P", "sub", "a.cfg"), candidates.front());
    EXPECT_TRUE(vmHasWritableSetupFile("P", "16.6.0", m_root.Path() + "/tools/sub/a.cfg"));
}

} // namespace
} // namespace toroxa
