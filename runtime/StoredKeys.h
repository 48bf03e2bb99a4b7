#pragma once

#include <string_view>

namespace harrowmere {

// Every key under which the program itself stores in the user's defaults, the standard suite
// and the app group's. Each store takes its key from here, so that one list says which names a
// configuration may not give to a text field: configurations arrive over plain HTTP, and such a
// field would overwrite what the program keeps there.
namespace storedKeys {

inline constexpr std::string_view tutorialDisplayed = "tutorialDisplayed";
inline constexpr std::string_view favoritesScreens = "favoritesScreens";
inline constexpr std::string_view truthOrDareArray = "truthOrDareArray";
inline constexpr std::string_view classifiedsCity = "city";
inline constexpr std::string_view askCraigsLocation = "AskCraigsLocation";
inline constexpr std::string_view lastWeatherRequest = "kVelkWeatherScreenLastWeatherRequest";
inline constexpr std::string_view weatherStatus = "kVelkWeatherScreenWeatherStatus";
inline constexpr std::string_view weatherLabelCache = "ultimateWeatherDictionary";
inline constexpr std::string_view widgetSettings = "widgetJSON";
// One per free-form screen: the prefix followed by the screen's item id.
inline constexpr std::string_view canvasArchivePrefix = "kUltimateHomeScreenArchiveKey: ";

} // namespace storedKeys

// Whether the program stores under `key` itself: one of the keys above, or a key of a family
// kept per screen.
bool isStoredKey(std::string_view key);

} // namespace harrowmere
