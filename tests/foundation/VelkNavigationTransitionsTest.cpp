/*
 * Checks which animation a push or pop plays and how the controller remembers it. A push adds the
 * screen's transition type to a per-controller stack of entries, and a pop takes the last entry
 * off and plays its reverse. The effects are read from the transitions recorded on the
 * controller's view and on that view's layer, from the animation tracker, and from whether the
 * platform itself is animating. A table drives the basic round trip, and the other tests cover
 * order, themes, plain controllers, missing entries and separate tabs.
 */
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkTransitionTypes.h"
#include "platform/ui/events/Animation.h"
#include "runtime/VelkApplication.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {
namespace {

using fixtures::makeScreen;
using platform::ui::LayerTransition;
using platform::ui::LayerTransitionSubtype;
using platform::ui::LayerTransitionType;
using platform::ui::ViewTransition;
using platform::ui::ViewTransitionKind;
using Types = std::vector<VelkTransitionTypes>;
using enum VelkTransitionTypes;

// Duration and key are the same for all the expected layer transitions, so the table rows differ
// in type and direction alone.
LayerTransition layerTransition(LayerTransitionType type,
                                std::optional<LayerTransitionSubtype> subtype = {}) {
    return {.type = type, .subtype = subtype, .duration = 0.35, .key = "Animate"};
}

// What one push and its pop leave on the navigation controller's view.
struct TransitionCase {
    VelkTransitionTypes type;
    // The first element belongs to the push and the second to the pop. Both lists are empty for
    // types that don't animate this way.
    std::vector<LayerTransition> layerTransitions;
    std::vector<ViewTransition> viewTransitions;
    // Only the normal type lets the platform animate the stack change.
    bool platformAnimated = false;
    // Growth leaves nothing in either list, so it needs its own flag and is checked through the
    // running animations instead.
    bool grows = false;
};

// Pop entries mirror their push: slideUp enters with FromTop and leaves with FromBottom, and
// slideDown does the opposite. Fade has no direction and appears twice unchanged. The row for none
// expects no effect of any kind.
const std::vector<TransitionCase> transitionCases{
    {normal, {}, {}, true},
    {none, {}, {}},
    {fade, {layerTransition(LayerTransitionType::Fade), layerTransition(LayerTransitionType::Fade)}, {}},
    {slideUp,
     {layerTransition(LayerTransitionType::Push, LayerTransitionSubtype::FromTop),
      layerTransition(LayerTransitionType::Push, LayerTransitionSubtype::FromBottom)},
     {}},
    {slideDown,
     {layerTransition(LayerTransitionType::Push, LayerTransitionSubtype::FromBottom),
      layerTransition(LayerTransitionType::Push, LayerTransitionSubtype::FromTop)},
     {}},
    {curl, {}, {{ViewTransitionKind::CurlUp, 0.75}, {ViewTransitionKind::CurlDown, 0.75}}},
    {flip, {}, {{ViewTransitionKind::FlipFromRight, 0.75}, {ViewTransitionKind::FlipFromLeft, 0.75}}},
    {grow, {}, {}, false, true},
};

// The count is capped at the list's size, so asking for one element of an empty list gives an
// empty list. That lets one check after the push serve the rows with and without transitions.
template <class T> std::vector<T> firstOf(const std::vector<T>& items, std::size_t count) {
    return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size()))};
}

class VelkNavigationTransitionsTest : public fixtures::NavigationFixture {
protected:
    // The tracker is asked about the layer of the controller's whole view, since that is what
    // grows, not the pushed screen's view.
    static bool viewAnimates(VelkNavigationController& navigation) {
        return platform::ui::AnimationTracker::shared().hasAnimations(navigation.view()->layer());
    }

    // The growth from a speck takes half a second, whichever way the screen goes.
    void expectGrowth(VelkNavigationController& navigation) {
        // The transform already holds its final value while the animation still runs, so the
        // tracker has to tell whether it is over. The two clock steps, to 0.49 and then 0.51,
        // bracket the half second without depending on its exact end. Call this right after the
        // push or pop, before settle(), or the timing no longer starts at zero.
        EXPECT_TRUE(navigation.view()->transform().isIdentity());
        EXPECT_TRUE(viewAnimates(navigation));
        clock().advance(0.49);
        EXPECT_TRUE(viewAnimates(navigation));
        clock().advance(0.02);
        EXPECT_FALSE(viewAnimates(navigation));
    }
};

