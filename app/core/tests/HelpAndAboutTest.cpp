#include "app/core/AboutInfo.h"
#include "app/core/DocTemplateRules.h"
#include "app/core/HelpTopics.h"
#include "app/core/SplashGate.h"
#include "model/DesignKinds.h"
#include "results/grid/ResultsGridModel.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace toroxa
{
namespace
{

TEST(HelpTopicsTest, DialogsAndStepsMapToTheirTopics)
{
    struct SCase
    {
        unsigned id;
        int step;
        unsigned topic;
    };
    const SCase cases[] = {
        {0x20067, 3, 121}, {0x20113, 0, 119}, {0x20116, 6, 118},     {0x2011B, 2, 113},
        {0x2011D, 0, 122}, {0x20817, 1, 120}, {113, 4, 113},         {120, 0, 120},
        {0, 1, 103},       {0x20080, 6, 108}, {0x20080, 0, 0x20080}, {0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " step " << c.step);
        EXPECT_EQ(MapHelpContext(c.id, c.step), c.topic);
    }
}

TEST(HelpTopicsTest, TheFocusedWindowsOwnIdWins)
{
    EXPECT_EQ(EffectiveHelpTopic(108, 0), 108U);
    EXPECT_EQ(EffectiveHelpTopic(0, kMainFrameHelpId), 50U);
    EXPECT_EQ(EffectiveHelpTopic(103, 113), 113U);
    EXPECT_EQ(HelpTag(50), "50");
    EXPECT_EQ(HelpPagePath("/h/toroxa", "108"), std::filesystem::path("/h/toroxa/108.html"));
}

TEST(HelpTopicsTest, TheProgramsBooksAreFound)
{
    const std::filesystem::path book = FindHelpBook(kHelpBook);
    ASSERT_FALSE(book.empty());
    for (unsigned topic : {50U, 103U, 104U, 105U, 106U, 107U, 108U, 113U, 114U, 118U, 119U, 120U, 121U, 122U})
        EXPECT_TRUE(std::filesystem::exists(HelpPagePath(book, HelpTag(topic)))) << topic;
    const std::filesystem::path documentation = FindHelpBook(kDocumentationBook);
    ASSERT_FALSE(documentation.empty());
    EXPECT_TRUE(std::filesystem::exists(HelpPagePath(documentation, kDocumentationTag)));
    EXPECT_TRUE(FindHelpBook("nosuchbook").empty());
}

// Every kind's results screen opens its page of the program's help book,
// named in the book's contents and project: the power transformer's is the
// results view's own page (108), beside the two forwards', the flyback's and
// the DC inductor's pages. 114 is the folder picker's page.
TEST(HelpTopicsTest, EveryKindsResultsScreenHasItsOwnPage)
{
    const std::filesystem::path book = FindHelpBook(kHelpBook);
    ASSERT_FALSE(book.empty());
    const auto read = [](const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string project = read(book / (std::string(kHelpBook) + ".hhp"));
    const std::string contents = read(book / (std::string(kHelpBook) + ".hhc"));
    const struct
    {
        int kind;
        unsigned topic;
        const char* title;
    } kinds[] = {
        {kPowerTransformer, 108, "Results: Power Transformer"},
        {kForwardSingleSwitch, 109, "Results: Forward Transformer-Single"},
        {kForwardDoubleSwitch, 110, "Results: Forward Transformer-Double"},
        {kFlybackTransformer, 111, "Results: Flyback Transformer"},
        {kDcInductor, 112, "Results: DC Inductor"},
    };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.title);
        EXPECT_EQ(ResultsHelpTopic(k.kind), static_cast<int>(k.topic));
        const std::string page = HelpTag(k.topic) + ".html";
        const std::string text = read(HelpPagePath(book, HelpTag(k.topic)));
        // The power transformer's grid is told on the results view's own page,
        // under a heading of its own; the other kinds have pages of their own.
        const bool titled = text.find(std::string("<title>") + k.title + "</title>") != std::string::npos;
        const bool headed = text.find(std::string("<h3>") + k.title + "</h3>") != std::string::npos;
        EXPECT_TRUE(titled || headed) << page;
        EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << page;
        EXPECT_NE(
            contents.find(std::string("value=\"") + k.title + "\"><param name=\"Local\" value=\"" + page),
            std::string::npos)
            << page;
    }
    const std::string picker = read(HelpPagePath(book, HelpTag(114)));
    EXPECT_NE(picker.find("<title>Select a folder</title>"), std::string::npos);
}

// The web commands open pages of the program's own help book, which exist;
// no command points at a host.
TEST(HelpTopicsTest, EveryWebCommandHasALocalPage)
{
    const std::filesystem::path book = FindHelpBook(kHelpBook);
    ASSERT_FALSE(book.empty());
    std::set<std::string> tags;
    for (WebPage page :
         {WebPage::OnlineSupport, WebPage::EducationServices, WebPage::ProductHome, WebPage::CommunitySite})
    {
        const std::string tag = WebPageTag(page);
        tags.insert(tag);
        EXPECT_TRUE(std::filesystem::is_regular_file(HelpPagePath(book, tag))) << tag;
    }
    EXPECT_EQ(tags.size(), 4U);
}

TEST(AboutInfoTest, CaptionVersionAndBuildTime)
{
    const SAboutInfo info = CollectAboutInfo();
    EXPECT_EQ(info.title, "Toroxa");
    EXPECT_EQ(info.caption, "About Toroxa");
    EXPECT_FALSE(info.version.empty());
    EXPECT_EQ(FormatBuildDateTime(0x5034BCE2), "2012-08-22\t11:05:06");
    EXPECT_EQ(FormatBuildDateTime(0), "");
    int lines = 0;
    for (std::size_t at = info.warning.find("\r\n"); at != std::string::npos;
         at = info.warning.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 4);
}

TEST(AboutInfoTest, TheNoticeIsReadFromTheFirstFileThatExists)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "toroxa-notice-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder(pattern);
    const std::filesystem::path notice = folder / "NOTICE";
    std::ofstream(notice) << "Data from somewhere.\n";
    EXPECT_EQ(ReadCatalogueNotice({folder / "missing", notice}), "Data from somewhere.\n");
    EXPECT_EQ(ReadCatalogueNotice({folder / "missing"}), "");
    std::filesystem::remove_all(folder);
}

