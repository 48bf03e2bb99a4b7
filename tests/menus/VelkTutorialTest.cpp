/*
 * Drives the tutorial pager with simulated drags and checks which page it rests on, how often its
 * delegate gets an ad chance and what becomes of the navigation stack. The model JSON is written
 * with a chosen number of pictures and an optional follower, and the tutorial is pushed above a
 * home screen with a counter as its delegate. With pictures, a follower screen is one more page
 * inside the pager; without pictures, it takes the tutorial's place in the stack once a drag goes
 * far enough.
 */
#include "menus/VelkTutorial.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ConsoleLog.h"
#include "runtime/TeskAction.h"
#include "runtime/VelkApplication.h"
#include "tests/menus/MenusFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

// Kept outside the action because the action is created from its registered class name, so the
// test holds no instance to ask. The test that uses it sets it to zero first.
int reviewsRequested = 0;

class CountingAction : public TeskAction {
public:
    void perform() override { ++reviewsRequested; }
};

// The follower text goes in just before "childItems", so it must be empty or end with a comma.
// Passing an empty one drops the key altogether, which gives a tutorial with nothing after its
// pictures.
std::string pagedScreens(int pages, std::string_view follower = R"("unLockScreenItemId":"next",)") {
    std::string children;
    for (int page = 0; page < pages; ++page) {
        children += std::string(page ? "," : "") + R"({"iphoneImageURL":"http://127.0.0.1:9/p.png"})";
    }
    return R"([{"itemId":"home","itemType":"OpenedScreen","itemNickname":"Home"},
               {"itemId":"tut","itemType":"Harrowmere.VelkTutorial","itemNickname":"Tour",)" +
           std::string(follower) + R"("childItems":[)" + children + R"(]},
               {"itemId":"next","itemType":"OpenedScreen","itemNickname":"Next"},
               {"itemId":"review","itemType":"VelkStoreReview"}])";
}

class PagedTutorialTest : public MenusFixture {
protected:
    std::shared_ptr<VelkTutorial> push(const std::string& screens) {
        setScreens(screens);
        navigation = showStack(makeScreen("home"));
        auto tutorial = std::dynamic_pointer_cast<VelkTutorial>(makeScreen("tut"));
        EXPECT_NE(tutorial, nullptr);
        navigation->pushViewController(tutorial, false);
        settle();
        // Attached only after the first page has settled, so the count starts with the turns a
        // test makes and leaves out anything that happens while the tutorial appears.
        counter = std::make_shared<AdAttemptCounter>();
        tutorial->setDelegate(counter);
        return tutorial;
    }
    // A drag of the pages by `distance` points (positive: forwards), then lift-off and rest.
    void turn(VelkTutorial& tutorial, double distance) {
        auto& scroll = *tutorial.pageViewController->scrollView();
        scroll.beginDragging();
        const double step = distance > 0 ? 20 : -20;
        // Each call passes the running total, not the increment, and the loop stops short of the
        // full distance so that the last call can give it exactly: 50 becomes 20, 40, then 50. The
        // sign is flipped because the finger moves left to go forwards.
        for (double moved = step; std::abs(moved) < std::abs(distance); moved += step) {
            scroll.dragBy({-moved, 0});
        }
        scroll.dragBy({-distance, 0});
        scroll.endDragging({0, 0});
        settle();
    }
    // Needs a pager with at least one page, since front() of an empty list is undefined. The test
    // of the empty pager therefore reads the list itself.
    std::shared_ptr<ui::ViewController> shownPage(const VelkTutorial& tutorial) const {
        return tutorial.pageViewController->viewControllers().front();
    }
    std::shared_ptr<VelkNavigationController> navigation;
    std::shared_ptr<AdAttemptCounter> counter;
};

