#include "places/weather/VelkWeatherManagerForecastType.h"

namespace harrowmere {

std::string_view statusText(VelkWeatherManagerForecastType type) {
    switch (type) {
    case VelkWeatherManagerForecastType::sunny:
        return "clear-day";
    case VelkWeatherManagerForecastType::rainy:
        return "rain";
    case VelkWeatherManagerForecastType::snowing:
        return "snow";
    case VelkWeatherManagerForecastType::cloudy:
        return "partly-cloudy-day";
    case VelkWeatherManagerForecastType::thunderstorm:
        return "thunderstorm";
    case VelkWeatherManagerForecastType::unknown:
        break;
    }
    return "unknown";
}

VelkWeatherManagerForecastType forecastType(std::optional<std::string_view> icon) {
    if (!icon) {
        return VelkWeatherManagerForecastType::unknown;
    }
    if (*icon == "clear-day" || *icon == "clear-night") {
        return VelkWeatherManagerForecastType::sunny;
    }
    if (*icon == "rain") {
        return VelkWeatherManagerForecastType::rainy;
    }
    if (*icon == "snow") {
        return VelkWeatherManagerForecastType::snowing;
    }
    if (*icon == "partly-cloudy-day" || *icon == "partly-cloudy-night") {
        return VelkWeatherManagerForecastType::cloudy;
    }
    if (*icon == "thunderstorm") {
        return VelkWeatherManagerForecastType::thunderstorm;
    }
    return VelkWeatherManagerForecastType::unknown;
}

} // namespace harrowmere
