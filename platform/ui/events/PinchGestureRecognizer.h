#pragma once

#include "platform/ui/events/TwoFingerGestureRecognizer.h"

namespace platform::ui {

// Two fingers moving apart or together: the scale is their distance over their distance when
// the second went down (1 until then, and while that distance is nil).
class PinchGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    // How far, in points, the distance must change before the pinch begins.
    static constexpr double minimumChange = 2;

    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;

    double scale() const { return scale_; }

protected:
    void twoFingersDown(graphics::Point first, graphics::Point second) override;
    bool twoFingersMoved(graphics::Point first, graphics::Point second) override;
    void reset() override;

private:
    double startDistance_ = 0;
    double scale_ = 1;
};

} // namespace platform::ui
