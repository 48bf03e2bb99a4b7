#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/events/SwipeGestureRecognizer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

class GestureArena;
class Touch;
class View;

// A finger for tests and the program's script driver. Points are in the root's coordinates
// (the window's); a touch goes to the view that hit testing finds there, exactly as a person's
// would, so a view that covers a button gets the tap instead. Gestures that take time advance
// the main run loop's clock (a manual clock in tests, real time in the program).
//
// Each operation answers the view that was touched, or nothing when no view took the touch
// (nothing hittable under the point, or a view that is not in the root's tree).
class TouchInjector {
public:
    // Taps closer together than this, in time and place, count as one multiple tap.
    static constexpr double multipleTapInterval = 0.35;
    static constexpr double multipleTapDistance = 45;
    // A swipe: so many points (unless told otherwise) in so many seconds, a move for every
    // swipeStep points or part of them, and never fewer than swipeMoves moves.
    static constexpr double swipeLength = 100;
    static constexpr double swipeDuration = 0.1;
    static constexpr double swipeStep = 20;
    static constexpr int swipeMoves = 5;

    explicit TouchInjector(std::shared_ptr<View> root);

    std::shared_ptr<View> tap(graphics::Point point);
    // At the centre of the view's bounds.
    std::shared_ptr<View> tap(const View& view);
    std::shared_ptr<View> longPress(graphics::Point point, double duration);
    std::shared_ptr<View> longPress(const View& view, double duration);
    // Down at the first point, through the others with the duration shared evenly, up at the last.
    std::shared_ptr<View> pan(const std::vector<graphics::Point>& path, double duration);
    std::shared_ptr<View> swipe(graphics::Point from, SwipeDirections direction, double length = swipeLength);
    std::shared_ptr<View> swipe(const View& view, SwipeDirections direction, double length = swipeLength);

    // Two fingers: down at the first pair of points (the second finger joining the first's
    // sequence wherever it lands), through the other pairs with the duration shared evenly, the
    // second finger lifting first.
    using FingerPair = std::pair<graphics::Point, graphics::Point>;
    std::shared_ptr<View> twoFingers(const std::vector<FingerPair>& path, double duration);
    // Two fingers pinchSpan apart across `centre` until their distance is `scale` times that
    // (0 brings them together), or turning about it by `angle` radians (clockwise on screen).
    static constexpr double pinchSpan = 100;
    static constexpr double twoFingerDuration = 0.3;
    std::shared_ptr<View> pinch(graphics::Point centre, double scale);
    std::shared_ptr<View> pinch(const View& view, double scale);
    std::shared_ptr<View> rotate(graphics::Point centre, double angle);
    std::shared_ptr<View> rotate(const View& view, double angle);

    // One step at a time, for a driver that lets time pass between them. A new touch-down ends
    // a touch still down by cancelling it.
    std::shared_ptr<View> touchDown(graphics::Point point);
    void touchMove(graphics::Point point);
    void touchUp();

    // Types into the current first responder; false when there is none.
    static bool type(const std::string& text);
    // The Return key, in the current first responder; false when there is none.
    static bool pressReturn();

private:
    // Nothing when the view is not in the root's tree.
    std::optional<graphics::Point> centreInRoot(const View& view) const;
    int tapCountFor(graphics::Point point, double time);

    std::shared_ptr<View> root_;
    std::shared_ptr<Touch> touch_;
    std::shared_ptr<Touch> secondTouch_;
    std::shared_ptr<GestureArena> arena_;
    graphics::Point lastTapPoint_;
    double lastTapTime_ = 0;
    int lastTapCount_ = 0;
};

} // namespace platform::ui
