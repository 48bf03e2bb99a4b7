#include "builder/elements/ElementViews.h"

#include <algorithm>

namespace harrowmere {
namespace {

template <class Type, std::size_t count>
std::optional<Type> fromRawValue(const std::array<Type, count>& cases, std::string_view text) {
    const auto found = std::ranges::find_if(cases, [text](Type type) { return rawValue(type) == text; });
    return found == cases.end() ? std::nullopt : std::optional<Type>(*found);
}

} // namespace

platform::ui::ContentMode replacementScaleModeFrom(const std::optional<std::string>& scale) {
    if (scale == "aspectFit") {
        return platform::ui::ContentMode::scaleAspectFit;
    }
    if (scale == "aspectFill") {
        return platform::ui::ContentMode::scaleAspectFill;
    }
    return platform::ui::ContentMode::scaleToFill;
}

std::string_view rawValue(LocationLabelType type) {
    switch (type) {
    case LocationLabelType::altitude:
        return "altitude";
    case LocationLabelType::latitude:
        return "latitude";
    case LocationLabelType::longitude:
        return "longitude";
    }
    return "";
}

std::string_view rawValue(WeatherLabelType type) {
    switch (type) {
    case WeatherLabelType::forecast:
        return "forecast";
    case WeatherLabelType::temperature:
        return "temperature";
    case WeatherLabelType::humidity:
        return "humidity";
    case WeatherLabelType::windSpeed:
        return "windSpeed";
    }
    return "";
}

std::optional<LocationLabelType> locationLabelTypeFromRawValue(std::string_view text) {
    return fromRawValue(allLocationLabelTypes, text);
}

std::optional<WeatherLabelType> weatherLabelTypeFromRawValue(std::string_view text) {
    return fromRawValue(allWeatherLabelTypes, text);
}

} // namespace harrowmere
