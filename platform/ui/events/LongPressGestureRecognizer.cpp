/*
 * Races a one-shot timer against the finger: touch-down starts it, and straying, lifting or
 * cancelling first drops it and fails the gesture. If it fires while the state is still Possible,
 * the gesture begins, and later touches report changes or the end.
 */
#include "platform/ui/events/LongPressGestureRecognizer.h"

#include "platform/ui/events/internal/GestureDistance.h"

namespace platform::ui {

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches) {
    GestureRecognizer::touchesBegan(touches);
    start_ = locationIn(nullptr);
    stopWaiting();
    pressTimer_ =
        RunLoop::main().scheduleTimer(minimumPressDuration_, false, [weak = weak_from_this()](Timer&) {
            if (const auto self = weak.lock(); self && self->state() == GestureState::Possible) {
                // The cast is needed because setState() is protected and can be called here only
                // through this class.
                static_cast<LongPressGestureRecognizer&>(*self).setState(GestureState::Began);
            }
        });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&) {
    if (state() == GestureState::Possible) {
        if (distanceBetween(start_, locationIn(nullptr)) > allowableMovement) {
            stopWaiting();
            setState(GestureState::Failed);
        }
        return;
    }
    setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&) {
    finish(GestureState::Ended);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet&) {
    finish(GestureState::Cancelled);
}

// With the default 0.5 s, lifting after 0.3 s finds the state Possible and gives Failed, not
// Ended.
void LongPressGestureRecognizer::finish(GestureState stateIfUnderWay) {
    stopWaiting();
    setState(state() == GestureState::Possible ? GestureState::Failed : stateIfUnderWay);
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // A timer left running would find the state Possible again and begin a gesture after its touch
    // was gone.
    stopWaiting();
}

void LongPressGestureRecognizer::stopWaiting() {
    pressTimer_.reset();
}

} // namespace platform::ui
