#pragma once

#include "foundation/VelkViewController.h"

#include <memory>

namespace platform::ui {
class Button;
class NavigationController;
} // namespace platform::ui

namespace harrowmere {

// A house ad shown full screen over the screen that made the ad attempt: the entry's picture,
// a transparent button over it that follows the link, and a close button at the top right.
// Made fresh for every showing by showHouseInterstitial.
class TeskInterstitialViewController : public VelkViewController {
public:
    TeskInterstitialViewController();
    ~TeskInterstitialViewController() override;

    // Over the picture, following the link; the presenting screen gives it its frame.
    const std::shared_ptr<platform::ui::Button>& urlButton() const { return urlButton_; }
    // At the top right, dismissing.
    const std::shared_ptr<platform::ui::Button>& exitButton() const { return exitButton_; }
    // The link's screen is pushed onto it; held until this screen goes.
    const std::shared_ptr<platform::ui::NavigationController>& controllerThatPresentedMeNav() const {
        return controllerThatPresentedMeNav_;
    }
    // Set by the screen that presents this one, before presenting: its navigation controller,
    // and what ends its ad attempt, run once when this screen has gone by either button (it must
    // not keep the presenter alive).
    void setPresenter(std::shared_ptr<platform::ui::NavigationController> navigation,
                      Completion attemptEnded) {
        controllerThatPresentedMeNav_ = std::move(navigation);
        presenterAttemptEnded_ = std::move(attemptEnded);
    }
    // The entry's picture, behind the buttons.
    const std::shared_ptr<GIFImageView>& backgroundImage() const { return backgroundImage_; }
    // Before the view loads.
    void setBackgroundImage(std::shared_ptr<GIFImageView> picture) { backgroundImage_ = std::move(picture); }

    // Takes nothing from an item, unlike the base.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Its house banner shows another entry's picture, but this screen keeps its own entry's link.
    void loadHouseBanner() override;
    // Dismisses, then follows the link.
    void goToAppStoreForTeskURL() override;
    virtual void dismissView();

private:
    void dismissThen(Completion afterDismissal);

    const std::shared_ptr<platform::ui::Button> urlButton_;
    const std::shared_ptr<platform::ui::Button> exitButton_;
    std::shared_ptr<platform::ui::NavigationController> controllerThatPresentedMeNav_;
    Completion presenterAttemptEnded_;
    std::shared_ptr<GIFImageView> backgroundImage_;
};

} // namespace harrowmere
