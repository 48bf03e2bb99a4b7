/*
 * Builds the round map-type button and the action sheet for choosing a map type. The table in
 * mapTypeActions is the one source of names and types, so a new entry there becomes a new row of
 * the sheet. Styling and placing the button are separate steps, because its size is copied from a
 * view inside the map and needs the map's layout. A chosen action sets the type on the map itself,
 * with no callback to the screen.
 */
#include "places/MapTypeChooser.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/UI.h"
#include "foundation/ViewExtensions.h"
#include "platform/kits/MapView.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/Button.h"

namespace harrowmere {

namespace kits = platform::kits;
namespace ui = platform::ui;

std::vector<ActionProperty> mapTypeActions() {
    return {{"None", kits::MapType::none},
            {"Hybrid", kits::MapType::hybrid},
            {"Terrain", kits::MapType::terrain},
            {"Normal", kits::MapType::normal},
            {"Satellite", kits::MapType::satellite}};
}

void styleMapTypeButton(ui::Button& button) {
    if (const auto icon = assetImage("mapIcon")) {
        button.setImage(colored(*icon, platform::graphics::colors::lightGray), ui::controlState::Normal);
    }
    UI::addShadow(button);
    button.setBackgroundColor(platform::graphics::colors::white);
    button.setImageEdgeInsets({13, 13, 13, 13});
}

void placeMapTypeButton(ui::Button& button, kits::MapView& map) {
    // Layout runs first so that the map's height and the size of its inner button are current when
    // they are read below.
    map.layoutIfNeeded();
    // With a map 600 high, a bottom padding of 50 and a matched view 56 high, the button's top is
    // 550 - 56 - 5 = 489.
    const double mapHeight = map.frame().size.height - map.padding().bottom;
    performWithAction(
        [&button, mapHeight](ui::View& match) {
            const auto size = match.frame().size;
            button.setFrame({5, mapHeight - size.height - 5, size.width, size.height});
        },
        map, "MapRoundButtonInk");
    // Half the width makes a circle when the frame is square. The frame changes only inside the
    // action above, so if that does not run, the radius follows the button's earlier frame.
    button.layer().setCornerRadius(button.frame().size.width / 2);
}

std::shared_ptr<ui::AlertController> makeMapTypeSheet(const std::shared_ptr<kits::MapView>& map,
                                                      const ui::Button& button) {
    auto sheet = std::make_shared<ui::AlertController>("Update Terrain", "Please select a terrain type",
                                                       ui::AlertControllerStyle::ActionSheet);
    for (const auto& [name, type] : mapTypeActions()) {
        const auto style =
            type == map->mapType() ? ui::AlertActionStyle::Destructive : ui::AlertActionStyle::Default;
        // The action holds the map weakly, so it does not keep the map alive, and a choice does
        // nothing once the map is gone.
        sheet->addAction(std::make_shared<ui::AlertAction>(
            name, style, [weak = std::weak_ptr<kits::MapView>(map), chosen = type](auto&) {
                if (const auto shown = weak.lock()) {
                    shown->setMapType(chosen);
                }
            }));
    }
    sheet->popoverPresentationController().sourceView = map;
    sheet->popoverPresentationController().sourceRect = button.frame();
    sheet->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Cancel));
    return sheet;
}

} // namespace harrowmere
