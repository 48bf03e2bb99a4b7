#include "platform/kits/SceneView.h"

#include "platform/kits/Scene.h"
#include "platform/kits/internal/SceneRenderer.h"
#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/PinchGestureRecognizer.h"
#include "platform/ui/views/DisplayChanges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::kits {
namespace {

// Radians per point dragged.
constexpr double kOrbitPerPoint = 0.01;
constexpr double kHighestTilt = std::numbers::pi / 2 - 0.01;
constexpr double kSmallestScale = 1e-3;
constexpr double kLargestScale = 1e4;

Vector3 orbitCentreOf(const SceneNode& camera) {
    for (const auto& constraint : camera.constraints) {
        if (const auto target = constraint.target.lock()) {
            return target->worldPosition();
        }
    }
    return {};
}

} // namespace

void SceneView::setScene(std::shared_ptr<Scene> scene) {
    scene_ = std::move(scene);
    ui::noteDisplayChange();
}

std::shared_ptr<SceneNode> SceneView::pointOfView() const {
    if (pointOfView_ || !scene_) {
        return pointOfView_;
    }
    return scene_->rootNode()->firstNodeWithCamera();
}

void SceneView::setPointOfView(std::shared_ptr<SceneNode> node) {
    pointOfView_ = std::move(node);
    ui::noteDisplayChange();
}

void SceneView::setAllowsCameraControl(bool allows) {
    allowsCameraControl_ = allows;
    if (!allows || hasCameraRecognizers_) {
        return;
    }
    hasCameraRecognizers_ = true;
    const std::weak_ptr<View> weakSelf = weak_from_this();
    addGestureRecognizer(
        std::make_shared<ui::PanGestureRecognizer>([weakSelf](ui::GestureRecognizer& sender) {
            const auto self = std::static_pointer_cast<SceneView>(weakSelf.lock());
            auto& pan = static_cast<ui::PanGestureRecognizer&>(sender);
            if (!self || !self->allowsCameraControl_) {
                return;
            }
            const auto moved = pan.translationIn(self.get());
            pan.setTranslation({0, 0}, self.get());
            self->orbitCamera(moved.x, moved.y);
        }));
    addGestureRecognizer(
        std::make_shared<ui::PinchGestureRecognizer>([weakSelf](ui::GestureRecognizer& sender) {
            const auto self = std::static_pointer_cast<SceneView>(weakSelf.lock());
            const auto& pinch = static_cast<const ui::PinchGestureRecognizer&>(sender);
            if (!self ||
                (pinch.state() != ui::GestureState::Began && pinch.state() != ui::GestureState::Changed)) {
                return;
            }
            // The recogniser's scale is since the pinch began; the camera moves by what changed.
            if (pinch.state() == ui::GestureState::Began) {
                self->pinchScaleApplied_ = 1;
            }
            if (self->pinchScaleApplied_ > 0) {
                self->zoomCamera(pinch.scale() / self->pinchScaleApplied_);
            }
            self->pinchScaleApplied_ = pinch.scale();
        }));
}

void SceneView::zoomCamera(double pinchScale) {
    const auto camera = pointOfView();
    if (!allowsCameraControl_ || !camera || !camera->camera || !std::isfinite(pinchScale) ||
        pinchScale <= 0) {
        return;
    }
    if (camera->camera->usesOrthographicProjection) {
        camera->camera->orthographicScale =
            std::clamp(camera->camera->orthographicScale / pinchScale, kSmallestScale, kLargestScale);
    } else {
        const Vector3 centre = orbitCentreOf(*camera);
        const Vector3 offset = camera->position - centre;
        const double distance = std::clamp(length(offset) / pinchScale, kSmallestScale, kLargestScale);
        camera->position = centre + normalized(offset) * distance;
    }
    ui::noteDisplayChange();
}

void SceneView::orbitCamera(double dx, double dy) {
    const auto camera = pointOfView();
    if (!allowsCameraControl_ || !camera || !std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    // The camera's parent is taken as unmoved, as the root that holds a scene's camera is.
    const Vector3 centre = orbitCentreOf(*camera);
    const Vector3 offset = camera->position - centre;
    const double distance = length(offset);
    if (distance <= 0) {
        return;
    }
    const double turn = std::atan2(offset.x, offset.z) - dx * kOrbitPerPoint;
    const double tilt =
        std::clamp(std::asin(std::clamp(offset.y / distance, -1.0, 1.0)) + dy * kOrbitPerPoint, -kHighestTilt,
                   kHighestTilt);
    camera->position =
        centre +
        Vector3{std::cos(tilt) * std::sin(turn), std::sin(tilt), std::cos(tilt) * std::cos(turn)} * distance;
    ui::noteDisplayChange();
}

void SceneView::draw(graphics::Canvas& canvas) const {
    View::draw(canvas);
    const auto camera = pointOfView();
    if (scene_ && camera) {
        canvas.save();
        canvas.clip(bounds());
        drawScene(*scene_, *camera, canvas, bounds().size);
        canvas.restore();
    }
}

} // namespace platform::kits
