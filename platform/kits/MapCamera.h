#pragma once

#include "platform/graphics/Geometry.h"

namespace platform::kits {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Coordinate&) const = default;
};

// Where a map looks: the point at its centre, the zoom (0 shows the whole world in one
// 256-point square, each step doubles the scale), the bearing in degrees clockwise from north
// and the viewing angle in degrees from straight down.
struct CameraPosition {
    Coordinate target;
    float zoom = 0;
    double bearing = 0;
    double viewingAngle = 0;

    bool operator==(const CameraPosition&) const = default;
};

// How the map's ground is drawn; none draws no ground at all.
enum class MapType { none, normal, satellite, terrain, hybrid };

// The Web Mercator projection of a camera onto a view of some size: coordinates to points of
// the view and back. Latitudes beyond the projection's edge (about 85.05°) are drawn at it.
class MapProjection {
public:
    static constexpr double worldSide = 256;
    static constexpr double maximumLatitude = 85.05112878;

    MapProjection(const CameraPosition& camera, graphics::Size viewSize);

    graphics::Point pointForCoordinate(const Coordinate& coordinate) const;
    graphics::Point pointForWorldPosition(graphics::Point world) const;
    Coordinate coordinateForPoint(graphics::Point point) const;
    // Points per world unit at the camera's zoom.
    double scale() const { return scale_; }

    // The world position, 0 to 1 across and down, of a coordinate.
    static graphics::Point worldPosition(const Coordinate& coordinate);

private:
    CameraPosition camera_;
    graphics::Size viewSize_;
    double scale_;
};

} // namespace platform::kits
