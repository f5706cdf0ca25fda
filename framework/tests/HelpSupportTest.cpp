#include "framework/HelpSupport.h"

#include "framework/Messages.h"
#include "framework/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace toroxa
{
namespace
{

TEST(HelpErrorTest, CodesMapToCommonMessages)
{
    using M = CommonMessage;
    const std::pair<int, M::Id> cases[] = {{0, M::HelpFailedWithoutReason},
                                           {1, M::HelpNotInitialised},
                                           {2, M::HelpFileMissing},
                                           {6, M::HelpTopicMissing},
                                           {12, M::HelpTagInvalid},
                                           {13, M::HelpPageNotShown},
                                           {19, M::HelpAccessDenied},
                                           {20, M::HelpStartedTwice},
                                           {21, M::HelpClosed},
                                           {22, M::HelpError},
                                           {-1, M::HelpError}};
    for (const auto& [code, number] : cases)
        EXPECT_EQ(vmHelpErrorMessageNumber(code), number) << code;
}

TEST(HelpErrorTest, ShowsAnErrorBoxCaptionedHelp)
{
    test::CTestInstall install;
    test::CRecordingPresenter presenter;
    EXPECT_TRUE(vmShowHelpError(0));
    EXPECT_FALSE(vmShowHelpError(22));
    EXPECT_FALSE(vmShowHelpError(-1));
    ASSERT_EQ(presenter.boxes.size(), 3u);
    std::string expected;
    vmGetMessageText(expected, kVmCommn, CommonMessage::HelpFailedWithoutReason);
    EXPECT_EQ(presenter.boxes[0].text, expected);
    EXPECT_EQ(presenter.boxes[0].caption, "Help");
    EXPECT_EQ(presenter.boxes[0].style, MB_ICONERROR);
    EXPECT_NE(presenter.boxes[1].text.find("22"), std::string::npos);
    EXPECT_NE(presenter.boxes[2].text.find("-1"), std::string::npos);
}

class ExtHelpTest : public ::testing::Test
{
protected:
    ExtHelpTest()
    {
        m_install.AddModule("TESTMOD", "help.xml", R"(
            <message number="1" type="error"><text>t</text><exthelp>&lt;h1&gt;Help&lt;/h1&gt;</exthelp></message>
            <message number="2" type="error"><text>no help</text></message>)");
        vmSetDocumentOpener([this](const std::string& target) {
            m_opened.push_back(target);
            return true;
        });
    }
    ~ExtHelpTest() override
    {
        vmSetDocumentOpener({});
        vmRemoveHelpPages();
    }

    test::CTestInstall m_install;
    std::vector<std::string> m_opened;
};

TEST_F(ExtHelpTest, WritesAPrivatePageAndOpensIt)
{
    EXPECT_EQ(vmShowMessageExtHelp("TESTMOD", 1), 0);
    EXPECT_EQ(vmShowHelpForMessageTag("(TESTMOD-1) see there"), 0);
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_NE(m_opened[0], m_opened[1]);
    for (const auto& page : m_opened)
    {
        std::ifstream in(page);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "<h1>Help</h1>");
        struct stat info{};
        ASSERT_EQ(::stat(page.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    struct stat folder{};
    ASSERT_EQ(::stat(vmHelpPageFolder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    vmRemoveHelpPages();
    EXPECT_FALSE(std::filesystem::exists(m_opened[0]));
}

TEST_F(ExtHelpTest, NothingOpensWithoutATagOrExtendedHelp)
{
    EXPECT_EQ(vmShowMessageExtHelp("TESTMOD", 2), 1);
    EXPECT_EQ(vmShowMessageExtHelp("TESTMOD", 3), 1);
    EXPECT_EQ(vmShowHelpForMessageTag("(TESTMOD-1"), 1);
    EXPECT_TRUE(m_opened.empty());
}

} // namespace
} // namespace toroxa
