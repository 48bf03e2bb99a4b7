#include "foundation/TeskInterstitialViewController.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/views/Button.h"
#include "runtime/AdSettings.h"
#include "tests/foundation/ScreenAdsFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

class TeskInterstitialOnTabletTest : public fixtures::ScreenAdsFixture {
protected:
    void SetUp() override {
        ScreenAdsFixture::SetUp();
        platform::Settings::shared().override(platform::ui::deviceIdiomSetting, "tablet");
    }
};

TEST_F(TeskInterstitialOnTabletTest, TheCloseButtonIsSixPercentOfTheWidth) {
    auto& ads = AdSettings::shared();
    ads.TeskadsOn = true;
    ads.interstitialShowRate = 100;
    show(screen);
    attempt(*screen);
    settle();
    const auto house =
        std::dynamic_pointer_cast<TeskInterstitialViewController>(navigation->presentedViewController());
    ASSERT_NE(house, nullptr);
    const double side = house->screenWidth() * 0.06;
    EXPECT_EQ(
        house->exitButton()->frame(),
        platform::graphics::Rect(house->screenWidth() * 0.9, house->screenHeight() * 0.1 - side, side, side));
}

} // namespace
} // namespace harrowmere
