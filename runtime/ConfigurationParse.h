#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Result.h"
#include "runtime/AdSettings.h"
#include "runtime/LoadGeneration.h"
#include "runtime/VelkApplication.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::net {
class HttpClient;
}

namespace harrowmere {

// What a usable configuration answer gives besides the model.
struct ParsedConfiguration {
    // The answer's "Ostra_themes", "Ostra_tabs" and "Ostra_screens", which the configuration
    // manager keeps.
    JsonVars themes;
    JsonVars tabs;
    JsonVars screens;
    // The JSON-snippet placeholders, in file order.
    std::vector<std::shared_ptr<VelkScreen>> snippetPlaceholders;
};

// Checks the configuration answer and, when it is usable, appends its themes, tabs and
// screens to `model` and takes its global variables and settings; the ads screen goes to the
// ad settings and the widget screen's settings to the app-group suite. An unusable answer is
// a failure whose text the "Error" alert shows; nothing has been stored then.
platform::Result<ParsedConfiguration> parseConfiguration(const std::shared_ptr<const platform::Json>& answer,
                                                         VelkApplication& model,
                                                         AdSettings& adSettings = AdSettings::shared());

// Ends a parsed load: fetches the snippet screens into `model` when there are placeholders,
// else finishes at once. `finishLoading` runs only while `generation` is still current.
void completeConfigurationLoad(const ParsedConfiguration& parsed, std::shared_ptr<VelkApplication> model,
                               LoadGeneration generation, std::function<void()> finishLoading,
                               platform::net::HttpClient& client);

} // namespace harrowmere
