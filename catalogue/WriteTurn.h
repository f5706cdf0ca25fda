#pragma once
// The turns this program's writers of one catalogue take, in the order they
// ask. SQLite lets a writer that meets another one's lock poll for it: one
// that keeps writing (a run of saves) takes the lock again between two polls
// of the other, which then runs out of its busy time-out although each of
// the writes it waited for was short. Writers of this program instead wait in
// a queue of their own and meet at the file only one at a time; other
// programs still meet them there.

#include <chrono>
#include <string>

namespace toroxa
{

class CWriteTurn
{
public:
    /// Queues for the turn of key (the catalogue) behind the writers of
    /// this program that asked before, and waits for it at most patience.
    /// Held() tells whether it came.
    CWriteTurn(std::string key, std::chrono::milliseconds patience);
    /// Lets the next writer in the queue have its turn.
    ~CWriteTurn();
    CWriteTurn(const CWriteTurn&) = delete;
    CWriteTurn& operator=(const CWriteTurn&) = delete;

    bool Held() const { return m_held; }

    /// True when a writer of this program has the turn of key: asking for
    /// it now means waiting.
    static bool Taken(const std::string& key);

private:
    std::string m_key;
    bool m_held = false;
};

} // namespace toroxa
