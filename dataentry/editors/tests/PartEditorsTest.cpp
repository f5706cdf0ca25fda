// The core and bobbin editors over the real catalogue controller (they
// browse its current selection): what they show, what they write and what
// they refuse, on SQLite and on PostgreSQL.

#include "catalogue/StatusCodes.h"
#include "dataentry/editors/BobbinEditorPresenter.h"
#include "dataentry/editors/CoreEditorPresenter.h"
#include "dataentry/editors/EntryFormPresenters.h"
#include "dataentry/editors/tests/CatalogueEditorFixture.h"
#include "framework/MessagePresenter.h"

#include <gtest/gtest.h>

#include <map>

namespace toroxa::test
{
namespace
{

using B = EditorButton;
using Texts = std::vector<std::string>;

class PartEditors : public CatalogueEditorTest
{
protected:
    std::vector<std::string> Parts()
    {
        std::vector<std::string> parts;
        for (const auto& core : m_controller.GetCores())
            parts.push_back(core->geometry.GetManufacturerPartNumber());
        return parts;
    }
};

// --- Core editor --------------------------------------------------------

class CoreEditor : public PartEditors
{
protected:
    void Open()
    {
        m_editor.emplace(m_view, m_messages, m_catalogue);
        m_editor->Initialise();
    }

    void Choose(int list, const std::string& entry)
    {
        m_view.Choose(list, entry);
        if (list == kCoreVendor)
            m_editor->OnSelchangeVendor();
        else if (list == kCoreFamily)
            m_editor->OnSelchangeFamily();
        else
            m_editor->OnSelchangeMaterial();
    }

    // Every size shown (a toroid shows no Ly).
    void TypeCore(const std::string& part, const std::string& al)
    {
        m_view.texts[kCorePart] = part;
        for (int field = kCoreVolume; field <= kCoreSurfaceArea; ++field)
            m_view.texts[field] = "12.5";
        if (m_view.shapeLabels && !m_view.shapeLabels->showLy)
            m_view.texts[kCoreLy] = "";
        m_view.texts[kCoreAlValue] = al;
    }

    // New, Magnetics, a family and Kool Mu, then a part.
    void EnterNewCore(const std::string& family, const std::string& part, const std::string& al)
    {
        m_editor->OnNew();
        Choose(kCoreVendor, "Magnetics");
        Choose(kCoreFamily, family);
        Choose(kCoreMaterial, "Kool Mu");
        TypeCore(part, al);
        m_messages.Clear();
    }

    CFakeCoreView m_view;
    std::optional<CCoreEditorPresenter> m_editor;
};

TEST(CoreShapes, LabelsAndDrawingFollowTheFamily)
{
    EXPECT_EQ(CoreShapeLabels("toroid"),
              (SCoreShapeLabels{"&Outer Diameter", "Inner &Diameter", "He&ight", false}));
    EXPECT_EQ(CoreShapeLabels("ETD"), (SCoreShapeLabels{"Wind&ow Height", "Win&dow Width", "Core Lx", true}));
    EXPECT_EQ(CoreShapePicture("TOROID"), CorePicture::Toroid);
    EXPECT_EQ(CoreShapePicture("ei"), CorePicture::ECore);
    EXPECT_EQ(CoreShapePicture("UI"), CorePicture::UCore);
    EXPECT_EQ(CoreShapePicture("ETD"), CorePicture::None);
}

TEST_P(CoreEditor, OpensOnTheCurrentVendorsFirstCoreWithItsMaterialAndAlValue)
{
    Open();
    EXPECT_EQ(m_view.texts[kCorePart], "E-100");
    EXPECT_EQ(m_view.Selected(kCoreVendor), "Magnetics");
    EXPECT_EQ(m_view.Selected(kCoreFamily), "EE");
    EXPECT_EQ(m_view.picture, CorePicture::ECore);
    EXPECT_EQ(m_view.materialRows.front(), MaterialTitleRow());
    EXPECT_EQ(m_view.choices[kCoreMaterial], (Texts{" Name ", "F", "P"}));
    EXPECT_EQ(m_view.Selected(kCoreMaterial), "F");
    EXPECT_EQ(m_view.texts[kCoreAlValue], "2k"); // 2000 nH per turn squared
    EXPECT_TRUE(m_view.readOnly);

    Choose(kCoreMaterial, " Name "); // the title row moves on to the first material
    EXPECT_EQ(m_view.Selected(kCoreMaterial), "F");
    m_editor->OnNext();
    EXPECT_EQ(m_view.texts[kCorePart], "E-200");
    EXPECT_EQ(m_view.texts[kCoreAlValue], "");
}

TEST_P(CoreEditor, TheFamilyNarrowsTheCoresAndRelabelsTheFields)
{
    Open();
    Choose(kCoreFamily, "TOROID");
    EXPECT_EQ(m_editor->PartListMode(), 2);
    EXPECT_EQ(m_view.texts[kCorePart], "T-10");
    EXPECT_EQ(m_view.picture, CorePicture::Toroid);
    ASSERT_TRUE(m_view.shapeLabels);
    EXPECT_FALSE(m_view.shapeLabels->showLy);
    EXPECT_EQ(m_view.shapeLabels->windowHeight, "&Outer Diameter");
    m_editor->OnLast();
    EXPECT_EQ(m_view.texts[kCorePart], "T-20");
    EXPECT_FALSE(m_view.Enabled(B::Next));

    // Deleting under the filter takes exactly the core shown.
    m_editor->OnDelete();
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::DeleteRecord, AppMessage::RecordDeleted}));
    EXPECT_EQ(Parts(), (Texts{"E-100", "E-200", "E-300", "T-10"}));
    EXPECT_EQ(Count("core"), 5);
    EXPECT_EQ(CountWhere("PartNumMaterialMap WHERE Part_Num = ?", {"T-20"}), 0);
    EXPECT_EQ(m_view.texts[kCorePart], "T-10");
}

