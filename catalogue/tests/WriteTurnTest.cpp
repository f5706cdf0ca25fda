// The turns of the program's writers of a catalogue: a writer that stops
// waiting leaves the queue, so that the writers behind it are not kept out
// for good, and writers of two catalogues do not wait for each other.

#include "catalogue/WriteTurn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace toroxa::test
{
namespace
{

using std::chrono::milliseconds;

TEST(WriteTurn, AWriterThatStopsWaitingKeepsNobodyOut)
{
    std::optional<CWriteTurn> first(std::in_place, "a.db", milliseconds(0));
    ASSERT_TRUE(first->Held());
    EXPECT_TRUE(CWriteTurn::Taken("a.db"));
    {
        const CWriteTurn impatient("a.db", milliseconds(1));
        EXPECT_FALSE(impatient.Held());
    }
    first.reset();
    EXPECT_FALSE(CWriteTurn::Taken("a.db"));
    // Next in the queue at once: nothing to wait for.
    const CWriteTurn next("a.db", milliseconds(0));
    EXPECT_TRUE(next.Held());
}

TEST(WriteTurn, WritersOfTwoCataloguesDoNotWaitForEachOther)
{
    const CWriteTurn first("c.db", milliseconds(0));
    ASSERT_TRUE(first.Held());
    const CWriteTurn other("d.db", milliseconds(0));
    EXPECT_TRUE(other.Held());
    EXPECT_FALSE(CWriteTurn("c.db", milliseconds(0)).Held());
}

} // namespace
} // namespace toroxa::test
