#pragma once

#include "foundation/GIFImageView.h"
#include "foundation/VelkViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/views/ActivityIndicatorView.h"

#include <memory>
#include <optional>

namespace harrowmere {

// A loading sequence before a screen: after the screen's full-screen ad attempt, a GIF from the
// bundle plays its loop count over a spinner, then the "unLockScreenItemId" screen takes this
// screen's place on the stack. Without such a screen an alert says so, and its "OK" goes back.
class VelkFakeLoadingScreen : public VelkViewController, public VelkViewControllerDelegate {
public:
    VelkFakeLoadingScreen();

    const std::shared_ptr<GIFImageView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const {
        return activityIndicator_;
    }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // Hidden while the sequence plays; shown for the screen that follows it.
    bool prefersStatusBarHidden() const override { return !handingOver_; }
    bool prefersNavigationBarHidden() const override { return true; }

    void triedToDisplayInterstitialWithSuccess(bool success) override;
    void interstitialDidDismissScreen() override;
    void startLoadingGif();
    void gifDidFinish();

private:
    std::shared_ptr<VelkFakeLoadingScreen> self();
    void gifNotFound();
    // Shows the bars again and goes back, when there is a screen to go back to.
    void leaveWithoutFollower();

    platform::ObserverSubscription gifObserver_;
    // An attempt may end by a report and again by a dismissal; the GIF starts once.
    bool gifStarted_ = false;
    bool handingOver_ = false;
    const std::shared_ptr<GIFImageView> loadingView_;
    const std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
};

} // namespace harrowmere