TEST_P(CoreEditor, ANewCoreIsSavedWithItsAlValueInOneWrite)
{
    Open();
    EnterNewCore("TOROID", "T 25/15/10", "25.5");
    EXPECT_EQ(m_view.choices[kCoreFamily], (Texts{"EE", "TOROID", "UU"}));
    EXPECT_EQ(m_view.choices[kCoreMaterial], (Texts{" Name ", "F", "P", "Kool Mu"}));
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_FALSE(m_editor->IsNewRecord());
    EXPECT_EQ(CountWhere("core WHERE Manufacturer_Part_Number = ? AND FamilyName = ? AND Core_Ly = 0",
                         {"T 25/15/10", "TOROID"}),
              1);
    EXPECT_EQ(
        CountWhere("PartNumMaterialMap WHERE Part_Num = ? AND Material_Name = ?", {"T 25/15/10", "Kool Mu"}),
        1);
    EXPECT_EQ(
        CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND ALValue = 25.5 AND Gap = 0", {"T 25/15/10"}),
        1);
    // The editor shows the first core of its list; the new one is in it.
    EXPECT_EQ(m_view.texts[kCorePart], "E-100");
    const Texts parts = Parts();
    EXPECT_NE(std::find(parts.begin(), parts.end(), "T 25/15/10"), parts.end());
}

TEST_P(CoreEditor, AStoredPartIsOverwrittenOnlyWhenTheUserSaysYes)
{
    Open();
    EnterNewCore("EE", "E-300", "99");
    m_questions->answers = {CatalogueAnswer::No};
    m_editor->OnSave();
    EXPECT_TRUE(m_messages.raised.empty());
    EXPECT_TRUE(m_editor->IsNewRecord());
    EXPECT_EQ(m_view.texts[kCorePart], "E-300");
    EXPECT_EQ(Snapshot(), m_before);

    m_questions->answers = {CatalogueAnswer::Yes};
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND ALValue = 99", {"E-300"}), 1);
    EXPECT_EQ(CountWhere("core WHERE Manufacturer_Part_Number = ? AND CoreVolume = 12.5", {"E-300"}), 1);
}

TEST_P(CoreEditor, ValidationRefusesBlankPartsAndStopsWithoutFamilyOrVendor)
{
    Open();
    m_editor->OnNew();
    TypeCore("x", "1");
    m_editor->OnSave();
    EXPECT_TRUE(m_messages.raised.empty());
    EXPECT_EQ(m_messages.resourceStrings, std::vector<unsigned long>{ResourceString::NoFamily});

    Choose(kCoreVendor, "Magnetics");
    Choose(kCoreFamily, "EE");
    m_messages.Clear();
    TypeCore("   ", "");
    m_view.texts[kCoreLy] = "abc";
    m_view.texts[kCoreVolume] = "";
    m_editor->OnSave();
    // The material of the core shown before New stays chosen (and shown)
    // while the vendor offers it: no material is missing.
    EXPECT_EQ(m_view.Selected(kCoreMaterial), "F");
    EXPECT_EQ(m_messages.LastFaults(),
              "\nVendor Part Number is Empty"
              "\nCore Volume is Empty\nCore Ly: Type a number (29.2, 4.7m, 50k).\nAl Value is Empty");
    EXPECT_EQ(Snapshot(), m_before);
}

