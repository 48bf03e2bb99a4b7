#pragma once

namespace platform::kits {

struct Location;

// Within the ranges of latitude (-90 to 90) and longitude (-180 to 180), both numbers.
bool isValidCoordinate(const Location& location);

// The distance in metres along the WGS84 ellipsoid between two points given in degrees; NaN
// when either point lies outside the ranges of latitude and longitude or is not a number.
double geodesicDistance(const Location& from, const Location& to);

} // namespace platform::kits
