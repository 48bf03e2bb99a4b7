/*
 * Checks when view controllers load their views and which lifecycle calls they hear, and how a
 * window arranges its root controller's view. Recording controllers write each call into a log
 * shared with the fixture, and tests compare the whole log, so a missing, extra or reordered call
 * fails. Calling view() is what loads a view, so checks on the unloaded state have to come before
 * it.
 */
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/TabBarItem.h"
#include "tests/platform/ui/RecordingControllers.h"
#include "tests/support/FreshHomeTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::ui::View;
using platform::ui::ViewController;
using platform::ui::Window;
using ::testing::ElementsAre;
using testsupport::Log;
using testsupport::RecordingController;

class ViewControllerTest : public testsupport::FreshHomeTest {
protected:
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(ViewControllerTest, TheViewLoadsOnceOnFirstUse) {
    const auto controller = std::make_shared<RecordingController>("c", log);
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->viewIfLoaded(), nullptr);

    const auto view = controller->view();
    // The second call returns the loaded view and adds nothing to the log.
    controller->view();

    EXPECT_THAT(*log, ElementsAre("c.loadView", "c.viewDidLoad"));
    EXPECT_EQ(view->frame(), platform::ui::Screen::main().bounds());
    EXPECT_EQ(view->owner().get(), controller.get()) << "the controller hears its view's layout passes";
}

TEST_F(ViewControllerTest, AControllerMayGiveItselfAViewOfItsOwn) {
    class Custom : public ViewController {
    public:
        // An override of loadView has to supply the view through setView. The 10 by 10 size, not
        // the screen's, shows that no default view replaced it.
        void loadView() override { setView(std::make_shared<View>(platform::graphics::Rect{0, 0, 10, 10})); }
    };
    const auto controller = std::make_shared<Custom>();

    EXPECT_EQ(controller->view()->frame().size, (platform::graphics::Size{10, 10}));
}

TEST_F(ViewControllerTest, TheTitleNamesTheNavigationAndTabBarItems) {
    const auto controller = std::make_shared<ViewController>();

    controller->setTitle("Weather");

    EXPECT_EQ(controller->title(), "Weather");
    EXPECT_EQ(controller->navigationItem()->title(), "Weather");
    EXPECT_EQ(controller->tabBarItem()->title(), "Weather");
}

TEST_F(ViewControllerTest, AChildIsToldOfItsMovesAndHearsItsParentsAppearance) {
    // Adds the two move hooks to the recorded calls and logs whether a parent was given; null
    // means the child is leaving.
    class Child : public RecordingController {
    public:
        using RecordingController::RecordingController;
        void willMove(const std::shared_ptr<ViewController>& parent) override {
            record(parent ? "willMove parent" : "willMove none");
        }
        void didMove(const std::shared_ptr<ViewController>& parent) override {
            record(parent ? "didMove parent" : "didMove none");
        }
    };
    const auto parent = std::make_shared<ViewController>();
    const auto child = std::make_shared<Child>("child", log);
    const auto window = std::make_shared<Window>();

    // addChild reports willMove itself but leaves didMove to the caller, who sends it once the
    // child's view is in place. Removal mirrors this: the caller sends willMove(nullptr), and
    // removeFromParent reports didMove.
    parent->addChild(child);
    // Asking for the child's view here loads it, which puts loadView and viewDidLoad between the
    // two move calls.
    parent->view()->addSubview(child->view());
    child->didMove(parent);
    window->setRootViewController(parent);
    window->makeKeyAndVisible();
    child->willMove(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParent();

    EXPECT_THAT(*log,
                ElementsAre("child.willMove parent", "child.loadView", "child.viewDidLoad",
                            "child.didMove parent", "child.viewWillAppear", "child.viewDidLayoutSubviews",
                            "child.viewDidAppear", "child.willMove none", "child.didMove none"));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(ViewControllerTest, TheWindowKeepsItsOverlaysAboveTheRoot) {
    const auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    const auto overlay = std::make_shared<View>();
    window->addSubview(overlay);
    const auto root = std::make_shared<ViewController>();

    // The root arrives after the window is visible and already has an overlay. Its view must still
    // go to the back, with the overlay above it and the status bar last, which is frontmost.
    window->setRootViewController(root);

    EXPECT_THAT(window->subviews(), ElementsAre(root->view(), overlay, window->subviews().back()));
    EXPECT_EQ(window->subviews().back().get(), &window->statusBar());
    EXPECT_EQ(root->view()->frame(), window->bounds());
}

TEST_F(ViewControllerTest, AHiddenWindowShowsItsRootOnlyWhenMadeVisible) {
    const auto window = std::make_shared<Window>();
    const auto root = std::make_shared<RecordingController>("root", log);

    window->setRootViewController(root);
    // Setting the root of a hidden window does not even load its view; loading, appearance and
    // layout all wait for makeKeyAndVisible.
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(window->isKeyWindow());
    window->makeKeyAndVisible();

    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_THAT(*log, ElementsAre("root.loadView", "root.viewDidLoad", "root.viewWillAppear",
                                  "root.viewDidLayoutSubviews", "root.viewDidAppear"));
}

} // namespace
