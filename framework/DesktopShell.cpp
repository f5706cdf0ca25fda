#include "framework/DesktopShell.h"

#include "framework/Messages.h"
#include "util/SystemInfo.h"

namespace toroxa
{

namespace
{

constexpr unsigned kSystemModalWarning = MB_SYSTEMMODAL | MB_ICONWARNING;

} // namespace

std::string GetRegisteredOrganization()
{
    const std::string organization =
        vmGetProfileStore().GetProfileString(kOrganizationSection, kOrganizationKey, "");
    return organization.size() > kMaxRegisteredLength ? std::string() : organization;
}

int ShellOpenWithFallback(const std::string& target)
{
    return vmOpenDocument(target) ? 0 : 1;
}

int ShellOpenOrWarn(const std::string& target, const char* module, unsigned long number)
{
    if (ShellOpenWithFallback(target) == 0)
        return 0;
    return vmMessageBox(module, number, kSystemModalWarning, 0);
}

int ShellOpenOrWarnResource(const std::string& target, unsigned long stringId)
{
    if (ShellOpenWithFallback(target) == 0)
        return 0;
    return vmTextMessageBox(vmLoadString(stringId), kSystemModalWarning, static_cast<unsigned>(stringId));
}

} // namespace toroxa
