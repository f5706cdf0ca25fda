#include "dataentry/editors/EditorRules.h"

#include "catalogue/CoreRecords.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

TEST(EditorRules, ForbiddenSetsDifferOnlyWhereTheFieldNeedsTheCharacter)
{
    EXPECT_EQ(kNameSet.size(), 22u);
    EXPECT_EQ(kEmailSet.size(), 21u);
    EXPECT_EQ(kAddressSet.size(), 21u);
    EXPECT_EQ(kPartNumberSet.size(), 21u);
    EXPECT_TRUE(ContainsInvalidChars("a@b", kNameSet));
    EXPECT_FALSE(ContainsInvalidChars("a@b", kEmailSet));
    EXPECT_TRUE(ContainsInvalidChars("a,b", kEmailSet));
    EXPECT_FALSE(ContainsInvalidChars("1 Road, Town", kAddressSet));
    EXPECT_TRUE(ContainsInvalidChars("ETD 34/17/11", kNameSet));
    EXPECT_FALSE(ContainsInvalidChars("ETD 34/17/11", kPartNumberSet));
    EXPECT_FALSE(ContainsInvalidChars("", kNameSet));
    // The apostrophe and the hyphen are ordinary characters of names.
    EXPECT_FALSE(ContainsInvalidChars("O'Neil-Smith (UK)", kNameSet));
}

TEST(EditorRules, StorableTextIsWellFormedUtf8WithoutNul)
{
    struct SCase
    {
        std::string text;
        bool storable;
    };
    const SCase cases[] = {
        {"", true},
        {"Ferroxcube", true},
        {"M\xC3\xBCller", true},           // ü
        {"\xF0\x9F\x94\xA7 tools", true},  // a four-byte character
        {std::string("Ac\0me", 5), false}, // NUL inside
        {"caf\xE9", false},                // Latin-1 byte
        {"\xC3", false},                   // cut-off sequence
        {"\xC0\xAF", false},               // overlong slash
        {"\xED\xA0\x80", false},           // surrogate half
        {"\xF4\x90\x80\x80", false},       // beyond U+10FFFF
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsStorableText(c.text), c.storable) << testing::PrintToString(c.text);
}

// The editors' one reader (core, bobbin, wire, insulation, AL and loss
// forms): a number with a scale is read whole; a unit after it, a comma,
// other text, infinity, NaN and a number too close to zero to be held are no
// number, and the field's line always says why. Before, "1,5" read as 1,
// "1 000" as 1, "0x10" as 0 and "29.2mm" as 0.0292.
TEST(EditorRules, NumbersAreReadWholeOrRefusedWithTheReason)
{
    const std::string comma = "\nBMax: " + NumberFaultText(NumberFault::Comma);
    const std::string large = "\nBMax: " + NumberFaultText(NumberFault::TooLarge);
    const std::string small = "\nBMax: " + NumberFaultText(NumberFault::TooSmall);
    // A unit or other text after the number is refused with why: the "m" of
    // "29.2mm" is no milli.
    const std::string unit = "\nBMax: Type the value alone, in the field's unit, without a unit or text "
                             "after it (29.2, not 29.2mm).";
    const std::string none = "\nBMax: Type a number (29.2, 4.7m, 50k).";
    const struct
    {
        const char* text;
        double value; // kNoValue: no number
        std::string line;
    } cases[] = {
        {"12.5", 12.5, ""},         {"4.7m", 4.7e-3, ""},
        {"27 m", 27e-3, ""},        {"2meg", 2e6, ""},
        {"-40", -40.0, ""},         {"1,5", kNoValue, comma},
        {"12,5", kNoValue, comma},  {"4,7m", kNoValue, comma},
        {"1,5e3", kNoValue, comma}, {"0.0305mm", kNoValue, unit},
        {"29.2mm", kNoValue, unit}, {"27 mm", kNoValue, unit},
        {"12 A/m", kNoValue, unit}, {"5 kOhm", kNoValue, unit},
        {"1 000", kNoValue, unit},  {"0x10", kNoValue, unit},
        {"5x", kNoValue, unit},     {"inf", kNoValue, large},
        {"1e999", kNoValue, large}, {"1e308k", kNoValue, large},
        {"nan", kNoValue, none},    {"1e-320", kNoValue, small},
        {"abc", kNoValue, none},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumber(c.text), c.value != kNoValue);
        EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value);
        if (!c.line.empty())
        {
            EXPECT_EQ(NotNumberLine("\nBMax ", c.text), c.line);
        }
    }
    // A range check fails a NaN as it fails a number outside it.
    EXPECT_EQ(RangeFaultLine("Br", "-1", NumberRange::NotNegative), "\nBr must not be negative");
    EXPECT_EQ(RangeFaultLine("Br", "0", NumberRange::NotNegative), "");
}

