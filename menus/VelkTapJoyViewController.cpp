/*
 * Starts the spinner in the constructor, then sizes it and checks the connection once in
 * viewDidLoad. Here only the "OK" of the offline alert leads on to showUnlockScreen.
 */
#include "menus/VelkTapJoyViewController.h"

#include "foundation/ItemSettings.h"
#include "foundation/VelkAlertView.h"
#include "menus/ScreenReplacement.h"
#include "platform/core/SharedFromThis.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkNetworkManager.h"

namespace harrowmere {

namespace ui = platform::ui;

VelkTapJoyViewController::VelkTapJoyViewController()
    : activityIndicator_(
          std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge)) {
    activityIndicator_->setColor(platform::graphics::colors::black);
    activityIndicator_->startAnimating();
}

void VelkTapJoyViewController::viewDidLoad() {
    // Turned off before the base class loads, so its viewDidLoad already finds the ads disabled.
    setPluginHasAdsEnabled(false);
    VelkViewController::viewDidLoad();
    activityIndicator_->setFrame({0, 0, view()->bounds().width(), VelkApplication::shared()->screenHeight()});
    view()->addSubview(activityIndicator_);
    if (VelkNetworkManager::isConnectedToNetwork()) {
        return;
    }
    // The action holds the screen weakly: the alert does not keep it alive, and a tap after the
    // screen is gone does nothing.
    VelkAlertView::make("Error", "No Internet Connection Detected",
                        VelkAlertView::Actions{{[weak = platform::weakFrom(*this)] {
                                                    if (const auto screen = weak.lock()) {
                                                        screen->showUnlockScreen();
                                                    }
                                                },
                                                "OK"}})
        ->show();
}

void VelkTapJoyViewController::showUnlockScreen() {
    const auto unlock = itemText(*screenData(), "unLockScreenItemId");
    const auto model = VelkApplication::shared();
    // A missing "unLockScreenItemId" and an item that yields no controller both give null and end
    // in the alert below, with this screen left in its place.
    const auto next = unlock ? model->handleTapToLoad(model->getScreenDataByItemId(*unlock), nullptr,
                                                      navigationController())
                             : nullptr;
    if (next == nullptr) {
        VelkAlertView::make("Error", "No Unlock Screen Found!")->show();
        return;
    }
    replaceOnStack(*this, next);
}

} // namespace harrowmere
