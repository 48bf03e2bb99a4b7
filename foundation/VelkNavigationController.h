#pragma once

#include "foundation/VelkTransitionAnimationType.h"
#include "foundation/VelkViewController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/JSONManagerDelegate.h"

#include <memory>

namespace platform::ui {
class ImageView;
class View;
} // namespace platform::ui

namespace harrowmere {

// The navigation container of every stack of screens, and the only place where screens are
// pushed and popped: screens arrive with their transition and leave with its reverse, the
// screen a back navigation reveals gets a full-screen ad chance at the back rate, the home
// screen offers the refresh of the whole configuration, and each screen about to be shown
// sets the device orientation, the bar's look, the window's floating back button, the
// no-connection banner and the favourites button.
//
// Made with std::make_shared (or NavigationController::withRoot); it is its own navigation
// delegate once its view has loaded.
class VelkNavigationController : public platform::ui::NavigationController,
                                 public platform::ui::NavigationControllerDelegate,
                                 public JSONManagerDelegate,
                                 public VelkViewControllerDelegate {
public:
    static constexpr double notificationBannerDelay = 0.4;
    static constexpr double notificationBannerSlideDuration = 0.3;
    // Posted as a refresh starts, while the screens it replaces still stand, on every stack:
    // a free-form screen in another tab keeps its canvas by it.
    static constexpr const char* willRefreshNotification = "VelkNavigationControllerWillRefresh";

    VelkNavigationController();
    ~VelkNavigationController() override;

    // The no-connection banner is down.
    bool hasNotificationBanner = false;
    // Reused for every showing.
    std::shared_ptr<platform::ui::View> notificationBanner;
    // The show rate that a back-navigation ad attempt puts back when it ends.
    double previousRate = 0;
    // A back-navigation ad attempt of this controller runs with the back rate swapped in.
    bool onBackShow = false;
    // From the start of a refresh until the reload has been started; free-form screens read
    // it when they disappear to decide to archive their canvas.
    bool isRefreshing = false;

    // This controller's pushes not yet popped, and the type of the push under way.
    const VelkTransitionStack& transitions() const { return transitions_; }

    void viewDidLoad() override;
    // The first theme's background colour and small background image behind the screens.
    void applyThemeBackground();
    // The theme's image, made while the view still had the window's size, covers the usable
    // area below the bar at each layout: it ends where the banner or the tab bar begins.
    void viewDidLayoutSubviews() override;

    // The home screen's refresh button: stops every sound, fades in the loading screen and
    // then reloads the configuration.
    void refresh();
    // The second half of the refresh path: a new empty model, the configuration download with
    // this controller as the loader's delegate.
    void reloadApplication();

    // A screen is pushed with its own transition whatever `animated` says; other controllers
    // are pushed as asked.
    void pushViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                            bool animated) override;
    // Plays the reverse of the top entry's transition; `animated` is not read.
    std::shared_ptr<platform::ui::ViewController> popViewController(bool animated) override;

    // Asked of the visible controller.
    bool shouldAutorotate() const override;
    platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // The loader has installed the new root interface: the loading screen goes.
    void finishedLoadingData() override;
    // The end of a back-navigation ad attempt. The show rate itself comes back when the
    // attempt's completion runs: the answer does not tell which revealed screen it is from.
    void triedToDisplayInterstitialWithSuccess(bool success) override;
    void willShow(platform::ui::NavigationController& navigationController,
                  const std::shared_ptr<platform::ui::ViewController>& controller, bool animated) override;

    // The bar's tint and visibility and the window's floating back button for a screen.
    void updateNavigationBarTraitsForViewController(
        const std::shared_ptr<platform::ui::ViewController>& controller);

    // The no-connection banner slides down from behind the bar, once until it is hidden.
    void showInternetNotification();
    void hideInternetNotification();

private:
    std::shared_ptr<VelkNavigationController> self();
    void startBackNavigationAd(VelkViewController& screen, double backRate);
    void addRefreshButtonToRootScreen(VelkViewController& screen);
    void fillNotificationBanner();
    platform::graphics::Rect themeBackgroundFrame() const;

    VelkTransitionStack transitions_;
    std::shared_ptr<platform::ui::ImageView> themeBackground_;
};

} // namespace harrowmere
