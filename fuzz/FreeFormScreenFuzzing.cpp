#include "fuzz/FreeFormScreenFuzzing.h"

#include "builder/screens/BuilderKinds.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/rendering/Renderer.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"

#include <cstdlib>
#include <memory>

namespace fuzzing {

void showFreeFormScreen(const std::string& kind, platform::Json elements) {
    static const bool registered = [] {
        harrowmere::AdSettings::shared().adsOn = false;
        harrowmere::registerBuilderKinds(platform::ClassRegistry::shared());
        return true;
    }();
    (void)registered;
    auto document = std::make_shared<platform::Json>(platform::Json::object());
    (*document)["itemId"] = "fuzzed";
    (*document)["itemType"] = kind;
    (*document)["removeLoadingIndicator"] = "true";
    (*document)["elements"] = std::move(elements);
    const auto item = harrowmere::makeScreen(document, *document);
    auto screen = platform::ClassRegistry::shared().makeKindOf<harrowmere::VelkUltimateScreenCreator>(kind);
    if (item == nullptr || screen == nullptr) {
        std::abort();
    }
    screen->setScreenData(item);
    const auto window = std::make_shared<harrowmere::VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    window->setRootViewController(
        platform::ui::NavigationController::withRoot<harrowmere::VelkNavigationController>(screen));
    window->layoutIfNeeded();
    auto frame = platform::ui::Renderer::render(*window, 1);
    (void)frame;
    window->setRootViewController(nullptr);
}

} // namespace fuzzing
