/*
 * Turns the first two touches into a continuous gesture, leaving the measuring to the subclass
 * hooks twoFingersDown and twoFingersMoved. The starting pair is taken once per sequence;
 * hadTwoFingers_ keeps further fingers from restarting it until reset.
 */
#include "platform/ui/events/TwoFingerGestureRecognizer.h"

namespace platform::ui {

void TwoFingerGestureRecognizer::touchesBegan(const TouchSet& touches) {
    GestureRecognizer::touchesBegan(touches);
    if (!hadTwoFingers_ && numberOfTouches() >= 2) {
        hadTwoFingers_ = true;
        twoFingersDown(locationOfTouch(0, nullptr), locationOfTouch(1, nullptr));
    }
}

void TwoFingerGestureRecognizer::touchesMoved(const TouchSet&) {
    if (numberOfTouches() < 2 || !hadTwoFingers_) {
        return;
    }
    // Asked on every move, even before the gesture begins, so the subclass can keep its
    // measurement up to date. Once begun, the answer no longer matters: falling back below the
    // threshold still reports Changed.
    const bool farEnough = twoFingersMoved(locationOfTouch(0, nullptr), locationOfTouch(1, nullptr));
    if (state() == GestureState::Possible) {
        if (farEnough) {
            setState(GestureState::Began);
        }
        return;
    }
    setState(GestureState::Changed);
}

void TwoFingerGestureRecognizer::touchesEnded(const TouchSet&) {
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        if (numberOfTouches() < 2) {
            setState(GestureState::Ended);
        }
    } else if (numberOfTouches() == 0) {
        // A gesture that has not begun waits for the last finger to lift before failing.
        setState(GestureState::Failed);
    }
}

void TwoFingerGestureRecognizer::touchesCancelled(const TouchSet&) {
    const bool underWay = state() == GestureState::Began || state() == GestureState::Changed;
    setState(underWay ? GestureState::Cancelled : GestureState::Failed);
}

void TwoFingerGestureRecognizer::reset() {
    GestureRecognizer::reset();
    hadTwoFingers_ = false;
}

} // namespace platform::ui
