#include "platform/graphics/ImageCodec.h"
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

// The navigation bar of a themed app as a person sees it: a theme that colours the bar dark and
// leaves its buttons' and its title's colour alone, and a screen whose own bar is light.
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
                                {"titleText": "Lighthouses", "loadScreenWithItemId": "lights"}]},
                {"itemId": "tides", "itemType": "OstraViewController", "itemNickname": "Tides"},
                {"itemId": "lights", "itemType": "OstraViewController", "itemNickname": "Lights",
                 "navBarTitleText": "Lights", "navBarBackgroundColor": "#F2E8CF"}]}]}})";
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
    // The back button's chevron and title, 375 by 667 points at scale 2: its brightest pixel.
    double brightest = 0;
    for (int y = 40; y < 128; ++y) {
        for (int x = 16; x < 120; ++x) {
            const auto colour = picture->pixelColor(x, y);
            brightest = std::max(brightest, std::min({colour.red, colour.green, colour.blue}));
        }
    }
    EXPECT_GT(brightest, 0.9);
}

// Without a title colour of its own the title is white on the theme's dark bar and black on the
// screen's light one, on a phone and on a tablet.
TEST_F(NavigationBarEndToEndTest, TheTitleReadsOnADarkBarAndOnALightOne) {
    const struct {
        const char* device;
        const char* script;
        const char* title;
        bool whiteTitle;
    } cases[] = {
        {"phone", "wait-for Tide table\n", "Harbour", true},
        {"tablet", "wait-for Tide table\n", "Harbour", true},
        {"phone", "wait-for Lighthouses\ntap Lighthouses\nwait-for Lights\nwait 1\n", "Lights", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.device) + " " + test.title);
        const auto outcome = fixtures::runScript(service->dataURL("DARKBAR"), work,
                                                 std::string(test.script) + "snapshot title.png\ndump -\n",
                                                 {"--device", test.device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        const auto drawn =
            fixtures::rectAfter(fixtures::lineShowing(outcome.standardOutput, test.title).line, " text ");
        ASSERT_TRUE(drawn) << outcome.standardOutput;
        const auto picture = platform::graphics::readImageFile(work / "title.png");
        ASSERT_TRUE(picture);
        // The title's letters are the pixels of its drawn text that stand out most from the bar.
        const double scale = 2;
        double brightest = 0;
        double darkest = 1;
        for (int y = static_cast<int>(drawn->minY() * scale); y < drawn->maxY() * scale; ++y) {
            for (int x = static_cast<int>(drawn->minX() * scale); x < drawn->maxX() * scale; ++x) {
                const auto colour = picture->pixelColor(x, y);
                brightest = std::max(brightest, std::min({colour.red, colour.green, colour.blue}));
                darkest = std::min(darkest, std::max({colour.red, colour.green, colour.blue}));
            }
        }
        if (test.whiteTitle) {
            EXPECT_GT(brightest, 0.9);
        } else {
            EXPECT_LT(darkest, 0.1);
        }
    }
}

} // namespace
} // namespace harrowmere::program
