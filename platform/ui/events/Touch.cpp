/*
 * Stores a finger's current and previous positions in window coordinates and converts them only
 * when they are read. Both start at the touch-down point, so the distance between them is zero
 * until the first moveTo.
 */
#include "platform/ui/events/Touch.h"

#include "platform/ui/views/View.h"

namespace platform::ui {

Touch::Touch(std::shared_ptr<View> view, graphics::Point locationInWindow, double timestamp, int tapCount)
    : view_(view), location_(locationInWindow), previousLocation_(locationInWindow), timestamp_(timestamp),
      tapCount_(tapCount) {}

namespace {

graphics::Point fromWindow(graphics::Point point, const View* view) {
    return view ? view->convertFromRoot(point) : point;
}

} // namespace

graphics::Point Touch::locationIn(const View* view) const {
    return fromWindow(location_, view);
}

graphics::Point Touch::previousLocationIn(const View* view) const {
    return fromWindow(previousLocation_, view);
}

void Touch::moveTo(graphics::Point locationInWindow, double timestamp) {
    // Must run before location_ is overwritten, or both positions would be the same. The previous
    // position is therefore one move back, not the touch-down point.
    previousLocation_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
    phase_ = TouchPhase::Moved;
}

} // namespace platform::ui
