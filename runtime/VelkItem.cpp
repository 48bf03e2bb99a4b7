#include "runtime/VelkItem.h"

namespace harrowmere {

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
    if (key == "itemId") {
        return itemId;
    }
    if (key == "itemNickname") {
        return itemNickname;
    }
    if (key == "loadScreenWithItemId") {
        return loadScreenWithItemId;
    }
    if (key == "itemType") {
        return itemType;
    }
    if (key == "dataURL") {
        return dataURL;
    }
    if (key == "jsonVars") {
        return jsonVars ? ItemValue(jsonVars) : ItemValue();
    }
    return std::nullopt;
}

bool VelkItem::setValueForKey(std::string_view key, ItemValue value) {
    using item_value::assignText;
    if (key == "itemId") {
        return assignText(itemId, value);
    }
    if (key == "itemNickname") {
        return assignText(itemNickname, value);
    }
    if (key == "loadScreenWithItemId") {
        return assignText(loadScreenWithItemId, value);
    }
    if (key == "itemType") {
        return assignText(itemType, value);
    }
    if (key == "dataURL") {
        return assignText(dataURL, value);
    }
    if (key == "jsonVars") {
        if (std::holds_alternative<std::monostate>(value)) {
            jsonVars.reset();
            return true;
        }
        auto* dictionary = std::get_if<JsonVars>(&value);
        if (dictionary == nullptr || *dictionary == nullptr || !(*dictionary)->is_object()) {
            return false;
        }
        jsonVars = std::move(*dictionary);
        return true;
    }
    return false;
}

namespace item_value {

bool assignText(std::string& property, ItemValue& value) {
    auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        return false;
    }
    property = std::move(*text);
    return true;
}

bool assignColor(std::optional<platform::graphics::Color>& property, ItemValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        property.reset();
        return true;
    }
    auto* color = std::get_if<platform::graphics::Color>(&value);
    if (color == nullptr) {
        return false;
    }
    property = *color;
    return true;
}

bool assignUrl(std::optional<platform::Url>& property, ItemValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        property.reset();
        return true;
    }
    auto* url = std::get_if<platform::Url>(&value);
    if (url == nullptr) {
        return false;
    }
    property = std::move(*url);
    return true;
}

ItemValue fromOptional(const std::optional<platform::graphics::Color>& color) {
    return color ? ItemValue(*color) : ItemValue();
}

ItemValue fromOptional(const std::optional<platform::Url>& url) {
    return url ? ItemValue(*url) : ItemValue();
}

} // namespace item_value

} // namespace harrowmere
