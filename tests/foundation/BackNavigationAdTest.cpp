#include "foundation/VelkNavigationController.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/InterstitialAdScreen.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/Button.h"
#include "runtime/AdSettings.h"
#include "tests/foundation/NavigationFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

// Plain screens whose ad attempts run through the ads kit stand-in, which fills every request.
class BackNavigationAdTest : public fixtures::NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        auto& settings = AdSettings::shared();
        settings.adsOn = true;
        settings.interstitialShowRate = 0;
        settings.backIntRate = 100;
        platform::Settings::shared().override(platform::kits::adsOutcomeSetting, "fill");
    }

    static std::shared_ptr<VelkViewController> screen(const std::string& itemId) {
        auto made = std::make_shared<VelkViewController>();
        made->screenData()->itemId = itemId;
        return made;
    }

    static std::shared_ptr<platform::kits::InterstitialAdScreen> adOver(VelkViewController& revealed) {
        return std::dynamic_pointer_cast<platform::kits::InterstitialAdScreen>(
            revealed.presentedViewController());
    }
};

TEST_F(BackNavigationAdTest, TheSameDrawShowsAnAdOnlyAtTheBackRate) {
    const auto root = screen("root");
    // The root's first attempt is the process's skipped one.
    const auto navigation = showStack(root);
    const auto next = screen("next");
    // 50 is not below the show rate of 0 (the pushed screen's own attempt), but is below the
    // back rate of 100 (the attempt of the screen revealed by the pop).
    platform::Random::shared().script({50, 50});
    navigation->pushViewController(next, true);
    settle();
    EXPECT_EQ(next->presentedViewController(), nullptr);

    navigation->popViewController(true);
    settle();
    const auto ad = adOver(*root);
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(navigation->onBackShow);
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 100) << "until the ad is dismissed";

    platform::ui::TouchInjector(window).tap(*ad->closeButton());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 0);
}

TEST_F(BackNavigationAdTest, AnAttemptWithoutAdRestoresTheRateAtOnce) {
    platform::Settings::shared().override(platform::kits::adsOutcomeSetting, "nofill");
    AdSettings::shared().interstitialShowRate = 30;
    const auto root = screen("root");
    const auto navigation = showStack(root);
    navigation->pushViewController(screen("next"), true);
    settle();

    navigation->popViewController(true);
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 100);
    settle();
    EXPECT_EQ(adOver(*root), nullptr);
    EXPECT_EQ(AdSettings::shared().interstitialShowRate, 30);
    EXPECT_FALSE(navigation->onBackShow);
}

} // namespace
} // namespace harrowmere
