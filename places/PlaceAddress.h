#pragma once

#include "platform/core/Settings.h"
#include "platform/core/Url.h"
#include "platform/kits/MapCamera.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The public web maps service whose root page takes a start and a destination as "saddr"
// and "daddr".
inline constexpr platform::Setting directionsServiceSetting{"directions.service", "https://maps.google.com"};

// An address that a configuration gives as text: escapes that are already there ("%20")
// stay as they are, every other character outside the URL-query set is escaped. Nothing when
// the text is not UTF-8 or gives no address.
std::optional<platform::Url> configuredAddress(std::string_view text);

// Whether a places file may be read from there: http(s), or a file inside the bundle. Any
// other address is refused with a console line that names the reader.
bool isReadablePlacesAddress(const platform::Url& address, std::string_view reader);

// The maps service's directions from one point to another:
// <service>/?saddr=LAT,LON&daddr=LAT,LON, each number as the platform writes a double.
std::string directionsAddress(const platform::kits::Coordinate& from, const platform::kits::Coordinate& to);

} // namespace harrowmere
