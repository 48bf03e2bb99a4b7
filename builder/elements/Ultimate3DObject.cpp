/*
 * Joins two scene files in one view: the base scene lends its camera, and a clone of the named
 * scene's root node is hung under the base scene's root. make() stores the base scene in aScene
 * before it calls setUpScene(), which reads that scene's first node without testing it again. An
 * unusable base scene ends the program, while an unusable named scene only gives a console line
 * and an alert.
 */
#include "builder/elements/Ultimate3DObject.h"

#include "foundation/VelkAlertView.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FatalError.h"
#include "platform/kits/Scene.h"

namespace harrowmere {
namespace {

// The application's own scene: without it, or without its camera, the bundle is damaged.
std::shared_ptr<platform::kits::Scene> loadBaseScene() {
    const auto file = platform::Bundle::main().requireResource(Ultimate3DObject::baseSceneName);
    auto scene = platform::kits::Scene::load(file);
    if (!scene) {
        platform::fatalError(std::string("The bundle's ") + Ultimate3DObject::baseSceneName +
                             " cannot be read: " + scene.error().message());
    }
    const auto& children = (*scene)->rootNode()->childNodes();
    // Only the first child is looked at. setUpScene() takes that same node and dereferences its
    // camera, so this test is its precondition.
    if (children.empty() || !children.front()->camera) {
        platform::fatalError(std::string("The first node of the bundle's ") +
                             Ultimate3DObject::baseSceneName + " has no camera");
    }
    return *scene;
}

} // namespace

std::shared_ptr<Ultimate3DObject> Ultimate3DObject::make(std::string sceneName,
                                                         const platform::graphics::Rect& frame) {
    auto view = std::make_shared<Ultimate3DObject>(frame);
    view->aScene = loadBaseScene();
    view->sceneName = std::move(sceneName);
    view->setUpScene();
    return view;
}

std::shared_ptr<platform::kits::Scene> Ultimate3DObject::sceneForName(std::string_view name) const {
    const auto file = platform::Bundle::main().configuredFile(name);
    if (!file) {
        platform::logError(*this, "scene(forName:)",
                           " Couldn't find file named '" + std::string(name) +
                               "'.  Make sure 'Target Membership' is checked for the file");
        return nullptr;
    }
    auto scene = platform::kits::Scene::load(*file);
    // A file that exists but cannot be loaded gives nullptr just as a missing one does, so the
    // user sees the same alert and only the console tells them apart.
    if (!scene) {
        platform::logError(*this, "scene(forName:)", " " + scene.error().message());
        return nullptr;
    }
    return *scene;
}

void Ultimate3DObject::setUpScene() {
    // Looked up first, so that a failure returns before the camera or aScene has been changed.
    const auto scene = sceneForName(sceneName);
    if (!scene) {
        VelkAlertView::make(missingSceneAlertTitle, std::nullopt)->show();
        return;
    }
    const auto camera = aScene->rootNode()->childNodes().front();
    camera->camera->usesOrthographicProjection = true;
    camera->camera->automaticallyAdjustsZRange = true;
    // The clone can be given a parent in aScene while the loaded scene keeps its own root node.
    newNode = scene->rootNode()->clone();
    aScene->rootNode()->addChildNode(newNode);
    camera->constraints = {platform::kits::LookAtConstraint{newNode}};
    setScene(aScene);
    setPointOfView(camera);
    setAllowsCameraControl(true);
}

} // namespace harrowmere
