/*
 * Maps between points and colours in polar form: hue is the angle around the centre as a fraction
 * of a turn, saturation the distance from it as a fraction of the radius. Touches become a colour
 * in chooseColorAt, and drawing turns that colour back into the marker's place, so the two
 * mappings and the disc's pixels must agree. The disc is a cached bitmap, while the marker is
 * stroked afresh over it.
 */
#include "platform/ui/views/ColorWheelView.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/ui/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

ColorWheelView::ColorWheelView() = default;

ColorWheelView::ColorWheelView(const graphics::Rect& frame) : Control(frame) {}

graphics::Point ColorWheelView::centre() const {
    return {bounds().origin.x + bounds().size.width / 2, bounds().origin.y + bounds().size.height / 2};
}

double ColorWheelView::radius() const {
    return std::min(bounds().size.width, bounds().size.height) / 2;
}

graphics::Point ColorWheelView::pointForCurrentColor() const {
    const graphics::HSB hsb = currentColor_.toHSB();
    const double angle = hsb.hue * 2 * std::numbers::pi;
    const double distance = hsb.saturation * radius();
    return {centre().x + distance * std::cos(angle), centre().y + distance * std::sin(angle)};
}

void ColorWheelView::chooseColorAt(graphics::Point point) {
    const double dx = point.x - centre().x;
    const double dy = point.y - centre().y;
    const double full = radius();
    // atan2 spans minus pi to pi, giving hues from -0.5 to 0.5; a whole turn is added to negative
    // ones, so -0.25 becomes 0.75.
    double hue = std::atan2(dy, dx) / (2 * std::numbers::pi);
    if (hue < 0) {
        hue += 1;
    }
    // An empty view has radius 0 and would divide by it. Past the rim the ratio is capped: 80 from
    // the centre with radius 50 gives 1, not 1.6.
    const double saturation = full > 0 ? std::min(std::hypot(dx, dy) / full, 1.0) : 0;
    currentColor_ =
        graphics::Color::fromHSB(hue, saturation, currentColor_.toHSB().brightness, currentColor_.alpha);
}

void ColorWheelView::report() {
    if (const auto listener = delegate()) {
        listener->colorWheelDidChange(*this);
    }
}

// Touches in the corners, outside the disc, are refused, so Control calls neither of the later
// tracking hooks for them and the colour stays.
bool ColorWheelView::beginTracking(const Touch& touch) {
    const graphics::Point point = touch.locationIn(this);
    if (std::hypot(point.x - centre().x, point.y - centre().y) > radius()) {
        return false;
    }
    chooseColorAt(point);
    if (continuous_) {
        report();
    }
    return true;
}

bool ColorWheelView::continueTracking(const Touch& touch) {
    chooseColorAt(touch.locationIn(this));
    if (continuous_) {
        report();
    }
    return true;
}

void ColorWheelView::endTracking(const Touch& touch) {
    chooseColorAt(touch.locationIn(this));
    report();
}

graphics::Image ColorWheelView::discImage(int pixelSide) const {
    const double brightness = currentColor_.toHSB().brightness;
    if (disc_ && disc_->pixelWidth() == pixelSide && discBrightness_ == brightness) {
        return *disc_;
    }
    // The pixels start as zero, so those skipped outside the circle stay transparent.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelSide) *
                                      static_cast<std::size_t>(pixelSide));
    const double half = pixelSide / 2.0;
    for (int y = 0; y < pixelSide; ++y) {
        for (int x = 0; x < pixelSide; ++x) {
            // Samples pixel centres to keep the disc symmetric: with side 4, x runs from -1.5 to
            // 1.5.
            const double dx = x + 0.5 - half;
            const double dy = y + 0.5 - half;
            const double distance = std::hypot(dx, dy) / half;
            if (distance > 1) {
                continue;
            }
            double hue = std::atan2(dy, dx) / (2 * std::numbers::pi);
            if (hue < 0) {
                hue += 1;
            }
            const graphics::Color color = graphics::Color::fromHSB(hue, distance, brightness);
            const auto byte = [](double component) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
            };
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixelSide) +
                   static_cast<std::size_t>(x)] =
                graphics::premultipliedPixel(byte(color.red), byte(color.green), byte(color.blue), 255);
        }
    }
    disc_ = graphics::Image::fromPremultipliedPixels(pixelSide, pixelSide, std::move(pixels));
    discBrightness_ = brightness;
    return *disc_;
}

void ColorWheelView::draw(graphics::Canvas& canvas) const {
    Control::draw(canvas);
    const double full = radius();
    const int pixelSide = static_cast<int>(std::lround(2 * full * canvas.scale()));
    // Checked before discImage allocates, and multiplied in 64 bits because a side of 50000
    // squared overflows a 32-bit int.
    if (pixelSide <= 0 || static_cast<std::int64_t>(pixelSide) * pixelSide > graphics::kMaxImagePixels) {
        return;
    }
    const graphics::Rect disc{{centre().x - full, centre().y - full}, {2 * full, 2 * full}};
    canvas.drawImage(discImage(pixelSide), disc);
    const graphics::Point marker = pointForCurrentColor();
    canvas.stroke(graphics::Path::ellipse({{marker.x - 6, marker.y - 6}, {12, 12}}), graphics::colors::black,
                  {.width = 2});
}

} // namespace platform::ui
