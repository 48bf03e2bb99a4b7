#pragma once

#include "platform/ui/events/Touch.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace platform::ui::fixtures {

// One finger sent straight to a view, bypassing hit testing: for the tests of a control's own
// reaction to touches. Points are in the window's coordinates.
class DirectTouch {
public:
    DirectTouch(const std::shared_ptr<View>& view, graphics::Point start)
        : view_(view), touch_(std::make_shared<Touch>(view, start, 0)) {
        view_->touchesBegan({touch_});
    }
    void moveTo(graphics::Point point) {
        touch_->moveTo(point, 0);
        view_->touchesMoved({touch_});
    }
    void lift() {
        touch_->setPhase(TouchPhase::Ended);
        view_->touchesEnded({touch_});
    }
    void cancel() {
        touch_->setPhase(TouchPhase::Cancelled);
        view_->touchesCancelled({touch_});
    }

private:
    std::shared_ptr<View> view_;
    std::shared_ptr<Touch> touch_;
};

inline void tapDirectly(const std::shared_ptr<View>& view, graphics::Point point) {
    DirectTouch(view, point).lift();
}

} // namespace platform::ui::fixtures
