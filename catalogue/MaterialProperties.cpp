#include "catalogue/MaterialProperties.h"

#include "catalogue/StorableText.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace toroxa
{
namespace
{

constexpr std::array<std::pair<EMaterialKind, std::string_view>, 5> kKindTexts = {{
    {EMaterialKind::Ferrite, "ferrite"},
    {EMaterialKind::Powder, "powder"},
    {EMaterialKind::ElectricalSteel, "electrical steel"},
    {EMaterialKind::Amorphous, "amorphous"},
    {EMaterialKind::Nanocrystalline, "nanocrystalline"},
}};

std::string ShortFigure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A stored text as a line shows it: its control characters, the characters
// that print as nothing and bytes that are not UTF-8 as their bytes
// (VisibleText), and no more than a line's worth of it.
std::string ShownText(std::string_view text)
{
    constexpr std::size_t kMostShown = 40;
    std::size_t cut = std::min(text.size(), kMostShown);
    // Not inside a UTF-8 character.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    const std::string shown = VisibleText(text.substr(0, cut), std::string_view::npos);
    return cut < text.size() ? shown + "…" : shown;
}

} // namespace

std::string RefusedValue(const SEngineeringField& field, std::string_view text, double& value)
{
    const std::string range = "a number from " + ShortFigure(field.low) + " to " + ShortFigure(field.high) +
                              (field.unit.empty() ? "" : " " + std::string(field.unit));
    const std::string named = "its " + std::string(field.what) + " (" + std::string(field.table) + "." +
                              std::string(field.column) + ")";
    if (text.empty())
        return named + " has no value, where it needs " + range;
    double read = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    const bool number = error == std::errc() && stop == end && std::isfinite(read);
    if (!number || !field.Holds(read))
        // A number as the catalogue keeps it (six significant digits), anything else as stored.
        return named + " is \"" + (number ? ShortFigure(read) : ShownText(text)) + "\", not " + range;
    value = read;
    return {};
}

std::string RefusedKind(std::string_view text, EMaterialKind& kind)
{
    const EMaterialKind read = MaterialKindFromText(text);
    if (read != EMaterialKind::Unknown)
    {
        kind = read;
        return {};
    }
    std::string known;
    for (const auto& [k, name] : kKindTexts)
        known += (known.empty() ? "" : ", ") + std::string(name);
    return "its kind (MaterialProperties.Kind) is \"" + ShownText(text) + "\", not one of " + known;
}

std::string_view MaterialKindText(EMaterialKind kind)
{
    for (const auto& [k, text] : kKindTexts)
    {
        if (k == kind)
            return text;
    }
    return {};
}

EMaterialKind MaterialKindFromText(std::string_view text)
{
    for (const auto& [kind, name] : kKindTexts)
    {
        if (EqualsIgnoringCase(name, text))
            return kind;
    }
    return EMaterialKind::Unknown;
}

} // namespace toroxa
