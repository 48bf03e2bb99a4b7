/*
 * Counts lift-offs in taps_ until the required number is reached, which takes several touch
 * sequences for a multiple tap. Between taps the state is left unchanged and a timer runs; the
 * next finger down drops the timer but keeps the count, while reset clears both.
 */
#include "platform/ui/events/TapGestureRecognizer.h"

#include "platform/ui/events/internal/GestureDistance.h"

namespace platform::ui {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches) {
    GestureRecognizer::touchesBegan(touches);
    stopWaiting();
    start_ = locationIn(nullptr);
}

void TapGestureRecognizer::touchesMoved(const TouchSet&) {
    if (distanceBetween(start_, locationIn(nullptr)) > allowableMovement) {
        setState(GestureState::Failed);
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet&) {
    if (++taps_ >= numberOfTapsRequired_) {
        setState(GestureState::Recognized);
        return;
    }
    // The weak pointer lets the recogniser go away while the timer is pending. The touch sequence
    // is already over when the deadline passes, so the callback resets the recogniser itself,
    // clearing taps_ for a fresh start.
    nextTapDeadline_ =
        RunLoop::main().scheduleTimer(maximumTapInterval, false, [weak = weak_from_this()](Timer&) {
            if (const auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
                self->setState(GestureState::Failed);
                self->reset();
            }
        });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&) {
    setState(GestureState::Failed);
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    stopWaiting();
    taps_ = 0;
}

void TapGestureRecognizer::stopWaiting() {
    nextTapDeadline_.reset();
}

} // namespace platform::ui
