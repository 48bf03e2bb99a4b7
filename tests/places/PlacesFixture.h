#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/graphics/Image.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <memory>
#include <string>
#include <string_view>

namespace harrowmere::fixtures {

// A plain screen class for the screens that places open.
class OpenedPlaceScreen : public VelkViewController {};

// A key application window, ads off, the network online, the place kinds registered, the
// device at `device` with location allowed, a loopback server, and a model whose screens a
// test gives as JSON ("{{server}}" in it stands for the server's address).
class PlacesFixture : public fixtures::SystemFixture {
protected:
    static constexpr platform::kits::Location device{40, -74, 0};

    void SetUp() override;
    void TearDown() override;

    void setScreens(std::string screensJson);
    // The controller the item factory makes for the model's screen of that id, shown as the
    // root of a navigation controller in the window and settled.
    template <class Screen> std::shared_ptr<Screen> show(std::string_view itemId) {
        auto screen = std::dynamic_pointer_cast<Screen>(makeScreen(itemId));
        EXPECT_NE(screen, nullptr);
        showStack(screen);
        return screen;
    }
    std::shared_ptr<VelkViewController> makeScreen(std::string_view itemId);
    void showStack(std::shared_ptr<platform::ui::ViewController> root);
    // Lets background work and what it posts back run, without advancing the clock.
    void drain();
    // The alert up now: its title and button titles; empty without one.
    std::string alertTitle() const;
    std::vector<std::string> alertButtons() const;
    bool answerAlert(std::string_view button);
    platform::graphics::Image render(const std::string& fileName);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }
    static platform::kits::LocationServices& location() { return platform::kits::LocationServices::shared(); }

    testsupport::LoopbackServer server;
    std::shared_ptr<VelkWindow> window;
    std::shared_ptr<VelkNavigationController> navigation;
};

} // namespace harrowmere::fixtures
