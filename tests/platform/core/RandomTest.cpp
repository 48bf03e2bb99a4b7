#include "platform/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>
#include <vector>

namespace {

using platform::Random;

std::vector<int> draws(Random& random, int below, int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(random.uniform(below));
    }
    return result;
}

TEST(RandomTest, SameSeedGivesSameDrawsWithinRange) {
    Random first(7);
    Random second(7);
    const std::vector<int> values = draws(first, 100, 200);
    EXPECT_EQ(values, draws(second, 100, 200));
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](int v) { return v >= 0 && v < 100; }));
    EXPECT_GT(std::set<int>(values.begin(), values.end()).size(), 50U);

    first.seed(7);
    EXPECT_EQ(draws(first, 100, 200), values);
}

TEST(RandomTest, TheSeedSettingSeedsTheSharedSource) {
    // Each test has a state of its own, so the shared source is made here, after the setting.
    platform::Settings::shared().override(platform::randomSeedSetting, "42");
    Random seeded(42);
    EXPECT_EQ(draws(Random::shared(), 1000, 20), draws(seeded, 1000, 20));
}

TEST(RandomTest, BelowZeroOrLessAnswersZero) {
    Random random(1);
    for (int below : {0, -1, -100}) {
        EXPECT_EQ(random.uniform(below), 0) << below;
    }
    EXPECT_EQ(random.uniform(1), 0);
}

TEST(RandomTest, ScriptedDrawsComeFirstReducedToTheirRange) {
    Random random(3);
    random.script({42, 99, 150, -1});
    EXPECT_EQ(draws(random, 100, 4), (std::vector<int>{42, 99, 50, 99}));
    EXPECT_EQ(random.uniform(0), 0);

    Random unscripted(3);
    EXPECT_EQ(random.uniform(100), unscripted.uniform(100));
}

TEST(RandomTest, ShuffleIsAPermutationFixedBySeed) {
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> first = items;
    std::vector<int> second = items;
    Random a(11);
    Random b(11);
    a.shuffle(first);
    b.shuffle(second);

    EXPECT_EQ(first, second);
    EXPECT_NE(first, items);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, items);
}

TEST(RandomTest, ScriptedShuffleDrawsForwards) {
    // Bounds 3 then 2: place 0 takes place 2, then place 1 takes the place after it.
    std::vector<char> items{'a', 'b', 'c'};
    Random random(0);
    random.script({2, 1});
    random.shuffle(items);
    EXPECT_EQ(items, (std::vector<char>{'c', 'a', 'b'}));
}

} // namespace
