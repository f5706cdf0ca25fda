#include "ports/MessagePort.h"

namespace toroxa
{
namespace
{

QbStatus Raise(const char* module, unsigned long number, const std::vector<QbParam>& values)
{
    vmErrorManager::GetInstance().LoadModule(module);
    QbStatus status;
    status.addMessage(module, number, nullptr, values);
    return status;
}

} // namespace

int CFrameworkMessagePort::ShowNumbered(const char* module, unsigned long number, unsigned style,
                                        const std::vector<QbParam>& values)
{
    QbStatus status = Raise(module, number, values);
    return vmStatusMessageBox(status, style, 0);
}

std::string CFrameworkMessagePort::NumberedText(const char* module, unsigned long number,
                                                const std::vector<QbParam>& values)
{
    QbStatus status = Raise(module, number, values);
    std::string text;
    vmStatusToText(text, status);
    return text;
}

std::string CFrameworkMessagePort::ResourceText(ResourceString::Id id)
{
    return vmLoadString(id);
}

int CFrameworkMessagePort::ShowText(const std::string& text, unsigned style)
{
    return vmTextMessageBox(text, style, 0);
}

} // namespace toroxa
