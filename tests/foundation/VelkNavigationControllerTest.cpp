/*
 * Builds navigation stacks out of test screens, pushes and pops on them, and checks what the
 * controller does to the screens, to its own view and to shared settings. The ad tests set rates
 * in the shared ad settings, pop to reveal a screen, and end that screen's attempt by hand to
 * watch the rate come back. Tabs, themes and favourites come from the shared application object,
 * so a test fills that in before it creates the controller that reads it. Many checks run right
 * after a push or pop, before settle(), and so cover what happens during the call itself.
 */
#include "foundation/VelkNavigationController.h"

#include "foundation/FavoritesBarButton.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/SystemTint.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::AttemptScreen;
using fixtures::FreeFormTestScreen;
using fixtures::makeScreen;
using platform::Json;
using platform::ui::DeviceOrientation;

// The navigation member is filled by stackOf() alone. Tests that call showStack() themselves
// declare a local of the same name, which hides the member.
class VelkNavigationControllerTest : public fixtures::NavigationFixture {
protected:
    // A screen with no left item counts as having no refresh button, so the negative checks pass
    // for a missing item as well as for one of another kind.
    static bool hasRefreshButton(platform::ui::ViewController& screen) {
        const auto item = screen.navigationItem()->leftBarButtonItem();
        return item != nullptr && item->systemItem() == platform::ui::SystemItem::Refresh;
    }

    // Call order sets tab order: the first call on an empty list makes the first tab.
    static void addTab(const std::string& homescreenItemId) {
        auto tab = std::make_shared<VelkTab>();
        tab->homescreenItemId = homescreenItemId;
        VelkApplication::shared()->tabs.push_back(tab);
    }

    // A stack of the root and `count` screens above it, all shown once.
    std::vector<std::shared_ptr<AttemptScreen>> stackOf(int count) {
        // Index 0 is the root and the last index is the top of the stack, so stackOf(2) returns
        // root, screen1, screen2 and the first pop reveals index 1.
        std::vector<std::shared_ptr<AttemptScreen>> screens{makeScreen("root")};
        navigation = showStack(screens.front());
        for (int index = 1; index <= count; ++index) {
            screens.push_back(makeScreen("screen" + std::to_string(index)));
            navigation->pushViewController(screens.back(), true);
            settle();
        }
        return screens;
    }

    // Reads the shared setting afresh at each call, so a test can follow the rate as it is raised
    // and put back.
    static double showRate() { return AdSettings::shared().interstitialShowRate; }

    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(VelkNavigationControllerTest, OnlyTheSingleStacksRootGetsTheRefreshButton) {
    const auto root = makeScreen("home");
    const auto navigation = showStack(root);
    const auto pushed = makeScreen("next");
    navigation->pushViewController(pushed, true);

    EXPECT_TRUE(hasRefreshButton(*root));
    EXPECT_FALSE(hasRefreshButton(*pushed));
}

// Both screens match the id of a tab, which shows that matching alone is not enough: the tab must
// also be the first. The tabs are registered before the controllers are made, because the buttons
// are checked straight afterwards with nothing shown in between.
TEST_F(VelkNavigationControllerTest, UnderTabsOnlyTheFirstTabsHomeScreenGetsTheRefreshButton) {
    addTab("home");
    addTab("other");
    const auto home = makeScreen("home");
    const auto other = makeScreen("other");
    platform::ui::NavigationController::withRoot<VelkNavigationController>(home);
    platform::ui::NavigationController::withRoot<VelkNavigationController>(other);

    EXPECT_TRUE(hasRefreshButton(*home));
    EXPECT_FALSE(hasRefreshButton(*other));
}

// The back rate is left unset here. The pop still records 25 as the previous rate, but it starts
// no attempt and leaves the screen's delegate and completion alone.
TEST_F(VelkNavigationControllerTest, WithoutBackRateAPopOnlySavesTheShowRate) {
    AdSettings::shared().interstitialShowRate = 25;
    const auto screens = stackOf(1);
    const auto& root = screens.front();
    bool completionRan = false;
    root->setTriedToDisplayInterstitialCompletion([&] { completionRan = true; });
    // Being shown may already have caused attempts, so the test compares against a count taken
    // just before the pop instead of against zero.
    const auto attemptsBefore = root->ratesAtAttempts.size();

    navigation->popViewController(true);
    EXPECT_EQ(navigation->previousRate, 25);
    EXPECT_FALSE(navigation->onBackShow);
    EXPECT_EQ(root->ratesAtAttempts.size(), attemptsBefore);
    EXPECT_EQ(root->delegate(), nullptr);
    // Called by hand to show that the completion set above is still the one stored on the screen
    // after the pop.
    root->triedToDisplayInterstitialCompletion()();
    EXPECT_TRUE(completionRan);
}

// Follows the rate through one full round: 10 before the pop, 80 while the attempt is pending, 10
// once it ends. Both outcomes of the attempt are run, since the rate has to come back whether or
// not an ad was presented.
TEST_F(VelkNavigationControllerTest, TheRevealedScreenTriesAnAdAtTheBackRateAndTheShowRateComesBack) {
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "ad presented" : "no ad");
        AdSettings::shared().interstitialShowRate = 10;
        AdSettings::shared().backIntRate = 80;
        const auto screens = stackOf(1);
        const auto& revealed = screens.front();
        const auto attemptsBefore = revealed->ratesAtAttempts.size();

