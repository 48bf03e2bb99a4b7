#include "platform/core/PercentEncoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

using platform::AllowedCharacters;

struct EncodingCase {
    std::string_view text;
    std::optional<std::string> encoded;
};

TEST(PercentEncodingTest, QueryAllowedSetEncodesAsThePlatformDoes) {
    const EncodingCase cases[] = {
        {"", ""},
        {"a b", "a%20b"},
        {"images/a%20b.gif", "images/a%2520b.gif"}, // an escape is escaped again
        {"#", "%23"},
        {"http://h.com/p?q=1&r=[x]", "http://h.com/p?q=1&r=%5Bx%5D"},
        {"!$&'()*+,-./:;=?@_~", "!$&'()*+,-./:;=?@_~"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"line\n", "line%0A"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"bad \xFF byte", std::nullopt},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(platform::addingPercentEncoding(c.text, AllowedCharacters::urlQueryAllowed()), c.encoded);
    }
}

// Configured addresses are often escaped already: their escapes stay, every other character is
// encoded as by the query set, so that "%2520" and "%20" keep meaning what their writer meant.
TEST(PercentEncodingTest, KeepingEscapesEncodesOnlyWhatIsNotAnEscape) {
    const EncodingCase cases[] = {
        {"", ""},
        {"a%20b c", "a%20b%20c"},
        {"%2520", "%2520"},
        {"100%", "100%25"},     // no digits after it
        {"%4", "%254"},         // one digit
        {"%zz%41", "%25zz%41"}, // not hex, then a valid one
        {"%%41", "%25%41"},
        {"caf\xC3\xA9%C3%A9", "caf%C3%A9%C3%A9"},
        {"bad \xFF%41", std::nullopt},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(platform::addingPercentEncodingKeepingEscapes(c.text, AllowedCharacters::urlQueryAllowed()),
                  c.encoded);
    }
}

TEST(PercentEncodingTest, PathSetAndDerivedSetsDifferFromTheQuerySet) {
    const AllowedCharacters& path = AllowedCharacters::urlPathAllowed();
    EXPECT_EQ(platform::addingPercentEncoding("a;b?c/d:e", path), "a%3Bb%3Fc/d:e");
    // Form values: the query set without the delimiters that would split a pair.
    const AllowedCharacters formValue = AllowedCharacters::urlQueryAllowed().removing("&=+?/");
    EXPECT_EQ(platform::addingPercentEncoding("a+b=c&d", formValue), "a%2Bb%3Dc%26d");
    EXPECT_EQ(platform::addingPercentEncoding("x y", AllowedCharacters::alphanumericsAnd("")), "x%20y");
}

TEST(PercentEncodingTest, BytesEncodeWhetherOrNotTheyAreUtf8) {
    EXPECT_EQ(platform::percentEncodedBytes("n\xFFme", AllowedCharacters::urlPathAllowed()), "n%FFme");
}

TEST(PercentEncodingTest, DecodingFailsOnMalformedEscapesAndNonUtf8Results) {
    const EncodingCase cases[] = {
        // `encoded` holds the decoded text here.
        {"a%20b", "a b"},
        {"caf%C3%A9", "caf\xC3\xA9"},
        {"caf%c3%a9", "caf\xC3\xA9"},
        {"%2520", "%20"},
        {"a+b", "a+b"},
        {"", ""},
        {"%", std::nullopt},
        {"%2", std::nullopt},
        {"%zz", std::nullopt},
        {"100%", std::nullopt},
        {"%FF", std::nullopt},
        {"%C3", std::nullopt},
        {"%ED%A0%80", std::nullopt},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(platform::removingPercentEncoding(c.text), c.encoded);
    }
    EXPECT_EQ(platform::percentDecodedBytes("%FF"), "\xFF");
    EXPECT_EQ(platform::percentDecodedBytes("%G0"), std::nullopt);
}

TEST(PercentEncodingTest, DecodingUndoesEncoding) {
    for (const std::string_view text : {"a b#c%d", "caf\xC3\xA9 \xF0\x9F\x98\x80", "?&=+"}) {
        const std::optional<std::string> encoded =
            platform::addingPercentEncoding(text, AllowedCharacters::alphanumericsAnd(""));
        ASSERT_TRUE(encoded);
        EXPECT_EQ(platform::removingPercentEncoding(*encoded), text);
    }
}

} // namespace
