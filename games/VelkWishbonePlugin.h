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

    const std::shared_ptr<VelkWishbonePluginContentView>& contentView() const { return contentView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void contentViewWillPresentInterstitial(VelkWishbonePluginContentView& contentView) override;

private:
    const std::shared_ptr<VelkWishbonePluginContentView> contentView_;
};

} // namespace harrowmere
