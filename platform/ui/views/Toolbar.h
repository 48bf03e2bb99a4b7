#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/BarBackground.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// A bar of buttons laid out from the left edge: each item takes its own width, fixed spaces
// theirs, and flexible spaces share what is left.
class Toolbar : public View {
public:
    static constexpr double standardHeight = 44;
    static constexpr double edgeMargin = 8;
    static constexpr double itemSpacing = 8;

    Toolbar();
    explicit Toolbar(const graphics::Rect& frame);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) {
        barStyle_ = style;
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

    // The tappable view showing the item, laid out; none for spaces.
    std::shared_ptr<View> viewForItem(const BarButtonItem& item);

    void layoutSubviews() override;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    // One per item, none for spaces.
    std::vector<std::shared_ptr<View>> views_;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<graphics::Color> barTintColor_;
    bool translucent_ = true;
};

} // namespace platform::ui
