#include "runtime/VelkNativeAppLauncher.h"

#include "foundation/VelkAlertView.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/Url.h"
#include "platform/ui/application/Application.h"

namespace harrowmere {
namespace {

void showError(std::string message) {
    VelkAlertView::make("Error", std::move(message))->show();
}

} // namespace

const std::map<std::string, VelkNativeAppLauncher::Scheme, std::less<>>&
VelkNativeAppLauncher::nativeAppSchemes() {
    static const std::map<std::string, Scheme, std::less<>> schemes{
        {"browser", {"", "Browser not supported"}},
        {"musicStore", {"", "Music store not supported"}},
        {"youTube", {"", "YouTube url is invalid"}},
        {"appStore", {"", "Appstore link is invalid"}},
        {"mail", {"mailto:", "Sending mail is not supported"}},
        {"googleMaps",
         {platform::Settings::shared().value(mapSearchAddressSetting) + "/maps?q=",
          "We couldn't send this request"}},
        {"dialer", {"tel://", "Couldn't start call"}},
        {"sms", {"sms:", "SMS is not supported"}},
        {"bookStore", {"itms-books:", "This device can't be used with this url scheme"}},
        {"customURLScheme", {"", "The device cannot open with this url scheme"}},
    };
    return schemes;
}

void VelkNativeAppLauncher::launchNativeApp(const VelkItem& item) {
    std::optional<std::string> dataURL;
    std::optional<std::string> appToLaunch;
    if (item.jsonVars != nullptr) {
        dataURL = platform::jsonText(*item.jsonVars, "dataURL");
        appToLaunch = platform::jsonText(*item.jsonVars, "appToLaunch");
    }
    if (dataURL && appToLaunch) {
        const auto& schemes = nativeAppSchemes();
        if (const auto scheme = schemes.find(*appToLaunch); scheme != schemes.end()) {
            openAppURL(scheme->second.prefix, *dataURL, scheme->second.failureMessage);
            return;
        }
    }
    openReviewURL(dataURL, appToLaunch);
}

void VelkNativeAppLauncher::openAppURL(std::string_view prefix, std::string_view data,
                                       std::string_view failureMessage) {
    const auto encoded =
        platform::addingPercentEncoding(data, platform::AllowedCharacters::urlQueryAllowed());
    const auto url = encoded ? platform::Url::fromString(std::string(prefix) + *encoded) : std::nullopt;
    if (!url) {
        showError("App couldn't generate a valid URL from that input");
        return;
    }
    auto& application = platform::ui::Application::shared();
    if (application.canOpenURL(*url)) {
        application.open(*url);
    } else {
        showError(std::string(failureMessage));
    }
}

void VelkNativeAppLauncher::openReviewURL(const std::optional<std::string>& dataURL,
                                          const std::optional<std::string>& appToLaunch) {
    if (!appToLaunch) {
        showError("No Action was Found. Double-check action or iTunes ID");
    } else if (!dataURL) {
        openAppURL(
            *appToLaunch, "",
            "Couldn't Launch App Review Store, Please Check iTunes ID on Mac App. App must be live on App "
            "Store");
    } else {
        showError("Data String Must Empty For Write a Review Action");
    }
}

} // namespace harrowmere
