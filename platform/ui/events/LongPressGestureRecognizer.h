#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/events/GestureRecognizer.h"

namespace platform::ui {

// Begins once the finger has stayed down for minimumPressDuration (on the run loop's clock)
// without straying further than allowableMovement; changes as it moves, ends at lift-off.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double allowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void reset() override;

private:
    void stopWaiting();
    void finish(GestureState stateIfUnderWay);

    double minimumPressDuration_ = 0.5;
    graphics::Point start_;
    ScheduledTimer pressTimer_;
};

} // namespace platform::ui
