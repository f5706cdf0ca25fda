// The message port over the messaging framework: a table entry raises its
// module's message with its values, the box gets the icon of the message's
// type, the answer comes back, and a message the catalogue lacks shows
// nothing. The recording fake sees what the user would.

#include "ports/MessagePort.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

TEST(MessagePortTest, ShowsTheTableEntryOfItsModuleWithTheIconOfItsType)
{
    test::CRecordingMessages messages;
    IMessagePort& port = messages;
    messages.answers = {IDNO};

    EXPECT_EQ(port.Ask(AppMessage::ConfirmInvalidation), IDNO);
    port.Inform(AppMessage::NoCatalogueForChange);
    EXPECT_EQ(port.Show(AppMessage::FolderNotCreated, 0, std::string("/tmp/x")), IDOK);

    ASSERT_EQ(messages.boxes.size(), 3U);
    EXPECT_EQ(messages.boxes[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(messages.boxes[0].module, "DUZUVER");
    EXPECT_EQ(messages.boxes[0].number, 1013U);
    EXPECT_EQ(messages.boxes[1].style, MB_ICONWARNING); // 1009 is a warning
    EXPECT_EQ(messages.boxes[2].text, "The folder /tmp/x could not be created.");
    EXPECT_EQ(messages.boxes[2].style, MB_ICONERROR);
    EXPECT_TRUE(messages.Showed(AppMessage::ConfirmInvalidation));
}

TEST(MessagePortTest, TextsAndResourceStringsAreTheFrameworksOwn)
{
    test::CRecordingMessages messages;
    IMessagePort& port = messages;

    std::string expected;
    vmGetMessageText(expected, "DUZUVER", 1105, 0.25, "Primary");
    EXPECT_EQ(port.Text(AppMessage::SkinDepth, 0.25, "Primary"), expected);
    EXPECT_EQ(port.Text(AppMessage::SecondaryVoltage, 2), "The voltage of secondary 2 is not valid.");
    EXPECT_EQ(port.Text(CommonMessage::HelpError, 7), "The help system reported error 7.");
    EXPECT_EQ(port.ResourceText(ResourceString::NoVendor), "Select a vendor.");

    port.ShowResourceError(ResourceString::FillRequired);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Fill in every required field.");
    EXPECT_EQ(messages.boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(messages.boxes[0].module.empty());
}

TEST(MessagePortTest, AMessageTheCatalogueLacksShowsNothing)
{
    test::CRecordingMessages messages;
    CFrameworkMessagePort port;
    EXPECT_EQ(port.ShowNumbered(AppMessage::kModule, 1016, 0, {}), -1);
    EXPECT_EQ(port.NumberedText(AppMessage::kModule, 1016, {}), "");
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
} // namespace toroxa
