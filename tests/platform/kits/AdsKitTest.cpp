/*
 * Drives interstitial and banner ads through scripted answers and checks what the caller gets to
 * see of them. Each test sets the outcome and delay it wants, calls load, and then lets the main
 * run loop or the test clock move, because an answer doesn't arrive inside load itself.
 * Interstitials report through delegate callbacks that append to one shared list, so the tests
 * check the order of events as well as their number. Banners are judged by their own state and by
 * the label laid out inside them. The shared kit keeps a record of requests, which is compared at
 * the end of some tests.
 */
#include "platform/kits/AdsKit.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/Interstitial.h"
#include "platform/kits/InterstitialAdScreen.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::kits {
namespace {

using ::testing::ElementsAre;

// The root controller sits in a key window because presenting needs one: a controller in no window
// is refused, as a later test shows.
class AdsKitTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    // The delay is passed as text because it goes into a setting. With the default of "0", one
    // pass of the run loop brings the answer and the clock need not move.
    static void answerWith(std::string outcome, std::string delay = "0") {
        Settings::shared().override(adsOutcomeSetting, std::move(outcome));
        Settings::shared().override(adsDelaySetting, std::move(delay));
    }

    // An interstitial whose reports go to `reports`.
    std::shared_ptr<Interstitial> makeInterstitial(const std::string& unit) {
        auto interstitial = std::make_shared<Interstitial>(unit);
        // The callbacks capture the fixture and append to its list, so the list gives the order of
        // the calls. The interstitial must not report after the fixture is gone.
        interstitial->setDelegate({
            .didReceiveAd = [this](Interstitial&) { reports.emplace_back("received"); },
            .didFailToReceiveAd = [this](Interstitial&,
                                         const std::string& error) { reports.push_back("failed: " + error); },
            .willPresentScreen = [this](Interstitial&) { reports.emplace_back("will present"); },
            .didDismissScreen = [this](Interstitial&) { reports.emplace_back("dismissed"); },
        });
        return interstitial;
    }

