/*
 * Picks a bar's fill colour and paints the bar with a hairline along one edge.
 */
#include "platform/ui/views/BarBackground.h"

#include "platform/graphics/Canvas.h"

namespace platform::ui {

namespace {

constexpr double translucentAlpha = 0.92;
constexpr double hairlineWidth = 0.5;
const graphics::Color defaultBarColor = graphics::Color::fromWhite(0.97);
const graphics::Color blackBarColor = graphics::Color::fromWhite(0.1);
const graphics::Color hairlineColor{0, 0, 0, 0.3};

} // namespace

graphics::Color barFillColor(BarStyle style, const std::optional<graphics::Color>& barTint,
                             bool translucent) {
    if (barTint) {
        // A tint keeps its own alpha; the translucent flag affects only the style colours.
        return *barTint;
    }
    const graphics::Color fill = style == BarStyle::Black ? blackBarColor : defaultBarColor;
    return translucent ? fill.withAlpha(translucentAlpha) : fill;
}

void drawBarBackground(graphics::Canvas& canvas, const graphics::Rect& bounds, const graphics::Color& fill,
                       HairlineEdge hairline) {
    canvas.fillRect(bounds, fill);
    // The hairline lies inside the bounds and over the fill: at the bottom of a bar 44 high it
    // covers 43.5 to 44.
    const double y = hairline == HairlineEdge::Top ? bounds.minY() : bounds.maxY() - hairlineWidth;
    canvas.fillRect({bounds.minX(), y, bounds.width(), hairlineWidth}, hairlineColor);
}

} // namespace platform::ui
