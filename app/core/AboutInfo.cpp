#include "app/core/AboutInfo.h"

#include "app/core/AppProfile.h"
#include "framework/DesktopShell.h"
#include "framework/InstallLayout.h"
#include "framework/Version.h"
#include "util/SystemInfo.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace toroxa
{

std::string AboutCaption(const std::string& title)
{
    return "About " + title;
}

std::string FormatBuildDateTime(unsigned long long secondsSinceEpoch)
{
    if (secondsSinceEpoch == 0)
        return {};
    const auto when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    if (!gmtime_r(&when, &parts))
        return {};
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d\t%H:%M:%S", &parts) == 0)
        return {};
    return text;
}

std::vector<std::filesystem::path> CatalogueNoticeCandidates()
{
    std::vector<std::filesystem::path> files;
    const std::string root = kvsGetInstallRoot();
    if (!root.empty())
        files.push_back(std::filesystem::path(root) / "share" / "toroxa" / "mas" / "NOTICE");
#ifdef TOROXA_SOURCE_DIR
    files.push_back(std::filesystem::path(TOROXA_SOURCE_DIR) / "catalogue" / "data" / "mas" / "NOTICE");
#endif
    return files;
}

std::string ReadCatalogueNotice(const std::vector<std::filesystem::path>& candidates)
{
    constexpr std::size_t kLimit = 64 * 1024;
    for (const std::filesystem::path& file : candidates)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;
        std::string text(kLimit, '\0');
        in.read(text.data(), static_cast<std::streamsize>(kLimit));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (!text.empty())
            return text;
    }
    return {};
}

std::filesystem::path VersionViewerPath()
{
    const std::string root = kvsGetInstallRoot();
    if (!root.empty())
        return std::filesystem::path(root) / "tools" / "bin" / "versionviewer";
    const std::filesystem::path program(vmGetExecutablePath());
    return program.parent_path() / ".." / "bin" / "versionviewer";
}

SAboutInfo CollectAboutInfo()
{
    SAboutInfo info;
    info.title = kApplicationTitle;
    info.caption = AboutCaption(info.title);
    vmGetProductVersionString(info.version);
    vmGetProductCopyright(info.copyright);
    info.buildDateTime = FormatBuildDateTime(vmProgramVersionRecord().buildTime);
    info.user = GetRegisteredOwner();
    info.company = GetRegisteredOrganization();
    info.warning = "This program is protected by copyright law and international treaties.\r\n"
                   "Unauthorised reproduction or distribution of this program, or of\r\n"
                   "any part of it, may be prosecuted to the full extent permitted\r\n"
                   "by law.\r\n";
    info.acknowledgements = ReadCatalogueNotice(CatalogueNoticeCandidates());
    return info;
}

} // namespace toroxa
