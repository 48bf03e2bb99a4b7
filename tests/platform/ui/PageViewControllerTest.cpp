/*
 * Drags through three numbered pages and compares the order of questions, callbacks and delegate
 * calls with a written list. One object serves as data source, page delegate and scroll delegate,
 * and it shares its log with the pages, so that all entries fall into a single sequence. The page
 * shown rests in the middle of a scroll view three pages long; a drag brings in a neighbour, and a
 * finished turn moves the new page back to the middle. Setup clears the log last, so each test
 * sees only what it caused.
 */
#include "platform/ui/controllers/PageViewController.h"

#include "platform/ui/application/Window.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/platform/ui/RecordingControllers.h"
#include "tests/platform/ui/WindowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::ui::PageViewController;
using platform::ui::PageViewControllerNavigationDirection;
using platform::ui::PageViewControllerNavigationOrientation;
using platform::ui::PageViewControllerTransitionStyle;
using platform::ui::ScrollView;
using platform::ui::ViewController;
using ::testing::ElementsAre;
using testsupport::Log;

// Three numbered pages, and a record of what the page view controller asked and told.
class Pages final : public platform::ui::PageViewControllerDataSource,
                    public platform::ui::PageViewControllerDelegate,
                    public platform::ui::ScrollViewDelegate {
public:
    explicit Pages(std::shared_ptr<Log> log) : log_(std::move(log)) {
        for (const char* name : {"0", "1", "2"}) {
            pages.push_back(std::make_shared<testsupport::RecordingController>(name, log_));
            // The title doubles as the page's index, which the neighbour lookup reads back as a
            // number.
            pages.back()->setTitle(name);
        }
    }

    std::shared_ptr<ViewController>
    viewControllerBefore(PageViewController&, const std::shared_ptr<ViewController>& page) override {
        log_->push_back("before " + page->title());
        return neighbour(page, -1);
    }
    std::shared_ptr<ViewController>
    viewControllerAfter(PageViewController&, const std::shared_ptr<ViewController>& page) override {
        log_->push_back("after " + page->title());
        return neighbour(page, +1);
    }
    void willTransitionTo(PageViewController&,
                          const std::vector<std::shared_ptr<ViewController>>& pending) override {
        log_->push_back("willTransitionTo " + pending.front()->title());
    }
    void didFinishAnimating(PageViewController&, bool,
                            const std::vector<std::shared_ptr<ViewController>>& previous,
                            bool completed) override {
        log_->push_back("didFinish from " + previous.front()->title() +
                        (completed ? " completed" : " abandoned"));
    }
    // Counts the scroll view's own messages, to show that a screen may take its delegate without
    // stopping the pages from turning.
    void scrollViewDidEndDecelerating(ScrollView&) override { ++settles; }

    std::vector<std::shared_ptr<testsupport::RecordingController>> pages;
    int settles = 0;

private:
    std::shared_ptr<ViewController> neighbour(const std::shared_ptr<ViewController>& page, int step) const {
        const int index = std::stoi(page->title()) + step;
        // Null means that there is no page on that side: page 0 with step -1 gives -1, and page 2
        // with step +1 gives 3, which equals the number of pages.
        return index < 0 || index >= static_cast<int>(pages.size()) ? nullptr
                                                                    : pages[static_cast<std::size_t>(index)];
    }

    std::shared_ptr<Log> log_;
};

class PageViewControllerTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        paging->setDataSource(source);
        paging->setDelegate(source);
        paging->setViewControllers({source->pages[0]}, PageViewControllerNavigationDirection::Forward, false);
        // As a screen does: the page view controller is a child whose view fills the screen's,
        // and the screen listens to the inner scroll view itself.
        host->addChild(paging);
        host->view()->addSubview(paging->view());
        paging->didMove(host);
        scroll()->setDelegate(source);
        show(host);
        // Moving the clock by nothing runs what is already due, so late entries from the first
        // showing are in the log before it is cleared.
        clock().advance(0);
        log->clear();
    }

    std::shared_ptr<ScrollView> scroll() {
        // Relies on the scroll view being the first subview; any other view there makes the result
        // null.
        return std::dynamic_pointer_cast<ScrollView>(paging->view()->subviews().front());
    }

    // A negative distance leads to the page after, a positive one to the page before. The finger
    // lifts with no speed, so distance alone decides whether the page turns, and the last second
    // lets the scroll view come to rest.
    void drag(double distance) {
        scroll()->beginDragging();
        scroll()->dragBy({distance, 0});
        clock().advance(0);
        scroll()->endDragging({0, 0});
        clock().advance(1);
    }

    // Members are built in the order they are declared, and the pages take the log, so the log has
    // to come first.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Pages> source = std::make_shared<Pages>(log);
    std::shared_ptr<PageViewController> paging = std::make_shared<PageViewController>(
        PageViewControllerTransitionStyle::Scroll, PageViewControllerNavigationOrientation::Horizontal);
    std::shared_ptr<ViewController> host = std::make_shared<ViewController>();
};

