#pragma once

#include "platform/kits/AdsKit.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class ViewController;
}

namespace platform::kits {

class Interstitial;
class InterstitialAdScreen;

// What an interstitial reports, each on the main run loop. The interstitial keeps these for
// its whole life, so whatever they reach back to is captured weakly.
struct InterstitialDelegate {
    std::function<void(Interstitial&)> didReceiveAd;
    std::function<void(Interstitial&, const std::string& error)> didFailToReceiveAd;
    std::function<void(Interstitial&)> willPresentScreen;
    std::function<void(Interstitial&)> didDismissScreen;
};

// The ads kit's full-screen ad for one ad unit. Its request is answered by the kit's settings;
// a received ad is shown once, as a modal screen that its close button dismisses. Made with
// std::make_shared. Main thread only.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    static constexpr const char* noFillError = "Request Error: No ad to show.";

    explicit Interstitial(std::string adUnitID);

    const std::string& adUnitID() const { return adUnitID_; }
    void setDelegate(InterstitialDelegate delegate) { delegate_ = std::move(delegate); }

    void load(const AdRequest& request);
    // Received and not yet shown.
    bool isReady() const { return received_ && !used_; }
    // Puts the ad over the controller; false, with nothing reported, when the ad is not ready
    // or the controller cannot present it now (the platform's console line says why).
    bool present(const std::shared_ptr<ui::ViewController>& rootViewController);

private:
    friend class InterstitialAdScreen;
    void finishLoading(bool filled);
    void screenDismissed();

    std::string adUnitID_;
    InterstitialDelegate delegate_;
    bool received_ = false;
    bool used_ = false;
};

} // namespace platform::kits
