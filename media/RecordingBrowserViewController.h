#pragma once

#include "foundation/VelkViewController.h"
#include "media/VelkScreenCaptureContentView.h"

#include <memory>

namespace harrowmere {

// The recording web browser's screen: it hosts the browser's content view and gives a
// full-screen ad its chance after every page.
class RecordingBrowserViewController : public VelkViewController, public VelkScreenCaptureChildViewDelegate {
public:
    RecordingBrowserViewController();

    const std::shared_ptr<VelkScreenCaptureContentView>& contentView() const { return contentView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void wouldLikeToPresentInterstitial() override;

private:
    const std::shared_ptr<VelkScreenCaptureContentView> contentView_;
};

} // namespace harrowmere
