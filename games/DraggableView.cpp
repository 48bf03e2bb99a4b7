#include "games/DraggableView.h"

#include "games/CardText.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Font.h"
#include "platform/ui/events/Animation.h"

#include <algorithm>
#include <cmath>

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::AffineTransform;
using platform::graphics::Point;

namespace {

constexpr double dragFlight = 0.3;
constexpr double snapBack = 0.3;
// The x of a flight's end, in the superview, whatever its width.
constexpr double dragTargetX = 500;
constexpr double pressTargetX = 600;
constexpr double strongestOverlay = 0.4;

} // namespace

DraggableView::DraggableView(const platform::graphics::Rect& frame) : View(frame) {}

void DraggableView::layoutSubviews() {
    setup();
}

void DraggableView::setup() {
    if (labelInfo) {
        return;
    }
    const double width = frame().width();
    const double height = frame().height();
    labelInfo =
        std::make_shared<ui::Label>(platform::graphics::Rect{0.1 * width, 0, 0.8 * width, 0.8 * height});
    labelInfo->setFont(platform::graphics::Font::named("Avenir-Medium", 32));
    labelInfo->setTextAlignment(platform::graphics::TextAlignment::center);
    labelInfo->setBackgroundColor(platform::graphics::colors::clear);
    labelInfo->setNumberOfLines(5);
    showAuthorTextOnCard(*labelInfo);
    labelInfo->setTextColor(platform::graphics::colors::darkGray);
    addSubview(labelInfo);

    panGesture = std::make_shared<ui::PanGestureRecognizer>();
    panGesture->addTarget(platform::sharedFrom(*this), &DraggableView::beingDragged);
    addGestureRecognizer(panGesture);

    layer().setCornerRadius(5);
    layer().setShadowRadius(3);
    layer().setShadowOpacity(0.2);
    layer().setShadowOffset({1, 1});

    overlayView = std::make_shared<OverlayView>(bounds());
    overlayView->setAlpha(0);
    addSubview(overlayView);
}

void DraggableView::beingDragged(ui::PanGestureRecognizer& recognizer) {
    const Point translation = recognizer.translationIn(this);
    xFromTheCenter = translation.x;
    yFromTheCenter = translation.y;
    switch (recognizer.state()) {
    case ui::GestureState::Began:
        originalPoint = center();
        break;
    case ui::GestureState::Changed: {
        const double strength = std::min(xFromTheCenter / ROTATION_STRENGTH, ROTATION_MAX);
        const Point origin = originalPoint.value_or(center());
        setCenter({origin.x + xFromTheCenter, origin.y + yFromTheCenter});
        setTransform(AffineTransform::rotation(strength * ROTATION_ANGLE));
        updateOverlayWithDistance(xFromTheCenter);
        break;
    }
    case ui::GestureState::Ended:
        afterSwipeAction();
        break;
    default:
        break;
    }
}

void DraggableView::updateOverlayWithDistance(double distance) {
    setup();
    overlayView->setOverlayMode(distance > 0 ? OverlayMode::overlayRight : OverlayMode::overlayLeft);
    overlayView->setAlpha(std::min(std::abs(distance) / 100, strongestOverlay));
}

void DraggableView::afterSwipeAction() {
    setup();
    if (xFromTheCenter > ACTION_MARGIN) {
        cardSwipedRight();
    } else if (xFromTheCenter < -ACTION_MARGIN) {
        cardSwipedLeft();
    } else {
        ui::animate(snapBack, [this] {
            setCenter(originalPoint.value_or(center()));
            setTransform(AffineTransform::rotation(0));
            overlayView->setAlpha(0);
        });
    }
}

void DraggableView::cardSwipedRight() {
    const double y = originalPoint.value_or(center()).y + 2 * yFromTheCenter;
    flyOff(
        dragFlight,
        [this, y] {
            setCenter({dragTargetX, y});
        },
        false);
}

void DraggableView::cardSwipedLeft() {
    const double y = originalPoint.value_or(center()).y + 2 * yFromTheCenter;
    flyOff(
        dragFlight,
        [this, y] {
            setCenter({-dragTargetX, y});
        },
        true);
}

void DraggableView::leftPressed() {
    setup();
    overlayView->setOverlayMode(OverlayMode::overlayLeft);
    overlayView->setAlpha(strongestOverlay);
    flyOff(
        0.35,
        [this] {
            setCenter({-pressTargetX, yFromTheCenter});
            setTransform(AffineTransform::rotation(1));
        },
        true);
}

void DraggableView::rightPressed() {
    setup();
    flyOff(
        dragFlight,
        [this] {
            setCenter({pressTargetX, yFromTheCenter});
            setTransform(AffineTransform::rotation(-1));
            overlayView->setOverlayMode(OverlayMode::overlayRight);
            overlayView->setAlpha(strongestOverlay);
        },
        false);
}

void DraggableView::flyOff(double duration, const std::function<void()>& changes, bool toTheLeft) {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    // The card reports and leaves only after its flight, so it keeps itself until then.
    ui::animate(duration, changes, [self = platform::sharedFrom(*this), toTheLeft](bool) {
        if (const auto listener = self->delegate.lock()) {
            if (toTheLeft) {
                listener->truthCardSwiped();
            } else {
                listener->dareCardSwiped();
            }
        }
        self->removeFromSuperview();
    });
}

} // namespace harrowmere
