#include "catalogue/StorableText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace toroxa
{
namespace
{

TEST(StorableText, WellFormedUtf8WithinTheLimitIsStorable)
{
    const std::pair<std::string, TextFault> cases[] = {
        {"", TextFault::None},
        {"ETD 34/17/11", TextFault::None},
        {"Müller Ω µ 東京", TextFault::None},
        {"\xF0\x9F\x98\x80", TextFault::None}, // U+1F600, four bytes
        {"\xF4\x8F\xBF\xBF", TextFault::None}, // U+10FFFF, the last code point
        {"\xEF\xBF\xBD", TextFault::None},     // U+FFFD
        {std::string(kMaxStoredTextBytes, 'x'), TextFault::None},
        {std::string(kMaxStoredTextBytes + 1, 'x'), TextFault::TooLong},
        {std::string("a\0b", 3), TextFault::Nul},
        {std::string(kMaxStoredTextBytes + 5, '\0'), TextFault::Nul}, // the NUL is named first
        {"\x80", TextFault::NotUtf8},                                 // lone continuation byte
        {"\xC2", TextFault::NotUtf8},                                 // cut at the end
        {"\xC1\xBF", TextFault::NotUtf8},                             // overlong two-byte form
        {"\xE0\x9F\xBF", TextFault::NotUtf8},                         // overlong three-byte form
        {"\xED\xBF\xBF", TextFault::NotUtf8},                         // surrogate
        {"\xF0\x8F\xBF\xBF", TextFault::NotUtf8},                     // overlong four-byte form
        {"\xF4\x90\x80\x80", TextFault::NotUtf8},                     // above U+10FFFF
        {"\xF5\x80\x80\x80", TextFault::NotUtf8},
        {"ok\xE6\x9D\x61", TextFault::NotUtf8}, // continuation replaced by 'a'
    };
    for (const auto& [text, fault] : cases)
        EXPECT_EQ(CheckStorableText(text), fault) << ::testing::PrintToString(text);
}

TEST(StorableText, FaultLineNamesTheFieldAndTheReason)
{
    EXPECT_EQ(StorableTextFaultLine("Vendor name", "Magnetics"), "");
    EXPECT_EQ(StorableTextFaultLine("Vendor name", std::string("Mag\0x", 5)),
              "\nVendor name: the text holds a NUL character.");
    EXPECT_EQ(StorableTextFaultLine("Address", "\xFF"),
              "\nAddress: the text holds characters that are not valid UTF-8.");
    EXPECT_EQ(StorableTextFaultLine("Fax", std::string(801, '1')),
              "\nFax: the text is longer than 800 bytes.");
}

// A log line or a message shows what a text holds: the bytes of a
// character that prints as nothing are written out as \xNN, so that a byte
// order mark before a column name or a zero-width space inside a name can
// be seen; printing characters pass unchanged.
TEST(StorableText, VisibleTextShowsInvisibleCharactersAsTheirBytes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"grade", "grade"},
        {"Müller Ω µ 東京", "Müller Ω µ 東京"},
        {"\xEF\xBB\xBFgrade", "\\xEF\\xBB\\xBFgrade"}, // U+FEFF, the byte order mark
        {"N\xE2\x80\x8B"
         "87",
         "N\\xE2\\x80\\x8B"
         "87"},                                  // U+200B, zero-width space
        {"a\xE2\x80\x8Fz", "a\\xE2\\x80\\x8Fz"}, // U+200F, right-to-left mark
        {"a\xE2\x80\xAEz", "a\\xE2\\x80\\xAEz"}, // U+202E, right-to-left override
        {"a\xE2\x81\xA0z", "a\\xE2\\x81\\xA0z"}, // U+2060, word joiner
        {"a\xE2\x80\x90z", "a\xE2\x80\x90z"},    // U+2010, a hyphen: printing
        {"a\xEF\xBB\xBCz", "a\xEF\xBB\xBCz"},    // U+FEFC, an Arabic ligature: printing
        {"gr\x01"
         "ade",
         "gr\\x01"
         "ade"},                    // a C0 control
        {"\xC2\x85", "\\xC2\\x85"}, // U+0085, a C1 control
        {"\xFF", "\\xFF"},          // not UTF-8
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(VisibleText(text), shown) << ::testing::PrintToString(text);
}

/// The UTF-8 bytes of a code point.
std::string Utf8(char32_t code)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80)
        return {byte(code)};
    if (code < 0x800)
        return {byte(0xC0 | (code >> 6)), byte(0x80 | (code & 0x3F))};
    if (code < 0x10000)
        return {byte(0xE0 | (code >> 12)), byte(0x80 | ((code >> 6) & 0x3F)), byte(0x80 | (code & 0x3F))};
    return {byte(0xF0 | (code >> 18)), byte(0x80 | ((code >> 12) & 0x3F)), byte(0x80 | ((code >> 6) & 0x3F)),
            byte(0x80 | (code & 0x3F))};
}

