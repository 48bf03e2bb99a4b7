/*
 * Checks how the texts in a design menu's JSON become the numbers, names and URL of a
 * DesignMenuLayout. Cases that compare one number sit in a table: readLayout wraps their keys in a
 * menu object, reads the layout for a phone or tablet, and the case's own function picks the field
 * to compare. The tests after the table cover texts, URLs and widths that need several checks or
 * another view width. Widths are in design units, so the expected numbers follow from the ratio of
 * view width to screen width.
 */
#include "menus/DesignMenuLayout.h"

#include "tests/menus/MenusFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using Layout = DesignMenuLayout;

// The function turns its field into a double, so whole numbers and fractions, optional or not, fit
// one table.
struct LayoutCase {
    const char* name;
    const char* keys; // members of the menu's JSON object
    bool isIpad;
    std::function<double(const Layout&)> field;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) {
    *out << layoutCase.name;
}

// An absent value becomes -9999, which no case expects, so it shows up as a failure.
double whole(const std::optional<std::int64_t>& value) {
    return value ? static_cast<double>(*value) : -9999;
}

// The keys come without braces, and the comma is added only when there are any, as "" must still
// give valid JSON. The last argument is the screen width, which stays at 375 when a test narrows
// the view.
Layout readLayout(const char* keys, bool isIpad, double viewWidth = 375) {
    const auto menu =
        screenFromJson(std::string("{\"itemType\":\"VelkA_design_menu\"") + (*keys ? "," : "") + keys + "}");
    return readDesignMenuLayout(*menu, DesignCanvas::forDevice(isIpad), viewWidth, 504, 375);
}

class DesignMenuLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesignMenuLayoutTest, ReadsTheDeviceKeyWithItsDefaultAndConstant) {
    const auto& param = GetParam();
    EXPECT_DOUBLE_EQ(param.field(readLayout(param.keys, param.isIpad)), param.expected) << param.keys;
}

const auto rowHeight = [](const Layout& l) { return l.rowHeight.value_or(-1); };
const auto titleLeft = [](const Layout& l) { return whole(l.titleLPos); };

