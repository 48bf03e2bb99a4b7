#include "places/weather/VelkWeatherManagerForecastType.h"

#include "platform/core/EnumTexts.h"

namespace harrowmere {
namespace {

// A type's first entry is its status text; the night icons read as their day's type.
constexpr platform::EnumText<VelkWeatherManagerForecastType> iconNames[] = {
    {VelkWeatherManagerForecastType::sunny, "clear-day"},
    {VelkWeatherManagerForecastType::sunny, "clear-night"},
    {VelkWeatherManagerForecastType::rainy, "rain"},
    {VelkWeatherManagerForecastType::snowing, "snow"},
    {VelkWeatherManagerForecastType::cloudy, "partly-cloudy-day"},
    {VelkWeatherManagerForecastType::cloudy, "partly-cloudy-night"},
    {VelkWeatherManagerForecastType::thunderstorm, "thunderstorm"},
    {VelkWeatherManagerForecastType::unknown, "unknown"},
};

} // namespace

std::string_view statusText(VelkWeatherManagerForecastType type) {
    return platform::textOf(iconNames, type);
}

VelkWeatherManagerForecastType forecastType(std::optional<std::string_view> icon) {
    return icon ? platform::valueOf(iconNames, *icon).value_or(VelkWeatherManagerForecastType::unknown)
                : VelkWeatherManagerForecastType::unknown;
}

} // namespace harrowmere
