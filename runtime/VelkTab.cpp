#include "runtime/VelkTab.h"

#include "runtime/ItemProperties.h"

namespace harrowmere {
namespace {

constexpr ItemProperty<VelkTab> properties[] = {
    itemProperty<&VelkTab::textLabel>("textLabel"),
    itemProperty<&VelkTab::iconName>("iconName"),
    itemProperty<&VelkTab::homescreenItemId>("homescreenItemId"),
};

} // namespace

std::optional<ItemValue> VelkTab::valueForKey(std::string_view key) const {
    return readPropertyOrBase<VelkItem>(properties, *this, key);
}

bool VelkTab::setValueForKey(std::string_view key, ItemValue value) {
    return writePropertyOrBase<VelkItem>(properties, *this, key, value);
}

} // namespace harrowmere
