#pragma once

#include "foundation/VelkViewController.h"
#include "games/VelkWouldYouRatherContentView.h"
#include "games/VelkWouldYouRatherJSONSerialization.h"

#include <functional>
#include <memory>
#include <optional>

namespace harrowmere {

// Would you rather: one card with a pair of questions from the item's child items; a tap
// flips it to invented vote shares, Skip / Next replaces it with another pair after an ad
// attempt at the would-you-rather rate.
class VelkWouldYouRatherViewController : public VelkViewController,
                                         public VelkViewControllerDelegate,
                                         public VelkWouldYouRatherViewDelegate {
public:
    VelkWouldYouRatherViewController();

    std::optional<VelkWouldYouRatherTupleQuestion> currentQuestion;
    double previousInterstitialRate = 0;
    std::function<void()> storedInterstitialBlock;
    std::shared_ptr<VelkWouldYouRatherContentView> contentView;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void interstitialDidDismissScreen() override;

    void wouldLikeToPresentInterstitial(std::function<void()> completion) override;
    void wantsToResetView() override;
    void triedToDisplayInterstitialWithSuccess(bool success) override;

private:
    std::shared_ptr<VelkWouldYouRatherViewController> self();
    void setUpContentView();
    void runStoredBlock();
};

} // namespace harrowmere
