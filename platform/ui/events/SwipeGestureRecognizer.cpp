/*
 * Judges a swipe by net displacement from where the finger went down, not by the path taken. A
 * move either recognizes the swipe or changes nothing, so a finger that strays can still come
 * back; failure is settled only at lift-off or cancellation.
 */
#include "platform/ui/events/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform::ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches) {
    GestureRecognizer::touchesBegan(touches);
    start_ = locationIn(nullptr);
}

bool SwipeGestureRecognizer::travelledFarEnough() const {
    const graphics::Point moved = locationIn(nullptr) - start_;
    struct Axis {
        SwipeDirections direction;
        double along;
        double across;
    };
    const Axis axes[] = {
        {swipeDirection::Right, moved.x, moved.y},
        {swipeDirection::Left, -moved.x, moved.y},
        {swipeDirection::Down, moved.y, moved.x},
        {swipeDirection::Up, -moved.y, moved.x},
    };
    // Each axis turns its own direction into positive travel, so moving the wrong way fails the
    // distance test. For Right, a displacement of (60, 25) passes because 25 is within 60 * 0.5 =
    // 30, while (60, 35) has drifted too far.
    for (const Axis& axis : axes) {
        if ((direction_ & axis.direction) && axis.along >= minimumDistance &&
            std::abs(axis.across) <= axis.along * maximumDriftRatio) {
            return true;
        }
    }
    return false;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&) {
    if (travelledFarEnough()) {
        setState(GestureState::Recognized);
    }
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&) {
    setState(travelledFarEnough() ? GestureState::Recognized : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesCancelled(const TouchSet&) {
    setState(GestureState::Failed);
}

} // namespace platform::ui
