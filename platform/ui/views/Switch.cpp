/*
 * Holds an on/off state, flips it when a touch lifts inside, and draws a rounded track with a
 * round thumb at one end. The control has one size, which its constructors, its fitting size and
 * its drawing share.
 */
#include "platform/ui/views/Switch.h"

#include "platform/graphics/Canvas.h"

namespace platform::ui {

using graphics::Rect;

namespace {

const graphics::Color defaultOnColor{0.3, 0.85, 0.39, 1};
const graphics::Color offTrackColor = graphics::Color::fromWhite(0.9);
const graphics::Color offBorderColor = graphics::Color::fromWhite(0.8);
constexpr double thumbInset = 2;

} // namespace

Switch::Switch() : Control(Rect{0, 0, standardWidth, standardHeight}) {}

// Takes only the origin from the frame; the size passed in is dropped.
Switch::Switch(const Rect& frame) : Control({frame.origin, {standardWidth, standardHeight}}) {}

void Switch::setOn(bool on, bool) {
    noteDisplayChange();
    on_ = on;
}

void Switch::endTracking(const Touch& touch) {
    // Sliding off before lifting leaves the state alone. The flip comes before the action, so
    // listeners read the new state.
    if (pointInside(touch.locationIn(this))) {
        on_ = !on_;
        sendActions(controlEvent::ValueChanged);
    }
}

graphics::Size Switch::sizeThatFits(graphics::Size) const {
    return {standardWidth, standardHeight};
}

void Switch::draw(graphics::Canvas& canvas) const {
    const Rect box{bounds().minX(), bounds().midY() - standardHeight / 2, standardWidth, standardHeight};
    const double radius = box.height() / 2;
    const auto track = graphics::Path::roundedRect(box, radius);
    if (on_) {
        canvas.fill(track, onTint_.value_or(defaultOnColor));
    } else {
        canvas.fill(track, offTrackColor);
        graphics::StrokeStyle border;
        border.width = 1.5;
        // The inset is half the border's width, which puts the stroke's outer edge on the track's
        // edge.
        canvas.stroke(graphics::Path::roundedRect(box.insetBy(0.75, 0.75), radius), offBorderColor, border);
    }
    // The side is 31 - 4 = 27, so in a box at 0 the thumb starts at 2 when off and at 51 - 2 - 27
    // = 22 when on.
    const double side = box.height() - 2 * thumbInset;
    const double x = on_ ? box.maxX() - thumbInset - side : box.minX() + thumbInset;
    const Rect thumb{x, box.minY() + thumbInset, side, side};
    canvas.fill(graphics::Path::ellipse(thumb.offsetBy(0, 1)), {0, 0, 0, 0.15});
    canvas.fill(graphics::Path::ellipse(thumb), thumbTint_.value_or(graphics::colors::white));
    // Drawn last, so that the white veil pales the thumb along with the track.
    if (!isEnabled()) {
        canvas.fill(track, graphics::colors::white.withAlpha(0.5));
    }
}

} // namespace platform::ui
