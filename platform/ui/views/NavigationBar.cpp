/*
 * Turns the top navigation item into subviews and places them across the bar. Setting the items or
 * the title attributes stores them and marks the layout stale; the layout pass then rebuilds the
 * item views, reusing those of the pass before, and places the left side, the right side and the
 * title in that order, because the title takes what the sides leave. The accessors for the title
 * label, back button and item views run a pending layout first, so they answer for the current
 * items. Items point back to the bar weakly, and through that link a later change to an item asks
 * for a new pass.
 */
#include "platform/ui/views/NavigationBar.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

constexpr double titleFontSize = 17;
constexpr const char* defaultBackTitle = "Back";

// The view showing an item: its custom view, or the item view made for it earlier, or a new
// one; spaces have none.
std::shared_ptr<View> viewShowing(const std::shared_ptr<BarButtonItem>& item,
                                  const std::vector<std::shared_ptr<View>>& earlier) {
    if (item->isSpace()) {
        return nullptr;
    }
    if (item->customView()) {
        return item->customView();
    }
    for (const auto& view : earlier) {
        const auto* itemView = dynamic_cast<const BarButtonItemView*>(view.get());
        // Matched by identity, not by title: an item that stays on its side keeps its view from
        // pass to pass, while a replaced item gets a new view even under the same title.
        if (itemView && itemView->item() == item) {
            return view;
        }
    }
    return std::make_shared<BarButtonItemView>(item);
}

// Item views are measured anew at each pass. A custom view keeps the width its frame already has,
// so one with an empty frame takes up no width and must be sized before the bar shows it.
double widthOf(const std::shared_ptr<View>& view, double barHeight) {
    if (dynamic_cast<const BarButtonItemView*>(view.get())) {
        return view->sizeThatFits({0, barHeight}).width;
    }
    return view->frame().width();
}

// An item view fills the bar's height; a custom view keeps its own height and is centred, so one
// 30 high in a bar of 44 gets y = 7. One taller than the bar gets a negative y and sticks out
// equally above and below.
void placeVertically(const std::shared_ptr<View>& view, double x, double width, double barHeight) {
    const bool itemView = dynamic_cast<const BarButtonItemView*>(view.get()) != nullptr;
    const double height = itemView ? barHeight : view->frame().height();
    view->setFrame({x, (barHeight - height) / 2, width, height});
}

} // namespace

NavigationBar::NavigationBar() = default;

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool /*animated*/) {
    noteDisplayChange();
    // The old items are let go before the new ones are bound, so an item in both lists ends up
    // pointing at this bar. In the other order it would lose its host, and its later changes would
    // no longer cause a layout. No item may be null.
    for (const auto& item : items_) {
        item->setHostBar({});
    }
    items_ = std::move(items);
    for (const auto& item : items_) {
        item->setHostBar(weak_from_this());
    }
    setNeedsLayout();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    noteDisplayChange();
    titleAttributes_ = attributes;
    setNeedsLayout();
}

// The label is made by the layout pass. It keeps receiving the title text while a title view
// stands in for it, though it is then not a subview of the bar.
std::shared_ptr<Label> NavigationBar::titleLabel() {
    layoutIfNeeded();
    return titleLabel_;
}

std::shared_ptr<BarButtonItemView> NavigationBar::backButton() {
    layoutIfNeeded();
    return backButton_ && backButton_->superview().get() == this ? backButton_ : nullptr;
}

// Finds item views by their item and custom views by pointer. The lists hold no null views, as
// spaces add none, so an item without a custom view cannot match by the second test. The back
// button is in neither list and is not found here.
std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem& item) {
    layoutIfNeeded();
    for (const auto* views : {&leftViews_, &rightViews_}) {
        for (const auto& view : *views) {
            const auto* itemView = dynamic_cast<const BarButtonItemView*>(view.get());
            if ((itemView && itemView->item().get() == &item) || view == item.customView()) {
                return view;
            }
        }
    }
    return nullptr;
}

// The item list is tested, not the views made from it, so a left side holding nothing but a space
// still suppresses the back button.
bool NavigationBar::showsBackButton() const {
    const auto top = topItem();
    return top && backItem() && top->leftBarButtonItems().empty() && !top->hidesBackButton();
}

// The back item's title wins over the title of the item below, and an empty one falls through:
// back item "Mail" over title "Inbox" gives "Mail", no back item gives "Inbox", and neither gives
// the default. Just the title is taken from the back item; the tap runs the bar's back action.
std::shared_ptr<BarButtonItemView> NavigationBar::makeBackButton(const NavigationItem& below) {
    std::string title = defaultBackTitle;
    if (below.backBarButtonItem() && !below.backBarButtonItem()->title().empty()) {
        title = below.backBarButtonItem()->title();
    } else if (!below.title().empty()) {
        title = below.title();
    }
    // An unchanged title keeps the present button, so repeated layouts do not swap the view.
    if (backButton_ && backButton_->item()->title() == title) {
        return backButton_;
    }
    auto item = std::make_shared<BarButtonItem>(title);
    // The bar owns the button, which owns the item and this action; a strong pointer to the bar
    // here would close a cycle and keep them all alive.
    item->setAction([weakBar = weak_from_this()](BarButtonItem&) {
        const auto bar = std::static_pointer_cast<NavigationBar>(weakBar.lock());
        if (bar && bar->backAction_) {
            // Run from a copy, since the action may set another back action on the bar and so
            // destroy the stored function while it is running.
            const auto action = bar->backAction_;
            action();
        }
    });
    return std::make_shared<BarButtonItemView>(item, true);
}

