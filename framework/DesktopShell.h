#pragma once
// What the program asks of the desktop and the user's profile: the
// organisation shown in the about box, and handing a document or web address
// to the desktop's preferred program, with a warning box when none starts.

#include <string>

namespace toroxa
{

/// Profile section and key of the organisation shown as "company".
inline constexpr const char* kOrganizationSection = "Settings";
inline constexpr const char* kOrganizationKey = "RegisteredOrganization";

/// The organisation from the application profile; empty when not set or
/// 80 characters or longer.
std::string GetRegisteredOrganization();

/// Hands a file or web address to the desktop's preferred program (argument
/// vector, no shell): 0 when handed over, 1 when no program could be started.
int ShellOpenWithFallback(const std::string& target);

/// As ShellOpenWithFallback; on failure shows the numbered message as a
/// warning box and returns its result.
int ShellOpenOrWarn(const std::string& target, const char* module, unsigned long number);

/// As ShellOpenOrWarn, with a string of the program's string table.
int ShellOpenOrWarnResource(const std::string& target, unsigned long stringId);

} // namespace toroxa
