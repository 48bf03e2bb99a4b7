// The free-form screen's answers to its element factory and its scroll view.
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/screens/VelkUltimateScreenCreator.h"

#include <algorithm>

namespace harrowmere {

void VelkUltimateScreenCreator::allImagesDownloaded() {
    activityIndicatorView_->removeFromSuperview();
}

void VelkUltimateScreenCreator::labelWithLocation(UltimateLabel& label) {
    liveLabels_->showLocation(label);
}

void VelkUltimateScreenCreator::labelsWithWeather(const std::vector<std::shared_ptr<UltimateLabel>>& labels) {
    liveLabels_->showWeather(labels);
}

// Keeps subviews marked as position-locked in place on screen while the content moves beneath
// them. Subviews without the mark scroll normally.
void VelkUltimateScreenCreator::scrollViewDidScroll(platform::ui::ScrollView& scrolled) {
    const auto offset = scrolled.contentOffset();
    for (const auto& subview : scrolled.subviews()) {
        if (!ultimateLockPosition(*subview)) {
            continue;
        }
        const auto designed = ultimateFrame(*subview);
        if (!designed) {
            break;
        }
        // The new origin is built from the designed frame, not the current one, so repeated scroll
        // events do not add up. Designed at y 20 with an offset of 300, the view lands at 320,
        // which still shows 20 below the top.
        subview->setFrame(
            {{designed->origin.x + offset.x, designed->origin.y + offset.y}, subview->bounds().size});
    }
}

} // namespace harrowmere
