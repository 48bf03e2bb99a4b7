/*
 * Exercises the offerwall screen with the network forced online or offline, by pushing it above a
 * home screen in a navigation stack and then reading its views, the current alert and the stack. A
 * helper builds the three-screen model, keeps the stack for later checks and returns the wall. The
 * offline tests tap the alert's first button and settle before they read the outcome.
 */
#include "menus/VelkTapJoyViewController.h"

#include "platform/core/Settings.h"
#include "platform/kits/BannerView.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "tests/menus/MenusFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

class OfferwallTest : public MenusFixture {
protected:
    std::shared_ptr<VelkTapJoyViewController> push(bool online, std::string_view unlock) {
        // Set before the wall is made and pushed, so that a check during loading already sees the
        // chosen network state.
        platform::Settings::shared().override(platform::net::Reachability::overrideSetting,
                                              online ? "online" : "offline");
        // The unlock text is spliced in right after the type's closing quote, so it must be empty
        // or begin with a comma.
        setScreens(std::string(R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
            {"itemId":"wall","itemType":"Quor_tapJoyScreen")") +
                   std::string(unlock) + R"(},
            {"itemId":"next","itemType":"OpenedScreen","itemNickname":"Next"}])");
        navigation = showStack(makeScreen("home"));
        auto wall = std::dynamic_pointer_cast<VelkTapJoyViewController>(makeScreen("wall"));
        EXPECT_NE(wall, nullptr);
        navigation->pushViewController(wall, false);
        settle();
        return wall;
    }
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(OfferwallTest, OnlineOnlyASpinnerWithoutAds) {
    // Ads are on for the whole application here, so the missing banner comes from the screen
    // itself and not from the setting.
    AdSettings::shared().adsOn = true;
    const auto wall = push(true, R"(,"unLockScreenItemId":"next")");
    EXPECT_FALSE(wall->pluginHasAdsEnabled());
    EXPECT_EQ(wall->activityIndicator()->superview(), wall->view());
    EXPECT_TRUE(wall->activityIndicator()->isAnimating());
    EXPECT_EQ(ui::AlertView::current(), nullptr);
    EXPECT_EQ(wall->bannerView()->superview(), nullptr);
}

TEST_F(OfferwallTest, OfflineOkGivesItsPlaceToTheUnlockScreen) {
    push(false, R"(,"unLockScreenItemId":"next")");
    const auto alert = ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), "No Internet Connection Detected");
    alert->tapButton(0);
    settle();
    // Two controllers prove that the wall was replaced: a plain push would leave three, with the
    // wall between Home and Next.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[0]->title(), "Home");
    EXPECT_EQ(navigation->viewControllers()[1]->title(), "Next");
}

TEST_F(OfferwallTest, OfflineWithoutUnlockScreenSaysSoAndStays) {
    const auto wall = push(false, "");
    // Answers the connection alert; the one read after settling is a second alert that this tap
    // brings up.
    ui::AlertView::current()->tapButton(0);
    settle();
    const auto alert = ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "No Unlock Screen Found!");
    EXPECT_EQ(navigation->topViewController(), wall);
}

} // namespace
} // namespace harrowmere::fixtures
