// The editors' messages over the program's message framework: messages of
// the program's table, one text value, row numbers as typed values.

#include "dataentry/editors/EditorAdapters.h"
#include "framework/MessagePresenter.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

class CBoxRecorder : public IMessagePresenter
{
public:
    int ShowMessageBox(const std::string& text, const std::string&, unsigned style, unsigned) override
    {
        texts.push_back(text);
        styles.push_back(style);
        return IDYES;
    }
    int ShowDnsBox(const SDnsBoxRequest&, bool&) override { return IDCANCEL; }

    std::vector<std::string> texts;
    std::vector<unsigned> styles;
};

class FrameworkEditorMessages : public ::testing::Test
{
protected:
    void SetUp() override { vmSetMessagePresenter(&m_boxes); }
    void TearDown() override { vmSetMessagePresenter(nullptr); }

    CBoxRecorder m_boxes;
    CFrameworkMessagePort m_messages;
};

TEST_F(FrameworkEditorMessages, FaultLinesAreOneValueAndNeverAFormat)
{
    EXPECT_EQ(m_messages.Show(AppMessage::FaultyValues, 0, "\nName %1 %s %d is Empty"), IDYES);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_NE(m_boxes.texts[0].find("\nName %1 %s %d is Empty"), std::string::npos);
    EXPECT_EQ(m_boxes.styles[0] & MB_ICONMASK, MB_ICONWARNING);

    EXPECT_EQ(m_messages.Show(AppMessage::DeleteRecord, MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(m_boxes.styles[1], MB_YESNO | MB_ICONQUESTION);
}

TEST_F(FrameworkEditorMessages, RowMessagesCarryTheRowNumber)
{
    for (AppMessage::Id number :
         {AppMessage::BadFrequencyCell, AppMessage::BadLossCell, AppMessage::BadFluxCell})
    {
        const std::string text = m_messages.Text(number, 17);
        EXPECT_NE(text.find("17"), std::string::npos) << number;
        EXPECT_EQ(text.find('%'), std::string::npos) << number;
    }
    EXPECT_TRUE(m_boxes.texts.empty());
}

TEST_F(FrameworkEditorMessages, ResourceStringsShowWithTheErrorIcon)
{
    m_messages.ShowResourceError(ResourceString::NoCorePart);
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_FALSE(m_boxes.texts[0].empty());
    EXPECT_EQ(m_boxes.styles[0] & MB_ICONMASK, MB_ICONERROR);
}

} // namespace
} // namespace toroxa
