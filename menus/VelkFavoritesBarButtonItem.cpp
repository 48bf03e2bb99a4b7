/*
 * Connects a tap on the button to the namespace's favourites functions and keeps the screen's
 * nickname and id, filled by the second constructor or by setScreen, for comparison with the
 * stored list.
 */
#include "menus/VelkFavoritesBarButtonItem.h"

namespace harrowmere {

VelkFavoritesBarButtonItem::VelkFavoritesBarButtonItem()
    : BarButtonItem(platform::ui::SystemItem::Add, [](BarButtonItem& sender) {
          FavoritesHelper::favoritesTapped(static_cast<VelkFavoritesBarButtonItem&>(sender));
      }) {}

VelkFavoritesBarButtonItem::VelkFavoritesBarButtonItem(
    const VelkScreen& screenData, const std::shared_ptr<VelkViewController>& viewController)
    : VelkFavoritesBarButtonItem() {
    screenInfo = ScreenInfo{{"itemNickname", screenData.itemNickname}, {"itemId", screenData.itemId}};
    viewCon = viewController;
}

void VelkFavoritesBarButtonItem::setScreen(const std::shared_ptr<VelkViewController>& screen) {
    screenInfo = ScreenInfo{{"itemNickname", screen->screenData()->itemNickname},
                            {"itemId", screen->screenData()->itemId}};
    viewCon = screen;
}

void VelkFavoritesBarButtonItem::updateFavoriteTint() {
    // The qualified name reaches the namespace function; the bare name would find this member,
    // which takes no argument.
    harrowmere::updateFavoriteTint(*this);
}

bool VelkFavoritesBarButtonItem::isFavorite() const {
    // Loads the stored list on every call; without a screenInfo the answer is false.
    return screenInfo && harrowmere::isFavorite(*screenInfo, loadFavoriteScreens());
}

void VelkFavoritesBarButtonItem::toggleFavorite() {
    harrowmere::toggleFavorite(*this);
}

void FavoritesHelper::favoritesTapped(VelkFavoritesBarButtonItem& sender) {
    toggleFavorite(sender);
}

} // namespace harrowmere
