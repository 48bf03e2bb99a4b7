#include "platform/core/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

TEST(Utf8Test, AcceptsWellFormedSequencesOnly) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC3\xA9", true},          // é
        {"\xE2\x82\xAC", true},      // €
        {"\xF0\x9F\x98\x80", true},  // an emoji, four bytes
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
        {"\xFF", false},             // never a UTF-8 byte
        {"\x80", false},             // continuation without a lead
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong, three bytes
        {"\xED\xA0\x80", false},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE2\x82", false},         // truncated at the end
        {"\xE2\x82x", false},        // truncated before ASCII
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(platform::isValidUtf8(c.bytes), c.valid);
    }
}

} // namespace

TEST(Utf8Test, EncodesEveryLengthAndReplacesWhatHasNoForm) {
    struct Case {
        char32_t codePoint;
        std::string_view bytes;
    };
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2192, "\xE2\x86\x92"}, // →
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},   // a surrogate: U+FFFD
        {0x110000, "\xEF\xBF\xBD"}, // beyond Unicode: U+FFFD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        std::string text = "x";
        platform::appendUtf8(text, c.codePoint);
        EXPECT_EQ(text, "x" + std::string(c.bytes));
        EXPECT_TRUE(platform::isValidUtf8(text));
    }
}
