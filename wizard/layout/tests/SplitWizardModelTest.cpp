#include "wizard/layout/SplitWizardModel.h"

#include "framework/MessageNumbers.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"

#include <gtest/gtest.h>

namespace toroxa::layout
{
namespace
{

class SplitWizard : public ::testing::Test
{
protected:
    void SetUp() override { component.NumSecondaries = 2; }

    // Page 1 with the given counts, then page 2.
    void EnterCounts(CSplitWizardModel& model, std::vector<std::string> counts, bool vertical)
    {
        for (std::size_t i = 0; i < counts.size(); ++i)
        {
            model.Rows()[i].splits = counts[i];
        }
        ASSERT_EQ(model.LeaveEnterSplits(), 0);
        model.SetVertical(vertical);
        model.EnterArrange();
    }

    CTransformerComponent component;
};

TEST_F(SplitWizard, FirstPageShowsTheStoredSectionsOrOne)
{
    {
        CSplitWizardModel model(component);
        ASSERT_EQ(model.Rows().size(), 3U);
        EXPECT_EQ(model.Rows()[0].winding, "P0");
        EXPECT_EQ(model.Rows()[1].winding, "S0");
        EXPECT_EQ(model.Rows()[2].winding, "S1");
        for (const auto& row : model.Rows())
        {
            EXPECT_EQ(row.splits, "1");
        }
        EXPECT_TRUE(model.IsVertical());
    }
    component.NumberofVerticalPrimarySections = {3};
    component.NumberofVerticalSecondarySections = {2}; // fewer than secondaries
    component.WindingLayoutType = HORIZONTAL_SPLIT;
    CSplitWizardModel model(component);
    EXPECT_EQ(model.Rows()[0].splits, "3");
    EXPECT_EQ(model.Rows()[1].splits, "2");
    EXPECT_EQ(model.Rows()[2].splits, "1");
    EXPECT_FALSE(model.IsVertical());
}

// A split count is read as every typed count is (blanks round it and a zero
// fraction taken). A refused text that is not empty adds a sentence naming
// the winding and the range, and why where the reader knows it; the counts
// taken are the ones the layout is built with.
TEST_F(SplitWizard, CountsBelowOneOrNotWholeNumbersAreRefusedWithTheirReason)
{
    const std::string range = "The number of sections of S0 must be a whole number from 1 to 50.";
    const auto because = [&](NumberFault fault) { return range + " " + NumberFaultText(fault); };
    const struct
    {
        const char* text;
        int message;
        std::string refusal;
        int count; // the count taken
    } cases[] = {{"", AppMessage::EnterSections, "", 0},
                 {"0", AppMessage::EnterSections, range, 0},
                 {"-1", AppMessage::EnterSections, range, 0},
                 {"abc", AppMessage::EnterSections, range, 0},
                 {"2x", AppMessage::EnterSections, because(NumberFault::UnknownText), 0},
                 {"51", AppMessage::EnterSections, because(NumberFault::TooLarge), 0},
                 {"99999999999", AppMessage::EnterSections, because(NumberFault::TooLarge), 0},
                 {"2,5", AppMessage::EnterSections, because(NumberFault::Comma), 0},
                 {"2.5", AppMessage::EnterSections, because(NumberFault::NotWhole), 0},
                 {"2k", AppMessage::EnterSections, because(NumberFault::Scaled), 0},
                 {"+-2", AppMessage::EnterSections, because(NumberFault::TwoSigns), 0},
                 {" 3 ", 0, "", 3},
                 {"4.0", 0, "", 4},
                 {"1e1", 0, "", 10},
                 {"50", 0, "", 50}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        CSplitWizardModel model(component);
        model.Rows()[1].splits = c.text;
        int row = -1;
        EXPECT_EQ(model.LeaveEnterSplits(&row), c.message);
        EXPECT_EQ(model.Refusal(), c.refusal);
        if (c.message != 0)
        {
            EXPECT_EQ(row, 1);
        }
        else
        {
            EXPECT_EQ(model.SplitCounts(), (std::vector<int>{1, c.count, 1}));
        }
    }
    EXPECT_EQ(component.WindingLayoutType, NO_SPLIT);
}

TEST_F(SplitWizard, VerticalSplitArrangesSectionsAndStoresThem)
{
    CSplitWizardModel model(component);
    EnterCounts(model, {"2", "1", "1"}, true);
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"P0 0", "P0 1", "S0 0", "S1 0"}));

    EXPECT_FALSE(model.CanMoveUp());
    model.Select(0);
    EXPECT_FALSE(model.CanMoveUp());
    EXPECT_TRUE(model.CanMoveDown());
    model.Select(3);
    EXPECT_FALSE(model.CanMoveDown());
    model.MoveUp();
    model.MoveUp();
    EXPECT_EQ(model.Selection(), 1);
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"P0 0", "S1 0", "P0 1", "S0 0"}));
    model.LeaveArrange();
    EXPECT_EQ(model.Selection(), -1);

    const auto matrix = model.FinalMatrix();
    EXPECT_EQ(matrix.columns, (std::vector<std::string>{"Splits"}));
    ASSERT_EQ(matrix.rows.size(), 4U);
    EXPECT_EQ(matrix.rows[1], (std::vector<std::string>{"S1 0"}));

    EXPECT_EQ(component.WindingLayoutType, NO_SPLIT); // nothing before Finish
    model.Finish();
    EXPECT_EQ(component.WindingLayoutType, VERTICAL_SPLIT);
    EXPECT_EQ(component.NumberofVerticalPrimarySections, (std::vector<int>{2}));
    EXPECT_EQ(component.NumberofVerticalSecondarySections, (std::vector<int>{1, 1}));
    EXPECT_EQ(component.VerticalOrNosplitLayoutStack, model.Arranged());
    EXPECT_EQ(model.Description(), "Vertical Split");
}

