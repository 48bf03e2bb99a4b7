#include "platform/graphics/ImageCodec.h"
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
// leaves its buttons' colour alone.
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
                 "childItems": [{"titleText": "Tide table", "loadScreenWithItemId": "tides"}]},
                {"itemId": "tides", "itemType": "OstraViewController", "itemNickname": "Tides"}]}]}})";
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

} // namespace
} // namespace harrowmere::program
