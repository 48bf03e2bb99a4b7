/*
 * Hosts the poll's content view: hands it the item's variables, keeps it sized to the screen, and
 * answers each vote it reports with an attempt at an interstitial.
 */
#include "games/VelkWishbonePlugin.h"

#include "games/LayoutLoading.h"
#include "platform/core/SharedFromThis.h"

namespace harrowmere {

VelkWishbonePlugin::VelkWishbonePlugin()
    : contentView_(firstViewOfNib<VelkWishbonePluginContentView>(VelkWishbonePluginContentView::nibName)) {}

void VelkWishbonePlugin::viewDidLoad() {
    VelkViewController::viewDidLoad();
    contentView_->setJsonVars(screenData()->jsonVars);
    contentView_->delegate = platform::sharedFrom(*this);
    view()->addSubview(contentView_);
}

void VelkWishbonePlugin::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    contentView_->setFrame({0, 0, view()->bounds().width(), screenHeight()});
}

void VelkWishbonePlugin::contentViewWillPresentInterstitial(VelkWishbonePluginContentView&) {
    // The completion is emptied first, so this attempt carries no follow-up action with it.
    setTriedToDisplayInterstitialCompletion({});
    loadInterstitial();
}

} // namespace harrowmere
