#pragma once

#include "foundation/GIFImageView.h"
#include "foundation/HouseAds.h"
#include "foundation/VelkTransitionTypes.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controllers/ViewController.h"
#include "runtime/VelkScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class DocumentInteractionController;
}

// The ads kit's banner and interstitial, kept opaque so that screens need not include the kit.
namespace platform::kits {
class BannerView;
class Interstitial;
} // namespace platform::kits

namespace harrowmere {

class VelkNavigationController;

// Hears how each full-screen ad attempt of a screen ended: true exactly when an ads-kit
// interstitial has just been presented (its dismissal report follows), false for every other
// ending. Held weakly.
class VelkViewControllerDelegate {
public:
    virtual void triedToDisplayInterstitialWithSuccess(bool /*success*/) {}

protected:
    ~VelkViewControllerDelegate() = default;
};

// The base of every screen controller. It registers itself as the application's current
// screen, takes its look from its screen item with the first theme as fallback, is portrait
// only, and on its first layout pass measures the usable area and starts its ads.
//
// The ad operations (interstitial attempts, banners, house ads and the ads kit's reports) are
// defined beside the ads kit's use, in their own source file.
class VelkViewController : public platform::ui::ViewController {
public:
    VelkViewController();
    ~VelkViewController() override;

    // The screen item whose `jsonVars` drive the screen, an empty item until its creator sets
    // one before the view loads.
    const std::shared_ptr<VelkScreen>& screenData() const { return screenData_; }
    void setScreenData(std::shared_ptr<VelkScreen> item) { screenData_ = std::move(item); }
    // Made at creation with the banner unit id in force at that moment.
    const std::shared_ptr<platform::kits::BannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<platform::kits::Interstitial>& interstitial() const { return interstitial_; }
    // The screen becomes the delegate of the interstitial it is given.
    void setInterstitial(std::shared_ptr<platform::kits::Interstitial> interstitial);
    // The screen's navigation controller when it is the system's own.
    std::shared_ptr<VelkNavigationController> velkNavigationController() const;
    // Held for subclasses that offer a file to other applications.
    const std::shared_ptr<platform::ui::DocumentInteractionController>& documentController() const {
        return documentController_;
    }
    void setDocumentController(std::shared_ptr<platform::ui::DocumentInteractionController> controller) {
        documentController_ = std::move(controller);
    }
    // Run at the end of the next interstitial attempt.
    const Completion& triedToDisplayInterstitialCompletion() const {
        return triedToDisplayInterstitialCompletion_;
    }
    void setTriedToDisplayInterstitialCompletion(Completion completion) {
        triedToDisplayInterstitialCompletion_ = std::move(completion);
    }
    // Container of the house banner.
    const std::shared_ptr<platform::ui::View>& teskBannerView() const { return teskBannerView_; }
    // Host of the activity overlay, the size of the key window at creation.
    const std::shared_ptr<platform::ui::View>& activityScreen() const { return activityScreen_; }
    // The view's width and the usable height, measured at the first layout pass (the width
    // starts as the main screen's).
    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }
    // Hears how each full-screen ad attempt ended; held weakly, one at a time.
    std::shared_ptr<VelkViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VelkViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Ads allowed on this screen; `adsOn` at creation.
    bool pluginHasAdsEnabled() const { return pluginHasAdsEnabled_; }
    void setPluginHasAdsEnabled(bool enabled) { pluginHasAdsEnabled_ = enabled; }
    // The first layout pass has been handled.
    bool hasLaidOut() const { return laidOut_; }
    // Screens embedded in another screen start no ads at their first layout.
    bool dontShowAds() const { return dontShowAds_; }
    void setDontShowAds(bool noAds) { dontShowAds_ = noAds; }
    // Overrides the theme's transition.
    const std::optional<VelkTransitionTypes>& mutableTransitionType() const { return mutableTransitionType_; }
    void setMutableTransitionType(std::optional<VelkTransitionTypes> type) { mutableTransitionType_ = type; }
    // The background image view made by loadBackgroundImage, fitted to the usable area at the
    // first layout.
    const std::shared_ptr<GIFImageView>& imageView() const { return imageView_; }
    // Where the house banner leads.
    const HouseAdLink& houseAdLink() const { return houseAdLink_; }

    // Traits: the screen's own text setting, else the first theme's.
    virtual platform::graphics::Color backgroundColor() const;
    bool prefersStatusBarHidden() const override;
    virtual bool prefersNavigationBarHidden() const;
    virtual platform::graphics::Color leftBarButtonColor() const;
    // The screen's own navigation bar colour, else the first theme's; none without either.
    std::optional<platform::graphics::Color> navigationBarColor() const;
    // The tint of the navigation bar's buttons: `leftBarButtonColor` when configured, else white
    // on a dark bar and, on a light one, the system tint (black where that would not read).
    platform::graphics::Color barButtonColor() const;
    virtual bool alwaysShowBackButton() const;
    virtual VelkTransitionTypes transitionType() const;

    bool shouldAutorotate() const override { return true; }
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // Subclasses call these first.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Shown inside another screen's rectangle, which is then all the room it has.
    bool isEmbedded() const;

    // Puts the background image or GIF behind everything the screen adds later.
    virtual void loadBackgroundImage();

    // Full-screen ads. An attempt always ends with one report to `delegate()` and one run of
    // `triedToDisplayInterstitialCompletion`.
    virtual void loadInterstitial();
    virtual void displayInterstitialOnTap(Completion completionBlock);
    // The ads kit's reports on `interstitial`.
    virtual void showInterstitialIfReady();
    virtual void interstitialDidFailToReceiveAd();
    virtual void interstitialWillPresentScreen();
    virtual void interstitialDidDismissScreen();
    virtual void showHouseInterstitial();
    // Banners, placed once by the first layout pass.
    virtual void loadBannerAd();
    virtual void loadHouseBanner();
    // How high the banner placed over the bottom of the screen's view is, 0 without one: a list
    // filling the view scrolls its last rows out from under it by as much.
    double shownBannerHeight() const;
    // Follows the house banner's link.
    virtual void goToAppStoreForTeskURL();

    // Shows (true) or removes (false) the dimming activity overlay.
    virtual void changeActivityStatus(bool start);

protected:
    // Written by the house ad shown.
    HouseAdLink houseAdLink_;

    // For a screen that lays out its own banner and so measures its usable height itself.
    void overrideUsableHeight(double height) { screenHeight_ = height; }

private:
    std::shared_ptr<VelkScreen> screenData_ = std::make_shared<VelkScreen>();
    double screenWidth_ = 0;
    double screenHeight_ = 0;
    std::weak_ptr<VelkViewControllerDelegate> delegate_;
    std::shared_ptr<GIFImageView> imageView_;
    const std::shared_ptr<platform::kits::BannerView> bannerView_;
    const std::shared_ptr<platform::ui::View> teskBannerView_ = std::make_shared<platform::ui::View>();
    const std::shared_ptr<platform::ui::View> activityScreen_;
    bool laidOut_ = false;
    std::shared_ptr<platform::ui::DocumentInteractionController> documentController_;
    Completion triedToDisplayInterstitialCompletion_;
    bool pluginHasAdsEnabled_ = false;
    bool dontShowAds_ = false;
    std::optional<VelkTransitionTypes> mutableTransitionType_;
    std::shared_ptr<platform::kits::Interstitial> interstitial_;
};

} // namespace harrowmere
