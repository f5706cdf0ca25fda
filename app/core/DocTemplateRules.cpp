#include "app/core/DocTemplateRules.h"

#include "util/TextCompare.h"

#include <algorithm>

namespace toroxa
{
namespace
{

} // namespace

std::string TemplateFilterExtension(const std::string& extensions)
{
    const std::size_t p = extensions.find(';');
    if (p == std::string::npos)
        return extensions;
    return extensions.substr(0, p + 1) + "*" + extensions.substr(p + 1);
}

DocConfidence MatchDocType(const std::string& path, const std::string& filterExtension, bool alreadyOpen)
{
    if (alreadyOpen)
        return DocConfidence::YesAlreadyOpen;
    if (filterExtension.empty())
        return DocConfidence::YesAttemptForeign;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return DocConfidence::YesAttemptForeign;
    const std::string extension = path.substr(dot);
    const std::size_t p = filterExtension.find(';');
    if (p == std::string::npos)
        return EqualsIgnoringCase(extension, filterExtension) ? DocConfidence::YesAttemptNative
                                                       : DocConfidence::YesAttemptForeign;
    const std::string first = filterExtension.substr(0, p);
    const std::string second =
        p + 2 <= filterExtension.size() ? filterExtension.substr(p + 2) : std::string();
    return EqualsIgnoringCase(extension, first) || EqualsIgnoringCase(extension, second) ? DocConfidence::YesAttemptNative
                                                                           : DocConfidence::YesAttemptForeign;
}

std::string TemplateFilterEntry(const std::string& filterName, const std::string& filterExtension)
{
    if (filterName.empty() || filterExtension.empty())
        return {};
    std::string pattern = "*" + filterExtension;
    for (std::size_t at = pattern.find(";."); at != std::string::npos; at = pattern.find(";.", at + 3))
        pattern.replace(at, 2, ";*.");
    return filterName + "|" + pattern;
}

std::string PromptFilter(const std::vector<STemplateFilter>& templates, int onlyTemplate, bool saving,
                         std::string& defaultExtension)
{
    std::string filter;
    bool first = true;
    const auto append = [&](const STemplateFilter& entry)
    {
        const std::string text = TemplateFilterEntry(entry.name, entry.extension);
        if (text.empty())
            return;
        if (first)
        {
            defaultExtension = entry.extension.substr(entry.extension.front() == '.' ? 1 : 0);
            first = false;
        }
        filter += text + "|";
    };
    if (onlyTemplate >= 0 && static_cast<std::size_t>(onlyTemplate) < templates.size())
    {
        append(templates[static_cast<std::size_t>(onlyTemplate)]);
    }
    else
    {
        for (std::size_t i = saving ? 1 : 0; i < templates.size(); ++i)
            append(templates[i]);
    }
    return filter + kAllFilesFilter;
}

} // namespace toroxa
