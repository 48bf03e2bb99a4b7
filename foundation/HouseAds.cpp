#include "foundation/HouseAds.h"

#include "foundation/ItemSettings.h"
#include "foundation/VelkViewController.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/Random.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <string>

namespace harrowmere {

std::shared_ptr<VelkItem> randomHouseAd() {
    const auto& houseAds = AdSettings::shared().houseAds;
    if (houseAds.empty()) {
        return nullptr;
    }
    const auto index = platform::Random::shared().uniform(static_cast<int>(houseAds.size()));
    return houseAds[static_cast<std::size_t>(index)];
}

void applyHouseAdLink(const VelkItem& entry, HouseAdLink& link) {
    if (itemText(entry, "goToURL") == "1") {
        link.goToURL = false;
    }
    link.screenToLoad = itemText(entry, "unLockScreenItemId").value_or("");
    if (auto address = itemText(entry, "appStoreURL")) {
        link.appStoreURL = std::move(*address);
    }
}

std::optional<platform::Url> houseAdPictureURL(const VelkItem& entry, std::string_view key) {
    const auto address =
        VelkHelper::isIpad() ? itemText(entry, std::string(key) + "Ipad") : itemText(entry, key);
    if (!address) {
        return std::nullopt;
    }
    const auto encoded =
        platform::addingPercentEncoding(*address, platform::AllowedCharacters::urlQueryAllowed());
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

void followHouseAdLink(const HouseAdLink& link,
                       const std::shared_ptr<platform::ui::NavigationController>& navigation) {
    if (link.goToURL) {
        if (const auto url = platform::Url::fromString(link.appStoreURL)) {
            platform::ui::Application::shared().open(*url);
        }
        return;
    }
    const auto model = VelkApplication::shared();
    const auto controller =
        model->handleTapToLoad(model->getScreenDataByItemId(link.screenToLoad), nullptr, navigation);
    if (controller && navigation) {
        navigation->pushViewController(controller, true);
    }
}

} // namespace harrowmere
