#pragma once

#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/kits/SceneNode.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace platform::kits {

// A tree of nodes under one root. Scene files (".scn") are JSON:
//   {"root": NODE}
//   NODE: {"name": TEXT, "position": [x, y, z], "rotation": [x, y, z] (degrees, about x, then
//          y, then z), "scale": [x, y, z], "camera": CAMERA, "mesh": MESH, "children": [NODE…]}
//   CAMERA: {"projection": "perspective" or "orthographic", "fieldOfView": degrees,
//            "orthographicScale": units, "zNear": units, "zFar": units}
//   MESH: {"vertices": [[x, y, z]…], "triangles": [[i, j, k]…], "colors": ["#RRGGBB"…]}, one
//         colour per triangle (the last one repeats; grey without any)
// Every member is optional. A corner index outside the vertices, a number that is not finite,
// or more than the budget of vertices or triangles makes the file unreadable; a tree cannot
// reach back to an ancestor, and its depth is bounded by the JSON reader's.
class Scene : public platform::Object {
public:
    static constexpr std::size_t maximumVertices = 100'000;
    static constexpr std::size_t maximumTriangles = 100'000;

    explicit Scene(std::shared_ptr<SceneNode> root = std::make_shared<SceneNode>())
        : root_(std::move(root)) {}

    const std::shared_ptr<SceneNode>& rootNode() const { return root_; }

    static Result<std::shared_ptr<Scene>> load(const std::filesystem::path& file);

private:
    std::shared_ptr<SceneNode> root_;
};

} // namespace platform::kits
