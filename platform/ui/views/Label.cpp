/*
 * Measures and draws read-only text, leaving line breaking and shrinking to TextLayout. Drawing
 * and the queries about drawn text build a new layout from the current bounds on each call, so no
 * cached layout has to be kept in step with the setters. Measuring instead lays out with no height
 * limit and caps the height afterwards.
 */
#include "platform/ui/views/Label.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Size;
using graphics::TextLayout;

namespace {

constexpr double disabledTextAlpha = 0.45;

} // namespace

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const graphics::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setMinimumScaleFactor(double factor) {
    noteDisplayChange();
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
}

graphics::TextStyle Label::style(std::optional<double> height) const {
    graphics::TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreakMode = lineBreakMode_;
    style.numberOfLines = numberOfLines_;
    style.adjustsFontSizeToFitWidth = adjustsFontSize_;
    style.minimumScaleFactor = minimumScaleFactor_;
    // Lines that do not fit the height are left out; a single line stands whatever the height.
    style.maximumHeight = numberOfLines_ == 1 ? std::nullopt : height;
    return style;
}

TextLayout Label::layoutInBounds() const {
    return TextLayout(text_, style(bounds().height()), bounds().width());
}

graphics::Rect Label::textRect() const {
    return placedText(layoutInBounds());
}

graphics::Rect Label::placedText(const TextLayout& layout) const {
    const graphics::Rect box = bounds();
    const Size size = layout.size();
    // Never negative, so text wider than the label starts at its left edge. In a label 100 wide,
    // text 60 wide leaves 40 spare: centred it starts at 20, right-aligned at 40.
    const double spare = std::max(0.0, box.width() - size.width);
    const double across = alignment_ == TextAlignment::center  ? spare / 2
                          : alignment_ == TextAlignment::right ? spare
                                                               : 0;
    return {box.minX() + across, box.midY() - size.height / 2, size.width, size.height};
}

graphics::Font Label::fittedFont() const {
    if (!adjustsFontSize_) {
        return font_;
    }
    return font_.withSize(font_.pointSize() * layoutInBounds().fontScale());
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) {
        return {0, 0};
    }
    std::optional<double> width;
    // A single line is measured with no width limit, so the result may be wider than the width
    // offered.
    if (numberOfLines_ != 1 && size.width > 0) {
        width = size.width;
    }
    const Size fitted = TextLayout(text_, style(std::nullopt), width).size();
    // Rounded up so that a label given this size is not a fraction of a point too small: 40.2
    // becomes 41.
    Size result{std::ceil(fitted.width), std::ceil(fitted.height)};
    if (size.height > 0 && numberOfLines_ != 1) {
        result.height = std::min(result.height, size.height);
    }
    return result;
}

void Label::draw(graphics::Canvas& canvas) const {
    if (text_.empty() || bounds().width() <= 0) {
        return;
    }
    const TextLayout layout = layoutInBounds();
    graphics::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    if (!enabled_) {
        // Scales the colour's own alpha, so a text colour at 0.5 is drawn at 0.225 when disabled.
        color = color.withAlpha(color.alpha * disabledTextAlpha);
    }
    const graphics::Rect box = bounds();
    canvas.save();
    // Text taller than the bounds is still centred on them and would otherwise stick out above and
    // below.
    canvas.clip(box);
    // Only the top comes from the placed box, because the layout was already given the alignment
    // and the full width.
    layout.draw(canvas, {box.minX(), placedText(layout).minY()}, color);
    canvas.restore();
}

} // namespace platform::ui
