#include "menus/FavoritesStore.h"

#include "menus/VelkFavoritesBarButtonItem.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "runtime/AdSettings.h"

namespace harrowmere {

namespace {

std::optional<ScreenInfo> screenInfoFrom(const platform::PropertyList& entry) {
    const auto* dictionary = entry.as<platform::PropertyList::Dictionary>();
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    ScreenInfo info;
    for (const auto& [key, value] : *dictionary) {
        const auto* text = value.as<std::string>();
        if (text == nullptr) {
            return std::nullopt;
        }
        info.emplace(key, *text);
    }
    return info;
}

bool sameValue(const ScreenInfo& left, const ScreenInfo& right, std::string_view key) {
    const auto a = left.find(key);
    const auto b = right.find(key);
    if (a == left.end() || b == right.end()) {
        return (a == left.end()) == (b == right.end());
    }
    return a->second == b->second;
}

FavoriteScreens favoritesFrom(const std::optional<platform::PropertyList>& stored) {
    const auto* entries = stored ? stored->as<platform::PropertyList::Array>() : nullptr;
    if (entries == nullptr) {
        return {};
    }
    FavoriteScreens favorites;
    for (const auto& entry : *entries) {
        auto info = screenInfoFrom(entry);
        if (!info) {
            return {};
        }
        favorites.push_back(std::move(*info));
    }
    return favorites;
}

platform::PropertyList storedFavorites(const FavoriteScreens& favorites) {
    platform::PropertyList::Array array;
    for (const auto& info : favorites) {
        platform::PropertyList::Dictionary dictionary;
        for (const auto& [key, value] : info) {
            dictionary.emplace(key, value);
        }
        array.emplace_back(std::move(dictionary));
    }
    return array;
}

} // namespace

FavoriteScreens loadFavoriteScreens() {
    return favoritesFrom(platform::UserDefaults::standard().object(favoritesScreensKey));
}

void storeFavoriteScreens(const FavoriteScreens& favorites) {
    platform::UserDefaults::standard().set(favoritesScreensKey, storedFavorites(favorites));
}

void changeFavoriteScreens(const std::function<void(FavoriteScreens&)>& change) {
    platform::UserDefaults::standard().update(favoritesScreensKey,
                                              [&change](std::optional<platform::PropertyList> stored) {
                                                  FavoriteScreens favorites = favoritesFrom(stored);
                                                  change(favorites);
                                                  return std::optional(storedFavorites(favorites));
                                              });
}

std::optional<std::size_t> favoriteIndex(const ScreenInfo& screenInfo, const FavoriteScreens& favorites) {
    for (std::size_t index = 0; index < favorites.size(); ++index) {
        if (sameValue(favorites[index], screenInfo, "itemId") &&
            sameValue(favorites[index], screenInfo, "itemNickname")) {
            return index;
        }
    }
    return std::nullopt;
}

bool isFavorite(const ScreenInfo& screenInfo, const FavoriteScreens& favorites) {
    return favoriteIndex(screenInfo, favorites).has_value();
}

void updateFavoriteTint(VelkFavoritesBarButtonItem& button) {
    const auto& settings = AdSettings::shared();
    const bool favorite = button.screenInfo && isFavorite(*button.screenInfo, loadFavoriteScreens());
    button.setTintColor(favorite ? settings.selectedButtonColor : settings.UnSelectedButtonColor);
}

void toggleFavorite(VelkFavoritesBarButtonItem& button) {
    if (!button.screenInfo) {
        return;
    }
    changeFavoriteScreens([&screenInfo = *button.screenInfo](FavoriteScreens& favorites) {
        if (const auto index = favoriteIndex(screenInfo, favorites)) {
            favorites.erase(favorites.begin() + static_cast<std::ptrdiff_t>(*index));
        } else {
            favorites.push_back(screenInfo);
        }
    });
    platform::NotificationCenter::defaultCenter().post(favoriteScreensDidChangeNotification);
    updateFavoriteTint(button);
    if (const auto screen = button.viewCon.lock()) {
        screen->setTriedToDisplayInterstitialCompletion(nullptr);
        screen->loadInterstitial();
    }
}

} // namespace harrowmere
