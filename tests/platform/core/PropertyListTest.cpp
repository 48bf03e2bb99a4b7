#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

namespace {

using platform::PropertyList;

TEST(PropertyListTest, JsonValuesBecomePropertyListsUnlessTheyHoldNull) {
    const platform::Json json =
        platform::Json::parse(R"({"a": [1, 2.5, true, "x"], "b": {"c": 18446744073709551615}})");
    const std::optional<PropertyList> converted = PropertyList::fromJson(json);
    ASSERT_TRUE(converted);
    const PropertyList::Dictionary expected = {
        {"a", PropertyList::Array{1, 2.5, true, "x"}},
        {"b", PropertyList::Dictionary{{"c", 18446744073709551615.0}}},
    };
    EXPECT_EQ(*converted, PropertyList(expected));
    EXPECT_EQ(PropertyList::fromJson(platform::Json::parse(R"({"a": [null]})")), std::nullopt);
}

} // namespace
