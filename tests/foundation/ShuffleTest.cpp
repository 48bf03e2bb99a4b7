#include "foundation/Shuffle.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace harrowmere {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

TEST(ShuffleTest, EachPlaceSwapsWithTheOneItsDrawPointsAtGoingForwards) {
    platform::Random random;
    // Bounds 4, 3, 2: place 0 takes place 2, place 1 stays, place 2 takes place 3.
    random.script({2, 0, 1});
    Strings list{"a", "b", "c", "d"};
    shuffle(list, random);
    EXPECT_THAT(list, ElementsAre("c", "b", "d", "a"));
}

TEST(ShuffleTest, ShortListsDrawNothingAndAPairDrawsOnceBelowTwo) {
    auto& random = platform::Random::shared();
    random.script({3, 7});
    Strings empty;
    Strings single{"only"};
    shuffleStrings(empty);
    shuffleStrings(single);
    EXPECT_THAT(single, ElementsAre("only"));

    // 3 below 2 is 1: the pair swaps, and only one draw is used.
    Strings pair{"truth", "dare"};
    shuffleStrings(pair);
    EXPECT_THAT(pair, ElementsAre("dare", "truth"));
    EXPECT_EQ(random.uniform(10), 7);
}

TEST(ShuffleTest, ItemsAndCopiesKeepEveryElement) {
    platform::Random::shared().seed(42);
    std::vector<std::shared_ptr<VelkItem>> items;
    for (int i = 0; i < 20; ++i) {
        items.push_back(std::make_shared<VelkItem>());
    }
    const std::set<std::shared_ptr<VelkItem>> before(items.begin(), items.end());
    shuffleItems(items);
    EXPECT_EQ(std::set<std::shared_ptr<VelkItem>>(items.begin(), items.end()), before);

    const std::set<int> source{1, 2, 3, 4, 5};
    auto copy = shuffled(source);
    std::sort(copy.begin(), copy.end());
    EXPECT_THAT(copy, ElementsAre(1, 2, 3, 4, 5));
}

} // namespace
} // namespace harrowmere
