#include "runtime/StoredKeys.h"

#include <algorithm>

namespace harrowmere {

bool isStoredKey(std::string_view key) {
    using namespace storedKeys;
    constexpr std::string_view exact[] = {tutorialDisplayed, favoritesScreens,  truthOrDareArray,
                                          classifiedsCity,   askCraigsLocation, lastWeatherRequest,
                                          weatherStatus,     weatherLabelCache, widgetSettings};
    constexpr std::string_view families[] = {canvasArchivePrefix};
    return std::ranges::find(exact, key) != std::end(exact) ||
           std::ranges::any_of(families, [key](std::string_view prefix) { return key.starts_with(prefix); });
}

} // namespace harrowmere
