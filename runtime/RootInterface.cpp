#include "runtime/RootInterface.h"

#include "foundation/AudioManager.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkTabBarController.h"
#include "foundation/VelkViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/PercentEncoding.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/TabBarItem.h"
#include "runtime/SpecialScreenTypes.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {
namespace {

// A navigation controller on the screen the item factory makes for the first screen with
// that id; nothing when it makes none.
std::shared_ptr<VelkNavigationController> navigationOnScreen(const std::string& itemId) {
    const auto model = VelkApplication::shared();
    auto screen = model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, nullptr);
    if (screen == nullptr) {
        return nullptr;
    }
    return platform::ui::NavigationController::withRoot<VelkNavigationController>(std::move(screen));
}

std::optional<platform::graphics::Image> bundleImage(const std::string& fileName) {
    const auto path = platform::Bundle::main().configuredFile(fileName);
    if (!path) {
        return std::nullopt;
    }
    auto image = platform::graphics::readImageFile(*path);
    if (!image) {
        return std::nullopt;
    }
    return std::move(*image);
}

void install(const std::shared_ptr<platform::ui::ViewController>& root) {
    VelkApplication::shared()->rootNav = root;
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        window->setRootViewController(root);
    }
}

std::vector<std::shared_ptr<platform::ui::ViewController>>
tabNavigationControllers(const VelkApplication& model, const VelkTheme* theme) {
    std::vector<std::shared_ptr<platform::ui::ViewController>> controllers;
    for (const auto& tab : model.tabs) {
        std::optional<std::optional<platform::graphics::Image>> icon;
        for (const auto& screen : model.screens) {
            if (screen->itemId != tab->homescreenItemId || screen->itemType == snippetScreenType) {
                continue;
            }
            auto navigation = navigationOnScreen(screen->itemId);
            if (navigation == nullptr) {
                navigation = std::make_shared<VelkNavigationController>();
            }
            if (!icon) {
                icon = bundleImage(tab->iconName);
            }
            if (*icon) {
                navigation->tabBarItem()->setImage(**icon);
            }
            navigation->tabBarItem()->setTitle(tab->textLabel);
            if (theme != nullptr) {
                navigation->navigationBar()->setBarTintColor(theme->navbarColor);
                navigation->view()->setBackgroundColor(theme->backgroundColor);
            }
            controllers.push_back(std::move(navigation));
        }
    }
    return controllers;
}

} // namespace

void buildRootInterface() {
    const auto model = VelkApplication::shared();
    // The parse lets no configuration without a theme through.
    const VelkTheme* theme = model->themes.empty() ? nullptr : model->themes.front().get();
    if (!model->tabs.empty()) {
        auto tabBar = std::make_shared<VelkTabBarController>();
        tabBar->setViewControllers(tabNavigationControllers(*model, theme));
        install(tabBar);
    } else if (!model->screens.empty()) {
        if (auto navigation = navigationOnScreen(model->screens.front()->itemId)) {
            if (theme != nullptr) {
                navigation->navigationBar()->setBarTintColor(theme->navbarColor);
            }
            install(navigation);
        }
    }
    startThemeSound();
}

void startThemeSound() {
    const auto model = VelkApplication::shared();
    if (model->themes.empty()) {
        return;
    }
    const auto& themeSound = model->themes.front()->themeSound;
    const auto sound = themeSound.find("sound");
    if (sound == themeSound.end() || !sound->second) {
        return;
    }
    const auto encoded =
        platform::addingPercentEncoding(*sound->second, platform::AllowedCharacters::urlQueryAllowed());
    const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt;
    if (!url) {
        return;
    }
    const auto loop = themeSound.find("loop");
    AudioManager::shared()->play(*url, loop != themeSound.end() && loop->second.has_value());
}

} // namespace harrowmere
