#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/views/ActivityIndicatorView.h"

#include <memory>

namespace harrowmere {

// An offerwall entry: online only a spinner, calling no service and showing no ads; offline
// it says so and, when the user confirms, gives its place to the "unLockScreenItemId" screen.
class VelkTapJoyViewController : public VelkViewController {
public:
    VelkTapJoyViewController();

    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicator() const {
        return activityIndicator_;
    }

    void viewDidLoad() override;
    void showUnlockScreen();

private:
    const std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator_;
};

} // namespace harrowmere
