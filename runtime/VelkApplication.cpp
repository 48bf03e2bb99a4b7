#include "runtime/VelkApplication.h"

#include "platform/core/ProcessState.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "runtime/AdSettings.h"
#include "runtime/SpecialScreenTypes.h"

#include <algorithm>

namespace harrowmere {
namespace {

constexpr double tabBarHeight = 49;
constexpr double bannerHeight = 55;

std::shared_ptr<VelkApplication>& sharedModel() {
    return platform::ProcessState::current().member<std::shared_ptr<VelkApplication>>(
        [] { return new std::shared_ptr<VelkApplication>(std::make_shared<VelkApplication>()); });
}

} // namespace

std::shared_ptr<VelkApplication> VelkApplication::shared() {
    return sharedModel();
}

void VelkApplication::setShared(std::shared_ptr<VelkApplication> model) {
    sharedModel() = std::move(model);
}

double VelkApplication::screenHeight() const {
    if (currentScreen == nullptr) {
        return platform::ui::Screen::main().bounds().height();
    }
    return usableHeight(currentScreen->view()->bounds().height());
}

double VelkApplication::usableHeight(double viewHeight) const {
    double height = viewHeight;
    if (!shared()->tabs.empty()) {
        height -= tabBarHeight;
    }
    if (AdSettings::shared().adsOn) {
        height -= bannerHeight;
    }
    return height;
}

std::shared_ptr<VelkItem> VelkApplication::getScreenDataByItemId(std::string_view itemId) const {
    // Always the shared model, whatever instance is asked (the alert action keeps its own).
    const auto& candidates = shared()->screens;
    auto found = std::find_if(candidates.begin(), candidates.end(), [itemId](const auto& screen) {
        return screen->itemId == itemId && screen->itemType != snippetScreenType;
    });
    if (found == candidates.end()) {
        return std::make_shared<VelkItem>();
    }
    return *found;
}

} // namespace harrowmere
