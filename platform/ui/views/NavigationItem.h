#pragma once

#include "platform/core/Object.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/DisplayChanges.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;

// What a navigation bar shows while a controller is on top: title or title view, the buttons
// on each side, and how the controller above it names the way back.
class NavigationItem : public platform::Object {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    // Shown in place of the title when set.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The items of a side, from the outer edge inwards; the single-item accessors are the
    // first of them.
    const Items& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(Items items);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const Items& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(Items items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

    // The button that leads back to this item's controller from the one above it; its title
    // replaces this item's title on that button.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // The bar showing the item, told to lay out again when the item changes.
    void setHostBar(std::weak_ptr<View> bar) {
        hostBar_ = std::move(bar);
        noteDisplayChange();
    }

private:
    void hostNeedsLayout() const;

    std::string title_;
    std::shared_ptr<View> titleView_;
    Items leftItems_;
    Items rightItems_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    std::weak_ptr<View> hostBar_;
};

} // namespace platform::ui
