/*
 * Asks a configured forecast service for the weather at a coordinate and turns the JSON answer
 * into a result or an error. requestWeather builds the address from the shared settings, sends a
 * GET and passes what comes back to the completion, with parseAnswer reading the fields. Both
 * settings must be in place before a request is made, as the address is built from them each time.
 */
#include "places/weather/VelkWeatherManager.h"

#include "platform/core/Numbers.h"
#include "platform/net/HttpClient.h"

namespace harrowmere {
namespace {

using platform::Json;

// The answer parser: an object without a "currently" object is malformed; inside it every
// member is read on its own and a missing or mistyped one stays absent.
platform::Result<VelkWeatherManagerResult> parseAnswer(const Json& answer) {
    const Json* currently = platform::jsonObject(answer, "currently");
    if (currently == nullptr) {
        return weatherError(VelkWeatherManagerError::malformedJSON);
    }
    auto icon = platform::jsonText(*currently, "icon");
    // The optional view points into icon's own text, so icon must stay alive until forecastType
    // returns.
    return VelkWeatherManagerResult{
        forecastType(icon ? std::optional<std::string_view>(*icon) : std::nullopt),
        platform::jsonText(*currently, "summary"),
        platform::jsonNumber(*currently, "windSpeed"),
        platform::jsonNumber(*currently, "temperature"),
        platform::jsonNumber(*currently, "humidity"),
    };
}

} // namespace

// Any value other than unknownError gets the JSON text, so a new enumerator would need its own
// case here.
std::string_view errorText(VelkWeatherManagerError error) {
    return error == VelkWeatherManagerError::unknownError ? "An unknown error occurred"
                                                          : "JSON was returned in an unreadable state";
}

// The message ends with the enumerator's integer value; reordering the enum changes the text.
platform::Error weatherError(VelkWeatherManagerError error) {
    return {error, "The operation couldn\u2019t be completed. (Harrowmere.VelkWeatherManagerError error " +
                       std::to_string(static_cast<int>(error)) + ".)"};
}

// Latitude comes before longitude, separated by a comma. The service setting is followed directly
// by "/forecast/", so it should not end in a slash.
std::string VelkWeatherManager::requestAddress(double latitude, double longitude) {
    const auto& settings = platform::Settings::shared();
    return settings.value(weatherServiceSetting) + "/forecast/" + settings.value(weatherKeySetting) + "/" +
           platform::numberText(latitude) + "," + platform::numberText(longitude);
}

void VelkWeatherManager::requestWeather(double latitude, double longitude, Completion completion) {
    requestWeather(latitude, longitude, std::move(completion), platform::net::HttpClient::shared());
}

// Takes the client as a parameter, so a caller can supply one other than the shared client.
void VelkWeatherManager::requestWeather(double latitude, double longitude, Completion completion,
                                        platform::net::HttpClient& client) {
    // The status plays no part: whatever body arrives is read.
    client.requestJson(platform::net::HttpRequest::get(requestAddress(latitude, longitude)),
                       [completion = std::move(completion)](platform::net::HttpResult<Json> result) {
                           // A failed request passes its own error on unchanged. A JSON array or
                           // bare value gives unknownError, while an object lacking "currently"
                           // gives malformedJSON from parseAnswer.
                           if (!result) {
                               completion(std::move(result).error());
                           } else if (result->is_object()) {
                               completion(parseAnswer(result.value()));
                           } else {
                               completion(weatherError(VelkWeatherManagerError::unknownError));
                           }
                       });
}

} // namespace harrowmere
