#include "platform/kits/Interstitial.h"

#include "platform/core/RunLoop.h"
#include "platform/kits/InterstitialAdScreen.h"

namespace platform::kits {

Interstitial::Interstitial(std::string adUnitID) : adUnitID_(std::move(adUnitID)) {}

void Interstitial::load(const AdRequest& /*request*/) {
    const auto answer = AdsKit::shared().answer(AdFormat::interstitial, adUnitID_);
    RunLoop::main().postAfter(answer.delaySeconds, [weakSelf = weak_from_this(), filled = answer.filled] {
        if (const auto self = weakSelf.lock()) {
            self->finishLoading(filled);
        }
    });
}

void Interstitial::finishLoading(bool filled) {
    received_ = filled;
    if (filled) {
        if (delegate_.didReceiveAd) {
            delegate_.didReceiveAd(*this);
        }
    } else if (delegate_.didFailToReceiveAd) {
        delegate_.didFailToReceiveAd(*this, noFillError);
    }
}

bool Interstitial::present(const std::shared_ptr<ui::ViewController>& rootViewController) {
    if (!isReady() || !rootViewController) {
        return false;
    }
    const auto screen = std::make_shared<InterstitialAdScreen>(shared_from_this());
    rootViewController->present(screen, true);
    if (!screen->presentingViewController()) {
        return false;
    }
    used_ = true;
    if (delegate_.willPresentScreen) {
        delegate_.willPresentScreen(*this);
    }
    return true;
}

void Interstitial::screenDismissed() {
    if (delegate_.didDismissScreen) {
        delegate_.didDismissScreen(*this);
    }
}

} // namespace platform::kits
