#include "catalogue/WriteTurn.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace toroxa
{

namespace
{

// The writers of one catalogue: whether one has the turn, and those waiting
// for it, first asked first.
struct SQueue
{
    bool taken = false;
    std::deque<std::uint64_t> waiting;
};

std::mutex g_mutex;
std::condition_variable g_changed;
std::map<std::string, SQueue> g_queues; // only catalogues somebody writes or waits for
std::uint64_t g_lastTicket = 0;

void DropIfIdle(const std::string& key)
{
    const auto found = g_queues.find(key);
    if (found != g_queues.end() && !found->second.taken && found->second.waiting.empty())
        g_queues.erase(found);
}

} // namespace

CWriteTurn::CWriteTurn(std::string key, std::chrono::milliseconds patience) : m_key(std::move(key))
{
    std::unique_lock lock(g_mutex);
    SQueue& queue = g_queues[m_key];
    const std::uint64_t ticket = ++g_lastTicket;
    queue.waiting.push_back(ticket);
    m_held =
        g_changed.wait_for(lock, patience, [&] { return !queue.taken && queue.waiting.front() == ticket; });
    queue.waiting.erase(std::find(queue.waiting.begin(), queue.waiting.end(), ticket));
    if (m_held)
        queue.taken = true;
    else
    {
        // The one behind may be first now.
        DropIfIdle(m_key);
        g_changed.notify_all();
    }
}

CWriteTurn::~CWriteTurn()
{
    if (!m_held)
        return;
    std::lock_guard lock(g_mutex);
    g_queues[m_key].taken = false;
    DropIfIdle(m_key);
    g_changed.notify_all();
}

bool CWriteTurn::Taken(const std::string& key)
{
    std::lock_guard lock(g_mutex);
    const auto found = g_queues.find(key);
    return found != g_queues.end() && (found->second.taken || !found->second.waiting.empty());
}

} // namespace toroxa
