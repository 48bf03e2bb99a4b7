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

graphics::TextStyle Label::style(int lines) const {
    graphics::TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreakMode = lineBreakMode_;
    style.numberOfLines = lines;
    style.adjustsFontSizeToFitWidth = adjustsFontSize_;
    style.minimumScaleFactor = minimumScaleFactor_;
    return style;
}

int Label::linesFittingBounds() const {
    if (numberOfLines_ == 1) {
        return 1;
    }
    const double lineHeight = font_.lineHeight();
    // A sliver of a line more than the bounds hold still shows that line, as the platform's
    // rounding of line boxes does.
    const int room =
        lineHeight > 0 ? std::max(1, static_cast<int>(std::floor(bounds().height() / lineHeight + 0.05))) : 1;
    return numberOfLines_ == 0 ? room : std::min(numberOfLines_, room);
}

TextLayout Label::layoutInBounds() const {
    return TextLayout(text_, style(linesFittingBounds()), bounds().width());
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
    if (numberOfLines_ != 1 && size.width > 0) {
        width = size.width;
    }
    const Size fitted = TextLayout(text_, style(numberOfLines_), width).size();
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
        color = color.withAlpha(color.alpha * disabledTextAlpha);
    }
    const graphics::Rect box = bounds();
    canvas.save();
    canvas.clip(box);
    layout.draw(canvas, {box.minX(), box.midY() - layout.size().height / 2}, color);
    canvas.restore();
}

} // namespace platform::ui
