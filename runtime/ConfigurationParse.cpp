#include "runtime/ConfigurationParse.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/UserDefaults.h"
#include "runtime/AppGroup.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/JsonSnippetScreens.h"
#include "runtime/SpecialScreenTypes.h"
#include "runtime/StoredKeys.h"

#include <optional>
#include <string>

namespace harrowmere {
namespace {

using platform::Json;

// The application item of a usable answer, or the reason the answer cannot be used.
platform::Result<const Json*> applicationItem(const Json& answer) {
    if (!answer.is_object()) {
        return platform::Error{"The configuration is not a JSON object."};
    }
    const Json* appConfig = platform::jsonObject(answer, "Ostra_appConfig");
    if (appConfig == nullptr) {
        return platform::Error{"The configuration has no \"Ostra_appConfig\" object."};
    }
    const Json* items = platform::jsonArray(*appConfig, "Ostra_items");
    if (items == nullptr || !platform::isArrayOfObjects(*items) || items->empty()) {
        return platform::Error{"The configuration has no application item in \"Ostra_items\"."};
    }
    const Json& application = items->front();
    for (const char* key : {"Ostra_themes", "Ostra_tabs", "Ostra_screens"}) {
        const Json* list = platform::jsonArray(application, key);
        if (list == nullptr || !platform::isArrayOfObjects(*list)) {
            return platform::Error{std::string("The configuration has no list of \"") + key + "\"."};
        }
    }
    if (application.at("Ostra_themes").empty()) {
        return platform::Error{"The configuration has no theme."};
    }
    if (application.at("Ostra_tabs").empty() && application.at("Ostra_screens").empty()) {
        return platform::Error{"The configuration has neither tabs nor screens."};
    }
    return &application;
}

void storeWidgetSettings(const VelkScreen& widget) {
    auto suite = platform::UserDefaults::suite(appGroupSuiteName());
    if (suite == nullptr) {
        return;
    }
    // A JSON null, or nesting too deep for user defaults, cannot be stored; the last stored
    // settings then stay.
    auto settings = platform::PropertyList::fromJson(*widget.jsonVars);
    if (!settings || !suite->set(storedKeys::widgetSettings, std::move(*settings))) {
        platform::logError(widget, "parseScreens(screens:)", " The widget settings cannot be stored.");
    }
}

} // namespace

platform::Result<ParsedConfiguration> parseConfiguration(const std::shared_ptr<const Json>& answer,
                                                         VelkApplication& model, AdSettings& adSettings) {
    if (answer == nullptr) {
        return platform::Error{"The configuration is not a JSON object."};
    }
    const Json& application = *TRY(applicationItem(*answer));

    model.jsonVars = answer;
    if (const Json* variables = platform::jsonObject(application, "globalVariables");
        variables != nullptr && platform::isObjectOfObjects(*variables)) {
        model.globalVariables = *variables;
    }
    if (const Json* settings = platform::jsonObject(*answer, "globalSettings")) {
        model.globalSettings = *settings;
    }

    ParsedConfiguration parsed{
        sharedMember(answer, application.at("Ostra_themes")),
        sharedMember(answer, application.at("Ostra_tabs")),
        sharedMember(answer, application.at("Ostra_screens")),
        {},
    };
    for (const Json& object : *parsed.themes) {
        model.themes.push_back(makeTheme(answer, object));
    }
    for (const Json& object : *parsed.tabs) {
        model.tabs.push_back(makeTab(answer, object));
    }
    for (const Json& object : *parsed.screens) {
        auto screen = makeScreen(answer, object);
        model.screens.push_back(screen);
        if (screen->itemType == adsScreenType) {
            parseAdSettings(*screen, model.globalSettings, adSettings);
        } else if (screen->itemType == snippetScreenType) {
            parsed.snippetPlaceholders.push_back(screen);
        } else if (screen->itemType == widgetScreenType) {
            storeWidgetSettings(*screen);
        }
    }
    return parsed;
}

void completeConfigurationLoad(const ParsedConfiguration& parsed, std::shared_ptr<VelkApplication> model,
                               LoadGeneration generation, std::function<void()> finishLoading,
                               platform::net::HttpClient& client) {
    if (parsed.snippetPlaceholders.empty()) {
        if (generation.isCurrent()) {
            finishLoading();
        }
        return;
    }
    checkJSON(parsed.snippetPlaceholders, std::move(model), std::move(generation), std::move(finishLoading),
              client);
}

} // namespace harrowmere
