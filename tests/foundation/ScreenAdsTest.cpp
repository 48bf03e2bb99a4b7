#include "foundation/TeskInterstitialViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/InterstitialAdScreen.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/AdSettings.h"
#include "tests/foundation/ScreenAdsFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using platform::kits::AdFormat;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::size_t interstitialRequests() {
    const auto& requests = platform::kits::AdsKit::shared().requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
        return request.format == AdFormat::interstitial;
    }));
}

class ScreenAdsTest : public fixtures::ScreenAdsFixture {
protected:
    // After the process's first attempt, which the first layout of `screen` makes.
    void showAndForgetTheFirstAttempt() {
        show(screen);
        listener->reports.clear();
    }
};

TEST_F(ScreenAdsTest, TheFirstAttemptOfTheProcessShowsNothingWhateverTheSettings) {
    auto& ads = AdSettings::shared();
    ads.TeskadsOn = true;
    ads.interstitialShowRate = 100;
    ads.houseAds = {houseAd(Json::object())};
    answerWith("fill");
    screen->setTriedToDisplayInterstitialCompletion([this] { ++completions; });

    show(screen);
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(completions, 1);
    settle();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(interstitialRequests(), 0U);

    attempt(*screen);
    settle();
    EXPECT_NE(
        std::dynamic_pointer_cast<TeskInterstitialViewController>(navigation->presentedViewController()),
        nullptr)
        << "the second attempt behaves normally";
}

struct EndingWithoutAd {
    const char* name;
    const char* outcome;
    double rate;
    bool houseAds;
    bool adsOn;
    bool screenAds;
    std::vector<int> draws;
};

TEST_F(ScreenAdsTest, EveryAttemptThatShowsNoAdEndsOnceWithFalseAfterTheKitAnswers) {
    showAndForgetTheFirstAttempt();
    const std::vector<EndingWithoutAd> cases{
        {"no fill", "nofill", 100, false, true, true, {0}},
        {"filled, rate 0, lowest draw", "fill", 0, false, true, true, {0}},
        {"filled, rate 12.5, draw 13", "fill", 12.5, false, true, true, {13}},
        {"filled, house chance lost, then kit chance won with house ads on",
         "fill",
         50,
         true,
         true,
         true,
         {50, 0}},
        {"filled, ads off for the app", "fill", 100, false, false, true, {0}},
        {"filled, ads off for the screen", "fill", 100, false, true, false, {0}},
    };
    for (const auto& ending : cases) {
        SCOPED_TRACE(ending.name);
        auto& ads = AdSettings::shared();
        ads = AdSettings();
        ads.skipsNextInterstitial = false;
        ads.interstitialShowRate = ending.rate;
        ads.TeskadsOn = ending.houseAds;
        ads.adsOn = ending.adsOn;
        screen->setPluginHasAdsEnabled(ending.screenAds);
        answerWith(ending.outcome);
        platform::Random::shared().script(ending.draws);
        listener->reports.clear();
        completions = 0;
        const auto requestsBefore = interstitialRequests();

        attempt(*screen);
        EXPECT_THAT(listener->reports, IsEmpty()) << "the attempt waits for the kit's answer";
        settle();
        EXPECT_THAT(listener->reports, ElementsAre(false));
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(interstitialRequests(), requestsBefore + 1);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
    }
}

TEST_F(ScreenAdsTest, AShownKitAdReportsTrueAndCompletesWhenDismissed) {
    showAndForgetTheFirstAttempt();
    answerWith("fill");
    for (const auto& [rate, draw] : {std::pair{100.0, 99}, std::pair{12.5, 12}}) {
        SCOPED_TRACE(rate);
        AdSettings::shared().interstitialShowRate = rate;
        platform::Random::shared().script({draw});
        listener->reports.clear();
        completions = 0;

        attempt(*screen);
        settle();
        EXPECT_THAT(listener->reports, ElementsAre(true));
        EXPECT_EQ(completions, 0) << "the completion waits for the dismissal";
        const auto adScreen = std::dynamic_pointer_cast<platform::kits::InterstitialAdScreen>(
            navigation->presentedViewController());
        ASSERT_NE(adScreen, nullptr);

        platform::ui::TouchInjector(window).tap(*adScreen->closeButton());
        settle();
        EXPECT_THAT(listener->reports, ElementsAre(true)) << "the dismissal is not reported again";
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
    }
}

