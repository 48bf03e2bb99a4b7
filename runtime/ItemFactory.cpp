// The item factory: VelkApplication::handleTapToLoad.
#include "foundation/VelkViewController.h"
#include "platform/core/Ascii.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/ActionManager.h"
#include "runtime/SpecialScreenTypes.h"
#include "runtime/TextReplacement.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkNativeAppLauncher.h"

#include <algorithm>

namespace harrowmere {
namespace {

constexpr std::string_view addOnBrowserClass = "Quor_velkaddOnCreator";
constexpr const char* addOnBrowserStoryboard = "FileBrowser";

bool contains(const std::vector<std::string>& types, std::string_view type) {
    return std::ranges::find(types, type) != types.end();
}

// The screen class an item type names: every "Ostra", then every "Mirel", becomes "Velk".
std::string screenClassName(std::string_view itemType) {
    return replacingEvery(replacingEvery(itemType, "Ostra", "Velk"), "Mirel", "Velk");
}

bool turnsAdsOff(const VelkItem& item) {
    const auto setting = item.jsonVars ? platform::jsonText(*item.jsonVars, "adsEnabled") : std::nullopt;
    return setting && platform::equalsIgnoringAsciiCase(*setting, "no");
}

void runAction(const std::shared_ptr<VelkItem>& item,
               const std::shared_ptr<platform::ui::NavigationController>& controller) {
    if (contains(VelkItem::displayIntActions(), item->itemType) && controller != nullptr) {
        if (auto screen =
                std::dynamic_pointer_cast<VelkViewController>(controller->visibleViewController())) {
            screen->setTriedToDisplayInterstitialCompletion(
                [item, controller] { ActionManager::dispatchAction(*item, controller); });
            screen->loadInterstitial();
            return;
        }
    }
    if (item->itemType == nativeAppLauncherType) {
        VelkNativeAppLauncher::launchNativeApp(*item);
        return;
    }
    ActionManager::dispatchAction(*item, controller);
}

std::shared_ptr<VelkViewController> addOnBrowser() {
    return std::dynamic_pointer_cast<VelkViewController>(
        platform::ui::LayoutRegistry::shared().instantiateInitialViewController(addOnBrowserStoryboard));
}

} // namespace

std::shared_ptr<VelkViewController>
VelkApplication::handleTapToLoad(const std::shared_ptr<VelkItem>& item,
                                 const std::shared_ptr<platform::Object>& /*menuItemData*/,
                                 const std::shared_ptr<platform::ui::NavigationController>& controller) {
    if (item == nullptr) {
        return nullptr;
    }
    if (contains(VelkItem::actionPlugins(), item->itemType)) {
        runAction(item, controller);
        return nullptr;
    }
    const std::string className = screenClassName(item->itemType);
    auto screenData = std::dynamic_pointer_cast<VelkScreen>(item);
    if (screenData == nullptr || !platform::ClassRegistry::shared().isRegistered(className)) {
        return nullptr;
    }
    if (className == addOnBrowserClass) {
        auto browser = addOnBrowser();
        if (browser != nullptr) {
            browser->setScreenData(std::move(screenData));
            browser->setTitle(item->itemNickname);
        }
        return browser;
    }
    auto screen = std::dynamic_pointer_cast<VelkViewController>(
        VelkHelper::makePlugin(className, PluginCategoryType::velkview));
    if (screen == nullptr) {
        return nullptr;
    }
    screen->setScreenData(std::move(screenData));
    screen->setTitle(item->itemNickname);
    if (turnsAdsOff(*item)) {
        screen->setPluginHasAdsEnabled(false);
    }
    shared()->currentScreen = screen;
    return screen;
}

} // namespace harrowmere
