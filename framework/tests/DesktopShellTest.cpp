#include "framework/DesktopShell.h"

#include "framework/Messages.h"
#include "framework/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

TEST(DesktopShellTest, OrganisationFromTheProfile)
{
    vmGetProfileStore().WriteProfileString(kOrganizationSection, kOrganizationKey, "Quillon Magnetics");
    EXPECT_EQ(GetRegisteredOrganization(), "Quillon Magnetics");
    vmGetProfileStore().WriteProfileString(kOrganizationSection, kOrganizationKey, std::string(80, 'x'));
    EXPECT_EQ(GetRegisteredOrganization(), "");
    vmGetProfileStore().WriteProfileString(kOrganizationSection, kOrganizationKey, "");
}

TEST(DesktopShellTest, OpeningGoesThroughTheOpenerAndWarnsOnFailure)
{
    test::CTestInstall install;
    test::CRecordingPresenter presenter;
    std::vector<std::string> opened;
    bool works = true;
    vmSetDocumentOpener(
        [&](const std::string& target)
        {
            opened.push_back(target);
            return works;
        });
    EXPECT_EQ(ShellOpenWithFallback("https://example.invalid/a b;rm -rf"), 0);
    EXPECT_EQ(opened.back(), "https://example.invalid/a b;rm -rf");
    works = false;
    EXPECT_EQ(ShellOpenWithFallback("x"), 1);
    EXPECT_EQ(ShellOpenOrWarn("x", kDuzuver, 1030), IDOK);
    EXPECT_EQ(ShellOpenOrWarnResource("x", 1136), IDOK);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[0].style, 0x1030u);
    EXPECT_EQ(presenter.boxes[1].text, "Fill in every required field.");
    EXPECT_EQ(vmLoadString(1136), "Fill in every required field.");
    vmSetDocumentOpener({});
}

} // namespace
} // namespace toroxa
