#include "runtime/VelkResourceHandler.h"

#include "platform/core/Bundle.h"
#include "platform/core/ProcessState.h"

#include <mutex>

namespace harrowmere {
namespace {

std::string builtInDataURL() {
    const auto& settings = platform::Settings::shared();
    return VelkResourceHandler::configurationHostRoot(settings.value(configurationSchemeSetting)) +
           settings.value(configurationPathSetting) +
           "?command=getAppData&appid=" + settings.value(configurationAppIdSetting);
}

struct GuardedDataURL {
    std::mutex mutex;
    std::optional<std::string> value;
};

GuardedDataURL& dataURL() {
    return platform::ProcessState::current().member<GuardedDataURL>();
}

} // namespace

std::string VelkResourceHandler::configurationDataURL() {
    auto& guarded = dataURL();
    const std::lock_guard lock(guarded.mutex);
    if (!guarded.value) {
        guarded.value = builtInDataURL();
    }
    return *guarded.value;
}

std::string VelkResourceHandler::configurationHostRoot(std::string_view scheme) {
    return std::string(scheme) + "://" + platform::Settings::shared().value(configurationHostSetting);
}

void VelkResourceHandler::setConfigurationDataURL(std::string dataURL) {
    auto& guarded = harrowmere::dataURL();
    const std::lock_guard lock(guarded.mutex);
    guarded.value = std::move(dataURL);
}

std::optional<platform::Url> VelkResourceHandler::bundleAssetURL(const platform::Url& url) {
    const auto configuration = platform::Url::fromString(configurationDataURL());
    const auto host = configuration ? configuration->host() : std::nullopt;
    if (!host || url.absoluteString().find(*host) == std::string::npos) {
        return std::nullopt;
    }
    const auto copy = platform::Bundle::main().downloadedAsset(url.lastPathComponent());
    if (!copy) {
        return std::nullopt;
    }
    return platform::Url::fileUrl(*copy);
}

} // namespace harrowmere
