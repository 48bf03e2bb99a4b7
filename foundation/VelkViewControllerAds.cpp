// The base screen's ads: full-screen ad attempts, banners and house ads.
#include "foundation/GIFImageView.h"
#include "foundation/HouseAds.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/TeskInterstitialViewController.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
#include "platform/core/SharedFromThis.h"
#include "platform/kits/BannerView.h"
#include "platform/kits/Interstitial.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/Button.h"
#include "runtime/AdSettings.h"

#include <utility>

namespace harrowmere {
namespace {

using platform::graphics::Rect;

constexpr double bannerHeight = 55;

bool passesShowRate() {
    return static_cast<double>(platform::Random::shared().uniform(100)) <
           AdSettings::shared().interstitialShowRate;
}

bool adsAllowed(const VelkViewController& screen) {
    return AdSettings::shared().adsOn && screen.pluginHasAdsEnabled();
}

void tellDelegate(const VelkViewController& screen, bool success) {
    if (const auto delegate = screen.delegate()) {
        delegate->triedToDisplayInterstitialWithSuccess(success);
    }
}

// Runs once: whatever waits behind one attempt must not run again at a later one.
void runCompletion(VelkViewController& screen) {
    const auto completion = screen.triedToDisplayInterstitialCompletion();
    screen.setTriedToDisplayInterstitialCompletion({});
    if (completion) {
        completion();
    }
}

void endAttemptWithoutAd(VelkViewController& screen) {
    tellDelegate(screen, false);
    runCompletion(screen);
}

Rect keyWindowBounds() {
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        return window->bounds();
    }
    return platform::ui::Screen::main().bounds();
}

platform::ui::ContentMode houseInterstitialContentMode(const VelkItem& entry) {
    const auto mode = itemText(entry, "contentMode");
    if (mode == "0") {
        return platform::ui::ContentMode::scaleAspectFit;
    }
    if (mode == "1") {
        return platform::ui::ContentMode::scaleAspectFill;
    }
    return platform::ui::ContentMode::scaleToFill;
}

} // namespace

void VelkViewController::setInterstitial(std::shared_ptr<platform::kits::Interstitial> interstitial) {
    interstitial_ = std::move(interstitial);
    if (!interstitial_) {
        return;
    }
    const auto reportTo = [weakSelf = weak_from_this()](void (VelkViewController::*handler)()) {
        return [weakSelf, handler](platform::kits::Interstitial&) {
            if (const auto screen = std::static_pointer_cast<VelkViewController>(weakSelf.lock())) {
                ((*screen).*handler)();
            }
        };
    };
    const auto failed = reportTo(&VelkViewController::interstitialDidFailToReceiveAd);
    interstitial_->setDelegate({
        .didReceiveAd = reportTo(&VelkViewController::showInterstitialIfReady),
        .didFailToReceiveAd = [failed](platform::kits::Interstitial& sender,
                                       const std::string& /*error*/) { failed(sender); },
        .willPresentScreen = reportTo(&VelkViewController::interstitialWillPresentScreen),
        .didDismissScreen = reportTo(&VelkViewController::interstitialDidDismissScreen),
    });
}

void VelkViewController::displayInterstitialOnTap(Completion completionBlock) {
    triedToDisplayInterstitialCompletion_ = std::move(completionBlock);
    loadInterstitial();
}

void VelkViewController::loadInterstitial() {
    if (std::exchange(AdSettings::shared().skipsNextInterstitial, false)) {
        endAttemptWithoutAd(*this);
        return;
    }
    if (adsAllowed(*this) && AdSettings::shared().TeskadsOn && passesShowRate()) {
        showHouseInterstitial();
        return;
    }
    // Requested even when ads are off for the app or the screen; the answer ends the attempt.
    setInterstitial(
        std::make_shared<platform::kits::Interstitial>(AdSettings::shared().interstitialAdUnitId));
    interstitial_->load({});
}

