#include "runtime/JSONManager.h"

#include "foundation/UI.h"
#include "foundation/VelkAlertView.h"
#include "foundation/VelkNavigationController.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "runtime/ConfigurationParse.h"
#include "runtime/ConfigurationRequest.h"
#include "runtime/RootInterface.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"

#include <utility>

namespace harrowmere {

JSONManager::JSONManager() = default;

JSONManager& JSONManager::defaultManager() {
    return platform::ProcessState::current().member<JSONManager>([] { return new JSONManager; });
}

void JSONManager::loadDataFromDataURL() {
    current_.generation.supersede();
    current_ = Load{LoadGeneration{}, std::exchange(nextLoadRemovesLoadingScreen_, false)};
    loadFailure_.reset();

    auto request = configurationRequest(VelkResourceHandler::configurationDataURL());
    if (!request) {
        showLoadError(ConfigurationLoadFailure::fromSentence("The configuration address is not valid."));
        return;
    }
    platform::net::HttpClient::shared().requestJson(
        std::move(*request), [this, load = current_](platform::net::HttpResult<platform::Json> result) {
            handleConfigurationResponse(result, load);
        });
}

void JSONManager::handleConfigurationResponse(platform::net::HttpResult<platform::Json>& result,
                                              const Load& load) {
    if (!load.generation.isCurrent()) {
        return;
    }
    platform::Json* answer = result ? &result.value() : nullptr;
    if (answer == nullptr) {
        showLoadError(ConfigurationLoadFailure::fromResult(result));
        return;
    }
    // The items share this one document; nothing of it is copied.
    const auto document = std::make_shared<const platform::Json>(std::move(*answer));
    const auto model = VelkApplication::shared();
    auto parsed = parseConfiguration(document, *model);
    if (!parsed) {
        showLoadError(ConfigurationLoadFailure::fromSentence(parsed.error().message()));
        return;
    }
    themes = parsed->themes;
    tabs = parsed->tabs;
    screens = parsed->screens;
    completeConfigurationLoad(
        *parsed, model, load.generation, [this, load] { finishLoading(load); },
        platform::net::HttpClient::shared());
}

void JSONManager::showLoadError(ConfigurationLoadFailure failure) {
    const std::string message = failure.alertMessage;
    loadFailure_ = std::move(failure);
    VelkAlertView::make("Error", message,
                        VelkAlertView::Actions{{[this] { refreshAfterLoadError(); }, "Refresh"}})
        ->show();
}

void JSONManager::refreshAfterLoadError() {
    nextLoadRemovesLoadingScreen_ = true;
    // Shown nowhere: the fade's completion is its only holder.
    std::make_shared<VelkNavigationController>()->refresh();
}

void JSONManager::finishLoading(const Load& load) {
    if (!load.generation.isCurrent()) {
        return;
    }
    // Installing the new root drops the old one, and with it the navigation controller that
    // started a reload and waits, as the delegate, to take the loading screen away.
    const auto listener = delegate();
    lastLoadFinishedAt_ = platform::RunLoop::main().now();
    buildRootInterface();
    ++finishedLoads_;
    if (listener) {
        listener->finishedLoadingData();
    } else if (load.removesLoadingScreen) {
        UI::shared().removeLoadingScreen();
    }
}

} // namespace harrowmere
