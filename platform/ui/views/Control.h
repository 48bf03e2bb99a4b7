#pragma once

#include "platform/ui/views/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

// A control's state as the platform's bit set: normal is no bit. Values for the application's
// own states live in the Application bits; the Reserved bits are never part of a live state, so
// a value stored under them (a button title, say) is kept but never shown.
using ControlState = std::uint32_t;
namespace controlState {
inline constexpr ControlState Normal = 0;
inline constexpr ControlState Highlighted = 1u << 0;
inline constexpr ControlState Disabled = 1u << 1;
inline constexpr ControlState Selected = 1u << 2;
inline constexpr ControlState Focused = 1u << 3;
inline constexpr ControlState Application = 0x00FF0000u;
inline constexpr ControlState Reserved = 0xFF000000u;
} // namespace controlState

using ControlEvents = std::uint32_t;
namespace controlEvent {
inline constexpr ControlEvents TouchDown = 1u << 0;
inline constexpr ControlEvents TouchDownRepeat = 1u << 1;
inline constexpr ControlEvents TouchDragInside = 1u << 2;
inline constexpr ControlEvents TouchDragOutside = 1u << 3;
inline constexpr ControlEvents TouchDragEnter = 1u << 4;
inline constexpr ControlEvents TouchDragExit = 1u << 5;
inline constexpr ControlEvents TouchUpInside = 1u << 6;
inline constexpr ControlEvents TouchUpOutside = 1u << 7;
inline constexpr ControlEvents TouchCancel = 1u << 8;
inline constexpr ControlEvents ValueChanged = 1u << 12;
inline constexpr ControlEvents EditingDidBegin = 1u << 16;
inline constexpr ControlEvents EditingChanged = 1u << 17;
inline constexpr ControlEvents EditingDidEnd = 1u << 18;
inline constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
inline constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
inline constexpr ControlEvents AllEditingEvents = 0x000F0000u;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
} // namespace controlEvent

// Base of the views that turn touches into events (buttons, switches, sliders…). Each
// registered action runs, in registration order, when one of its events is sent.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using ActionId = std::uint64_t;

    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The application's own state bits (inside controlState::Application; others are dropped).
    ControlState applicationState() const { return applicationState_; }
    void setApplicationState(ControlState bits);
    // The built-in bits of the current state plus the application's.
    ControlState state() const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ActionId addAction(ControlEvents events, Action action);
    // The platform's target-action: the target is held weakly, as the platform holds it, and an
    // action whose target has gone is skipped.
    template <class Target>
    ActionId addTarget(const std::shared_ptr<Target>& target, void (Target::*method)(),
                       ControlEvents events) {
        return addAction(events, [weak = std::weak_ptr<Target>(target), method](Control&) {
            if (const auto strong = weak.lock()) {
                ((*strong).*method)();
            }
        });
    }
    template <class Target, class Sender>
    ActionId addTarget(const std::shared_ptr<Target>& target, void (Target::*method)(Sender&),
                       ControlEvents events) {
        return addAction(events, [weak = std::weak_ptr<Target>(target), method](Control& sender) {
            if (const auto strong = weak.lock()) {
                ((*strong).*method)(static_cast<Sender&>(sender));
            }
        });
    }
    void removeAction(ActionId id);
    void removeActions(ControlEvents events);
    bool hasActions(ControlEvents events) const;
    // Runs every action registered for any of the events; actions added or removed meanwhile
    // take effect from the next send.
    void sendActions(ControlEvents events);

    // Touch tracking: touch down highlights and sends TouchDown; moves update the highlight and
    // send the drag events; lift-off sends TouchUpInside or TouchUpOutside. A disabled control
    // ignores touches.
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    // A single tap on a control is the control's own: an ancestor's single-tap recogniser sits
    // it out, as on the platform.
    bool overridesGestureRecognizer(const GestureRecognizer& recognizer) const override;

protected:
    // Subclasses that react to touches in their own way (a slider following the finger, a
    // switch flipping) hook in here; each answers whether tracking goes on.
    virtual bool beginTracking(const Touch& touch);
    virtual bool continueTracking(const Touch& touch);
    virtual void endTracking(const Touch& touch);
    virtual void cancelTracking();

private:
    struct Registration {
        ActionId id;
        ControlEvents events;
        Action action;
    };

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ControlState applicationState_ = 0;
    ActionId nextActionId_ = 1;
    std::vector<Registration> registrations_;
};

} // namespace platform::ui
