#include "dataentry/editors/WireEditorPresenter.h"
#include "dataentry/editors/tests/FakeEditorPorts.h"
#include "framework/MessagePresenter.h"

#include <gtest/gtest.h>

namespace toroxa::test
{
namespace
{

using B = EditorButton;

class WireEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetEditorPositions();
        m_catalogue.AddWire("AWG", 18, 0.823);
        m_catalogue.AddWire("SWG", 20, 0.785);
        m_catalogue.AddWire("AWG", 20, 0.518);
        m_catalogue.AddWire("SWG", 22, 0.5);
    }

    void Open()
    {
        m_presenter.emplace(m_view, m_messages, m_catalogue);
        m_presenter->Initialise();
    }

    void TypeWire(const std::string& gauge, const std::string& area)
    {
        m_view.texts[kWireGauge] = gauge;
        m_view.texts[kWireArea] = area;
        m_view.texts[kWireBareDiameter] = "0.4";
        m_view.texts[kWireInsulatedDiameter] = "0.5";
    }

    CFakeChoiceView m_view;
    CRecordingEditorMessages m_messages;
    CFakeCatalogue m_catalogue;
    std::optional<CWireEditorPresenter> m_presenter;
};

TEST_F(WireEditor, BrowsesOnlyTheChosenStandard)
{
    Open();
    EXPECT_EQ(m_view.Selected(kWireType), "AWG");
    EXPECT_EQ(m_view.texts[kWireGauge], "18");
    m_presenter->OnNext();
    EXPECT_EQ(m_view.texts[kWireGauge], "20");
    EXPECT_FALSE(m_view.Enabled(B::Next));

    m_view.Choose(kWireType, "SWG");
    m_presenter->OnSelchangeWireType();
    EXPECT_EQ(m_presenter->CurrentRecord(), 0u);
    EXPECT_EQ(m_view.texts[kWireGauge], "20");
    EXPECT_EQ(m_view.texts[kWireArea], "785m"); // the engineering display text
    EXPECT_FALSE(m_view.Enabled(B::First));
    EXPECT_FALSE(m_view.Enabled(B::Previous));
    EXPECT_EQ(m_view.Selected(kWireType), "SWG");
}

TEST_F(WireEditor, AStandardWithoutWiresKeepsTheFieldsAndTurnsNavigationOff)
{
    m_catalogue.wires.erase(m_catalogue.wires.begin() + 1);
    m_catalogue.wires.erase(m_catalogue.wires.begin() + 2);
    Open();
    m_view.Choose(kWireType, "SWG");
    m_presenter->OnSelchangeWireType();
    EXPECT_EQ(m_view.texts[kWireGauge], "18");
    for (B button : {B::First, B::Previous, B::Next, B::Last, B::Delete})
        EXPECT_FALSE(m_view.Enabled(button));
}

TEST_F(WireEditor, APositionRememberedForAnotherStandardStartsAtItsFirstWire)
{
    EditorPositions().wire = 3;
    Open();
    EXPECT_EQ(m_presenter->CurrentRecord(), 0u);
    EXPECT_EQ(m_view.texts[kWireGauge], "18");
}

TEST_F(WireEditor, ValidationListsEmptyAndUnreadableFieldsInOrder)
{
    Open();
    m_presenter->OnNew();
    EXPECT_EQ(m_view.Selected(kWireType), "AWG"); // New leaves the standard chosen
    m_presenter->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nCross Section Area is Empty\nCopper Diameter is Empty"
                                       "\nInsulation Diameter is Empty\nWireGauge is Empty");

    m_messages.Clear();
    TypeWire("x12", "abc");
    // A unit after the number is refused with why, not read as milli (0.0305
    // mm was stored as 3.05e-5 mm).
    m_view.texts[kWireBareDiameter] = "  0.0305mm";
    m_presenter->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nCross Section Area: Type a number (29.2, 4.7m, 50k)."
                                       "\nCopper Diameter: Type the value alone, in the field's unit, "
                                       "without a unit or text after it (29.2, not 29.2mm)."
                                       "\nWireGauge: Type a number (29.2, 4.7m, 50k).");
    EXPECT_TRUE(m_catalogue.calls.empty());
}