TEST_F(SplitWizard, HorizontalSplitShowsAMatrixAndStoresOnlyThePrimaryCount)
{
    component.NumSecondaries = 1;
    component.VerticalOrNosplitLayoutStack = {"P0", "S0"};
    component.NumberofVerticalSecondarySections = {4};
    CSplitWizardModel model(component);
    EnterCounts(model, {"2", "1"}, false);
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"P0", "S0"}));
    model.Select(1);
    EXPECT_FALSE(model.CanMoveUp()); // the horizontal order is fixed
    model.MoveUp();
    model.LeaveArrange();

    const auto matrix = model.FinalMatrix();
    EXPECT_EQ(matrix.columns, (std::vector<std::string>{"Split 1", "Split 2"}));
    ASSERT_EQ(matrix.rows.size(), 2U);
    EXPECT_EQ(matrix.rows[0], (std::vector<std::string>{"P0 0", "P0 1"}));
    EXPECT_EQ(matrix.rows[1], (std::vector<std::string>{"S0 0", "X"}));

    model.Finish();
    EXPECT_EQ(component.WindingLayoutType, HORIZONTAL_SPLIT);
    EXPECT_EQ(component.NumberofVerticalPrimarySections, (std::vector<int>{2}));
    EXPECT_TRUE(component.NumberofVerticalSecondarySections.empty());
    EXPECT_TRUE(component.VerticalOrNosplitLayoutStack.empty());
    EXPECT_EQ(model.Description(), "Horizontal Split");
}

TEST_F(SplitWizard, GoingBackAndForwardRebuildsThePages)
{
    CSplitWizardModel model(component);
    EnterCounts(model, {"3", "1", "2"}, false);
    model.LeaveArrange();
    EXPECT_EQ(model.FinalMatrix().columns.size(), 3U);
    // Back to page 1, fewer splits, vertical this time.
    EnterCounts(model, {"1", "1", "1"}, true);
    EXPECT_EQ(model.Entries().size(), 3U);
    model.LeaveArrange();
    EXPECT_EQ(model.FinalMatrix().columns.size(), 1U);
    EXPECT_EQ(model.FinalMatrix().rows.size(), 3U);
}

} // namespace
} // namespace toroxa::layout
