#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <optional>

namespace platform::ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray, Medium, Large };

// The spinning wheel of spokes, centred in its bounds. While stopped it is hidden, unless told
// not to hide; a new one is stopped.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ActivityIndicatorView(const graphics::Rect& frame, ActivityIndicatorViewStyle style);

    ActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(ActivityIndicatorViewStyle style) {
        style_ = style;
        noteDisplayChange();
    }
    // Unset: white for the white styles, grey for the others.
    graphics::Color color() const;
    void setColor(std::optional<graphics::Color> color) {
        color_ = color;
        noteDisplayChange();
    }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();

    // The wheel's side for the style.
    double wheelSide() const;
    graphics::Size sizeThatFits(graphics::Size size) const override;
    // The spokes turn with the run loop's clock, so a drawing at a given time is always the same.
    void draw(graphics::Canvas& canvas) const override;

private:
    ActivityIndicatorViewStyle style_;
    std::optional<graphics::Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

} // namespace platform::ui