        navigation->popViewController(true);
        // Fatal on failure, because the next line reads the last element. The count rises by
        // exactly one during the pop itself, with no settle() needed.
        ASSERT_EQ(revealed->ratesAtAttempts.size(), attemptsBefore + 1);
        EXPECT_EQ(revealed->ratesAtAttempts.back(), 80);
        EXPECT_EQ(showRate(), 80);
        EXPECT_TRUE(navigation->onBackShow);
        EXPECT_EQ(navigation->previousRate, 10);
        // The controller makes itself the revealed screen's delegate, in contrast to the pop
        // without a back rate, where the delegate stays null.
        EXPECT_EQ(revealed->delegate(), navigation);

        revealed->endAttempt(presented);
        EXPECT_EQ(showRate(), 10);
        EXPECT_FALSE(navigation->onBackShow);
    }
}

// The second pop happens while the shared rate is already 80. If it saved the current rate as the
// one to restore, 80 would replace 10 and the original would be lost, so previousRate must still
// read 10 after both pops. The rates are set once, before the loop, so the second round also
// relies on the first having restored 10.
TEST_F(VelkNavigationControllerTest, ASecondPopDuringAPendingAttemptStillRestoresTheOriginalRate) {
    AdSettings::shared().interstitialShowRate = 10;
    AdSettings::shared().backIntRate = 80;
    // Each pair: which of the two revealed screens ends its attempt first.
    for (const bool laterEndsFirst : {false, true}) {
        SCOPED_TRACE(laterEndsFirst ? "later attempt ends first" : "earlier attempt ends first");
        const auto screens = stackOf(2);
        navigation->popViewController(true);
        navigation->popViewController(true);
        EXPECT_EQ(navigation->previousRate, 10);
        EXPECT_EQ(screens[0]->ratesAtAttempts.back(), 80);
        EXPECT_EQ(screens[1]->ratesAtAttempts.back(), 80);

        // The first pop reveals screens[1] and the second reveals screens[0], so screens[0] holds
        // the later attempt.
        const auto& first = laterEndsFirst ? screens[0] : screens[1];
        const auto& second = laterEndsFirst ? screens[1] : screens[0];
        first->endAttempt();
        // One attempt is still pending, so the raised rate stays. It drops back to 10 with the
        // last attempt, whichever order they end in.
        EXPECT_EQ(showRate(), 80);
        second->endAttempt();
        EXPECT_EQ(showRate(), 10);
    }
}

// The same overlap as with two pops on one stack, but spread over two controllers. The second tab
// pops while the first has the shared rate at 80, yet its previousRate has to be 10, so the
// original rate must be known across controllers and not just within one.
TEST_F(VelkNavigationControllerTest, AttemptsPendingInTwoTabsRestoreTheOriginalRate) {
    AdSettings::shared().interstitialShowRate = 10;
    AdSettings::shared().backIntRate = 80;
    std::vector<std::shared_ptr<VelkNavigationController>> tabs;
    std::vector<std::shared_ptr<AttemptScreen>> roots;
    for (const char* id : {"a", "b"}) {
        roots.push_back(makeScreen(id));
        tabs.push_back(platform::ui::NavigationController::withRoot<VelkNavigationController>(roots.back()));
        tabs.back()->pushViewController(makeScreen(std::string(id) + "2"), false);
    }
    tabs[0]->popViewController(true);
    tabs[1]->popViewController(true);
    EXPECT_EQ(tabs[1]->previousRate, 10);

    roots[0]->endAttempt();
    roots[1]->endAttempt();
    EXPECT_EQ(showRate(), 10);
}

