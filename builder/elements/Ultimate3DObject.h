#pragma once

#include "platform/kits/SceneView.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::kits {
class Scene;
class SceneNode;
} // namespace platform::kits

namespace harrowmere {

// The 3D scene element: a copy of the bundle scene of the element's "fileName" (extension
// included) shown through the camera of the application's base scene "Sample.scn", made
// orthographic and aimed at the copy; the user turns and zooms the camera. A name that names
// no scene shows an alert and leaves the element empty. Made with make().
class Ultimate3DObject : public platform::kits::SceneView {
public:
    static constexpr const char* baseSceneName = "Sample.scn";
    static constexpr const char* missingSceneAlertTitle = "Couldn't find .scn file with that name";

    static std::shared_ptr<Ultimate3DObject> make(std::string sceneName,
                                                  const platform::graphics::Rect& frame);

    std::shared_ptr<platform::kits::SceneNode> newNode;
    std::shared_ptr<platform::kits::Scene> aScene;
    std::string sceneName;

    // The bundle's scene file of exactly that name, or nothing after a console line.
    std::shared_ptr<platform::kits::Scene> sceneForName(std::string_view name) const;
    void setUpScene();

    // Use make().
    explicit Ultimate3DObject(const platform::graphics::Rect& frame) : SceneView(frame) {}
};

} // namespace harrowmere
