#include "framework/Messages.h"

#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace toroxa
{

namespace
{

vmSessionLogCallback& LogCallback()
{
    static vmSessionLogCallback callback = nullptr;
    return callback;
}

void DumpBoxText(const std::string& text)
{
    if (std::getenv("VELMAR_DUMP_MSGBOX_MESSAGES_IN_SESSION_LOG") && LogCallback())
        LogCallback()(text.c_str());
}

int ShowBox(const std::string& text, const std::string& caption, unsigned style, unsigned helpContext)
{
    if (IMessagePresenter* presenter = vmGetMessagePresenter())
        return presenter->ShowMessageBox(text, caption, style, helpContext);
    std::fprintf(stderr, "%s\n", text.c_str());
    return vmDefaultBoxResult(style);
}

} // namespace

unsigned vmStyleForMessageType(unsigned style, int type)
{
    if (style != 0)
        return style;
    switch (type)
    {
    case kMeskTypeError:
        return MB_ICONERROR;
    case kMeskTypeWarning:
        return MB_ICONWARNING;
    case kMeskTypeInformation:
        return MB_ICONINFORMATION;
    case kMeskTypeQuestion:
        return MB_ICONQUESTION;
    default:
        return 0;
    }
}

int vmStatusToText(std::string& text, QbStatus& status)
{
    status.initPosition();
    const QbMessage* message = status.getCurrent();
    if (!message)
        return -1;
    std::string substituted = message->getSubstitutedDesc();
    vmLogMeskMessage(substituted);
    status.flushMessages();
    text = std::move(substituted);
    return 0;
}

int vmStatusToTextAfterColon(std::string& text, QbStatus& status)
{
    status.initPosition();
    const QbMessage* message = status.getCurrent();
    if (!message)
        return -1;
    std::string substituted = message->getSubstitutedDesc();
    status.flushMessages();
    const auto colon = substituted.find(':');
    if (colon != std::string::npos)
    {
        auto start = colon + 1;
        while (start < substituted.size() && (substituted[start] == ' ' || substituted[start] == '\t'))
            ++start;
        substituted.erase(0, start);
    }
    text = std::move(substituted);
    return 0;
}

int vmStatusToExtHelp(std::string& text, QbStatus& status)
{
    status.initPosition();
    const QbMessage* message = status.getCurrent();
    if (!message)
        return -1;
    std::string help = message->getExtHelp();
    status.flushMessages();
    text = std::move(help);
    return 0;
}

int vmStatusMessageBox(QbStatus& status, unsigned style, unsigned helpContext)
{
    status.initPosition();
    const QbMessage* message = status.getCurrent();
    if (!message)
        return -1;
    const std::string text = message->getSubstitutedDesc();
    const unsigned used = vmStyleForMessageType(style, message->getType());
    status.flushMessages();
    DumpBoxText(text);
    vmLogMeskMessage(text);
    return ShowBox(text, "", used, helpContext);
}

int vmMessageBox(const char* module, unsigned long number, unsigned style, unsigned helpContext)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusMessageBox(status, style, helpContext);
}

int vmGetMessageText(std::string& text, const char* module, unsigned long number)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusToText(text, status);
}

int vmGetMessageTextAfterColon(std::string& text, const char* module, unsigned long number)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusToTextAfterColon(text, status);
}

int vmGetMessageExtHelp(std::string& text, const char* module, unsigned long number)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusToExtHelp(text, status);
}