// A new core keeps what was typed for it when its vendor, family or
// material is chosen afterwards; the material chosen stays chosen while the
// vendor chosen again offers it, and a vendor without it shows none, so
// that the refusal's "Material Name must be selected" is said only while no
// material is shown.
TEST_P(CoreEditor, ChoosingTheVendorOrFamilyKeepsWhatWasTypedForANewCore)
{
    Open();
    m_editor->OnNew();
    TypeCore("E-500", "1500");
    m_view.texts[kCoreLy] = "4";
    const std::map<int, std::string> typed = m_view.texts;
    Choose(kCoreVendor, "Magnetics");
    Choose(kCoreFamily, "EE");
    Choose(kCoreMaterial, "Kool Mu");
    Choose(kCoreVendor, "Magnetics");
    for (int field = kCorePart; field <= kCoreAlValue; ++field)
        EXPECT_EQ(m_view.texts[field], typed.at(field)) << "field " << field;
    EXPECT_EQ(m_view.Selected(kCoreMaterial), "Kool Mu");
    EXPECT_EQ(m_editor->Selected(kCoreMaterial), "Kool Mu");

    // Ferroxcube has no Kool Mu: no material is chosen, and none shown.
    Choose(kCoreVendor, "Ferroxcube");
    EXPECT_EQ(m_view.GetSelection(kCoreMaterial), -1);
    m_messages.Clear();
    m_editor->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nMaterial Name must be selected");
    EXPECT_EQ(m_view.texts[kCorePart], "E-500");

    Choose(kCoreVendor, "Magnetics");
    Choose(kCoreMaterial, "Kool Mu");
    m_messages.Clear();
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND ALValue = 1500", {"E-500"}), 1);
}

TEST_P(CoreEditor, SizesOfACoreAreAboveZeroAndEachRefusalSaysWhy)
{
    Open();
    EnterNewCore("EE", "E-400", "1000");
    m_view.texts[kCoreCrossSection] = "0";
    m_view.texts[kCoreVolume] = "-5";
    m_view.texts[kCoreLy] = "-1";
    m_view.texts[kCoreAlValue] = "0";
    m_editor->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nCore Volume must be greater than 0"
                                       "\nMin. Cross Section Area must be greater than 0"
                                       "\nCore Ly must not be negative\nAl Value must be greater than 0");
    EXPECT_TRUE(m_editor->IsNewRecord());
    EXPECT_EQ(Snapshot(), m_before);

    // A size typed into the core shown is answered with the field kept.
    m_editor->OnFirst();
    m_messages.Clear();
    ASSERT_FALSE(m_editor->IsNewRecord());
    m_editor->OnTypedIntoShownRecord(kCoreCrossSection);
    ASSERT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::ShownRecordKept});
    EXPECT_EQ(m_messages.raised[0].value, "Cross Section Area");

    // An empty size is named, Ly too where the shape has one, as Lx is.
    EnterNewCore("EE", "E-400", "1000");
    m_view.texts[kCoreLx] = "";
    m_view.texts[kCoreLy] = "";
    m_editor->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nCore Lx is Empty\nCore Ly is Empty");
    EXPECT_EQ(Snapshot(), m_before);

    // Ly 0 (a shape without it) passes.
    EnterNewCore("EE", "E-400", "1000");
    m_messages.Clear();
    TypeCore("E-400", "1000");
    m_view.texts[kCoreLy] = "0";
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
}

// A core size is read whole or refused, the field named with why: "12,5"
// (12 mm before), a second word, infinity, NaN and a number too close to zero
// to be held; the catalogue is left as it was.
TEST_P(CoreEditor, ASizeIsReadWholeOrRefusedNamingTheField)
{
    const std::string comma = ": " + NumberFaultText(NumberFault::Comma);
    const std::string large = ": " + NumberFaultText(NumberFault::TooLarge);
    const std::string small = ": " + NumberFaultText(NumberFault::TooSmall);
    const std::string unit = ": " + NumberFaultText(NumberFault::UnknownText);
    const struct
    {
        int field;
        const char* text;
        std::string fault;
    } cases[] = {
        {kCoreWindowWidth, "12,5", "\nWindow Width" + comma},
        {kCoreVolume, "4,7m", "\nCoreVolume" + comma},
        {kCoreVolume, "1 000", "\nCoreVolume" + unit},
        {kCoreVolume, "0x10", "\nCoreVolume" + unit},
        {kCoreLx, "inf", "\nCore Lx" + large},
        {kCoreLy, "1e308k", "\nCore Ly" + large},
        {kCoreWeight, "nan", "\nCore Weight: Type a number (29.2, 4.7m, 50k)."},
        {kCoreAlValue, "1e999", "\nAl Value" + large},
        {kCorePathLength, "1e-320", "\nMPL" + small},
    };
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EnterNewCore("EE", "E-400", "1000");
        m_view.texts[c.field] = c.text;
        m_editor->OnSave();
        EXPECT_EQ(m_messages.LastFaults(), c.fault);
        EXPECT_TRUE(m_editor->IsNewRecord());
        EXPECT_EQ(Snapshot(), m_before);
    }
}

