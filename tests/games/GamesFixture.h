#pragma once

#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/graphics/Image.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace harrowmere::fixtures {

// Equal to within rounding: frames computed from fractions of the screen.
inline bool nearlyEqual(const platform::graphics::Rect& a, const platform::graphics::Rect& b) {
    const auto near = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return near(a.minX(), b.minX()) && near(a.minY(), b.minY()) && near(a.width(), b.width()) &&
           near(a.height(), b.height());
}

// A key window, ads on with no ad ever filled, the network online and the games registered.
class GamesFixture : public testsupport::FreshHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controller the item factory makes for a screen item given as one JSON object, shown
    // as the root of a navigation controller in the window and laid out.
    template <class Screen> std::shared_ptr<Screen> open(std::string_view screenJson) {
        auto screen = std::dynamic_pointer_cast<Screen>(openScreen(screenJson));
        EXPECT_NE(screen, nullptr) << screenJson;
        return screen;
    }
    platform::graphics::Image render(const std::string& fileName);
    platform::ui::TouchInjector touches() const { return platform::ui::TouchInjector(window); }

    std::shared_ptr<VelkWindow> window;

private:
    std::shared_ptr<VelkViewController> openScreen(std::string_view screenJson);
};

} // namespace harrowmere::fixtures
