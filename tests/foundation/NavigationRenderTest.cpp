#include "foundation/VelkNavigationController.h"
#include "platform/ui/views/TabBarItem.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"
#include "tests/support/WindowPicture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::makeScreen;
using platform::graphics::Color;

const Color homeBlue{0x20 / 255.0, 0x40 / 255.0, 0xA0 / 255.0, 1};
const Color detailOrange{0xE0 / 255.0, 0x40 / 255.0, 0x20 / 255.0, 1};

bool near(const Color& seen, const Color& expected) {
    return std::abs(seen.red - expected.red) < 0.02 && std::abs(seen.green - expected.green) < 0.02 &&
           std::abs(seen.blue - expected.blue) < 0.02 && std::abs(seen.alpha - expected.alpha) < 0.02;
}

class NavigationRenderTest : public fixtures::NavigationFixture {
protected:
    platform::graphics::Image render(const std::string& fileName) {
        return testsupport::pictureOf(*window, fileName);
    }
};

TEST_F(NavigationRenderTest, ATabbedRootWithAPushedBarlessScreenAndItsBackButton) {
    const auto tabs = showTabs({makeScreen("home", {{"backgroundColor", "#2040A0"}}),
                                makeScreen("other", {{"backgroundColor", "#20A040"}})});
    const auto& homeTab = tabs[0];
    homeTab->tabBarItem()->setTitle("Home");
    tabs[1]->tabBarItem()->setTitle("Other");

    const auto root = render("navigation-tabbed-root.png");
    EXPECT_TRUE(near(root.pixelColor(187, 300), homeBlue));
    // The navigation bar over the content and the tab bar under it.
    EXPECT_FALSE(near(root.pixelColor(187, 42), homeBlue));
    EXPECT_FALSE(near(root.pixelColor(187, 667 - 25), homeBlue));

    homeTab->pushViewController(makeScreen("detail", {{"backgroundColor", "#E04020"},
                                                      {"hideNavBar", "true"},
                                                      {"showsBackButton", "true"},
                                                      {"navBarBackButtonColor", "#FFFFFF"}}),
                                true);
    settle();
    const auto pushed = render("navigation-pushed-screen.png");
    EXPECT_TRUE(near(pushed.pixelColor(187, 300), detailOrange));
    // No bar: the screen reaches up to the status bar.
    EXPECT_TRUE(near(pushed.pixelColor(187, 42), detailOrange));
    // The white ring of the floating back button at (10, 20), 38 points wide.
    EXPECT_TRUE(near(pushed.pixelColor(12, 39), platform::graphics::colors::white));
    EXPECT_TRUE(near(pushed.pixelColor(29, 39), detailOrange)) << "inside the ring, between ring and chevron";
    EXPECT_FALSE(near(pushed.pixelColor(187, 667 - 25), detailOrange));
}

TEST_F(NavigationRenderTest, TheNoConnectionBannerBelowTheBar) {
    const auto navigation = showStack(makeScreen("home", {{"backgroundColor", "#2040A0"}}));
    setOnline(false);
    navigation->pushViewController(makeScreen("next", {{"backgroundColor", "#2040A0"}}), true);
    settle();

    const auto shown = render("navigation-no-connection-banner.png");
    EXPECT_TRUE(near(shown.pixelColor(187, 300), homeBlue));
    // Grey at 0.7 over the blue screen, from the bar's bottom edge for one bar height.
    const Color banner = shown.pixelColor(20, 70);
    EXPECT_NEAR(banner.red, 0.7 * 0.5 + 0.3 * homeBlue.red, 0.02);
    EXPECT_NEAR(banner.blue, 0.7 * 0.5 + 0.3 * homeBlue.blue, 0.02);
    EXPECT_TRUE(near(shown.pixelColor(20, 112), homeBlue));
    // The centre of the close button's white cross, brighter than the banner around it.
    EXPECT_GT(shown.pixelColor(346, 86).red, banner.red + 0.2);
}

} // namespace
} // namespace harrowmere
