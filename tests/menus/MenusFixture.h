#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/JsonAccess.h"
#include "platform/graphics/Image.h"
#include "platform/ui/events/TouchInjector.h"
#include "runtime/VelkScreen.h"
#include "tests/support/system/SystemFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::fixtures {

// A plain screen class for the screens that menus open.
class OpenedScreen : public VelkViewController {};

// A PNG of one colour, as a server would send it.
std::string solidPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Counts the ends of a screen's full-screen ad attempts.
class AdAttemptCounter final : public VelkViewControllerDelegate {
public:
    void triedToDisplayInterstitialWithSuccess(bool /*success*/) override { ++attempts; }
    int attempts = 0;
};

bool nearColor(const platform::graphics::Color& seen, const platform::graphics::Color& expected);

// The titles of the navigation stack's controllers, root first.
std::vector<std::string> stackTitles(const platform::ui::NavigationController& navigation);

// A screen item from one JSON object, not added to any model.
std::shared_ptr<VelkScreen> screenFromJson(std::string_view json);

// A key application window, ads off, the network online, the menu kinds registered, and a
// model whose screens a test gives as JSON.
class MenusFixture : public fixtures::SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The configuration's screens (a JSON array of screen objects) become the model's.
    void setScreens(std::string_view screensJson);
    // The controller the item factory makes for the model's screen of that id.
    std::shared_ptr<VelkViewController> makeScreen(std::string_view itemId);
    // A navigation controller on that root screen, as the window's root, settled.
    std::shared_ptr<VelkNavigationController> showStack(std::shared_ptr<platform::ui::ViewController> root);
    // The window at one pixel per point, also written as a PNG beside the test run for a look.
    platform::graphics::Image render(const std::string& fileName);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }

    std::shared_ptr<VelkWindow> window;
};

} // namespace harrowmere::fixtures