// A margin or height is the key's number plus a constant, and a missing key counts as zero: title
// left "0" gives 15, "-15" gives 0, title height "10" gives 60. The text 9223372036854775800 still
// fits 64 bits, but adding 15 would pass the maximum, so the default 15 is used. Default widths
// run to the right edge: 320 - 15 = 305 on a phone, 768 - 15 = 753 on a tablet, and a description
// left of "25" gives 320 - 40 = 280. A header width scales by 375/320, so 160 becomes 187.5, while
// its default of 150 is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, DesignMenuLayoutTest,
    ::testing::Values(
        LayoutCase{"RowHeightDefault", "", false, rowHeight, 70},
        LayoutCase{"RowHeightOtherDeviceKeyIgnored", R"("listRowHeightLargeDevice":"90")", false, rowHeight,
                   70},
        LayoutCase{"RowHeightPhoneKey", R"("listRowHeightSmallDevice":"90")", false, rowHeight, 90},
        LayoutCase{"RowHeightTabletKey", R"("listRowHeightLargeDevice":"90")", true, rowHeight, 90},
        LayoutCase{"RowHeightNumberNotText", R"("listRowHeightSmallDevice":90)", false, rowHeight, 70},
        LayoutCase{"TitleLeftZero", R"("listTitleLeftSmallDevice":"0")", false, titleLeft, 15},
        LayoutCase{"TitleLeftMinus15", R"("listTitleLeftSmallDevice":"-15")", false, titleLeft, 0},
        LayoutCase{"TitleLeftDefault", "", false, titleLeft, 15},
        LayoutCase{"TitleLeftOverflowIsAbsent", R"("listTitleLeftSmallDevice":"9223372036854775800")", false,
                   titleLeft, 15},
        LayoutCase{"TitleHeightPlus50", R"("listTitleHeightSmallDevice":"10")", false,
                   [](const Layout& l) { return whole(l.titleHeight); }, 60},
        LayoutCase{"TitleHeightDefault", "", false, [](const Layout& l) { return whole(l.titleHeight); }, 50},
        LayoutCase{"DescriptionHeightPlus20", R"("listDescriptionHeightSmallDevice":"10")", false,
                   [](const Layout& l) { return whole(l.introHeight); }, 30},
        LayoutCase{"DescriptionHeightDefault", "", false,
                   [](const Layout& l) { return whole(l.introHeight); }, 20},
        LayoutCase{"DescriptionTopDefault", "", false, [](const Layout& l) { return whole(l.introTPos); },
                   30},
        LayoutCase{"TitleTopDefault", "", false, [](const Layout& l) { return whole(l.titleTPos); }, 0},
        // The view's 375 points are the design's 320 units; less the left margin.
        LayoutCase{"TitleWidthDefaultFromViewWidth", "", false,
                   [](const Layout& l) { return whole(l.titleWidth); }, 305},
        LayoutCase{"DescriptionWidthUsesItsLeft", R"("listDescriptionLeftSmallDevice":"25")", false,
                   [](const Layout& l) { return whole(l.introWidth); }, 280},
        LayoutCase{"TitleWidthDefaultOnATablet", "", true,
                   [](const Layout& l) { return whole(l.titleWidth); }, 753},
        LayoutCase{"HeaderWidthDefaultUnscaled", "", false,
                   [](const Layout& l) { return l.headerImageWidth.value_or(-1); }, 150},
        LayoutCase{"HeaderWidthScaled", R"("headerImageWidthSmallDevice":"160")", false,
                   [](const Layout& l) { return l.headerImageWidth.value_or(-1); }, 187.5},
        LayoutCase{"HeaderHeightScaled", R"("headerImageHeightSmallDevice":"56")", false,
                   [](const Layout& l) { return l.headerImageHeight.value_or(-1); }, 50.4},
        LayoutCase{"CellBackgroundDefaults", "", false,
                   [](const Layout& l) {
                       // Four fields are packed into one number so that one case covers them: a
                       // width and height of 10 with both offsets 0 give 10000 + 1000. The font
                       // sizes below are packed the same way, 16 and 12 as 1612.
                       return whole(l.cellBackgroundWidth) * 1000 + whole(l.cellBackgroundHeight) * 100 +
                              whole(l.cellBackgroundLPos) * 10 + whole(l.cellBackgroundTopPos);
                   },
                   11000},
        LayoutCase{"IconLeftWithPointIsAbsent", R"("listIconLeftSmallDevice":"12.5")", false,
                   [](const Layout& l) { return whole(l.iconLPos); }, 0},
        LayoutCase{"IconLeftWithBlankIsAbsent", R"("listIconLeftSmallDevice":" 12")", false,
                   [](const Layout& l) { return whole(l.iconLPos); }, 0},
        LayoutCase{"FontSizesDefault", "", false,
                   [](const Layout& l) { return whole(l.titleFontSize) * 100 + whole(l.introFontSize); },
                   1612}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignMenuLayoutTexts, FixedAndDeviceTextKeys) {
    const auto layout =
        readLayout(R"("headerImageURLLargeDevice":"big.png","headerImageURLSmallDevice":"small.png",
                                      "cellBackgroundSmallDevice":"row","listTitleFontFamilySmallDevice":"Serif")",
                   false);
    // Both header images are read whatever the device is, unlike the row height, which ignores the
    // other device's key.
    EXPECT_EQ(layout.headerImageIpad, "big.png");
    EXPECT_EQ(layout.headerImageIphone, "small.png");
    EXPECT_EQ(layout.imageFileName, "row");
    EXPECT_EQ(layout.titleFontFamily, "Serif");
    // Without its key this stays empty, whereas iconLPos falls back to 0 when its text cannot be
    // used.
    EXPECT_FALSE(layout.iconLPosIpad.has_value());
}

TEST(DesignMenuLayoutTexts, MenuIconUrlIsQueryEncoded) {
    EXPECT_EQ(readLayout(R"("iconURL":"http://h/a b.png")", false).iconURL->absoluteString(),
              "http://h/a%20b.png");
    // The text is taken as not yet encoded, so the percent sign of an existing %20 is itself
    // encoded as %25.
    EXPECT_EQ(readLayout(R"("iconURL":"http://h/a%20b.png")", false).iconURL->absoluteString(),
              "http://h/a%2520b.png");
    EXPECT_FALSE(readLayout(R"("iconURL":"")", false).iconURL.has_value());
}

TEST(DesignMenuLayoutTexts, NegativeDefaultWidthIsKept) {
    // The left margin is 400 + 15 = 415, so the width is -95 and is not raised to zero.
    EXPECT_EQ(readLayout(R"("listTitleLeftSmallDevice":"400")", false, 375).titleWidth, 320 - 415);
}

TEST(DesignMenuLayoutTexts, AnEmbeddedMenusDefaultWidthsEndAtItsOwnRightEdge) {
    // 300 points of a 375-point screen are 256 design units.
    const auto layout = readLayout("", false, 300);
    // Neither left key is given, so both margins are 15 and both widths 241.
    EXPECT_EQ(layout.titleWidth, 256 - 15);
    EXPECT_EQ(layout.introWidth, 256 - 15);
}

} // namespace
} // namespace harrowmere::fixtures
