#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/events/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class GestureArena;
class GestureRecognizer;
class View;

// The platform's state machine. Discrete gestures (tap, swipe) go from Possible to Recognized
// or Failed; continuous ones (long press, pan) go Began, Changed…, then Ended or Cancelled.
// Recognized is Ended, as on the platform.
enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizerDelegate {
public:
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }

protected:
    ~GestureRecognizerDelegate() = default;
};

// Turns the touches of a view (and of its subviews) into a gesture and sends its actions at
// each step: began, changed, ended or recognized, cancelled. By default only one gesture of a
// touch sequence is recognized; the others fail unless a delegate lets two run together.
class GestureRecognizer : public platform::Object, public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    // The platform's target-action: the target is held weakly; an action whose target has gone,
    // or whose parameter is not this recogniser's class, is skipped.
    template <class Target, class Sender>
    void addTarget(const std::shared_ptr<Target>& target, void (Target::*method)(Sender&)) {
        addAction([weak = std::weak_ptr<Target>(target), method](GestureRecognizer& sender) {
            const auto strong = weak.lock();
            auto* typedSender = dynamic_cast<Sender*>(&sender);
            if (strong && typedSender) {
                ((*strong).*method)(*typedSender);
            }
        });
    }

    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    // Disabling a gesture in progress cancels it.
    void setEnabled(bool enabled);
    // Whether the view under the finger loses its touches (touchesCancelled) once the gesture
    // is recognized.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    // Where the gesture's touch is (or was when it ended), in `view`'s coordinates; in the
    // window's when `view` is null. For a recogniser that follows every finger, the centre of
    // the fingers down.
    graphics::Point locationIn(const View* view) const;
    // The fingers down now that the recogniser follows, and where one of them is (index below
    // numberOfTouches; the origin otherwise).
    std::size_t numberOfTouches() const;
    graphics::Point locationOfTouch(std::size_t index, const View* view) const;

    // Whether the recogniser follows every finger of a touch sequence; the others see only the
    // first finger, as if it were alone.
    virtual bool followsEveryTouch() const { return false; }

    // Whether either delegate lets the two gestures be recognized together.
    bool canRecognizeSimultaneouslyWith(GestureRecognizer& other);

protected:
    // The touches of the sequence, handed over by the gesture arena before the view sees them.
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);

    // Moves the state machine; actions run for began, changed, ended and cancelled. Leaving
    // Possible asks the delegate and the view first, then the other gestures of the sequence;
    // a refusal turns it into Failed.
    void setState(GestureState state);
    // Back to Possible with no gesture in progress; subclasses clear their own fields too.
    virtual void reset();
    const std::shared_ptr<Touch>& trackedTouch() const { return touch_; }
    // The fingers down, in the order they went down.
    TouchSet activeTouches() const;

private:
    friend class View;
    friend class GestureArena;
    void attachTo(const std::shared_ptr<View>& view) { view_ = view; }
    bool mayLeavePossible();
    bool isFinished() const;

    std::vector<Action> actions_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<GestureArena> arena_;
    std::shared_ptr<Touch> touch_;
    TouchSet touches_;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

} // namespace platform::ui
