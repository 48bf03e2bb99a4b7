// Scene files as a 3D element downloads them: read, and a scene that reads is shown through
// its camera and drawn.

#include "fuzz/FuzzProcess.h"
#include "platform/kits/Scene.h"
#include "platform/kits/SceneView.h"
#include "platform/ui/rendering/Renderer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::inputFile("input.scn", data, size);
    auto scene = platform::kits::Scene::load(file);
    if (!scene) {
        return 0;
    }
    const auto view = std::make_shared<platform::kits::SceneView>(platform::graphics::Rect{0, 0, 160, 120});
    view->setScene(std::move(scene).value());
    view->setAllowsCameraControl(true);
    view->orbitCamera(30, -20);
    view->zoomCamera(1.5);
    auto frame = platform::ui::Renderer::render(*view, 1);
    (void)frame;
    return 0;
}
