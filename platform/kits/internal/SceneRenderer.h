#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"

namespace platform::kits {

class Scene;
class SceneNode;

// Draws the scene as `camera` (a node with a camera) sees it into `size` at the canvas's
// origin: every triangle flat-shaded by how squarely it faces the camera, the farthest first.
void drawScene(const Scene& scene, const SceneNode& camera, graphics::Canvas& canvas, graphics::Size size);

} // namespace platform::kits
