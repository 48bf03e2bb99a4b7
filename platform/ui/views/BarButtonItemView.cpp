/*
 * Presents a bar item as a control: it measures and draws the item's image, glyph or title, with
 * an optional back chevron in front, and passes a tap on to the item. Content is read from the
 * item on every call and not cached, so sizeThatFits() and draw() must choose between image, glyph
 * and title in the same order.
 */
#include "platform/ui/views/BarButtonItemView.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/internal/SystemGlyph.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

constexpr double titleFontSize = 17;
constexpr double chevronWidth = 13;
constexpr double chevronGap = 6;
constexpr double disabledAlpha = 0.35;
constexpr double pressedAlpha = 0.3;

graphics::TextStyle titleStyle(const BarButtonItem& item) {
    graphics::TextStyle style;
    style.font = item.style() == BarButtonItemStyle::Done ? graphics::Font::boldSystemFont(titleFontSize)
                                                          : graphics::Font::systemFont(titleFontSize);
    return style;
}

} // namespace

BarButtonItemView::BarButtonItemView(std::shared_ptr<BarButtonItem> item, bool backChevron)
    : item_(std::move(item)), backChevron_(backChevron) {
    // Taken once, at construction; a later change of title does not alter the identifier.
    setAccessibilityIdentifier(item_->accessibilityName());
    // The item is reached through the sender and not captured, so the action holds no reference to
    // the view or item.
    addAction(controlEvent::TouchUpInside,
              [](Control& sender) { static_cast<BarButtonItemView&>(sender).item_->sendAction(); });
}

void BarButtonItemView::touchesBegan(const TouchSet& touches) {
    // The item does not tell this view when its enabled state changes, so the control's copy is
    // refreshed before the base class looks at the touch.
    setEnabled(item_->isEnabled());
    Control::touchesBegan(touches);
}

graphics::Color BarButtonItemView::contentColor() const {
    graphics::Color color = item_->tintColor().value_or(tintColor());
    // Disabled comes before pressed, so the two dimming factors are never combined.
    if (!item_->isEnabled()) {
        color = color.withAlpha(color.alpha * disabledAlpha);
    } else if (isHighlighted()) {
        color = color.withAlpha(color.alpha * pressedAlpha);
    }
    return color;
}

Size BarButtonItemView::sizeThatFits(Size size) const {
    double width = 0;
    // A fixed width beats any content, then come image, glyph and title.
    if (item_->width() > 0) {
        width = item_->width();
    } else if (item_->image()) {
        width = item_->image()->size().width + textPadding;
    } else if (item_->systemItem() && hasSystemGlyph(*item_->systemItem())) {
        width = glyphWidth;
    } else {
        // Rounded up so the title is not squeezed by a fraction of a point: text 41.2 wide asks
        // for 42 + 8 = 50.
        width = std::ceil(graphics::TextLayout(item_->displayedTitle(), titleStyle(*item_)).size().width) +
                textPadding;
    }
    // The chevron's 19 points are added even to a fixed width, so an item of width 60 asks for 79.
    if (backChevron_) {
        width += chevronWidth + chevronGap;
    }
    return {width, size.height > 0 ? size.height : bounds().height()};
}

void BarButtonItemView::draw(graphics::Canvas& canvas) const {
    const graphics::Color color = contentColor();
    Rect content = bounds();
    if (backChevron_) {
        drawBackChevron(canvas, {content.minX(), content.minY(), chevronWidth, content.height()}, color);
        // A view narrower than the chevron and its gap leaves a content width of zero, not a
        // negative one.
        content = {content.minX() + chevronWidth + chevronGap, content.minY(),
                   std::max(0.0, content.width() - chevronWidth - chevronGap), content.height()};
    }
    if (const auto& image = item_->image()) {
        const Size size = image->size();
        // The image is centred at its natural size and is not scaled, so a large one reaches past
        // the content area.
        const Rect placed{content.midX() - size.width / 2, content.midY() - size.height / 2, size.width,
                          size.height};
        // Any mode but alwaysOriginal uses the image as a mask filled with the tint, so only that
        // path shows the disabled and pressed dimming.
        if (image->renderingMode() == graphics::RenderingMode::alwaysOriginal) {
            canvas.drawImage(*image, placed);
        } else {
            canvas.drawImageMask(*image, placed, color);
        }
        return;
    }
    if (item_->systemItem() && hasSystemGlyph(*item_->systemItem())) {
        drawSystemGlyph(canvas, *item_->systemItem(), content, color);
        return;
    }
    graphics::TextStyle style = titleStyle(*item_);
    // A back title starts next to its chevron; other titles are centred.
    style.alignment = backChevron_ ? graphics::TextAlignment::left : graphics::TextAlignment::center;
    const graphics::TextLayout title(item_->displayedTitle(), style, content.width());
    title.draw(canvas, {content.minX(), content.midY() - title.size().height / 2}, color);
}

} // namespace platform::ui
