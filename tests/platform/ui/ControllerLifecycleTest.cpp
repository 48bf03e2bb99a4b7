// The appearance order of controllers in the platform's usual tree: a navigation controller
// inside a tab bar controller inside a window. The expected sequences follow the platform's
// documented order: a view loads on first use; a controller hears viewWillAppear before its
// view enters the window and viewDidAppear once the transition has ended; the one leaving
// hears viewWillDisappear first and viewDidDisappear at the end; a container passes each
// callback on to the child it shows, after its own; layout runs parents first, once the
// incoming view is in the window.
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "tests/platform/ui/RecordingControllers.h"
#include "tests/platform/ui/WindowTest.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using platform::ui::NavigationController;
using platform::ui::ViewController;
using ::testing::ElementsAre;
using testsupport::Log;
using testsupport::RecordingController;
using testsupport::RecordingNavigation;
using testsupport::RecordingNavigationDelegate;
using testsupport::RecordingTabs;

// Every test starts from the same three-level tree: tabs holds navigation, navigation holds first,
// and the window has tabs as its root but is not shown yet. All recorders write to one shared log,
// so the order of entries across controllers can be compared. A test acts, moves the clock if a
// transition is running, then calls take.
class ControllerLifecycleTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        first->setTitle("A");
        // withRoot builds the recording subclass, so the container logs as nav. The delegate is
        // set before the window is shown, or its willShow for A would be missing from the first
        // appearance.
        navigation = NavigationController::withRoot<RecordingNavigation>(first, "nav", log);
        navigation->setDelegate(delegate);
        tabs->setViewControllers({navigation});
        window->setRootViewController(tabs);
    }

    // The name becomes both the log prefix and the title. This also runs during construction, to
    // initialise first, so log must exist by then.
    std::shared_ptr<RecordingController> controller(const std::string& name) {
        auto made = std::make_shared<RecordingController>(name, log);
        made->setTitle(name);
        return made;
    }

    // The log since the last call, keeping only the entries of the named senders.
    Log take(std::initializer_list<std::string> senders) {
        Log kept;
        for (const auto& entry : *log) {
            // The dot is part of the match: sender A keeps "A.viewDidLoad" but would not pick up
            // the entries of a sender named AB.
            if (std::ranges::any_of(senders, [&entry](const std::string& sender) {
                    return entry.starts_with(sender + ".");
                })) {
                kept.push_back(entry);
            }
        }
        // Entries of senders that were not asked for go too. take({}) therefore empties the log,
        // which the tests use to drop the setup's entries before the step they examine.
        log->clear();
        return kept;
    }

    // Declared first because members initialise in declaration order and the recorders below
    // receive this pointer when they are made.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingNavigationDelegate> delegate =
        std::make_shared<RecordingNavigationDelegate>(log);
    std::shared_ptr<RecordingTabs> tabs = std::make_shared<RecordingTabs>("tabs", log);
    std::shared_ptr<RecordingController> first = controller("A");
    std::shared_ptr<RecordingNavigation> navigation;
};

TEST_F(ControllerLifecycleTest, TheWholeTreeLoadsAppearsAndLaysOutWhenTheWindowIsShown) {
    EXPECT_TRUE(log->empty()) << "nothing loads before the window is shown";

    window->makeKeyAndVisible();

    // The clock has not moved since the window was shown, so the whole sequence, viewDidAppear
    // included, has to come out of that one call.
    EXPECT_THAT(take({"tabs", "nav", "A", "delegate"}),
                ElementsAre("tabs.loadView", "tabs.viewDidLoad", "tabs.viewWillAppear", "nav.loadView",
                            "nav.viewDidLoad", "nav.viewWillAppear", "A.loadView", "A.viewDidLoad",
                            "delegate.willShow A", "A.viewWillAppear", "tabs.viewDidLayoutSubviews",
                            "nav.viewDidLayoutSubviews", "A.viewDidLayoutSubviews", "tabs.viewDidAppear",
                            "nav.viewDidAppear", "A.viewDidAppear", "delegate.didShow A"));
}