TEST_F(WireEditor, WithoutAChosenStandardSaveNamesTheWireType)
{
    Open();
    m_presenter->OnNew();
    TypeWire("30", "0.05");
    m_view.selection[kWireType] = -1;
    m_presenter->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nWire Type is Empty");
    EXPECT_TRUE(m_messages.resourceStrings.empty());
    EXPECT_TRUE(m_catalogue.calls.empty());
}

TEST_F(WireEditor, SizesMustBeNumbersAboveZero)
{
    struct SCase
    {
        const char* area;
        const char* bare;
        const char* insulated;
        const char* faults;
    };
    const SCase cases[] = {
        {"0", "0", "0",
         "\nCross Section Area must be greater than 0\nCopper Diameter must be greater than 0"
         "\nInsulation Diameter must be greater than 0"},
        {"-1m", "0.4", "x",
         "\nCross Section Area must be greater than 0\nInsulation Diameter: Type a number (29.2, 4.7m, "
         "50k)."},
        {"0.05", "-0.25", "0.3", "\nCopper Diameter must be greater than 0"},
    };
    Open();
    m_presenter->OnNew();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.faults);
        m_messages.Clear();
        TypeWire("99", c.area);
        m_view.texts[kWireBareDiameter] = c.bare;
        m_view.texts[kWireInsulatedDiameter] = c.insulated;
        m_presenter->OnSave();
        EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::FaultyValues});
        EXPECT_EQ(m_messages.LastFaults(), c.faults);
        EXPECT_TRUE(m_presenter->IsNewRecord());
    }
    EXPECT_TRUE(m_catalogue.calls.empty());

    // A gauge of 0 or below is a thick AWG gauge (1/0, 2/0, ...), not a fault.
    m_messages.Clear();
    TypeWire("-2", "67.4");
    m_view.texts[kWireBareDiameter] = "9.27";
    m_view.texts[kWireInsulatedDiameter] = "9.5";
    m_presenter->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    ASSERT_EQ(m_catalogue.wireWrites.size(), 1u);
    EXPECT_EQ(m_catalogue.wireWrites[0].GetGauge(), -2);
}

// A gauge is a whole number: never cut at a point, a comma or a letter
// ("30.7" is not gauge 30), refused with the reader's reason.
TEST_F(WireEditor, GaugeIsAWholeNumberOrRefusedWithItsReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"30.7", "\nWireGauge: The number must be whole (2, not 2.5)."},
        {"3,5", "\nWireGauge: Use a point as the decimal mark (12.5, not 12,5)."},
        {"1k", "\nWireGauge: A whole number is written without a scale or unit (1000, not 1k)."},
        {"99999999999", "\nWireGauge: The number is too large."},
        {"30abc", "\nWireGauge: Type the value alone, in the field's unit, without a unit or text after it "
                  "(29.2, not 29.2mm)."},
        {"+-2", "\nWireGauge: A number has one sign at most (-5, not +-5)."},
    };
    Open();
    m_presenter->OnNew();
    for (const auto& [gauge, faults] : cases)
    {
        SCOPED_TRACE(gauge);
        m_messages.Clear();
        TypeWire(gauge, "0.05");
        m_presenter->OnSave();
        EXPECT_EQ(m_messages.LastFaults(), faults);
    }
    EXPECT_TRUE(m_catalogue.wireWrites.empty());
}

