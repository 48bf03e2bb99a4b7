/*
 * Follows a navigation stack through pushes, pops and replacements, and checks what the window,
 * the delegate, the bar and the status bar show after each. Animated changes finish when the test
 * moves its clock by the transition's duration, so a state can be looked at both during and after
 * a transition. The stack and the views are separate matters: a covered controller stays a child
 * of the navigation controller while its view is out of the window. Callbacks and view loading
 * wait until the stack is on screen.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/NavigationBar.h"
#include "tests/platform/ui/RecordingControllers.h"
#include "tests/platform/ui/WindowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::ui::NavigationController;
using platform::ui::ViewController;
using platform::ui::Window;
using ::testing::ElementsAre;
using testsupport::Log;
using testsupport::RecordingNavigationDelegate;

class NavigationControllerTest : public testsupport::WindowTest {
protected:
    std::shared_ptr<ViewController> home = testsupport::titledController("home");
    std::shared_ptr<ViewController> detail = testsupport::titledController("detail");
    std::shared_ptr<ViewController> more = testsupport::titledController("more");
};

TEST_F(NavigationControllerTest, CoveredEntriesAreOutOfTheWindowOnceTheTransitionHasEnded) {
    const auto navigation = NavigationController::withRoot(home);
    show(navigation);

    // With the animation running, the outgoing view has to stay in the window; it is taken out
    // when the clock reaches the end of the transition.
    navigation->pushViewController(detail, true);
    EXPECT_NE(home->view()->window(), nullptr) << "both views take part in the transition";
    clock().advance(NavigationController::transitionDuration);

    EXPECT_EQ(home->view()->window(), nullptr);
    EXPECT_EQ(detail->view()->window(), window);
    // The point is converted from the view's coordinates to those of the window's hit test. The
    // view reaches up under the translucent bar, so the point lies 100 down to get clear of it.
    EXPECT_EQ(window->hitTest(detail->view()->convertPointTo({10, 100}, nullptr)), detail->view());
    EXPECT_EQ(home->navigationController(), navigation) << "a covered entry stays on the stack";
}

TEST_F(NavigationControllerTest, TheDelegateHearsOfTheRootWhenTheStackIsFirstShownAndOfEveryControllerAfter) {
    const auto log = std::make_shared<Log>();
    const auto delegate = std::make_shared<RecordingNavigationDelegate>(log);
    const auto navigation = NavigationController::withRoot(home);
    navigation->setDelegate(delegate);
    // The root was pushed before the delegate was set, and it is not on screen yet; its willShow
    // and didShow come with the first showing.
    EXPECT_TRUE(log->empty());

    show(navigation);
    navigation->pushViewController(detail, false);
    navigation->popViewController(false);

    // Without animation both calls of a pair come within the change itself, so the clock need not
    // move. A pop reports the controller that is uncovered, not the one that leaves.
    EXPECT_THAT(*log,
                ElementsAre("delegate.willShow home", "delegate.didShow home", "delegate.willShow detail",
                            "delegate.didShow detail", "delegate.willShow home", "delegate.didShow home"));
}

// A subclass that changes how pushes happen, as the system's own navigation controller does.
class CountingNavigation : public NavigationController {
public:
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) override {
        ++pushes;
        NavigationController::pushViewController(controller, animated);
    }
    int pushes = 0;
};

// A base class constructor would call its own push, since the subclass does not exist yet at that
// point. One counted push shows that the root is pushed on the finished object, so overrides see
// it too.
TEST_F(NavigationControllerTest, ARootGivenAtCreationGoesThroughTheOverriddenPush) {
    const auto navigation = NavigationController::withRoot<CountingNavigation>(home);

    EXPECT_EQ(navigation->pushes, 1);
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(home));
    EXPECT_EQ(home->parent(), navigation);
}

// A navigation controller with a picture behind its screens, as the system's own has.
class BackdropNavigation : public NavigationController {
public:
    void viewDidLoad() override {
        // The base class goes first, so that index 0 puts the backdrop behind whatever it has
        // already added.
        NavigationController::viewDidLoad();
        view()->insertSubview(backdrop, 0);
    }
    std::shared_ptr<platform::ui::View> backdrop = std::make_shared<platform::ui::View>();
};

TEST_F(NavigationControllerTest, ScreensStayBetweenWhatIsBehindThemAndWhatSlidesUnderTheBar) {
    const auto navigation = NavigationController::withRoot<BackdropNavigation>(home);
    show(navigation);
    const auto banner = std::make_shared<platform::ui::View>();
    // The banner sits above the screens and below the bar. If a push or pop brought the screens to
    // the front, they would cover it, and the order checked below would change.
    navigation->view()->insertSubviewBelow(banner, navigation->navigationBar());

    navigation->pushViewController(detail, true);
    clock().advance(NavigationController::transitionDuration);
    navigation->popViewController(true);
    clock().advance(NavigationController::transitionDuration);

    // The screens share one view of their own inside the navigation controller's view. Swapping
    // them there leaves the order of its siblings alone, and after the pop only the uncovered
    // screen is left in it.
    const auto screens = home->view()->superview();
    EXPECT_THAT(navigation->view()->subviews(),
                ElementsAre(navigation->backdrop, screens, banner, navigation->navigationBar()));
    EXPECT_THAT(screens->subviews(), ElementsAre(home->view()));
}

TEST_F(NavigationControllerTest, PopsReturnWhatTheyTookAndKeepTheRoot) {
    const auto navigation = NavigationController::withRoot(home);
    show(navigation);
    navigation->pushViewController(detail, false);
    navigation->pushViewController(more, false);

    // The popped controllers come back in stack order, lowest first, not in the order in which
    // they would leave one by one.
    EXPECT_THAT(navigation->popToRootViewController(false), ElementsAre(detail, more));
    EXPECT_EQ(navigation->popViewController(false), nullptr) << "the root is never popped";
    EXPECT_THAT(navigation->viewControllers(), ElementsAre(home));
    // A popped controller loses its parent as well as its place in the window, so it can be put on
    // a stack again, as happens below.
    EXPECT_EQ(detail->parent(), nullptr);
    EXPECT_EQ(more->view()->window(), nullptr);
    EXPECT_EQ(home->view()->window(), window);

    navigation->setViewControllers({home, detail, more}, false);
    EXPECT_THAT(navigation->popToViewController(detail, false), ElementsAre(more));
    // A target that is not on the stack pops nothing: the list is empty and the top stays as it
    // was.
    EXPECT_THAT(navigation->popToViewController(testsupport::titledController("stranger"), false),
                ElementsAre());
    EXPECT_EQ(navigation->topViewController(), detail);
}

TEST_F(NavigationControllerTest, ANewChangeEndsTheRunningTransitionFirst) {
    const auto navigation = NavigationController::withRoot(home);
    show(navigation);

    navigation->pushViewController(detail, true);
    // This second push comes while the first is still running. The clock has not moved, so home
    // can only have left the window because the new change ended the old one.
    navigation->pushViewController(more, true);
    EXPECT_EQ(home->view()->window(), nullptr) << "the first push ended when the second began";
    // One duration is enough, as only the second transition is left to run.
    clock().advance(NavigationController::transitionDuration);

    EXPECT_TRUE(more->hasAppeared());
    // The controller in the middle must not be left halfway through appearing, though its own
    // transition was cut short.
    EXPECT_FALSE(detail->isAppearing());
    EXPECT_EQ(detail->view()->window(), nullptr);
}

TEST_F(NavigationControllerTest, ChangesOffScreenRunNoCallbacksAndTheTopAppearsWhenShown) {
    const auto log = std::make_shared<Log>();
    const auto root = std::make_shared<testsupport::RecordingController>("root", log);
    const auto top = std::make_shared<testsupport::RecordingController>("top", log);
    const auto navigation = NavigationController::withRoot(root);
    // Asking for animation makes no difference off screen: the stack changes, but no view is
    // loaded and no callback is sent.
    navigation->pushViewController(top, true);
    EXPECT_TRUE(log->empty());

    show(navigation);

    // Only the top controller is loaded and told, and it goes through the whole sequence once,
    // whatever was pushed before the stack was shown.
    EXPECT_THAT(*log, ElementsAre("top.loadView", "top.viewDidLoad", "top.viewWillAppear",
                                  "top.viewDidLayoutSubviews", "top.viewDidAppear"));
    EXPECT_FALSE(root->isViewLoaded()) << "a covered entry loads only when it is shown";
}

TEST_F(NavigationControllerTest, TheContentStartsBelowAnOpaqueBarAndUnderATranslucentOrHiddenOne) {
    const auto navigation = NavigationController::withRoot(home);
    show(navigation);
    // The navigation bar lies below the status bar, so content under an opaque bar starts at the
    // sum of both heights.
    const double barBottom = Window::statusBarHeight + NavigationController::barHeight;
    EXPECT_EQ(navigation->navigationBar()->frame().maxY(), barBottom);
    EXPECT_EQ(home->view()->frame().minY(), 0) << "the bar is translucent by default";

    // The bar turns opaque before the push, so the pushed view is laid out under the new rule: its
    // top moves from 0 to the bar's bottom edge.
    navigation->navigationBar()->setTranslucent(false);
    navigation->pushViewController(detail, false);
    EXPECT_EQ(detail->view()->frame().minY(), barBottom);

    navigation->setNavigationBarHidden(true, false);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // With the bar hidden the content takes the full bounds, even though the bar is still set to
    // opaque.
    EXPECT_EQ(detail->view()->frame(), navigation->view()->bounds());
}

TEST_F(NavigationControllerTest, TheBarShowsTheStacksItemsAndItsBackButtonPops) {
    const auto navigation = NavigationController::withRoot(home);
    show(navigation);
    navigation->pushViewController(detail, false);

    const auto& items = navigation->navigationBar()->items();
    // The bar holds one item for each controller on the stack, with the top one's last.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.back()->title(), "detail");

    // Sending the control event stands in for a tap on the button. The clock then moves on, so
    // that the pop has finished in either case.
    navigation->navigationBar()->backButton()->sendActions(platform::ui::controlEvent::TouchUpInside);
    clock().advance(NavigationController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(NavigationControllerTest, TheTopControllerDecidesTheStatusBarAndTheBarMovesWithIt) {
    class FullScreen : public ViewController {
    public:
        bool prefersStatusBarHidden() const override { return true; }
    };
    // Inside another container, whose own frame does not change with the strip.
    const auto navigation = NavigationController::withRoot(home);
    const auto tabs = std::make_shared<platform::ui::TabBarController>();
    tabs->setViewControllers({navigation});
    show(tabs);
    EXPECT_FALSE(window->statusBar().isHidden());
    EXPECT_EQ(navigation->navigationBar()->frame().minY(), Window::statusBarHeight);

    navigation->pushViewController(std::make_shared<FullScreen>(), false);
    // Pending work on the main run loop is carried out first, because the status bar need not
    // follow within the push itself.
    platform::RunLoop::main().runPending();
    EXPECT_TRUE(window->statusBar().isHidden());
    // The question who decides passes from the tab controller through the navigation controller
    // down to its top.
    EXPECT_EQ(window->statusBarController(), navigation->topViewController());
    // With the strip hidden the bar moves up to 0, although the navigation controller's own frame
    // gives no sign of the change.
    EXPECT_EQ(navigation->navigationBar()->frame().minY(), 0);

    navigation->popViewController(false);
    clock().advance(NavigationController::transitionDuration);
    EXPECT_FALSE(window->statusBar().isHidden());
    EXPECT_EQ(navigation->navigationBar()->frame().minY(), Window::statusBarHeight);
}

// The strip's default ink reads on what it lies on: the bar while the bar is shown, else the top
// controller's background, else the container's; it follows a colour changed after it was shown,
// and a controller that asks for light content gets it on any ground.
TEST_F(NavigationControllerTest, TheStatusBarInkReadsOnTheBarOrTheBackgroundUnderIt) {
    class LightContent : public ViewController {
    public:
        platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
            return platform::ui::StatusBarStyle::LightContent;
        }
    };
    namespace colors = platform::graphics::colors;
    const platform::graphics::Color harbourNight{0.05, 0.1, 0.14, 1};
    const platform::graphics::Color sand{0.96, 0.92, 0.82, 1};
    // An empty colour means that none is set. Take the clear screen in a dark container: the bar
    // is hidden, so its sand tint does not count; the screen is clear, so the container's dark
    // colour decides, and the ink is white. Colours that must not count are mostly chosen to give
    // the opposite ink, so a wrong choice of ground shows up.
    const struct {
        const char* name;
        bool lightContent;
        bool barHidden;
        std::optional<platform::graphics::Color> barTint;
        std::optional<platform::graphics::Color> topBackground;
        std::optional<platform::graphics::Color> containerBackground;
        platform::graphics::Color ink;
    } cases[] = {
        {"dark bar over a light screen", false, false, harbourNight, sand, std::nullopt, colors::white},
        {"light bar over a dark screen", false, false, sand, harbourNight, std::nullopt, colors::black},
        {"the platform's bar", false, false, std::nullopt, harbourNight, std::nullopt, colors::black},
        {"no bar, dark screen", false, true, sand, harbourNight, sand, colors::white},
        {"no bar, light screen", false, true, harbourNight, sand, harbourNight, colors::black},
        {"no bar, clear screen in a dark container", false, true, sand, colors::clear, harbourNight,
         colors::white},
        {"light content on a light bar", true, false, sand, sand, std::nullopt, colors::white},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::shared_ptr<ViewController> top =
            test.lightContent ? std::make_shared<LightContent>() : std::make_shared<ViewController>();
        // Everything is set before the stack is shown, so these cases cover only the ink chosen at
        // first showing.
        top->view()->setBackgroundColor(test.topBackground);
        const auto navigation = NavigationController::withRoot(top);
        navigation->view()->setBackgroundColor(test.containerBackground);
        navigation->navigationBar()->setBarTintColor(test.barTint);
        navigation->setNavigationBarHidden(test.barHidden, false);
        show(navigation);
        EXPECT_EQ(window->statusBar().inkColor(), test.ink);
    }

    const auto navigation = NavigationController::withRoot(home);
    navigation->navigationBar()->setBarTintColor(sand);
    show(navigation);
    // The ink turns from black to white with no push, pop or other change to the stack, so the
    // tint alone has to bring the update about.
    navigation->navigationBar()->setBarTintColor(harbourNight);
    EXPECT_EQ(window->statusBar().inkColor(), colors::white) << "a bar that darkens once shown";
}

} // namespace
