/*
 * Opens a desktop window over a view tree with one button, using SDL's dummy video driver so that
 * no display is needed. The tests change the tree or queue SDL events and then move the fixture's
 * clock with tick(); nothing is expected to happen before that. The effect is read from the number
 * of frames presented, the window's pixel size, the button's count of rings or the session's quit
 * flag. The opening size is checked directly, without a tick.
 */
#include "app/program/DesktopWindow.h"

#include "app/program/ProgramSession.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "tests/support/system/SystemFixture.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace harrowmere::program {
namespace {

using platform::graphics::Rect;

class DesktopWindowTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        window->makeKeyAndVisible();
        button->setTitle("Ring", platform::ui::controlState::Normal);
        button->addAction(platform::ui::controlEvent::TouchUpInside,
                          [this](platform::ui::Control&) { ++rings; });
        window->addSubview(button);
        // Opened last: the video driver must be in the environment before SDL starts its video,
        // and the button is then part of the first frame.
        auto opened = DesktopWindow::open(session);
        ASSERT_TRUE(opened) << opened.error().message();
        desktop = std::move(opened).value();
    }

    // One and a half intervals, so that a frame is certainly due after each tick.
    void tick() { clock().advance(DesktopWindow::frameInterval * 1.5); }

    // A mouse event at a point of the screen, in the window's pixels: the frame fills the window
    // with its aspect kept.
    void pushButtonEvent(Uint32 type, double xPoints, double yPoints) const {
        const auto size = desktop->size();
        // The smaller ratio is the one at which the whole frame fits. In a window of 750x1334 both
        // ratios are 2, and the point (150,322) becomes the pixel (300,644).
        const double scale = std::min(size.width / 375.0, size.height / 667.0);
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Sint32>(xPoints * scale);
        event.button.y = static_cast<Sint32>(yPoints * scale);
        // SDL copies the event into its queue, where it waits for the next tick.
        SDL_PushEvent(&event);
    }

    // Members are built in this order and destroyed in reverse: the session needs the window, and
    // the desktop window, opened on the session, goes before both.
    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<platform::ui::Button> button =
        std::make_shared<platform::ui::Button>(Rect{100, 300, 100, 44});
    ProgramSession session{window};
    std::unique_ptr<DesktopWindow> desktop;
    int rings = 0;
};

TEST_F(DesktopWindowTest, ShowsAFrameWhenTheTreeChangesAndOnlyThen) {
    tick();
    EXPECT_EQ(desktop->framesPresented(), 1);
    tick();
    EXPECT_EQ(desktop->framesPresented(), 1);
    auto label = std::make_shared<platform::ui::Label>(Rect{10, 40, 100, 20});
    label->setText("Tide");
    window->addSubview(label);
    tick();
    EXPECT_EQ(desktop->framesPresented(), 2);

    // Each change to what is drawn, text, colour, layer or tree, shows one new frame.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text", [&] { label->setText("Ebb"); }},
        {"text colour", [&] { label->setTextColor(platform::graphics::colors::white); }},
        {"title", [&] { button->setTitle("Bell", platform::ui::controlState::Normal); }},
        {"corner", [&] { button->layer().setCornerRadius(6); }},
        {"alpha", [&] { button->setAlpha(0.5); }},
        {"removal", [&] { label->removeFromSuperview(); }},
    };
    // The first tick shows the change and the second proves that no further frame follows. The
    // removal comes last because the changes to the label need it in the tree.
    for (const auto& [name, change] : changes) {
        const int before = desktop->framesPresented();
        change();
        tick();
        tick();
        EXPECT_EQ(desktop->framesPresented(), before + 1) << name;
    }
}

// The button covers x 100 to 200 and y 300 to 344, so (150,322) is its centre and (150,270) lies
// 30 points above it.
TEST_F(DesktopWindowTest, AClickIsATapAtThatPointInPoints) {
    pushButtonEvent(SDL_MOUSEBUTTONDOWN, 150, 322);
    pushButtonEvent(SDL_MOUSEBUTTONUP, 150, 322);
    tick();
    EXPECT_EQ(rings, 1);
    // Outside the button, at pixels that would be inside it were points and pixels the same.
    pushButtonEvent(SDL_MOUSEBUTTONDOWN, 150, 270);
    pushButtonEvent(SDL_MOUSEBUTTONUP, 150, 270);
    tick();
    EXPECT_EQ(rings, 1);
}

TEST_F(DesktopWindowTest, TheWindowOpensAtTheLargestSizeWithTheScreensAspectThatFits) {
    using platform::desktop::PixelSize;
    // The side that runs out first sets the size, and fractions are dropped: 750x1334 in a height
    // of 1024 gives 1024 * 750 / 1334 = 575.7, so 575. A larger area does not enlarge the screen,
    // no area leaves it as it is, and an area without room still gives 1x1.
    const struct {
        PixelSize screen;
        std::optional<PixelSize> area;
        PixelSize opened;
    } cases[] = {
        {{750, 1334}, PixelSize{1280, 1024}, {575, 1024}},  {{750, 1334}, PixelSize{1920, 1080}, {607, 1080}},
        {{1536, 2048}, PixelSize{1280, 1024}, {768, 1024}}, {{750, 1334}, PixelSize{3840, 2160}, {750, 1334}},
        {{750, 1334}, std::nullopt, {750, 1334}},           {{750, 1334}, PixelSize{0, -30}, {1, 1}},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(DesktopWindow::openingSize(example.screen, example.area), example.opened)
            << example.screen.width << "x" << example.screen.height;
    }
}

TEST_F(DesktopWindowTest, AnInterfaceThatTurnsTurnsTheWindowAndTurningBackRestoresIt) {
    tick();
    const auto upright = desktop->size();
    window->setFrame({0, 0, 667, 375});
    tick();
    EXPECT_EQ(desktop->size(), (platform::desktop::PixelSize{upright.height, upright.width}));
    window->setFrame({0, 0, 375, 667});
    tick();
    // Equal to the pixel, so rounding may not shrink the window with each turn.
    EXPECT_EQ(desktop->size(), upright);
}

TEST_F(DesktopWindowTest, ClosingTheWindowEndsTheRun) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    tick();
    // Closing only asks the session to quit; the request shows once the tick has handled the
    // queued event.
    EXPECT_TRUE(session.quitRequested());
}

} // namespace
} // namespace harrowmere::program
