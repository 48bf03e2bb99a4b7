/*
 * Checks how view controllers are presented over a window's root and taken away again. A scene
 * puts a navigation stack in a shown window; a test then presents from the stack, or from a sheet
 * already up, and reads the result from the window's chain, the controllers' links to each other
 * and their appearance flags. Unanimated calls are checked straight after they return, while the
 * animated one needs the test clock moved on before its completion runs. Refusals are driven from
 * a table, with a new scene for every case.
 */
#include "platform/core/ConsoleLog.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/FreshHomeTest.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::ui::ModalPresentationStyle;
using platform::ui::NavigationController;
using platform::ui::ViewController;
using platform::ui::Window;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A screen on a navigation stack in a shown window, and two controllers to present.
struct Scene {
    // Runs after the members below are initialised, so the window and the navigation controller
    // already exist. The root goes in before the window is shown.
    Scene() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    // Built from `screen`, so it must stay declared after it: members are initialised in
    // declaration order.
    std::shared_ptr<NavigationController> navigation = NavigationController::withRoot(screen);
    std::shared_ptr<ViewController> sheet = std::make_shared<ViewController>();
    std::shared_ptr<ViewController> other = std::make_shared<ViewController>();
};

// `FreshHomeTest` is constructed before `Scene`, and both before gtest calls `SetUp`, so the
// window is already shown by then. Inheriting the scene lets test bodies use its members by name.
class PresentationTest : public testsupport::FreshHomeTest, protected Scene {};

TEST_F(PresentationTest, AChildPresentsThroughItsOutermostContainer) {
    screen->present(sheet, false);

    // The request came from `screen`, but the navigation controller around it is recorded as the
    // presenter. `screen` still reports the sheet as its own, so callers can ask either one.
    EXPECT_EQ(sheet->presentingViewController(), navigation);
    EXPECT_EQ(navigation->presentedViewController(), sheet);
    EXPECT_EQ(screen->presentedViewController(), sheet);
    EXPECT_EQ(navigation->visibleViewController(), sheet);
    EXPECT_THAT(window->presentedChain(), ElementsAre(sheet));
    EXPECT_EQ(window->topmostController(), sheet);
}

TEST_F(PresentationTest, PresentationsStackAndADismissalTakesEverythingAboveIt) {
    sheet->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    screen->present(sheet, false);
    sheet->present(other, false);
    EXPECT_THAT(window->presentedChain(), ElementsAre(sheet, other));
    // Subviews run from back to front, so the first one is the root's view. This style keeps it in
    // the window beneath the sheet.
    EXPECT_EQ(window->subviews().front(), navigation->view())
        << "an over-full-screen sheet leaves the root shown";

    bool dismissed = false;
    // Called on the controller at the bottom of the chain, not on `other` at its top, so one call
    // has to remove both.
    screen->dismiss(false, [&] { dismissed = true; });

    EXPECT_TRUE(dismissed);
    EXPECT_THAT(window->presentedChain(), IsEmpty());
    EXPECT_EQ(other->view()->window(), nullptr);
    EXPECT_EQ(sheet->view()->window(), nullptr);
    EXPECT_EQ(screen->view()->window(), window);
}

// One row of the table. `arrange` brings a new scene into the state under test, and `presenter`
// picks the controller afterwards; both take the scene as an argument because it does not exist
// yet when the table is built.
struct Refusal {
    const char* name;
    std::function<void(Scene&)> arrange;
    std::function<std::shared_ptr<ViewController>(Scene&)> presenter;
};

TEST_F(PresentationTest, RefusedPresentationsLeaveTheChainAsItWasAndRunNoCompletion) {
    const std::vector<Refusal> cases = {
        {"a presenter out of the window", [](Scene&) {}, [](Scene& test) { return test.other; }},
        {"a covered stack entry",
         [](Scene& test) { test.navigation->pushViewController(std::make_shared<ViewController>(), false); },
         [](Scene& test) { return test.screen; }},
        {"a presenter that already presents", [](Scene& test) { test.screen->present(test.sheet, false); },
         [](Scene& test) { return test.screen; }},
        {"a presenter being presented", [](Scene& test) { test.screen->present(test.sheet, true); },
         [](Scene& test) { return test.sheet; }},
        {"a presenter being dismissed",
         [](Scene& test) {
             // The sheet goes up without animation so that it is fully presented. The animated
             // dismissal is then still under way when the case asks it to present, as nothing
             // moves the clock on.
             test.screen->present(test.sheet, false);
             test.sheet->dismiss(true);
         },
         [](Scene& test) { return test.sheet; }},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        Scene scene;
        refusal.arrange(scene);
        // Taken after `arrange`, because the chain is not empty in every case: where a sheet is
        // already up, it must still be there afterwards.
        const auto chainBefore = scene.window->presentedChain();
        const auto newcomer = std::make_shared<ViewController>();
        // Has to exist before the refused call, whose message it is there to catch.
        platform::ConsoleCapture console;
        bool completed = false;

        refusal.presenter(scene)->present(newcomer, false, [&] { completed = true; });

        EXPECT_EQ(scene.window->presentedChain(), chainBefore);
        EXPECT_FALSE(completed);
        EXPECT_EQ(newcomer->presentingViewController(), nullptr);
        EXPECT_TRUE(console.contains("Attempt to present"));
    }
}

TEST_F(PresentationTest, AnAnimatedPresentationEndsAfterItsDuration) {
    bool presented = false;
    screen->present(sheet, true, [&] { presented = true; });
    EXPECT_TRUE(sheet->isBeingPresented());
    EXPECT_FALSE(presented);

    // Before this no time has passed on the test clock, so the completion is still pending. Moving
    // it on by 0.3 is enough to finish the animation.
    clock().advance(0.3);

    EXPECT_TRUE(presented);
    EXPECT_FALSE(sheet->isBeingPresented());
    EXPECT_TRUE(sheet->hasAppeared());
}

TEST_F(PresentationTest, ReplacingTheRootDropsTheOldTreeAndItsPresentations) {
    screen->present(sheet, false);
    const auto replacement = std::make_shared<ViewController>();
    // Weak pointers watch the old controllers without keeping them alive, so they can show whether
    // anything else still does.
    std::weak_ptr<NavigationController> oldRoot = navigation;
    std::weak_ptr<ViewController> oldScreen = screen;

    window->setRootViewController(replacement);
    EXPECT_THAT(window->presentedChain(), IsEmpty());
    EXPECT_FALSE(sheet->isAppearing());
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_FALSE(screen->isAppearing());
    // The fixture's own references go last, after the checks that still need `screen`. From here
    // only a forgotten reference elsewhere could keep the old tree alive.
    navigation.reset();
    screen.reset();

    EXPECT_TRUE(oldRoot.expired()) << "nothing keeps the old tree alive";
    EXPECT_TRUE(oldScreen.expired());
    EXPECT_EQ(window->subviews().front(), replacement->view());
    EXPECT_TRUE(replacement->hasAppeared());
}

} // namespace
