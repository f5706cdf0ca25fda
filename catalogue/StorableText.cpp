#include "catalogue/StorableText.h"

#include "util/TextHelpers.h"

namespace toroxa
{
namespace
{

// Well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (byte < min || byte > max)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

std::string StoredText(std::string_view text)
{
    return TrimTrailingBlanks(text);
}

bool IsBlankText(std::string_view text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

TextFault CheckStorableText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return TextFault::Nul;
    if (!IsUtf8(text))
        return TextFault::NotUtf8;
    if (text.size() > kMaxStoredTextBytes)
        return TextFault::TooLong;
    return TextFault::None;
}

std::string StorableTextFaultLine(std::string_view fieldLabel, std::string_view text)
{
    std::string reason;
    switch (CheckStorableText(text))
    {
    case TextFault::None:
        return {};
    case TextFault::Nul:
        reason = "holds a NUL character";
        break;
    case TextFault::NotUtf8:
        reason = "holds characters that are not valid UTF-8";
        break;
    case TextFault::TooLong:
        reason = "is longer than " + std::to_string(kMaxStoredTextBytes) + " bytes";
        break;
    }
    return "\n" + std::string(fieldLabel) + ": the text " + reason + ".";
}

namespace
{

/// The code point of a well-formed UTF-8 sequence of two to four bytes.
char32_t CodePoint(std::string_view bytes)
{
    const auto b = [bytes](std::size_t k)
    { return static_cast<char32_t>(static_cast<unsigned char>(bytes[k])); };
    const std::size_t length = bytes.size();
    char32_t code = b(0) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (b(k) & 0x3F);
    return code;
}

struct SCodeRange
{
    char32_t first, last;
};

/// The characters that print as nothing and yet act on the text around
/// them: Unicode's Bidi_Control characters (PropList.txt), its
/// Default_Ignorable_Code_Point characters (DerivedCoreProperties.txt) and
/// the interlinear annotation marks (format characters, UnicodeData.txt),
/// with the line and paragraph separators, which break a line where the
/// output window shows one row. Left out are the variation selectors
/// (U+180B to U+180D, U+180F, U+FE00 to U+FE0F, U+E0100 to U+E01EF), also
/// default-ignorable: each picks the glyph of the character before it, as
/// U+FE0F gives a heart its emoji form, and changes nothing else.
constexpr SCodeRange kInvisibleCharacters[] = {
    {0x00AD, 0x00AD},   // soft hyphen
    {0x034F, 0x034F},   // combining grapheme joiner
    {0x061C, 0x061C},   // Arabic letter mark (Bidi_Control)
    {0x115F, 0x1160},   // Hangul choseong and jungseong fillers
    {0x17B4, 0x17B5},   // Khmer inherent vowels
    {0x180E, 0x180E},   // Mongolian vowel separator
    {0x200B, 0x200F},   // zero-width space, non-joiner, joiner; the direction marks (Bidi_Control)
    {0x2028, 0x202E},   // line and paragraph separators; embeddings and overrides (Bidi_Control)
    {0x2060, 0x206F},   // word joiner, invisible operators, isolates (Bidi_Control), deprecated formats
    {0x3164, 0x3164},   // Hangul filler
    {0xFEFF, 0xFEFF},   // zero-width no-break space, the byte order mark
    {0xFFA0, 0xFFA0},   // halfwidth Hangul filler
    {0xFFF0, 0xFFFB},   // reserved ignorables; interlinear annotation anchor, separator, terminator
    {0x1BCA0, 0x1BCA3}, // shorthand format controls
    {0x1D173, 0x1D17A}, // musical symbol beam, tie, slur and phrase controls
    {0xE0000, 0xE00FF}, // the tag characters (U+E0001, U+E0020 to U+E007F) and reserved ignorables
    {0xE01F0, 0xE0FFF}, // reserved ignorables
};

bool IsInvisibleCharacter(char32_t code)
{
    for (const SCodeRange& range : kInvisibleCharacters)
        if (code >= range.first && code <= range.last)
            return true;
    return false;
}

} // namespace

std::size_t Utf8CharacterLength(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length > 1 &&
        (i + length > text.size() || CheckStorableText(text.substr(i, length)) != TextFault::None))
        return 0;
    return length;
}

bool IsControlCharacter(std::string_view character)
{
    const auto c = static_cast<unsigned char>(character[0]);
    return (character.size() == 1 && (c < 0x20 || c == 0x7F)) ||
           (character.size() == 2 && c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0);
}

std::string VisibleText(std::string_view text, std::size_t shown)
{
    std::string out;
    const auto hex = [&out](unsigned char c)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        out += "\\x";
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    };
    std::size_t i = 0;
    while (i < text.size() && i < shown)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = Utf8CharacterLength(text, i);
        if (length != 0 && IsControlCharacter(text.substr(i, length)))
            length = 0;
        if (length == 0)
        {
            hex(c);
            ++i;
            continue;
        }
        // Characters that print as nothing (a byte order mark, a zero-width
        // space or joiner, a direction mark, a tag): all their bytes as
        // \xNN, so that a line shows them where they sit.
        if (length > 1 && IsInvisibleCharacter(CodePoint(text.substr(i, length))))
        {
            for (std::size_t k = 0; k < length; ++k)
                hex(static_cast<unsigned char>(text[i + k]));
            i += length;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    if (i < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace toroxa
