#pragma once

#include "platform/ui/events/Touch.h"

#include <memory>
#include <vector>

namespace platform::ui {

class GestureRecognizer;
class View;

// One touch sequence, from the first touch-down to the last lift-off: the touched view, the
// recognisers that watch it (the view's and its ancestors', nearest first) and whether the view
// has lost the touch to a recognized gesture. Recognisers go first at every step, then the view.
//
// Further fingers join the sequence wherever they land; only recognisers that follow every
// finger see them. The view and the other recognisers see the first finger alone.
class GestureArena : public std::enable_shared_from_this<GestureArena> {
public:
    // Recognisers that are disabled, or that the touched view claims the touch from (a
    // button's tap over a tap gesture of its superview), sit the sequence out.
    static std::shared_ptr<GestureArena> begin(const std::shared_ptr<View>& touchedView,
                                               const std::shared_ptr<Touch>& touch);

    // Another finger goes down.
    void addTouch(const std::shared_ptr<Touch>& touch);
    // The fingers down have moved (each already at its new place).
    void moved();
    // One finger lifts; the sequence ends with the last.
    void endTouch(const std::shared_ptr<Touch>& touch);
    // Every finger down lifts, the later ones first.
    void ended();
    void cancelled();

    const std::shared_ptr<View>& touchedView() const { return touchedView_; }
    const std::vector<std::shared_ptr<GestureRecognizer>>& recognizers() const { return recognizers_; }

    // Asked by a recogniser about to begin (or be recognized): no other gesture of the
    // sequence may be under way unless the two may run together.
    bool mayBegin(GestureRecognizer& recognizer);
    // Fails the gestures still possible that may not run together with this one, and takes the
    // touch from the view when the recogniser says so.
    void didBegin(GestureRecognizer& recognizer);

private:
    GestureArena(std::shared_ptr<View> touchedView, std::shared_ptr<Touch> touch);
    // `touches` to the recognisers that follow every finger; the first finger to the others when
    // it is among them.
    template <typename Step> void deliver(const TouchSet& touches, Step step);
    bool isDown(const Touch& touch) const;
    void finish();

    std::shared_ptr<View> touchedView_;
    std::shared_ptr<Touch> touch_;
    TouchSet touches_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool viewLostTouch_ = false;
};

} // namespace platform::ui
