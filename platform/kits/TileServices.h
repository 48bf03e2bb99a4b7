#pragma once

#include "platform/core/Result.h"
#include "platform/core/Settings.h"
#include "platform/kits/MapCamera.h"
#include "platform/kits/TileTemplate.h"

#include <optional>
#include <string>

namespace platform::kits {

// Which tile service draws each type of map, and the credit the tiles' licence asks for. The
// public services' usage policies forbid a distributed program from using them by default, so
// every service is none until a setting names one; a type without its own draws the normal
// tiles.
struct TileServices {
    static constexpr Setting normalSetting{"maps.tile-service", ""};
    static constexpr Setting terrainSetting{"maps.terrain-tile-service", ""};
    static constexpr Setting satelliteSetting{"maps.satellite-tile-service", ""};
    static constexpr Setting hybridSetting{"maps.hybrid-tile-service", ""};
    static constexpr Setting attributionSetting{"maps.attribution", ""};

    // Nothing when no service is named for the type; an Error when the named one is no
    // template.
    static std::optional<Result<TileTemplate>> templateFor(MapType type);
    static std::string attribution();
};

} // namespace platform::kits
