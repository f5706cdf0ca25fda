#include "util/SystemInfo.h"

#include "util/TokenList.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace toroxa
{

std::string GetRegisteredOwner()
{
    std::vector<char> buffer(16384);
    struct passwd entry{};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    std::string name = found->pw_gecos;
    name = name.substr(0, name.find(','));
    return name.size() > kMaxRegisteredLength ? std::string() : name;
}

bool ShellShowsExtension(const std::string& /*extension*/)
{
    return true;
}

std::string QuoteForCommandLine(const std::string& text)
{
    if (!text.empty() && text.front() == '"')
        return text;
    return "\"" + text + "\"";
}

void SplitCommandLine(const std::string& commandLine, std::string& program, std::string& arguments)
{
    program.clear();
    arguments.clear();
    CTokenList tokens(commandLine.c_str(), " \t\n", 1, "\"");
    if (tokens.count >= 1)
        program = tokens.GetToken(0);
    if (tokens.count >= 2)
    {
        const int start = tokens.GetTokenStart(1);
        arguments = commandLine.substr(static_cast<std::size_t>(start > 0 ? start - 1 : 0));
    }
    if (!program.empty())
        program = "\"" + program + "\"";
}

} // namespace toroxa
