#pragma once

#include "platform/ui/events/GestureRecognizer.h"

namespace platform::ui {

// Begins once the finger has moved minimumDistance from where it went down; changes with every
// move and ends at lift-off. Translation and velocity are read in any view's coordinates.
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

    graphics::Point start_;
    graphics::Point translationBase_;
    graphics::Point translationOffset_;
    Sample previous_;
    Sample latest_;
};

} // namespace platform::ui