TEST_P(CoreEditor, AShippedPartNamedWithSlashesCanBeEdited)
{
    Open();
    EnterNewCore("EE", "ETD 34/17/11", "1000");
    m_editor->OnSave();
    ASSERT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EnterNewCore("EE", "ETD 34/17/11", "1200");
    m_questions->answers = {CatalogueAnswer::Yes};
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_EQ(m_questions->overwriteAsked, Texts{"ETD 34/17/11"});
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND Gap = 0", {"ETD 34/17/11"}), 1);
}

// --- Bobbin editor ------------------------------------------------------

class BobbinEditor : public PartEditors
{
protected:
    void Open()
    {
        m_editor.emplace(m_view, m_messages, m_catalogue);
        m_editor->Initialise();
    }

    void Choose(int list, const std::string& entry)
    {
        m_view.Choose(list, entry);
        if (list == kBobbinVendor)
            m_editor->OnSelchangeVendor();
        else if (list == kBobbinFamily)
            m_editor->OnSelchangeFamily();
        else
            m_editor->OnSelchangeCorePart();
    }

    CFakeBobbinView m_view;
    std::optional<CBobbinEditorPresenter> m_editor;
};

TEST(BobbinLists, AFamilyIsFoundByItsWholeNameBeforeAPrefix)
{
    const Texts families = {"EEL", "ETD", "EE", "E"};
    EXPECT_EQ(FindEntry(families, "ee"), 2);
    EXPECT_EQ(FindEntry(families, "ET"), 1);
    EXPECT_EQ(FindEntry(families, "EEM"), -1);
    EXPECT_EQ(BobbinLabels("Toroid"),
              (SBobbinLabels{"Inner &Diameter", "&Outer Diameter", "He&ight", false}));
}

TEST_P(BobbinEditor, OpensEmptyAndShowsTheBobbinsOfTheChosenPart)
{
    Open();
    EXPECT_EQ(m_view.texts[kBobbinPart], "");
    EXPECT_FALSE(m_view.listEnabled[kBobbinCorePart]);
    EXPECT_EQ(m_view.choices[kBobbinFamily], (Texts{"EE", "TOROID"}));
    EXPECT_EQ(m_view.choices[kBobbinCorePart], (Texts{"E-100", "E-200", "E-300", "T-10", "T-20"}));
    for (B button : {B::First, B::Next, B::Delete, B::Save})
        EXPECT_FALSE(m_view.Enabled(button));

    Choose(kBobbinVendor, "Magnetics");
    EXPECT_EQ(m_view.Selected(kBobbinFamily), "");
    Choose(kBobbinFamily, "EE");
    EXPECT_TRUE(m_view.listEnabled[kBobbinCorePart]);
    EXPECT_EQ(m_view.choices[kBobbinCorePart], (Texts{"E-100", "E-200", "E-300"}));
    Choose(kBobbinCorePart, "E-100");
    EXPECT_EQ(m_view.texts[kBobbinPart], "B-100A");
    EXPECT_TRUE(m_view.Enabled(B::Delete));
    m_editor->OnNext();
    EXPECT_EQ(m_view.texts[kBobbinPart], "B-100B");
    EXPECT_EQ(m_view.texts[kBobbinWindowWidth], "8.5"); // 8.5 mm, as the grid shows it

    Choose(kBobbinCorePart, "E-200"); // no bobbins
    EXPECT_EQ(m_view.texts[kBobbinPart], "");
    EXPECT_EQ(m_view.Selected(kBobbinCorePart), "E-200");
    EXPECT_FALSE(m_view.Enabled(B::Delete));
}

