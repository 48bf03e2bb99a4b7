#include "platform/kits/Scene.h"

#include "platform/core/Bundle.h"
#include "platform/kits/SceneView.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::kits::LookAtConstraint;
using platform::kits::Scene;
using platform::kits::SceneNode;
using platform::kits::SceneView;

class SceneTest : public testsupport::FreshHomeTest {
protected:
    std::filesystem::path write(const std::string& text) {
        const auto file = home() / ("scene" + std::to_string(++written_) + ".scn");
        std::ofstream(file) << text;
        return file;
    }

    static std::shared_ptr<Scene> bundled(std::string_view name) {
        auto scene = Scene::load(*platform::Bundle::main().pathForResource(name));
        EXPECT_TRUE(scene.ok()) << (scene.ok() ? "" : scene.error().message());
        return scene.ok() ? *scene : nullptr;
    }

    // The cube seen through the base scene's camera, orthographic and aimed at the cube.
    std::shared_ptr<SceneView> cubeView() {
        auto base = bundled("Sample.scn");
        auto model = bundled("Cube.scn")->rootNode()->clone();
        base->rootNode()->addChildNode(model);
        const auto camera = base->rootNode()->childNodes().front();
        camera->camera->usesOrthographicProjection = true;
        camera->camera->automaticallyAdjustsZRange = true;
        camera->constraints = {LookAtConstraint{model}};
        auto view = std::make_shared<SceneView>(platform::graphics::Rect{{0, 0}, {200, 200}});
        view->setBackgroundColor(platform::graphics::colors::white);
        view->setScene(base);
        view->setAllowsCameraControl(true);
        return view;
    }

    static platform::graphics::Image picture(const SceneView& view) {
        return *platform::ui::Renderer::render(view, 1);
    }

private:
    int written_ = 0;
};

TEST_F(SceneTest, BundledScenesLoadAsTreesWithTheCameraFirst) {
    const auto base = bundled("Sample.scn");
    ASSERT_FALSE(base->rootNode()->childNodes().empty());
    EXPECT_TRUE(base->rootNode()->childNodes().front()->camera.has_value());
    for (const char* model : {"Cube.scn", "Pyramid.scn"}) {
        SCOPED_TRACE(model);
        const auto scene = bundled(model);
        ASSERT_EQ(scene->rootNode()->childNodes().size(), 1u);
        const auto& geometry = scene->rootNode()->childNodes().front()->geometry;
        ASSERT_NE(geometry, nullptr);
        EXPECT_GE(geometry->triangles.size(), 6u);
    }
}

TEST_F(SceneTest, FilesThatAreNoGoodSceneAreRefusedWithAReason) {
    const std::string manyTriangles = [] {
        std::string list = "[";
        for (std::size_t index = 0; index <= Scene::maximumTriangles; ++index) {
            list += index == 0 ? "[0,1,2]" : ",[0,1,2]";
        }
        return list + "]";
    }();
    const auto mesh = [](const std::string& triangles) {
        return R"({"root":{"mesh":{"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":)" + triangles + "}}}";
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"not json", "The file is no scene: it has no root node."},
        {R"({"nodes":[]})", "The file is no scene: it has no root node."},
        {mesh("[[0,1,3]]"), "A triangle's corner names no vertex."},
        {mesh("[[0,-1,2]]"), "A triangle's corner names no vertex."},
        {mesh("[[0,1.5,2]]"), "A triangle's corner names no vertex."},
        {mesh("[[0,1]]"), "A triangle does not have three corners."},
        {mesh(manyTriangles), "The scene has more vertices or triangles than can be shown."},
        {R"({"root":{"position":[1,2]}})",
         "A node's position, rotation or scale is not three finite numbers."},
        {R"({"root":{"children":[{"rotation":"sideways"}]}})",
         "A node's position, rotation or scale is not three finite numbers."},
        {R"({"root":{"camera":{"zNear":-1}}})", "A camera's zNear is not a positive number."},
        {R"({"root":{"children":{}}})", "A node's children are not a list."},
        {R"({"root":{"mesh":{"vertices":[[0,0,0]],"triangles":[[0,0,0]],"colors":["red"]}}})",
         "A triangle's colour is not a #RRGGBB text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const auto scene = Scene::load(write(c.text));
        ASSERT_FALSE(scene.ok());
        EXPECT_EQ(scene.error().message(), c.error);
    }
    EXPECT_EQ(Scene::load(home() / "missing.scn").error().message(), "The scene file cannot be read.");
}

TEST_F(SceneTest, AClonedTreeSharesItsGeometryAndANodeCannotHoldItsAncestor) {
    const auto scene = bundled("Cube.scn");
    const auto copy = scene->rootNode()->clone();
    ASSERT_EQ(copy->childNodes().size(), 1u);
    EXPECT_NE(copy->childNodes().front(), scene->rootNode()->childNodes().front());
    EXPECT_EQ(copy->childNodes().front()->geometry, scene->rootNode()->childNodes().front()->geometry);
    EXPECT_EQ(copy->parentNode(), nullptr);

    const auto child = copy->childNodes().front();
    child->addChildNode(copy);
    child->addChildNode(child);
    EXPECT_TRUE(child->childNodes().empty());
    EXPECT_EQ(copy->parentNode(), nullptr);
}

TEST_F(SceneTest, TheModelIsDrawnInTheMiddleAndTurnsAndZoomsUnderTheUsersHands) {
    const auto view = cubeView();
    const auto before = picture(*view);
    EXPECT_NE(before.pixelColor(100, 100), platform::graphics::colors::white);
    EXPECT_EQ(before.pixelColor(3, 3), platform::graphics::colors::white);
    EXPECT_EQ(before.pixelColor(196, 196), platform::graphics::colors::white);

    platform::ui::TouchInjector(view).pan({{100, 100}, {140, 100}, {180, 110}}, 0.3);
    const auto orbited = picture(*view);
    EXPECT_NE(orbited.premultipliedPixels(), before.premultipliedPixels());
    EXPECT_NE(view->pointOfView()->position,
              bundled("Sample.scn")->rootNode()->childNodes().front()->position);

    // Zoomed in far enough, the cube covers the corners too.
    platform::ui::TouchInjector(view).pinch(*view, 4);
    const auto zoomed = picture(*view);
    EXPECT_NE(zoomed.pixelColor(3, 3), platform::graphics::colors::white);
    view->setAllowsCameraControl(false);
    view->zoomCamera(0.01);
    EXPECT_EQ(picture(*view).premultipliedPixels(), zoomed.premultipliedPixels());
}

TEST_F(SceneTest, ADepthRangeThatIsNotAdjustedCutsWhatLiesOutsideIt) {
    const auto view = cubeView();
    auto& lens = *view->pointOfView()->camera;
    lens.automaticallyAdjustsZRange = false;
    lens.zFar = 2;
    EXPECT_EQ(picture(*view).pixelColor(100, 100), platform::graphics::colors::white);
}

} // namespace