// Showing the screen and covering it must not restore the canvas. The count goes from 0 to 1 when
// the pop reveals it again.
TEST_F(VelkNavigationControllerTest, ARevealedFreeFormScreenGetsItsCanvasBack) {
    const auto freeForm = makeScreen<FreeFormTestScreen>("canvas");
    const auto navigation = showStack(freeForm);
    navigation->pushViewController(makeScreen("next"), true);
    settle();
    EXPECT_EQ(freeForm->canvasRestores, 0);

    navigation->popViewController(true);
    EXPECT_EQ(freeForm->canvasRestores, 1);
}

// What counts is that the value is text, not what it says: "no" turns the device just as "true"
// does, while the number 1 and the boolean true leave it in portrait. The screen must be free-form
// too, as the last row shows.
TEST_F(VelkNavigationControllerTest, AFreeFormScreenWithAnyIsLandscapeTextTurnsTheDevice) {
    struct Case {
        const char* name;
        bool freeForm;
        Json settings;
        DeviceOrientation expected;
    };
    const std::vector<Case> cases{
        {"free-form, text meaning yes", true, {{"isLandscape", "true"}}, DeviceOrientation::LandscapeLeft},
        {"free-form, text meaning no", true, {{"isLandscape", "no"}}, DeviceOrientation::LandscapeLeft},
        {"free-form, number", true, {{"isLandscape", 1}}, DeviceOrientation::Portrait},
        {"free-form, boolean", true, {{"isLandscape", true}}, DeviceOrientation::Portrait},
        {"free-form, no key", true, Json::object(), DeviceOrientation::Portrait},
        {"other screen kind", false, {{"isLandscape", "true"}}, DeviceOrientation::Portrait},
    };
    const auto navigation = showStack(makeScreen("root"));
    auto& device = platform::ui::Device::current();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // FaceUp is none of the expected results, so a row can't pass on an orientation left by
        // the row before it. It also proves that the portrait rows actively set portrait.
        device.setOrientation(DeviceOrientation::FaceUp);
        navigation->pushViewController(entry.freeForm ? makeScreen<FreeFormTestScreen>("s", entry.settings)
                                                      : makeScreen("s", entry.settings),
                                       true);
        EXPECT_EQ(device.orientation(), entry.expected);
        settle();
    }
    // A plain view controller, which has no screen settings at all, turns the device to portrait
    // too.
    device.setOrientation(DeviceOrientation::FaceUp);
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), true);
    EXPECT_EQ(device.orientation(), DeviceOrientation::Portrait);
}

TEST_F(VelkNavigationControllerTest, TheViewTakesTheThemesColourAndSmallBackgroundAtTheBottom) {
    auto theme = std::make_shared<VelkTheme>();
    theme->backgroundColor = platform::graphics::Color{0.1, 0.2, 0.3, 1};
    theme->smallBackgroundImageUrl = platform::Url::fromString("http://127.0.0.1:1/background.png");
    VelkApplication::shared()->themes.push_back(theme);
    const auto navigation = showStack(makeScreen("root"));

    EXPECT_EQ(navigation->view()->backgroundColor(), theme->backgroundColor);
    // The front of the subview list is the back-most view, so the image lies behind the rest of
    // the controller's content.
    const auto background =
        std::dynamic_pointer_cast<platform::ui::ImageView>(navigation->view()->subviews().front());
    ASSERT_NE(background, nullptr);
    // From below the bar to the bottom of the screen, which no tab bar or banner covers here.
    const auto screen = platform::ui::Screen::main().bounds();
    // The height is what remains under the top 64 points: on a screen 667 high the image would run
    // from 64 to 667 and be 603 high.
    EXPECT_EQ(background->frame(), (platform::graphics::Rect{0, 64, screen.width(), screen.height() - 64}));
}

TEST_F(VelkNavigationControllerTest, WithoutThemeTheViewKeepsItsBackground) {
    const auto navigation = showStack(makeScreen("root"));
    EXPECT_EQ(navigation->view()->backgroundColor(), std::nullopt);
    // The cast gives null for a subview of another kind, so this passes when the back-most view is
    // not an image. front() needs the view to have at least one subview.
    EXPECT_EQ(std::dynamic_pointer_cast<platform::ui::ImageView>(navigation->view()->subviews().front()),
              nullptr);
}

