#pragma once

#include "platform/kits/MapCamera.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::kits {
class MapView;
}
namespace platform::ui {
class AlertController;
class Button;
} // namespace platform::ui

namespace harrowmere {

// A map type of the map-type sheet and its name there.
struct ActionProperty {
    std::string name;
    platform::kits::MapType type;
};

// The map types the sheet offers, in its order.
std::vector<ActionProperty> mapTypeActions();

// The round map-type button of the maps: the tinted map icon on white with a shadow.
void styleMapTypeButton(platform::ui::Button& button);

// Gives the button the size of the map's own round buttons and puts it 5 points from the
// bottom-left corner of the map inside its padding, then makes it round.
void placeMapTypeButton(platform::ui::Button& button, platform::kits::MapView& map);

// "Update Terrain": one action per map type, the current one destructive, and "Cancel";
// choosing sets the map's type. On a tablet it points at the button.
std::shared_ptr<platform::ui::AlertController>
makeMapTypeSheet(const std::shared_ptr<platform::kits::MapView>& map, const platform::ui::Button& button);

} // namespace harrowmere
