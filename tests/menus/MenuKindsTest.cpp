/*
 * Checks that registerMenuKinds makes the listed item type names, and the favourites button's
 * class name, produce objects of the expected classes.
 */
#include "menus/MenuKinds.h"

#include "foundation/FavoritesBarButton.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/views/BarButtonItem.h"
#include "runtime/TutorialSplashScreen.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

TEST(MenuKindsTest, EveryItemTypeMakesItsScreen) {
    // A fresh registry holds nothing registered by other tests, so what is made here comes from
    // registerMenuKinds.
    platform::ClassRegistry registry;
    registerMenuKinds(registry);
    for (const char* type : {"VelkA_design_menu", "Quor_tutorialScreen", "Harrowmere.VelkTutorial",
                             "Quor_tapJoyScreen", "Brix_addTofavorites", "Velk_screen_customURL",
                             "Velk_screen_customHTML", "Quor_fakeLoadingScreen", "VelkAllAppsList"}) {
        EXPECT_NE(registry.makeKindOf<VelkViewController>(type), nullptr) << type;
    }
    EXPECT_NE(std::dynamic_pointer_cast<TutorialSplashScreen>(registry.make("Quor_tutorialScreen")), nullptr);
    const auto button = registry.make(favoritesBarButtonClassName);
    // One object has to pass both casts, as a bar button item for the navigation bar and as the
    // FavoritesBarButton interface.
    EXPECT_NE(std::dynamic_pointer_cast<platform::ui::BarButtonItem>(button), nullptr);
    EXPECT_NE(dynamic_cast<FavoritesBarButton*>(button.get()), nullptr);
}

} // namespace
} // namespace harrowmere::fixtures
