#pragma once

#include "platform/ui/events/GestureRecognizer.h"

namespace platform::ui {

// What pinches and rotations share: they follow the first two fingers down, begin once the
// two have moved apart or around enough, change with every move and end when either lifts
// (numberOfTouches is then below two, as on the platform). A sequence that never had two
// fingers fails.
class TwoFingerGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    bool followsEveryTouch() const override { return true; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void reset() override;

    // The two fingers went down at `first` and `second` (window coordinates).
    virtual void twoFingersDown(graphics::Point first, graphics::Point second) = 0;
    // They are now at `first` and `second`; whether the gesture has gone far enough to begin.
    virtual bool twoFingersMoved(graphics::Point first, graphics::Point second) = 0;

private:
    bool hadTwoFingers_ = false;
};

} // namespace platform::ui
