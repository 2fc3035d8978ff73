/*
 * Samples the generator from fixed seeds and checks its bounds, reachable ends, spread and
 * repeatability. Four tests draw from a RandomSource of their own; the last goes through the
 * static Random, whose state InitState resets. With fixed seeds, a passing or failing sample
 * repeats from run to run.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(RandomCore, IntRangeExcludesTopAndAnswersBottomWhenEmpty) {
    struct Case {
        int min, max;
        int expectLow, expectHigh;  // inclusive bounds of what may come out
    };
    const Case cases[] = {
        {0, 1, 0, 0}, {0, 10, 0, 9}, {-5, 5, -5, 4},
        {3, 3, 3, 3}, {7, 2, 7, 7},  {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1},
    };
    RandomSource r(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.expectLow);
            ASSERT_LE(v, c.expectHigh);
            seen.insert(v);
        }
        // The difference is taken in 64 bits because the full int span would overflow int. Narrow
        // ranges must yield every value: 0 to 10 gives ten distinct results within 2000 draws.
        if (static_cast<int64_t>(c.expectHigh) - c.expectLow < 20) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.expectHigh - c.expectLow + 1));
        }
    }
}

TEST(RandomCore, ValueCoversBothEnds) {
    // Both ends must be reachable: the draw is 24 bits over 2^24 - 1 steps.
    RandomSource r(7);
    bool sawZero = false, sawOne = false;
    // Allows 2^26 draws, about four for each of the 2^24 possible values, and stops once both ends
    // were seen.
    for (int i = 0; i < 1 << 26 && !(sawZero && sawOne); ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero |= v == 0.0f;
        sawOne |= v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(RandomCore, FloatRangeStaysInsideEitherOrder) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-3.0f, 7.5f}, {2.0f, 2.0f}, {5.0f, -5.0f}, {1e-7f, 2e-7f}};
    RandomSource r(3);
    for (const Case& c : cases) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 5000; ++i) {
            float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(RandomCore, InsideUnitCircleStaysInTheDiscAndSpreads) {
    RandomSource r(11);
    int quadrants[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        Vector2 p = r.insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // The index adds 1 for x >= 0 and 2 for y >= 0, so (-0.5, 0.5) counts in slot 2. An even
        // spread gives about 1000 points a slot; the limit of 800 leaves room for chance.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    for (int q : quadrants) EXPECT_GT(q, 800);
}

TEST(RandomCore, SameSeedSameDraws) {
    Random::InitState(99);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    // Seeding again must rewind the state completely, so the draws below repeat in the same order,
    // float first and then int.
    Random::InitState(99);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}
