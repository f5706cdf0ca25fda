#include "results/grid/PrintLayout.h"

#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace toroxa
{
namespace
{

constexpr const char* kContinuation = "  ";

bool PartOfNumber(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.';
}

bool InsideUtf8(const std::string& text, std::size_t at)
{
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
}

// Where an over-long piece is cut: the last place within width that lies
// neither inside a number nor inside a UTF-8 sequence; width itself (moved
// back out of a UTF-8 sequence) when there is none.
std::size_t CutOf(const std::string& piece, std::size_t width)
{
    for (std::size_t at = width; at > 0; --at)
    {
        if (!InsideUtf8(piece, at) && !(PartOfNumber(piece[at - 1]) && PartOfNumber(piece[at])))
            return at;
    }
    std::size_t at = width;
    while (at > 1 && InsideUtf8(piece, at))
        --at;
    return at;
}

std::size_t CodePoints(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// The byte where the code point numbered count begins (the text's size when
// it holds no more).
std::size_t ByteOfCodePoint(const std::string& text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        if (!InsideUtf8(text, at) && seen++ == count)
            return at;
    }
    return text.size();
}

} // namespace

SPrintMarginsMm PrintMargins(const SPrintMarginsMm& pageSetup)
{
    const auto side = [](int mm) { return mm > 0 ? mm : kDefaultPrintMarginMm; };
    return {side(pageSetup.left), side(pageSetup.top), side(pageSetup.right), side(pageSetup.bottom)};
}

std::vector<std::string> PrintedLines(const std::vector<std::string>& lines, std::size_t width)
{
    width = std::max<std::size_t>(width, 1);
    std::vector<std::string> printed;
    for (const std::string& line : lines)
    {
        const std::string wrapped = WrapLines(line, width, kContinuation);
        for (std::string_view part : Split(wrapped, '\n'))
        {
            std::string piece(part);
            // A word wider than the page: cut where no number is broken.
            while (CodePoints(piece) > width)
            {
                const std::size_t cut = CutOf(piece, ByteOfCodePoint(piece, width));
                printed.push_back(piece.substr(0, cut));
                piece.erase(0, cut);
            }
            printed.push_back(std::move(piece));
        }
    }
    return printed;
}

} // namespace toroxa
