#include "foundation/VelkWindow.h"

#include "foundation/VelkNavigationController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::makeScreen;
using platform::graphics::Color;
using platform::graphics::colors::blue;
using platform::graphics::colors::red;

// The colour of the back button's image on the left stroke of its ring.
Color strokeColour(const std::optional<platform::graphics::Image>& image) {
    return image ? image->pixelColor(5, 38) : platform::graphics::colors::clear;
}

class VelkWindowTest : public fixtures::NavigationFixture {};

TEST_F(VelkWindowTest, StartsWithAHiddenIndicatorAndALightGreyPressedButton) {
    EXPECT_EQ(window->recordingView->alpha(), 0);
    EXPECT_EQ(window->backButton->frame(), (platform::graphics::Rect{10, 20, 38, 38}));
    EXPECT_FALSE(window->backButtonVisible);
    const Color pressed = strokeColour(window->backButton->image(platform::ui::controlState::Highlighted));
    EXPECT_NEAR(pressed.red, 2.0 / 3, 0.01);
    EXPECT_NEAR(pressed.blue, 2.0 / 3, 0.01);
}

TEST_F(VelkWindowTest, ShowingTwiceKeepsTheFirstColourAndFadesInOnce) {
    showStack(makeScreen("root"));
    window->showBackButtonWithColor(red);
    EXPECT_EQ(window->backButton->alpha(), 1);
    clock().advance(0.25);

    window->showBackButtonWithColor(blue);
    EXPECT_EQ(window->backButton->alpha(), 1);
    EXPECT_EQ(strokeColour(window->backButton->currentImage()).red, 1);
    EXPECT_EQ(std::ranges::count(window->rootViewController()->view()->subviews(), window->backButton), 1);
}

TEST_F(VelkWindowTest, HidingFadesOutThenRemovesAndHidingAgainDoesNothing) {
    showStack(makeScreen("root"));
    window->dontShowBackButton();
    EXPECT_EQ(window->backButton->superview(), nullptr);

    window->showBackButtonWithColor(red);
    settle();
    window->dontShowBackButton();
    EXPECT_FALSE(window->backButtonVisible);
    EXPECT_EQ(window->backButton->alpha(), 0);
    EXPECT_NE(window->backButton->superview(), nullptr);
    clock().advance(VelkWindow::backButtonFadeDuration);
    EXPECT_EQ(window->backButton->superview(), nullptr);
}

TEST_F(VelkWindowTest, ShownAgainWhileFadingOutItStays) {
    showStack(makeScreen("root"));
    window->showBackButtonWithColor(red);
    settle();
    window->dontShowBackButton();
    clock().advance(0.2);
    window->showBackButtonWithColor(blue);
    settle();

    EXPECT_TRUE(window->backButtonVisible);
    EXPECT_NE(window->backButton->superview(), nullptr);
    EXPECT_EQ(strokeColour(window->backButton->currentImage()).blue, 1);
}

TEST_F(VelkWindowTest, ANewRootInterfaceTakesTheButtonAwayAndClearsItsFlag) {
    showStack(makeScreen("old root"));
    window->showBackButtonWithColor(red);
    settle();

    const auto navigation = showStack(makeScreen("new root"));
    EXPECT_FALSE(window->backButtonVisible);
    window->showBackButtonWithColor(blue);
    EXPECT_EQ(window->backButton->superview(), navigation->view());
}

TEST_F(VelkWindowTest, GoingBackPopsOnlyAStackOfMoreThanOneScreen) {
    const auto navigation = showStack(makeScreen("root"));
    window->goToPreviousViewController();
    EXPECT_EQ(navigation->viewControllers().size(), 1U);

    navigation->pushViewController(makeScreen("next"), true);
    settle();
    window->goToPreviousViewController();
    EXPECT_EQ(navigation->viewControllers().size(), 1U);

    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    window->goToPreviousViewController();
}

TEST_F(VelkWindowTest, TheRecordingIndicatorBlinksAtTheBottomLeftUntilRemoved) {
    window->displayRecordingBlinker();
    const auto& indicator = window->recordingView;
    EXPECT_EQ(indicator->superview(), window);
    EXPECT_EQ(indicator->frame(), (platform::graphics::Rect{10, window->bounds().height() - 35, 30, 30}));
    EXPECT_EQ(indicator->alpha(), 0.5);
    ASSERT_TRUE(indicator->image().has_value());
    EXPECT_EQ(indicator->image()->pixelColor(30, 30), red);
    EXPECT_EQ(indicator->image()->pixelColor(1, 1).alpha, 0);

    clock().advance(60);
    EXPECT_TRUE(platform::ui::AnimationTracker::shared().hasAnimations(indicator->layer()));
    window->displayRecordingBlinker();
    EXPECT_EQ(std::ranges::count(window->subviews(), indicator), 1);

    window->removeRecordingBlinker();
    EXPECT_EQ(indicator->superview(), nullptr);
    EXPECT_FALSE(platform::ui::AnimationTracker::shared().hasAnimations(indicator->layer()));
    EXPECT_EQ(indicator->alpha(), 0);
}

} // namespace
} // namespace harrowmere
