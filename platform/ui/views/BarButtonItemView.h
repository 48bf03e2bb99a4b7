#pragma once

#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Control.h"

#include <functional>
#include <memory>

namespace platform::ui {

// The tappable view a bar makes for one of its items. It reads the item whenever it draws or
// is touched, so a change of title, tint or enabled state shows at once; a tap sends the item's
// action. A bar's back button is one of these with its chevron.
class BarButtonItemView : public Control {
public:
    static constexpr double glyphWidth = 30;
    static constexpr double textPadding = 8;

    explicit BarButtonItemView(std::shared_ptr<BarButtonItem> item, bool backChevron = false);

    const std::shared_ptr<BarButtonItem>& item() const { return item_; }
    bool showsBackChevron() const { return backChevron_; }

    // A touch finds the view enabled exactly when the item is.
    void touchesBegan(const TouchSet& touches) override;

    // The width the item asks for at the bar's height.
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    graphics::Color contentColor() const;

    std::shared_ptr<BarButtonItem> item_;
    bool backChevron_;
};

} // namespace platform::ui
