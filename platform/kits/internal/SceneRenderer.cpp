#include "platform/kits/internal/SceneRenderer.h"

#include "platform/graphics/Path.h"
#include "platform/kits/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::kits {
namespace {

// Closer than this to a perspective camera nothing is drawn, whatever the depth range.
constexpr double kNearestDepth = 1e-3;

struct CameraBasis {
    Vector3 eye;
    Vector3 right;
    Vector3 up;
    Vector3 forward;
};

// A look-at constraint turns the camera towards its target; otherwise the node's own
// orientation holds.
CameraBasis basisOf(const SceneNode& camera) {
    const Transform3D world = camera.worldTransform();
    CameraBasis basis{world.translation(), normalized(world.axis(0)), normalized(world.axis(1)),
                      normalized(world.axis(2)) * -1};
    for (const auto& constraint : camera.constraints) {
        const auto target = constraint.target.lock();
        if (!target) {
            continue;
        }
        const Vector3 forward = normalized(target->worldPosition() - basis.eye);
        if (forward == Vector3{}) {
            continue;
        }
        Vector3 right = normalized(cross(forward, {0, 1, 0}));
        if (right == Vector3{}) {
            right = normalized(cross(forward, {0, 0, -1}));
        }
        basis = {basis.eye, right, cross(right, forward), forward};
    }
    return basis;
}

struct ProjectedTriangle {
    graphics::Point corners[3];
    double depth = 0;
    graphics::Color color;
};

class Projector {
public:
    Projector(const SceneCamera& lens, const CameraBasis& basis, graphics::Size size)
        : lens_(lens), basis_(basis), size_(size),
          focal_(lens.usesOrthographicProjection
                     ? size.height / 2 / lens.orthographicScale
                     : size.height / 2 / std::tan(lens.fieldOfView * std::numbers::pi / 360)) {}

    void add(const SceneGeometry& geometry, const Transform3D& world,
             std::vector<ProjectedTriangle>& out) const {
        for (const SceneTriangle& triangle : geometry.triangles) {
            Vector3 points[3];
            ProjectedTriangle projected;
            bool visible = true;
            for (int corner = 0; corner < 3 && visible; ++corner) {
                points[corner] = world.apply(geometry.vertices[triangle.corners[corner]]);
                visible = project(points[corner], projected.corners[corner], projected.depth);
            }
            if (!visible) {
                continue;
            }
            projected.depth /= 3;
            const Vector3 normal = normalized(cross(points[1] - points[0], points[2] - points[0]));
            const double light = 0.35 + 0.65 * std::abs(dot(normal, basis_.forward));
            projected.color = {triangle.color.red * light, triangle.color.green * light,
                               triangle.color.blue * light, triangle.color.alpha};
            out.push_back(projected);
        }
    }

private:
    // Adds the point's depth to `depthSum`; false when the point is not to be drawn.
    bool project(const Vector3& point, graphics::Point& onScreen, double& depthSum) const {
        const Vector3 offset = point - basis_.eye;
        const double depth = dot(offset, basis_.forward);
        if (!lens_.automaticallyAdjustsZRange && (depth < lens_.zNear || depth > lens_.zFar)) {
            return false;
        }
        if (!lens_.usesOrthographicProjection && depth < kNearestDepth) {
            return false;
        }
        const double scale = lens_.usesOrthographicProjection ? focal_ : focal_ / depth;
        onScreen = {size_.width / 2 + dot(offset, basis_.right) * scale,
                    size_.height / 2 - dot(offset, basis_.up) * scale};
        depthSum += depth;
        return std::isfinite(onScreen.x) && std::isfinite(onScreen.y);
    }

    const SceneCamera& lens_;
    const CameraBasis& basis_;
    graphics::Size size_;
    double focal_;
};

void collect(const SceneNode& node, const Transform3D& parentWorld, const Projector& projector,
             std::vector<ProjectedTriangle>& out) {
    const Transform3D world = parentWorld * node.localTransform();
    if (node.geometry) {
        projector.add(*node.geometry, world, out);
    }
    for (const auto& child : node.childNodes()) {
        collect(*child, world, projector, out);
    }
}

} // namespace

void drawScene(const Scene& scene, const SceneNode& camera, graphics::Canvas& canvas, graphics::Size size) {
    if (!camera.camera || size.width <= 0 || size.height <= 0) {
        return;
    }
    const CameraBasis basis = basisOf(camera);
    const Projector projector(*camera.camera, basis, size);
    std::vector<ProjectedTriangle> triangles;
    collect(*scene.rootNode(), Transform3D{}, projector, triangles);
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const auto& a, const auto& b) { return a.depth > b.depth; });
    for (const ProjectedTriangle& triangle : triangles) {
        graphics::Path path;
        path.moveTo(triangle.corners[0]);
        path.lineTo(triangle.corners[1]);
        path.lineTo(triangle.corners[2]);
        path.close();
        canvas.fill(path, triangle.color);
        // The hairline hides the seams that antialiasing leaves between neighbours.
        canvas.stroke(path, triangle.color, {.width = 0.5});
    }
}

} // namespace platform::kits
