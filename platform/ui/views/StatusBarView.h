#pragma once

#include "platform/ui/application/InterfaceTraits.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

// The strip at the top of a window with the clock and the battery, in dark or light ink.
class StatusBarView : public View {
public:
    StatusBarView();

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style) {
        style_ = style;
        noteDisplayChange();
    }

    void draw(graphics::Canvas& canvas) const override;

private:
    StatusBarStyle style_ = StatusBarStyle::Default;
};

} // namespace platform::ui
