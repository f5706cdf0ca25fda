#pragma once
// INI values that hold ";"-separated path lists: quotes removed, $NAME\tail
// entries expanded from the environment, .\ and ..\ entries resolved against
// the folder of the simulator's configuration file, adjacent duplicates
// dropped. "/" and "\" both end a variable name or a relative step; resolved
// entries use "/" unless the base they join is a Windows path.

#include <functional>
#include <list>
#include <string>

namespace toroxa
{

/// Gives the full path of the simulator's configuration file, or empty.
using SimtraLocator = std::function<std::string()>;

/// Installs the locator: the application installs framework's
/// vmGetSimtraIniPath at start-up, tests their own. Without one (an empty
/// function) there is no configuration file: relative entries are dropped
/// and reads and writes without a file name find nothing.
void SetSimtraLocatorForProfiles(SimtraLocator locator);

/// Reads the key into buffer (at most size - 1 characters). 0 when nothing
/// was read; otherwise 1 with the processed list (or, when every entry
/// vanished, the value as read). quote: wrap each entry in double quotes.
int ReadProfilePathList(const char* section,
                        const char* key,
                        const char* defaultValue,
                        char* buffer,
                        int size,
                        const char* file,
                        int quote);

/// Writes a new list for the key, putting back the symbolic forms ($NAME\tail,
/// relative entries) of the entries the old value held. Returns 1.
int WriteProfilePathList(const char* section, const char* key, const char* newList, const char* file, int quote);

int ReadProfileKeyPathList(const char* file,
                           const char* section,
                           const char* key,
                           const char* defaultValue,
                           char* buffer,
                           int size,
                           int quote);
int ReadProfileSectionKeys(char* buffer, const char* file, const char* section, const char* defaultValue, int size, int quote);
int ReadProfileSectionNames(const char* file, char* buffer, int size, int quote);
int GetProfilePathString(const char* section,
                         const char* key,
                         const char* defaultValue,
                         char* buffer,
                         int size,
                         const char* file,
                         int quote);
int GetSimtraProfilePathString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
int WriteSimtraProfilePathList(const char* section, const char* key, const char* newList, const char* file, int quote);
int GetSimtraProfileInt(const char* section, const char* key, int defaultValue, const char* file);

/// The stand-alone expansion of one $NAME\tail text (see the header comment).
std::string ExpandEnvironmentValue(const std::string& text, int quote);

void TrimLeadingChar(std::string& text, const char* c);
void TrimTrailingChar(std::string& text, const char* c);
bool IsEnclosedIn(const std::string& text, const char* c);
void RemoveAdjacentDuplicates(std::list<std::string>& entries);

} // namespace toroxa