// Bobbins that cannot be read (the catalogue locked by another program; on
// PostgreSQL SELECT refused on the bobbin table) are not the part's: the
// cause is told, no bobbin is shown, and none can be deleted.
TEST_P(BobbinEditor, BobbinsThatCannotBeReadAreToldAndNoneIsShownOrDeleted)
{
    const CStatus expected = BlockedRead();
    Open();
    Choose(kBobbinVendor, "Magnetics");
    Choose(kBobbinFamily, "EE");
    Choose(kBobbinCorePart, "E-100");
    ASSERT_EQ(m_view.texts[kBobbinPart], "B-100A");
    BlockReads("Bobbin");
    m_messages.Clear();
    m_messages.shownTexts.clear();
    m_reports.clear();

    // The part shown read again: the editor tells the failed read.
    Choose(kBobbinCorePart, "E-100");
    EXPECT_EQ(m_view.texts[kBobbinPart], "");
    EXPECT_FALSE(m_view.Enabled(B::Delete));
    EXPECT_FALSE(m_view.Enabled(B::Next));
    ASSERT_EQ(m_messages.shownTexts.size(), 1u);
    const std::string told = m_messages.shownTexts.back();
    EXPECT_EQ(told.find("The bobbins of the core part E-100 could not be read from the catalogue. " +
                        StatusCause(expected).substr(0, 20)),
              0u)
        << told;
    if (!IsSQLite())
    {
        EXPECT_NE(told.find("the catalogue's table Bobbin (SQLSTATE 42501)"), std::string::npos) << told;
    }
    m_messages.answers = {IDYES};
    m_editor->OnDelete();

    // Another part: the selection tells the failed read itself, once.
    Choose(kBobbinCorePart, "E-300");
    EXPECT_EQ(m_view.texts[kBobbinPart], "");
    EXPECT_FALSE(m_view.Enabled(B::Delete));
    EXPECT_EQ(m_messages.shownTexts.size(), 1u);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports.back(), expected.Code());

    UnblockReads("Bobbin");
    EXPECT_EQ(Snapshot(), m_before);
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{});

    Choose(kBobbinCorePart, "E-100");
    EXPECT_EQ(m_view.texts[kBobbinPart], "B-100A");
    EXPECT_TRUE(m_view.Enabled(B::Delete));
}

TEST_P(BobbinEditor, ValidationListsTheFaultsOrOnlyAsksForTheCorePart)
{
    Open();
    Choose(kBobbinVendor, "Magnetics");
    Choose(kBobbinFamily, "EE");
    m_editor->OnNew();
    m_view.texts[kBobbinPart] = "B,1";
    m_editor->OnSave();
    EXPECT_TRUE(m_messages.raised.empty());
    EXPECT_EQ(m_messages.resourceStrings, std::vector<unsigned long>{ResourceString::NoCorePart});

    m_view.Choose(kBobbinCorePart, "E-200");
    m_view.texts[kBobbinPart] = "";
    m_messages.Clear();
    m_editor->OnSave();
    EXPECT_EQ(m_messages.LastFaults(),
              "\nBobbin Part No is Empty\nBobbin Lx is Empty\nBobbin window width is Empty"
              "\nWindow Height is Empty");
}

TEST_P(BobbinEditor, AToroidBobbinIsSavedWithLy0AndDeletedByItsValues)
{
    Open();
    Choose(kBobbinVendor, "Magnetics");
    Choose(kBobbinFamily, "TOROID");
    ASSERT_TRUE(m_view.shapeLabels);
    EXPECT_FALSE(m_view.shapeLabels->showLy);
    m_editor->OnNew();
    m_view.Choose(kBobbinCorePart, "T-20");
    m_view.texts = {{kBobbinPart, "TB 20/1"},
                    {kBobbinWindowWidth, "4.123456"},
                    {kBobbinWindowHeight, "12"},
                    {kBobbinLx, "6"},
                    {kBobbinLy, ""}};
    m_editor->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordSaved});
    EXPECT_EQ(CountWhere("Bobbin WHERE Bobin_Part_number = ? AND Bobin_Ly = 0", {"TB 20/1"}), 1);
    EXPECT_EQ(m_editor->LastBobbin().GetManufacturerPartNumber(), "T-20");
    EXPECT_EQ(m_view.texts[kBobbinPart], "");
    EXPECT_FALSE(m_view.listEnabled[kBobbinCorePart]);

    Choose(kBobbinFamily, "TOROID");
    Choose(kBobbinCorePart, "T-20");
    EXPECT_EQ(m_view.texts[kBobbinPart], "TB 20/1");
    m_messages.Clear();
    m_editor->OnDelete();
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::DeleteRecord, AppMessage::RecordDeleted}));
    EXPECT_EQ(Snapshot(), m_before);
    EXPECT_TRUE(m_controller.GetBobbins().empty());
}

// --- AL and gap values ------------------------------------------------------

class AlGapForm : public PartEditors
{
protected:
    void Open()
    {
        m_form.emplace(m_view, m_messages, m_catalogue);
        m_form->Initialise();
    }

    CFakeAlGapView m_view;
    std::optional<CAlGapPresenter> m_form;
};

