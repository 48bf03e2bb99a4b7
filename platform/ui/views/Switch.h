#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <optional>

namespace platform::ui {

// An on/off switch: a tap flips it and sends ValueChanged; setting it in code sends nothing.
class Switch : public Control {
public:
    static constexpr double standardWidth = 51;
    static constexpr double standardHeight = 31;

    Switch();
    explicit Switch(const graphics::Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    // Unset: green on, grey off, white thumb.
    const std::optional<graphics::Color>& onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<graphics::Color> color) {
        onTint_ = color;
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<graphics::Color> color) {
        thumbTint_ = color;
        noteDisplayChange();
    }

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

protected:
    void endTracking(const Touch& touch) override;

private:
    bool on_ = false;
    std::optional<graphics::Color> onTint_;
    std::optional<graphics::Color> thumbTint_;
};

} // namespace platform::ui
