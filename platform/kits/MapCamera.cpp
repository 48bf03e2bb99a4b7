#include "platform/kits/MapCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::kits {
namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

MapProjection::MapProjection(const CameraPosition& camera, graphics::Size viewSize)
    : camera_(camera), viewSize_(viewSize), scale_(worldSide * std::exp2(static_cast<double>(camera.zoom))) {}

graphics::Point MapProjection::worldPosition(const Coordinate& coordinate) {
    const double latitude = radians(std::clamp(coordinate.latitude, -maximumLatitude, maximumLatitude));
    const double x = (coordinate.longitude + 180) / 360;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2;
    return {x, y};
}

graphics::Point MapProjection::pointForCoordinate(const Coordinate& coordinate) const {
    return pointForWorldPosition(worldPosition(coordinate));
}

graphics::Point MapProjection::pointForWorldPosition(graphics::Point world) const {
    const auto centre = worldPosition(camera_.target);
    const double dx = (world.x - centre.x) * scale_;
    const double dy = (world.y - centre.y) * scale_;
    // The bearing turns the ground under a fixed screen: north points against it.
    const double turn = -radians(camera_.bearing);
    return {viewSize_.width / 2 + dx * std::cos(turn) - dy * std::sin(turn),
            viewSize_.height / 2 + dx * std::sin(turn) + dy * std::cos(turn)};
}

Coordinate MapProjection::coordinateForPoint(graphics::Point point) const {
    const double px = point.x - viewSize_.width / 2;
    const double py = point.y - viewSize_.height / 2;
    const double turn = radians(camera_.bearing);
    const double dx = px * std::cos(turn) - py * std::sin(turn);
    const double dy = px * std::sin(turn) + py * std::cos(turn);
    const auto centre = worldPosition(camera_.target);
    const double x = centre.x + dx / scale_;
    const double y = centre.y + dy / scale_;
    const double longitude = std::remainder(x * 360 - 180, 360.0);
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

} // namespace platform::kits
