#include "foundation/ItemSettings.h"

namespace harrowmere {

std::optional<std::string> itemText(const VelkItem& item, std::string_view key) {
    return item.jsonVars ? platform::jsonText(*item.jsonVars, key) : std::nullopt;
}

bool itemHasKey(const VelkItem& item, std::string_view key) {
    return item.jsonVars && platform::jsonMember(*item.jsonVars, key) != nullptr;
}

} // namespace harrowmere
