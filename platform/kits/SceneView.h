#pragma once

#include "platform/ui/views/View.h"

#include <memory>

namespace platform::kits {

class Scene;
class SceneNode;

// A view that shows a 3D scene through its point of view: the camera node set, else the
// scene's first node with a camera. With camera control on, dragging orbits that camera
// around what it looks at (its look-at target, else the scene's origin), and a pinch zooms.
class SceneView : public ui::View {
public:
    using View::View;

    const std::shared_ptr<Scene>& scene() const { return scene_; }
    void setScene(std::shared_ptr<Scene> scene);

    std::shared_ptr<SceneNode> pointOfView() const;
    void setPointOfView(std::shared_ptr<SceneNode> node);

    bool allowsCameraControl() const { return allowsCameraControl_; }
    void setAllowsCameraControl(bool allows);

    // What a pinch of this scale does while the user controls the camera: above 1 zooms in.
    void zoomCamera(double pinchScale);
    // What a drag of this many points does: sideways turns around the vertical, up and down
    // tilts, short of the poles.
    void orbitCamera(double dx, double dy);

    void draw(graphics::Canvas& canvas) const override;

private:
    std::shared_ptr<Scene> scene_;
    std::shared_ptr<SceneNode> pointOfView_;
    bool allowsCameraControl_ = false;
    bool hasCameraRecognizers_ = false;
    double pinchScaleApplied_ = 1;
};

} // namespace platform::kits