// The form opens with no vendor chosen and nothing below it (the
// catalogue's current family and material, Magnetics' EE in F, are another
// screen's choice); choosing a vendor fills the lists below it.
TEST_P(AlGapForm, ChoosingTheVendorFillsTheCorePartsOfTheFirstFamilyAndMaterial)
{
    ASSERT_EQ(m_catalogue.GetCurrentFamily(), "EE");
    Open();
    EXPECT_EQ(m_view.choices[kAlGapVendor], (Texts{"Ferroxcube", "Magnetics", "O'Brien & Sons"}));
    EXPECT_EQ(m_view.Selected(kAlGapVendor), "");
    EXPECT_EQ(m_view.choices[kAlGapFamily], Texts{});
    EXPECT_EQ(m_view.Selected(kAlGapFamily), "");
    EXPECT_EQ(m_view.choices[kAlGapMaterial], (Texts{" Name "}));
    EXPECT_EQ(m_view.Selected(kAlGapMaterial), "");
    EXPECT_FALSE(m_view.listEnabled[kAlGapCorePart]);
    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    EXPECT_EQ(m_view.Selected(kAlGapFamily), "EE");
    EXPECT_EQ(m_view.Selected(kAlGapMaterial), "F");
    EXPECT_TRUE(m_view.listEnabled[kAlGapCorePart]);
    EXPECT_EQ(m_view.choices[kAlGapCorePart], (Texts{"E-100", "E-200"}));
    m_view.Choose(kAlGapMaterial, " Name ");
    m_form->OnSelchangeMaterial();
    EXPECT_EQ(m_view.Selected(kAlGapMaterial), "F");
}

// Another vendor's lists are its own: Ferroxcube's family, material and part
// follow at once, and nothing claims the catalogue has no data for them.
TEST_P(AlGapForm, AnotherVendorShowsItsOwnFamiliesMaterialsAndParts)
{
    Open();
    m_view.Choose(kAlGapVendor, "Ferroxcube");
    m_form->OnSelchangeVendor();
    EXPECT_EQ(m_view.choices[kAlGapFamily], (Texts{"ETD"}));
    EXPECT_EQ(m_view.Selected(kAlGapFamily), "ETD");
    EXPECT_EQ(m_view.Selected(kAlGapMaterial), "3C90");
    EXPECT_EQ(m_view.choices[kAlGapCorePart], (Texts{"ETD-29"}));
    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    EXPECT_EQ(m_view.choices[kAlGapFamily], (Texts{"EE", "TOROID"}));
    m_view.Choose(kAlGapFamily, "TOROID");
    m_form->OnSelchangeFamily();
    EXPECT_EQ(m_view.Selected(kAlGapMaterial), "Kool Mu");
    EXPECT_EQ(m_view.choices[kAlGapCorePart], (Texts{"T-10", "T-20"}));
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
    EXPECT_TRUE(m_messages.raised.empty());
}

TEST_P(AlGapForm, PairsAreCheckedAndEachDistinctPairIsStoredOnce)
{
    Open();
    m_form->OnDblclkValueList();
    m_view.pairs[0] = {"5", ""};
    m_form->OnSave();
    EXPECT_EQ(m_messages.resourceStrings, std::vector<unsigned long>{ResourceString::FillRequired});
    EXPECT_TRUE(m_messages.raised.empty());

    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    m_view.Choose(kAlGapCorePart, "E-200");
    m_form->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nRow 1: Invalid Gap Values: Type a number (29.2, 4.7m, 50k).");

    m_view.pairs = {{"2000", "0"}, {"1k", "0.5"}, {"  1000", "0.5"}, {"", ""}, {"100", "1"}};
    m_messages.Clear();
    m_form->OnSave();
    m_form->OnSave(); // the same pairs again change nothing
    EXPECT_EQ(m_messages.Numbers(),
              (std::vector<unsigned long>{AppMessage::AlGapSaved, AppMessage::AlGapSaved}));
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND MaterialName = ?", {"E-200", "F"}), 3);
    EXPECT_EQ(
        CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND ALValue = 1000 AND Gap = 0.5", {"E-200"}),
        1);
}

// A text that is no number, an AL that is not above zero or a negative gap
// is refused, naming the row and the reason, and nothing of the form is
// stored.
TEST_P(AlGapForm, ARowWithoutAPositiveAlOrWithANegativeGapIsRefusedByItsRow)
{
    struct SCase
    {
        std::vector<std::array<std::string, 2>> pairs;
        std::string faults;
    };
    const std::vector<SCase> cases = {
        {{{"300", "0"}, {"abc", "0.5"}, {"200", "1,5"}},
         "\nRow 2: Invalid Al Values: Type a number (29.2, 4.7m, 50k).\nRow 3: Invalid Gap Values: " +
             NumberFaultText(NumberFault::Comma)},
        {{{"0", "-1"}}, "\nRow 1 (AL 0 nH at gap -1 mm): its AL of 0 nH is outside 1 to 100000 nH."},
        {{{"300", "0.2"}, {"-250", "0.5"}},
         "\nRow 2 (AL -250 nH at gap 0.5 mm): its AL of -250 nH is outside 1 to 100000 nH."},
        {{{"300", "0"}, {"", ""}, {"200", "-0.5m"}},
         "\nRow 3 (AL 200 nH at gap -0.0005 mm): its gap of -0.0005 mm is neither 0 (no gap) nor within "
         "0.005 "
         "to 10 mm."},
    };
    Open();
    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    m_view.Choose(kAlGapCorePart, "E-200");
    for (const SCase& c : cases)
    {
        m_messages.Clear();
        m_view.pairs = c.pairs;
        m_form->OnSave();
        EXPECT_EQ(m_messages.LastFaults(), c.faults);
        EXPECT_TRUE(m_messages.shownTexts.empty());
    }
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ?", {"E-200"}), 0);
}

