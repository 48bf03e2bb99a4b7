/*
 * Turns touches into state bits and events, and runs the actions registered for them. Each touch
 * handler settles tracking and the highlight before it sends, so actions read the new state. Once
 * a tracking hook answers false, the later hooks are skipped for that touch, while highlighting
 * and events carry on.
 */
#include "platform/ui/views/Control.h"

#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/views/DisplayChanges.h"

#include <algorithm>

namespace platform::ui {

void Control::setEnabled(bool enabled) {
    noteDisplayChange();
    enabled_ = enabled;
    if (!enabled) {
        // Touch handlers return early while disabled, so a lift-off could no longer clear the
        // highlight. The field is written directly, so setHighlighted overrides don't run.
        highlighted_ = false;
    }
}

void Control::setSelected(bool selected) {
    noteDisplayChange();
    selected_ = selected;
}

void Control::setHighlighted(bool highlighted) {
    noteDisplayChange();
    highlighted_ = highlighted;
}

void Control::setApplicationState(ControlState bits) {
    noteDisplayChange();
    // Masking keeps callers from setting built-in bits: 0x00010001 is stored as 0x00010000.
    applicationState_ = bits & controlState::Application;
}

// Bits combine, so a control both highlighted and selected gives 1 | 4 = 5, which a lookup by
// exact state treats as a state of its own.
ControlState Control::state() const {
    ControlState bits = applicationState_;
    if (highlighted_) {
        bits |= controlState::Highlighted;
    }
    if (!enabled_) {
        bits |= controlState::Disabled;
    }
    if (selected_) {
        bits |= controlState::Selected;
    }
    return bits;
}

Control::ActionId Control::addAction(ControlEvents events, Action action) {
    const ActionId id = nextActionId_++;
    registrations_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    std::erase_if(registrations_, [id](const Registration& registration) { return registration.id == id; });
}

void Control::removeActions(ControlEvents events) {
    for (auto& registration : registrations_) {
        // Only the given events are taken away: a registration for TouchDown and TouchUpInside
        // (65) that loses TouchDown stays with 64, and goes only when no bits remain.
        registration.events &= ~events;
    }
    std::erase_if(registrations_, [](const Registration& registration) { return registration.events == 0; });
}

bool Control::hasActions(ControlEvents events) const {
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [events](const Registration& registration) { return registration.events & events; });
}

void Control::sendActions(ControlEvents events) {
    // An action may remove actions or release the last outside reference to this control.
    const auto self = weak_from_this().lock();
    // Adding or removing actions during the loop would invalidate its iterators, so it walks a
    // copy; an action removed midway still runs this time.
    const std::vector<Registration> snapshot = registrations_;
    for (const auto& registration : snapshot) {
        // One match is enough, so an action registered for several of the sent events runs once
        // per send.
        if (registration.events & events) {
            registration.action(*this);
        }
    }
}

// Touch tracking

void Control::touchesBegan(const TouchSet& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    const Touch& touch = *touches.front();
    tracking_ = beginTracking(touch);
    touchInside_ = true;
    setHighlighted(true);
    sendActions(touch.tapCount() > 1 ? controlEvent::TouchDown | controlEvent::TouchDownRepeat
                                     : controlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    const Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = pointInside(touch.locationIn(this));
    setHighlighted(touchInside_);
    if (tracking_) {
        tracking_ = continueTracking(touch);
    }
    // A crossing goes out in the same send as the drag: leaving gives TouchDragOutside |
    // TouchDragExit, 8 | 32 = 40.
    ControlEvents events = touchInside_ ? controlEvent::TouchDragInside : controlEvent::TouchDragOutside;
    if (wasInside != touchInside_) {
        events |= touchInside_ ? controlEvent::TouchDragEnter : controlEvent::TouchDragExit;
    }
    sendActions(events);
}

void Control::touchesEnded(const TouchSet& touches) {
    if (!enabled_ || touches.empty()) {
        return;
    }
    const Touch& touch = *touches.front();
    touchInside_ = pointInside(touch.locationIn(this));
    if (tracking_) {
        endTracking(touch);
    }
    tracking_ = false;
    setHighlighted(false);
    sendActions(touchInside_ ? controlEvent::TouchUpInside : controlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&) {
    if (!enabled_) {
        return;
    }
    if (tracking_) {
        cancelTracking();
    }
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActions(controlEvent::TouchCancel);
}

bool Control::beginTracking(const Touch&) {
    return true;
}

bool Control::continueTracking(const Touch&) {
    return true;
}

void Control::endTracking(const Touch&) {}

void Control::cancelTracking() {}

bool Control::overridesGestureRecognizer(const GestureRecognizer& recognizer) const {
    const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    // Recognisers attached to this control itself, and those wanting more than one tap, are not
    // overridden.
    return tap != nullptr && tap->numberOfTapsRequired() == 1 && tap->view().get() != this;
}

} // namespace platform::ui
