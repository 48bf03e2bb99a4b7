/*
 * Starts the configuration load and the kits at launch, then decides whether a tutorial takes over
 * the window once the data has arrived. The two halves are joined by the configuration manager,
 * which is given this object as its delegate and reports back through finishedLoadingData.
 */
#include "app/AppDelegate.h"

#include "foundation/VelkViewController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/AdsKit.h"
#include "platform/kits/CrashReporting.h"
#include "platform/kits/MapServices.h"
#include "platform/ui/application/Screen.h"
#include "runtime/AdSettings.h"
#include "runtime/JSONManager.h"
#include "runtime/StoredKeys.h"
#include "runtime/TutorialSplashScreen.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {

AppDelegate::AppDelegate() : window_(std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds())) {}

bool AppDelegate::didFinishLaunching(platform::ui::Application& /*application*/) {
    auto& manager = JSONManager::defaultManager();
    manager.loadDataFromDataURL();
    // The manager receives a weak pointer, so this registration does not keep the delegate alive.
    manager.setDelegate(weak_from_this());
    // The configuration is not in yet, so the ads kit always gets the built-in identifier.
    platform::kits::AdsKit::shared().configure(AdSettings::shared().adMobAppId);
    platform::kits::CrashReporting::shared().start({platform::kits::CrashKitComponent::crashReporter});
    platform::kits::MapServices::shared().provideAPIKey(
        platform::Settings::shared().value(mapKitAPIKeySetting));
    return true;
}

void AppDelegate::finishedLoadingData() {
    const auto model = VelkApplication::shared();
    // The splash screen's identifier comes from the first theme, and front() on an empty list
    // would be undefined.
    if (model->themes.empty()) {
        return;
    }
    // Made on every launch, so the factory records it as the current screen even when no
    // splash is shown.
    auto controller = model->handleTapToLoad(
        model->getScreenDataByItemId(model->themes.front()->splashScreenItemId), nullptr, nullptr);
    // A missing flag counts as false, so a user who has never finished the tutorial still gets it.
    if (controller == nullptr ||
        platform::UserDefaults::standard().boolean(storedKeys::tutorialDisplayed).value_or(false)) {
        return;
    }
    // The configured item can produce another kind of screen; the root controller is then left as
    // it is.
    auto* tutorial = dynamic_cast<TutorialSplashScreen*>(controller.get());
    if (tutorial == nullptr) {
        return;
    }
    // Marked before it becomes the root, so the controller already knows its role when it is put
    // on screen.
    tutorial->usedAsSplash = true;
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        window->setRootViewController(controller);
    }
}

} // namespace harrowmere
