#pragma once

#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/graphics/Image.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <memory>
#include <string>
#include <string_view>

namespace harrowmere::fixtures {

// The screen that free-form buttons and actions open in tests.
class OpenedScreen : public VelkViewController {};

// A key window on a phone of 375 x 667 points (a tablet of 768 x 1024 with `tablet`), ads off,
// the network online, the free-form kinds registered, and a loopback server serving the
// graphics fixtures ("/rgba-4x3.png", "/animated-5-frames.gif").
class BuilderFixture : public testsupport::FreshHomeTest {
public:
    // Tests that hold the fixture as a member wait and settle through it.
    using FreshHomeTest::settle;
    using FreshHomeTest::waitFor;
    platform::graphics::Image render(const std::string& fileName);
    // The model's screens, from a JSON array of screen objects; "$SERVER" stands for the
    // server's base URL.
    void setScreens(std::string screensJson);
    // The screen of that id on a navigation stack at the window's root, laid out and shown.
    std::shared_ptr<VelkUltimateScreenCreator> showScreen(std::string_view itemId);

protected:
    void SetUp() override;
    void TearDown() override;
    // Call before SetUp's work reads the device: in a test's own SetUp, first.
    static void useTablet();

    // The model's global variables, from a JSON object.
    void setGlobalVariables(std::string_view variablesJson);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }
    std::string url(std::string_view path) const { return server->url(path); }

    std::unique_ptr<testsupport::LoopbackServer> server;
    std::shared_ptr<VelkWindow> window;
    std::shared_ptr<VelkNavigationController> navigation;
};

class TabletBuilderFixture : public BuilderFixture {
protected:
    void SetUp() override {
        useTablet();
        BuilderFixture::SetUp();
    }
};

// JSON written the way the first key set's elements text escapes it: quotes as "##", braces
// as "&&" and "%%".
std::string legacyElementsText(std::string_view json);

// The first element of the screen with that name, as the action engine finds it.
std::shared_ptr<platform::ui::View> elementNamed(const VelkUltimateScreenCreator& screen,
                                                 std::string_view name);

} // namespace harrowmere::fixtures
