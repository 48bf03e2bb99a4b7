/*
 * Hosts the flight entry panel as a screen. The panel is created on first use, given the screen's
 * airline prefix when the view loads, and resized at each layout pass; the lookup itself runs
 * inside the panel.
 */
#include "places/VelkAirlineTracker.h"

#include "foundation/ItemSettings.h"
#include "foundation/ViewExtensions.h"
#include "platform/core/FatalError.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {

const std::shared_ptr<VelkAirlineTrackerContentView>& VelkAirlineTracker::contentView() {
    if (contentView_ == nullptr) {
        contentView_ = std::dynamic_pointer_cast<VelkAirlineTrackerContentView>(
            getViewWithAClass(VelkAirlineTrackerContentView::nibName));
        if (contentView_ == nullptr) {
            platform::fatalError(std::string("the layout ") + VelkAirlineTrackerContentView::nibName +
                                 " is not an entry panel");
        }
    }
    return contentView_;
}

void VelkAirlineTracker::viewDidLoad() {
    VelkViewController::viewDidLoad();
    // Set before the panel is shown, since a day button puts this prefix before the typed number.
    // A screen without one gives "".
    contentView()->airlinePrefix = itemText(*screenData(), "airlinePrefix").value_or("");
    view()->addSubview(contentView());
}

void VelkAirlineTracker::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    contentView()->setFrame({0, 0, view()->bounds().size.width, VelkApplication::shared()->screenHeight()});
}

} // namespace harrowmere
