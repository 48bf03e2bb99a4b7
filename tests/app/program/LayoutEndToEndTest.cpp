/*
 * Checks where controls, text and pictures end up by running the program headless against a
 * fixture service. Each test composes a script, passes it to the fixture's run(), and first
 * asserts exit status 0, because the dump and the snapshots mean nothing after a failed run. The
 * evidence is of two kinds: lines of the view dump on standard output, with frames in points, and
 * PNG snapshots saved in the work folder. Snapshot pixels are reached by multiplying points by a
 * scale taken from the picture's own width, so the checks do not depend on the density it was
 * drawn at.
 */
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/DumpLines.h"
#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace harrowmere::program {
namespace {

using fixtures::hasLineWith;
using fixtures::lineShowing;
using fixtures::rectAfter;

// Screens designed at a phone's size, shown on other sizes: every control within reach and
// every text within its place.
class LayoutEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    // `options` is taken by value because the fixed arguments are inserted in front of it. A call
    // therefore passes only what differs, such as the device or screen size, and `appId` picks the
    // fixture app that is served.
    fixtures::ProgramOutcome run(const std::string& script, std::vector<std::string> options = {},
                                 const std::string& appId = "LAYOUT") {
        options.insert(options.begin(),
                       {"--headless", "--data-url", service->dataURL(appId), "--script", "-"});
        // The flight service is pointed at the same local service that serves the configuration,
        // so the flight screen's answers come from the fixture too.
        return fixtures::runHarrowmere(options, work, script,
                                       "HARROWMERE_FLIGHTS_SERVICE='" + service->address() + "'");
    }
};

