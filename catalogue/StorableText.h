#pragma once
// Which texts the catalogue can hold. Every database behind it must keep a
// text exactly as given, so that a catalogue moved from one database to
// another keeps every record: a NUL would cut the text short, bytes that
// are not UTF-8 are refused by a PostgreSQL server, and a text so long
// that a key made of three of them outgrows a PostgreSQL index entry is
// refused there too. Such text is refused on every database alike, before
// anything is written, with status kStatusTextNotStorable.

#include <cstddef>
#include <string>
#include <string_view>

namespace toroxa
{

/// The longest text the catalogue holds, in bytes: three of them and the
/// other columns of the widest key stay inside a PostgreSQL index entry.
inline constexpr std::size_t kMaxStoredTextBytes = 800;

enum class TextFault
{
    None,
    Nul,     ///< holds a NUL character
    NotUtf8, ///< holds bytes that are not well-formed UTF-8
    TooLong, ///< longer than kMaxStoredTextBytes
};

/// The text as the catalogue stores it: without the blanks (0x20) at its
/// end. Reads drop them (a fixed-width column pads with them), so a write
/// stores, matches and keeps every text in this form: a name saved as
/// "Acme " is the vendor "Acme" that the lists show and a delete finds.
std::string StoredText(std::string_view text);

/// True for text that holds nothing but white space: a name like that is
/// an empty name.
bool IsBlankText(std::string_view text);

/// What keeps text out of the catalogue (None: it can be stored).
TextFault CheckStorableText(std::string_view text);

/// Text fit for a message or a log line: the bytes of control characters
/// (C0, DEL, C1), of characters that print as nothing (the direction
/// controls, a byte order mark U+FEFF, zero-width spaces and joiners, the
/// tag characters and the other default-ignorable format characters,
/// interlinear annotation marks) and bytes that are not UTF-8 written as
/// \xNN, and at most the first `shown` bytes of a
/// long text followed by its length (a whole line: std::string_view::npos).
std::string VisibleText(std::string_view text, std::size_t shown = 60);

/// The bytes of the character that begins at i: 1 for ASCII, 2 to 4 for a
/// well-formed UTF-8 sequence, 0 for a byte that begins none.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t i);

/// Whether a character (its bytes) is a control character: C0, DEL or C1
/// (U+0080 to U+009F).
bool IsControlCharacter(std::string_view character);

/// The fault line a data-entry check lists for a field (message 1002's
/// "Please correct the following entries:"); empty when the text is fine.
std::string StorableTextFaultLine(std::string_view fieldLabel, std::string_view text);

} // namespace toroxa
