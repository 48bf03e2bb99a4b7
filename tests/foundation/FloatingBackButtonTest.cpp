#include "foundation/TeskInterstitialViewController.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/Interstitial.h"
#include "platform/kits/InterstitialAdScreen.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/foundation/NavigationFixture.h"
#include "tests/foundation/NavigationTestScreens.h"

#include <functional>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using fixtures::makeScreen;
using platform::Json;

// A screen that hides the navigation bar and asks for the floating back button in red.
const Json barlessWithBackButton{
    {"hideNavBar", "true"}, {"showsBackButton", "true"}, {"navBarBackButtonColor", "#FF0000"}};

class FloatingBackButtonTest : public fixtures::NavigationFixture {
protected:
    bool buttonShown() const {
        return window->backButtonVisible && window->backButton->superview() != nullptr &&
               window->backButton->alpha() == 1;
    }

    // The colour of the button's image on the left stroke of its ring.
    platform::graphics::Color buttonColor() const {
        const auto image = window->backButton->image(platform::ui::controlState::Normal);
        return image ? image->pixelColor(5, 38) : platform::graphics::colors::clear;
    }
};

TEST_F(FloatingBackButtonTest, AScreenWithoutBarGetsTheButtonInItsColourAboveTheRoot) {
    const auto navigation = showStack(makeScreen("root", barlessWithBackButton));
    EXPECT_FALSE(window->backButtonVisible) << "never on the single stack's root";
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    navigation->pushViewController(makeScreen("next", barlessWithBackButton), true);
    settle();
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(window->backButton->superview(), navigation->view());
    EXPECT_EQ(buttonColor().red, 1);
    EXPECT_EQ(buttonColor().green, 0);
}

TEST_F(FloatingBackButtonTest, AScreenShowingTheBarLeavesTheButtonAsItWas) {
    const auto navigation = showStack(makeScreen("root"));
    navigation->pushViewController(makeScreen("barless", barlessWithBackButton), true);
    settle();

    navigation->pushViewController(makeScreen("with bar"), true);
    settle();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(buttonShown());
}

TEST_F(FloatingBackButtonTest, BarlessScreensThatDoNotAskOrAreTutorialsHideIt) {
    const std::vector<std::pair<const char*, std::shared_ptr<VelkViewController>>> hiders{
        {"no back button asked", makeScreen("plain", {{"hideNavBar", "true"}, {"showsBackButton", "yes"}})},
        {"tutorial", makeScreen<fixtures::TutorialTestScreen>("tutorial", barlessWithBackButton)},
    };
    for (const auto& [name, hider] : hiders) {
        SCOPED_TRACE(name);
        const auto navigation = showStack(makeScreen("root"));
        navigation->pushViewController(makeScreen("barless", barlessWithBackButton), true);
        settle();
        ASSERT_TRUE(buttonShown());

        navigation->pushViewController(hider, true);
        EXPECT_FALSE(window->backButtonVisible);
        settle();
        EXPECT_EQ(window->backButton->superview(), nullptr);
    }
}

TEST_F(FloatingBackButtonTest, TappingItPopsTheScreenWithItsReverseTransition) {
    const auto root = makeScreen("root");
    const auto navigation = showStack(root);
    const auto barless = makeScreen("barless", barlessWithBackButton);
    barless->setMutableTransitionType(VelkTransitionTypes::fade);
    navigation->pushViewController(barless, true);
    settle();

    platform::ui::TouchInjector(window).tap(*window->backButton);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(navigation->view()->layer().transitions().size(), 2U);
}

TEST_F(FloatingBackButtonTest, UnderTabsTheTabsRootGetsItAndATapPopsTheSelectedTab) {
    const auto tabs = showTabs({makeScreen("a", barlessWithBackButton), makeScreen("b")});
    const auto& firstTab = tabs.front();
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(window->backButton->superview(), window->rootViewController()->view());

    const auto pushed = makeScreen("pushed", barlessWithBackButton);
    firstTab->pushViewController(pushed, true);
    settle();
    platform::ui::TouchInjector(window).tap(*window->backButton);
    EXPECT_EQ(firstTab->viewControllers().size(), 1U);
    settle();

    // With only its root left the tab has nothing to pop.
    platform::ui::TouchInjector(window).tap(*window->backButton);
    EXPECT_EQ(firstTab->viewControllers().size(), 1U);
}

TEST_F(FloatingBackButtonTest, AfterAFullScreenAdTheNextScreenCanStillHideTheButton) {
    // Each puts its ad over the screen and answers the control that closes it.
    using PresentAd = std::function<std::shared_ptr<platform::ui::Button>(VelkViewController&)>;
    const std::vector<std::pair<const char*, PresentAd>> ads{
        {"house interstitial",
         [](VelkViewController& screen) {
             const auto house = std::make_shared<TeskInterstitialViewController>();
             screen.present(house, true);
             return house->exitButton();
         }},
        {"ads-kit interstitial",
         [this](VelkViewController& screen) {
             platform::Settings::shared().override(platform::kits::adsOutcomeSetting, "fill");
             const auto interstitial = std::make_shared<platform::kits::Interstitial>("unit");
             interstitial->load({});
             settle();
             EXPECT_TRUE(interstitial->present(screen.shared_from_this()));
             const auto adScreen = std::dynamic_pointer_cast<platform::kits::InterstitialAdScreen>(
                 screen.presentedViewController());
             return adScreen ? adScreen->closeButton() : nullptr;
         }},
    };
    for (const auto& [name, presentAd] : ads) {
        SCOPED_TRACE(name);
        const auto navigation = showStack(makeScreen("root"));
        const auto barless = makeScreen("barless", barlessWithBackButton);
        navigation->pushViewController(barless, true);
        settle();

        const auto close = presentAd(*barless);
        settle();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(window->rootViewController()->view()->superview(), nullptr) << "the ad covers the root";
        platform::ui::TouchInjector(window).tap(*close);
        settle();
        EXPECT_EQ(barless->presentedViewController(), nullptr);
        EXPECT_TRUE(buttonShown());

        navigation->pushViewController(makeScreen("plain", {{"hideNavBar", "true"}}), true);
        settle();
        EXPECT_FALSE(window->backButtonVisible);
        EXPECT_EQ(window->backButton->superview(), nullptr);
    }
}

TEST_F(FloatingBackButtonTest, WithoutTheApplicationWindowAsKeyTheBarStays) {
    const auto otherWindow = std::make_shared<platform::ui::Window>();
    otherWindow->makeKeyAndVisible();
    const auto navigation =
        platform::ui::NavigationController::withRoot<VelkNavigationController>(makeScreen("root"));
    otherWindow->setRootViewController(navigation);
    settle();

    navigation->pushViewController(makeScreen("barless", barlessWithBackButton), true);
    settle();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(window->backButtonVisible);
    otherWindow->setRootViewController(nullptr);
}

} // namespace
} // namespace harrowmere