// Every character that steers the direction of a line or prints as nothing
// (Unicode's Bidi_Control and default-ignorable format characters, the tag
// characters, the interlinear annotation marks) is shown as its bytes; the
// letters, ideographs, emoji and combining marks around it stay as they are.
TEST(StorableText, VisibleTextShowsEveryDirectionControlAndIgnorableFormatCharacterAsBytes)
{
    const std::pair<char32_t, const char*> asBytes[] = {
        {0x061C, "\\xD8\\x9C"},            // Arabic letter mark
        {0x200E, "\\xE2\\x80\\x8E"},       // left-to-right mark
        {0x200F, "\\xE2\\x80\\x8F"},       // right-to-left mark
        {0x202A, "\\xE2\\x80\\xAA"},       // left-to-right embedding
        {0x202D, "\\xE2\\x80\\xAD"},       // left-to-right override
        {0x2066, "\\xE2\\x81\\xA6"},       // left-to-right isolate
        {0x2069, "\\xE2\\x81\\xA9"},       // pop directional isolate
        {0x00AD, "\\xC2\\xAD"},            // soft hyphen
        {0x034F, "\\xCD\\x8F"},            // combining grapheme joiner
        {0x115F, "\\xE1\\x85\\x9F"},       // Hangul choseong filler
        {0x1160, "\\xE1\\x85\\xA0"},       // Hangul jungseong filler
        {0x180E, "\\xE1\\xA0\\x8E"},       // Mongolian vowel separator
        {0x200B, "\\xE2\\x80\\x8B"},       // zero-width space
        {0x200D, "\\xE2\\x80\\x8D"},       // zero-width joiner
        {0x2060, "\\xE2\\x81\\xA0"},       // word joiner
        {0x2064, "\\xE2\\x81\\xA4"},       // invisible plus
        {0x3164, "\\xE3\\x85\\xA4"},       // Hangul filler
        {0xFEFF, "\\xEF\\xBB\\xBF"},       // byte order mark
        {0xFFA0, "\\xEF\\xBE\\xA0"},       // halfwidth Hangul filler
        {0xFFF9, "\\xEF\\xBF\\xB9"},       // interlinear annotation anchor
        {0xFFFA, "\\xEF\\xBF\\xBA"},       // interlinear annotation separator
        {0xFFFB, "\\xEF\\xBF\\xBB"},       // interlinear annotation terminator
        {0x1BCA0, "\\xF0\\x9B\\xB2\\xA0"}, // shorthand format letter overlap
        {0x1BCA3, "\\xF0\\x9B\\xB2\\xA3"}, // shorthand format up step
        {0x1D173, "\\xF0\\x9D\\x85\\xB3"}, // musical symbol begin beam
        {0x1D17A, "\\xF0\\x9D\\x85\\xBA"}, // musical symbol end phrase
        {0xE0000, "\\xF3\\xA0\\x80\\x80"}, // first of the tag block
        {0xE0001, "\\xF3\\xA0\\x80\\x81"}, // language tag
        {0xE0041, "\\xF3\\xA0\\x81\\x81"}, // tag latin capital letter A
        {0xE007F, "\\xF3\\xA0\\x81\\xBF"}, // cancel tag
    };
    for (const auto& [code, bytes] : asBytes)
        EXPECT_EQ(VisibleText("a" + Utf8(code) + "z"), "a" + std::string(bytes) + "z")
            << std::hex << static_cast<std::uint32_t>(code);

    const char32_t asTheyAre[] = {
        U'A',    U'z',    U'é',    U'Ω',    U'µ',    // letters
        0x05D0,  0x0627,  0x0E01,  0x1100,  0x3131,  // Hebrew alef, Arabic alef, Thai, Hangul jamo
        0x6771,  0x4EAC,  0x3042,  0xAC00,  0x20000, // CJK ideographs, hiragana, a Hangul syllable
        0x1F600, 0x1F50C, 0x2764,  0x26A1,  0x1F3F4, // emoji: faces, plug, heart, high voltage, flag
        0x0301,  0x0308,  0x064B,  0x093F,  0x20DD,  // combining marks, a vowel sign
        0xFE0F,  0x2010,  0x00A0,  0xFFFC,  0xFFFD,  // emoji selector, hyphen, no-break space, replacements
        0x061B,  0x180D,  0x1D172, 0x1D17B, 0xE0100, // the neighbours of the ranges shown as bytes
    };
    for (const char32_t code : asTheyAre)
        EXPECT_EQ(VisibleText("a" + Utf8(code) + "z"), "a" + Utf8(code) + "z")
            << std::hex << static_cast<std::uint32_t>(code);
}

} // namespace
} // namespace toroxa