// Collects the new views while the old lists are still in place, as reuse searches them, then
// removes what is no longer used and adds the rest.
void NavigationBar::rebuildItemViews() {
    const auto top = topItem();
    std::vector<std::shared_ptr<View>> left;
    std::vector<std::shared_ptr<View>> right;
    std::shared_ptr<BarButtonItemView> back;
    if (top) {
        for (const auto& item : top->leftBarButtonItems()) {
            // A navigation item does not pass its host on to the buttons it is given, so each pass
            // binds them to the bar here, spaces included.
            item->setHostBar(weak_from_this());
            if (auto view = viewShowing(item, leftViews_)) {
                left.push_back(std::move(view));
            }
        }
        for (const auto& item : top->rightBarButtonItems()) {
            item->setHostBar(weak_from_this());
            if (auto view = viewShowing(item, rightViews_)) {
                right.push_back(std::move(view));
            }
        }
        if (showsBackButton()) {
            back = makeBackButton(*backItem());
        }
    }
    // A custom view may have been moved into another view since the last pass; the superview test
    // keeps it from being taken out of its new place.
    const auto dropUnused = [this](const std::vector<std::shared_ptr<View>>& old,
                                   const std::vector<std::shared_ptr<View>>& kept) {
        for (const auto& view : old) {
            if (std::find(kept.begin(), kept.end(), view) == kept.end() && view->superview().get() == this) {
                view->removeFromSuperview();
            }
        }
    };
    dropUnused(leftViews_, left);
    dropUnused(rightViews_, right);
    if (backButton_ && backButton_ != back) {
        backButton_->removeFromSuperview();
    }
    leftViews_ = std::move(left);
    rightViews_ = std::move(right);
    backButton_ = std::move(back);

    const std::shared_ptr<View> titleView = top ? top->titleView() : nullptr;
    if (shownTitleView_ && shownTitleView_ != titleView && shownTitleView_->superview().get() == this) {
        shownTitleView_->removeFromSuperview();
    }
    shownTitleView_ = titleView;
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setTextAlignment(TextAlignment::center);
    }
    for (const auto& view : leftViews_) {
        addSubview(view);
    }
    for (const auto& view : rightViews_) {
        addSubview(view);
    }
    if (backButton_) {
        addSubview(backButton_);
    }
    // The title view and the label take turns in the bar: adding one goes with removing the other.
    addSubview(shownTitleView_ ? shownTitleView_ : titleLabel_);
    if (shownTitleView_) {
        titleLabel_->removeFromSuperview();
    }
}

void NavigationBar::layoutSubviews() {
    rebuildItemViews();
    const double width = bounds().width();
    const double height = bounds().height();

    double leftEdge = edgeMargin;
    const auto placeLeft = [&](const std::shared_ptr<View>& view) {
        const double viewWidth = widthOf(view, height);
        placeVertically(view, leftEdge, viewWidth, height);
        leftEdge += viewWidth + itemSpacing;
    };
    // The back button shows only when the top item has no left items, so at most one of these two
    // steps places anything.
    if (backButton_) {
        placeLeft(backButton_);
    }
    for (const auto& view : leftViews_) {
        placeLeft(view);
    }
    double rightEdge = width - edgeMargin;
    // The first right item is the outermost; each later one goes further inwards.
    for (const auto& view : rightViews_) {
        const double viewWidth = widthOf(view, height);
        rightEdge -= viewWidth;
        placeVertically(view, rightEdge, viewWidth, height);
        rightEdge -= itemSpacing;
    }

    const auto top = topItem();
    titleLabel_->setText(top ? top->title() : "");
    titleLabel_->setFont(titleAttributes_.font.value_or(graphics::Font::boldSystemFont(titleFontSize)));
    titleLabel_->setTextColor(titleAttributes_.color.value_or(graphics::plainColorOn(fillColor())));
    const std::shared_ptr<View> title = shownTitleView_ ? shownTitleView_ : titleLabel_;
    const Size wanted = shownTitleView_ ? title->frame().size : titleLabel_->sizeThatFits({});
    // Example for a bar 320 wide with a back button of 60 and a right item of 50: the left edge
    // ends at 76 and the right at 254, leaving 178. A title of 100 is centred at 110; one of 200
    // is cut to 178 and starts at 76. If the sides meet or overlap, the title gets no width, and
    // the inner maximum below keeps the clamp's bounds in order.
    const double room = std::max(0.0, rightEdge - leftEdge);
    const double titleWidth = std::min(wanted.width, room);
    // Centred on the bar when the sides leave room, else pushed into the space between them.
    const double titleX =
        std::clamp((width - titleWidth) / 2, leftEdge, std::max(leftEdge, rightEdge - titleWidth));
    const double titleHeight = shownTitleView_ ? wanted.height : height;
    title->setFrame({titleX, (height - titleHeight) / 2, titleWidth, titleHeight});
}

// A width of 0 or less counts as none offered and gives the present width; the offered height is
// ignored.
Size NavigationBar::sizeThatFits(Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), standardHeight};
}

graphics::Color NavigationBar::fillColor() const {
    return barFillColor(barStyle_, barTintColor_, translucent_);
}

void NavigationBar::draw(graphics::Canvas& canvas) const {
    const graphics::Color fill = fillColor();
    const double top = frame().minY();
    // The strip lies above the bar's own bounds: a bar whose top is at 20, if that is within the
    // strip's height, fills from -20 to 0 in its own coordinates. A bar at 0 has no gap to fill.
    if (top > 0 && top <= Window::statusBarHeight) {
        const Rect box = bounds();
        canvas.fillRect({box.minX(), box.minY() - top, box.width(), top}, fill);
    }
    drawBarBackground(canvas, bounds(), fill, HairlineEdge::Bottom);
}

} // namespace platform::ui
