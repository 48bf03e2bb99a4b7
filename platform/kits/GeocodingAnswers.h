#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Result.h"
#include "platform/kits/Geocoder.h"

#include <vector>

namespace platform::kits {

// The placemarks of a Nominatim-style answer ("format=jsonv2&addressdetails=1"): an array of
// places for a search, one place for a reverse lookup, {"error": …} when nothing is there. The
// locality is the address's city, else its town, village or hamlet; the administrative area its
// state, by the code of its "ISO3166-2-lvl4" when it has one ("ME" for Maine, as the platform
// reports a state); the country its country and country code; the position "lat" and "lon", as numbers or
// as texts. A place without a finite position within the world's ranges is left out; an answer
// of another shape is an Error.
Result<std::vector<Placemark>> placemarksFromAnswer(const Json& answer);

} // namespace platform::kits
