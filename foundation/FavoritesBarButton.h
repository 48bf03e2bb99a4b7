#pragma once

#include <memory>
#include <string_view>

namespace harrowmere {

class VelkViewController;

// The favourites list screen's item type; that screen gets no favourites button.
inline constexpr std::string_view favoritesListScreenType = "Brix_addTofavorites";
// The class name under which the favourites screens' folder registers its bar button item, a
// platform bar button item that derives from FavoritesBarButton.
inline constexpr std::string_view favoritesBarButtonClassName = "VelkFavoritesBarButtonItem";

// What the navigation controller asks of the favourites button of a screen.
class FavoritesBarButton {
public:
    // Ties the button to its screen and its item; a tap adds the screen to the favourites or
    // removes it.
    virtual void setScreen(const std::shared_ptr<VelkViewController>& screen) = 0;
    // Selected colour when the screen is a favourite, else the unselected one.
    virtual void updateFavoriteTint() = 0;
    // Whether the button's screen is in the stored favourites list.
    virtual bool isFavorite() const = 0;
    // Adds the screen to the favourites or removes it, and tints the button again.
    virtual void toggleFavorite() = 0;

protected:
    ~FavoritesBarButton() = default;
};

// Favourites are on in the ad settings and the configuration has a favourites list screen.
bool favoritesEnabled();

} // namespace harrowmere
