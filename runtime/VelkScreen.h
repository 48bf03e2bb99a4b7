#pragma once

#include "runtime/VelkItem.h"

namespace harrowmere {

// A configured screen; every screen controller holds one as its screen data.
class VelkScreen : public VelkItem {
public:
    std::string navBarTitleText;
    std::optional<platform::graphics::Color> navBarBackgroundColor;

    std::optional<ItemValue> valueForKey(std::string_view key) const override;
    bool setValueForKey(std::string_view key, ItemValue value) override;
};

} // namespace harrowmere
