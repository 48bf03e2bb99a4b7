#include "runtime/VelkScreen.h"

#include "runtime/ItemProperties.h"

namespace harrowmere {
namespace {

constexpr ItemProperty<VelkScreen> properties[] = {
    itemProperty<&VelkScreen::navBarTitleText>("navBarTitleText"),
    itemProperty<&VelkScreen::navBarBackgroundColor>("navBarBackgroundColor"),
};

} // namespace

std::optional<ItemValue> VelkScreen::valueForKey(std::string_view key) const {
    return readPropertyOrBase<VelkItem>(properties, *this, key);
}

bool VelkScreen::setValueForKey(std::string_view key, ItemValue value) {
    return writePropertyOrBase<VelkItem>(properties, *this, key, value);
}

} // namespace harrowmere