TEST_F(PagedTutorialTest, TurnsThroughThePicturesToTheFollowerWithAnAdChancePerCompletedTurn) {
    const auto tutorial = push(pagedScreens(3));
    EXPECT_EQ(VelkTutorial::ipadIphone(), "iphoneImageURL");
    ASSERT_NE(std::dynamic_pointer_cast<TutorialViewController>(shownPage(*tutorial)), nullptr);

    turn(*tutorial, 50); // abandoned
    EXPECT_EQ(counter->attempts, 0);
    // From the first of three pictures, two turns reach the last one and the third reaches the
    // follower, which makes three ad chances. The short drag before them adds none.
    for (int page = 1; page <= 3; ++page) {
        turn(*tutorial, 300);
    }
    EXPECT_EQ(counter->attempts, 3);
    EXPECT_NE(std::dynamic_pointer_cast<OpenedScreen>(shownPage(*tutorial)), nullptr);
    EXPECT_EQ(navigation->topViewController(), tutorial) << "the follower stays inside the tutorial";

    // Capturing has to start before the drag that logs. That drag goes forwards from the follower,
    // where no page is left, so it adds no ad chance: the count is 4 only after the turn back.
    platform::ConsoleCapture console;
    turn(*tutorial, 300);
    EXPECT_GE(std::ranges::count(console.lines(), std::string("go to next screen from swipe")), 1);
    // Back from the follower is the last picture, and that turn counts too.
    turn(*tutorial, -300);
    const auto back = std::dynamic_pointer_cast<TutorialViewController>(shownPage(*tutorial));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pageIndex, 2);
    EXPECT_EQ(counter->attempts, 4);
}

// The follower is a screen the user goes on working in: it ends at the bottom of the window,
// below the navigation bar, not 64 points further down out of sight.
TEST_F(PagedTutorialTest, TheFollowerPageFitsTheScreenBelowTheBar) {
    const auto tutorial = push(pagedScreens(1));
    turn(*tutorial, 300);
    const auto follower = shownPage(*tutorial);
    ASSERT_NE(std::dynamic_pointer_cast<OpenedScreen>(follower), nullptr);
    // Both rectangles are converted to the same null target, so their edges can be compared
    // although the views sit at different depths.
    const auto shown = follower->view()->convertRectTo(follower->view()->bounds(), nullptr);
    const auto screen = tutorial->view()->convertRectTo(tutorial->view()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(shown.minY(), screen.minY());
    EXPECT_DOUBLE_EQ(shown.maxY(), screen.maxY());
}

TEST_F(PagedTutorialTest, TheFollowerPageIsAFreshControllerAtEachRequest) {
    const auto tutorial = push(pagedScreens(1));
    const auto last = tutorial->getViewControllerAtIndex(0);
    const auto first = tutorial->viewControllerAfter(*tutorial->pageViewController, last);
    const auto second = tutorial->viewControllerAfter(*tutorial->pageViewController, last);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // With a single picture at index 0, both 2 and -1 lie outside the range and give null rather
    // than a clamped page.
    EXPECT_EQ(tutorial->getViewControllerAtIndex(2), nullptr);
    EXPECT_EQ(tutorial->getViewControllerAtIndex(-1), nullptr);
}

TEST_F(PagedTutorialTest, WithoutPicturesTheFollowerReplacesTheTutorialOnceTheDragPassesTheRule) {
    const auto tutorial = push(pagedScreens(0));
    EXPECT_NE(std::dynamic_pointer_cast<OpenedScreen>(shownPage(*tutorial)), nullptr);
    // The follower is already the visible page, so what the drag changes is the stack: Next stands
    // directly above Home and the tutorial is gone.
    turn(*tutorial, 300);
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[0]->title(), "Home");
    EXPECT_EQ(navigation->viewControllers()[1]->title(), "Next");
}

TEST_F(PagedTutorialTest, NeitherPicturesNorFollowerShowsAnEmptyPager) {
    const auto tutorial = push(pagedScreens(0, ""));
    EXPECT_TRUE(tutorial->pageViewController->viewControllers().empty());
    turn(*tutorial, 300);
    turn(*tutorial, -300);
    EXPECT_EQ(navigation->topViewController(), tutorial);
}

TEST_F(PagedTutorialTest, AFollowerThatIsAnActionRunsOnce) {
    reviewsRequested = 0;
    // Registered before the tutorial is made, so that the "review" item, whose type has this name,
    // resolves to the counting class.
    platform::ClassRegistry::shared().registerClass<CountingAction>("VelkStoreReview");
    const auto tutorial = push(pagedScreens(2, R"("unLockScreenItemId":"review",)"));
    // The first turn reaches the second picture; the other two both ask for what follows it, yet
    // the action must run just once.
    turn(*tutorial, 300);
    turn(*tutorial, 300);
    turn(*tutorial, 300);
    settle();
    EXPECT_EQ(reviewsRequested, 1);
}

} // namespace
} // namespace harrowmere::fixtures
