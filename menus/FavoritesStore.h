#pragma once

#include "runtime/StoredKeys.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

class VelkFavoritesBarButtonItem;

// A screen's identity in the favourites: its "itemNickname" and "itemId".
using ScreenInfo = std::map<std::string, std::string, std::less<>>;
using FavoriteScreens = std::vector<ScreenInfo>;

inline constexpr std::string_view favoritesScreensKey = storedKeys::favoritesScreens;
inline constexpr const char* favoriteScreensDidChangeNotification = "favoriteScreensDidChange";

// The stored favourites in the order they were added; empty when the store holds anything but
// an array of text-to-text dictionaries.
FavoriteScreens loadFavoriteScreens();
void storeFavoriteScreens(const FavoriteScreens& favorites);
// Changes the favourites as stored at this moment, with no other run's change in between, so
// that favourites added in two windows at once are both kept.
void changeFavoriteScreens(const std::function<void(FavoriteScreens&)>& change);

// Both "itemId" and "itemNickname" must match; a key missing on both sides matches.
bool isFavorite(const ScreenInfo& screenInfo, const FavoriteScreens& favorites);
std::optional<std::size_t> favoriteIndex(const ScreenInfo& screenInfo, const FavoriteScreens& favorites);

// The selected colour when the button's screen is a favourite, else the unselected one.
void updateFavoriteTint(VelkFavoritesBarButtonItem& button);
// Adds the button's screen or removes its first entry, announces the change, re-tints the
// button and gives its screen an interstitial attempt. A button without a screen identity
// changes nothing.
void toggleFavorite(VelkFavoritesBarButtonItem& button);

} // namespace harrowmere
