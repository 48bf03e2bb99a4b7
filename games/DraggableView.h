#pragma once

#include "games/OverlayView.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <numbers>
#include <optional>

namespace harrowmere {

class DraggableViewProtocol {
public:
    // The card has left the screen to the left.
    virtual void truthCardSwiped() = 0;
    // The card has left the screen to the right.
    virtual void dareCardSwiped() = 0;

protected:
    ~DraggableViewProtocol() = default;
};

// A card that follows one finger, tilts the way it is dragged and shows its TRUTH or DARE
// overlay; released past the margin, or pressed away, it flies off to that side, tells its
// delegate and removes itself. Its parts are built on its first layout pass.
class DraggableView : public platform::ui::View {
public:
    static constexpr double ACTION_MARGIN = 120;
    static constexpr double ROTATION_STRENGTH = 320;
    static constexpr double ROTATION_MAX = 1;
    static constexpr double ROTATION_ANGLE = std::numbers::pi / 8;

    explicit DraggableView(const platform::graphics::Rect& frame = {});

    std::optional<platform::graphics::Point> originalPoint;
    double xFromTheCenter = 0;
    double yFromTheCenter = 0;
    std::shared_ptr<platform::ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<platform::ui::Label> labelInfo;
    std::shared_ptr<OverlayView> overlayView;
    std::weak_ptr<DraggableViewProtocol> delegate;

    void layoutSubviews() override;
    // Builds the label, the recogniser and the overlay once; the card's own moves build them
    // first when they come before its first layout.
    void setup();
    void beingDragged(platform::ui::PanGestureRecognizer& recognizer);
    void updateOverlayWithDistance(double distance);
    void afterSwipeAction();
    void cardSwipedLeft();
    void cardSwipedRight();
    void leftPressed();
    void rightPressed();
    // A card on its way out flies and reports once.
    bool isLeaving() const { return leaving_; }

private:
    // Flies the card to `target` and then reports it gone to that side.
    void flyOff(double duration, const std::function<void()>& changes, bool toTheLeft);

    bool leaving_ = false;
};

} // namespace harrowmere
