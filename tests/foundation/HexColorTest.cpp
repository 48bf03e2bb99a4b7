#include "foundation/HexColor.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;

struct HexCase {
    const char* text;
    Color expected;
};

class HexColorTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColorTest, ReadsTheColourText) {
    EXPECT_EQ(initWithHexString(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

constexpr Color red{1, 0, 0, 1};
constexpr Color black{0, 0, 0, 1};
constexpr Color clear{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, HexColorTest,
    ::testing::Values(HexCase{"#FF0000", red}, HexCase{"FF0000", red}, HexCase{" \tff0000\n", red},
                      HexCase{"\u00A0#ff0000\u2028", red}, HexCase{"clear", clear}, HexCase{"CLEAR", clear},
                      HexCase{"cLeAr", clear},
                      // Trimmed and upper-cased only after the test for "clear": a single digit C.
                      HexCase{" clear ", Color{0, 0, 12.0 / 255, 1}},
                      HexCase{"FFF", Color{0, 15.0 / 255, 1, 1}}, HexCase{"80FF0000", red},
                      HexCase{"##FFFFFF", black}, HexCase{"", black}, HexCase{"not a colour", black},
                      HexCase{"#12G456", Color{0, 0, 0x12 / 255.0, 1}},
                      HexCase{"0x00FF00", Color{0, 1, 0, 1}},
                      HexCase{"#ABCDEF", Color{0xAB / 255.0, 0xCD / 255.0, 0xEF / 255.0, 1}},
                      // Beyond 32 bits the scanner gives its largest value.
                      HexCase{"FFFFFFFFFF000000", Color{1, 1, 1, 1}}));

} // namespace
} // namespace harrowmere