// The expected frames follow from margins of 16 and gaps of 8. On the tablet the field is 768 - 32
// = 736 wide and each button (736 - 16) / 3 = 240; on the phone these are 343 and (343 - 16) / 3 =
// 109, which puts the second button at 16 + 109 + 8 = 133. The label keeps 25 points free at its
// right on both: 150 + 593 + 25 = 768 and 150 + 200 + 25 = 375.
TEST_F(LayoutEndToEndTest, FlightStatusSpansTheScreenOnATabletAndKeepsItsPhoneLayout) {
    const struct {
        const char* device;
        std::vector<const char*> lines;
    } cases[] = {
        {"tablet",
         {"TextField (16,104 736x36)", "Button (16,152 240x36) \"Yesterday\"",
          "Button (264,152 240x36) \"Today\"", "Button (512,152 240x36) \"Tomorrow\"",
          "VelkAirlineTrackerResultsView (0,200 768x720)", "Label (150,244 593x22) \"Quayside Air\""}},
        {"phone",
         {"TextField (16,104 343x36)", "Button (16,152 109x36) \"Yesterday\"",
          "Button (133,152 109x36) \"Today\"", "Button (250,152 109x36) \"Tomorrow\"",
          "VelkAirlineTrackerResultsView (0,200 375x363)", "Label (150,244 200x22) \"Quayside Air\""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.device);
        // The point 100,120 lies inside the text field on both devices (x from 16, y from 104 to
        // 140), so one script serves both. Waiting for the airline's name holds the dump back
        // until the results are shown.
        const auto outcome = run("wait-for Departures\n"
                                 "tap 100 120\n"
                                 "type 117\n"
                                 "tap Today\n"
                                 "wait-for Quayside Air\n"
                                 "dump -\n",
                                 {"--device", test.device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        for (const char* line : test.lines) {
            EXPECT_TRUE(hasLineWith(outcome.standardOutput, {line})) << line << "\n"
                                                                     << outcome.standardOutput;
        }
    }
}

// A screen's background picture, and the theme's behind a see-through screen, cover the usable
// area on every device: they end where the banner begins and show nowhere under the
// (translucent) tab bar.
TEST_F(LayoutEndToEndTest, TheBackgroundPictureEndsAtTheBannerAndLeavesTheTabBarAlone) {
    // The frames must join without a gap: on the phone the picture ends at 64 + 499 = 563, where
    // the banner starts, and the banner ends at 563 + 55 = 618, the top of the tab bar. On the
    // tablet the same sums give 920 and 975.
    const struct {
        const char* app;
        const char* tab;
        const char* device;
        // The leading space in " ImageView" matters: without it the name would also occur within
        // "GIFImageView".
        const char* picture;
        const char* banner;
        double width, tabBarTop;
    } cases[] = {
        {"LAYOUT", "Backdrop", "phone", "GIFImageView (0,64 375x499)", "BannerView (0,563 375x55)", 375, 618},
        {"LAYOUT", "Backdrop", "tablet", "GIFImageView (0,64 768x856)", "BannerView (0,920 768x55)", 768,
         975},
        {"THEMEBACKDROP", "Pier", "phone", " ImageView (0,64 375x499)", "BannerView (0,563 375x55)", 375,
         618},
        {"THEMEBACKDROP", "Pier", "tablet", " ImageView (0,64 768x856)", "BannerView (0,920 768x55)", 768,
         975},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.app) + " " + test.device);
        const auto outcome = run(std::string("tab ") + test.tab +
                                     "\n"
                                     "wait 1\n"
                                     "snapshot backdrop.png\n"
                                     "dump -\n",
                                 {"--device", test.device}, test.app);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        EXPECT_TRUE(hasLineWith(outcome.standardOutput, {test.picture})) << outcome.standardOutput;
        EXPECT_TRUE(hasLineWith(outcome.standardOutput, {test.banner})) << outcome.standardOutput;
        const auto picture = platform::graphics::readImageFile(work / "backdrop.png");
        ASSERT_TRUE(picture) << picture.error().message();
        // The bar is translucent over the black page: its top rows, left of the first button's
        // icon and title, are the same grey as its bottom rows.
        const double scale = picture->pixelWidth() / test.width;
        // Takes `y` in points and samples a column 2 points from the left edge.
        const auto pixelAt = [&](double y) {
            return picture->pixelColor(static_cast<int>(2 * scale), static_cast<int>(y * scale));
        };
        // On the phone this compares the rows at 620 and 624 with the one at 664. A picture
        // reaching under the bar would tint the upper rows and not the lower one; the tolerance of
        // 0.02 is about 5 steps of 255.
        const auto low = pixelAt(test.tabBarTop + 46);
        for (const double y : {test.tabBarTop + 2, test.tabBarTop + 6}) {
            const auto high = pixelAt(y);
            EXPECT_NEAR(high.red, low.red, 0.02) << y;
            EXPECT_NEAR(high.green, low.green, 0.02) << y;
            EXPECT_NEAR(high.blue, low.blue, 0.02) << y;
        }
    }
}

TEST_F(LayoutEndToEndTest, OnAShortPhoneTheDesignMenusTitlesStayClearOfTheirDescriptions) {
    const auto outcome = run("tab Harbour\n"
                             "wait-for Moorings\n"
                             "snapshot menu.png\n",
                             {"--screen", "320x568"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto picture = platform::graphics::readImageFile(work / "menu.png");
    ASSERT_TRUE(picture) << picture.error().message();
    // Titles are drawn in red and descriptions in blue: in every row the lowest red pixel lies
    // above the highest blue one. Rows are 50 points high from 64.
    const double scale = picture->pixelWidth() / 320.0;
    // The three rows start at 64, 114 and 164 points. At a scale of 2, for example, the second
    // covers pixel rows 228 to 327.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // The scan runs from top to bottom, so `lowestTitle` is overwritten by each red pixel and
        // ends as the last one, while `highestDescription` is set once, by the first blue one.
        std::optional<int> lowestTitle, highestDescription;
        const int top = static_cast<int>((64 + 50 * row) * scale);
        for (int y = top; y < top + static_cast<int>(50 * scale); ++y) {
            for (int x = 0; x < picture->pixelWidth(); ++x) {
                const auto pixel = picture->pixelColor(x, y);
                // A colour counts only when it leads both other channels by more than 0.3, which
                // leaves out greys and faint edge pixels.
                if (pixel.red > pixel.blue + 0.3 && pixel.red > pixel.green + 0.3) {
                    lowestTitle = y;
                } else if (pixel.blue > pixel.red + 0.3 && pixel.blue > pixel.green + 0.3 &&
                           !highestDescription) {
                    highestDescription = y;
                }
            }
        }
        // A row in which either colour is missing fails here; the values are read only after this
        // check.
        ASSERT_TRUE(lowestTitle && highestDescription);
        // Strictly less: a title and a description that share even one pixel row count as
        // touching.
        EXPECT_LT(*lowestTitle, *highestDescription);
    }
}

TEST_F(LayoutEndToEndTest, ACardsTextStaysOnTheCardBreakingLongWordsAndShrinkingToHalfBeforeItEnds) {
    // Long enough to overflow even at half size on the dare card. The cards whose halved size is
    // smaller, 12.5 and 11, get an extra tail so that they overflow as well.
    const std::string longDare =
        "Sing the whole of the harbour master's favourite sea shanty, every verse and every "
        "chorus, standing on a chair, while the others clap along and keep time, then bow to "
        "each of them in turn and thank them for listening so kindly to a song this long";
    const struct {
        const char* screen;
        // The script command that brings up the card. Where it is empty, the script just has a
        // blank line between `tab` and `wait`.
        const char* deal;
        std::string text;
        // The size drawn when the text did not fit at the card's own: half of it, then "…".
        std::optional<double> shrunkTo;
    } cases[] = {
        {"Dares", "tap 110 510", "Supercalifragilisticexpialidociousness", std::nullopt},
        {"Dares", "tap 264 510", longDare, 16},
        {"Buttons", "tap DARE", "Supercalifragilisticexpialidociousnessinthewholeharbour", std::nullopt},
        {"Buttons", "tap TRUTH", longDare + ", and then once more", 12.5},
        // The would-you-rather card shows its pair at once.
        {"Rather", "", longDare + ", and then once more", 11},
        {"Rather", "", "Supercalifragilisticexpialidociousnessinthewholeharbour", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        const auto outcome = run(std::string("tab ") + test.screen + "\n" + test.deal +
                                 "\n"
                                 "wait 1\n"
                                 "dump -\n");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        // The dump gives two lines for the text: the label's own, which also tells the rectangle
        // the text was drawn in, and that of the card around it.
        const auto [label, card] = lineShowing(outcome.standardOutput, test.text);
        const auto cardFrame = rectAfter(card, "View ");
        const auto drawn = rectAfter(label, " text ");
        ASSERT_TRUE(cardFrame && drawn) << outcome.standardOutput;
        // The drawn text is compared, not the label's frame, since text can spill out of a label
        // whose frame lies within the card.
        EXPECT_TRUE(cardFrame->contains(*drawn)) << card << "\n" << label;
        if (test.shrunkTo) {
            char ending[48];
            // `%g` drops trailing zeros, so 16 gives " font 16 truncated" and 12.5 gives " font
            // 12.5 truncated".
            std::snprintf(ending, sizeof ending, " font %g truncated", *test.shrunkTo);
            EXPECT_TRUE(label.ends_with(ending)) << label;
        } else {
            EXPECT_EQ(label.find(" font "), std::string::npos) << "a long word keeps its size: " << label;
            EXPECT_EQ(label.find(" truncated"), std::string::npos) << label;
        }
    }
}

} // namespace
} // namespace harrowmere::program
