#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/graphics/Image.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::fixtures {

// A key application window, ads on with no ad ever filled, the network online, the media
// kinds registered, a loopback server serving the demo's pictures (and what a test scripts), and
// the screen under test made from JSON ("{{server}}" in it stands for the server's address).
class MediaFixture : public fixtures::SystemFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controller the item factory makes for the screen item, shown as the root of a
    // navigation controller in the window and settled.
    template <class Screen> std::shared_ptr<Screen> open(std::string screenJson) {
        auto screen = std::dynamic_pointer_cast<Screen>(openScreen(std::move(screenJson)));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    std::string withServer(std::string text) const;
    // The alert controller or alert view up now: its title, and its buttons' titles.
    std::string alertTitle() const;
    std::optional<std::string> alertMessage() const;
    bool answerAlert(std::string_view button);
    int interstitialRequests() const;
    platform::graphics::Image render(const std::string& fileName);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }

    testsupport::LoopbackServer server{std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                       "resources/demo/images"};
    std::shared_ptr<VelkWindow> window;
    std::shared_ptr<VelkNavigationController> navigation;

private:
    std::shared_ptr<VelkViewController> openScreen(std::string screenJson);
};

} // namespace harrowmere::fixtures
