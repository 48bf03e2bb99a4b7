/*
 * Checks how a Range header and the length of an answer become one of three outcomes: the whole
 * answer, no range that can be met, or a first byte with a length. Each row of the table goes
 * through requestedBytes, and shown flattens the result to text, so that one comparison covers
 * both the kind and the numbers.
 */
#include "tools/serve/ByteRange.h"

#include <gtest/gtest.h>
#include <string>

namespace harrowmere::serve {
namespace {

// "whole", "none" or "FIRST+LENGTH", to compare in one table.
std::string shown(const RequestedBytes& bytes) {
    if (std::holds_alternative<WholeAnswer>(bytes)) {
        return "whole";
    }
    if (std::holds_alternative<UnsatisfiableRange>(bytes)) {
        return "none";
    }
    const auto& range = std::get<ByteRange>(bytes);
    return std::to_string(range.first) + "+" + std::to_string(range.length);
}

TEST(ByteRangeTest, OneRangeIsServedClampedToTheAnswerAndAnythingElseIsTheWholeAnswer) {
    // A thousand ranges, 0-0 to 0-999, lie within the 27000 bytes of their row, so it is their
    // number and not their bounds that gives the whole answer.
    std::string thousandRanges = "bytes=0-0";
    for (int range = 1; range < 1000; ++range) {
        thousandRanges += ",0-" + std::to_string(range);
    }
    const struct {
        std::string header;
        std::uint64_t size;
        std::string expected;
    } cases[] = {
        {"bytes=0-4", 11, "0+5"},
        {"bytes=6-", 11, "6+5"},
        {"bytes=6-100", 11, "6+5"},
        {"bytes=-5", 11, "6+5"},
        {"bytes=-50", 11, "0+11"},
        {"bytes=10-10", 11, "10+1"},
        {"bytes=11-", 11, "none"},
        {"bytes=-0", 11, "none"},
        {"bytes=0-", 0, "none"},
        {"bytes=5-2", 11, "whole"},
        {"bytes=0-1,3-4", 11, "whole"},
        {thousandRanges, 27000, "whole"},
        {"items=0-4", 11, "whole"},
        {"bytes=a-4", 11, "whole"},
        {"bytes=-", 11, "whole"},
        // Numbers past 64 bits lie past the end of any answer.
        {"bytes=99999999999999999999-", 11, "none"},
        {"bytes=0-99999999999999999999", 11, "0+11"},
        {"bytes=-99999999999999999999", 11, "0+11"},
        {"", 11, "whole"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(shown(requestedBytes(example.header, example.size)), example.expected)
            << example.header.substr(0, 40);
    }
}

} // namespace
} // namespace harrowmere::serve
