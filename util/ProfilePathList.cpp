#include "util/ProfilePathList.h"

#include "util/IniFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace toroxa
{

namespace
{

SimtraLocator& Locator()
{
    static SimtraLocator locator;
    return locator;
}

std::string LocateSimtra()
{
    return Locator() ? Locator()() : std::string();
}

bool IsSep(char c)
{
    return c == '\\' || c == '/';
}

bool IsRelative(const std::string& entry)
{
    return entry.rfind(".\\", 0) == 0 || entry.rfind("..\\", 0) == 0 || entry.rfind("./", 0) == 0 ||
           entry.rfind("../", 0) == 0;
}

bool LooksWindows(const std::string& path)
{
    return path.find('\\') != std::string::npos ||
           (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

std::string WithSeparatorsOf(const std::string& base, std::string tail)
{
    if (!LooksWindows(base))
    {
        for (char& c : tail)
        {
            if (c == '\\')
                c = '/';
        }
    }
    return tail;
}

std::vector<std::string> SplitNonEmpty(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size())
    {
        auto end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The quote rule: the first token loses its quotes only when it both begins
// and ends with one; every later token always loses them.
std::string Unquote(std::string token, bool first)
{
    if (first && !IsEnclosedIn(token, "\""))
        return token;
    TrimLeadingChar(token, "\"");
    TrimTrailingChar(token, "\"");
    return token;
}

void SplitNameAndTail(const std::string& text, std::string& name, std::string& tail)
{
    std::size_t at = 0;
    while (at < text.size() && !IsSep(text[at]))
        ++at;
    name = text.substr(0, at);
    tail = text.substr(at);
}

// The expansions of $NAME\tail (text without the "$"), as (path, NAME\tail).
std::vector<std::pair<std::string, std::string>> ExpandEntry(std::string text)
{
    std::vector<std::pair<std::string, std::string>> out;
    TrimLeadingChar(text, "$");
    std::string name;
    std::string tail;
    SplitNameAndTail(text, name, tail);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (!value)
        return out;
    for (std::string part : SplitNonEmpty(value))
    {
        TrimLeadingChar(part, "\"");
        TrimTrailingChar(part, "\"");
        out.emplace_back(part + WithSeparatorsOf(part, tail), text);
    }
    return out;
}

// The resolution of a .\ or ..\ entry against the configuration file's
// folder; empty when that file cannot be located.
std::string ResolveRelative(const std::string& text)
{
    std::string rest = text;
    int levels = 0;
    for (;;)
    {
        std::size_t at = 0;
        while (at < rest.size() && !IsSep(rest[at]))
            ++at;
        if (at == rest.size())
            break;
        const std::string part = rest.substr(0, at);
        if (part == "..")
            ++levels;
        else if (part != ".")
            break;
        rest.erase(0, at + 1);
    }
    std::string base = LocateSimtra();
    if (base.empty())
        return {};
    for (int cut = 0; cut <= levels; ++cut)
    {
        std::size_t last = std::string::npos;
        for (std::size_t i = 0; i < base.size(); ++i)
        {
            if (IsSep(base[i]))
                last = i;
        }
        if (last == std::string::npos)
            break;
        base.erase(last);
    }
    const char sep = LooksWindows(base) && base.find('/') == std::string::npos ? '\\' : '/';
    return base + sep + WithSeparatorsOf(sep == '\\' ? std::string("\\") : std::string(), rest);
}

// The entries of a stored list, in order, each with the form it was written
// in: a $NAME\tail entry gives its expansions (written NAME\tail), a .\ or
// ..\ entry its resolution (written as it is; none when it cannot be
// resolved), any other entry itself (written "_false").
std::vector<std::pair<std::string, std::string>> ResolveEntries(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    bool first = true;
    for (const auto& token : SplitNonEmpty(text))
    {
        std::string entry = Unquote(token, first);
        first = false;
        if (!entry.empty() && entry.front() == '$')
        {
            for (auto& expansion : ExpandEntry(entry))
                out.push_back(std::move(expansion));
        }
        else if (IsRelative(entry))
        {
            if (std::string resolved = ResolveRelative(entry); !resolved.empty())
                out.emplace_back(std::move(resolved), std::move(entry));
        }
        else
        {
            out.emplace_back(std::move(entry), "_false");
        }
    }
    return out;
}

std::string Join(std::list<std::string> entries, int quote)
{
    RemoveAdjacentDuplicates(entries);
    std::string joined;
    for (const auto& entry : entries)
    {
        if (entry.empty())
            continue;
        if (!joined.empty())
            joined += ';';
        joined += (quote & 0xFF) ? "\"" + entry + "\"" : entry;
    }
    return joined;
}

// Case-insensitive order of the write-back map.
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

using PathMap = std::map<std::string, std::string, CaseInsensitiveLess>;

std::string FileOrSimtra(const char* file)
{
    return file && *file ? std::string(file) : LocateSimtra();
}

} // namespace

void SetSimtraLocatorForProfiles(SimtraLocator locator)
{
    Locator() = std::move(locator);
}

int ReadProfilePathList(const char* section,
                        const char* key,
                        const char* defaultValue,
                        char* buffer,
                        int size,
                        const char* file,
                        int quote)
{
    if (ProfileGetString(section, key, defaultValue, buffer, size, file) == 0)
        return 0;
    std::list<std::string> entries;
    for (auto& [path, symbolic] : ResolveEntries(buffer))
        entries.push_back(std::move(path));
    const std::string joined = Join(entries, quote);
    if (!joined.empty())
        ProfileCopyOut(joined, buffer, size);
    return 1;
}

int WriteProfilePathList(const char* section, const char* key, const char* newList, const char* file, int quote)
{
    const std::string target = FileOrSimtra(file);
    if (!newList)
    {
        ProfileWriteString(section, key, "", target.c_str());
        return 1;
    }
    // What the old value held: each path with its symbolic form.
    PathMap held;
    char old[1024] = {};
    ProfileGetString(section, key, "", old, sizeof old, target.c_str());
    for (auto& [path, symbolic] : ResolveEntries(old))
        held.emplace(std::move(path), std::move(symbolic));
    // The new entries, variables expanded.
    std::vector<std::string> fresh;
    bool first = true;
    for (const auto& token : SplitNonEmpty(newList))
    {
        const std::string entry = Unquote(token, first);
        first = false;
        if (!entry.empty() && entry.front() == '$')
        {
            for (auto& [path, symbolic] : ExpandEntry(entry))
                fresh.push_back(path);
        }
        else
        {
            fresh.push_back(entry);
        }
    }
    PathMap kept;
    for (const auto& entry : fresh)
    {
        if (auto it = held.find(entry); !entry.empty() && it != held.end())
        {
            kept.insert(*it);
            held.erase(it);
        }
    }
    std::list<std::string> dropped;
    for (const auto& [path, symbolic] : held)
    {
        if (!symbolic.empty())
            dropped.push_back(symbolic);
    }
    RemoveAdjacentDuplicates(dropped);

    std::string text;
    auto append = [&](const std::string& item, bool quoted) {
        if (!text.empty())
            text += ';';
        text += quoted ? "\"" + item + "\"" : item;
    };
    const bool quoted = (quote & 0xFF) != 0;
    for (const auto& entry : fresh)
    {
        auto it = kept.find(entry);
        if (it == kept.end())
            append(entry, quoted);
        else if (it->second == "_false")
            append(it->first, quoted);
        else if (std::find(dropped.begin(), dropped.end(), it->second) == dropped.end())
        {
            append(IsRelative(it->second) ? it->second : "$" + it->second, false);
            dropped.push_back(it->second);
        }
    }
    ProfileWriteString(section, key, text.c_str(), target.c_str());
    return 1;
}

int ReadProfileKeyPathList(const char* file,
                           const char* section,
                           const char* key,
                           const char* defaultValue,
                           char* buffer,
                           int size,
                           int quote)
{
    const std::string target = FileOrSimtra(file);
    return ReadProfilePathList(section, key, defaultValue, buffer, size, target.c_str(), quote);
}

int ReadProfileSectionKeys(char* buffer, const char* file, const char* section, const char* defaultValue, int size, int quote)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    const std::string target = FileOrSimtra(file);
    return ReadProfilePathList(section, nullptr, defaultValue, buffer, size, target.c_str(), quote);
}

int ReadProfileSectionNames(const char* file, char* buffer, int size, int quote)
{
    const std::string target = FileOrSimtra(file);
    return ReadProfilePathList(nullptr, nullptr, "+++___~~~!!!@@@###$$$%%%^^^&&&", buffer, size, target.c_str(),
                               quote);
}

int GetProfilePathString(const char* section,
                         const char* key,
                         const char* defaultValue,
                         char* buffer,
                         int size,
                         const char* file,
                         int quote)
{
    if (section && key)
        return ReadProfileKeyPathList(file, section, key, defaultValue, buffer, size, quote);
    if (section)
        return ReadProfileSectionKeys(buffer, file, section, defaultValue, size, quote);
    return ReadProfileSectionNames(file, buffer, size, quote);
}

int GetSimtraProfilePathString(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
    return GetProfilePathString(section, key, defaultValue, buffer, size, "", 0);
}

int WriteSimtraProfilePathList(const char* section, const char* key, const char* newList, const char* file, int quote)
{
    return WriteProfilePathList(section, key, newList, file, quote);
}

int GetSimtraProfileInt(const char* section, const char* key, int defaultValue, const char* file)
{
    const std::string target = file ? std::string(file) : LocateSimtra();
    return ProfileGetInt(section, key, defaultValue, target.c_str());
}

std::string ExpandEnvironmentValue(const std::string& text, int quote)
{
    if (text.find('$') == std::string::npos)
        return text;
    std::string work = text;
    TrimLeadingChar(work, "\"");
    TrimTrailingChar(work, "\"");
    const auto expansions = ExpandEntry(work);
    if (expansions.empty())
        return text;
    std::string joined;
    for (const auto& [path, symbolic] : expansions)
    {
        if (!joined.empty())
            joined += ';';
        joined += (quote & 0xFF) ? "\"" + path + "\"" : path;
    }
    return joined;
}

void TrimLeadingChar(std::string& text, const char* c)
{
    if (!c || !*c)
        return;
    const auto first = text.find_first_not_of(c[0]);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimTrailingChar(std::string& text, const char* c)
{
    if (!c || !*c)
        return;
    const auto last = text.find_last_not_of(c[0]);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

bool IsEnclosedIn(const std::string& text, const char* c)
{
    return c && !text.empty() && text.front() == c[0] && text.back() == c[0];
}

void RemoveAdjacentDuplicates(std::list<std::string>& entries)
{
    entries.unique();
}

} // namespace toroxa
