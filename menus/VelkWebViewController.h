#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/controllers/PopoverPresentation.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebView.h"

#include <memory>

namespace harrowmere {

// A web page or an HTML text from the configuration ("htmlString" wins over "dataURL") in a
// web view over the whole screen, with a spinner until the first page has finished. Every
// finished page gives a full-screen ad its chance.
class VelkWebViewController : public VelkViewController, public platform::web::NavigationDelegate {
public:
    static constexpr double timeoutSeconds = 10;

    VelkWebViewController();
    // Empties the shared URL cache.
    ~VelkWebViewController() override;

    std::shared_ptr<platform::web::WebView> webView = std::make_shared<platform::web::WebView>();
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void didFinish(platform::web::WebView&) override;
    // A page that fails would otherwise leave the spinner turning for good.
    void didFailProvisionalNavigation(platform::web::WebView&, const platform::Error&) override;
    void didFail(platform::web::WebView&, const platform::Error&) override;

private:
    platform::graphics::Rect webFrame();
};

// The web screen of the item type "Velk_screen_customURL".
class Velk_screen_customURL : public VelkWebViewController {};

// The web screen of the item type "Velk_screen_customHTML": a share button for a picture of
// the screen, and with favourites on a small menu that also adds or removes the screen.
class Velk_screen_customHTML : public VelkWebViewController {
public:
    // The favourites button the navigation controller put here, kept when the menu replaces it.
    std::shared_ptr<class VelkFavoritesBarButtonItem> favoriteButton;
    bool ran = false;
    // A plain share button, set by code that pushes a page of its own.
    bool showShare = false;

    void viewDidLayoutSubviews() override;
    void takeScreenShot();
    void openMenu();

private:
    std::shared_ptr<Velk_screen_customHTML> self();
    // Presented from a top-right anchor on a tablet, which is added for the presentation only.
    void presentSheet(const std::shared_ptr<platform::ui::ViewController>& sheet,
                      platform::ui::PopoverPresentation& popover);
};

} // namespace harrowmere
