#include "dataentry/editors/EditorRules.h"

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
        {0, 0, {false, false, false, false, false, true}},
        {1, 0, {false, false, false, false, true, true}},
        {3, 0, {false, false, true, true, true, true}},
        {3, 1, {true, true, true, true, true, false}},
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
    const std::vector<std::string> entries = SortedEntries({"magnetics", "Ferroxcube", "EPCOS", "Magnetics Inc"});
    EXPECT_EQ(entries, (std::vector<std::string>{"EPCOS", "Ferroxcube", "magnetics", "Magnetics Inc"}));
    EXPECT_EQ(FindPrefix(entries, "MAGN"), 2);
    EXPECT_EQ(FindPrefix(entries, "Magnetics I"), 3);
    EXPECT_EQ(FindPrefix(entries, "TDK"), -1);
}

} // namespace
} // namespace toroxa
