// Families of hostile cases kept in files of their own. Each file registers
// its families with a static CFamily; `harness <name> <scratch folder>` runs
// one, `harness families <scratch folder>` runs every registered one, each
// in a folder of its own below the scratch folder.

#pragma once

#include "util/TextCompare.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace toroxa::reliability
{

// The counts every family prints in its summary line.
struct CFamilyTally
{
    int cases = 0, lost = 0, altered = 0, misleading = 0, injected = 0, crashes = 0;
    void Print(const std::string& what) const
    {
        std::printf("SUMMARY %s: cases %d, lost %d, altered %d, misleading %d, injected %d, crashes %d\n",
                    what.c_str(), cases, lost, altered, misleading, injected, crashes);
    }
};

// Whether text holds one of words, letter case ignored (ASCII).
inline bool Says(std::string_view text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word)
                       {
                           return std::search(text.begin(), text.end(), word.begin(), word.end(),
                                              [](char a, char b)
                                              { return LowerAscii(a) == LowerAscii(b); }) != text.end();
                       });
}

// The bytes of a file, or "\x01missing" when it cannot be opened (which no
// file the cases write holds).
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "\x01missing";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using FamilyRun = std::function<int(const std::string& folder)>;

inline std::map<std::string, FamilyRun>& RegisteredFamilies()
{
    static std::map<std::string, FamilyRun> families;
    return families;
}

// The typed-numbers family (NumbersFamily.cpp) and the write-statuses family
// (StatusesFamily.cpp), run by name from the harness's own command line.
int Numbers(const std::string& file);
int Statuses(const std::string& where);

struct CFamily
{
    CFamily(const std::string& name, FamilyRun run) { RegisteredFamilies()[name] = std::move(run); }
};

} // namespace toroxa::reliability
