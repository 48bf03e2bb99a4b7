#pragma once

#include "platform/ui/application/InterfaceTraits.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

// The strip at the top of a window with the clock and the battery. Its ink is white in the
// light-content style; in the default style it is white or black, whichever reads on what the
// strip lies on in its window (black when that is not known).
class StatusBarView : public View {
public:
    StatusBarView();

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style) {
        style_ = style;
        noteDisplayChange();
    }

    // Asked at each drawing, so that it follows a bar or a background that changes colour.
    graphics::Color inkColor() const;

    void draw(graphics::Canvas& canvas) const override;

private:
    StatusBarStyle style_ = StatusBarStyle::Default;
};

} // namespace platform::ui
