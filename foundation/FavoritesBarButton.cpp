#include "foundation/FavoritesBarButton.h"

#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"

#include <algorithm>

namespace harrowmere {

bool favoritesEnabled() {
    if (!AdSettings::shared().favoriteOn) {
        return false;
    }
    const auto& screens = VelkApplication::shared()->screens;
    return std::ranges::any_of(
        screens, [](const auto& screen) { return screen->itemType == favoritesListScreenType; });
}

} // namespace harrowmere
