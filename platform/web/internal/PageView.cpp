#include "platform/web/internal/PageView.h"

#include "platform/graphics/Canvas.h"

namespace platform::web {

namespace {

std::optional<graphics::TextLayout> wrapped(const std::string& text, const graphics::Font& font,
                                            double width) {
    // A view not yet given its width shows nothing, rather than one letter a line.
    if (text.empty() || width <= 0) {
        return std::nullopt;
    }
    graphics::TextStyle style;
    style.font = font;
    style.lineBreakMode = graphics::LineBreakMode::wordWrap;
    style.numberOfLines = 0;
    return graphics::TextLayout(text, style, width);
}

double heightOf(const std::optional<graphics::TextLayout>& layout) {
    return layout ? layout->size().height : 0;
}

} // namespace

void PageView::setPage(PageText page) {
    page_ = std::move(page);
    laidOutWidth_.reset();
}

double PageView::layOut(double width) {
    if (laidOutWidth_ != width) {
        const double textWidth = width - 2 * margin;
        titleLayout_ = wrapped(page_.title, graphics::Font::boldSystemFont(titleFontSize), textWidth);
        bodyLayout_ = wrapped(page_.body, graphics::Font::systemFont(bodyFontSize), textWidth);
        laidOutWidth_ = width;
    }
    return bodyTop() + heightOf(bodyLayout_) + margin;
}

double PageView::bodyTop() const {
    return margin + (titleLayout_ ? titleLayout_->size().height + margin : 0);
}

void PageView::draw(graphics::Canvas& canvas) const {
    if (paintsBackground_) {
        canvas.fillRect(bounds(), graphics::colors::white);
    }
    if (titleLayout_) {
        titleLayout_->draw(canvas, {margin, margin}, graphics::colors::black);
    }
    if (bodyLayout_) {
        bodyLayout_->draw(canvas, {margin, bodyTop()}, graphics::colors::black);
    }
}

} // namespace platform::web
