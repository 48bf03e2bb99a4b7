#include "runtime/VelkTheme.h"

namespace harrowmere {

std::optional<ItemValue> VelkTheme::valueForKey(std::string_view key) const {
    using item_value::fromOptional;
    if (key == "backgroundColor") {
        return fromOptional(backgroundColor);
    }
    if (key == "navbarColor") {
        return fromOptional(navbarColor);
    }
    if (key == "smallBackgroundImageUrl") {
        return fromOptional(smallBackgroundImageUrl);
    }
    if (key == "largeBackgroundImageUrl") {
        return fromOptional(largeBackgroundImageUrl);
    }
    if (key == "splashScreenItemId") {
        return splashScreenItemId;
    }
    if (key == "leftBarButtonColor") {
        return fromOptional(leftBarButtonColor);
    }
    return VelkItem::valueForKey(key);
}

bool VelkTheme::setValueForKey(std::string_view key, ItemValue value) {
    using item_value::assignColor;
    using item_value::assignUrl;
    if (key == "backgroundColor") {
        return assignColor(backgroundColor, value);
    }
    if (key == "navbarColor") {
        return assignColor(navbarColor, value);
    }
    if (key == "smallBackgroundImageUrl") {
        return assignUrl(smallBackgroundImageUrl, value);
    }
    if (key == "largeBackgroundImageUrl") {
        return assignUrl(largeBackgroundImageUrl, value);
    }
    if (key == "splashScreenItemId") {
        return item_value::assignText(splashScreenItemId, value);
    }
    if (key == "leftBarButtonColor") {
        return assignColor(leftBarButtonColor, value);
    }
    return VelkItem::setValueForKey(key, std::move(value));
}

} // namespace harrowmere
