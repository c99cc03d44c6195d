#include "engine/random_source.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zoka::engine {
namespace {

std::vector<std::int32_t> draws(RandomSource& r, int count, std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(r.range(from, to));
    return out;
}

TEST(RandomSource, AFixedSeedGivesAFixedSequence) {
    // Seed 1's state and first draws, worked out apart from this code (the
    // seeding recurrence and xorshift128 in a few lines of Python).
    RandomSource r(1);
    const RandomSource::State seeded = {1u, 1812433254u, 3713160357u, 3109174145u};
    EXPECT_EQ(r.state(), seeded);
    for (const std::uint32_t expected :
         {3109168290u, 3914253911u, 2801160359u, 2387671499u, 2786044823u})
        EXPECT_EQ(r.next(), expected);
}

TEST(RandomSource, TheSameStartStateRepeatsEverySequence) {
    RandomSource a(12345);
    RandomSource b(12345);
    EXPECT_EQ(draws(a, 50, 0, 62), draws(b, 50, 0, 62));
    EXPECT_EQ(a.range(0.5f, 2.5f), b.range(0.5f, 2.5f));

    // A saved state replays what followed it.
    const RandomSource::State saved = a.state();
    const auto first = draws(a, 20, -5, 5);
    a.setState(saved);
    EXPECT_EQ(draws(a, 20, -5, 5), first);

    // initState restarts the sequence of its seed; another seed differs.
    RandomSource c(99);
    c.initState(12345);
    RandomSource d(12345);
    EXPECT_EQ(draws(c, 30, 0, 1000), draws(d, 30, 0, 1000));
    RandomSource e(12346);
    EXPECT_NE(draws(e, 30, 0, 1000), draws(d, 30, 0, 1000));
}

TEST(RandomSource, AnAllZeroStateIsTakenAsSeedZero) {
    RandomSource r(5);
    r.setState({0, 0, 0, 0});
    RandomSource zero(0);
    EXPECT_EQ(r.state(), zero.state());
    EXPECT_NE(r.next(), 0u);
}

TEST(RandomSource, WholeNumbersStayInTheirRangeAndCoverItEvenly) {
    RandomSource r(7);
    std::map<std::int32_t, int> counts;
    constexpr int kDraws = 50000;
    for (int i = 0; i < kDraws; ++i) ++counts[r.range(-2, 3)];
    ASSERT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 2);  // the end is left out
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, kDraws / 5, kDraws / 50) << value;

    // The widest range and the empty ones.
    for (int i = 0; i < 100; ++i) (void)r.range(INT32_MIN, INT32_MAX);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 3), 4);
    EXPECT_EQ(r.range(0, 1), 0);
}

TEST(RandomSource, FloatsIncludeBothEnds) {
    EXPECT_EQ(RandomSource::unitOf(0), 0.0f);
    EXPECT_EQ(RandomSource::unitOf(0xFFu), 0.0f);  // only the top 24 bits count
    EXPECT_EQ(RandomSource::unitOf(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomSource::unitOf(0x80000000u), 8388608.0f / 16777215.0f);

    RandomSource r(3);
    for (int i = 0; i < 10000; ++i) {
        const float f = r.range(-1.5f, 2.0f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.0f);
        const float reversed = r.range(2.0f, -1.5f);
        ASSERT_GE(reversed, -1.5f);
        ASSERT_LE(reversed, 2.0f);
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace zoka::engine
