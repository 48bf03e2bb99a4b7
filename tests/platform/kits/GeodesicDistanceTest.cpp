/*
 * Checks distances in metres between two positions against known values, and that a position off
 * the globe gives NaN instead of a number.
 */
#include "platform/kits/GeodesicDistance.h"

#include "platform/kits/LocationManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform::kits {
namespace {

TEST(GeodesicDistanceTest, DistancesOnTheEllipsoid) {
    struct Case {
        Location from, to;
        double metres, tolerance;
    };
    // One degree of latitude at the equator and of longitude there, on WGS84; a long line.
    for (const auto& [from, to, metres, tolerance] : {
             // A degree along the equator is some 745 m longer than one along the meridian, so a
             // sphere of one radius could not meet both values within a centimetre. The repeated
             // point has no tolerance and must give exactly zero.
             Case{{0, 0, 0}, {1, 0, 0}, 110574.389, 0.01},
             Case{{0, 0, 0}, {0, 1, 0}, 111319.491, 0.01},
             Case{{51.5, -0.12, 0}, {51.5, -0.12, 0}, 0, 0},
             Case{{40.6413, -73.7781, 0}, {51.4700, -0.4543, 0}, 5555000, 5000},
         }) {
        EXPECT_NEAR(geodesicDistance(from, to), metres, tolerance);
    }
}

TEST(GeodesicDistanceTest, PointsOutsideTheGlobeHaveNoDistance) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is listed because it fails every comparison and can slip through a range check written
    // the wrong way round. Each point is tried in both argument places.
    for (const Location& outside : {Location{91, 0, 0}, Location{0, 181, 0}, Location{nan, 0, 0}}) {
        EXPECT_TRUE(std::isnan(geodesicDistance({0, 0, 0}, outside)));
        EXPECT_TRUE(std::isnan(geodesicDistance(outside, {0, 0, 0})));
    }
}

} // namespace
} // namespace platform::kits
