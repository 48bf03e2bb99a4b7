#include "games/OverlayView.h"

#include "platform/graphics/Font.h"

namespace harrowmere {

namespace {

constexpr platform::graphics::Color truthBlue{41.0 / 255, 134.0 / 255, 220.0 / 255, 1};
constexpr platform::graphics::Color systemRed{1, 59.0 / 255, 48.0 / 255, 1};

} // namespace

OverlayView::OverlayView(const platform::graphics::Rect& frame) : View(frame) {
    setBackgroundColor(platform::graphics::colors::white);
    label->setFont(platform::graphics::Font::named("Avenir-Heavy", 60));
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    label->setBackgroundColor(platform::graphics::colors::clear);
    label->setTextColor(platform::graphics::colors::white);
}

void OverlayView::setOverlayMode(OverlayMode mode) {
    overlayMode_ = mode;
    label->setAdjustsFontSizeToFitWidth(true);
    if (mode == OverlayMode::overlayRight) {
        setBackgroundColor(systemRed);
        label->setText("DARE");
    } else {
        setBackgroundColor(truthBlue);
        label->setText("TRUTH");
    }
}

void OverlayView::layoutSubviews() {
    if (label->superview().get() != this) {
        addSubview(label);
    }
    const double width = bounds().width();
    const double height = bounds().height();
    label->setFrame({0.2 * width, 0, 0.6 * width, 0.8 * height});
}

} // namespace harrowmere
