#include "app/project/FrxArchive.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace toroxa
{

namespace
{

// Code points of the bytes 0x80 to 0x9F in code page 1252; the five
// unassigned bytes stand for the C1 control of the same number.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Cp1252ToCodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : byte;
}

int CodePointToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
    {
        if (kCp1252High[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The code points of a UTF-8 text; a byte that does not start a valid
// sequence stands for its code page 1252 character.
std::vector<char32_t> DecodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80)
        {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = b0 & 0x1F;
            min = 0x80;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = b0 & 0x0F;
            min = 0x800;
        }
        else if ((b0 & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = b0 & 0x07;
            min = 0x10000;
        }
        // The sequence needs the bytes i + 1 to i + extra.
        bool valid = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k)
        {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (valid)
        {
            out.push_back(cp);
            i += static_cast<std::size_t>(extra) + 1;
        }
        else
        {
            out.push_back(Cp1252ToCodePoint(b0));
            ++i;
        }
    }
    return out;
}

} // namespace

bool Utf8ToCp1252(std::string_view text, std::string& out)
{
    out.clear();
    for (const char32_t cp : DecodeUtf8(text))
    {
        const int byte = CodePointToCp1252(cp);
        if (byte < 0)
            return false;
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(ch)));
    return out;
}

// --- writing ----------------------------------------------------------------

void CFrxWriter::Put(std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void CFrxWriter::WriteInt16(std::int16_t value)
{
    Put(static_cast<std::uint16_t>(value), 2);
}

void CFrxWriter::WriteInt32(std::int32_t value)
{
    Put(static_cast<std::uint32_t>(value), 4);
}

void CFrxWriter::WriteUInt32(std::uint32_t value)
{
    Put(value, 4);
}

void CFrxWriter::WriteDouble(double value)
{
    Put(std::bit_cast<std::uint64_t>(value), 8);
}

void CFrxWriter::WriteCount(std::size_t count)
{
    if (count > 0x7FFFFFFFu)
        throw std::length_error("a list is too long for a project file");
    WriteUInt32(static_cast<std::uint32_t>(count));
}

void CFrxWriter::WriteInt32List(const std::vector<int>& values)
{
    WriteCount(values.size());
    for (const int v : values)
        WriteInt32(v);
}

void CFrxWriter::WriteLength(std::uint64_t length)
{
    if (length < 0xFF)
        Put(length, 1);
    else if (length < 0xFFFE)
    {
        Put(0xFF, 1);
        Put(length, 2);
    }
    else if (length < 0xFFFFFFFFu)
    {
        Put(0xFF, 1);
        Put(0xFFFF, 2);
        Put(length, 4);
    }
    else
    {
        Put(0xFF, 1);
        Put(0xFFFF, 2);
        Put(0xFFFFFFFFu, 4);
        Put(length, 8);
    }
}

void CFrxWriter::WriteText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::string single;
    if (Utf8ToCp1252(text, single))
    {
        WriteLength(single.size());
        m_bytes += single;
        return;
    }
    std::vector<std::uint16_t> units;
    for (const char32_t cp : DecodeUtf8(text))
    {
        if (cp >= 0x10000)
        {
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        }
        else
            units.push_back(static_cast<std::uint16_t>(cp));
    }
    Put(0xFF, 1);
    Put(0xFFFE, 2);
    WriteLength(units.size());
    for (const std::uint16_t unit : units)
        Put(unit, 2);
}

// --- reading ----------------------------------------------------------------

std::uint64_t CFrxReader::Get(int bytes)
{
    if (Remaining() < static_cast<std::size_t>(bytes))
        throw CFrxFormatError("the project file ends early");
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(
                     static_cast<unsigned char>(m_bytes[m_position + static_cast<std::size_t>(i)]))
                 << (8 * i);
    m_position += static_cast<std::size_t>(bytes);
    return value;
}

std::int16_t CFrxReader::ReadInt16()
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(2)));
}

std::int32_t CFrxReader::ReadInt32()
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(4)));
}

std::uint32_t CFrxReader::ReadUInt32()
{
    return static_cast<std::uint32_t>(Get(4));
}

double CFrxReader::ReadDouble()
{
    return std::bit_cast<double>(Get(8));
}

std::size_t CFrxReader::ReadCount(std::size_t minElementBytes)
{
    const std::uint32_t count = ReadUInt32();
    if (count > 0x7FFFFFFFu || (minElementBytes > 0 && count > Remaining() / minElementBytes))
        throw CFrxFormatError("a list in the project file is longer than the file");
    return count;
}

std::vector<int> CFrxReader::ReadInt32List()
{
    std::vector<int> values(ReadCount(4));
    for (int& v : values)
        v = ReadInt32();
    return values;
}

std::uint64_t CFrxReader::ReadLength(bool& utf16)
{
    utf16 = false;
    std::uint64_t length = Get(1);
    if (length < 0xFF)
        return length;
    length = Get(2);
    if (length == 0xFFFE)
    {
        utf16 = true;
        length = Get(1);
        if (length < 0xFF)
            return length;
        length = Get(2);
    }
    if (length < 0xFFFF)
        return length;
    length = Get(4);
    if (length < 0xFFFFFFFFu)
        return length;
    return Get(8);
}

std::string CFrxReader::ReadText()
{
    bool utf16 = false;
    const std::uint64_t length = ReadLength(utf16);
    const std::uint64_t unitBytes = utf16 ? 2 : 1;
    if (length > Remaining() / unitBytes)
        throw CFrxFormatError("a text in the project file is longer than the file");
    const std::size_t count = static_cast<std::size_t>(length);
    if (!utf16)
    {
        std::string_view raw = m_bytes.substr(m_position, count);
        m_position += count;
        return Cp1252ToUtf8(raw.substr(0, raw.find('\0')));
    }
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
    {
        char32_t unit = static_cast<char32_t>(Get(2));
        if (unit == 0)
        {
            m_position += 2 * (count - i - 1); // the rest of the text is dropped
            break;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count)
        {
            const auto low =
                static_cast<char32_t>(static_cast<unsigned char>(m_bytes[m_position]) |
                                      (static_cast<unsigned char>(m_bytes[m_position + 1]) << 8));
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                m_position += 2;
                ++i;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            unit = 0xFFFD; // a lone surrogate
        AppendUtf8(out, unit);
    }
    return out;
}

} // namespace toroxa
