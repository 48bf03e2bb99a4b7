#include "platform/ui/events/RotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace platform::ui {
namespace {

double angleOf(graphics::Point first, graphics::Point second) {
    return std::atan2(second.y - first.y, second.x - first.x);
}

} // namespace

void RotationGestureRecognizer::twoFingersDown(graphics::Point first, graphics::Point second) {
    lastAngle_ = angleOf(first, second);
    rotation_ = 0;
}

bool RotationGestureRecognizer::twoFingersMoved(graphics::Point first, graphics::Point second) {
    const double angle = angleOf(first, second);
    // The smallest turn from the last angle, so that crossing the half turn adds on.
    const double turn = std::remainder(angle - lastAngle_, 2 * std::numbers::pi);
    lastAngle_ = angle;
    rotation_ += turn;
    return std::abs(rotation_) >= minimumTurn;
}

void RotationGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    lastAngle_ = 0;
    rotation_ = 0;
}

} // namespace platform::ui
