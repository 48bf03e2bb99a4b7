#include "platform/kits/MapView.h"

#include "platform/core/RunLoop.h"
#include "platform/kits/MapMarker.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/WindowPicture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace platform::kits {
namespace {

using graphics::Point;

class RecordingMapDelegate final : public MapViewDelegate {
public:
    bool handlesTaps = true;
    std::vector<CameraPosition> changes;
    int idles = 0;
    std::vector<std::string> tapped;
    bool didTapMarker(MapView&, MapMarker& marker) override {
        tapped.push_back(marker.title.value_or(""));
        return handlesTaps;
    }
    void didChangeCameraPosition(MapView&, const CameraPosition& camera) override {
        changes.push_back(camera);
    }
    void idleAtCameraPosition(MapView&, const CameraPosition&) override { ++idles; }
};

class MapViewTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        window = std::make_shared<ui::Window>(graphics::Rect{0, 0, 300, 300});
        window->makeKeyAndVisible();
        window->addSubview(map);
        map->setDelegate(delegate);
        map->layoutIfNeeded();
    }
    std::shared_ptr<MapMarker> addMarker(std::string title, Coordinate position) {
        auto marker = std::make_shared<MapMarker>();
        marker->title = std::move(title);
        marker->position = position;
        marker->setMap(map);
        return marker;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MapView> map = std::make_shared<MapView>(graphics::Rect{0, 0, 300, 300});
    std::shared_ptr<RecordingMapDelegate> delegate = std::make_shared<RecordingMapDelegate>();
};

TEST(MapProjectionTest, WebMercatorPointsAndBack) {
    const MapProjection projection({{0, 0}, 1, 0, 0}, {512, 512});
    struct Case {
        Coordinate coordinate;
        Point point;
    };
    // At zoom 1 the world is 512 points square around the centre.
    for (const auto& [coordinate, point] :
         {Case{{0, 0}, {256, 256}}, Case{{0, 180}, {512, 256}}, Case{{0, -90}, {128, 256}},
          Case{{MapProjection::maximumLatitude, 0}, {256, 0}}}) {
        const auto projected = projection.pointForCoordinate(coordinate);
        EXPECT_NEAR(projected.x, point.x, 1e-6);
        EXPECT_NEAR(projected.y, point.y, 1e-4);
        const auto back = projection.coordinateForPoint(projected);
        EXPECT_NEAR(back.latitude, coordinate.latitude, 1e-6);
        EXPECT_NEAR(std::remainder(back.longitude - coordinate.longitude, 360.0), 0, 1e-6);
    }
    // Turned by 90°, east is drawn downwards.
    const MapProjection turned({{0, 0}, 1, 90, 0}, {512, 512});
    const auto east = turned.pointForCoordinate({0, 90});
    EXPECT_NEAR(east.x, 256, 1e-6);
    EXPECT_NEAR(east.y, 128, 1e-6);
}

TEST_F(MapViewTest, AnAnimatedMoveReportsEveryStepThenComesToRest) {
    map->animateToCameraPosition({{10, 20}, 12, 0, 0});
    EXPECT_TRUE(delegate->changes.empty());
    clock().advance(MapView::animationDuration / 2);
    ASSERT_FALSE(delegate->changes.empty());
    EXPECT_GT(delegate->changes.back().target.latitude, 0);
    EXPECT_LT(delegate->changes.back().target.latitude, 10);
    EXPECT_EQ(delegate->idles, 0);
    clock().advance(MapView::animationDuration);
    EXPECT_EQ(map->camera(), (CameraPosition{{10, 20}, 12, 0, 0}));
    EXPECT_EQ(delegate->changes.back(), map->camera());
    EXPECT_EQ(delegate->idles, 1);
    EXPECT_FALSE(map->isAnimating());
}

TEST_F(MapViewTest, MarkersComeAndGoWithTheirMapAndTapsReachTheDelegate) {
    map->setCamera({{0, 0}, 4, 0, 0});
    const auto first = addMarker("first", {0, 0});
    const auto second = addMarker("second", {0, 0});
    const auto far = addMarker("far", {10, 10});
    EXPECT_EQ(map->markers().size(), 3U);
    far->setMap(nullptr);
    EXPECT_EQ(map->markers().size(), 2U);

    ui::TouchInjector(window).tap(Point{150, 140});
    clock().advance(1);
    EXPECT_EQ(delegate->tapped, std::vector<std::string>{"second"}) << "the topmost marker takes the tap";
    ui::TouchInjector(window).tap(Point{20, 20});
    clock().advance(1);
    EXPECT_EQ(delegate->tapped.size(), 1U) << "a tap beside every marker is no marker tap";
}

TEST_F(MapViewTest, ADragMovesTheCameraAndEndsAtRest) {
    map->setCamera({{0, 0}, 2, 0, 0});
    delegate->idles = 0;
    ui::TouchInjector(window).pan({{150, 150}, {200, 150}, {250, 150}}, 0.2);
    EXPECT_LT(map->camera().target.longitude, 0) << "dragging to the right shows what lies west";
    EXPECT_EQ(delegate->idles, 1);
}

