#include "games/VelkWishbonePlugin.h"

#include "games/LayoutLoading.h"
#include "platform/core/SharedFromThis.h"

namespace harrowmere {

VelkWishbonePlugin::VelkWishbonePlugin()
    : contentView(firstViewOfNib<VelkWishbonePluginContentView>(VelkWishbonePluginContentView::nibName)) {}

void VelkWishbonePlugin::viewDidLoad() {
    VelkViewController::viewDidLoad();
    contentView->setJsonVars(screenData()->jsonVars);
    contentView->delegate = platform::sharedFrom(*this);
    view()->addSubview(contentView);
}

void VelkWishbonePlugin::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    contentView->setFrame({0, 0, view()->bounds().width(), screenHeight()});
}

void VelkWishbonePlugin::contentViewWillPresentInterstitial(VelkWishbonePluginContentView&) {
    setTriedToDisplayInterstitialCompletion({});
    loadInterstitial();
}

} // namespace harrowmere
