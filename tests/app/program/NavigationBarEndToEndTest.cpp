#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Window.h"
#include "tests/app/program/DumpLines.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using platform::graphics::Rect;

// The snapshots' pixels per point.
constexpr double scale = 2;

struct Extremes {
    double brightest = 0;
    double darkest = 1;
};

// How near white the lightest pixel, and how near black the darkest, in an area of points.
Extremes extremesIn(const platform::graphics::Image& picture, const Rect& area) {
    Extremes found;
    for (int y = static_cast<int>(area.minY() * scale); y < area.maxY() * scale; ++y) {
        for (int x = static_cast<int>(area.minX() * scale); x < area.maxX() * scale; ++x) {
            const auto colour = picture.pixelColor(x, y);
            found.brightest = std::max(found.brightest, std::min({colour.red, colour.green, colour.blue}));
            found.darkest = std::min(found.darkest, std::max({colour.red, colour.green, colour.blue}));
        }
    }
    return found;
}

// The navigation bar of a themed app as a person sees it: a theme that colours the bar dark and
// leaves its buttons' and its title's colour alone, a screen whose own bar is light and a dark
// screen without the bar.
class NavigationBarEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        const auto site = work / "site";
        fs::create_directories(site / "apps");
        std::ofstream(site / "apps/DARKBAR.json") << R"({"Ostra_appConfig": {"Ostra_items": [{
            "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#FFFFFF", "navBarBackgroundColor": "#1B2A4A"}],
            "Ostra_tabs": [],
            "Ostra_screens": [
                {"itemId": "menu", "itemType": "VelkA_design_menu", "itemNickname": "Harbour",
                 "navBarTitleText": "Harbour",
                 "childItems": [{"titleText": "Tide table", "loadScreenWithItemId": "tides"},
                                {"titleText": "Lighthouses", "loadScreenWithItemId": "lights"},
                                {"titleText": "Night deck", "loadScreenWithItemId": "deck"}]},
                {"itemId": "tides", "itemType": "OstraViewController", "itemNickname": "Tides"},
                {"itemId": "lights", "itemType": "OstraViewController", "itemNickname": "Lights",
                 "navBarTitleText": "Lights", "navBarBackgroundColor": "#F2E8CF"},
                {"itemId": "deck", "itemType": "OstraViewController", "itemNickname": "Deck",
                 "hideNavBar": "true", "backgroundColor": "#0E1A24"}]}]}})";
        service = serve::ConfigurationService::start(site);
        ASSERT_NE(service, nullptr);
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(NavigationBarEndToEndTest, TheBackButtonStandsOutOnADarkBar) {
    const auto outcome = fixtures::runScript(service->dataURL("DARKBAR"), work,
                                             "wait-for Tide table\n"
                                             "tap Tide table\n"
                                             "wait-for Tides\n"
                                             "wait 1\n"
                                             "snapshot bar.png\n"
                                             "dump -\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    ASSERT_TRUE(fixtures::hasLineWith(outcome.standardOutput, {"BarButtonItemView (8,20 ", "\"Harbour\""}))
        << outcome.standardOutput;
    const auto picture = platform::graphics::readImageFile(work / "bar.png");
    ASSERT_TRUE(picture);
    // The back button's chevron and title, 375 by 667 points: its brightest pixel.
    EXPECT_GT(extremesIn(*picture, {8, 20, 52, 44}).brightest, 0.9);
}

// Without colours of their own the title and the status bar are white on the theme's dark bar and
// black on the screen's light one, on a phone and on a tablet; with the bar hidden the status bar
// reads on the screen's own dark background.
TEST_F(NavigationBarEndToEndTest, TheTitleAndTheStatusBarReadOnWhatLiesUnderThem) {
    const struct {
        const char* device;
        const char* script;
        const char* title;
        bool whiteInk;
    } cases[] = {
        {"phone", "wait-for Tide table\n", "Harbour", true},
        {"tablet", "wait-for Tide table\n", "Harbour", true},
        {"phone", "wait-for Lighthouses\ntap Lighthouses\nwait-for Lights\nwait 1\n", "Lights", false},
        {"tablet", "wait-for Night deck\ntap Night deck\nwait 1\n", nullptr, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.device) + " " + test.script);
        const auto outcome = fixtures::runScript(service->dataURL("DARKBAR"), work,
                                                 std::string(test.script) + "snapshot bar.png\ndump -\n",
                                                 {"--device", test.device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        const auto picture = platform::graphics::readImageFile(work / "bar.png");
        ASSERT_TRUE(picture);
        // The ink is what stands out most from the ground: the lightest pixel on a dark ground,
        // the darkest on a light one.
        const auto expectInk = [&](const Rect& area, const char* what) {
            const auto [brightest, darkest] = extremesIn(*picture, area);
            if (test.whiteInk) {
                EXPECT_GT(brightest, 0.9) << what;
            } else {
                EXPECT_LT(darkest, 0.1) << what;
            }
        };
        expectInk({0, 0, picture->pixelWidth() / scale, platform::ui::Window::statusBarHeight}, "status bar");
        if (test.title != nullptr) {
            const auto drawn =
                fixtures::rectAfter(fixtures::lineShowing(outcome.standardOutput, test.title).line, " text ");
            ASSERT_TRUE(drawn) << outcome.standardOutput;
            expectInk(*drawn, "title");
        }
    }
}

} // namespace
} // namespace harrowmere::program
