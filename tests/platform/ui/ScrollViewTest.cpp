/*
 * Drives a ScrollView with direct drags, programmatic scrolls and injected touches, then checks
 * where its content offset comes to rest and what its delegate heard. A finger moving left raises
 * the offset, so a drag of -60 from 0 puts it at 60. Ending a drag can leave a settle pending, and
 * a test must advance the fixture's clock before it reads the resting offset. Delegate calls
 * become strings in one list, so their order can be compared as a whole.
 */
#include "platform/ui/views/ScrollView.h"

#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Control.h"
#include "tests/support/FreshHomeTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

// Writes the callbacks down in the order they arrive. Offsets are cut to whole numbers and only x
// is recorded, so vertical movement does not show in the strings.
class Journal final : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& view) override {
        events.push_back("scroll " + std::to_string(static_cast<int>(view.contentOffset().x)));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("beginDrag"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "endDrag decelerating" : "endDrag");
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        events.push_back("settled " + std::to_string(static_cast<int>(view.contentOffset().x)));
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("animationEnded"); }
    std::vector<std::string> events;
};

// A paging row of three 100-point pages, one point wider per page, as a tutorial lays it out.
class ScrollViewTest : public testsupport::FreshHomeTest {
protected:
    // A 303-point content in a 100-point view gives a largest x offset of 203. The delegate is set
    // last, so the setup calls before it leave nothing in the journal.
    void SetUp() override {
        FreshHomeTest::SetUp();
        scroll->setContentSize({303, 200});
        scroll->setPagingEnabled(true);
        scroll->setDelegate(journal);
    }

    // Runs a whole drag without advancing the clock, so a settle it starts is still pending on
    // return. The velocity has the finger's sign: negative turns towards later pages.
    void drag(double dx, double velocity) {
        scroll->beginDragging();
        scroll->dragBy({dx, 0});
        scroll->endDragging({velocity, 0});
    }

    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 200});
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ScrollViewTest, PagingDragSettlesOnAPageAfterTheSettleTime) {
    struct Case {
        double startPage;
        double finger;
        double velocity;
        double settled;
    };
    // Position decides a slow drag: 40 is nearer to page 0, 60 nearer to 100. A fast one goes by
    // its direction: from 100, a finger move of 30 leaves the offset at 70, yet the flick back
    // ends at 0. From page 2 the target stops at 303 - 100 = 203.
    const Case cases[] = {
        {0, -40, 0, 0},       // short slow drag springs back
        {0, -60, 0, 100},     // past half a page
        {0, -20, -500, 100},  // short flick turns the page
        {1, 30, 400, 0},      // flick back
        {0, -290, -900, 100}, // one page per drag however far
        {2, -150, -500, 203}, // past the end: the content's far edge
    };
    for (const Case& c : cases) {
        // Puts the shared scroll view at the case's start page, since the previous case left it
        // elsewhere.
        scroll->setContentOffset({c.startPage * 100, 0});
        drag(c.finger, c.velocity);
        clock().advance(ScrollView::settleDuration);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.settled) << c.startPage << " " << c.finger;
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(ScrollViewTest, DelegateHearsTheDragInOrderAndTheContentFollowsTheFingerPastTheEdge) {
    scroll->beginDragging();
    scroll->dragBy({86, 0});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, -86) << "bouncing content follows the finger one to one";
    scroll->endDragging({0, 0});
    EXPECT_TRUE(scroll->isDecelerating());
    // Halfway through the settle no further event has arrived: the move back is reported once, at
    // its end, as "scroll 0" followed by "settled 0".
    clock().advance(ScrollView::settleDuration / 2);
    EXPECT_EQ(journal->events.back(), "endDrag decelerating");
    clock().advance(ScrollView::settleDuration);
    EXPECT_EQ(journal->events, (std::vector<std::string>{"beginDrag", "scroll -86", "endDrag decelerating",
                                                         "scroll 0", "settled 0"}));
}

// The drag of 50 would reach -50 but is held at 0. As the offset never changes there is no scroll
// event, and as 0 is already a page boundary there is nothing to settle.
TEST_F(ScrollViewTest, WithoutBouncesTheDragStopsAtTheEdgesAndAnAlignedDropDoesNotDecelerate) {
    scroll->setBounces(false);
    scroll->beginDragging();
    scroll->dragBy({50, 0});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
    scroll->endDragging({0, 0});
    EXPECT_EQ(journal->events, (std::vector<std::string>{"beginDrag", "endDrag"}));
}

TEST_F(ScrollViewTest, NewDragOrProgrammaticScrollCancelsAPendingSettle) {
    // Leaves a settle to 100 pending, which the animated scroll to 200 must replace.
    drag(-60, 0);
    scroll->setContentOffset({200, 0}, true);
    clock().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 200);
    EXPECT_EQ(journal->events.back(), "animationEnded");
    EXPECT_EQ(std::count(journal->events.begin(), journal->events.end(), "settled 100"), 0);
}

TEST_F(ScrollViewTest, FreeScrollingGlidesAndStaysInsideTheInsetContent) {
    scroll->setPagingEnabled(false);
    scroll->setContentSize({100, 1000});
    scroll->setContentInset({10, 0, 20, 0});
    // The top inset lowers the minimum to -10, and the maximum is 1000 + 20 - 200 = 820. Setting
    // the insets does not move the offset, which is still 0 when the drag begins.
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -10}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 820}));

    scroll->beginDragging();
    scroll->dragBy({30, -100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100})) << "narrow content does not move sideways";
    // The release velocity of -400 carries the content another 200 points, from 100 to 300.
    scroll->endDragging({0, -400});
    clock().advance(ScrollView::settleDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));

    // The rectangle ends at 950, so its bottom edge meets the view's at 950 - 200 = 750. In the
    // next call it lies above the view, so its top edge decides and the offset becomes 100.
    scroll->scrollRectToVisible({0, 900, 100, 50}, false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 750})) << "the least scroll that shows the rectangle";
    scroll->scrollRectToVisible({0, 100, 100, 50}, false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

TEST_F(ScrollViewTest, PanOverAControlInTheContentTurnsThePageAndCancelsTheControlsTouch) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 200});
    root->addSubview(scroll);
    auto zone = std::make_shared<Control>(Rect{0, 0, 100, 200});
    int taps = 0;
    zone->addAction(controlEvent::TouchUpInside, [&](Control&) { ++taps; });
    scroll->addSubview(zone);
    TouchInjector finger(root);
    // The finger moves 60 points left, enough to turn the page. The scroll view takes the touch
    // over from the control, so lifting inside the zone is not a tap.
    finger.pan({{80, 100}, {60, 100}, {20, 100}}, 0.2);
    clock().advance(ScrollView::settleDuration);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 100);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(journal->events.front(), "beginDrag");
    EXPECT_EQ(journal->events.back(), "settled 100");

    // At offset 100 this point is x 150 in the content, past the zone's right edge at 100.
    finger.tap({50, 100});
    EXPECT_EQ(taps, 0) << "the zone scrolled out of view";
    scroll->setScrollEnabled(false);
    finger.pan({{80, 100}, {20, 100}}, 0.2);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 100);
}

// A disabled view drops the whole drag, so not even "beginDrag" is reported.
TEST_F(ScrollViewTest, DisabledScrollingIgnoresDrags) {
    scroll->setScrollEnabled(false);
    drag(-60, -500);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
    EXPECT_TRUE(journal->events.empty());
}

} // namespace
} // namespace platform::ui
