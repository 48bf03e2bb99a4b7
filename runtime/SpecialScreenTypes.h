#pragma once

#include <string_view>

namespace harrowmere {

// Screen types that the configuration parse treats specially.
inline constexpr std::string_view adsScreenType = "Quor_TeskAds";
inline constexpr std::string_view snippetScreenType = "Quor_JSONSnippet";
inline constexpr std::string_view widgetScreenType = "VelkUltimateHomeScreenWidget";
// The item type that the item factory runs itself, with no class behind it.
inline constexpr std::string_view nativeAppLauncherType = "Ostra_launchNativeApp";

} // namespace harrowmere
