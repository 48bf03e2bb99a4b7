#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Color.h"
#include "platform/kits/SceneMath.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

// The lens of a camera node, which looks down its own -z axis.
struct SceneCamera {
    bool usesOrthographicProjection = false;
    // Half the visible height, in scene units, of an orthographic picture.
    double orthographicScale = 1;
    // Degrees, vertical, of a perspective picture.
    double fieldOfView = 60;
    double zNear = 1;
    double zFar = 100;
    // The depth range then follows the scene, so that nothing in front of the camera is cut.
    bool automaticallyAdjustsZRange = false;
};

// Triangles with one flat colour each.
struct SceneTriangle {
    std::array<std::size_t, 3> corners{};
    graphics::Color color;
};

struct SceneGeometry {
    std::vector<Vector3> vertices;
    // Every corner indexes `vertices`; the loader refuses any other.
    std::vector<SceneTriangle> triangles;
};

class SceneNode;

// Keeps a node (a camera) turned towards its target.
struct LookAtConstraint {
    std::weak_ptr<SceneNode> target;
};

// One node of a scene's tree: its place relative to its parent, and what hangs on it. Made
// with std::make_shared; main thread only.
class SceneNode : public platform::Object, public std::enable_shared_from_this<SceneNode> {
public:
    std::string name;
    Vector3 position;
    // Radians, applied about x, then y, then z.
    Vector3 eulerAngles;
    Vector3 scale{1, 1, 1};
    std::optional<SceneCamera> camera;
    // Shared between a node and its clones, as geometry is.
    std::shared_ptr<const SceneGeometry> geometry;
    std::vector<LookAtConstraint> constraints;

    const std::vector<std::shared_ptr<SceneNode>>& childNodes() const { return children_; }
    std::shared_ptr<SceneNode> parentNode() const { return parent_.lock(); }
    // Moves the node from any parent it had. Adding the node itself or one of its ancestors is
    // ignored, since it would make a cycle.
    void addChildNode(const std::shared_ptr<SceneNode>& child);
    void removeFromParentNode();

    // A copy of the node and its whole subtree, sharing the geometry; no parent.
    std::shared_ptr<SceneNode> clone() const;

    Transform3D localTransform() const;
    Transform3D worldTransform() const;
    Vector3 worldPosition() const { return worldTransform().translation(); }

    // Depth first, this node first.
    std::shared_ptr<SceneNode> firstNodeWithCamera();

private:
    std::vector<std::shared_ptr<SceneNode>> children_;
    std::weak_ptr<SceneNode> parent_;
};

} // namespace platform::kits
