#pragma once

#include "foundation/VelkViewController.h"
#include "places/BottomTableView.h"
#include "places/PoliceScannerWebViewContainerView.h"
#include "places/TopPoliceScannerAudioView.h"

#include <memory>
#include <string>

namespace harrowmere {

// The police scanner: the radio stream's panel above either the radio-code table or the live
// traffic map, swapped by a bar button; or the traffic map alone over the whole screen.
class PoliceScannerViewController : public VelkViewController {
public:
    static constexpr platform::graphics::Color toggleColor{0.007887192, 0.5661839, 1.0, 1.0};

    PoliceScannerViewController();

    std::shared_ptr<TopPoliceScannerAudioView> topView;
    std::shared_ptr<PoliceScannerWebViewContainerView> webViewContainer;
    std::shared_ptr<BottomTableView> tableView;
    std::shared_ptr<platform::ui::View> bottomView;
    std::string countyState;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    void displayPoliceMap();

private:
    bool isFullScreenMap() const;
    // The toggle: "1-27" in the toggle colour, or "badge" as it is.
    void setToggleButton(bool showsMapImage);
};

} // namespace harrowmere
