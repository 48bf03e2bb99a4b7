/*
 * Draws clock text in the middle and a battery at the right, in a single ink colour worked out at
 * each drawing. The ink follows from the style and, in the default style, from the colour the
 * enclosing window reports under the strip, so no colour is kept here.
 */
#include "platform/ui/views/StatusBarView.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Window.h"

namespace platform::ui {

namespace {
constexpr double batteryWidth = 24;
constexpr double batteryHeight = 11;
constexpr double edgeMargin = 6;
} // namespace

// Never in the way of a touch: what lies under the strip stays tappable.
StatusBarView::StatusBarView() {
    setUserInteractionEnabled(false);
}

graphics::Color StatusBarView::inkColor() const {
    if (style_ == StatusBarStyle::LightContent) {
        return graphics::colors::white;
    }
    // The strip must sit directly in a Window. With another parent or none, the cast gives null
    // and the ink is black.
    const auto* shownIn = dynamic_cast<const Window*>(superview().get());
    const auto ground = shownIn ? shownIn->colorUnderStatusBar() : std::nullopt;
    return ground ? graphics::plainColorOn(*ground) : graphics::colors::black;
}

void StatusBarView::draw(graphics::Canvas& canvas) const {
    const graphics::Color ink = inkColor();
    const graphics::Rect area = bounds();
    graphics::TextStyle clockStyle;
    clockStyle.font = graphics::Font::boldSystemFont(12);
    clockStyle.alignment = graphics::TextAlignment::center;
    const graphics::TextLayout clock("9:41", clockStyle, area.width());
    clock.draw(canvas, {0, (area.height() - clock.size().height) / 2}, ink);

    // In an area 320 wide, the battery starts at 320 - 6 - 24 = 290.
    const graphics::Rect battery{area.maxX() - edgeMargin - batteryWidth, (area.height() - batteryHeight) / 2,
                                 batteryWidth, batteryHeight};
    canvas.stroke(graphics::Path::roundedRect(battery, 2.5), ink);
    // An unknown level draws as full, as a device on its charger does.
    const double level = Device::current().batteryLevel() < 0 ? 1 : Device::current().batteryLevel();
    // The inset leaves 20 by 7 inside the outline, so a level of 0.5 fills 10 from the left.
    const graphics::Rect charge = battery.insetBy(2, 2);
    canvas.fillRect({charge.origin, {charge.width() * level, charge.height()}}, ink);
}

} // namespace platform::ui
