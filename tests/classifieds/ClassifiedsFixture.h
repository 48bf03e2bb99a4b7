#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkViewController.h"
#include "foundation/VelkWindow.h"
#include "platform/graphics/Image.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::fixtures {

// A key window, ads off, the network online, the classified kinds registered, the device in
// Springfield, Illinois with location allowed, and the classified-ads site on a loopback
// server at "/site/<city>".
class ClassifiedsFixture : public fixtures::SystemFixture {
protected:
    static constexpr platform::kits::Location springfield{39.80, -89.64, 0};

    void SetUp() override;
    void TearDown() override;

    // The site's answer for the city's category "sss".
    void answerPosts(const std::string& city, std::string body);
    // A picture the site serves, and its address.
    std::string servePicture(const std::string& name, platform::graphics::Color colour);
    // The screen the item factory makes for the item, at the root of a navigation controller
    // in the window, settled.
    template <class Screen>
    std::shared_ptr<Screen> open(const std::string& itemType, const std::string& settings) {
        auto screen = std::dynamic_pointer_cast<Screen>(makeScreen(itemType, settings));
        EXPECT_NE(screen, nullptr) << itemType;
        showStack(screen);
        return screen;
    }
    std::shared_ptr<VelkViewController> makeScreen(const std::string& itemType, const std::string& settings);
    void showStack(std::shared_ptr<platform::ui::ViewController> root);
    // What the window shows a person to answer first: its title and its buttons.
    std::vector<std::string> alertActions() const;
    std::string alertTitle() const;
    bool answerAlert(std::string_view action);
    // The address of the post page pushed last, if one is on top.
    std::optional<std::string> openedPage() const;
    std::size_t searchesOf(const std::string& city) const;
    platform::graphics::Image render(const std::string& fileName);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }
    static platform::kits::LocationServices& location() { return platform::kits::LocationServices::shared(); }

    testsupport::LoopbackServer server;
    std::shared_ptr<VelkWindow> window;
    std::shared_ptr<VelkNavigationController> navigation;
};

} // namespace harrowmere::fixtures
