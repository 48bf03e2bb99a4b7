#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Image.h"
#include "platform/kits/MapCamera.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace platform::kits {

class MapView;

// A point of interest on a map: drawn at its position with its icon (the kit's pin when it
// has none), the icon's bottom centre on the point. It is on the map that was set last.
// Main thread only. Made with std::make_shared.
class MapMarker : public Object, public std::enable_shared_from_this<MapMarker> {
public:
    std::optional<std::string> title;
    Coordinate position;
    std::optional<graphics::Image> icon;
    // Whatever the marker's owner wants back when it is tapped.
    std::any userData;

    std::shared_ptr<MapView> map() const { return map_.lock(); }
    // Takes the marker off its map, then puts it on the new one (none: off every map).
    void setMap(const std::shared_ptr<MapView>& map);

    // The area it covers around its point.
    graphics::Size drawnSize() const;

private:
    std::weak_ptr<MapView> map_;
};

} // namespace platform::kits