TEST(DocTemplateRulesTest, DocumentStringAndMatch)
{
    EXPECT_EQ(TemplateFilterExtension(".frx"), ".frx");
    EXPECT_EQ(TemplateFilterExtension(".frx;.fry"), ".frx;*.fry");
    EXPECT_EQ(MatchDocType("/p/a.FRX", ".frx", false), DocConfidence::YesAttemptNative);
    EXPECT_EQ(MatchDocType("/p/a.txt", ".frx", false), DocConfidence::YesAttemptForeign);
    EXPECT_EQ(MatchDocType("/p/a", ".frx", false), DocConfidence::YesAttemptForeign);
    EXPECT_EQ(MatchDocType("/p/a.frx", "", false), DocConfidence::YesAttemptForeign);
    EXPECT_EQ(MatchDocType("/p/a.txt", ".frx", true), DocConfidence::YesAlreadyOpen);
    EXPECT_EQ(MatchDocType("/p/a.fry", ".frx;*.fry", false), DocConfidence::YesAttemptNative);
    EXPECT_EQ(MatchDocType("/p/a.frx", ".frx;*.fry", false), DocConfidence::YesAttemptNative);
}

TEST(DocTemplateRulesTest, DialogFilters)
{
    EXPECT_EQ(TemplateFilterEntry("Toroxa Files(*.frx)", ".frx"), "Toroxa Files(*.frx)|*.frx");
    EXPECT_EQ(TemplateFilterEntry("Two", ".a;.b"), "Two|*.a;*.b");
    EXPECT_EQ(TemplateFilterEntry("", ".frx"), "");

    const std::vector<STemplateFilter> templates = {{"Toroxa Files(*.frx)", ".frx"},
                                                    {"Toroxa Files(*.frx)", ".frx"}};
    std::string extension;
    EXPECT_EQ(PromptFilter(templates, -1, false, extension),
              "Toroxa Files(*.frx)|*.frx|Toroxa Files(*.frx)|*.frx|All Files (*.*)|*.*");
    EXPECT_EQ(extension, "frx");
    EXPECT_EQ(PromptFilter(templates, -1, true, extension), "Toroxa Files(*.frx)|*.frx|All Files (*.*)|*.*");
    EXPECT_EQ(PromptFilter(templates, 0, true, extension), "Toroxa Files(*.frx)|*.frx|All Files (*.*)|*.*");
}

TEST(SplashGateTest, TheFirstPressClosesThePictureAndGoesNoFurther)
{
    CSplashGate gate;
    EXPECT_FALSE(gate.Consume(UserInput::KeyDown));
    gate.Open();
    EXPECT_FALSE(gate.Consume(UserInput::Other));
    EXPECT_TRUE(gate.Consume(UserInput::MouseDown));
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_FALSE(gate.Consume(UserInput::MouseDown));
}

} // namespace
} // namespace toroxa
