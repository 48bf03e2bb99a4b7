#pragma once

#include <optional>
#include <string_view>

namespace harrowmere {

enum class VelkWeatherManagerForecastType { sunny, rainy, snowing, cloudy, thunderstorm, unknown };

// The key under which the weather action finds the screen for the type, and the text it keeps
// in its cache.
std::string_view statusText(VelkWeatherManagerForecastType type);

// The forecast service's icon names, compared exactly; every status text gives back its type.
VelkWeatherManagerForecastType forecastType(std::optional<std::string_view> icon);

} // namespace harrowmere
