#include "runtime/VelkItem.h"

#include "runtime/ItemProperties.h"

namespace harrowmere {
namespace {

constexpr ItemProperty<VelkItem> properties[] = {
    itemProperty<&VelkItem::itemId>("itemId"),
    itemProperty<&VelkItem::itemNickname>("itemNickname"),
    itemProperty<&VelkItem::loadScreenWithItemId>("loadScreenWithItemId"),
    itemProperty<&VelkItem::itemType>("itemType"),
    itemProperty<&VelkItem::dataURL>("dataURL"),
    itemProperty<&VelkItem::jsonVars>("jsonVars"),
};

} // namespace

const std::vector<std::string>& VelkItem::actionPlugins() {
    static const std::vector<std::string> types{
        "Quor_refreshApp",           "Ostra_launchNativeApp", "Dax_AlertView",     "Quor_directVRVideo",
        "Quor_directAddonInstaller", "VelkRandomScreen",      "VelkWeatherScreen", "VelkStoreReview",
    };
    return types;
}

const std::vector<std::string>& VelkItem::displayIntActions() {
    static const std::vector<std::string> types{"Quor_directVRVideo", "Quor_directAddonInstaller"};
    return types;
}

std::optional<ItemValue> VelkItem::valueForKey(std::string_view key) const {
    return readProperty(properties, *this, key);
}

bool VelkItem::setValueForKey(std::string_view key, ItemValue value) {
    return writeProperty(properties, *this, key, value).value_or(false);
}

} // namespace harrowmere
