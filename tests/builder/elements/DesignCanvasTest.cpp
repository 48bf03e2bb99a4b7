/*
 * Checks the small conversions between a configuration's texts and numbers and what the builder
 * shows: frames in design units, rectangle texts, file addresses, and clock and battery labels.
 * Most tests are tables of an input and its expected result, with the refused inputs beside the
 * good ones. The frame tests need a fixture because the scale depends on the device's screen; on
 * the phone it is 375/320 across and 667/560 down.
 */
#include "builder/elements/DesignCanvas.h"

#include "builder/elements/ElementAddress.h"
#include "builder/elements/LiveLabelTexts.h"
#include "tests/builder/support/BuilderFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace harrowmere::fixtures {
namespace {

using platform::graphics::Rect;
using Canvas = BuilderFixture;
using TabletCanvas = TabletBuilderFixture;

// On a phone 375 points wide whose usable height is 667.
TEST_F(Canvas, elementFramesScaleFromTheDesignCanvasAndTruncate) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double left, top, width, height;
        std::optional<Rect> frame;
    };
    // Left 10 becomes 11.72 and is cut to 11; height 50 becomes 59.55 and is cut to 59. Cutting
    // goes towards zero, so -10.9 becomes -12.77 and then -12. NaN, infinity and values too large
    // for a 64-bit integer give no frame at all.
    const std::vector<Case> cases{
        {10, 100, 100, 50, Rect(11, 119, 117, 59)},
        {-10.9, 0, 0, 560, Rect(-12, 0, 0, 667)},
        {-0.1, -0.1, 0.5, 0.5, Rect(0, 0, 0, 0)},
        {nan, 0, 10, 10, std::nullopt},
        {0, 0, std::numeric_limits<double>::infinity(), 10, std::nullopt},
        {1e19, 0, 10, 10, std::nullopt},
        {0, 0, 1e30, 10, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.left);
        const auto frame = elementFrame(each.left, each.top, each.width, each.height);
        ASSERT_EQ(frame.has_value(), each.frame.has_value());
        if (frame) {
            EXPECT_EQ(*frame, *each.frame);
            // Equality cannot tell -0.0 from 0.0, so the sign bit is looked at separately. The
            // left of -0.1 is the case that could leave one.
            EXPECT_FALSE(frame->origin.x == 0 && std::signbit(frame->origin.x)) << "no negative zero";
        }
    }
    // Here the fractions stay, and a width of -100 comes out positive with the left edge still at
    // 10 design units.
    EXPECT_EQ(scaledDesignFrame(Rect(10, 100, -100, 50)),
              Rect(10 * 375.0 / 320, 100 * 667.0 / 560, 100 * 375.0 / 320, 50 * 667.0 / 560));
}

TEST_F(TabletCanvas, aTabletsCanvasIsItsOwnWidth) {
    EXPECT_EQ(elementFrame(10, 0, 768, 1024), Rect(10, 0, 768, 1024));
}

TEST_F(Canvas, rectangleTextsReadOnlyInThePlatformsForm) {
    // Spaces are optional and exponents are read, so 4e1 is 40. Whatever does not fit the form as
    // a whole, including trailing text, gives the zero rectangle.
    const std::vector<std::pair<std::string, Rect>> cases{
        {"{{5, 6}, {70, 80}}", Rect(5, 6, 70, 80)},
        {"{{-1.5,2},{3,4e1}}", Rect(-1.5, 2, 3, 40)},
        {"{5, 6, 70, 80}", Rect()},
        {"{{5, 6}, {70}}", Rect()},
        {"{{nan, 6}, {70, 80}}", Rect()},
        {"{{5, 6}, {70, 80}} extra", Rect()},
        {"", Rect()},
    };
    for (const auto& [text, rect] : cases) {
        EXPECT_EQ(rectFromString(text), rect) << text;
    }
}

TEST_F(Canvas, configuredAddressesKeepTheirEscapesAndEncodeTheRest) {
    // A percent sign stays when two hex digits follow it and otherwise becomes %25, so an address
    // that is already encoded is not encoded twice.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"images/a%20b.gif", "images/a%20b.gif"}, {"photo 1.png", "photo%201.png"},
        {"100% sure.png", "100%25%20sure.png"},   {"a%2", "a%252"},
        {"caf\xC3\xA9.mp3", "caf%C3%A9.mp3"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(encodedElementAddress(text), encoded) << text;
    }
    // A lone FF byte is not valid UTF-8, so there is no address to give.
    EXPECT_EQ(encodedElementAddress("\xFF"), std::nullopt);
}

TEST(LiveLabelTexts, clocksAreTwelveHourAndBatteriesInPercent) {
    const std::vector<std::tuple<int, int, std::string>> clocks{
        {0, 7, "12:07 AM"}, {9, 5, "9:05 AM"}, {12, 5, "12:05 PM"}, {13, 0, "1:00 PM"}, {23, 59, "11:59 PM"}};
    for (const auto& [hour, minute, text] : clocks) {
        EXPECT_EQ(clockText(hour, minute), text);
    }
    // A level of -1 gives an empty text instead of a negative percentage.
    const std::vector<std::pair<double, std::string>> batteries{
        {0.75, "75.0"}, {0.85, "85.0"}, {1, "100.0"}, {0.333, "33.3"}, {-1, ""}};
    for (const auto& [level, text] : batteries) {
        EXPECT_EQ(batteryText(level), text) << level;
    }
}

} // namespace
} // namespace harrowmere::fixtures