    std::vector<std::string> reports;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(AdsKitTest, ConfigureKeepsTheApplicationIdentifier) {
    EXPECT_EQ(AdsKit::shared().applicationIdentifier(), std::nullopt);
    AdsKit::shared().configure("app~1");
    EXPECT_EQ(AdsKit::shared().applicationIdentifier(), "app~1");
    EXPECT_EQ(AdsKit::shared().configureCount(), 1);
}

TEST_F(AdsKitTest, ByDefaultAnInterstitialPromptlyGetsNoFill) {
    const auto interstitial = makeInterstitial("unit/1");
    interstitial->load({});
    EXPECT_TRUE(reports.empty()) << "answers come on the run loop, never inside load";

    // No outcome is set here, so this is the default answer, and it comes without the clock
    // moving.
    RunLoop::main().runPending();
    EXPECT_THAT(reports, ElementsAre(std::string("failed: ") + Interstitial::noFillError));
    EXPECT_FALSE(interstitial->isReady());
    // Without an ad, present refuses even though root is a controller that can present. The
    // request below is recorded all the same.
    EXPECT_FALSE(interstitial->present(root));
    EXPECT_THAT(AdsKit::shared().requests(), ElementsAre(AdRequestRecord{AdFormat::interstitial, "unit/1"}));
}

TEST_F(AdsKitTest, AFilledInterstitialShowsOnceAndReportsItsDismissal) {
    answerWith("fill", "2");
    const auto interstitial = makeInterstitial("unit/2");
    interstitial->load({});
    // The answer is due after 2 seconds: at 1.9 nothing may have come, and the further 0.1 reaches
    // the moment exactly.
    clock().advance(1.9);
    EXPECT_TRUE(reports.empty());
    clock().advance(0.1);
    EXPECT_THAT(reports, ElementsAre("received"));
    ASSERT_TRUE(interstitial->isReady());

    ASSERT_TRUE(interstitial->present(root));
    // The ad is used up as soon as present returns, before the clock has moved and before the user
    // closes the screen.
    EXPECT_FALSE(interstitial->isReady()) << "an ad shows once";
    const auto screen = std::dynamic_pointer_cast<InterstitialAdScreen>(root->presentedViewController());
    // An assertion that ends the test, since the screen is dereferenced for its close button
    // below.
    ASSERT_NE(screen, nullptr);
    clock().advance(0.3);
    EXPECT_THAT(reports, ElementsAre("received", "will present"));

    ui::TouchInjector(window).tap(*screen->closeButton());
    // Dismissal needs time on the clock just as presentation did. The report and the cleared
    // presented controller are both checked after it.
    clock().advance(0.3);
    EXPECT_THAT(reports, ElementsAre("received", "will present", "dismissed"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AdsKitTest, APresentationTheControllerCannotMakeReportsNothing) {
    answerWith("fill");
    const auto interstitial = makeInterstitial("unit/3");
    interstitial->load({});
    RunLoop::main().runPending();

    // This controller is in no window, unlike root. The refused attempt must neither use up the ad
    // nor add a "will present" report.
    const auto offscreen = std::make_shared<ui::ViewController>();
    EXPECT_FALSE(interstitial->present(offscreen));
    EXPECT_THAT(reports, ElementsAre("received"));
    EXPECT_TRUE(interstitial->isReady()) << "still there for a controller that can present it";
}

TEST_F(AdsKitTest, DroppedInterstitialsReportNothing) {
    // The temporary pointer is the sole owner the test has, and it goes at the end of this
    // statement, before the run loop can deliver the answer. If the pending answer kept the
    // interstitial alive, the default no-fill failure would show up in the list.
    makeInterstitial("unit/4")->load({});
    RunLoop::main().runPending();
    EXPECT_TRUE(reports.empty());
}

TEST_F(AdsKitTest, DelaysThatAreNoNumberOfSecondsAnswerAtOnce) {
    // A word, a negative number, "nan" and "inf" are all treated as no delay. The last two matter
    // because common number parsers accept them, and a timer set from them might never come due.
    for (const auto* delay : {"soon", "-3", "nan", "inf", ""}) {
        // The list belongs to the fixture and would otherwise grow with each round, while one
        // report per round is expected.
        reports.clear();
        answerWith("nofill", delay);
        const auto interstitial = makeInterstitial("unit/5");
        interstitial->load({});
        RunLoop::main().runPending();
        EXPECT_EQ(reports.size(), 1U) << delay;
    }
}

TEST_F(AdsKitTest, ABannerShowsItsPlaceholderOnlyWhenFilled) {
    const auto banner = std::make_shared<BannerView>();
    banner->setAdUnitID("unit/banner");
    banner->setFrame({0, 500, 320, 55});
    root->view()->addSubview(banner);

    banner->load({});
    // The outcome is still the default no-fill, so the banner stays empty and without a
    // background.
    RunLoop::main().runPending();
    EXPECT_FALSE(banner->hasAd());
    EXPECT_EQ(banner->backgroundColor(), std::nullopt);

    answerWith("fill", "1");
    banner->load({});
    clock().advance(1);
    EXPECT_TRUE(banner->hasAd());
    // Layout is forced so that the label and its frame are settled before they are inspected.
    banner->layoutIfNeeded();
    ASSERT_EQ(banner->subviews().size(), 1U);
    const auto label = std::dynamic_pointer_cast<ui::Label>(banner->subviews().front());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), BannerView::placeholderText);
    // The label's frame is in the banner's own coordinates, so it is compared with the bounds and
    // not with the banner's frame, which starts at y 500.
    EXPECT_EQ(label->frame(), banner->bounds());

    // Both loads are recorded, the unfilled one too, and equal records are not merged.
    EXPECT_THAT(AdsKit::shared().requests(), ElementsAre(AdRequestRecord{AdFormat::banner, "unit/banner"},
                                                         AdRequestRecord{AdFormat::banner, "unit/banner"}));
}

TEST_F(AdsKitTest, OnlyTheLatestBannerRequestIsShown) {
    answerWith("fill", "2");
    const auto banner = std::make_shared<BannerView>();
    banner->load({});
    // The first request would fill after 2 seconds and the second gets nothing after 1. At 2
    // seconds both are due and the older fill comes last, so a banner that took whatever arrived
    // last would wrongly have an ad.
    answerWith("nofill", "1");
    banner->load({});
    clock().advance(2);
    EXPECT_FALSE(banner->hasAd());
}

} // namespace
} // namespace platform::kits
