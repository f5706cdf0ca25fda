#include "dataentry/editors/EditorRules.h"

#include "catalogue/CoreRecords.h"
#include "catalogue/StorableText.h"
#include "util/TextCompare.h"

#include <algorithm>

namespace toroxa
{
namespace
{

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

} // namespace

bool ContainsInvalidChars(std::string_view text, std::string_view set)
{
    return text.find_first_of(set) != std::string_view::npos;
}

bool IsStorableText(std::string_view text)
{
    // The catalogue's own rule; its length limit is reported by the save.
    const TextFault fault = CheckStorableText(text);
    return fault != TextFault::Nul && fault != TextFault::NotUtf8;
}

std::string LengthFaultLine(std::string_view label, std::string_view text)
{
    return CheckStorableText(text) == TextFault::TooLong ? StorableTextFaultLine(label, text) : std::string();
}

std::string RangeFaultLine(std::string_view label, std::string_view text, NumberRange range)
{
    const double value = NumberValue(text);
    if (value == kNoValue || range == NumberRange::Any)
        return {};
    if (range == NumberRange::Positive && !(value > 0.0))
        return "\n" + std::string(label) + " must be greater than 0";
    if (range == NumberRange::NotNegative && !(value >= 0.0))
        return "\n" + std::string(label) + " must not be negative";
    return {};
}

std::string TrimLeft(std::string_view text)
{
    const auto start = text.find_first_not_of(kWhiteSpace);
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

bool IsNumber(std::string_view text)
{
    return ReadNumber(text, NumberRule::kScaledNumber).IsValid();
}

std::string NumberFaultReason(std::string_view text)
{
    return NumberFaultText(ReadNumber(text, NumberRule::kScaledNumber).fault);
}

namespace
{

// Every refused text says why, one that holds no number too.
std::string LineWithReason(std::string_view line, const std::string& reason)
{
    const auto end = line.find_last_not_of(' ');
    return std::string(line.substr(0, end == std::string_view::npos ? 0 : end + 1)) + ": " +
           (reason.empty() ? std::string("Type a number (29.2, 4.7m, 50k).") : reason);
}

} // namespace

std::string NotNumberLine(std::string_view line, std::string_view text)
{
    // A number the field refused all the same is zero where no zero is taken.
    if (IsNumber(text))
        return LineWithReason(line, "The value must not be 0.");
    return LineWithReason(line, NumberFaultReason(text));
}

std::string NotWholeNumberLine(std::string_view line, std::string_view text)
{
    const SWholeNumberRead read = ReadWholeNumber(text);
    return read.IsValid() ? std::string() : LineWithReason(line, NumberFaultText(read.fault));
}

double NumberValue(std::string_view text)
{
    return CNumberField(NumberRule::kScaledNumber, std::string(text)).Value();
}

SNavState NavState(std::size_t count, std::size_t index)
{
    SNavState state;
    if (index == 0)
    {
        state.focus = true;
        state.first = state.previous = false;
    }
    if (count > 0 && index == count - 1)
    {
        state.focus = true;
        state.last = state.next = false;
    }
    if (count == 0)
    {
        state.focus = true;
        state.first = state.last = state.previous = state.next = state.remove = false;
    }
    return state;
}

std::size_t MoveIndex(EditorMove move, std::size_t index, std::size_t count)
{
    switch (move)
    {
    case EditorMove::First:
        return 0;
    case EditorMove::Previous:
        return index == 0 ? 0 : index - 1;
    case EditorMove::Next:
        return index + 1 >= count ? index : index + 1;
    case EditorMove::Last:
        return count == 0 ? 0 : count - 1;
    }
    return index;
}

int FindPrefix(const std::vector<std::string>& entries, std::string_view prefix)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (StartsWithIgnoringCase(entries[i], prefix))
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SortedEntries(std::vector<std::string> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
    return entries;
}

const std::vector<std::string>& MaterialTitleRow()
{
    static const std::vector<std::string> titles = {" Name ", "BMax", "Br", " Hc ", "Temp"};
    return titles;
}

std::vector<std::string> MaterialRow(const CMaterial& material)
{
    return {material.GetName(), ReportText(material.GetBMax()), ReportText(material.GetBr()),
            ReportText(material.GetHc()), ReportText(material.GetTemperature())};
}

} // namespace toroxa