// Push and pop are both asked for without animation, yet the normal type still gets a platform
// transition: for screens the type decides, not the argument.
TEST_F(VelkNavigationTransitionsTest, EachTypePushesWithItsAnimationAndPopsWithTheReverse) {
    for (const auto& expected : transitionCases) {
        SCOPED_TRACE(std::string(rawValue(expected.type)));
        const auto root = makeScreen("root");
        const auto navigation = showStack(root);
        const auto& layer = navigation->view()->layer();
        const auto screen = makeScreen("next");
        // Must come before the push, which is when the type is turned into a stack entry.
        screen->setMutableTransitionType(expected.type);

        navigation->pushViewController(screen, false);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(navigation->transitions().transitionStack, (Types{normal, expected.type}));
        // The pending type is back to normal once the push returns, so it can't leak into the next
        // push.
        EXPECT_EQ(navigation->transitions().pendingTransitionType, normal);
        EXPECT_EQ(navigation->isTransitioning(), expected.platformAnimated);
        // The recorded lists only grow in this round: after the push they hold the first expected
        // element, after the pop both.
        EXPECT_EQ(layer.transitions(), firstOf(expected.layerTransitions, 1));
        EXPECT_EQ(navigation->view()->transitions(), firstOf(expected.viewTransitions, 1));
        if (expected.grows) {
            expectGrowth(*navigation);
        }
        settle();

        EXPECT_EQ(navigation->popViewController(false), screen);
        EXPECT_EQ(navigation->topViewController(), root);
        // The root's own entry stays, because the root is not popped.
        EXPECT_EQ(navigation->transitions().transitionStack, Types{normal});
        EXPECT_EQ(navigation->isTransitioning(), expected.platformAnimated);
        EXPECT_EQ(layer.transitions(), expected.layerTransitions);
        EXPECT_EQ(navigation->view()->transitions(), expected.viewTransitions);
        if (expected.grows) {
            expectGrowth(*navigation);
        }
        settle();
        EXPECT_FALSE(viewAnimates(*navigation));
    }
}

TEST_F(VelkNavigationTransitionsTest, PopsPlayTheEntriesInReverseOrderOfThePushes) {
    const auto navigation = showStack(makeScreen("root"));
    for (const auto type : {fade, normal, curl}) {
        const auto screen = makeScreen("screen");
        screen->setMutableTransitionType(type);
        navigation->pushViewController(screen, true);
        settle();
    }
    EXPECT_EQ(navigation->transitions().transitionStack, (Types{normal, fade, normal, curl}));
    // These references follow the live lists, so the later size checks see what each pop adds.
    const auto& layerTransitions = navigation->view()->layer().transitions();
    const auto& viewTransitions = navigation->view()->transitions();

    // The animated argument is set against the entry on purpose in the first two pops: the curl
    // asks for animation but gets no platform transition, and the normal one asks for none but
    // gets it.
    navigation->popViewController(true);
    EXPECT_EQ(viewTransitions.back(), (ViewTransition{ViewTransitionKind::CurlDown, 0.75}));
    EXPECT_FALSE(navigation->isTransitioning());
    settle();

    navigation->popViewController(false);
    EXPECT_TRUE(navigation->isTransitioning());
    // The one layer transition is from pushing the fade. Popping the normal entry adds none, and
    // popping the fade makes it two.
    EXPECT_EQ(layerTransitions.size(), 1U);
    settle();

    navigation->popViewController(true);
    EXPECT_EQ(layerTransitions.size(), 2U);
    EXPECT_EQ(layerTransitions.back(), layerTransition(LayerTransitionType::Fade));
    EXPECT_EQ(navigation->transitions().transitionStack, Types{normal});
}