// AL values that do not fall as the gap grows, with the part's stored ones
// (E-100 in F: 2000 at no gap, 250 at 0.5 mm, 160 at 1 mm), are refused by
// their row, naming the stored row they break the rule with; values that
// fall are saved without a question.
TEST_P(AlGapForm, AlThatDoesNotFallAsTheGapGrowsIsRefusedByItsRow)
{
    Open();
    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    m_view.Choose(kAlGapCorePart, "E-100");
    const auto stored = [&] { return CountWhere("AlGap WHERE Manufacturer_Part_Number = ?", {"E-100"}); };

    m_view.pairs = {{"200", "0.75"}, {"120", "1.5"}};
    m_form->OnSave();
    EXPECT_TRUE(m_messages.shownTexts.empty());
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::AlGapSaved});
    EXPECT_EQ(stored(), 5);

    m_messages.Clear();
    m_view.pairs = {{"300", "2"}, {"170", "0.6"}};
    m_form->OnSave();
    EXPECT_EQ(
        m_messages.LastFaults(),
        "\nRow 1 (AL 300 nH at gap 2 mm): its AL does not fall below the part's stored row (AL 120 nH at "
        "gap 1.5 mm) at the smaller gap; the AL falls as the gap grows.\nRow 2 (AL 170 nH at gap 0.6 mm): "
        "the part's stored row (AL 200 nH at gap 0.75 mm) at the larger gap is not below this AL; the AL "
        "falls as the gap grows (give that gap its AL anew with this row).");
    EXPECT_TRUE(m_messages.shownTexts.empty());
    EXPECT_EQ(stored(), 5);

    // Given its AL anew with it, the row at the larger gap falls too.
    m_messages.Clear();
    m_view.pairs = {{"170", "0.6"}, {"165", "0.75"}};
    m_form->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::AlGapSaved});
    EXPECT_EQ(
        CountWhere("AlGap WHERE Manufacturer_Part_Number = ? AND ALValue = 165 AND Gap = 0.75", {"E-100"}),
        1);
}

// Rows with a gap for a part that holds no AL without gap are saved only when
// the user confirms them, told what a design does with each.
TEST_P(AlGapForm, RowsWithoutAnAlWithoutGapAreSavedOnlyWhenConfirmed)
{
    Open();
    m_view.Choose(kAlGapVendor, "Magnetics");
    m_form->OnSelchangeVendor();
    m_view.Choose(kAlGapCorePart, "E-200");
    m_view.pairs = {{"300", "0.5"}, {"", ""}, {"200", "1"}};
    m_messages.answers = {IDNO};
    m_form->OnSave();
    ASSERT_EQ(m_messages.shownTexts.size(), 1U);
    EXPECT_EQ(
        m_messages.shownTexts[0],
        "The catalogue holds no AL without gap (gap 0) of E-200 in F, and none is typed. A design then "
        "works out the AL without gap from the material's permeability and the core's size, and from it "
        "the gap it needs; at the gap of each of these rows it gives the row's AL where that AL is below "
        "the AL it worked out, and leaves the row out where not: row 1 (AL 300 nH at gap 0.5 mm), row 3 "
        "(AL 200 nH at gap 1 mm). Step 4 shows the AL of the row with the smallest gap as the part's AL."
        "\n\nSave the AL and gap values all the same?");
    EXPECT_TRUE(m_messages.Numbers().empty());
    EXPECT_EQ(Snapshot(), m_before);

    m_messages.answers = {IDYES};
    m_form->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::AlGapSaved});
    EXPECT_EQ(CountWhere("AlGap WHERE Manufacturer_Part_Number = ?", {"E-200"}), 2);
}

// --- Core-loss data -----------------------------------------------------------

class CoreLossForm : public PartEditors
{
protected:
    void Open()
    {
        m_form.emplace(m_view, m_messages, m_catalogue);
        m_form->Initialise();
        m_view.Choose(kLossManufacturer, "Ferroxcube");
        m_form->OnSelchangeManufacturer();
        m_view.Choose(kLossMaterial, "3C90");
        m_form->OnSelchangeMaterial();
    }

