#include "framework/HelpSupport.h"

#include "framework/Messages.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace toroxa
{

namespace
{

std::string& PageFolder()
{
    static std::string folder;
    return folder;
}

std::string TempBase()
{
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
    {
        const char* value = std::getenv(name);
        struct stat info{};
        if (value && *value == '/' && ::stat(value, &info) == 0 && S_ISDIR(info.st_mode))
            return value;
    }
    return "/tmp";
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes text into a new page of the private folder; its path, or empty.
std::string WritePage(const std::string& text)
{
    const std::string folder = vmHelpPageFolder();
    if (folder.empty())
        return {};
    std::string path = folder + "/page-XXXXXX.html";
    const int fd = ::mkostemps(path.data(), 5, O_CLOEXEC);
    if (fd < 0)
        return {};
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

} // namespace

unsigned long vmHelpErrorMessageNumber(int code)
{
    using M = CommonMessage;
    static const M::Id kNumbers[] = {M::HelpFailedWithoutReason,
                                     M::HelpNotInitialised,
                                     M::HelpFileMissing,
                                     M::HelpFileUnreadable,
                                     M::HelpFileDamaged,
                                     M::HelpBookMissing,
                                     M::HelpTopicMissing,
                                     M::HelpViewerNotStarted,
                                     M::HelpOutOfMemory,
                                     M::HelpIndexUnreadable,
                                     M::HelpSearchFailed,
                                     M::HelpContentsUnreadable,
                                     M::HelpTagInvalid,
                                     M::HelpPageNotShown,
                                     M::HelpAddressInvalid,
                                     M::HelpViewerSilent,
                                     M::HelpBusy,
                                     M::HelpLanguageMissing,
                                     M::HelpVersionMismatch,
                                     M::HelpAccessDenied,
                                     M::HelpStartedTwice,
                                     M::HelpClosed};
    if (code < 0 || code >= static_cast<int>(std::size(kNumbers)))
        return M::HelpError;
    return kNumbers[code];
}

bool vmShowHelpError(int code)
{
    const unsigned long number = vmHelpErrorMessageNumber(code);
    std::string text;
    if (number == CommonMessage::HelpError)
        vmGetMessageText(text, kVmCommn, number, code);
    else
        vmGetMessageText(text, kVmCommn, number);
    if (IMessagePresenter* presenter = vmGetMessagePresenter())
        presenter->ShowMessageBox(text, "Help", MB_ICONERROR, 0);
    else
        vmTextMessageBox(text, MB_ICONERROR, 0);
    return code == 0;
}

int vmShowHelpForMessageTag(const char* text)
{
    std::string module;
    int number = 0;
    if (const int result = vmParseMessageTag(text, module, &number))
        return result;
    return vmShowMessageExtHelp(module.c_str(), static_cast<unsigned long>(number));
}

int vmShowMessageExtHelp(const char* module, unsigned long number)
{
    std::string help;
    if (vmGetMessageExtHelp(help, module, number) != 0 || help.empty())
        return 1;
    const std::string page = WritePage(help);
    if (page.empty())
        return 1;
    vmOpenDocument(page);
    return 0;
}

std::string vmHelpPageFolder()
{
    std::string& folder = PageFolder();
    if (!folder.empty())
        return folder;
    std::string pattern = TempBase() + "/toroxa-help-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    folder = pattern;
    static const bool registered = std::atexit(&vmRemoveHelpPages) == 0;
    (void)registered;
    return folder;
}

void vmRemoveHelpPages()
{
    std::string& folder = PageFolder();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    folder.clear();
}

} // namespace toroxa
