/*
 * Plays scripted fingers through hit testing and a GestureArena. The composed gestures are built
 * as point paths that end up in touchDown, touchMove and touchUp, or in twoFingers, which drives
 * the arena itself for the second finger. A non-null arena_ means a sequence is under way, and
 * moves and lifts without one do nothing. Time passes only where a gesture runs the main run loop,
 * so timers and other work can run in the middle of a gesture.
 */
#include "platform/ui/events/TouchInjector.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/events/internal/GestureArena.h"
#include "platform/ui/events/internal/GestureDistance.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Point;

TouchInjector::TouchInjector(std::shared_ptr<View> root) : root_(std::move(root)) {}

std::shared_ptr<View> TouchInjector::touchDown(Point point) {
    // The old sequence is cancelled before hit testing, so it ends even when the new point touches
    // nothing.
    if (arena_) {
        arena_->cancelled();
        arena_.reset();
    }
    if (!root_) {
        return nullptr;
    }
    // A person only ever touches a screen that has been laid out.
    root_->layoutIfNeeded();
    const auto touched = root_->hitTest(point);
    if (!touched) {
        return nullptr;
    }
    const double now = RunLoop::main().now();
    touch_ = std::make_shared<Touch>(touched, point, now, tapCountFor(point, now));
    arena_ = GestureArena::begin(touched, touch_);
    return touched;
}

void TouchInjector::touchMove(Point point) {
    if (!arena_) {
        return;
    }
    touch_->moveTo(point, RunLoop::main().now());
    arena_->moved();
}

void TouchInjector::touchUp() {
    if (!arena_) {
        return;
    }
    // arena_ is emptied and the tap remembered before the callbacks run. A gesture action that
    // starts another touch then finds no sequence to cancel and sees the tap that has just ended.
    const auto arena = std::move(arena_);
    lastTapPoint_ = touch_->locationIn(nullptr);
    lastTapTime_ = RunLoop::main().now();
    lastTapCount_ = touch_->tapCount();
    arena->ended();
}

// The interval runs from the last lift to the new touch-down. After a single tap lifted at 2.00, a
// touch at 2.30 within 45 points counts as tap 2, while one at 2.40 starts again at 1. A
// lastTapCount_ of zero means that nothing has been lifted yet.
int TouchInjector::tapCountFor(Point point, double time) {
    const bool continues = lastTapCount_ > 0 && time - lastTapTime_ <= multipleTapInterval &&
                           distanceBetween(point, lastTapPoint_) <= multipleTapDistance;
    return continues ? lastTapCount_ + 1 : 1;
}

std::optional<Point> TouchInjector::centreInRoot(const View& view) const {
    if (!root_ || !view.isDescendantOf(*root_)) {
        return std::nullopt;
    }
    return view.convertPointTo(view.bounds().center(), root_.get());
}

std::shared_ptr<View> TouchInjector::tap(Point point) {
    auto touched = touchDown(point);
    touchUp();
    return touched;
}

std::shared_ptr<View> TouchInjector::tap(const View& view) {
    const auto centre = centreInRoot(view);
    return centre ? tap(*centre) : nullptr;
}

std::shared_ptr<View> TouchInjector::longPress(Point point, double duration) {
    auto touched = touchDown(point);
    // A miss does not advance the clock, and the touchUp below then has no sequence to end.
    if (touched) {
        RunLoop::main().runFor(duration);
    }
    touchUp();
    return touched;
}

std::shared_ptr<View> TouchInjector::longPress(const View& view, double duration) {
    const auto centre = centreInRoot(view);
    return centre ? longPress(*centre, duration) : nullptr;
}

std::shared_ptr<View> TouchInjector::pan(const std::vector<Point>& path, double duration) {
    if (path.empty()) {
        return nullptr;
    }
    auto touched = touchDown(path.front());
    if (touched && path.size() > 1) {
        // The duration is divided by the gaps between points: four points in 0.3 seconds give
        // three steps of 0.1. A path of one point skips this and lifts at once. Time passes before
        // each move, so the moves carry increasing timestamps.
        const double step = duration / static_cast<double>(path.size() - 1);
        for (std::size_t index = 1; index < path.size(); ++index) {
            RunLoop::main().runFor(step);
            touchMove(path[index]);
        }
    }
    touchUp();
    return touched;
}

