#pragma once
// The user shown in the about box, and command-line quoting and splitting.
// (The organisation and handing a document to the desktop need the
// application profile and its opener: framework/DesktopShell.h.)

#include <cstddef>
#include <string>

namespace toroxa
{

/// The longest owner or organisation name shown; a longer one is not shown.
inline constexpr std::size_t kMaxRegisteredLength = 79;

/// The account's full name (the first field of its passwd GECOS entry);
/// empty when there is none or it holds 80 characters or more.
std::string GetRegisteredOwner();

/// File managers here show every extension: always true.
bool ShellShowsExtension(const std::string& extension);

/// text in double quotes unless it already begins with one.
std::string QuoteForCommandLine(const std::string& text);

/// program: the first token (quotes removed, then quoted again); arguments:
/// the rest of the line from the character before the second token.
void SplitCommandLine(const std::string& commandLine, std::string& program, std::string& arguments);

} // namespace toroxa