// The theme is in place before the stack is built, so the root's entry is slideUp as well. A curl
// would have shown up among the view transitions, which stay empty.
TEST_F(VelkNavigationTransitionsTest, ThemeTransitionAppliesAndTheScreensOwnKeyIsIgnored) {
    auto theme = std::make_shared<VelkTheme>();
    theme->jsonVars = std::make_shared<const platform::Json>(platform::Json{{"transitionType", "slideUp"}});
    VelkApplication::shared()->themes.push_back(theme);
    const auto navigation = showStack(makeScreen("root"));

    navigation->pushViewController(makeScreen("next", {{"transitionType", "curl"}}), false);
    EXPECT_EQ(navigation->transitions().transitionStack, (Types{slideUp, slideUp}));
    EXPECT_TRUE(navigation->view()->transitions().empty());
}

// For plain controllers the push follows its animated argument, but it still records a normal
// entry to keep the entries in line with the stack. Popping them therefore animates even when
// asked not to, and the fade below is still there for its own screen.
TEST_F(VelkNavigationTransitionsTest, ControllersThatAreNoScreensArePushedAsAskedOverTheScreensEntries) {
    const auto root = makeScreen("root");
    const auto navigation = showStack(root);
    const auto screen = makeScreen("next");
    screen->setMutableTransitionType(fade);
    navigation->pushViewController(screen, false);
    settle();

    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    EXPECT_FALSE(navigation->isTransitioning());
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), true);
    EXPECT_TRUE(navigation->isTransitioning());
    settle();
    EXPECT_EQ(navigation->transitions().transitionStack, (Types{normal, fade, normal, normal}));

    navigation->popViewController(false);
    EXPECT_TRUE(navigation->isTransitioning());
    settle();
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(navigation->transitions().transitionStack, (Types{normal, fade}));
    // Still one, from the push of the fade: the two plain pops played nothing on the layer.
    // Popping the faded screen adds the second.
    EXPECT_EQ(navigation->view()->layer().transitions().size(), 1U);

    navigation->popViewController(false);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(navigation->view()->layer().transitions().size(), 2U);
}

TEST_F(VelkNavigationTransitionsTest, PoppingWithNoEntryLeftAnimatesThePlatformPop) {
    const auto navigation = showStack(makeScreen("root"));
    // Controllers set as a whole get no entries, so the root's is the only one.
    navigation->setViewControllers({navigation->viewControllers().front(), makeScreen("set")}, false);
    // The stack holds two controllers but one entry, so this pop uses up the root's entry and
    // leaves none.
    navigation->popViewController(false);
    settle();
    EXPECT_TRUE(navigation->transitions().transitionStack.empty());
    navigation->setViewControllers({navigation->viewControllers().front(), makeScreen("again")}, false);

    // With no entry to take, the pop falls back to the platform animation, although false was
    // passed, and the entry stack stays empty.
    navigation->popViewController(false);
    EXPECT_TRUE(navigation->isTransitioning());
    EXPECT_TRUE(navigation->transitions().transitionStack.empty());
}

// If entries were shared between controllers, the first tab's pop would find the second tab's curl
// on top. The second tab must also keep its entries and its single recorded transition untouched.
TEST_F(VelkNavigationTransitionsTest, EachTabKeepsItsOwnEntries) {
    const auto tabs = showTabs({makeScreen("a"), makeScreen("b")});
    const auto& firstTab = tabs[0];
    const auto& secondTab = tabs[1];

    const auto faded = makeScreen("faded");
    faded->setMutableTransitionType(fade);
    firstTab->pushViewController(faded, false);
    const auto curled = makeScreen("curled");
    curled->setMutableTransitionType(curl);
    secondTab->pushViewController(curled, false);
    settle();

    // The curl was pushed last, but the first tab's pop plays its own fade.
    EXPECT_EQ(firstTab->popViewController(true), faded);
    EXPECT_EQ(firstTab->view()->layer().transitions().size(), 2U);
    EXPECT_TRUE(firstTab->view()->transitions().empty());
    EXPECT_EQ(firstTab->transitions().transitionStack, Types{normal});
    EXPECT_EQ(secondTab->transitions().transitionStack, (Types{normal, curl}));
    EXPECT_EQ(secondTab->view()->transitions().size(), 1U);
}

} // namespace
} // namespace harrowmere
