#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/TabBarItem.h"
#include "platform/ui/views/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// The strip of tabs along the bottom of a tab container: one tappable button per item, side by
// side, the selected one in the tint colour. A tap hands the item's index to the selection
// handler, which decides and sets the selection; without a handler the bar selects the tab
// itself.
class TabBar : public View {
public:
    static constexpr double standardHeight = 49;

    TabBar();
    explicit TabBar(const graphics::Rect& frame);

    bool coversScrollingContent() const override { return true; }

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    const std::optional<std::size_t>& selectedIndex() const { return selectedIndex_; }
    // An index past the items selects nothing.
    void setSelectedIndex(std::optional<std::size_t> index);
    std::shared_ptr<TabBarItem> selectedItem() const;
    void setSelectionHandler(std::function<void(std::size_t)> handler) {
        selectionHandler_ = std::move(handler);
    }
    // What a tap on an enabled item's button does.
    void itemTapped(std::size_t index);

    // The tint colours the selected item; unselected items use this colour, else grey.
    const std::optional<graphics::Color>& unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(std::optional<graphics::Color> color) {
        unselectedTint_ = color;
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<graphics::Color> color) {
        barTintColor_ = color;
        noteDisplayChange();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) {
        translucent_ = translucent;
        noteDisplayChange();
    }

    // The button showing the item, laid out (for tests and the script driver to tap).
    std::shared_ptr<View> viewForItem(const TabBarItem& item);
    // The item that one of this bar's buttons shows, at once however many tabs there are.
    std::shared_ptr<TabBarItem> itemShownBy(const View& view) const;

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::optional<std::size_t> selectedIndex_;
    std::function<void(std::size_t)> selectionHandler_;
    std::optional<graphics::Color> unselectedTint_;
    std::optional<graphics::Color> barTintColor_;
    bool translucent_ = true;
    std::vector<std::shared_ptr<View>> buttons_;
};

} // namespace platform::ui
