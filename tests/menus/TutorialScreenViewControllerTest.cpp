/*
 * Drives a paged tutorial in a test window, first pushed on a navigation stack and then as a
 * splash that holds the window's root for a while. Both fixtures take their configuration from
 * tutorialScreens(), where the tutorial stands between a home screen and the screen it unlocks.
 * Pages are moved by injected taps, by drags on the scroll view, or by settleOn(), which calls the
 * scroll delegate itself. The outcome is read from the stack's titles, the window's root
 * controller and the stored tutorialDisplayed flag.
 */
#include "menus/TutorialScreenViewController.h"

#include "app/AppDelegate.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

// Zero pages gives an empty childItems array, which the tests without pages rely on. The image URL
// is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string tutorialScreens(int pages, const std::string& imageUrl = "") {
    std::string children;
    for (int page = 0; page < pages; ++page) {
        children += std::string(page ? "," : "") + R"({"iphoneImageURL":")" + imageUrl + R"("})";
    }
    return R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
               {"itemId":"tut","itemType":"Quor_tutorialScreen","unLockScreenItemId":"next","childItems":[)" +
           children + R"(]},
               {"itemId":"next","itemType":"OpenedScreen","itemNickname":"Next"}])";
}

// Looks at direct subviews of the scroll view and keeps their order, so tests can pick a view by
// index.
template <class T> std::vector<std::shared_ptr<T>> pageViews(const TutorialScreenViewController& tutorial) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& view : tutorial.scrollTutorial->subviews()) {
        if (auto typed = std::dynamic_pointer_cast<T>(view)) {
            found.push_back(typed);
        }
    }
    return found;
}