TEST_F(ScreenAdsTest, AHouseAdEndsTheAttemptWithFalseOnlyWhenItHasGone) {
    showAndForgetTheFirstAttempt();
    auto& ads = AdSettings::shared();
    ads.TeskadsOn = true;
    ads.interstitialShowRate = 100;
    ads.houseAds = {houseAd(Json::object())};

    attempt(*screen);
    settle();
    const auto house =
        std::dynamic_pointer_cast<TeskInterstitialViewController>(navigation->presentedViewController());
    ASSERT_NE(house, nullptr);
    EXPECT_THAT(listener->reports, IsEmpty());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(interstitialRequests(), 0U) << "at rate 100 house ads never ask the kit";

    platform::ui::TouchInjector(window).tap(*house->exitButton());
    EXPECT_THAT(listener->reports, IsEmpty()) << "not before the dismissal has ended";
    settle();
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(ScreenAdsTest, AHouseAdThatCannotBePresentedEndsTheAttemptAtOnce) {
    showAndForgetTheFirstAttempt();
    auto& ads = AdSettings::shared();
    ads.TeskadsOn = true;
    ads.interstitialShowRate = 100;
    const auto offscreen = std::make_shared<VelkViewController>();
    offscreen->setDelegate(listener);
    platform::ConsoleCapture console;

    attempt(*offscreen);
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(console.contains("not in the window hierarchy"));
}

TEST_F(ScreenAdsTest, ACompletionRunsOnceAndIsThenCleared) {
    showAndForgetTheFirstAttempt();
    attempt(*screen);
    settle();
    EXPECT_EQ(completions, 1);

    screen->loadInterstitial();
    settle();
    EXPECT_THAT(listener->reports, ElementsAre(false, false));
    EXPECT_EQ(completions, 1) << "a deferred action does not run again at a later attempt";

    // A completion may start the next attempt with its own completion.
    int secondCompletions = 0;
    screen->displayInterstitialOnTap([&] { screen->displayInterstitialOnTap([&] { ++secondCompletions; }); });
    settle();
    EXPECT_EQ(secondCompletions, 1);
    EXPECT_FALSE(screen->triedToDisplayInterstitialCompletion());
}

TEST_F(ScreenAdsTest, TheBannerSitsBelowTheUsableAreaWithTheUnitOfItsCreation) {
    AdSettings::shared().bannerAdUnitId = "unit/at-creation";
    const auto bannered = std::make_shared<VelkViewController>();
    AdSettings::shared().bannerAdUnitId = "unit/later";
    answerWith("fill");

    show(bannered);
    settle();
    const auto& banner = bannered->bannerView();
    ASSERT_NE(banner, nullptr);
    const auto& screenView = bannered->view();
    EXPECT_EQ(screenView->subviews().back(), banner);
    EXPECT_EQ(banner->frame(),
              platform::graphics::Rect(0, bannered->screenHeight(), screenView->frame().width(), 55));
    EXPECT_EQ(banner->rootViewController(), bannered);
    EXPECT_TRUE(banner->hasAd());
    const auto& requests = platform::kits::AdsKit::shared().requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(),
                        platform::kits::AdRequestRecord{AdFormat::banner, "unit/at-creation"}),
              requests.end());
}

TEST_F(ScreenAdsTest, NoBannerOfEitherKindWhenAdsAreOffForTheAppOrTheScreen) {
    for (const bool houseAds : {false, true}) {
        for (const bool appAds : {false, true}) {
            SCOPED_TRACE(std::string(houseAds ? "house" : "kit") + (appAds ? ", screen off" : ", app off"));
            AdSettings::shared().TeskadsOn = houseAds;
            AdSettings::shared().adsOn = appAds;
            const auto plain = std::make_shared<VelkViewController>();
            plain->setPluginHasAdsEnabled(!appAds);
            show(plain);
            EXPECT_EQ(plain->teskBannerView()->superview(), nullptr);
            EXPECT_EQ(plain->bannerView()->superview(), nullptr);
        }
    }
}

class HouseBannerTest : public ScreenAdsTest {
protected:
    void SetUp() override {
        ScreenAdsTest::SetUp();
        AdSettings::shared().TeskadsOn = true;
    }

    void tapBanner() {
        platform::ui::TouchInjector(window).tap(*screen->teskBannerView());
        settle();
    }
};

TEST_F(HouseBannerTest, AStripWithTheDrawnEntrysPictureThatOpensItsScreen) {
    AdSettings::shared().houseAds = {
        houseAd({{"appStoreURL", "https://store.example/first"}}),
        houseAd({{"goToURL", "1"},
                 {"unLockScreenItemId", "s2"},
                 {"imageURL", "http://127.0.0.1:1/banner one.png"}}),
    };
    addPushableScreen("s2");
    platform::Random::shared().script({1});
    show(screen);

    const auto& strip = screen->teskBannerView();
    EXPECT_EQ(screen->view()->subviews().back(), strip);
    EXPECT_EQ(strip->frame(),
              platform::graphics::Rect(0, screen->screenHeight(), screen->view()->frame().width(), 55));
    ASSERT_EQ(strip->subviews().size(), 1U);
    const auto button = std::dynamic_pointer_cast<platform::ui::Button>(strip->subviews().front());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame(), strip->bounds());
    const auto picture =
        std::find_if(button->subviews().begin(), button->subviews().end(), [](const auto& view) {
            return std::dynamic_pointer_cast<platform::ui::ImageView>(view) != nullptr;
        });
    ASSERT_NE(picture, button->subviews().end());
    EXPECT_EQ((*picture)->frame(), button->bounds());
    EXPECT_FALSE(screen->houseAdLink().goToURL);
    EXPECT_EQ(screen->houseAdLink().screenToLoad, "s2");

    platform::ConsoleCapture console;
    tapBanner();
    EXPECT_TRUE(console.contains("go to appstore"));
    const auto pushed = std::dynamic_pointer_cast<VelkViewController>(navigation->topViewController());
    ASSERT_NE(pushed, screen);
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->screenData()->itemId, "s2");
}

TEST_F(HouseBannerTest, AStoreLinkOpensItsAddress) {
    AdSettings::shared().houseAds = {houseAd({{"appStoreURL", "https://store.example/app"}})};
    show(screen);
    tapBanner();
    const auto& opened = platform::ui::Application::shared().openRequests();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front().url.absoluteString(), "https://store.example/app");
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST_F(HouseBannerTest, WithoutEntriesTheStripIsEmptyAndOpensNothing) {
    show(screen);
    EXPECT_TRUE(screen->teskBannerView()->subviews().front()->subviews().empty());
    tapBanner();
    EXPECT_THAT(platform::ui::Application::shared().openRequests(), IsEmpty());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

} // namespace
} // namespace harrowmere
