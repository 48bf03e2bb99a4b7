/*
 * Loads the browser's content view on construction, hands it the item's settings, keeps it sized
 * to the usable area and passes its ad requests on to the base class.
 */
#include "media/RecordingBrowserViewController.h"

#include "foundation/ViewExtensions.h"
#include "platform/core/FatalError.h"
#include "platform/core/SharedFromThis.h"

namespace harrowmere {

RecordingBrowserViewController::RecordingBrowserViewController()
    : contentView_(std::dynamic_pointer_cast<VelkScreenCaptureContentView>(
          getViewWithAClass(VelkScreenCaptureContentView::nibName))) {
    // Stops at once if the layout is missing or starts with another type, so the methods below use
    // contentView_ unchecked.
    if (!contentView_) {
        platform::fatalError(std::string("the layout ") + VelkScreenCaptureContentView::nibName +
                             " does not start with the browser's content view");
    }
}

void RecordingBrowserViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    // Set before the view joins the hierarchy, so it has its settings by then.
    contentView_->jsonVars = screenData()->jsonVars;
    view()->addSubview(contentView_);
}

void RecordingBrowserViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    contentView_->delegate = platform::sharedFrom(*this);
    contentView_->setFrame({0, 0, view()->frame().width(), screenHeight()});
}

void RecordingBrowserViewController::wouldLikeToPresentInterstitial() {
    // The browser waits for no result, so an earlier completion is dropped.
    setTriedToDisplayInterstitialCompletion({});
    loadInterstitial();
}

} // namespace harrowmere
