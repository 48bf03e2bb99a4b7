#pragma once

#include "foundation/VelkViewController.h"
#include "games/VelkWishbonePluginContentView.h"

#include <memory>

namespace harrowmere {

// The two-picture poll: a list of questions, one per page, each voted by tapping one of its two
// pictures; the shares are invented on the device and kept only while the screen lives.
class VelkWishbonePlugin : public VelkViewController, public VelkWishbonePluginContentViewDelegate {
public:
    VelkWishbonePlugin();

    std::shared_ptr<VelkWishbonePluginContentView> contentView;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void contentViewWillPresentInterstitial(VelkWishbonePluginContentView& contentView) override;
};

} // namespace harrowmere
