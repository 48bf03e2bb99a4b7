/*
 * Passes one touch sequence to the recognisers and then to the touched view. Recognisers compete
 * through mayBegin and didBegin, and the winner can take the touch from the view, after which
 * viewLostTouch_ silences the view for the rest of the sequence. A touch's phase decides whether
 * it is still down, so phases are updated before delivery. When no finger is left down, finish
 * resets the recognisers that have reached a final state.
 */
#include "platform/ui/events/internal/GestureArena.h"

#include "platform/ui/events/GestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <algorithm>

namespace platform::ui {

GestureArena::GestureArena(std::shared_ptr<View> touchedView, std::shared_ptr<Touch> touch)
    : touchedView_(std::move(touchedView)), touch_(std::move(touch)), touches_{touch_} {}

std::shared_ptr<GestureArena> GestureArena::begin(const std::shared_ptr<View>& touchedView,
                                                  const std::shared_ptr<Touch>& touch) {
    const std::shared_ptr<GestureArena> arena(new GestureArena(touchedView, touch));
    // Walking up from the touched view puts the nearest recognisers first, and delivery keeps that
    // order.
    for (auto view = touchedView; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->isEnabled() && !touchedView->overridesGestureRecognizer(*recognizer)) {
                arena->recognizers_.push_back(recognizer);
            }
        }
    }
    // A pass of its own, before any delivery: mayBegin reads the other recognisers' states, and an
    // Ended one left from an earlier sequence would block a new gesture.
    for (const auto& recognizer : arena->recognizers_) {
        // A gesture left over from a sequence that never ended starts afresh; one still waiting
        // for more taps keeps its count.
        if (recognizer->isFinished()) {
            recognizer->reset();
        }
        recognizer->arena_ = arena;
    }
    arena->deliver({touch}, [](GestureRecognizer& recognizer, const TouchSet& touches) {
        recognizer.touchesBegan(touches);
    });
    // A recogniser may already have taken the touch during the delivery above.
    if (!arena->viewLostTouch_) {
        touchedView->touchesBegan({touch});
    }
    return arena;
}

template <typename Step> void GestureArena::deliver(const TouchSet& touches, Step step) {
    const bool firstAmong = std::find(touches.begin(), touches.end(), touch_) != touches.end();
    // Iterates over a copy, so the loop does not depend on the member list staying unchanged while
    // callbacks run. Enabled and finished are checked again at each step, so a recogniser that
    // fails midway gets nothing more.
    for (const auto& recognizer : std::vector(recognizers_)) {
        if (!recognizer->isEnabled() || recognizer->isFinished()) {
            continue;
        }
        if (recognizer->followsEveryTouch()) {
            step(*recognizer, touches);
        } else if (firstAmong) {
            step(*recognizer, TouchSet{touch_});
        }
    }
}

bool GestureArena::isDown(const Touch& touch) const {
    return touch.phase() != TouchPhase::Ended && touch.phase() != TouchPhase::Cancelled;
}

void GestureArena::addTouch(const std::shared_ptr<Touch>& touch) {
    touches_.push_back(touch);
    deliver({touch},
            [](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesBegan(touches); });
}

void GestureArena::moved() {
    TouchSet down;
    for (const auto& touch : touches_) {
        if (isDown(*touch)) {
            touch->setPhase(TouchPhase::Moved);
            down.push_back(touch);
        }
    }
    deliver(down,
            [](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesMoved(touches); });
    // The first finger may have lifted while later ones still move; the view then hears nothing of
    // them.
    if (!viewLostTouch_ && isDown(*touch_)) {
        touchedView_->touchesMoved({touch_});
    }
}

void GestureArena::endTouch(const std::shared_ptr<Touch>& touch) {
    // A touch already lifted is skipped, so ended can go through the whole list after some fingers
    // were lifted one by one.
    if (!isDown(*touch)) {
        return;
    }
    touch->setPhase(TouchPhase::Ended);
    deliver({touch},
            [](GestureRecognizer& recognizer, const TouchSet& touches) { recognizer.touchesEnded(touches); });
    if (!viewLostTouch_ && touch == touch_) {
        touchedView_->touchesEnded({touch_});
    }
    if (std::none_of(touches_.begin(), touches_.end(), [this](const auto& each) { return isDown(*each); })) {
        finish();
    }
}

void GestureArena::ended() {
    // The first finger comes last, so the view gets its touchesEnded before finish resets the
    // recognisers.
    for (auto touch = touches_.rbegin(); touch != touches_.rend(); ++touch) {
        endTouch(*touch);
    }
}

void GestureArena::cancelled() {
    // All fingers are marked first and delivered as one set, so no recogniser sees a partly
    // cancelled sequence.
    TouchSet down;
    for (const auto& touch : touches_) {
        if (isDown(*touch)) {
            touch->setPhase(TouchPhase::Cancelled);
            down.push_back(touch);
        }
    }
    deliver(down, [](GestureRecognizer& recognizer, const TouchSet& touches) {
        recognizer.touchesCancelled(touches);
    });
    if (!viewLostTouch_ && std::find(down.begin(), down.end(), touch_) != down.end()) {
        touchedView_->touchesCancelled({touch_});
    }
    finish();
}

// Finished gestures are ready for the next sequence at once; the state of the one just ended
// is read in its actions.
void GestureArena::finish() {
    for (const auto& recognizer : recognizers_) {
        // A tap recogniser waiting for its next tap is not finished, so it is passed over and
        // keeps its count for the next sequence.
        if (recognizer->isFinished()) {
            recognizer->reset();
        }
    }
}

bool GestureArena::mayBegin(GestureRecognizer& recognizer) {
    for (const auto& other : recognizers_) {
        const GestureState state = other->state();
        // Ended counts as under way because a gesture keeps that state until it is reset. One that
        // was recognized earlier in the sequence can therefore still keep another from beginning.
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
    if (recognizer.cancelsTouchesInView() && !viewLostTouch_) {
        // Set before the view is told, so that a callback leading back here cannot cancel the
        // view's touch twice.
        viewLostTouch_ = true;
        // Cancelled for the view only: the finger is still down for the gestures.
        const TouchPhase phase = touch_->phase();
        touch_->setPhase(TouchPhase::Cancelled);
        touchedView_->touchesCancelled({touch_});
        // Without restoring the phase, isDown would take the finger for lifted, and the gestures
        // would get no more of its moves or its end.
        touch_->setPhase(phase);
    }
}

} // namespace platform::ui
