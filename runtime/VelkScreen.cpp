#include "runtime/VelkScreen.h"

namespace harrowmere {

std::optional<ItemValue> VelkScreen::valueForKey(std::string_view key) const {
    if (key == "navBarTitleText") {
        return navBarTitleText;
    }
    if (key == "navBarBackgroundColor") {
        return item_value::fromOptional(navBarBackgroundColor);
    }
    return VelkItem::valueForKey(key);
}

bool VelkScreen::setValueForKey(std::string_view key, ItemValue value) {
    if (key == "navBarTitleText") {
        return item_value::assignText(navBarTitleText, value);
    }
    if (key == "navBarBackgroundColor") {
        return item_value::assignColor(navBarBackgroundColor, value);
    }
    return VelkItem::setValueForKey(key, std::move(value));
}

} // namespace harrowmere
