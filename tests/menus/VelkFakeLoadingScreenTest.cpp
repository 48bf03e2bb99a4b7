/*
 * Follows a loading screen that plays a GIF from the bundle and then gives its place on the stack
 * to the next screen. The GIF is prepared on a background queue, so the tests push the screen,
 * wait for that queue to be idle and then let the run loop play for a measured time. When the GIF
 * or the next screen can't be found, an alert appears, and its button decides how the stack goes
 * on. The navigation and tab bars are hidden while the screen shows and must be back afterwards.
 */
#include "menus/VelkFakeLoadingScreen.h"

#include "foundation/VelkTabBarController.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/views/TabBar.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkTab.h"
#include "tests/menus/MenusFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

class FakeLoadingTest : public MenusFixture {
protected:
    // The keys are pasted between two commas' worth of JSON, so they must be at least one complete
    // pair and have no comma at the end.
    std::shared_ptr<VelkFakeLoadingScreen> push(std::string_view loadingKeys) {
        setScreens(std::string(R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
            {"itemId":"load","itemType":"Quor_fakeLoadingScreen",)") +
                   std::string(loadingKeys) + R"(},
            {"itemId":"next","itemType":"OpenedScreen","itemNickname":"Next"}])");
        navigation = showStack(makeScreen("home"));
        auto loading = std::dynamic_pointer_cast<VelkFakeLoadingScreen>(makeScreen("load"));
        EXPECT_NE(loading, nullptr);
        navigation->pushViewController(loading, false);
        settle(0.1);
        // Background work has to finish before the run loop can take up its result. The short
        // settle after it does that without using up much of the GIF's playing time.
        platform::BackgroundQueue::global().waitUntilIdle();
        settle(0.01);
        return loading;
    }
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(FakeLoadingTest, TheBundleGifPlaysItsLoopsThenTheUnlockScreenTakesItsPlace) {
    const auto loading = push(R"("loadingScreenImageNameIphone":"fakeLoading.gif","loopCount":"3",
                                 "imageViewScale":"aspectFit","unLockScreenItemId":"next")");
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(loading->loadingView()->contentMode(), ui::ContentMode::scaleAspectFit);
    ASSERT_TRUE(loading->loadingView()->isAnimatingGif());
    EXPECT_EQ(loading->loadingView()->gifLoopCount(), 3);
    EXPECT_EQ(loading->activityIndicator()->superview(), nullptr);

    // One loop lasts 0.64 seconds and three last 1.92. After 2.5 loops, 1.6 seconds, the GIF is
    // still playing; one more loop makes 2.24 and is past the end.
    const double loop = 8 * 0.08;
    settle(loop * 2.5);
    // The loading screen has no nickname, so its title in the stack is empty.
    EXPECT_EQ(stackTitles(*navigation), (std::vector<std::string>{"Home", ""})) << "still playing";
    settle(loop);
    settle();
    EXPECT_EQ(stackTitles(*navigation), (std::vector<std::string>{"Home", "Next"}));
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    // Another GIF's end pushes nothing more.
    platform::NotificationCenter::defaultCenter().post(ui::ImageView::gifDidFinishNotification);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// The next screen is laid out with the bars back, so its banner sits right above the tab bar
// rather than partly under it.
TEST_F(FakeLoadingTest, TheNextScreensBannerEndsAtTheTabBar) {
    // The banner's place matters only with ads on, which the fixture turns off.
    AdSettings::shared().adsOn = true;
    setScreens(R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
        {"itemId":"load","itemType":"Quor_fakeLoadingScreen","loadingScreenImageNameIphone":"fakeLoading.gif",
         "unLockScreenItemId":"next"},
        {"itemId":"next","itemType":"OpenedScreen","itemNickname":"Next"}])");
    // The model gets one tab to go with the single controller in the tab bar below.
    VelkApplication::shared()->tabs.push_back(std::make_shared<VelkTab>());
    const auto tab =
        platform::ui::NavigationController::withRoot<VelkNavigationController>(makeScreen("home"));
    const auto tabs = std::make_shared<VelkTabBarController>();
    tabs->setViewControllers({tab});
    window->setRootViewController(tabs);
    settle();
    tab->pushViewController(makeScreen("load"), false);
    settle(0.1);
    platform::BackgroundQueue::global().waitUntilIdle();
    // Two seconds are longer than even three loops of 0.64, so the next screen is in place by
    // then.
    settle(2);
    const auto next = std::dynamic_pointer_cast<VelkViewController>(tab->topViewController());
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->title(), "Next");
    // Both rectangles are converted to the same outer coordinates, as banner and tab bar lie in
    // different views.
    const auto banner = next->bannerView()->convertRectTo(next->bannerView()->bounds(), nullptr);
    const auto bar = tabs->tabBar()->convertRectTo(tabs->tabBar()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(banner.maxY(), bar.minY());
}

TEST_F(FakeLoadingTest, AMissingOrUnreadableGifGivesTheAlertAndMovesOn) {
    // The four ways to have no GIF: no name, a path that leaves its folder, a file that is a PNG,
    // and a name given just under the iPad key.
    for (const auto* keys :
         {R"("unLockScreenItemId":"next")",
          R"("loadingScreenImageNameIphone":"../fakeLoading.gif","unLockScreenItemId":"next")",
          R"("loadingScreenImageNameIphone":"xBttn@2x.png","unLockScreenItemId":"next")",
          R"("loadingScreenImageNameIpad":"fakeLoading.gif","unLockScreenItemId":"next")"}) {
        push(keys);
        settle();
        const auto alert = ui::AlertView::current();
        ASSERT_NE(alert, nullptr) << keys;
        EXPECT_EQ(alert->title(), "Error");
        EXPECT_EQ(alert->message(), "Gif was not found");
        // The alert's button still leads on to the next screen, so a missing picture doesn't
        // strand the user.
        alert->tapButton(0);
        EXPECT_EQ(stackTitles(*navigation), (std::vector<std::string>{"Home", "Next"})) << keys;
        // The next round uses the same item ids again, so the model is emptied for it.
        VelkApplication::shared()->screens.clear();
    }
}

TEST_F(FakeLoadingTest, WithoutAFollowerItsAlertLeadsBackWithTheBars) {
    const struct {
        const char* name;
        // Pasted after the last pair of the loading screen, so a text that isn't empty has to
        // begin with a comma.
        const char* follower;
        bool firstOfItsTab;
        // In the last case there is no screen to go back to: the loading screen stays, and its
        // empty title is the whole stack.
        std::vector<std::string> stackAfter;
    } cases[] = {
        {"no unlock key", "", false, {"Home"}},
        {"an unlock id that names no screen", R"(,"unLockScreenItemId":"nowhere")", false, {"Home"}},
        {"the first screen of its tab", "", true, {""}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        VelkApplication::shared()->screens.clear();
        setScreens(std::string(R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
            {"itemId":"load","itemType":"Quor_fakeLoadingScreen",
             "loadingScreenImageNameIphone":"fakeLoading.gif","loopCount":"no number")") +
                   example.follower + "}]");
        const auto tab = platform::ui::NavigationController::withRoot<VelkNavigationController>(
            makeScreen(example.firstOfItsTab ? "load" : "home"));
        const auto tabs = std::make_shared<VelkTabBarController>();
        tabs->setViewControllers({tab});
        window->setRootViewController(tabs);
        settle();
        // As the first screen of its tab the loading screen is already the root and must not be
        // pushed again.
        if (!example.firstOfItsTab) {
            tab->pushViewController(makeScreen("load"), false);
        }
        settle(0.1);
        platform::BackgroundQueue::global().waitUntilIdle();
        settle(2);
        // A plain pointer into a controller the stack owns, used only before the alert's button
        // can take the screen away.
        const auto* loading = dynamic_cast<VelkFakeLoadingScreen*>(tab->topViewController().get());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->loadingView()->gifLoopCount(), 1) << "a count that is no number plays once";

        const auto alert = ui::AlertView::current();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), "Unlock screen wasn't found");
        // The bars stay hidden while the alert is up. It is the button that brings them back, even
        // when the loading screen remains.
        EXPECT_TRUE(tab->isNavigationBarHidden());
        EXPECT_TRUE(tabs->tabBar()->isHidden());

        alert->tapButton(0);
        settle();
        EXPECT_EQ(stackTitles(*tab), example.stackAfter);
        EXPECT_FALSE(tab->isNavigationBarHidden());
        EXPECT_FALSE(tabs->tabBar()->isHidden());
    }
}

} // namespace
} // namespace harrowmere::fixtures
