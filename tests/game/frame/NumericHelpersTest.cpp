/*
 * Checks random integers, interpolation, clamping, range tests, random subsets and random splits.
 * The random tests seed the engine's generator first, so their draws repeat from run to run, and
 * mostly check properties that must hold for every draw. The other cases sit in small tables.
 */
#include "frame/NumericHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <set>
#include <vector>

#include "base/Random.h"

TEST(RandomInt, StaysWithinItsInclusiveBoundsAndReachesBoth) {
    engine::seedRandom(7);
    struct Case {
        int a, b, lo, hi;
    } cases[] = {{4, 4, 4, 4}, {-2, 3, -2, 3}, {0, 1, 0, 1}, {5, 1, 1, 5}};  // the last comes reversed
    for (const Case& c : cases) {
        // The ordered set gives the extremes at its two ends, and its size shows that no value
        // between them is skipped: -2..3 must give 3 - (-2) + 1 = 6 values. With so few values,
        // 500 draws are ample to meet each one.
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(randomInt(c.a, c.b));
        EXPECT_EQ(*seen.begin(), c.lo) << c.a << ".." << c.b;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.a << ".." << c.b;
        EXPECT_EQ(seen.size(), size_t(c.hi - c.lo + 1)) << c.a << ".." << c.b;
    }
    // The widest range cannot overflow: each value is INT_MIN plus the generator's number, as
    // the range's 2^32 values leave every number of the generator as it is.
    engine::seedRandom(11);
    std::vector<long long> numbers;
    for (int i = 0; i < 50; ++i) numbers.push_back(lrand48());
    // The same seed makes randomInt draw the numbers just recorded. The sum is done in long long:
    // 0 would give INT_MIN, and the generator's largest number, 2^31 - 1, would give -1.
    engine::seedRandom(11);
    for (long long n : numbers) EXPECT_EQ(randomInt(INT_MIN, INT_MAX), INT_MIN + n);
}

TEST(ClampAndLerp, ClampTheFactorAndApplyTheLowerBoundFirst) {
    // A factor of 2 counts as 1 and one of -1 as 0. Unclamped, they would give 20 and -10.
    struct Lerp {
        float t, expected;
    } lerps[] = {{2, 10}, {-1, 0}, {0.25f, 2.5f}, {1, 10}, {0, 0}};
    for (const Lerp& c : lerps) EXPECT_FLOAT_EQ(lerpClamped(0, 10, c.t), c.expected) << c.t;
    EXPECT_FLOAT_EQ(lerpClamped(10, 0, 0.25f), 7.5f);

    // The reversed bounds show the order of the two steps: with 3..1, the lower bound lifts 2 to 3
    // and the upper one then cuts it to 1. The other order would end at 3.
    struct Clamp {
        float v, lo, hi, expected;
    } clamps[] = {{-5, 0, 1, 0}, {5, 0, 1, 1}, {0.5f, 0, 1, 0.5f}, {2, 3, 1, 1}, {0, 3, 1, 1}};
    for (const Clamp& c : clamps) {
        float v = c.v;
        clampInPlace(v, c.lo, c.hi);
        EXPECT_FLOAT_EQ(v, c.expected) << c.v << " in " << c.lo << ".." << c.hi;
    }
}

TEST(InRange, IncludesBothBounds) {
    EXPECT_TRUE(inRange(5, 5, 7));
    EXPECT_TRUE(inRange(7, 5, 7));
    EXPECT_FALSE(inRange(8, 5, 7));
    EXPECT_FALSE(inRange(4, 5, 7));
    // Reversed bounds hold nothing, not even the 6 between them; randomInt, by contrast, accepts
    // them either way round.
    EXPECT_FALSE(inRange(6, 7, 5));
}

TEST(RandomSubset, GivesDistinctAscendingValuesOfTheRange) {
    engine::seedRandom(11);
    std::vector<int> out{42, 43};  // what was there before goes
    std::set<int> firsts;
    for (int i = 0; i < 200; ++i) {
        randomSubset(3, 1, 5, out);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
        EXPECT_EQ(std::set<int>(out.begin(), out.end()).size(), 3u);
        EXPECT_GE(out.front(), 1);
        EXPECT_LE(out.back(), 5);
        firsts.insert(out.front());
    }
    // Three ascending values out of 1..5 can start no later than 3, as in 3, 4, 5.
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3}));  // the choice varies

    struct Case {
        int count, min, max;
        std::vector<int> expected;
    } cases[] = {{9, 1, 5, {1, 2, 3, 4, 5}}, {5, 1, 5, {1, 2, 3, 4, 5}}, {0, 1, 5, {}}, {-2, 1, 5, {}},
                 {2, 5, 1, {}}, {1, 4, 4, {4}}};
    // A count above the range's size gives the whole range, while a count of zero or less, or a
    // reversed range, gives nothing. The vector carries over from case to case, so an empty result
    // also shows that old values are dropped.
    for (const Case& c : cases) {
        randomSubset(c.count, c.min, c.max, out);
        EXPECT_EQ(out, c.expected) << c.count << " of " << c.min << ".." << c.max;
    }
}

TEST(RandomSplit, GivesAtLeastOnePartAndThePartsAddUpToTheTotal) {
    engine::seedRandom(3);
    struct Case {
        int total;
        unsigned parts;
        size_t size;
    } cases[] = {{10, 0, 1}, {10, 1, 1}, {10, 2, 2}, {10, 6, 6}, {0, 4, 4}, {-7, 3, 3}};
    std::vector<int> out{99};
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) {
            randomSplit(c.total, c.parts, out);
            ASSERT_EQ(out.size(), c.size) << c.total << " in " << c.parts;
            EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0), c.total);
            // The parts of -7 must add up too, but some have to be negative, so the sign is
            // checked just for totals from 0 up.
            if (c.total >= 0) {
                EXPECT_GE(*std::min_element(out.begin(), out.end()), 0);
            }
        }
    }
    randomSplit(10, 1, out);
    EXPECT_EQ(out, std::vector<int>{10});
}