std::shared_ptr<View> TouchInjector::swipe(Point from, SwipeDirections direction, double length) {
    // The direction bits add up: opposite ones cancel out, and a horizontal with a vertical one
    // gives a diagonal that covers the full length along both axes.
    Point heading;
    if (direction & swipeDirection::Right) {
        heading.x += 1;
    }
    if (direction & swipeDirection::Left) {
        heading.x -= 1;
    }
    if (direction & swipeDirection::Down) {
        heading.y += 1;
    }
    if (direction & swipeDirection::Up) {
        heading.y -= 1;
    }
    // A length of 130 needs 6.5 steps of 20 and so gets 7 moves; a length of 30 would need 2 but
    // gets the minimum of 5, each 6 points long.
    const int moves = std::max(swipeMoves, static_cast<int>(std::ceil(length / swipeStep)));
    std::vector<Point> path{from};
    for (int move = 1; move <= moves; ++move) {
        const double travelled = length * move / moves;
        path.push_back({from.x + heading.x * travelled, from.y + heading.y * travelled});
    }
    return pan(path, swipeDuration);
}

std::shared_ptr<View> TouchInjector::swipe(const View& view, SwipeDirections direction, double length) {
    const auto centre = centreInRoot(view);
    return centre ? swipe(*centre, direction, length) : nullptr;
}

std::shared_ptr<View> TouchInjector::twoFingers(const std::vector<FingerPair>& path, double duration) {
    if (path.empty()) {
        return nullptr;
    }
    auto touched = touchDown(path.front().first);
    if (!touched) {
        return nullptr;
    }
    // Running the loop or delivering a move can start or end another touch through this injector,
    // which changes arena_. Comparing it with this copy stops the path and skips the lifts once
    // the sequence is no longer the current one; the copy also keeps the arena alive during the
    // calls.
    const auto arena = arena_;
    secondTouch_ = std::make_shared<Touch>(touched, path.front().second, RunLoop::main().now());
    arena->addTouch(secondTouch_);
    // A single pair has no gaps to share the duration, so the step is zero rather than a division
    // by zero.
    const double step = path.size() > 1 ? duration / static_cast<double>(path.size() - 1) : 0;
    for (std::size_t index = 1; index < path.size() && arena_ == arena; ++index) {
        RunLoop::main().runFor(step);
        const double now = RunLoop::main().now();
        // Both fingers are moved before the arena is told, so recognisers see the pair at one
        // moment and never one finger ahead of the other.
        touch_->moveTo(path[index].first, now);
        secondTouch_->moveTo(path[index].second, now);
        arena->moved();
    }
    if (arena_ == arena) {
        arena->endTouch(secondTouch_);
        touchUp();
    }
    secondTouch_.reset();
    return touched;
}

namespace {

constexpr int twoFingerSteps = 8;

// The two fingers at `offset` either side of `centre`.
TouchInjector::FingerPair across(Point centre, Point offset) {
    return {{centre.x - offset.x, centre.y - offset.y}, {centre.x + offset.x, centre.y + offset.y}};
}

} // namespace

std::shared_ptr<View> TouchInjector::pinch(Point centre, double scale) {
    std::vector<FingerPair> path;
    for (int step = 0; step <= twoFingerSteps; ++step) {
        // Grows linearly from 1 to the scale. For a scale of 2 it rises by 0.125 a step, taking
        // each finger from 50 to 100 points from the centre and their distance from 100 to 200.
        const double factor = 1 + (scale - 1) * step / twoFingerSteps;
        path.push_back(across(centre, {pinchSpan / 2 * factor, 0}));
    }
    return twoFingers(path, twoFingerDuration);
}

std::shared_ptr<View> TouchInjector::pinch(const View& view, double scale) {
    const auto centre = centreInRoot(view);
    return centre ? pinch(*centre, scale) : nullptr;
}

std::shared_ptr<View> TouchInjector::rotate(Point centre, double angle) {
    std::vector<FingerPair> path;
    for (int step = 0; step <= twoFingerSteps; ++step) {
        // An angle of 0.8 turns the fingers 0.1 a step. RotationGestureRecognizer takes the
        // shortest turn between moves, so a step must stay below half a turn to be counted in the
        // right direction.
        const double turned = angle * step / twoFingerSteps;
        path.push_back(across(centre, {pinchSpan / 2 * std::cos(turned), pinchSpan / 2 * std::sin(turned)}));
    }
    return twoFingers(path, twoFingerDuration);
}

std::shared_ptr<View> TouchInjector::rotate(const View& view, double angle) {
    const auto centre = centreInRoot(view);
    return centre ? rotate(*centre, angle) : nullptr;
}

bool TouchInjector::type(const std::string& text) {
    const auto responder = View::firstResponder();
    if (!responder) {
        return false;
    }
    responder->insertText(text);
    return true;
}

bool TouchInjector::pressReturn() {
    // Text fields take a line break as Return, text views as a new line, as from a keyboard.
    return type("\n");
}

} // namespace platform::ui
