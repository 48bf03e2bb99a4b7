#include "runtime/JsonSnippetScreens.h"

#include "foundation/LoadDeadlines.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/DispatchGroup.h"
#include "platform/core/PercentEncoding.h"
#include "platform/net/HttpClient.h"
#include "runtime/ConfigurationItems.h"

#include <string>

namespace harrowmere {
namespace {

using platform::Json;

constexpr std::string_view functionName = "checkJSON(screens:completion:)";

void printSnippetError(std::string_view problem, int line) {
    platform::consoleLine("Error Parsing TeskSnipper screen: " + std::string(problem) +
                          "  - Function: " + std::string(functionName) + " Line: " + std::to_string(line));
}

// What the fetches of one call share.
struct SnippetFetch {
    platform::DispatchGroup group;
    int answersReceived = 0;
    std::shared_ptr<VelkApplication> model;
    LoadGeneration generation;
};

void appendSnippetScreens(SnippetFetch& fetch, platform::net::HttpResult<Json>& result,
                          const std::string& textFileURL) {
    ++fetch.answersReceived;
    platform::consoleLine("REQUEST JSON SNIPPET " + std::to_string(fetch.answersReceived) + " FIRED");
    Json* answer = result ? &result.value() : nullptr;
    if (answer == nullptr || !answer->is_object()) {
        printSnippetError("JSON Is Not Valid", 242);
        return;
    }
    auto document = std::make_shared<const Json>(std::move(*answer));
    const Json* screens = platform::jsonArray(*document, "Ostra_screens");
    if (screens == nullptr || !platform::isArrayOfObjects(*screens)) {
        printSnippetError("JSON Does Not Contain \"Ostra_screens\" as root", 238);
        return;
    }
    for (const Json& object : *screens) {
        fetch.model->screens.push_back(makeScreen(document, object));
    }
    platform::consoleLine("REQUEST HAS SEARCHED " + textFileURL);
}

} // namespace

void checkJSON(const std::vector<std::shared_ptr<VelkScreen>>& screens,
               std::shared_ptr<VelkApplication> model, LoadGeneration generation,
               std::function<void()> completion, platform::net::HttpClient& client) {
    auto fetch = std::make_shared<SnippetFetch>();
    fetch->model = std::move(model);
    fetch->generation = generation;

    for (const auto& placeholder : screens) {
        auto textFileURL =
            placeholder->jsonVars ? platform::jsonText(*placeholder->jsonVars, "textFileURL") : std::nullopt;
        if (!textFileURL) {
            printSnippetError("Text File Does Not Exist", 251);
            continue;
        }
        fetch->group.enter();
        // Text from a parsed document is valid UTF-8, which is all the encoding asks.
        auto request = platform::net::HttpRequest::get(
            platform::addingPercentEncoding(*textFileURL, platform::AllowedCharacters::urlQueryAllowed())
                .value_or(*textFileURL));
        request.validateStatus = true;
        applyDeadline(request, pictureDeadlineSetting);
        client.requestJson(std::move(request),
                           [fetch, textFileURL = *textFileURL](platform::net::HttpResult<Json> result) {
                               if (fetch->generation.isCurrent()) {
                                   appendSnippetScreens(*fetch, result, textFileURL);
                               }
                               fetch->group.leave();
                           });
    }
    fetch->group.notify([generation = std::move(generation), completion = std::move(completion)] {
        if (!generation.isCurrent()) {
            return;
        }
        platform::consoleLine("Dispatch Group: All TeskSnipper_screens searched");
        completion();
    });
}

} // namespace harrowmere
