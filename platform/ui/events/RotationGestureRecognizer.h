#pragma once

#include "platform/ui/events/TwoFingerGestureRecognizer.h"

namespace platform::ui {

// Two fingers turning about each other: the rotation, in radians (clockwise on screen
// positive), is how far the line between them has turned since the second went down, counted
// through whole turns.
class RotationGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    // How far, in radians, the fingers must turn before the rotation begins.
    static constexpr double minimumTurn = 0.02;

    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;

    double rotation() const { return rotation_; }

protected:
    void twoFingersDown(graphics::Point first, graphics::Point second) override;
    bool twoFingersMoved(graphics::Point first, graphics::Point second) override;
    void reset() override;

private:
    double lastAngle_ = 0;
    double rotation_ = 0;
};

} // namespace platform::ui