void VelkViewController::showInterstitialIfReady() {
    if (adsAllowed(*this) && interstitial_ && interstitial_->isReady() && passesShowRate() &&
        !AdSettings::shared().TeskadsOn && interstitial_->present(shared_from_this())) {
        // The completion waits for the dismissal.
        tellDelegate(*this, true);
        return;
    }
    endAttemptWithoutAd(*this);
}

void VelkViewController::interstitialDidFailToReceiveAd() {
    endAttemptWithoutAd(*this);
}

void VelkViewController::interstitialWillPresentScreen() {}

void VelkViewController::interstitialDidDismissScreen() {
    runCompletion(*this);
}

void VelkViewController::showHouseInterstitial() {
    if (!adsAllowed(*this)) {
        return;
    }
    const auto house = std::make_shared<TeskInterstitialViewController>();
    const auto windowBounds = keyWindowBounds();
    const auto picture = std::make_shared<GIFImageView>(windowBounds);
    picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    house->setBackgroundImage(picture);
    house->urlButton()->setFrame({0, screenHeight() * 0.1, screenWidth(), windowBounds.height() * 0.9});
    house->urlButton()->setBackgroundColor(platform::graphics::colors::clear);
    if (const auto entry = randomHouseAd()) {
        applyHouseAdLink(*entry, house->houseAdLink_);
        picture->setContentMode(houseInterstitialContentMode(*entry));
        if (const auto url = houseAdPictureURL(*entry, "intImageURL")) {
            velk_setImageAsync(picture, *url);
        }
    }
    house->setPresenter(navigationController(), [weakSelf = weak_from_this()] {
        if (const auto screen = std::static_pointer_cast<VelkViewController>(weakSelf.lock())) {
            endAttemptWithoutAd(*screen);
        }
    });
    present(house, true, {});
    // A refused presentation never comes to a dismissal, so the attempt ends here.
    if (!house->presentingViewController()) {
        endAttemptWithoutAd(*this);
    }
}

void VelkViewController::loadBannerAd() {
    if (!adsAllowed(*this)) {
        return;
    }
    const auto& screenView = view();
    bannerView_->removeFromSuperview();
    bannerView_->setFrame({0, screenHeight(), screenView->frame().width(), bannerHeight});
    bannerView_->setRootViewController(shared_from_this());
    bannerView_->load({});
    screenView->addSubview(bannerView_);
}

double VelkViewController::shownBannerHeight() const {
    const auto screenView = viewIfLoaded();
    for (const auto& banner :
         std::initializer_list<std::shared_ptr<platform::ui::View>>{bannerView_, teskBannerView_}) {
        if (banner != nullptr && screenView != nullptr && banner->superview() == screenView &&
            !banner->isHidden()) {
            return banner->frame().height();
        }
    }
    return 0;
}

void VelkViewController::loadHouseBanner() {
    if (!adsAllowed(*this)) {
        return;
    }
    const auto& screenView = view();
    teskBannerView_->removeFromSuperview();
    teskBannerView_->setFrame({0, screenHeight(), screenView->frame().width(), bannerHeight});
    const auto button = std::make_shared<platform::ui::Button>(teskBannerView_->bounds());
    button->addTarget(platform::sharedFrom(*this), &VelkViewController::goToAppStoreForTeskURL,
                      platform::ui::controlEvent::TouchUpInside);
    if (const auto entry = randomHouseAd()) {
        applyHouseAdLink(*entry, houseAdLink_);
        if (const auto url = houseAdPictureURL(*entry, "imageURL")) {
            const auto picture = std::make_shared<platform::ui::ImageView>(button->bounds());
            velk_setImageAsync(picture, *url);
            button->addSubview(picture);
        }
    }
    teskBannerView_->addSubview(button);
    screenView->addSubview(teskBannerView_);
}

void VelkViewController::goToAppStoreForTeskURL() {
    platform::consoleLine("go to appstore");
    followHouseAdLink(houseAdLink_, navigationController());
}

} // namespace harrowmere
