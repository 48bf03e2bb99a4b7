#pragma once

#include "runtime/VelkItem.h"

namespace harrowmere {

// One entry of the tab bar.
class VelkTab : public VelkItem {
public:
    std::string textLabel;
    // A file in the application bundle.
    std::string iconName;
    // The `itemId` of the screen at the root of the tab.
    std::string homescreenItemId;

    std::optional<ItemValue> valueForKey(std::string_view key) const override;
    bool setValueForKey(std::string_view key, ItemValue value) override;
};

} // namespace harrowmere
