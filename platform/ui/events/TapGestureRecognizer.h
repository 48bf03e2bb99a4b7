#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/events/GestureRecognizer.h"

namespace platform::ui {

// Recognized when the finger lifts for the required number of taps, each following the last
// within maximumTapInterval and none straying further than allowableMovement.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double maximumTapInterval = 0.35;
    static constexpr double allowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return numberOfTapsRequired_; }
    void setNumberOfTapsRequired(int taps) { numberOfTapsRequired_ = taps < 1 ? 1 : taps; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void reset() override;

private:
    void stopWaiting();

    int numberOfTapsRequired_ = 1;
    int taps_ = 0;
    graphics::Point start_;
    ScheduledTimer nextTapDeadline_;
};

} // namespace platform::ui
