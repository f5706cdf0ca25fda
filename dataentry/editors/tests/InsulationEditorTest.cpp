#include "dataentry/editors/InsulationEditorPresenter.h"
#include "dataentry/editors/tests/FakeEditorPorts.h"
#include "framework/MessagePresenter.h"

#include <gtest/gtest.h>

namespace toroxa::test
{
namespace
{

using B = EditorButton;
using Texts = std::vector<std::string>;

class InsulationEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetEditorPositions();
        m_catalogue.AddInsulation("Kapton", 200000.0, {0.025, 0.05});
        m_catalogue.AddInsulation("Nomex", 30000.0, {0.1});
    }

    void Open()
    {
        m_presenter.emplace(m_view, m_messages, m_catalogue);
        m_presenter->Initialise();
    }

    void SaveNew(const std::string& name, const std::string& strength, const Texts& thicknesses)
    {
        m_presenter->OnNew();
        m_view.texts[kInsulationName] = name;
        m_view.texts[kInsulationStrength] = strength;
        m_view.thicknesses = thicknesses;
        m_messages.Clear();
        m_presenter->OnSave();
    }

    CFakeInsulationView m_view;
    CRecordingEditorMessages m_messages;
    CFakeCatalogue m_catalogue;
    std::optional<CInsulationEditorPresenter> m_presenter;
};

TEST_F(InsulationEditor, BrowsesMaterialsWithTheirThicknesses)
{
    Open();
    EXPECT_EQ(m_view.texts[kInsulationName], "Kapton");
    EXPECT_EQ(m_view.texts[kInsulationStrength], "200k");
    // Thicknesses of 0.025, 0.05 and 0.1 mm in the form every figure shows.
    EXPECT_EQ(m_view.thicknesses, (Texts{"25m", "50m"}));
    EXPECT_FALSE(m_view.thicknessListEnabled);
    m_presenter->OnNext();
    EXPECT_EQ(m_view.thicknesses, Texts{"100m"});
    m_presenter->OnNew();
    EXPECT_TRUE(m_view.thicknesses.empty());
    EXPECT_TRUE(m_view.thicknessListEnabled);
    EXPECT_EQ(m_view.focusButton, B::Reset);
}

TEST_F(InsulationEditor, ValidationRefusesZeroButNotNegativeValues)
{
    struct SCase
    {
        std::string name, strength;
        Texts thicknesses;
        const char* faults;
    };
    const SCase cases[] = {
        {"",
         "",
         {},
         "\nInsulation Name is Empty\nBreakdownStrength is Empty\nMust have at least 1 Thickness"},
        {"Mylar",
         "0",
         {"0.1", "0", "x", "-0.2"},
         "\nBreakdownStrength: The value must not be 0.\nThickness: The value must not be 0."
         "\nThickness: Type a number (29.2, 4.7m, 50k)."},
        {"Mylar?", "-5", {"-0.1"}, "\nInsulation Name contains Invalid Characters"},
        {"Myl\xE1r", "5", {"0.1"}, "\nInsulation Name contains Invalid Characters"},
    };
    Open();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaveNew(c.name, c.strength, c.thicknesses);
        EXPECT_EQ(m_messages.LastFaults(), c.faults);
        EXPECT_TRUE(m_catalogue.insulationWrites.empty());
    }
    SaveNew("Mylar", "-5", {"-0.1"});
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
}

TEST_F(InsulationEditor, SaveKeepsTheThicknessesInOrderAndRemembersTheName)
{
    Open();
    m_presenter->OnNext();
    SaveNew("  Mylar ", "5k", {"0.05", "0.05", "0.1"});
    ASSERT_EQ(m_catalogue.insulationWrites.size(), 1u);
    const CInsulation& saved = m_catalogue.insulationWrites[0];
    EXPECT_EQ(saved.GetMaterialName(), "Mylar ");
    EXPECT_EQ(saved.GetBreakdownStrength(), 5000.0);
    EXPECT_EQ(saved.GetThicknesses(), (std::vector<double>{0.05, 0.05, 0.1}));
    EXPECT_EQ(m_presenter->LastChangedName(), "Mylar ");
    EXPECT_FALSE(m_presenter->IsNewRecord());
    EXPECT_EQ(m_view.texts[kInsulationName], "Nomex");
    EXPECT_EQ(m_view.thicknesses, Texts{"100m"});
    EXPECT_TRUE(m_view.Enabled(B::New));
}

TEST_F(InsulationEditor, AFailedSaveKeepsTheEntry)
{
    Open();
    m_catalogue.statuses = {58};
    SaveNew("Mylar", "5k", {"0.05"});
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::WriteFailed});
    EXPECT_TRUE(m_presenter->IsNewRecord());
    EXPECT_EQ(m_view.thicknesses, Texts{"0.05"});
    EXPECT_EQ(m_presenter->LastChangedName(), "");
    EXPECT_EQ(m_catalogue.insulations.size(), 2u);
}

TEST_F(InsulationEditor, DeletingTheOnlyMaterialLeavesItsTextsShown)
{
    m_catalogue.insulations.pop_back();
    Open();
    m_catalogue.statuses = {25}; // gone already: nothing deleted, and said so
    m_presenter->OnDelete();
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::DeleteRecord, AppMessage::RecordNotDeleted}));
    EXPECT_EQ(m_catalogue.insulations.size(), 1u);

    m_presenter->OnDelete();
    EXPECT_EQ(m_catalogue.insulationWrites.back().GetMaterialName(), "Kapton");
    EXPECT_EQ(m_catalogue.insulationWrites.back().GetBreakdownStrength(), 200000.0);
    EXPECT_TRUE(m_catalogue.insulations.empty());
    EXPECT_EQ(m_presenter->LastChangedName(), "Kapton");
    EXPECT_EQ(m_view.texts[kInsulationName], "Kapton");
    EXPECT_EQ(m_view.texts[kInsulationStrength], "200k");
    EXPECT_TRUE(m_view.thicknesses.empty());
    for (B button : {B::First, B::Previous, B::Next, B::Last, B::Delete})
        EXPECT_FALSE(m_view.Enabled(button));
}

} // namespace
} // namespace toroxa::test
