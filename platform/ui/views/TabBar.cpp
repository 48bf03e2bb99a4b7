/*
 * Shows a row of equally wide tabs, one button for each item, and keeps track of which is
 * selected. The buttons and the items are parallel lists that setItems rebuilds together, so an
 * index means the same tab in both. A tap goes from a button to the bar's itemTapped, which either
 * hands the index to the selection handler or selects the tab itself. Buttons keep no selected
 * state: they ask the bar when they draw.
 */
#include "platform/ui/views/TabBar.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/BarBackground.h"
#include "platform/ui/views/Control.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

constexpr double iconSide = 25;
constexpr double iconTop = 6;
constexpr double titleFontSize = 10;
constexpr double titleBottomMargin = 3;
const graphics::Color defaultUnselectedColor = graphics::Color::fromWhite(0.57);

// One tab: the item's icon over its title, tinted by whether it is the bar's selected tab.
class TabBarButton final : public Control {
public:
    TabBarButton(std::shared_ptr<TabBarItem> item, std::size_t index)
        : item_(std::move(item)), index_(index) {
        addAction(controlEvent::TouchUpInside, [](Control& sender) {
            // The action is added to the button itself, so the sender is a TabBarButton. The bar
            // is found through the superview, and a button already taken out of its bar does
            // nothing.
            auto& button = static_cast<TabBarButton&>(sender);
            if (const auto bar = std::dynamic_pointer_cast<TabBar>(button.superview())) {
                bar->itemTapped(button.index_);
            }
        });
    }

    const std::shared_ptr<TabBarItem>& item() const { return item_; }

    void touchesBegan(const TouchSet& touches) override {
        // Copies the item's state at the start of each touch, before the base class handles it, so
        // a change made to the item since the last touch counts.
        setEnabled(item_->isEnabled());
        Control::touchesBegan(touches);
    }

    void draw(graphics::Canvas& canvas) const override {
        const auto bar = std::dynamic_pointer_cast<TabBar>(superview());
        const bool selected = bar && bar->selectedItem() == item_;
        const graphics::Color color =
            selected ? tintColor()
                     : (bar ? bar->unselectedItemTintColor() : std::nullopt).value_or(defaultUnselectedColor);
        const Rect box = bounds();
        // A selected tab whose item has no selected image keeps the ordinary one.
        const auto& icon = selected && item_->selectedImage() ? item_->selectedImage() : item_->image();
        if (icon) {
            Size size = icon->size();
            // Shrinks an icon to fit a 25-point square but never enlarges it: 50 by 20 gets scale
            // 0.5 and becomes 25 by 10. The inner max calls keep a zero size from dividing.
            const double scale =
                std::min({1.0, iconSide / std::max(size.width, 1.0), iconSide / std::max(size.height, 1.0)});
            size = {size.width * scale, size.height * scale};
            const Rect placed{box.midX() - size.width / 2, iconTop + (iconSide - size.height) / 2, size.width,
                              size.height};
            // An original image keeps its own colours; otherwise the image serves as a mask filled
            // with the tab's colour.
            if (icon->renderingMode() == graphics::RenderingMode::alwaysOriginal) {
                canvas.drawImage(*icon, placed);
            } else {
                canvas.drawImageMask(*icon, placed, color);
            }
        }
        graphics::TextStyle style;
        style.font = graphics::Font::systemFont(titleFontSize);
        style.alignment = graphics::TextAlignment::center;
        const graphics::TextLayout title(item_->title(), style, box.width());
        // Under an icon the title sits near the bottom edge; alone, it is centred vertically.
        const double top = icon ? box.maxY() - titleBottomMargin - title.size().height
                                : box.midY() - title.size().height / 2;
        title.draw(canvas, {box.minX(), top}, color);
    }

private:
    std::shared_ptr<TabBarItem> item_;
    std::size_t index_;
};

} // namespace

TabBar::TabBar() = default;

TabBar::TabBar(const Rect& frame) : View(frame) {}

// The items must not be null, since they are used here unchecked.
void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    noteDisplayChange();
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    items_ = std::move(items);
    for (std::size_t index = 0; index < items_.size(); ++index) {
        items_[index]->setHostBar(weak_from_this());
        auto button = std::make_shared<TabBarButton>(items_[index], index);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    // The selection is kept by position, not by item: index 2 survives a change to three other
    // items but is cleared when only two are given.
    if (selectedIndex_ && *selectedIndex_ >= items_.size()) {
        selectedIndex_.reset();
    }
    setNeedsLayout();
}

void TabBar::setSelectedIndex(std::optional<std::size_t> index) {
    noteDisplayChange();
    // An index past the end clears the selection, so selectedItem can index the list without a
    // check.
    selectedIndex_ = index && *index < items_.size() ? index : std::nullopt;
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
    return selectedIndex_ ? items_[*selectedIndex_] : nullptr;
}

void TabBar::itemTapped(std::size_t index) {
    // Checked again here, because the item may have been disabled after the touch began.
    if (index >= items_.size() || !items_[index]->isEnabled()) {
        return;
    }
    if (selectionHandler_) {
        // With a handler set, the bar does not select the tab itself; the handler decides. It is
        // called through a copy, so it may replace selectionHandler_ while it runs.
        const auto handler = selectionHandler_;
        handler(index);
    } else {
        setSelectedIndex(index);
    }
}

std::shared_ptr<View> TabBar::viewForItem(const TabBarItem& item) {
    // Layout comes first so that the returned button has its current frame. Items are matched by
    // identity, and one that is not in this bar gives null.
    layoutIfNeeded();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        if (items_[index].get() == &item) {
            return buttons_[index];
        }
    }
    return nullptr;
}

std::shared_ptr<TabBarItem> TabBar::itemShownBy(const View& view) const {
    const auto* button = dynamic_cast<const TabBarButton*>(&view);
    // Accepts only a button directly in this bar; a tab of another bar gives null.
    if (button == nullptr || button->superview().get() != this) {
        return nullptr;
    }
    return button->item();
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) {
        return;
    }
    const Rect box = bounds();
    const double width = box.width() / static_cast<double>(buttons_.size());
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        // Four tabs in a width of 320 get 80 each, so the third starts at 160.
        buttons_[index]->setFrame(
            {box.minX() + width * static_cast<double>(index), box.minY(), width, box.height()});
    }
}

Size TabBar::sizeThatFits(Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), standardHeight};
}

void TabBar::draw(graphics::Canvas& canvas) const {
    drawBarBackground(canvas, bounds(), barFillColor(BarStyle::Default, barTintColor_, translucent_),
                      HairlineEdge::Top);
}

} // namespace platform::ui
