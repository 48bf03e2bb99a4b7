#include "runtime/VelkTheme.h"

#include "runtime/ItemProperties.h"

namespace harrowmere {
namespace {

constexpr ItemProperty<VelkTheme> properties[] = {
    itemProperty<&VelkTheme::backgroundColor>("backgroundColor"),
    itemProperty<&VelkTheme::navbarColor>("navbarColor"),
    itemProperty<&VelkTheme::smallBackgroundImageUrl>("smallBackgroundImageUrl"),
    itemProperty<&VelkTheme::largeBackgroundImageUrl>("largeBackgroundImageUrl"),
    itemProperty<&VelkTheme::splashScreenItemId>("splashScreenItemId"),
    itemProperty<&VelkTheme::leftBarButtonColor>("leftBarButtonColor"),
};

} // namespace

std::optional<ItemValue> VelkTheme::valueForKey(std::string_view key) const {
    return readPropertyOrBase<VelkItem>(properties, *this, key);
}

bool VelkTheme::setValueForKey(std::string_view key, ItemValue value) {
    return writePropertyOrBase<VelkItem>(properties, *this, key, value);
}

} // namespace harrowmere