    long long LossRows(double frequency)
    {
        return CountWhere("CoreLossData WHERE MagneticMaterialName = ? AND Frequency = ?",
                          {"3C90", frequency});
    }

    CFakeCoreLossView m_view;
    std::optional<CCoreLossPresenter> m_form;
};

TEST_P(CoreLossForm, RowsAreGroupedByTheirFrequencyTextAndTheGridIsEmptiedAfterwards)
{
    Open();
    EXPECT_EQ(m_view.rows, 100);
    EXPECT_EQ(m_view.headers[2], "Coreloss");
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name ", "3C90"}));
    m_view.SetRow(2, "300k", "10", "0.1");
    m_view.SetRow(3, "300k", "20", "0.2");
    m_view.SetRow(4, " 300k", "20", "0.2");
    m_view.SetRow(6, "300000", "30", "0.3");
    m_form->OnSave();
    EXPECT_TRUE(m_messages.raised.empty());
    EXPECT_EQ(LossRows(300000.0), 3);
    EXPECT_TRUE(m_view.GridRows().empty());
}

// The material list holds every material of the chosen vendor, not only those
// of the family another dialog chose last (Magnetics' EE: F and P).
// A vendor's materials that cannot be read are told with their cause, and
// no material (not part of the list) is offered to add loss rows to.
TEST_P(CoreLossForm, MaterialsThatCannotBeReadAreToldAndNoneIsOffered)
{
    m_form.emplace(m_view, m_messages, m_catalogue);
    m_form->Initialise();
    ASSERT_EQ(m_view.choices[kLossMaterial], (Texts{" Name ", "F", "Kool Mu", "P"}));
    BlockReads("Magmaterial");
    m_messages.shownTexts.clear();
    m_view.Choose(kLossManufacturer, "Ferroxcube");
    m_form->OnSelchangeManufacturer();
    UnblockReads("Magmaterial");
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name "}));
    ASSERT_EQ(m_messages.shownTexts.size(), 1u);
    const std::string told = m_messages.shownTexts.back();
    EXPECT_EQ(told.find("The materials of Ferroxcube could not be read from the catalogue. " +
                        StatusCause(BlockedRead()).substr(0, 20)),
              0u)
        << told;
    if (!IsSQLite())
    {
        EXPECT_NE(told.find("the catalogue's table Magmaterial (SQLSTATE 42501)"), std::string::npos) << told;
    }
    m_form->OnSelchangeManufacturer();
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name ", "3C90"}));
    EXPECT_EQ(m_messages.shownTexts.size(), 1u);
}

TEST_P(CoreLossForm, TheMaterialListHoldsEveryMaterialOfTheVendor)
{
    m_form.emplace(m_view, m_messages, m_catalogue);
    m_form->Initialise();
    EXPECT_EQ(m_view.Selected(kLossManufacturer), "Magnetics");
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name ", "F", "Kool Mu", "P"}));
    m_view.Choose(kLossManufacturer, "O'Brien & Sons");
    m_form->OnSelchangeManufacturer();
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name "}));
    m_view.Choose(kLossManufacturer, "Magnetics");
    m_form->OnSelchangeManufacturer();
    EXPECT_EQ(m_view.choices[kLossMaterial], (Texts{" Name ", "F", "Kool Mu", "P"}));
}

TEST_P(CoreLossForm, AFaultyOrRefusedSaveKeepsTheGrid)
{
    Open();
    m_view.SetRow(1, "1k", "5", "");
    m_form->OnSave();
    EXPECT_EQ(m_messages.LastFaults(), "\nInvalid BVal Values: Type a number (29.2, 4.7m, 50k).");

    m_view.SetRow(1, "1k", "5", "0.1");
    m_view.SetRow(2, "2k", "6", "0.1");
    m_messages.Clear();
    m_controller.SetTestHook(FailAfterWrites(2));
    m_form->OnSave();
    m_controller.SetTestHook({});
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::LossDataFailed});
    EXPECT_EQ(m_view.GridRows().size(), 2u);
    EXPECT_EQ(Snapshot(), m_before);
}

INSTANTIATE_TEST_SUITE_P(Odbc, CoreEditor, ::testing::Values(kDriverUnderTest), DriverParamName);
INSTANTIATE_TEST_SUITE_P(Odbc, BobbinEditor, ::testing::Values(kDriverUnderTest), DriverParamName);
INSTANTIATE_TEST_SUITE_P(Odbc, AlGapForm, ::testing::Values(kDriverUnderTest), DriverParamName);
INSTANTIATE_TEST_SUITE_P(Odbc, CoreLossForm, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
