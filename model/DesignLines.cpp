#include "model/DesignLines.h"

#include "catalogue/StatusCodes.h"

#include <algorithm>
#include <string_view>

namespace toroxa
{
namespace
{

constexpr std::string_view kWarningPrefix = "WARNING: ";

thread_local CDesignLineRecorder* t_innermost = nullptr;

} // namespace

CDesignLineRecorder::CDesignLineRecorder(Route route) : m_outer(t_innermost), m_held(route == Route::Held)
{
    t_innermost = this;
}

CDesignLineRecorder::~CDesignLineRecorder()
{
    t_innermost = m_outer;
}

std::vector<std::string> CDesignLineRecorder::Reasons() const
{
    std::vector<std::string> reasons;
    for (const std::string& line : m_lines)
    {
        if (!line.starts_with(kWarningPrefix))
            continue;
        std::string reason = line.substr(kWarningPrefix.size());
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(std::move(reason));
    }
    return reasons;
}

void CDesignLineRecorder::NoteStatus(unsigned code)
{
    const std::string_view severity = StatusSeverity(static_cast<int>(code));
    if (severity == "WARNING" || severity == "ERROR")
        m_shown.push_back(StatusMessage(static_cast<int>(code)));
}

bool CDesignLineRecorder::Record(const std::string& line)
{
    bool shown = true;
    for (CDesignLineRecorder* recorder = t_innermost; recorder != nullptr; recorder = recorder->m_outer)
    {
        recorder->m_lines.push_back(line);
        recorder->m_shown.push_back(line);
        shown = shown && !recorder->m_held;
    }
    return shown;
}

std::string RefusalText(unsigned status, const std::vector<std::string>& reasons)
{
    std::string text(StatusText(static_cast<int>(status)));
    if (!reasons.empty())
        text += "\n";
    // Each reason on a line of its own, as a sentence starts.
    for (std::string reason : reasons)
    {
        if (!reason.empty() && reason.front() >= 'a' && reason.front() <= 'z')
            reason.front() = static_cast<char>(reason.front() - 'a' + 'A');
        text += "\n" + reason;
    }
    return text;
}

} // namespace toroxa
