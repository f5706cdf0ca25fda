#pragma once
// Letter-case-insensitive comparison of names (ASCII letters; other bytes
// compare as they are). Catalogue names, wire standards, family names and
// file extensions all match this way.

#include <algorithm>
#include <string_view>

namespace toroxa
{

inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace toroxa
