/*
 * Turns the horizontal place of a touch into a value between two limits, and draws the track and
 * thumb to match. Touches go through followTouch to setValue, which does the clamping. The limit
 * setters move the other limit when they would cross and then clamp the value again, so the
 * minimum never exceeds the maximum. Touches and drawing both let the thumb's centre run from half
 * a thumb inside one end to half a thumb inside the other.
 */
#include "platform/ui/views/Slider.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;

namespace {

const graphics::Color defaultMaximumTrackColor = graphics::Color::fromWhite(0.72);
constexpr double trackHeight = 2;

} // namespace

Slider::Slider() = default;

Slider::Slider(const Rect& frame) : Control(frame) {}

void Slider::setValue(double value, bool) {
    noteDisplayChange();
    value_ = std::clamp(value, minimum_, maximum_);
}

void Slider::setMinimumValue(double value) {
    noteDisplayChange();
    minimum_ = value;
    // std::clamp needs ordered limits. With limits 0 and 1, a minimum of 5 lifts the maximum to 5,
    // and the value follows to 5.
    maximum_ = std::max(maximum_, minimum_);
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    noteDisplayChange();
    maximum_ = value;
    minimum_ = std::min(minimum_, maximum_);
    setValue(value_);
}

double Slider::fraction() const {
    // Equal limits would divide by zero, so the thumb then rests at the left end.
    return maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
}

void Slider::followTouch(const Touch& touch) {
    const Rect box = bounds();
    const double travel = box.width() - thumbSide;
    // In bounds 128 wide, travel is 100, and a touch at x = 64 gives (64 - 14) / 100 = 0.5.
    const double x = touch.locationIn(this).x - box.minX() - thumbSide / 2;
    const double position = travel > 0 ? std::clamp(x / travel, 0.0, 1.0) : 0;
    const double old = value_;
    setValue(minimum_ + position * (maximum_ - minimum_));
    // Dragging on past an end leaves the clamped value as it was, so nothing is sent.
    if (continuous_ && value_ != old) {
        sendActions(controlEvent::ValueChanged);
    }
}

bool Slider::beginTracking(const Touch& touch) {
    followTouch(touch);
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    followTouch(touch);
    return true;
}

void Slider::endTracking(const Touch&) {
    if (!continuous_) {
        sendActions(controlEvent::ValueChanged);
    }
}

graphics::Size Slider::sizeThatFits(graphics::Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), standardHeight};
}

void Slider::draw(graphics::Canvas& canvas) const {
    const Rect box = bounds();
    const double left = box.minX() + thumbSide / 2;
    const double right = box.maxX() - thumbSide / 2;
    const double thumbX = left + fraction() * std::max(0.0, right - left);
    const double y = box.midY();
    canvas.fill(
        graphics::Path::roundedRect({left, y - trackHeight / 2, std::max(0.0, right - left), trackHeight}, 1),
        maximumTrackTint_.value_or(defaultMaximumTrackColor));
    // Painted over the full-length track and ending at the thumb's centre, where the thumb drawn
    // next covers its end.
    canvas.fill(graphics::Path::roundedRect({left, y - trackHeight / 2, thumbX - left, trackHeight}, 1),
                minimumTrackTint_.value_or(tintColor()));
    const Rect thumb{thumbX - thumbSide / 2, y - thumbSide / 2, thumbSide, thumbSide};
    canvas.fill(graphics::Path::ellipse(thumb.offsetBy(0, 1.5)), {0, 0, 0, 0.15});
    canvas.fill(graphics::Path::ellipse(thumb), thumbTint_.value_or(graphics::colors::white));
    graphics::StrokeStyle outline;
    outline.width = 0.5;
    canvas.stroke(graphics::Path::ellipse(thumb), {0, 0, 0, 0.2}, outline);
}

} // namespace platform::ui
