#pragma once

#include "places/weather/VelkWeatherManagerForecastType.h"
#include "platform/core/Result.h"
#include "platform/core/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {
class HttpClient;
}

namespace harrowmere {

// The forecast service's scheme and host, and the key that identifies the application to
// it; the key travels only inside the request path.
inline constexpr platform::Setting weatherServiceSetting{"weather.service",
                                                         "https://forecast.harrowmere.example"};
inline constexpr platform::Setting weatherKeySetting{"weather.key", "35e4ec4b2c3b20d559c7294d117c31aa", true};

// The current conditions at one place, numbers in the service's default units.
struct VelkWeatherManagerResult {
    std::optional<VelkWeatherManagerForecastType> forecastType;
    std::optional<std::string> userDisplayableForecast;
    std::optional<double> windSpeed;
    std::optional<double> temperature;
    std::optional<double> humidity;
};

enum class VelkWeatherManagerError { unknownError, malformedJSON };

// "An unknown error occurred", "JSON was returned in an unreadable state".
std::string_view errorText(VelkWeatherManagerError error);

// The client's own failure, described as the platform describes an error to a person: the
// generic sentence, the error type supplying no description of its own.
platform::Error weatherError(VelkWeatherManagerError error);

// Asks the forecast service for the current conditions at one coordinate. Keeps no state.
class VelkWeatherManager {
public:
    using Completion = std::function<void(platform::Result<VelkWeatherManagerResult>)>;

    // One GET of <service>/forecast/<key>/<latitude>,<longitude>; the completion runs once, on
    // the main queue, with the result or the failure: the client's own, or the HTTP client's
    // handed over unchanged.
    static void requestWeather(double latitude, double longitude, Completion completion);
    static void requestWeather(double latitude, double longitude, Completion completion,
                               platform::net::HttpClient& client);

    // The address asked for that coordinate.
    static std::string requestAddress(double latitude, double longitude);
};

} // namespace harrowmere

template <>
inline constexpr platform::ErrorDomain platform::errorDomainOf<harrowmere::VelkWeatherManagerError> =
    platform::ErrorDomain::weather;
