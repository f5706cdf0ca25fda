#pragma once
// Rules the catalogue editors share: the forbidden-character sets, trimming,
// the number rule of their fields (printing through ports/NumberField.h), the navigation-button state and the
// drop-down list search. Pure functions; the presenters apply them.

#include "ports/NumberField.h"

#include "util/TextCompare.h"
#include "util/TextHelpers.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

class CMaterial;

/// Characters refused in names, person names, telephone and fax numbers.
inline constexpr std::string_view kNameSet = "\"<>%\\^[]`+$,@:;/!#?=&*";
/// The name set without the at sign: e-mail addresses.
inline constexpr std::string_view kEmailSet = "\"<>%\\^[]`+$,:;/!#?=&*";
/// The name set without the comma: address lines.
inline constexpr std::string_view kAddressSet = "\"<>%\\^[]`+$@:;/!#?=&*";
/// The name set without the slash: part numbers of cores, bobbins and AL/gap
/// rows, whose shape designations are written "ETD 34/17/11".
inline constexpr std::string_view kPartNumberSet = "\"<>%\\^[]`+$,@:;!#?=&*";

/// True when any byte of text occurs in set (false for an empty text).
bool ContainsInvalidChars(std::string_view text, std::string_view set);

/// True when text can be stored as a catalogue text: well-formed UTF-8
/// without a NUL byte.
bool IsStorableText(std::string_view text);

/// The field check the editors run on a text that goes into the catalogue:
/// a character of set, a NUL byte or bytes that are not UTF-8.
inline bool IsRefusedText(std::string_view text, std::string_view set)
{
    return ContainsInvalidChars(text, set) || !IsStorableText(text);
}

/// The fault line of a text longer than the catalogue holds (message 1002's
/// "\n<label>: the text is longer than 800 bytes."); empty for any other text.
/// NUL bytes and bytes that are not UTF-8 are the character checks' to list.
std::string LengthFaultLine(std::string_view label, std::string_view text);

/// What a number field accepts beyond being a number.
enum class NumberRange
{
    Any,
    NotNegative, ///< 0 and above
    Positive,    ///< above 0
};

/// The fault line of a number text outside range ("\n<label> must be greater
/// than 0", "\n<label> must not be negative"); empty when the text keeps the
/// range or holds no number (the not-a-number line is the field's own).
std::string RangeFaultLine(std::string_view label, std::string_view text, NumberRange range);

/// Leading white space (blank, tab, line feed, vertical tab, form feed,
/// carriage return) removed (both ends: Trim of util/TextHelpers.h).
std::string TrimLeft(std::string_view text);

/// The editors' number fields take a number with a known scale and any unit
/// (NumberRule::kScaledNumber): false when the text holds none, or holds
/// more than the rule reads (a comma, other text, infinity, NaN).
bool IsNumber(std::string_view text);
/// Why a text is no number under the editors' rule, where its own field
/// line cannot tell ("Use a point as the decimal mark (12.5, not 12,5).",
/// "The number is too large."); empty otherwise.
std::string NumberFaultReason(std::string_view text);
/// The fault line of a number field whose text is no number: line (a field's
/// own, "\nBMax") with the reason after it ("\nBMax: The number is too
/// large.", "\nBMax: Type the value alone, ... (29.2, not 29.2mm).");
/// a text with no number at all is asked for a number.
std::string NotNumberLine(std::string_view line, std::string_view text);
/// The same for a field that takes a whole number (ReadWholeNumber): its
/// line, with the reason when the line cannot tell it ("\nWireGauge: The
/// number must be whole (2, not 2.5)."); empty for a whole number.
std::string NotWholeNumberLine(std::string_view line, std::string_view text);
/// The text's value under the editors' rule (kNoValue when none).
double NumberValue(std::string_view text);

/// Which navigation buttons are enabled and whether the focus moves to the
/// mode's focus control.
struct SNavState
{
    bool first = true;
    bool previous = true;
    bool next = true;
    bool last = true;
    bool remove = true; ///< the Delete button
    bool focus = false;
    bool operator==(const SNavState&) const = default;
};

/// The navigation state for a list of count records at index.
SNavState NavState(std::size_t count, std::size_t index);

/// The four moves through a browsed list.
enum class EditorMove
{
    First,
    Previous,
    Next,
    Last,
};

/// The index a move goes to from index in a list of count (> 0) records.
std::size_t MoveIndex(EditorMove move, std::size_t index, std::size_t count);

/// The first entry that begins with prefix, letter case aside; -1 when none.
int FindPrefix(const std::vector<std::string>& entries, std::string_view prefix);

/// entries in the order a sorted list shows them (letter case aside).
std::vector<std::string> SortedEntries(std::vector<std::string> entries);

/// The column titles of the multi-column material lists.
const std::vector<std::string>& MaterialTitleRow();
/// A material's row: name, BMax, Br, Hc and temperature as display texts.
std::vector<std::string> MaterialRow(const CMaterial& material);

} // namespace toroxa
