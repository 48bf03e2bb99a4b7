#include "foundation/QueryExtensions.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

struct QueryCase {
    const char* name;
    std::optional<std::string> expected;
};

class QueryItemValueTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryItemValueTest, TheFirstItemOfThatExactName) {
    const auto url = platform::Url::fromString("https://example.com/apps.php?a=1&b=2&a=3&flag");
    ASSERT_TRUE(url);
    EXPECT_EQ(queryItemValue(*url, GetParam().name), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table, QueryItemValueTest,
                         ::testing::Values(QueryCase{"a", "1"}, QueryCase{"b", "2"},
                                           QueryCase{"A", std::nullopt}, QueryCase{"c", std::nullopt},
                                           // Present without a value.
                                           QueryCase{"flag", std::nullopt}));

TEST(QueryExtensionsTest, AGivenTextIsReadInsteadOfTheUrl) {
    const auto url = platform::Url::fromString("https://example.com/?command=own");
    ASSERT_TRUE(url);
    EXPECT_EQ(queryItemValue(*url, "command", "https://host/api?command=getApp&appid=7"), "getApp");
    EXPECT_EQ(queryItemValue(*url, "command", "https://host/api"), std::nullopt);
    // Text that makes no URL gives nothing, not the receiver's value.
    EXPECT_EQ(queryItemValue(*url, "command", "not a url?command=x"), std::nullopt);
}

TEST(QueryExtensionsTest, QueryEncodingKeepsTheQueryCharactersAndEscapesTheRest) {
    EXPECT_EQ(queryEncoded("https://host/a b.png?x=1&y=é"), "https://host/a%20b.png?x=1&y=%C3%A9");
    EXPECT_EQ(queryEncoded("100%"), "100%25");
    EXPECT_EQ(queryEncoded("\xff"), std::nullopt);
}

} // namespace
} // namespace harrowmere
