#pragma once

#include "platform/core/Settings.h"
#include "platform/kits/LocationManager.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/View.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebView.h"

#include <memory>
#include <optional>
#include <string>

namespace harrowmere {

// The secure address of the traffic-report service whose "/livemap" page shows live traffic.
inline constexpr platform::Setting trafficServiceSetting{"traffic.service", "https://www.waze.com"};

// The live traffic map around the device, requested as a desktop browser would and stripped
// to its map by a script; reloaded when the device has moved more than 10 m.
class PoliceScannerWebViewContainerView : public platform::ui::View,
                                          public platform::web::NavigationDelegate,
                                          public platform::kits::LocationManagerDelegate {
public:
    static constexpr double mapZoom = 15.0;
    static constexpr double reloadDistance = 10;
    static constexpr const char* userAgent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_11_6) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/56.0.2924.87 Safari/537.36";
    // Hides the header and lets the map fill the page.
    static const std::string cleanUpScript;

    PoliceScannerWebViewContainerView();

    std::optional<platform::kits::Location> lastUpdatedLocation;
    std::shared_ptr<platform::web::WebView> webView;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::kits::LocationManager> locationManager =
        std::make_shared<platform::kits::LocationManager>();

    // The page's address for a coordinate.
    static std::string liveMapAddress(const platform::kits::Location& location);

    void didMoveToSuperview() override;
    void layoutSubviews() override;
    void setLocation();

    void didUpdateLocations(platform::kits::LocationManager&,
                            const std::vector<platform::kits::Location>& locations) override;
    void didChangeAuthorization(platform::kits::LocationManager&,
                                platform::kits::AuthorizationStatus status) override;
    void didCommit(platform::web::WebView&) override;
    void didFinish(platform::web::WebView&) override;
    void didFail(platform::web::WebView&, const platform::Error& error) override;
    void didFailProvisionalNavigation(platform::web::WebView&, const platform::Error& error) override;

private:
    bool isShown() const;
};

} // namespace harrowmere
