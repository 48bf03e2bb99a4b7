/*
 * Stores what a bar shows for one controller and asks the hosting bar for a new layout when that
 * changes. The setters store first and then notify through a weak host link, so an item outside a
 * bar simply keeps its values until a bar's layout reads them.
 */
#include "platform/ui/views/NavigationItem.h"

#include "platform/ui/views/View.h"

namespace platform::ui {

namespace {

std::shared_ptr<BarButtonItem> first(const NavigationItem::Items& items) {
    return items.empty() ? nullptr : items.front();
}

// A null item becomes an empty list, not a list holding null, which the bar would dereference.
// Setting null thus clears the side, and clearing the left side lets the back button show again.
NavigationItem::Items single(std::shared_ptr<BarButtonItem> item) {
    if (!item) {
        return {};
    }
    return {std::move(item)};
}

} // namespace

void NavigationItem::setTitle(std::string title) {
    noteDisplayChange();
    title_ = std::move(title);
    hostNeedsLayout();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    noteDisplayChange();
    titleView_ = std::move(view);
    hostNeedsLayout();
}

void NavigationItem::setLeftBarButtonItems(Items items) {
    noteDisplayChange();
    leftItems_ = std::move(items);
    hostNeedsLayout();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return first(leftItems_);
}

// Replaces the whole side, not just its first item.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    noteDisplayChange();
    setLeftBarButtonItems(single(std::move(item)));
}

void NavigationItem::setRightBarButtonItems(Items items) {
    noteDisplayChange();
    rightItems_ = std::move(items);
    hostNeedsLayout();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return first(rightItems_);
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    noteDisplayChange();
    setRightBarButtonItems(single(std::move(item)));
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    noteDisplayChange();
    backItem_ = std::move(item);
    hostNeedsLayout();
}

void NavigationItem::setHidesBackButton(bool hides) {
    noteDisplayChange();
    hidesBackButton_ = hides;
    hostNeedsLayout();
}

void NavigationItem::hostNeedsLayout() const {
    // The lock fails when no host was set or the bar is gone; there is then nothing to lay out.
    if (const auto bar = hostBar_.lock()) {
        bar->setNeedsLayout();
    }
}

} // namespace platform::ui
