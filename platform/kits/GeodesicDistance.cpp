#include "platform/kits/GeodesicDistance.h"

#include "platform/kits/LocationManager.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <limits>

namespace platform::kits {

bool isValidCoordinate(const Location& location) {
    return std::isfinite(location.latitude) && std::isfinite(location.longitude) &&
           std::abs(location.latitude) <= 90 && std::abs(location.longitude) <= 180;
}

double geodesicDistance(const Location& from, const Location& to) {
    if (!isValidCoordinate(from) || !isValidCoordinate(to)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                             metres);
    return metres;
}

} // namespace platform::kits
