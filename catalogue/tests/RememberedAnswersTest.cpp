// The lookups' remembered answers stay within their bound by letting the
// least recently asked ones go, never all at once; answers read ahead of
// their question go first until asked.

#include "catalogue/DbControllerSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace toroxa::test
{
namespace
{

std::shared_ptr<const CRememberedRows> Rows(std::size_t rows, const std::string& text)
{
    auto out = std::make_shared<CRememberedRows>();
    for (std::size_t i = 0; i < rows; ++i)
        out->push_back({CRememberedCell{text, {}}, CRememberedCell{"1.5", {}}});
    return out;
}

TEST(RememberedAnswers, KeepsTheRecentlyAskedWithinItsBound)
{
    // The bound holds a few answers of ten rows, not all of the twenty.
    CRememberedAnswers probe;
    probe.Add("q", Rows(10, "a text longer than a short string"));
    const std::size_t one = probe.Bytes();
    CRememberedAnswers answers(one * 4 + one / 2);
    for (int i = 0; i < 20; ++i)
    {
        answers.Add("q" + std::to_string(i), Rows(10, "a text longer than a short string"));
        // The first answer is asked again and again: it stays.
        ASSERT_NE(answers.Find("q0"), nullptr) << i;
        EXPECT_LE(answers.Bytes(), one * 4 + one / 2);
    }
    EXPECT_NE(answers.Find("q19"), nullptr);
    EXPECT_NE(answers.Find("q18"), nullptr);
    EXPECT_EQ(answers.Find("q1"), nullptr);
    EXPECT_EQ(answers.Find("q10"), nullptr);
    const auto rows = answers.Find("q19");
    ASSERT_EQ(rows->size(), 10U);
    EXPECT_EQ((*rows)[0][1].text, "1.5");
}

TEST(RememberedAnswers, AnswersReadAheadGoFirstUntilAsked)
{
    CRememberedAnswers probe;
    probe.Add("q", Rows(10, "a text longer than a short string"));
    const std::size_t one = probe.Bytes();
    CRememberedAnswers answers(one * 4 + one / 2);
    answers.Add("asked0", Rows(10, "a text longer than a short string"));
    answers.Add("asked1", Rows(10, "a text longer than a short string"));
    answers.Add("ahead0", Rows(10, "a text longer than a short string"), CRememberedAnswers::Use::Ahead);
    answers.Add("ahead1", Rows(10, "a text longer than a short string"), CRememberedAnswers::Use::Ahead);
    // Asked now: from here on it is kept as any answer asked.
    ASSERT_NE(answers.Find("ahead0"), nullptr);
    // One more answer asked lets go the one read ahead and never asked, not
    // the ones asked longer ago.
    answers.Add("asked2", Rows(10, "a text longer than a short string"));
    EXPECT_EQ(answers.Find("ahead1"), nullptr);
    EXPECT_NE(answers.Find("asked0"), nullptr);
    EXPECT_NE(answers.Find("asked1"), nullptr);
    EXPECT_NE(answers.Find("ahead0"), nullptr);
    EXPECT_NE(answers.Find("asked2"), nullptr);
    EXPECT_LE(answers.Bytes(), one * 4 + one / 2);
}

TEST(RememberedAnswers, AFullMemoryKeepsTheReadAheadItWasJustGiven)
{
    // A full memory (a sweep over a large catalogue) given the answers of
    // one read-ahead in turn: they push out what earlier read-aheads brought
    // and the answers asked least recently, never one another, so the
    // questions that follow the read-ahead find them.
    CRememberedAnswers probe;
    probe.Add("q", Rows(10, "a text longer than a short string"));
    const std::size_t one = probe.Bytes();
    CRememberedAnswers answers(one * 4 + one / 2);
    for (const char* key : {"asked0", "asked1", "old0", "old1"})
        answers.Add(key, Rows(10, "a text longer than a short string"),
                    key[0] == 'o' ? CRememberedAnswers::Use::Ahead : CRememberedAnswers::Use::Asked);
    answers.BeginReadAhead();
    for (const char* key : {"part0", "part1", "part2"})
        answers.Add(key, Rows(10, "a text longer than a short string"), CRememberedAnswers::Use::Ahead);
    EXPECT_EQ(answers.Find("old0"), nullptr);
    EXPECT_EQ(answers.Find("old1"), nullptr);
    EXPECT_EQ(answers.Find("asked0"), nullptr);
    for (const char* key : {"part0", "part1", "part2", "asked1"})
        EXPECT_NE(answers.Find(key), nullptr) << key;
    // Asked, they are kept as any answer asked: the next read-ahead lets go
    // the least recently asked of them only.
    answers.Add("next", Rows(10, "a text longer than a short string"), CRememberedAnswers::Use::Ahead);
    EXPECT_EQ(answers.Find("part0"), nullptr);
    for (const char* key : {"next", "part1", "part2", "asked1"})
        EXPECT_NE(answers.Find(key), nullptr) << key;
    EXPECT_LE(answers.Bytes(), one * 4 + one / 2);
}

TEST(RememberedAnswers, AnAnswerLargerThanTheBoundIsNotKept)
{
    CRememberedAnswers answers(4096);
    answers.Add("small", Rows(1, "x"));
    answers.Add("large", Rows(1000, "x"));
    EXPECT_EQ(answers.Find("large"), nullptr);
    EXPECT_NE(answers.Find("small"), nullptr);
    answers.Clear();
    EXPECT_EQ(answers.Find("small"), nullptr);
    EXPECT_EQ(answers.Bytes(), 0U);
}

} // namespace
} // namespace toroxa::test