// The material list of the core editor shows each figure as the results
// grid does (engineering form, at most five significant digits): a ferrite
// of BMax 0.49 T with a quarter of it, 0.1225 T, remaining, Hc 20.5 A/m at
// 100 °C.
TEST(EditorRules, MaterialRowShowsEachFigureAsTheGridDoes)
{
    CMaterial ferrite;
    ferrite.SetName("F");
    ferrite.SetBMax(0.49);
    ferrite.SetBr(0.49 / 4.0);
    ferrite.SetHc(20.5);
    ferrite.SetTemperature(100);
    EXPECT_EQ(MaterialRow(ferrite), (std::vector<std::string>{"F", "490m", "122.5m", "20.5", "100"}));
}

TEST(EditorRules, TrimsTheCWhiteSpaceSet)
{
    EXPECT_EQ(TrimLeft(" \t\r\n\v\fA b \t"), "A b \t");
    EXPECT_EQ(Trim(" \t A b \r\n"), "A b");
    EXPECT_EQ(Trim(" \t "), "");
}

TEST(EditorRules, NavigationStateAtTheEndsOfTheList)
{
    struct SCase
    {
        std::size_t count, index;
        SNavState state;
    };
    // first, previous, next, last, delete, focus
    const SCase cases[] = {
        {0, 0, {false, false, false, false, false, true}}, {1, 0, {false, false, false, false, true, true}},
        {3, 0, {false, false, true, true, true, true}},    {3, 1, {true, true, true, true, true, false}},
        {3, 2, {true, true, false, false, true, true}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(NavState(c.count, c.index), c.state) << c.count << " records at " << c.index;
}

TEST(EditorRules, MovesStopAtTheEnds)
{
    EXPECT_EQ(MoveIndex(EditorMove::First, 2, 3), 0u);
    EXPECT_EQ(MoveIndex(EditorMove::Previous, 0, 3), 0u);
    EXPECT_EQ(MoveIndex(EditorMove::Previous, 2, 3), 1u);
    EXPECT_EQ(MoveIndex(EditorMove::Next, 1, 3), 2u);
    EXPECT_EQ(MoveIndex(EditorMove::Next, 2, 3), 2u);
    EXPECT_EQ(MoveIndex(EditorMove::Last, 0, 3), 2u);
}

TEST(EditorRules, ListSearchTakesThePrefixLetterCaseAside)
{
    const std::vector<std::string> entries =
        SortedEntries({"magnetics", "Ferroxcube", "EPCOS", "Magnetics Inc"});
    EXPECT_EQ(entries, (std::vector<std::string>{"EPCOS", "Ferroxcube", "magnetics", "Magnetics Inc"}));
    EXPECT_EQ(FindPrefix(entries, "MAGN"), 2);
    EXPECT_EQ(FindPrefix(entries, "Magnetics I"), 3);
    EXPECT_EQ(FindPrefix(entries, "TDK"), -1);
}

} // namespace
} // namespace toroxa
