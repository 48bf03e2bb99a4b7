/*
 * Covers a view and switches off its touches, then undoes both. The caller keeps the returned
 * overlay and passes it back with the same view, or the view stays unresponsive.
 */
#include "classifieds/BusyOverlay.h"

#include "platform/ui/views/View.h"

namespace harrowmere {

std::shared_ptr<platform::ui::View> putUpBusyOverlay(platform::ui::View& view) {
    auto overlay = std::make_shared<platform::ui::View>(view.frame());
    overlay->setBackgroundColor(platform::graphics::colors::darkGray);
    overlay->setAlpha(0.5);
    view.addSubview(overlay);
    view.setUserInteractionEnabled(false);
    return overlay;
}

void takeDownBusyOverlay(platform::ui::View& overlay, platform::ui::View& view) {
    overlay.removeFromSuperview();
    view.setUserInteractionEnabled(true);
}

} // namespace harrowmere
