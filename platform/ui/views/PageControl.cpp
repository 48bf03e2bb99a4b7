/*
 * Draws a centred row of page dots and turns a tap into a step of one page. Drawing and tapping
 * compute the row's start in the same way, so a change to one must be made to the other.
 */
#include "platform/ui/views/PageControl.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;

namespace {

constexpr double controlHeight = 37;

// Three pages give 3 × 7 + 2 × 9 = 39. Without the test, no pages would give -9.
double rowWidth(int pages) {
    return pages > 0 ? pages * PageControl::dotSide + (pages - 1) * PageControl::dotSpacing : 0;
}

} // namespace

PageControl::PageControl() = default;

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    noteDisplayChange();
    numberOfPages_ = std::max(0, pages);
    // Brings the current page back into range: page 4 of 5 becomes 2 when 3 pages remain.
    setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(int page) {
    noteDisplayChange();
    currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
}

void PageControl::endTracking(const Touch& touch) {
    const Rect box = bounds();
    if (!pointInside(touch.locationIn(this)) || numberOfPages_ == 0) {
        return;
    }
    // With the middle at 160, three pages and page 1 current: 160 - 19.5 + 16 + 3.5 = 160. A tap
    // exactly there goes back.
    const double currentDotX =
        box.midX() - rowWidth(numberOfPages_) / 2 + currentPage_ * (dotSide + dotSpacing) + dotSide / 2;
    const int old = currentPage_;
    setCurrentPage(currentPage_ + (touch.locationIn(this).x > currentDotX ? 1 : -1));
    // At either end the clamp leaves the page as it was, and no event is sent.
    if (currentPage_ != old) {
        sendActions(controlEvent::ValueChanged);
    }
}

graphics::Size PageControl::sizeThatFits(graphics::Size) const {
    return {rowWidth(numberOfPages_) + 2 * dotSpacing, controlHeight};
}

void PageControl::draw(graphics::Canvas& canvas) const {
    if (numberOfPages_ == 0 || (hidesForSinglePage_ && numberOfPages_ == 1)) {
        return;
    }
    const Rect box = bounds();
    double x = box.midX() - rowWidth(numberOfPages_) / 2;
    for (int page = 0; page < numberOfPages_; ++page) {
        const graphics::Color color = page == currentPage_
                                          ? currentPageTint_.value_or(graphics::colors::white)
                                          : pageTint_.value_or(graphics::colors::white.withAlpha(0.35));
        canvas.fill(graphics::Path::ellipse({x, box.midY() - dotSide / 2, dotSide, dotSide}), color);
        x += dotSide + dotSpacing;
    }
}

} // namespace platform::ui
