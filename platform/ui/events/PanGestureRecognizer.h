#pragma once

#include "platform/ui/events/GestureRecognizer.h"

namespace platform::ui {

// Begins once the fingers' centre has moved minimumDistance from where it was; changes with
// every move and ends when the last finger lifts. A finger going down or lifting moves the
// centre without moving the pan. Translation and velocity are read in any view's coordinates.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double minimumDistance = 10;

    using GestureRecognizer::GestureRecognizer;

    // How far the finger has moved since touch-down, or since the last setTranslation. Read it
    // in the view it was set in: the two are not converted into one another.
    graphics::Point translationIn(const View* view) const;
    void setTranslation(graphics::Point translation, const View* view);
    // Points per second over the last move.
    graphics::Point velocityIn(const View* view) const;

    bool followsEveryTouch() const override { return true; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    void reset() override;

private:
    struct Sample {
        graphics::Point location; // in the window
        double time = 0;
    };
    void finish(GestureState stateIfUnderWay);
    // Where the centre went when a finger joined or lifted: the pan carries on from there.
    void followCentre();

    graphics::Point start_;
    graphics::Point translationBase_;
    graphics::Point translationOffset_;
    Sample previous_;
    Sample latest_;
};

} // namespace platform::ui
