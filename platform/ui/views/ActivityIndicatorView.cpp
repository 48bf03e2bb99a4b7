/*
 * Draws a wheel of fading spokes and ties its visibility to whether it is spinning. Starting and
 * stopping only change a flag and the hidden state; no timer runs here, and draw() works out the
 * leading spoke afresh from the main run loop's clock.
 */
#include "platform/ui/views/ActivityIndicatorView.h"

#include "platform/core/RunLoop.h"
#include "platform/graphics/Canvas.h"

#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

constexpr int spokes = 12;
constexpr double turnsPerSecond = 1;
const graphics::Color grayWheel = graphics::Color::fromWhite(0.5);

bool isLarge(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge || style == ActivityIndicatorViewStyle::Large;
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
    // A new wheel is stopped and hides when stopped by default, so it has to begin hidden to agree
    // with its fields.
    setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(const graphics::Rect& frame, ActivityIndicatorViewStyle style)
    : View(frame), style_(style) {
    setHidden(true);
}

graphics::Color ActivityIndicatorView::color() const {
    if (color_) {
        return *color_;
    }
    const bool white =
        style_ == ActivityIndicatorViewStyle::White || style_ == ActivityIndicatorViewStyle::WhiteLarge;
    return white ? graphics::colors::white : grayWheel;
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    noteDisplayChange();
    hidesWhenStopped_ = hides;
    // While the wheel spins it stays visible, and the new setting takes effect in stopAnimating().
    if (!animating_) {
        setHidden(hides);
    }
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

double ActivityIndicatorView::wheelSide() const {
    return isLarge(style_) ? 37 : 20;
}

graphics::Size ActivityIndicatorView::sizeThatFits(graphics::Size) const {
    return {wheelSide(), wheelSide()};
}

void ActivityIndicatorView::draw(graphics::Canvas& canvas) const {
    const graphics::Rect box = bounds();
    const double radius = wheelSide() / 2;
    const double inner = radius * 0.45;
    // The leading spoke's index: at 2.5 seconds, 2.5 × 1 × 12 is 30, and 30 % 12 is 6, the spoke
    // pointing straight down. A stopped wheel leads with the top spoke.
    const int lead =
        animating_ ? static_cast<int>(std::floor(RunLoop::main().now() * turnsPerSecond * spokes)) % spokes
                   : 0;
    graphics::StrokeStyle spoke;
    spoke.width = radius * 0.22;
    spoke.cap = graphics::LineCap::round;
    const graphics::Color base = color();
    for (int index = 0; index < spokes; ++index) {
        // The quarter turn taken off puts spoke 0 at the top.
        const double angle = 2 * std::numbers::pi * index / spokes - std::numbers::pi / 2;
        // How many steps ago this spoke led. Adding the spoke count keeps the remainder from going
        // negative: lead 2 and index 5 give 9.
        const int age = (lead - index + spokes) % spokes;
        graphics::Path path;
        path.moveTo({box.midX() + inner * std::cos(angle), box.midY() + inner * std::sin(angle)});
        path.lineTo({box.midX() + radius * std::cos(angle), box.midY() + radius * std::sin(angle)});
        // The leading spoke has the full alpha and the oldest, at age 11, has 0.3125 of it.
        canvas.stroke(path, base.withAlpha(base.alpha * (1 - 0.75 * age / spokes)), spoke);
    }
}

} // namespace platform::ui
