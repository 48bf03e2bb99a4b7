#include "foundation/VelkNavigationController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationBar.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::makeScreen;

class NoConnectionBannerTest : public fixtures::NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        navigation = showStack(makeScreen("root"));
    }

    // Offline, a screen shown now brings the banner down 0.4 s later.
    void showScreenOffline() {
        setOnline(false);
        navigation->pushViewController(makeScreen("next"), true);
    }

    bool bannerIsUp() const { return navigation->notificationBanner->superview() != nullptr; }

    std::shared_ptr<platform::ui::Button> closeButton() const {
        for (const auto& subview : navigation->notificationBanner->subviews()) {
            if (auto button = std::dynamic_pointer_cast<platform::ui::Button>(subview)) {
                return button;
            }
        }
        return nullptr;
    }

    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(NoConnectionBannerTest, SlidesDownFromBehindTheBarAfterTheDelay) {
    showScreenOffline();
    clock().advance(0.39);
    EXPECT_FALSE(navigation->hasNotificationBanner);
    EXPECT_FALSE(bannerIsUp());

    clock().advance(0.01);
    ASSERT_TRUE(navigation->hasNotificationBanner);
    const auto& bar = navigation->navigationBar();
    const auto& banner = navigation->notificationBanner;
    ASSERT_EQ(banner->superview(), bar->superview());
    const auto& siblings = bar->superview()->subviews();
    const auto barIndex = std::find(siblings.begin(), siblings.end(), bar) - siblings.begin();
    EXPECT_EQ(siblings.at(static_cast<std::size_t>(barIndex) - 1), banner);
    EXPECT_EQ(banner->frame(), (platform::graphics::Rect{0, 64, bar->frame().width(), 44}));
    EXPECT_TRUE(banner->subviews().empty());

    clock().advance(VelkNavigationController::notificationBannerSlideDuration);
    ASSERT_EQ(banner->subviews().size(), 2U);
    const auto label = std::dynamic_pointer_cast<platform::ui::Label>(banner->subviews().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "NO INTERNET CONNECTION");
    EXPECT_EQ(label->frame(), banner->bounds());
    const auto close = closeButton();
    ASSERT_NE(close, nullptr);
    const double side = bar->frame().width() * 0.05;
    EXPECT_EQ(close->frame(),
              (platform::graphics::Rect{bar->frame().width() - 2 * side, 22 - side / 2, side, side}));
    EXPECT_TRUE(close->currentImage().has_value());
}

TEST_F(NoConnectionBannerTest, IsShownOnlyOnceUntilHidden) {
    showScreenOffline();
    settle();
    navigation->pushViewController(makeScreen("third"), true);
    navigation->popViewController(true);
    settle();

    EXPECT_TRUE(navigation->hasNotificationBanner);
    EXPECT_EQ(navigation->notificationBanner->subviews().size(), 2U);
}

TEST_F(NoConnectionBannerTest, GoesAtTheNextScreenShownOnceBackOnline) {
    showScreenOffline();
    settle();
    setOnline(true);
    EXPECT_TRUE(navigation->hasNotificationBanner);

    navigation->popViewController(true);
    EXPECT_FALSE(navigation->hasNotificationBanner);
    EXPECT_EQ(navigation->notificationBanner->frame().origin.y, 0);
    EXPECT_TRUE(bannerIsUp());
    clock().advance(VelkNavigationController::notificationBannerSlideDuration);
    EXPECT_FALSE(bannerIsUp());
}

TEST_F(NoConnectionBannerTest, TheCloseButtonHidesItAtOnce) {
    showScreenOffline();
    settle();
    const auto close = closeButton();
    ASSERT_NE(close, nullptr);

    EXPECT_EQ(platform::ui::TouchInjector(window).tap(*close), close);
    EXPECT_FALSE(navigation->hasNotificationBanner);
    clock().advance(VelkNavigationController::notificationBannerSlideDuration);
    EXPECT_FALSE(bannerIsUp());
}

TEST_F(NoConnectionBannerTest, ShownAgainWhileSlidingUpItStays) {
    showScreenOffline();
    settle();
    navigation->hideInternetNotification();
    clock().advance(0.1);
    navigation->showInternetNotification();
    settle();

    EXPECT_TRUE(navigation->hasNotificationBanner);
    EXPECT_TRUE(bannerIsUp());
}

TEST_F(NoConnectionBannerTest, AScheduledShowingIsNotCancelledByComingBackOnline) {
    showScreenOffline();
    setOnline(true);
    clock().advance(VelkNavigationController::notificationBannerDelay);
    EXPECT_TRUE(navigation->hasNotificationBanner);
}

} // namespace
} // namespace harrowmere
