/*
 * Shows a live traffic web page for the device's position and loads it again once the device has
 * moved far enough. The constructor prepares the web view, its clean-up script and location
 * updates, while the delegates and the first load wait until the view has a parent. Loading goes
 * through setLocation, which is called on joining a parent, when permission is granted and after
 * enough movement; lastUpdatedLocation keeps the position of the last load for that comparison. A
 * spinner covers the page until loading finishes or fails before content arrives.
 */
#include "places/PoliceScannerWebViewContainerView.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/SharedFromThis.h"
#include "platform/kits/GeodesicDistance.h"

#include <cstdio>

namespace harrowmere {

namespace ui = platform::ui;
namespace web = platform::web;

// Hides the page's header, takes the map out of its full-screen class, pins it to all four edges
// and clicks the first "hide-hover" element. The statements depend on the page's own class names
// and ids: if an element is absent, its statement throws and those after it do not run.
const std::string PoliceScannerWebViewContainerView::cleanUpScript =
    "document.getElementsByClassName('waze-header')[0].style.display = \"none\";"
    "document.getElementById('map').classList.remove(\"fullscreen\");"
    "document.getElementById('map').style.left = '0px';"
    "document.getElementById('map').style.right = '0px';"
    "document.getElementById('map').style.top = '0px';"
    "document.getElementById('map').style.bottom = '0px';"
    "document.getElementById('map').style.position = 'absolute';"
    "document.getElementsByClassName('hide-hover')[0].click();";

PoliceScannerWebViewContainerView::PoliceScannerWebViewContainerView() {
    web::WebViewConfiguration configuration;
    // The script looks up elements of the page, so it is injected at the document's end, when they
    // have been parsed.
    configuration.userContentController->addUserScript(
        {cleanUpScript, web::UserScriptInjectionTime::atDocumentEnd, true});
    webView = std::make_shared<web::WebView>(platform::graphics::Rect{}, configuration);
    webView->setCustomUserAgent(userAgent);
    activityIndicator =
        std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    activityIndicator->setColor(platform::graphics::colors::black);
    activityIndicator->startAnimating();
    locationManager->startUpdatingLocation();
    locationManager->requestAlwaysAuthorization();
    locationManager->desiredAccuracy = platform::kits::LocationManager::bestAccuracy;
}

std::string PoliceScannerWebViewContainerView::liveMapAddress(const platform::kits::Location& location) {
    // "%f" writes six decimals, so a latitude of 40.5 becomes "lat=40.500000". snprintf never
    // writes past the buffer and would cut a longer text at 127 characters.
    char query[128];
    std::snprintf(query, sizeof query, "/livemap?zoom=%f&lon=%f&lat=%f", mapZoom, location.longitude,
                  location.latitude);
    return platform::Settings::shared().value(trafficServiceSetting) + query;
}

void PoliceScannerWebViewContainerView::didMoveToSuperview() {
    View::didMoveToSuperview();
    addSubview(webView);
    addSubview(activityIndicator);
    // A shared pointer to this view needs an owner that already exists, which is not yet so in the
    // constructor; hence the delegates are set here.
    const auto self = platform::sharedFrom(*this);
    webView->setNavigationDelegate(self);
    locationManager->setDelegate(self);
    // This comes after the delegates are set, so that the callbacks of the first load reach this
    // view and can remove the spinner.
    setLocation();
}

void PoliceScannerWebViewContainerView::layoutSubviews() {
    View::layoutSubviews();
    webView->setFrame(bounds());
    activityIndicator->setFrame(bounds());
}

void PoliceScannerWebViewContainerView::setLocation() {
    // A load under way is left to finish and this call is dropped. The recorded position stays as
    // it was, so a later update can still find the distance large enough and try again.
    if (webView->isLoading()) {
        return;
    }
    const auto location = locationManager->location();
    if (!location) {
        platform::consoleLine(
            "PoliceScannerWebViewContainerView Error Function: 'setLocation()' Line: 85. Location "
            "was not found.  This may because you are using the simulator or because location "
            "permissions were not allowed.");
        return;
    }
    // The position is recorded when a load is requested, not when it succeeds, so a failed load is
    // not repeated until the device has moved on or permission is reported again.
    lastUpdatedLocation = location;
    // The address carries where the device is, so it stays off the console.
    webView->load(platform::net::HttpRequest::get(liveMapAddress(*location)));
}

// Checks the parents too, because a view's own flag stays unset when only something above it is
// hidden.
bool PoliceScannerWebViewContainerView::isShown() const {
    for (const ui::View* view = this; view != nullptr; view = view->superview().get()) {
        if (view->isHidden()) {
            return false;
        }
    }
    return true;
}

// Nothing is reloaded before a first load has recorded a position to compare with; that load comes
// from joining a parent or from granted permission.
void PoliceScannerWebViewContainerView::didUpdateLocations(
    platform::kits::LocationManager&, const std::vector<platform::kits::Location>& locations) {
    // A hidden map is not reloaded; the next update once it shows compares with the last load.
    if (!lastUpdatedLocation || locations.empty() || !isShown()) {
        return;
    }
    // The newest position is the last in the list. It is measured from the last load, not from the
    // previous update, so many small steps add up until they pass reloadDistance.
    if (platform::kits::geodesicDistance(*lastUpdatedLocation, locations.back()) > reloadDistance) {
        setLocation();
    }
}

// Permission may be granted after the view has joined its parent, when the first attempt found no
// location; this tries again.
void PoliceScannerWebViewContainerView::didChangeAuthorization(platform::kits::LocationManager&,
                                                               platform::kits::AuthorizationStatus status) {
    if (status == platform::kits::AuthorizationStatus::authorizedAlways ||
        status == platform::kits::AuthorizationStatus::authorizedWhenInUse) {
        setLocation();
    }
}

void PoliceScannerWebViewContainerView::didCommit(web::WebView&) {
    // The spinner is still attached during the first load, so nothing happens then; on a reload,
    // didFinish has removed it and it is put back here.
    if (activityIndicator->superview().get() != this) {
        addSubview(activityIndicator);
    }
}

void PoliceScannerWebViewContainerView::didFinish(web::WebView&) {
    activityIndicator->removeFromSuperview();
}

void PoliceScannerWebViewContainerView::didFail(web::WebView&, const platform::Error& error) {
    platform::consoleLine("error: " + error.message());
}

void PoliceScannerWebViewContainerView::didFailProvisionalNavigation(web::WebView&,
                                                                     const platform::Error& error) {
    // Nothing came: a spinner over a blank page would promise a map that is not on its way.
    platform::consoleLine("error: " + error.message());
    activityIndicator->removeFromSuperview();
}

} // namespace harrowmere
