/*
 * Turns a list of bar items into subviews and places them in a row. setItems builds views_ in step
 * with items_, and the layout pass reads both by the same index, so the two vectors must keep
 * equal length and order. Layout runs in two passes: the first measures fixed content and counts
 * flexible spaces, the second hands out the spare width and sets frames.
 */
#include "platform/ui/views/Toolbar.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/views/BarButtonItemView.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;

Toolbar::Toolbar() : View(Rect{0, 0, 320, standardHeight}) {}

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    noteDisplayChange();
    for (const auto& view : views_) {
        // A custom view may have moved to another parent since it was added here; the check keeps
        // this bar from pulling it out of there.
        if (view && view->superview().get() == this) {
            view->removeFromSuperview();
        }
    }
    items_ = std::move(items);
    views_.clear();
    for (const auto& item : items_) {
        item->setHostBar(weak_from_this());
        std::shared_ptr<View> view;
        if (item->customView()) {
            view = item->customView();
        } else if (!item->isSpace()) {
            view = std::make_shared<BarButtonItemView>(item);
        }
        if (view) {
            addSubview(view);
        }
        // A space pushes null, which keeps the index of views_ equal to that of items_.
        views_.push_back(std::move(view));
    }
    setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem& item) {
    // Runs pending layout first so that the returned view already has its frame.
    layoutIfNeeded();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (items_[index].get() == &item) {
            return views_[index];
        }
    }
    return nullptr;
}

void Toolbar::layoutSubviews() {
    const Rect box = bounds();
    std::vector<double> widths;
    double used = 0;
    int flexible = 0;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const auto& item = *items_[index];
        double width = 0;
        if (item.systemItem() == SystemItem::FlexibleSpace) {
            ++flexible;
        } else if (item.systemItem() == SystemItem::FixedSpace) {
            width = item.width();
        } else if (views_[index]) {
            width = item.customView() ? views_[index]->frame().width()
                                      : views_[index]->sizeThatFits({0, box.height()}).width;
        }
        widths.push_back(width);
        used += width;
    }
    const double gaps = items_.empty() ? 0 : itemSpacing * static_cast<double>(items_.size() - 1);
    // With widths 50, flexible and 70 in a 320 bar: 320 - 16 margins - 16 gaps - 120 used = 168
    // spare. The items start at 8, 66 and 242, and the last ends at 312. When content is too wide,
    // spare stops at 0 and the row runs past the right edge.
    const double spare = std::max(0.0, box.width() - 2 * edgeMargin - gaps - used);
    const double flexibleWidth = flexible > 0 ? spare / flexible : 0;
    double x = box.minX() + edgeMargin;
    for (std::size_t index = 0; index < items_.size(); ++index) {
        double width = widths[index];
        if (items_[index]->systemItem() == SystemItem::FlexibleSpace) {
            width = flexibleWidth;
        }
        if (const auto& view = views_[index]) {
            // A custom view keeps its own height and is centred: 30 high in a 44 bar puts it at y
            // = 7.
            const double height = items_[index]->customView() ? view->frame().height() : box.height();
            view->setFrame({x, box.midY() - height / 2, width, height});
        }
        x += width + itemSpacing;
    }
}

graphics::Size Toolbar::sizeThatFits(graphics::Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), standardHeight};
}

void Toolbar::draw(graphics::Canvas& canvas) const {
    drawBarBackground(canvas, bounds(), barFillColor(barStyle_, barTintColor_, translucent_),
                      HairlineEdge::Top);
}

} // namespace platform::ui
