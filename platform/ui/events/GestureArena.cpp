/*
 * Runs one touch sequence: it gathers the enabled gestures of the touched view and its superviews,
 * then hands them each touch step before the view itself gets it. A step sets the touch's phase,
 * delivers it, then tells the view unless a gesture has taken the touch away. A recognizer that
 * starts during a step calls back into mayBegin() and didBegin(), which keep competing gestures
 * apart. ended() and cancelled() close the sequence by resetting the finished gestures.
 */
#include "platform/ui/events/GestureArena.h"

#include "platform/ui/events/GestureRecognizer.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

GestureArena::GestureArena(std::shared_ptr<View> touchedView, std::shared_ptr<Touch> touch)
    : touchedView_(std::move(touchedView)), touch_(std::move(touch)) {}

std::shared_ptr<GestureArena> GestureArena::begin(const std::shared_ptr<View>& touchedView,
                                                  const std::shared_ptr<Touch>& touch) {
    const std::shared_ptr<GestureArena> arena(new GestureArena(touchedView, touch));
    // Walks outwards, so gestures of inner views get each touch before those of their superviews.
    for (auto view = touchedView; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->isEnabled() && !touchedView->overridesGestureRecognizer(*recognizer)) {
                arena->recognizers_.push_back(recognizer);
            }
        }
    }
    for (const auto& recognizer : arena->recognizers_) {
        // A gesture left over from a sequence that never ended starts afresh; one still waiting
        // for more taps keeps its count.
        if (recognizer->isFinished()) {
            recognizer->reset();
        }
        // Must be set before the first delivery, or a gesture starting there would find no arena
        // and skip the check against the others.
        recognizer->arena_ = arena;
    }
    arena->deliver(
        [](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesBegan(touches); });
    if (!arena->viewLostTouch_) {
        touchedView->touchesBegan({touch});
    }
    return arena;
}

template <typename Step> void GestureArena::deliver(Step step) {
    const TouchSet touches{touch_};
    for (const auto& recognizer : std::vector(recognizers_)) {
        // Tested at each turn, not beforehand: a gesture that begins in this loop can fail the
        // ones after it, which then miss this step.
        if (recognizer->isEnabled() && !recognizer->isFinished()) {
            step(*recognizer, touches);
        }
    }
}

void GestureArena::moved() {
    touch_->setPhase(TouchPhase::Moved);
    deliver([](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesMoved(touches); });
    if (!viewLostTouch_) {
        touchedView_->touchesMoved({touch_});
    }
}

void GestureArena::ended() {
    // Set before delivery, so that activeTouches() no longer counts the lifted finger.
    touch_->setPhase(TouchPhase::Ended);
    deliver([](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesEnded(touches); });
    if (!viewLostTouch_) {
        touchedView_->touchesEnded({touch_});
    }
    finish();
}

void GestureArena::cancelled() {
    touch_->setPhase(TouchPhase::Cancelled);
    deliver(
        [](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesCancelled(touches); });
    if (!viewLostTouch_) {
        touchedView_->touchesCancelled({touch_});
    }
    finish();
}

// Finished gestures are ready for the next sequence at once; the state of the one just ended
// is read in its actions.
void GestureArena::finish() {
    for (const auto& recognizer : recognizers_) {
        if (recognizer->isFinished()) {
            recognizer->reset();
        }
    }
}

bool GestureArena::mayBegin(GestureRecognizer& recognizer) {
    for (const auto& other : recognizers_) {
        // Ended counts as under way because it lasts until the reset in finish(): a gesture
        // recognized earlier in the sequence still bars those that may not run beside it.
        const GestureState state = other->state();
        const bool underWay =
            state == GestureState::Began || state == GestureState::Changed || state == GestureState::Ended;
        if (other.get() != &recognizer && underWay && !recognizer.canRecognizeSimultaneouslyWith(*other)) {
            return false;
        }
    }
    return true;
}

void GestureArena::didBegin(GestureRecognizer& recognizer) {
    for (const auto& other : std::vector(recognizers_)) {
        if (other.get() != &recognizer && other->state() == GestureState::Possible &&
            !recognizer.canRecognizeSimultaneouslyWith(*other)) {
            other->setState(GestureState::Failed);
        }
    }
    // The view is told once; the flag then keeps the later steps of the sequence from it.
    if (recognizer.cancelsTouchesInView() && !viewLostTouch_) {
        viewLostTouch_ = true;
        touch_->setPhase(TouchPhase::Cancelled);
        touchedView_->touchesCancelled({touch_});
    }
}

} // namespace platform::ui
