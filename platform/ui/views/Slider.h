#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <optional>

namespace platform::ui {

// A value between a minimum and a maximum, chosen by dragging the thumb along the track (a
// touch on the track moves the thumb there). A continuous slider sends ValueChanged at every
// move, another once at lift-off; setting the value in code sends nothing.
class Slider : public Control {
public:
    static constexpr double thumbSide = 28;
    static constexpr double standardHeight = 31;

    Slider();
    explicit Slider(const graphics::Rect& frame);

    double value() const { return value_; }
    // Kept within the minimum and maximum.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double value);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) {
        continuous_ = continuous;
        noteDisplayChange();
    }
    // Unset: the tint left of the thumb, light grey right of it, a white thumb.
    const std::optional<graphics::Color>& minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<graphics::Color> color) {
        minimumTrackTint_ = color;
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<graphics::Color> color) {
        maximumTrackTint_ = color;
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
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    void followTouch(const Touch& touch);
    double fraction() const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    std::optional<graphics::Color> minimumTrackTint_;
    std::optional<graphics::Color> maximumTrackTint_;
    std::optional<graphics::Color> thumbTint_;
};

} // namespace platform::ui
