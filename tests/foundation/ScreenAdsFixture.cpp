#include "tests/foundation/ScreenAdsFixture.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "runtime/VelkScreen.h"

namespace harrowmere::fixtures {

void ScreenAdsFixture::SetUp() {
    SystemFixture::SetUp();
    VelkApplication::setShared(model);
    platform::ClassRegistry::shared().registerClass<VelkViewController>(pushedScreenType);
    screen->setDelegate(listener);
}

void ScreenAdsFixture::show(const std::shared_ptr<VelkViewController>& shown) {
    navigation = platform::ui::NavigationController::withRoot(shown);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
}

void ScreenAdsFixture::answerWith(std::string outcome, std::string delay) {
    platform::Settings::shared().override(platform::kits::adsOutcomeSetting, std::move(outcome));
    platform::Settings::shared().override(platform::kits::adsDelaySetting, std::move(delay));
}

// A shown house interstitial holds the navigation controller that presented it until it is
// dismissed, so a test that ends with one up dismisses it as the user would.
void ScreenAdsFixture::TearDown() {
    if (navigation != nullptr && navigation->presentedViewController() != nullptr) {
        navigation->dismiss(false);
        settle();
    }
    SystemFixture::TearDown();
}

std::shared_ptr<VelkItem> ScreenAdsFixture::houseAd(platform::Json settings) {
    auto entry = std::make_shared<VelkItem>();
    entry->jsonVars = std::make_shared<const platform::Json>(std::move(settings));
    return entry;
}

void ScreenAdsFixture::addPushableScreen(const std::string& itemId) {
    auto item = std::make_shared<VelkScreen>();
    item->itemId = itemId;
    item->itemType = pushedScreenType;
    model->screens.push_back(item);
}

void ScreenAdsFixture::attempt(VelkViewController& attempting) {
    attempting.displayInterstitialOnTap([this] { ++completions; });
}

} // namespace harrowmere::fixtures
