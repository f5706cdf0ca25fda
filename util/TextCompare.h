#pragma once
// Letter-case-insensitive comparison of names (ASCII letters; other bytes
// compare as they are). Catalogue names, wire standards, family names, SQL
// identifiers, INI keys and file extensions all match this way.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

inline char LowerAscii(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

/// Alphabetical order without regard to case, byte by byte as char values
/// (the order of the catalogue's lists).
inline bool LessIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

/// Whether one of the entries equals text without regard to case.
inline bool ContainsIgnoringCase(const std::vector<std::string>& entries, std::string_view text)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return EqualsIgnoringCase(entry, text); });
}

} // namespace toroxa
