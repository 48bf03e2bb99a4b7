#include "platform/kits/MapMarker.h"

#include "platform/kits/MapView.h"

namespace platform::kits {
namespace {

// The kit's pin, in points.
constexpr graphics::Size pinSize{22, 34};

} // namespace

void MapMarker::setMap(const std::shared_ptr<MapView>& map) {
    if (const auto current = map_.lock()) {
        current->removeMarker(*this);
    }
    map_ = map;
    if (map != nullptr) {
        map->addMarker(shared_from_this());
    }
}

graphics::Size MapMarker::drawnSize() const {
    return icon ? icon->size() : pinSize;
}

} // namespace platform::kits
