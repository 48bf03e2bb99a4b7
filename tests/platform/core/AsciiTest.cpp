#include "platform/core/Ascii.h"

#include <gtest/gtest.h>

namespace {

// Bytes of UTF-8 sequences and Latin-1 letters are never ASCII letters, digits or spaces, and keep
// their case, whatever the locale.
TEST(AsciiTest, ClassifiesAndFoldsAsciiAloneForEveryByte) {
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        SCOPED_TRACE(value);
        const bool letter = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
        const bool digit = value >= '0' && value <= '9';
        EXPECT_EQ(platform::isAsciiAlpha(c), letter);
        EXPECT_EQ(platform::isAsciiDigit(c), digit);
        EXPECT_EQ(platform::isAsciiAlphanumeric(c), letter || digit);
        EXPECT_EQ(platform::isAsciiWhiteSpace(c), value == ' ' || (value >= 9 && value <= 13));
        if (!letter) {
            EXPECT_EQ(platform::toAsciiLower(c), c);
            EXPECT_EQ(platform::toAsciiUpper(c), c);
        }
    }
    EXPECT_EQ(platform::asciiLowercased("Content-TYPE \xC3\x89"), "content-type \xC3\x89");
    EXPECT_EQ(platform::asciiUppercased("image.source_url"), "IMAGE.SOURCE_URL");
}

TEST(AsciiTest, HexDigitsAndCaseInsensitiveEquality) {
    EXPECT_EQ(platform::hexDigitValue('0'), 0);
    EXPECT_EQ(platform::hexDigitValue('9'), 9);
    EXPECT_EQ(platform::hexDigitValue('a'), 10);
    EXPECT_EQ(platform::hexDigitValue('F'), 15);
    EXPECT_EQ(platform::hexDigitValue('g'), std::nullopt);
    EXPECT_EQ(platform::hexDigitValue('\xE6'), std::nullopt);

    EXPECT_TRUE(platform::equalsIgnoringAsciiCase("ETag", "etag"));
    EXPECT_FALSE(platform::equalsIgnoringAsciiCase("etag", "etags"));
    EXPECT_FALSE(platform::equalsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9")); // É and é stay apart
}

} // namespace