// The root names no colour and gets the system tint. The pushed screen's "#FF0000" turns the bar
// red within the push, before settle().
TEST_F(VelkNavigationControllerTest, EachScreenShownTintsTheBarWithItsBarButtonColour) {
    const auto navigation = showStack(makeScreen("root"));
    EXPECT_EQ(navigation->navigationBar()->tintColor(), platform::ui::systemTintColor);

    navigation->pushViewController(makeScreen("next", {{"navBarBackButtonColor", "#FF0000"}}), true);
    EXPECT_EQ(navigation->navigationBar()->tintColor(), platform::graphics::colors::red);
}

// Stands in for the favourites screens' bar button item.
class TestFavoritesButton : public platform::ui::BarButtonItem, public FavoritesBarButton {
public:
    // Weak, so that a button held by its screen's navigation item does not keep that screen alive
    // in turn.
    std::weak_ptr<VelkViewController> screen;
    int tints = 0;
    void setScreen(const std::shared_ptr<VelkViewController>& shown) override { screen = shown; }
    void updateFavoriteTint() override { ++tints; }
    bool isFavorite() const override { return false; }
    void toggleFavorite() override {}
};

// Adds what the favourites button tests depend on: a button class, the switch turned on and a list
// screen in the application.
class FavoritesButtonTest : public VelkNavigationControllerTest {
protected:
    void SetUp() override {
        VelkNavigationControllerTest::SetUp();
        // Registered under the name the production code uses for its button class, so the buttons
        // found on the screens can be cast to the test class and inspected.
        platform::ClassRegistry::shared().registerClass<TestFavoritesButton>(
            std::string(favoritesBarButtonClassName));
        AdSettings::shared().favoriteOn = true;
        auto favoritesList = std::make_shared<VelkScreen>();
        favoritesList->itemType = favoritesListScreenType;
        VelkApplication::shared()->screens.push_back(favoritesList);
    }

    // Null means either no right item or one of another class.
    static std::shared_ptr<TestFavoritesButton> favoritesButton(platform::ui::ViewController& screen) {
        return std::dynamic_pointer_cast<TestFavoritesButton>(screen.navigationItem()->rightBarButtonItem());
    }
};

TEST_F(FavoritesButtonTest, EveryScreenShownGetsAFreshTintedButton) {
    const auto root = makeScreen("root");
    const auto navigation = showStack(root);
    // Holding on to the first button keeps its address in use, so the later inequality can't be
    // upset by a new button landing in the same memory.
    const auto first = favoritesButton(*root);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->screen.lock(), root);
    EXPECT_GE(first->tints, 1) << "tinted before it is seen, and again as the screen appears";

    navigation->pushViewController(makeScreen("next"), true);
    settle();
    navigation->popViewController(true);
    const auto second = favoritesButton(*root);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST_F(FavoritesButtonTest, NoneOnTheListItselfOrWhenFavouritesAreOff) {
    const auto navigation = showStack(makeScreen("root"));
    const auto list = makeScreen("list");
    // Set before the push, because the screen's type decides whether it gets a button as it is
    // shown.
    list->screenData()->itemType = favoritesListScreenType;
    navigation->pushViewController(list, true);
    EXPECT_EQ(favoritesButton(*list), nullptr);

    // Switched off while the controller is already in use. The next push obeys it, so the setting
    // is not fixed when the controller is created.
    AdSettings::shared().favoriteOn = false;
    const auto other = makeScreen("other");
    navigation->pushViewController(other, true);
    EXPECT_EQ(favoritesButton(*other), nullptr);
}

// Both answers differ from those of an empty controller, which are true and portrait, so a
// forwarded answer can't be mistaken for the fallback.
class LandscapeScreen : public AttemptScreen {
public:
    bool shouldAutorotate() const override { return false; }
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return platform::ui::InterfaceOrientationMask::landscape();
    }
};

TEST_F(VelkNavigationControllerTest, OrientationQuestionsGoToTheVisibleController) {
    // With nothing on the stack there is no visible controller to ask, and the fallback answers
    // apply.
    const auto empty = std::make_shared<VelkNavigationController>();
    EXPECT_TRUE(empty->shouldAutorotate());
    EXPECT_EQ(empty->supportedInterfaceOrientations(), platform::ui::InterfaceOrientationMask::portrait());

    const auto navigation = showStack(makeScreen<LandscapeScreen>("landscape"));
    EXPECT_FALSE(navigation->shouldAutorotate());
    EXPECT_EQ(navigation->supportedInterfaceOrientations(),
              platform::ui::InterfaceOrientationMask::landscape());
}

} // namespace
} // namespace harrowmere