TEST_F(PageViewControllerTest, ThePagesSitInAPagingScrollViewThreePagesLong) {
    const double width = paging->view()->bounds().width();

    ASSERT_NE(scroll(), nullptr);
    EXPECT_TRUE(scroll()->isPagingEnabled());
    EXPECT_EQ(scroll()->contentSize().width, 3 * width);
    // The first page rests in the middle too, although it has nothing before it.
    EXPECT_EQ(scroll()->contentOffset().x, width);
    EXPECT_EQ(source->pages[0]->view()->frame().minX(), width);
    EXPECT_TRUE(source->pages[0]->hasAppeared());
}

TEST_F(PageViewControllerTest, ADragPastHalfAPageTurnsItInThePlatformsOrder) {
    const double width = paging->view()->bounds().width();

    // The offset goes from 1 to 1.6 widths, past the halfway mark at 1.5, so it settles at 2 and
    // is then set back to 1 with the new page in the middle.
    drag(-0.6 * width);

    // The neighbour is asked for only once the drag begins, and it is loaded before the delegate
    // hears of the transition.
    EXPECT_THAT(*log, ElementsAre("after 0", "1.loadView", "1.viewDidLoad", "willTransitionTo 1",
                                  "1.viewWillAppear", "0.viewWillDisappear", "1.viewDidLayoutSubviews",
                                  "1.viewDidAppear", "0.viewDidDisappear", "didFinish from 0 completed"));
    EXPECT_THAT(paging->viewControllers(), ElementsAre(source->pages[1]));
    EXPECT_EQ(scroll()->contentOffset().x, width) << "the new page is moved to the middle";
    EXPECT_EQ(source->pages[1]->view()->frame().minX(), width);
    // The page left behind is let go completely, as view and as child.
    EXPECT_EQ(source->pages[0]->view()->superview(), nullptr);
    EXPECT_EQ(source->pages[0]->parent(), nullptr);
    EXPECT_GE(source->settles, 1) << "the screen still hears its scroll view";
}

TEST_F(PageViewControllerTest, AShortDragIsAbandonedAndTheFirstPageHasNothingBefore) {
    const double width = paging->view()->bounds().width();
    // The offset reaches only 1.2 widths and falls back to 1. The neighbour had begun to appear,
    // so it is told to disappear without ever hearing that it appeared, and the first page is told
    // to appear again.
    drag(-0.2 * width);
    EXPECT_THAT(*log, ElementsAre("after 0", "1.loadView", "1.viewDidLoad", "willTransitionTo 1",
                                  "1.viewWillAppear", "0.viewWillDisappear", "1.viewDidLayoutSubviews",
                                  "1.viewWillDisappear", "1.viewDidDisappear", "0.viewWillAppear",
                                  "0.viewDidAppear", "didFinish from 0 abandoned"));
    log->clear();

    // Far enough to turn a page, but the data source answers null, so no transition begins and the
    // offset returns to the middle.
    drag(0.9 * width);

    EXPECT_THAT(*log, ElementsAre("before 0"));
    EXPECT_THAT(paging->viewControllers(), ElementsAre(source->pages[0]));
    EXPECT_EQ(scroll()->contentOffset().x, width);
}

TEST_F(PageViewControllerTest, SettingThePageFromCodeShowsItAtOnce) {
    bool finished = false;

    // Animation is asked for, yet the completion has run by the time the call returns. The page
    // goes from 0 straight to 2, and the delegate is not told, since no drag turned it.
    paging->setViewControllers({source->pages[2]}, PageViewControllerNavigationDirection::Reverse, true,
                               [&](bool done) { finished = done; });

    EXPECT_TRUE(finished);
    EXPECT_THAT(paging->viewControllers(), ElementsAre(source->pages[2]));
    EXPECT_TRUE(source->pages[2]->hasAppeared());
    EXPECT_FALSE(source->pages[0]->isAppearing());
    EXPECT_THAT(*log, ::testing::Not(::testing::Contains(::testing::StartsWith("didFinish"))));
}

} // namespace