void vmLogMeskMessage(const std::string& text)
{
    const char* path = std::getenv("VELMAR_LOG_MESK_MESSAGES");
    if (!path || !*path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return;
    std::string line = text + "\n";
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

void vmSetSessionLogCallback(vmSessionLogCallback callback)
{
    LogCallback() = callback;
}

int vmParseMessageTag(const char* text, std::string& module, int* number)
{
    if (!text)
        return 1;
    const std::string value = text;
    const auto open = value.find('(');
    const auto close = value.find(')');
    const auto dash = value.find('-');
    if (open == std::string::npos || close == std::string::npos || dash == std::string::npos || !(open < dash) ||
        !(dash < close))
        return 1;
    module = value.substr(open + 1, dash - open - 1);
    if (number)
    {
        *number = std::max(LeadingInteger(value.substr(dash + 1, close - dash - 1)), -INT_MAX);
    }
    return 0;
}

int vmTextMessageBox(const std::string& text, unsigned style, unsigned helpContext)
{
    return ShowBox(text, "", style, helpContext);
}

std::string vmLoadString(unsigned long id)
{
    vmErrorManager::GetInstance().LoadModule(kResourceModule);
    const auto* module = QbMessageManager::getInstance().findModule(kResourceModule);
    const auto* entry = module ? module->find(id) : nullptr;
    return entry ? entry->text : std::string();
}

std::vector<SCatalogueEntry> vmEnumerateCatalogue(const char* module)
{
    vmErrorManager::GetInstance().LoadModule(module);
    const auto* loaded = QbMessageManager::getInstance().findModule(module ? module : "");
    return loaded ? loaded->entries() : std::vector<SCatalogueEntry>{};
}

std::string vmDnsKey(const char* module, int number)
{
    return std::string(module ? module : "") + "-" + std::to_string(number);
}

int vmGetRememberedAnswer(const char* module, int number)
{
    const std::string value = vmGetProfileStore().GetProfileString(kDnsSection, vmDnsKey(module, number), "0");
    if (value == "6" || value == "7" || value == "3")
        return value[0] - '0';
    return 0;
}

std::vector<std::string> vmDnsButtonLabels(unsigned buttonSet, const vmDnsButtonCaptions* captions)
{
    std::vector<std::string> labels;
    std::size_t captioned = 0;
    switch (buttonSet)
    {
    case MB_OK:
        return {"OK"};
    case MB_OKCANCEL:
        labels = {"OK", "Cancel"};
        captioned = 2;
        break;
    case MB_YESNO:
        labels = {"Yes", "No"};
        captioned = 2;
        break;
    case MB_ABORTRETRYIGNORE:
        labels = {"Abort", "Retry", "Ignore"};
        captioned = 3;
        break;
    case MB_YESNOCANCEL:
        labels = {"Yes", "No", "Cancel"};
        captioned = 3;
        break;
    case MB_CANCELTRYCONTINUE:
        labels = {"Cancel", "Try", "Continue"};
        captioned = 3;
        break;
    default:
        // No layout of its own: the three buttons of the box as they are.
        return {"OK", "Cancel", "Close"};
    }
    if (captions)
    {
        const char* given[] = {captions->first, captions->second, captions->third};
        for (std::size_t i = 0; i < captioned; ++i)
        {
            if (given[i])
                labels[i] = given[i];
        }
    }
    return labels;
}

DnsIcon vmDnsIconFor(unsigned icon)
{
    if (icon == MB_ICONERROR)
        return DnsIcon::Error;
    if (icon == MB_ICONQUESTION)
        return DnsIcon::Question;
    return DnsIcon::Warning;
}

int vmStatusDnsBoxEx(QbStatus& status,
                     const char* module,
                     unsigned long number,
                     unsigned buttonSet,
                     unsigned icon,
                     int context,
                     bool showCheckBox,
                     const vmDnsButtonCaptions* captions)
{
    status.initPosition();
    const QbMessage* message = status.getCurrent();
    if (!message)
        return -1;
    SDnsBoxRequest request;
    request.text = message->getSubstitutedDesc();
    if (icon == 0)
        icon = vmStyleForMessageType(0, message->getType());
    status.flushMessages();
    DumpBoxText(request.text);
    vmLogMeskMessage(request.text);

    const int number32 = static_cast<int>(number);
    if (const int remembered = vmGetRememberedAnswer(module, number32))
        return remembered;

    request.module = module ? module : "";
    request.number = number32;
    request.buttonSet = buttonSet;
    request.icon = icon;
    request.context = context;
    request.showCheckBox = showCheckBox;
    request.iconShown = vmDnsIconFor(icon);
    request.buttons = vmDnsButtonLabels(buttonSet, captions);

    IMessagePresenter* presenter = vmGetMessagePresenter();
    if (!presenter)
    {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return IDCANCEL;
    }
    bool dontShowAgain = false;
    const int answer = presenter->ShowDnsBox(request, dontShowAgain);
    if (answer == IDYES || answer == IDNO || answer == IDABORT)
    {
        vmGetProfileStore().WriteProfileString(kDnsSection, vmDnsKey(module, number32),
                                               dontShowAgain ? std::to_string(answer) : "0");
    }
    return answer;
}

int vmStatusDnsBox(QbStatus& status,
                   const char* module,
                   unsigned long number,
                   unsigned buttonSet,
                   unsigned icon,
                   int context,
                   bool showCheckBox)
{
    return vmStatusDnsBoxEx(status, module, number, buttonSet, icon, context, showCheckBox, nullptr);
}

int vmDnsMessageBox(const char* module,
                    unsigned long number,
                    unsigned buttonSet,
                    unsigned icon,
                    int context,
                    bool showCheckBox)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusDnsBox(status, module, number, buttonSet, icon, context, showCheckBox);
}

int vmDnsMessageBoxEx(const char* module,
                      unsigned long number,
                      unsigned buttonSet,
                      unsigned icon,
                      int context,
                      bool showCheckBox,
                      const vmDnsButtonCaptions* captions)
{
    QbStatus status = vmRaiseMessage(module, number);
    return vmStatusDnsBoxEx(status, module, number, buttonSet, icon, context, showCheckBox, captions);
}

} // namespace toroxa
