#pragma once

#include "places/VelkNearMeHelper.h"
#include "platform/kits/MapMarker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// The places map's reading of places and the markers it makes of them. Keeps no state.
class VelkMapJSONSerialization {
public:
    // A list only when the root is an array of objects; bytes that are not JSON also print a
    // console line.
    static std::optional<PlaceList> getJSONArray(const std::string& data);
    // A JSON number, or text that reads as a number in the current locale; nothing (with a
    // console line) for anything else, a missing value included.
    static std::optional<double> serializeDegreeValue(const platform::Json* value);
    // Titled by "name" ("Placeholder Name" without one), carrying "screenItemID" as its user
    // data, at the place's coordinates; its icon downloads from "markerImageURL". Nothing for a
    // place whose coordinates cannot be read. Main thread.
    static std::shared_ptr<platform::kits::MapMarker> makeMarker(const Place& place);
    static std::vector<std::shared_ptr<platform::kits::MapMarker>> makeMarkers(const PlaceList& places);
};

// The place's coordinates as the map reads them, each on its own; nothing when either is missing.
std::optional<platform::kits::Coordinate> mapCoordinates(const Place& place);

// The marker cache's key of a coordinate: the latitude's number text followed by the longitude's.
std::string coordinateKey(const platform::kits::Coordinate& coordinate);

} // namespace harrowmere
