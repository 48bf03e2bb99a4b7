#include "menus/MenuKinds.h"

#include "foundation/FavoritesBarButton.h"
#include "menus/FavoritesListViewController.h"
#include "menus/TutorialScreenViewController.h"
#include "menus/VelkA_design_menu.h"
#include "menus/VelkAllAppsList.h"
#include "menus/VelkFakeLoadingScreen.h"
#include "menus/VelkFavoritesBarButtonItem.h"
#include "menus/VelkTapJoyViewController.h"
#include "menus/VelkTutorial.h"
#include "menus/VelkWebViewController.h"
#include "platform/core/ClassRegistry.h"

namespace harrowmere {

void registerMenuKinds(platform::ClassRegistry& registry) {
    registry.registerClass<VelkA_design_menu>("VelkA_design_menu");
    registry.registerClass<TutorialScreenViewController>("Quor_tutorialScreen");
    registry.registerClass<VelkFakeLoadingScreen>("Quor_fakeLoadingScreen");
    registry.registerClass<VelkTapJoyViewController>("Quor_tapJoyScreen");
    registry.registerClass<Velk_screen_customURL>("Velk_screen_customURL");
    registry.registerClass<Velk_screen_customHTML>("Velk_screen_customHTML");
    registry.registerClass<VelkAllAppsList>("VelkAllAppsList");
    registry.registerClass<VelkTutorial>(VelkTutorial::className);
    registry.registerClass<FavoritesListViewController>(std::string(favoritesListScreenType));
    registry.registerClass<VelkFavoritesBarButtonItem>(std::string(favoritesBarButtonClassName));
}

} // namespace harrowmere
