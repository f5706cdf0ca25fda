#pragma once
// Helpers on texts and numbers: trimming, the leading integer of a text, a
// debug log, field and token scanning, wildcard matching and renaming,
// netlist number parsing, stepping the number or letter at the end of a
// name, natural ordering and small sums.

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

inline constexpr int kSpiceValueError = 1404;
inline constexpr int kWildcardRenameError = 1405;

/// text without the white space at both ends (blank, tab, line feed,
/// vertical tab, form feed, carriage return); TrimView without a copy.
std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text) noexcept;

/// text without the blanks at its end (fixed-width database columns).
std::string TrimTrailingBlanks(std::string_view text);

// The text with each line longer than width characters (UTF-8 code points)
// broken at its last blank within the width; a word longer than the width
// stays whole on its own line. Existing line breaks are kept; each broken-off
// part starts with continuation (e.g. an indent that tells it from a new line).
std::string WrapLines(std::string_view text, std::size_t width, std::string_view continuation = {});

/// The parts of text between separators, in order: one empty part for an
/// empty text, and an empty last part when text ends in a separator. The
/// parts view text.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The leading decimal integer of text as C's atoi reads it (white space
/// skipped, an optional sign, the digits up to the first other character);
/// 0 without digits. Values beyond the int range give its nearest end.
int LeadingInteger(std::string_view text);

/// Appends formatted text to the destination named by DEBUGPRINT:
/// "debugwindow" the standard error stream, "stdout", or a file. Nothing is
/// written when the variable is unset or the file cannot be opened.
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Removes every blank and tab after the leading ones; returns a pointer
/// past the leading ones.
char* RemoveBlanks(char* text);

/// A new copy of text (null for null).
std::unique_ptr<char[]> StrDupNew(const char* text);

/// The next field of text up to separator, blanks and tabs trimmed, cut to
/// size - 1 characters; rest points after the separator (null at the end).
char* GetField(const char* text, const char** rest, char separator, char* buffer, int size);

/// 1 when a field of list equals word (ignoring case).
int IsInList(const char* word, const char* list, char separator);

/// sqrt(a*a + b*b) rounded to the nearest integer.
int IntHypot(int a, int b);

int HasWildcards(const char* text);
/// "?" any character, "*" any run, "\" quotes the next character; case is
/// ignored.
int WildcardMatch(const char* pattern, const char* text);
/// Renames name matching pattern after template ("report.txt", "*.txt",
/// "copy_*" gives "copy_report"); 0, or 1405 when the buffer is too small
/// or the template is not used up.
int WildcardRename(const char* name, const char* pattern, const char* templ, char* buffer, unsigned size);

/// The next token after any run of delimiters; returns the position after
/// it, or null (token empty) when none is left.
const char* NextToken(const char* text, const char* delimiters, std::string& token);

/// A number with an optional netlist scale suffix (f p n u m k g t, "meg",
/// "mil"), whatever follows it; 0 with the value stored, or 1404.
int ParseSpiceValue(const char* text, double* result);

int IncrementNumberSuffix(char* name, int size);
int DecrementNumberSuffix(char* name, int size);
int IncrementName(char* name, int size);
int DecrementName(char* name, int size);

/// Orders embedded numbers by value and letters without regard to case,
/// "$" after "z".
int CompareNatural(const char* a, const char* b);

/// a - b, or 0 when that is not 0 but smaller in magnitude than tolerance.
double DifferenceWithTolerance(double a, double b, double tolerance);

/// The local time in the fixed asctime form, ending in a line feed.
std::string TimeStampText();

/// Digits directly after the first "." of text.
int CountDecimals(const char* text);

/// A count with its noun in the count's number: "1 core", "3 cores", "0 cores".
std::string CountText(long long n, std::string_view one, std::string_view many);

} // namespace toroxa
