#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <string_view>

namespace harrowmere {

// What a class name is asked to make: a screen controller or an action.
enum class PluginCategoryType { velkview, velkaction };

class VelkHelper {
public:
    // Whether the device is a tablet; decided on first use and kept for the process.
    static bool isIpad();

    // A new instance of the class registered under `className` when it is of the asked kind
    // (a VelkViewController for velkview, a TeskAction for velkaction); nothing otherwise.
    static std::shared_ptr<platform::Object> makePlugin(std::string_view className,
                                                        PluginCategoryType category);
};

} // namespace harrowmere
