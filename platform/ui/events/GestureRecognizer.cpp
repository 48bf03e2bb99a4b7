/*
 * Holds the state machine the gestures share, along with the touches they track. A subclass turns
 * touches into setState() calls; starting a gesture passes through mayLeavePossible(), and a
 * granted start is announced to the arena before the actions run. Finished states hold until
 * reset(), which the arena calls between sequences. Locations are worked out on demand from the
 * tracked touches and their current phases.
 */
#include "platform/ui/events/GestureRecognizer.h"

#include "platform/ui/events/internal/GestureArena.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Cancelling comes before reset(), since a reset alone would drop a begun gesture without
    // running its actions.
    if (!enabled) {
        if (state_ == GestureState::Began || state_ == GestureState::Changed) {
            setState(GestureState::Cancelled);
        }
        reset();
    }
}

namespace {

bool isDown(const Touch& touch) {
    return touch.phase() != TouchPhase::Ended && touch.phase() != TouchPhase::Cancelled;
}

} // namespace

TouchSet GestureRecognizer::activeTouches() const {
    TouchSet down;
    for (const auto& touch : touches_) {
        if (isDown(*touch)) {
            down.push_back(touch);
        }
    }
    return down;
}

graphics::Point GestureRecognizer::locationIn(const View* view) const {
    if (!followsEveryTouch()) {
        return touch_ ? touch_->locationIn(view) : graphics::Point{};
    }
    const TouchSet down = activeTouches();
    // Once every finger has lifted, where the first, which lifts last, was.
    if (down.empty()) {
        return touch_ ? touch_->locationIn(view) : graphics::Point{};
    }
    // The mean of the fingers down: (10, 20) and (30, 40) give (20, 30).
    graphics::Point sum;
    for (const auto& touch : down) {
        sum = sum + touch->locationIn(view);
    }
    const auto count = static_cast<double>(down.size());
    return {sum.x / count, sum.y / count};
}

std::size_t GestureRecognizer::numberOfTouches() const {
    return activeTouches().size();
}

graphics::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    const TouchSet down = activeTouches();
    return index < down.size() ? down[index]->locationIn(view) : graphics::Point{};
}

// Each delegate is passed its own recognizer first, whichever of the two gestures asks.
bool GestureRecognizer::canRecognizeSimultaneouslyWith(GestureRecognizer& other) {
    const auto own = delegate();
    const auto others = other.delegate();
    return (own && own->shouldRecognizeSimultaneously(*this, other)) ||
           (others && others->shouldRecognizeSimultaneously(other, *this));
}

void GestureRecognizer::touchesBegan(const TouchSet& touches) {
    if (!touches.empty() && !touch_) {
        touch_ = touches.front();
    }
    touches_.insert(touches_.end(), touches.begin(), touches.end());
}

void GestureRecognizer::touchesMoved(const TouchSet&) {}
void GestureRecognizer::touchesEnded(const TouchSet&) {}
void GestureRecognizer::touchesCancelled(const TouchSet&) {}

bool GestureRecognizer::isFinished() const {
    return state_ == GestureState::Ended || state_ == GestureState::Cancelled ||
           state_ == GestureState::Failed;
}

// A refusal by the delegate or the view settles it without asking the arena. With no arena alive
// there are no rivals to check, and the gesture may start.
bool GestureRecognizer::mayLeavePossible() {
    const auto owner = delegate();
    if (owner && !owner->gestureRecognizerShouldBegin(*this)) {
        return false;
    }
    const auto attachedView = view();
    if (attachedView && !attachedView->gestureRecognizerShouldBegin(*this)) {
        return false;
    }
    const auto arena = arena_.lock();
    return !arena || arena->mayBegin(*this);
}

void GestureRecognizer::setState(GestureState state) {
    // Every move of a continuous gesture is a change of its own.
    if ((state == state_ && state != GestureState::Changed) || isFinished()) {
        return;
    }
    const bool starting = state_ == GestureState::Possible &&
                          (state == GestureState::Began || state == GestureState::Recognized);
    if (starting && !mayLeavePossible()) {
        state = GestureState::Failed;
    }
    // Stored before the arena and the actions are told, as actions read state(). A tap refused
    // above is stored as Failed instead of Recognized and runs no actions.
    state_ = state;
    if (starting && state != GestureState::Failed) {
        if (const auto arena = arena_.lock()) {
            arena->didBegin(*this);
        }
    }
    if (state == GestureState::Failed) {
        return;
    }
    // Keeps the recogniser alive while an action removes it from its view.
    const auto self = weak_from_this().lock();
    // Runs over a copy, so an action may add another without disturbing the loop; the new one
    // waits for the next state change.
    for (const Action& action : std::vector(actions_)) {
        action(*this);
    }
}

// Writes the state directly, as setState() ignores a finished gesture. Actions, delegate and view
// stay attached.
void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    touch_.reset();
    touches_.clear();
}

} // namespace platform::ui
