#include "testing/gui/GtkLogWatch.h"

#include <glib.h>

#include <cstring>
#include <mutex>

namespace toroxa::test
{
namespace
{

constexpr std::size_t kKeptMessages = 50;

struct SLogState
{
    std::mutex mutex;
    SGtkLogCounts counts;
    std::vector<std::string> criticals;
    std::vector<std::string> warnings;
};

SLogState& State()
{
    static SLogState state;
    return state;
}

std::string FieldText(const GLogField& field)
{
    if (!field.value)
        return {};
    if (field.length < 0)
        return static_cast<const char*>(field.value);
    return std::string(static_cast<const char*>(field.value), static_cast<std::size_t>(field.length));
}

GLogWriterOutput CountingWriter(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    const bool critical = (level & G_LOG_LEVEL_CRITICAL) != 0;
    const bool warning = (level & G_LOG_LEVEL_WARNING) != 0;
    if (critical || warning)
    {
        std::string domain = "GLib";
        std::string message;
        for (gsize i = 0; i < count; ++i)
        {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
                domain = FieldText(fields[i]);
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
                message = FieldText(fields[i]);
        }
        SLogState& state = State();
        std::lock_guard lock(state.mutex);
        if (critical)
        {
            ++state.counts.criticals;
            if (state.criticals.size() < kKeptMessages)
                state.criticals.push_back(domain + "-CRITICAL: " + message);
        }
        else
        {
            ++state.counts.warnings;
            if (state.warnings.size() < kKeptMessages)
                state.warnings.push_back(domain + "-WARNING: " + message);
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

} // namespace

void WatchGtkLog()
{
    static std::once_flag installed;
    std::call_once(installed, [] { g_log_set_writer_func(CountingWriter, nullptr, nullptr); });
}

SGtkLogCounts GtkLogCounts()
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.counts;
}

std::vector<std::string> GtkCriticalsFrom(std::size_t first)
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    if (first >= state.criticals.size())
        return {};
    return {state.criticals.begin() + static_cast<std::ptrdiff_t>(first), state.criticals.end()};
}

std::vector<std::string> GtkWarningsFrom(std::size_t first)
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    if (first >= state.warnings.size())
        return {};
    return {state.warnings.begin() + static_cast<std::ptrdiff_t>(first), state.warnings.end()};
}

} // namespace toroxa::test
