#pragma once

#include "foundation/FavoritesBarButton.h"
#include "foundation/VelkViewController.h"
#include "menus/FavoritesStore.h"
#include "platform/ui/views/BarButtonItem.h"

#include <memory>
#include <optional>

namespace harrowmere {

// The favourites button of a screen's navigation bar: always the system Add item, tinted by
// whether the screen is a favourite; a tap adds or removes it.
class VelkFavoritesBarButtonItem : public platform::ui::BarButtonItem, public FavoritesBarButton {
public:
    // Neither an identity nor a screen: a tap changes nothing.
    VelkFavoritesBarButtonItem();
    VelkFavoritesBarButtonItem(const VelkScreen& screenData,
                               const std::shared_ptr<VelkViewController>& viewController);

    std::optional<ScreenInfo> screenInfo;
    // The screen that shows the button, which holds the button.
    std::weak_ptr<VelkViewController> viewCon;

    void setScreen(const std::shared_ptr<VelkViewController>& screen) override;
    void updateFavoriteTint() override;
    bool isFavorite() const override;
    void toggleFavorite() override;
};

// The target of every favourites button.
class FavoritesHelper {
public:
    static void favoritesTapped(VelkFavoritesBarButtonItem& sender);
};

} // namespace harrowmere