TEST_F(MapViewTest, TheMapDrawsItsGroundAndMarkersAtTheirPoints) {
    map->setCamera({{0, 0}, 3, 0, 0});
    const auto marker = addMarker("icon", {0, 20});
    // Opaque blue, as cairo keeps its pixels (alpha, red, green, blue).
    marker->icon =
        graphics::Image::fromPremultipliedPixels(10, 10, std::vector<std::uint32_t>(100, 0xFF0000FF));
    const auto tip = map->projection().pointForCoordinate(marker->position);
    const auto picture = testsupport::pictureOf(*window, "map-marker.png");
    EXPECT_EQ(picture.pixelColor(static_cast<int>(tip.x), static_cast<int>(tip.y) - 5),
              graphics::colors::blue);
    EXPECT_NE(picture.pixelColor(static_cast<int>(tip.x) + 8, static_cast<int>(tip.y) - 5),
              graphics::colors::blue);
    const auto ground = picture.pixelColor(20, 200);
    map->setMapType(MapType::satellite);
    EXPECT_NE(testsupport::pictureOf(*window, "map-satellite.png").pixelColor(20, 200), ground);
}

TEST_F(MapViewTest, APinchZoomsAboutTheFingersWithinTheZoomRange) {
    map->setCamera({{10, 20}, 3, 0, 0});
    const Point fingers{100, 150};
    const auto under = map->projection().coordinateForPoint(fingers);
    delegate->changes.clear();
    delegate->idles = 0;
    ui::TouchInjector(window).pinch(fingers, 2);
    EXPECT_NEAR(map->camera().zoom, 4, 0.05);
    const auto stays = map->projection().pointForCoordinate(under);
    EXPECT_NEAR(stays.x, fingers.x, 0.5);
    EXPECT_NEAR(stays.y, fingers.y, 0.5);
    EXPECT_FALSE(delegate->changes.empty());
    EXPECT_EQ(delegate->idles, 1);

    ui::TouchInjector(window).pinch(fingers, 0.01);
    EXPECT_GE(map->camera().zoom, MapView::minimumZoom);
    for (int pinch = 0; pinch < 10; ++pinch) {
        ui::TouchInjector(window).pinch(fingers, 20);
    }
    EXPECT_EQ(map->camera().zoom, MapView::maximumZoom);
}

TEST_F(MapViewTest, ADoubleTapZoomsInOnThePointTapped) {
    map->setCamera({{0, 0}, 5, 0, 0});
    const Point tapped{200, 100};
    const auto under = map->projection().coordinateForPoint(tapped);
    ui::TouchInjector(window).tap(tapped);
    ui::TouchInjector(window).tap(tapped);
    clock().advance(MapView::animationDuration + 0.1);
    EXPECT_FLOAT_EQ(map->camera().zoom, 6);
    const auto stays = map->projection().pointForCoordinate(under);
    EXPECT_NEAR(stays.x, tapped.x, 0.5);
    EXPECT_NEAR(stays.y, tapped.y, 0.5);
}

TEST_F(MapViewTest, TheMyLocationButtonMovesToTheDeviceWhichIsDrawnWithItsAccuracy) {
    auto& services = LocationServices::shared();
    services.reset();
    services.setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    map->setCamera({{0, 0}, 14, 0, 0});
    map->setMyLocationButtonEnabled(true);
    map->setMyLocationEnabled(true);
    map->layoutIfNeeded();
    ui::TouchInjector(window).tap(*map->myLocationButton());
    clock().advance(1);
    EXPECT_EQ(map->camera().target, (Coordinate{0, 0})) << "no position yet: the camera stays";
    EXPECT_FALSE(map->myLocation().has_value());

    services.setFix(Location{51.5, -0.12, 0, 300});
    clock().advance(0.1);
    ASSERT_TRUE(map->myLocation().has_value());
    ui::TouchInjector(window).tap(*map->myLocationButton());
    clock().advance(MapView::animationDuration + 0.1);
    EXPECT_NEAR(map->camera().target.latitude, 51.5, 1e-9);
    EXPECT_NEAR(map->camera().target.longitude, -0.12, 1e-9);
    EXPECT_FLOAT_EQ(map->camera().zoom, 14);

    // The dot at the centre, and around it the accuracy circle: 300 m is some 50 points at
    // zoom 14 that far north.
    const auto picture = testsupport::pictureOf(*window, "map-my-location.png");
    const auto dot = picture.pixelColor(150, 150);
    EXPECT_GT(dot.blue, dot.red + 0.4);
    const auto circle = picture.pixelColor(150, 150 - 25);
    const auto outside = picture.pixelColor(150, 150 - 70);
    EXPECT_GT(circle.blue - circle.red, outside.blue - outside.red + 0.05);
    services.reset();
}

} // namespace
} // namespace platform::kits
