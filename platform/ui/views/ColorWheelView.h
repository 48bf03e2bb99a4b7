#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <memory>
#include <optional>

namespace platform::ui {

class ColorWheelView;

class ColorWheelViewDelegate {
public:
    // The user moved the wheel's colour.
    virtual void colorWheelDidChange(ColorWheelView& wheel) = 0;

protected:
    ~ColorWheelViewDelegate() = default;
};

// A disc of every hue around its centre and every saturation along its radius, at the
// brightness of the current colour. Touching the disc chooses a colour; a continuous wheel
// reports every move, another only the colour where the finger lifts. Setting the colour in
// code reports nothing.
class ColorWheelView : public Control {
public:
    ColorWheelView();
    explicit ColorWheelView(const graphics::Rect& frame);

    std::shared_ptr<ColorWheelViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ColorWheelViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) {
        continuous_ = continuous;
        noteDisplayChange();
    }

    const graphics::Color& currentColor() const { return currentColor_; }
    void setCurrentColor(const graphics::Color& color) {
        currentColor_ = color;
        noteDisplayChange();
    }

    // Where the current colour lies on the disc, in the view's bounds.
    graphics::Point pointForCurrentColor() const;

    void draw(graphics::Canvas& canvas) const override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    graphics::Point centre() const;
    double radius() const;
    // The colour under a point, taken to the rim when it lies outside.
    void chooseColorAt(graphics::Point point);
    void report();
    graphics::Image discImage(int pixelSide) const;

    std::weak_ptr<ColorWheelViewDelegate> delegate_;
    bool continuous_ = false;
    graphics::Color currentColor_ = graphics::colors::white;
    // The disc is redrawn only when its pixel size or brightness changes.
    mutable std::optional<graphics::Image> disc_;
    mutable double discBrightness_ = -1;
};

} // namespace platform::ui
