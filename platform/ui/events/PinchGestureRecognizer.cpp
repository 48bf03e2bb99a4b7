/*
 * Measures a pinch as the ratio of the fingers' current distance to their starting distance; the
 * base class supplies the two points.
 */
#include "platform/ui/events/PinchGestureRecognizer.h"

#include "platform/ui/events/internal/GestureDistance.h"

#include <cmath>

namespace platform::ui {

void PinchGestureRecognizer::twoFingersDown(graphics::Point first, graphics::Point second) {
    startDistance_ = distanceBetween(first, second);
    scale_ = 1;
}

bool PinchGestureRecognizer::twoFingersMoved(graphics::Point first, graphics::Point second) {
    const double distance = distanceBetween(first, second);
    // Going from 100 points to 150 gives a scale of 1.5; a zero start distance cannot be divided
    // by, so the scale stays 1.
    if (startDistance_ > 0) {
        scale_ = distance / startDistance_;
    }
    return std::abs(distance - startDistance_) >= minimumChange;
}

void PinchGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    startDistance_ = 0;
    scale_ = 1;
}

} // namespace platform::ui
