#include "platform/core/Utf8.h"

#include <gtest/gtest.h>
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
