#include "foundation/TeskInterstitialViewController.h"

#include "foundation/AssetImage.h"
#include "foundation/HouseAds.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/views/Button.h"
#include "runtime/VelkHelper.h"

#include <tuple>
#include <utility>

namespace harrowmere {

TeskInterstitialViewController::TeskInterstitialViewController()
    : urlButton_(std::make_shared<platform::ui::Button>()),
      exitButton_(std::make_shared<platform::ui::Button>()) {}

TeskInterstitialViewController::~TeskInterstitialViewController() = default;

void TeskInterstitialViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& screenView = view();
    screenView->setBackgroundColor(platform::graphics::colors::white);
    const auto self = platform::sharedFrom(*this);
    exitButton_->addTarget(self, &TeskInterstitialViewController::dismissView,
                           platform::ui::controlEvent::TouchUpInside);
    exitButton_->setBackgroundColor(platform::graphics::colors::lightGray);
    exitButton_->setAlpha(0.8);
    exitButton_->setImage(assetImage("delete"), platform::ui::controlState::Normal);
    urlButton_->addTarget(self, &TeskInterstitialViewController::goToAppStoreForTeskURL,
                          platform::ui::controlEvent::TouchUpInside);
    if (backgroundImage_) {
        screenView->addSubview(backgroundImage_);
    }
    screenView->addSubview(urlButton_);
    screenView->addSubview(exitButton_);
}

void TeskInterstitialViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    const double side = screenWidth() * (VelkHelper::isIpad() ? 0.06 : 0.08);
    exitButton_->setFrame({screenWidth() - screenWidth() * 0.1, screenHeight() * 0.1 - side, side, side});
}

void TeskInterstitialViewController::loadHouseBanner() {
    auto ownLink = houseAdLink_;
    VelkViewController::loadHouseBanner();
    houseAdLink_ = std::move(ownLink);
}

void TeskInterstitialViewController::dismissView() {
    dismissThen({});
}

void TeskInterstitialViewController::goToAppStoreForTeskURL() {
    dismissThen([this] { followHouseAdLink(houseAdLink_, controllerThatPresentedMeNav_); });
}

void TeskInterstitialViewController::dismissThen(Completion afterDismissal) {
    // The dismissal's completion keeps this screen alive until it has run.
    const auto self = shared_from_this();
    dismiss(true, [self, afterDismissal = std::move(afterDismissal)] {
        auto& house = static_cast<TeskInterstitialViewController&>(*self);
        if (afterDismissal) {
            afterDismissal();
        }
        if (auto ended = std::exchange(house.presenterAttemptEnded_, {})) {
            ended();
        }
    });
}

} // namespace harrowmere
