/*
 * Turns the movement of the fingers' centre into a pan with a translation and a velocity. Each
 * move shifts latest_ into previous_ and takes a new sample before setState(), so actions read
 * fresh values. Locations are kept in window coordinates and converted when asked for.
 */
#include "platform/ui/events/PanGestureRecognizer.h"

#include "platform/ui/events/internal/GestureDistance.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

namespace {

graphics::Point inView(graphics::Point windowPoint, const View* view) {
    return view ? view->convertFromRoot(windowPoint) : windowPoint;
}

} // namespace

// Both points are converted before subtracting, so the view's origin cancels out. From base (100,
// 200) to (130, 200) with offset (5, 0), the window translation is (35, 0).
graphics::Point PanGestureRecognizer::translationIn(const View* view) const {
    return inView(locationIn(nullptr), view) - inView(translationBase_, view) + translationOffset_;
}

void PanGestureRecognizer::setTranslation(graphics::Point translation, const View*) {
    translationBase_ = locationIn(nullptr);
    translationOffset_ = translation;
}

graphics::Point PanGestureRecognizer::velocityIn(const View* view) const {
    const double elapsed = latest_.time - previous_.time;
    // Also covers the time before the first move, when both samples are equal.
    if (elapsed <= 0) {
        return {};
    }
    const graphics::Point moved = inView(latest_.location, view) - inView(previous_.location, view);
    return {moved.x / elapsed, moved.y / elapsed};
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches) {
    // Read before the base call, which sets the tracked touch.
    const bool joining = trackedTouch() != nullptr;
    GestureRecognizer::touchesBegan(touches);
    if (joining) {
        followCentre();
        return;
    }
    start_ = translationBase_ = locationIn(nullptr);
    translationOffset_ = {};
    latest_ = previous_ = {start_, trackedTouch() ? trackedTouch()->timestamp() : 0};
}

// A finger at (100, 100) joined by one at (200, 100) puts the centre at (150, 100). Moving the
// stored points by the same (50, 0) leaves the window translation and velocity, and the distance
// towards minimumDistance, unchanged.
void PanGestureRecognizer::followCentre() {
    const graphics::Point jump = locationIn(nullptr) - latest_.location;
    start_ = start_ + jump;
    translationBase_ = translationBase_ + jump;
    previous_.location = previous_.location + jump;
    latest_.location = latest_.location + jump;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&) {
    previous_ = latest_;
    latest_ = {locationIn(nullptr), trackedTouch()->timestamp()};
    if (state() == GestureState::Possible) {
        if (distanceBetween(start_, latest_.location) >= minimumDistance) {
            setState(GestureState::Began);
        }
        return;
    }
    setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet&) {
    // The lifted finger no longer counts, so the pan goes on while another is down.
    if (numberOfTouches() > 0) {
        followCentre();
        return;
    }
    finish(GestureState::Ended);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&) {
    finish(GestureState::Cancelled);
}

void PanGestureRecognizer::finish(GestureState stateIfUnderWay) {
    setState(state() == GestureState::Possible ? GestureState::Failed : stateIfUnderWay);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    start_ = translationBase_ = translationOffset_ = {};
    previous_ = latest_ = {};
}

} // namespace platform::ui
