#include "runtime/VelkTab.h"

namespace harrowmere {

std::optional<ItemValue> VelkTab::valueForKey(std::string_view key) const {
    if (key == "textLabel") {
        return textLabel;
    }
    if (key == "iconName") {
        return iconName;
    }
    if (key == "homescreenItemId") {
        return homescreenItemId;
    }
    return VelkItem::valueForKey(key);
}

bool VelkTab::setValueForKey(std::string_view key, ItemValue value) {
    using item_value::assignText;
    if (key == "textLabel") {
        return assignText(textLabel, value);
    }
    if (key == "iconName") {
        return assignText(iconName, value);
    }
    if (key == "homescreenItemId") {
        return assignText(homescreenItemId, value);
    }
    return VelkItem::setValueForKey(key, std::move(value));
}

} // namespace harrowmere
