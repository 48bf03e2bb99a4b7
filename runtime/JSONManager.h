#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Object.h"
#include "runtime/ConfigurationLoadFailure.h"
#include "runtime/JSONManagerDelegate.h"
#include "runtime/LoadGeneration.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::net {
template <class Value> class HttpResult;
} // namespace platform::net

namespace harrowmere {

struct ParsedConfiguration;

// The one configuration manager: sends the configuration request, checks the answer, has it
// parsed into the shared model and, once the snippet screens are in, builds the root
// interface and tells its delegate. A load started while another is under way supersedes it:
// nothing of the older load reaches the model, the screen or the delegate afterwards. Main
// thread only.
class JSONManager : public platform::Object {
public:
    static JSONManager& defaultManager();

    std::shared_ptr<JSONManagerDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly.
    void setDelegate(std::weak_ptr<JSONManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The "Ostra_themes", "Ostra_tabs" and "Ostra_screens" of the last parsed answer.
    JsonVars themes;
    JsonVars tabs;
    JsonVars screens;

    // Starts one configuration request from the configuration data URL and returns at once;
    // the outcome arrives on the main queue. An address that makes no endpoint shows the
    // "Error" alert with "Refresh" instead.
    void loadDataFromDataURL();

    // Loads that got as far as building the root interface, whether or not it showed anything.
    int finishedLoads() const { return finishedLoads_; }
    // When the last load that finished did so (the main run loop's time), just before its root
    // interface was built and began to load its pictures.
    std::optional<double> lastLoadFinishedAt() const { return lastLoadFinishedAt_; }
    // Why the last load failed; nothing while one is under way or once one has finished.
    const std::optional<ConfigurationLoadFailure>& loadFailure() const { return loadFailure_; }

private:
    JSONManager();

    struct Load {
        LoadGeneration generation;
        // Set for the load that the error alert's "Refresh" starts: nobody else is left to
        // take its loading screen away.
        bool removesLoadingScreen = false;
    };

    void handleConfigurationResponse(platform::net::HttpResult<platform::Json>& result, const Load& load);
    void showLoadError(ConfigurationLoadFailure failure);
    void refreshAfterLoadError();
    void finishLoading(const Load& load);

    std::weak_ptr<JSONManagerDelegate> delegate_;
    Load current_;
    bool nextLoadRemovesLoadingScreen_ = false;
    int finishedLoads_ = 0;
    std::optional<ConfigurationLoadFailure> loadFailure_;
    std::optional<double> lastLoadFinishedAt_;
};

} // namespace harrowmere