TEST_F(WireEditor, SaveStoresTheGaugeAndShowsTheFirstWire)
{
    Open();
    m_presenter->OnNext();
    m_presenter->OnNew();
    m_view.Choose(kWireType, "SWG");
    TypeWire(" 30", " 50u");
    m_presenter->OnSave();
    ASSERT_EQ(m_catalogue.wireWrites.size(), 1u);
    const CWire& saved = m_catalogue.wireWrites[0];
    EXPECT_EQ(saved.GetGauge(), 30);
    EXPECT_EQ(saved.GetWireType(), "SWG");
    EXPECT_DOUBLE_EQ(saved.GetCopperCrossSectionArea(), 50e-6);
    EXPECT_DOUBLE_EQ(saved.GetBareDiameter(), 0.4);
    EXPECT_DOUBLE_EQ(saved.GetInsulatedDiameter(), 0.5);
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_FALSE(m_presenter->IsNewRecord());
    EXPECT_EQ(m_presenter->CurrentRecord(), 0u);
    EXPECT_EQ(m_view.texts[kWireGauge], "20");
    m_presenter->OnLast();
    EXPECT_EQ(m_view.texts[kWireGauge], "30");
}

TEST_F(WireEditor, SaveStatusesBesidesSuccessKeepTheNewRecord)
{
    struct SCase
    {
        int status;
        std::vector<unsigned long> messages;
        std::vector<unsigned long> resourceStrings;
    };
    // 2: the catalogue has told the user of the duplicate gauge already.
    // 4: the catalogue has reported the unexpected error; the editor's box
    // says the wire was not saved. 10: the catalogue names an empty type by
    // the vendor's status; the editor names its own field. 69: the text
    // cannot be stored, said with the status's own words.
    const SCase cases[] = {{2, {}, {}},
                           {58, {AppMessage::WriteFailed}, {}},
                           {4, {}, {ResourceString::RecordNotSavedUnexpected}},
                           {10, {AppMessage::FaultyValues}, {}},
                           {69, {AppMessage::RecordNotSaved}, {}}};
    Open();
    m_presenter->OnNext();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.status);
        m_presenter->OnNew();
        TypeWire("18", "0.823");
        m_messages.Clear();
        m_catalogue.statuses = {c.status};
        m_presenter->OnSave();
        EXPECT_EQ(m_messages.Numbers(), c.messages);
        EXPECT_EQ(m_messages.resourceStrings, c.resourceStrings);
        if (c.status == 10)
        {
            EXPECT_EQ(m_messages.LastFaults(), "\nWire Type is Empty");
        }
        if (c.status == 69)
        {
            EXPECT_EQ(m_messages.raised.back().value, StatusCause(69));
        }
        EXPECT_TRUE(m_presenter->IsNewRecord());
        EXPECT_EQ(m_view.texts[kWireGauge], "18");
        EXPECT_EQ(m_presenter->CurrentRecord(), 0u);
        EXPECT_EQ(m_catalogue.wires.size(), 4u);
    }
}

TEST_F(WireEditor, DeleteTakesTheWireShownAndShowsTheFirstOfItsStandard)
{
    Open();
    m_view.Choose(kWireType, "SWG");
    m_presenter->OnSelchangeWireType();
    m_presenter->OnNext();
    m_presenter->OnDelete();
    ASSERT_EQ(m_catalogue.wireWrites.size(), 1u);
    EXPECT_EQ(m_catalogue.wireWrites[0].GetGauge(), 22);
    EXPECT_EQ(m_catalogue.wireWrites[0].GetWireType(), "SWG");
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::DeleteRecord, AppMessage::RecordDeleted}));
    EXPECT_EQ(m_view.texts[kWireGauge], "20");
    EXPECT_EQ(m_catalogue.wires.size(), 3u);

    m_messages.Clear();
    m_catalogue.statuses = {56}; // no such wire any more: said so
    m_presenter->OnDelete();
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::DeleteRecord, AppMessage::RecordNotDeleted}));
    EXPECT_EQ(m_catalogue.wires.size(), 3u);
}

} // namespace
} // namespace toroxa::test
