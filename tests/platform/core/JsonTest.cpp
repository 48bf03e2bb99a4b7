#include "platform/core/JsonAccess.h"
#include "platform/core/JsonParser.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::Json;
using platform::JsonTopLevel;

TEST(JsonTest, ValuesOfAnotherTypeCountAsMissing) {
    const Json object = Json::parse(R"({
        "text": "12", "whole": 12, "real": 2.5, "wholeReal": 3.0, "yes": true, "nothing": null,
        "list": [1], "map": {"a": 1}, "big": 18446744073709551615, "huge": 1e300
    })");

    EXPECT_EQ(platform::jsonText(object, "text"), "12");
    EXPECT_EQ(platform::jsonText(object, "whole"), std::nullopt);
    EXPECT_EQ(platform::jsonText(object, "yes"), std::nullopt);
    EXPECT_EQ(platform::jsonText(object, "nothing"), std::nullopt);
    EXPECT_EQ(platform::jsonText(object, "absent"), std::nullopt);

    EXPECT_EQ(platform::jsonNumber(object, "whole"), 12.0);
    EXPECT_EQ(platform::jsonNumber(object, "real"), 2.5);
    EXPECT_EQ(platform::jsonNumber(object, "text"), std::nullopt);
    EXPECT_EQ(platform::jsonNumber(object, "yes"), std::nullopt);

    EXPECT_EQ(platform::jsonInteger(object, "whole"), 12);
    EXPECT_EQ(platform::jsonInteger(object, "wholeReal"), 3);
    EXPECT_EQ(platform::jsonInteger(object, "real"), std::nullopt);
    EXPECT_EQ(platform::jsonInteger(object, "big"), std::nullopt);
    EXPECT_EQ(platform::jsonInteger(object, "huge"), std::nullopt);
    EXPECT_EQ(platform::jsonInteger(object, "yes"), std::nullopt);

    EXPECT_EQ(platform::jsonBoolean(object, "yes"), true);
    EXPECT_EQ(platform::jsonBoolean(object, "whole"), std::nullopt);
    EXPECT_EQ(platform::jsonBoolean(object, "text"), std::nullopt);

    EXPECT_NE(platform::jsonObject(object, "map"), nullptr);
    EXPECT_EQ(platform::jsonObject(object, "list"), nullptr);
    EXPECT_NE(platform::jsonArray(object, "list"), nullptr);
    EXPECT_EQ(platform::jsonArray(object, "map"), nullptr);

    // Keys of a value that is not an object are missing, never an error.
    EXPECT_EQ(platform::jsonText(Json::array({"text"}), "0"), std::nullopt);
    EXPECT_EQ(platform::jsonMember(Json("text"), "text"), nullptr);
}

TEST(JsonTest, ContainersOfObjects) {
    EXPECT_TRUE(platform::isArrayOfObjects(Json::parse(R"([{}, {"a": 1}])")));
    EXPECT_TRUE(platform::isArrayOfObjects(Json::array()));
    EXPECT_FALSE(platform::isArrayOfObjects(Json::parse(R"([{}, 1])")));
    EXPECT_FALSE(platform::isArrayOfObjects(Json::object()));
    EXPECT_TRUE(platform::isObjectOfObjects(Json::parse(R"({"a": {}, "b": {"c": 1}})")));
    EXPECT_FALSE(platform::isObjectOfObjects(Json::parse(R"({"a": {}, "b": "c"})")));
    EXPECT_FALSE(platform::isObjectOfObjects(Json::array()));
}

TEST(JsonTest, ParsesDocumentsAndFragmentsOnlyWhenAllowed) {
    const platform::Result<Json> object = platform::parseJson(R"({"a": [1, "b"]})");
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)["a"][1], "b");

    EXPECT_FALSE(platform::parseJson("42"));
    EXPECT_FALSE(platform::parseJson("null"));
    const platform::Result<Json> fragment = platform::parseJson("\"text\"", JsonTopLevel::fragmentsAllowed);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(*fragment, "text");
    EXPECT_TRUE(platform::parseJson("null", JsonTopLevel::fragmentsAllowed));
}

TEST(JsonTest, MalformedTextAndInvalidUtf8AreFailuresWithAText) {
    for (const std::string text : {"", "{", "[1,]", "{'a': 1}", "[1] [2]", "[\"\xFF\"]", "[\"\xC0\xAF\"]",
                                   "[\"\xED\xA0\x80\"]", "\xFF[]", "[\"a\\ud800\"]", "[NaN]"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        const platform::Result<Json> result = platform::parseJson(text, JsonTopLevel::fragmentsAllowed);
        ASSERT_FALSE(result);
        EXPECT_FALSE(result.error().message().empty());
    }
}

TEST(JsonTest, NestingDeeperThanTheLimitIsAParseFailure) {
    const auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) +
               std::string(static_cast<std::size_t>(depth), close);
    };
    EXPECT_TRUE(platform::parseJson(nested(platform::maximumJsonDepth, '[', ']')));
    EXPECT_FALSE(platform::parseJson(nested(platform::maximumJsonDepth + 1, '[', ']')));

    std::string objects;
    for (int i = 0; i <= platform::maximumJsonDepth; ++i) {
        objects += "{\"k\":";
    }
    objects += "1" + std::string(static_cast<std::size_t>(platform::maximumJsonDepth) + 1, '}');
    EXPECT_FALSE(platform::parseJson(objects));

    // A million open brackets fail quickly instead of exhausting the stack.
    EXPECT_FALSE(platform::parseJson(std::string(1'000'000, '[')));
    // Brackets inside strings do not count; a backslash escaped itself escapes no quote.
    EXPECT_TRUE(platform::parseJson("[\"" + std::string(1000, '[') + "\\\"[\"]"));
    EXPECT_FALSE(platform::parseJson("[\"\\\\\"," + nested(platform::maximumJsonDepth, '[', ']') + "]"));
}

} // namespace
