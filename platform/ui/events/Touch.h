#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

namespace platform::ui {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift-off. Locations are kept in the
// coordinates of the window (the root of the touched tree) and converted on request.
class Touch {
public:
    Touch(std::shared_ptr<View> view, graphics::Point locationInWindow, double timestamp, int tapCount = 1);

    // In `view`'s coordinates; in the window's when `view` is null.
    graphics::Point locationIn(const View* view) const;
    graphics::Point previousLocationIn(const View* view) const;

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began in, kept for its whole life as on the platform.
    std::shared_ptr<View> view() const { return view_.lock(); }

    void moveTo(graphics::Point locationInWindow, double timestamp);
    void setPhase(TouchPhase phase) { phase_ = phase; }

private:
    std::weak_ptr<View> view_;
    graphics::Point location_;
    graphics::Point previousLocation_;
    double timestamp_;
    int tapCount_;
    TouchPhase phase_ = TouchPhase::Began;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

} // namespace platform::ui