class TutorialTest : public MenusFixture {
protected:
    // The tutorial pushed over a home screen.
    std::shared_ptr<TutorialScreenViewController> pushTutorial(int pages) {
        // A test may push a second tutorial with the same item ids, so the earlier screens go
        // first and the ids name the new ones.
        VelkApplication::shared()->screens.clear();
        setScreens(tutorialScreens(pages));
        navigation = showStack(makeScreen("home"));
        auto tutorial = std::dynamic_pointer_cast<TutorialScreenViewController>(makeScreen("tut"));
        // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that
        // returns a value.
        EXPECT_NE(tutorial, nullptr);
        navigation->pushViewController(tutorial, false);
        settle();
        return tutorial;
    }
    // A drag of the tutorial's pages by `distance` points to the left, then lift-off.
    void drag(TutorialScreenViewController& tutorial, double distance, bool lift = true) {
        auto& scroll = *tutorial.scrollTutorial;
        scroll.beginDragging();
        // The offsets grow from the start of the drag instead of being single steps: a distance of
        // 140 passes -10, -20 and so on to -130, then -140 after the loop.
        for (double moved = 10; moved < distance; moved += 10) {
            scroll.dragBy({-moved, 0});
        }
        scroll.dragBy({-distance, 0});
        // Without the lift the drag stays open, and the caller can go on with dragBy() and must
        // end it.
        if (lift) {
            scroll.endDragging({0, 0});
            settle();
        }
    }
    // Setting the offset starts no deceleration, so the delegate is told by hand that one has
    // ended. That call is what makes the tutorial take the page as settled.
    void settleOn(TutorialScreenViewController& tutorial, int page) {
        auto& scroll = *tutorial.scrollTutorial;
        scroll.setContentOffset({scroll.frame().width() * page, 0});
        scroll.delegate()->scrollViewDidEndDecelerating(scroll);
    }
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(TutorialTest, PagesHaveTapZonesAndDoneOnTheLast) {
    const auto tutorial = pushTutorial(3);
    const double width = tutorial->screenWidth();
    EXPECT_EQ(pageViews<ui::ImageView>(*tutorial).size(), 3u);
    EXPECT_EQ(tutorial->pageControl->numberOfPages(), 3);
    // Every page adds one point to the content beyond its own width: at a width of 375 three pages
    // give 376 * 3 = 1128.
    EXPECT_DOUBLE_EQ(tutorial->scrollTutorial->contentSize().width, (width + 1) * 3);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    const auto buttons = pageViews<ui::Button>(*tutorial);
    ASSERT_EQ(buttons.size(), 7u); // two zones per page and "Done"
    // The zones come in pairs, left then right, page by page: 0 and 1 belong to the first page, 4
    // and 5 to the third, and 6 is "Done". The outermost two lead nowhere and are disabled.
    EXPECT_EQ(buttons[0]->tag(), 0);
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_EQ(buttons[1]->tag(), 1);
    // At a width of 375 the right zone starts at about 196.4 and is 150 wide, so it ends near
    // 346.4, short of the page's edge.
    EXPECT_DOUBLE_EQ(buttons[1]->frame().origin.x, width - width * 10 / 21);
    EXPECT_DOUBLE_EQ(buttons[1]->frame().width(), width * 0.4);
    EXPECT_EQ(buttons[5]->tag(), 2);
    EXPECT_FALSE(buttons[5]->isEnabled());
    EXPECT_EQ(buttons[6]->currentTitle(), "Done");
    // "Done" starts 75 points before the right edge of the third page, which is 1050 at a width of
    // 375.
    EXPECT_DOUBLE_EQ(buttons[6]->frame().origin.x, 2 * width + width - 75);

    // The right zone pages without a settle: no finish by pulling, but "Done" finishes.
    touches().tap(*buttons[1]);
    settle();
    EXPECT_EQ(tutorial->pageControl->currentPage(), 1);
    EXPECT_FALSE(tutorial->firstToLastScreen);
    // The action is sent straight to the button, since the second page is showing and "Done" lies
    // out of view on the third.
    buttons[6]->sendActions(ui::controlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(stackTitles(*navigation), (std::vector<std::string>{"Home", "Next"}));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(TutorialTest, APullOfMoreThan85PointsPastTheSettledLastPageFinishesOnce) {
    const auto tutorial = pushTutorial(2);
    settleOn(*tutorial, 1);
    EXPECT_TRUE(tutorial->firstToLastScreen);
    EXPECT_EQ(tutorial->pageControl->currentPage(), 1);

    // Capturing starts before the pulls, so that the line logged when the next screen opens can be
    // counted.
    platform::ConsoleCapture console;
    auto& scroll = *tutorial->scrollTutorial;
    const double settled = scroll.contentOffset().x;
    // Exactly 85 points past the settled offset is the limit itself and must not finish; the stack
    // still holds home and tutorial.
    scroll.setContentOffset({settled + 85, 0});
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    drag(*tutorial, 140, false);
    // The same drag goes on after the limit was passed. These further scroll events and the
    // lift-off must not open the next screen again.
    scroll.dragBy({-150, 0});
    scroll.endDragging({0, 0});
    settle();
    EXPECT_EQ(std::ranges::count(console.lines(), std::string("nextScreennext")), 1);
    EXPECT_EQ(stackTitles(*navigation), (std::vector<std::string>{"Home", "Next"}));
}

TEST_F(TutorialTest, SwipingBackClearsTheLastPageAndAOnePageTutorialNeedsNoSettle) {
    const auto tutorial = pushTutorial(2);
    settleOn(*tutorial, 1);
    settleOn(*tutorial, 0);
    EXPECT_FALSE(tutorial->firstToLastScreen);
    // A settle past the end of the content still selects the last page.
    auto& scroll = *tutorial->scrollTutorial;
    // The second page's own offset is one frame width. Two points more must still count as page 1.
    scroll.setContentOffset({scroll.frame().width() + 2, 0});
    scroll.delegate()->scrollViewDidEndDecelerating(scroll);
    EXPECT_EQ(tutorial->pageControl->currentPage(), 1);

    const auto single = pushTutorial(1);
    // There is no settleOn() before this drag: a single page is the last one from the start, so 90
    // points, over the limit of 85, are enough.
    drag(*single, 90);
    EXPECT_EQ(navigation->topViewController()->title(), "Next");
}

TEST_F(TutorialTest, EverySettleGivesAnAdItsChanceWhenTheSettingAsks) {
    AdSettings::shared().showOnTutorialSwipe = true;
    const auto tutorial = pushTutorial(3);
    const auto counter = std::make_shared<AdAttemptCounter>();
    tutorial->setDelegate(counter);
    settleOn(*tutorial, 1);
    settle();
    // Settling on the page already shown counts as well, which makes two attempts.
    settleOn(*tutorial, 1);
    settle();
    EXPECT_EQ(counter->attempts, 2);
    // Button 3 is the right zone of the second page. A tap moves on without a settle, so the count
    // stays at 2.
    touches().tap(*pageViews<ui::Button>(*tutorial)[3]);
    settle();
    EXPECT_EQ(counter->attempts, 2);
}

TEST_F(TutorialTest, ABannerOnlyForTheText1AndNoPagesMeansNoFinish) {
    setScreens(R"([{"itemId":"t","itemType":"Quor_tutorialScreen","showAdBanner":"true"},
                   {"itemId":"u","itemType":"Quor_tutorialScreen","showAdBanner":"1"}])");
    const auto hidden = std::dynamic_pointer_cast<TutorialScreenViewController>(makeScreen("t"));
    // Loads the view without putting the screen in a window, which is enough to see the banner's
    // state.
    hidden->loadViewIfNeeded();
    EXPECT_TRUE(hidden->bannerView()->isHidden());
    const auto shown = std::dynamic_pointer_cast<TutorialScreenViewController>(makeScreen("u"));
    shown->loadViewIfNeeded();
    EXPECT_FALSE(shown->bannerView()->isHidden());

    showStack(hidden);
    // The last page is the page count less one, so no pages give -1. The 200 point drag below then
    // has no last page to pull past and leaves the stack alone.
    EXPECT_EQ(hidden->lastPage, -1);
    drag(*hidden, 200);
    EXPECT_EQ(window->rootViewController()->children().size(), 1u);
}

class SplashTest : public MenusFixture {
protected:
    void configure(const std::string& imageUrl, int pages = 1) {
        setScreens(tutorialScreens(pages, imageUrl));
        // The theme makes "tut" the splash screen. makeTheme() gets both the shared pointer and a
        // reference into the same object.
        const auto theme = std::make_shared<const platform::Json>(
            platform::parseJson(R"({"splashScreenItemId":"tut"})").value());
        VelkApplication::shared()->themes.push_back(makeTheme(theme, *theme));
        root = showStack(makeScreen("home"));
        // The application must know this controller as its root, since it is the one the window
        // has to get back after the splash.
        VelkApplication::shared()->rootNav = root;
    }
    std::shared_ptr<VelkNavigationController> root;
};

TEST_F(SplashTest, ShownOnTheFirstLaunchOnlyAndTheRootComesBack) {
    testsupport::LoopbackServer server;
    server.answer("/page.png", {.body = solidPng(8, 8, 0xE0, 0x80, 0x20), .contentType = "image/png"});
    configure(server.url("/page.png"));
    const auto delegate = std::make_shared<AppDelegate>();
    delegate->finishedLoadingData();
    const auto splash = std::dynamic_pointer_cast<TutorialScreenViewController>(window->rootViewController());
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->usedAsSplash);
    settle();
    // The picture arrives from the loopback server while the run loop turns, so the test waits up
    // to 5 seconds for it before rendering.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return pageViews<ui::ImageView>(*splash).front()->image().has_value(); }, 5));
    settle();

    const auto image = render("menus-splash-tutorial.png");
    // Two points far apart across the width show that the 8 by 8 picture was stretched over the
    // page.
    EXPECT_TRUE(nearColor(image.pixelColor(100, 300), {0xE0 / 255.0, 0x80 / 255.0, 0x20 / 255.0, 1}));
    EXPECT_TRUE(nearColor(image.pixelColor(330, 300), {0xE0 / 255.0, 0x80 / 255.0, 0x20 / 255.0, 1}));

    splash->finish();
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_EQ(platform::UserDefaults::standard().boolean("tutorialDisplayed"), true);
    EXPECT_EQ(root->viewControllers().size(), 1u) << "the next screen is not opened";

    // A second call stands for a later launch: tutorialDisplayed is now set, so the root stays
    // where it is.
    delegate->finishedLoadingData();
    EXPECT_EQ(window->rootViewController(), root);
}

TEST_F(SplashTest, WithoutPagesItGivesTheRootBackAtOnce) {
    configure("", 0);
    std::make_shared<AppDelegate>()->finishedLoadingData();
    ASSERT_NE(std::dynamic_pointer_cast<TutorialScreenViewController>(window->rootViewController()), nullptr);
    // The splash does become the window's root first, as the check above shows. One turn of the
    // run loop is then enough to give the root back.
    settle(0);
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_EQ(platform::UserDefaults::standard().boolean("tutorialDisplayed"), true);
    EXPECT_EQ(root->viewControllers().size(), 1u) << "the next screen is not opened";
}

} // namespace
} // namespace harrowmere::fixtures
