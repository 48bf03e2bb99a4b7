/*
 * Converts between the enums of live labels and scale modes and their configured texts. One table
 * per enum serves the lookups, so the two directions of the label types cannot drift apart. A new
 * enum case needs its row here, or neither direction will know it.
 */
#include "builder/elements/ElementViews.h"

#include "platform/core/EnumTexts.h"

namespace harrowmere {
namespace {

// Filling has no row, since it is what any unlisted text ends up as.
constexpr platform::EnumText<platform::ui::ContentMode> scaleModeNames[] = {
    {platform::ui::ContentMode::scaleAspectFit, "aspectFit"},
    {platform::ui::ContentMode::scaleAspectFill, "aspectFill"},
};

constexpr platform::EnumText<LocationLabelType> locationLabelNames[] = {
    {LocationLabelType::altitude, "altitude"},
    {LocationLabelType::latitude, "latitude"},
    {LocationLabelType::longitude, "longitude"},
};

constexpr platform::EnumText<WeatherLabelType> weatherLabelNames[] = {
    {WeatherLabelType::forecast, "forecast"},
    {WeatherLabelType::temperature, "temperature"},
    {WeatherLabelType::humidity, "humidity"},
    {WeatherLabelType::windSpeed, "windSpeed"},
};

} // namespace

// "aspectFit" and "aspectFill" select their modes; a missing text and an unknown one such as "fit"
// both give scaleToFill.
platform::ui::ContentMode replacementScaleModeFrom(const std::optional<std::string>& scale) {
    const auto mode = scale ? platform::valueOf(scaleModeNames, *scale) : std::nullopt;
    return mode.value_or(platform::ui::ContentMode::scaleToFill);
}

std::string_view rawValue(LocationLabelType type) {
    return platform::textOf(locationLabelNames, type);
}

std::string_view rawValue(WeatherLabelType type) {
    return platform::textOf(weatherLabelNames, type);
}

std::optional<LocationLabelType> locationLabelTypeFromRawValue(std::string_view text) {
    return platform::valueOf(locationLabelNames, text);
}

std::optional<WeatherLabelType> weatherLabelTypeFromRawValue(std::string_view text) {
    return platform::valueOf(weatherLabelNames, text);
}

} // namespace harrowmere
