/*
 * Setters for a tab's title and icons that note a display change, then have the bar showing the
 * item lay out again.
 */
#include "platform/ui/views/TabBarItem.h"

#include "platform/ui/views/View.h"

namespace platform::ui {

void TabBarItem::setTitle(std::string title) {
    noteDisplayChange();
    title_ = std::move(title);
    hostNeedsLayout();
}

void TabBarItem::setImage(std::optional<graphics::Image> image) {
    noteDisplayChange();
    image_ = std::move(image);
    hostNeedsLayout();
}

void TabBarItem::setSelectedImage(std::optional<graphics::Image> image) {
    noteDisplayChange();
    selectedImage_ = std::move(image);
    hostNeedsLayout();
}

// The weak link lets an item outlive its bar; without one nothing happens.
void TabBarItem::hostNeedsLayout() const {
    if (const auto bar = hostBar_.lock()) {
        bar->setNeedsLayout();
    }
}

} // namespace platform::ui
