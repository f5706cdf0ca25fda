#pragma once
// What the tests of the catalogue's two rewriting tools (the update and
// toroxa-import --sqlite) lay beside or into a catalogue "catalogue.db":
// the working files killed runs of either tool leave, and damaged files.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace toroxa::test
{

/// The working files a run of process pid of either tool leaves when it is
/// killed: its new catalogue with its journal, util/AtomicFile's temporary
/// file of it ("..<name>.update-..."), and the copy of the old catalogue
/// under its temporary name with its journal.
inline std::vector<std::string> RewriteWorkingFiles(pid_t pid)
{
    const std::string run = std::to_string(pid) + "-abcdefgh";
    std::vector<std::string> names;
    for (const std::string tool : {"update", "import"})
    {
        const std::string kept = ".catalogue.db.before-" + tool + "-20250101-120000.tmp-" + run;
        names.insert(names.end(),
                     {".catalogue.db." + tool + "-" + run, ".catalogue.db." + tool + "-" + run + "-journal",
                      "..catalogue.db." + tool + "-" + run + ".tmp-" + std::to_string(pid) + "-x1y2z3w4",
                      kept, kept + "-journal"});
    }
    return names;
}

/// The id of a process that has ended (a child's, waited for).
inline pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

/// A catalogue's bytes with its header whole and twenty pages in the middle
/// overwritten (as a failing disk or a stray write leaves them).
inline std::string PagesOverwrittenMidFile(std::string bytes)
{
    constexpr std::size_t kPage = 4096;
    std::mt19937 noise(1234);
    const std::size_t from = bytes.size() / kPage / 2 * kPage;
    for (std::size_t at = from; at < from + 20 * kPage && at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(noise() & 0xff);
    return bytes;
}

/// The damaged catalogues both tools name as damaged: a name, how the
/// bytes of a whole catalogue are damaged, and what the tools say of it
/// (after "it cannot be read as a catalogue: it ").
struct SDamagedCatalogue
{
    const char* name;
    std::string (*damage)(const std::string& whole);
    const char* told;
};

inline const std::vector<SDamagedCatalogue>& DamagedCatalogues()
{
    static const std::vector<SDamagedCatalogue> cases = {
        {"pages overwritten mid-file",
         [](const std::string& whole) { return PagesOverwrittenMidFile(whole); }, "is damaged"},
        {"truncated", [](const std::string& whole) { return whole.substr(0, whole.size() / 2); },
         "is truncated"},
        {"empty", [](const std::string&) { return std::string(); }, "is empty (0 bytes)"},
        {"random bytes",
         [](const std::string&)
         {
             std::mt19937 noise(99);
             std::string bytes(65536, '\0');
             for (char& byte : bytes)
                 byte = static_cast<char>(noise() & 0xff);
             return bytes;
         },
         "is damaged or no database at all"},
    };
    return cases;
}

/// Reads fd until what it read holds text or it ends; what it read.
inline std::string ReadUntil(int fd, const std::string& text)
{
    std::string read;
    char buffer[512];
    while (read.find(text) == std::string::npos)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        read.append(buffer, static_cast<std::size_t>(got));
    }
    return read;
}

} // namespace toroxa::test