TEST_F(ControllerLifecycleTest, PushAndPopRunTheCallbacksInThePlatformsOrder) {
    window->makeKeyAndVisible();
    clock().advance(1);
    take({});
    const auto second = controller("B");

    navigation->pushViewController(second, true);
    // An animated push stops halfway: both will-callbacks and B's layout are logged at once, while
    // the did-callbacks wait until the clock has covered transitionDuration.
    EXPECT_THAT(take({"A", "B", "delegate"}),
                ElementsAre("B.loadView", "B.viewDidLoad", "delegate.willShow B", "A.viewWillDisappear",
                            "B.viewWillAppear", "B.viewDidLayoutSubviews"));
    clock().advance(NavigationController::transitionDuration);
    EXPECT_THAT(take({"A", "B", "delegate"}),
                ElementsAre("A.viewDidDisappear", "B.viewDidAppear", "delegate.didShow B"));

    EXPECT_EQ(navigation->popViewController(true), second);
    // A logs no loadView this time, because its view was kept while B covered it.
    EXPECT_THAT(take({"A", "B", "delegate"}), ElementsAre("delegate.willShow A", "B.viewWillDisappear",
                                                          "A.viewWillAppear", "A.viewDidLayoutSubviews"));
    clock().advance(NavigationController::transitionDuration);
    EXPECT_THAT(take({"A", "B", "delegate"}),
                ElementsAre("B.viewDidDisappear", "A.viewDidAppear", "delegate.didShow A"));
}

TEST_F(ControllerLifecycleTest, UnanimatedChangesEndAtOnce) {
    window->makeKeyAndVisible();
    take({});
    const auto second = controller("B");

    navigation->pushViewController(second, false);
    // Both halves of the transition arrive without a clock step. The delegate is not asked for, so
    // its entries are dropped.
    EXPECT_THAT(take({"A", "B"}),
                ElementsAre("B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                            "B.viewDidLayoutSubviews", "A.viewDidDisappear", "B.viewDidAppear"));
    EXPECT_FALSE(navigation->isTransitioning());
}

TEST_F(ControllerLifecycleTest, AFullScreenPresentationAndItsDismissalTakeTheTreeOutAndBackIn) {
    const auto second = controller("B");
    // Pushed while the window is still hidden, so B is the top controller when the tree first
    // appears and A takes no part in what follows.
    navigation->pushViewController(second, false);
    window->makeKeyAndVisible();
    clock().advance(1);
    take({});
    const auto modal = controller("M");
    int completions = 0;

    second->present(modal, true, [&] { ++completions; });
    // B asks for the presentation, yet the whole tree leaves: both containers hear
    // viewWillDisappear before B does.
    EXPECT_THAT(take({"tabs", "nav", "B", "M"}),
                ElementsAre("M.loadView", "M.viewDidLoad", "tabs.viewWillDisappear", "nav.viewWillDisappear",
                            "B.viewWillDisappear", "M.viewWillAppear", "M.viewDidLayoutSubviews"));
    EXPECT_EQ(completions, 0);
    clock().advance(0.3);
    EXPECT_THAT(take({"tabs", "nav", "B", "M"}), ElementsAre("tabs.viewDidDisappear", "nav.viewDidDisappear",
                                                             "B.viewDidDisappear", "M.viewDidAppear"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tabs->view()->window(), nullptr) << "a full-screen presentation covers the tree";

    modal->dismiss(true, [&] { ++completions; });
    // Only tabs logs a layout on the way back in; nav and B return without another pass.
    EXPECT_THAT(take({"tabs", "nav", "B", "M"}),
                ElementsAre("M.viewWillDisappear", "tabs.viewWillAppear", "nav.viewWillAppear",
                            "B.viewWillAppear", "tabs.viewDidLayoutSubviews"));
    clock().advance(0.3);
    EXPECT_THAT(take({"tabs", "nav", "B", "M"}), ElementsAre("M.viewDidDisappear", "tabs.viewDidAppear",
                                                             "nav.viewDidAppear", "B.viewDidAppear"));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->window(), nullptr);
}

TEST_F(ControllerLifecycleTest, EveryLayoutPassOfAShownViewReachesItsController) {
    window->makeKeyAndVisible();
    take({});

    first->view()->setNeedsLayout();
    // Advancing by zero lets pending layout run without time passing. It also keeps the two
    // requests apart, so each gets its own pass and its own entry.
    clock().advance(0);
    first->view()->setFrame({0, 0, 100, 100});
    clock().advance(0);

    EXPECT_THAT(take({"A"}), ElementsAre("A.viewDidLayoutSubviews", "A.viewDidLayoutSubviews"));
}

} // namespace
