#pragma once

#include "runtime/VelkItem.h"

#include <map>

namespace harrowmere {

// The look and feel shared by all screens; the model's first theme is the one in use.
class VelkTheme : public VelkItem {
public:
    // Both colours and the flag are set by every parse.
    std::optional<platform::graphics::Color> backgroundColor;
    std::optional<platform::graphics::Color> navbarColor;
    std::optional<platform::Url> smallBackgroundImageUrl;
    std::optional<platform::Url> largeBackgroundImageUrl;
    std::string splashScreenItemId;
    std::optional<platform::graphics::Color> leftBarButtonColor;
    std::optional<bool> alwaysShowBackButton;
    // "sound": the sound's URL text; "loop": any text when the sound loops.
    std::map<std::string, std::optional<std::string>> themeSound;

    // Neither `alwaysShowBackButton` nor `themeSound` can be reached by name.
    std::optional<ItemValue> valueForKey(std::string_view key) const override;
    bool setValueForKey(std::string_view key, ItemValue value) override;
};

} // namespace harrowmere
