/*
 * Loads configured content into a web view and lets the navigation callbacks drive the rest: any
 * outcome removes the spinner, and a finished page also starts an ad attempt. The web view made
 * with the object is only a placeholder that keeps the pointer valid; viewDidLoad replaces it with
 * the one that loads. The custom HTML screen adds its bar button on the first layout pass, and a
 * tap leads either straight to the share sheet or to a menu that offers it. Both sheets go through
 * presentSheet.
 */
#include "menus/VelkWebViewController.h"

#include "foundation/ItemSettings.h"
#include "foundation/UI.h"
#include "foundation/VelkAlertView.h"
#include "foundation/ViewExtensions.h"
#include "menus/VelkFavoritesBarButtonItem.h"
#include "platform/core/SharedFromThis.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;

VelkWebViewController::VelkWebViewController() : activityIndicator(UI::screenActivityIndicator()) {}

VelkWebViewController::~VelkWebViewController() {
    // This empties the cache that is shared by the whole app, not just the entries of this page.
    platform::net::UrlCache::shared().removeAllCachedResponses();
    // Valid even if the view never loaded, since webView is set from construction on.
    webView->removeFromSuperview();
}

// The page takes the screen's own view, above the tab bar and the banner; embedded in another
// screen, its whole rectangle and no more.
platform::graphics::Rect VelkWebViewController::webFrame() {
    auto frame = view()->bounds();
    if (!isEmbedded()) {
        // With bounds 800 high and a screenHeight of 700 the page gets 700; with bounds of 600 it
        // keeps 600. An embedded screen skips this and keeps its full bounds.
        frame.size.height = std::min(frame.height(), VelkApplication::shared()->screenHeight());
    }
    return frame;
}

void VelkWebViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    view()->addSubview(activityIndicator);
    webView = std::make_shared<platform::web::WebView>(webFrame());
    // The spinner was added first and lies under the web view, so the web view must be see-through
    // for it to show while the page loads.
    webView->setOpaque(false);
    webView->setBackgroundColor(platform::graphics::colors::clear);
    // Set before either load below, so that no callback of that load is missed.
    webView->setNavigationDelegate(platform::sharedFrom(*this));
    if (auto html = itemText(*screenData(), "htmlString")) {
        webView->loadHTMLString(std::move(*html), std::nullopt);
        view()->addSubview(webView);
        return;
    }
    const auto address = itemText(*screenData(), "dataURL");
    // A missing "dataURL" and one that does not parse as an address both end in the alert, and the
    // web view is then never added.
    if (const auto url = address ? platform::Url::fromString(*address) : std::nullopt) {
        auto request = platform::net::HttpRequest::get(*url);
        // Each opening fetches the page anew instead of taking a stored copy, and gives up after
        // timeoutSeconds.
        request.cachePolicy = platform::net::CachePolicy::reloadIgnoringCacheData;
        request.timeoutSeconds = timeoutSeconds;
        webView->load(std::move(request));
        view()->addSubview(webView);
        return;
    }
    VelkAlertView::make("No data url found.", std::nullopt)->show();
}

void VelkWebViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    webView->setFrame(webFrame());
}

void VelkWebViewController::didFinish(platform::web::WebView&) {
    // Runs for later pages too, when the spinner is already gone; the ad attempt below is made
    // each time.
    activityIndicator->removeFromSuperview();
    setTriedToDisplayInterstitialCompletion(nullptr);
    loadInterstitial();
}

void VelkWebViewController::didFailProvisionalNavigation(platform::web::WebView&, const platform::Error&) {
    activityIndicator->removeFromSuperview();
}

void VelkWebViewController::didFail(platform::web::WebView&, const platform::Error&) {
    activityIndicator->removeFromSuperview();
}

std::shared_ptr<Velk_screen_customHTML> Velk_screen_customHTML::self() {
    return platform::sharedFrom(*this);
}

void Velk_screen_customHTML::viewDidLayoutSubviews() {
    VelkWebViewController::viewDidLayoutSubviews();
    // Layout passes repeat, but the bar button is built on the first one only. A change to
    // showShare or the settings after that has no effect on this screen.
    if (std::exchange(ran, true)) {
        return;
    }
    const auto& settings = AdSettings::shared();
    // Decided before the settings are looked at: the button appears even with shareOn false, keeps
    // its default tint and shares directly without the menu.
    if (showShare) {
        auto share = std::make_shared<ui::BarButtonItem>(ui::SystemItem::Action);
        share->setTarget(self(), &Velk_screen_customHTML::takeScreenShot);
        navigationItem()->setRightBarButtonItem(share);
        return;
    }
    if (!settings.shareOn) {
        return;
    }
    auto share = std::make_shared<ui::BarButtonItem>(ui::SystemItem::Action);
    share->setTarget(self(), &Velk_screen_customHTML::takeScreenShot);
    share->setTintColor(settings.shareButtonColor);
    if (settings.favoriteOn) {
        // Fetched before the share button takes the same place in the bar; afterwards the
        // favourites button could no longer be found there. The cast gives null if another kind of
        // item is in that place.
        favoriteButton =
            std::dynamic_pointer_cast<VelkFavoritesBarButtonItem>(navigationItem()->rightBarButtonItem());
        share->setTarget(self(), &Velk_screen_customHTML::openMenu);
    }
    navigationItem()->setRightBarButtonItem(share);
}

void Velk_screen_customHTML::presentSheet(const std::shared_ptr<ui::ViewController>& sheet,
                                          ui::PopoverPresentation& popover) {
    // A 50 by 50 square in the top right corner: in a view 768 wide it starts at 718. On a phone
    // it is never added, and removing it then changes nothing.
    auto anchor =
        std::make_shared<ui::View>(platform::graphics::Rect(view()->bounds().width() - 50, 0, 50, 50));
    if (VelkHelper::isIpad()) {
        view()->addSubview(anchor);
        popover.sourceView = anchor;
        popover.sourceRect = anchor->bounds();
    }
    // The completion captures the anchor by shared pointer, so it still exists when it has to be
    // taken out.
    present(sheet, true, [anchor] { anchor->removeFromSuperview(); });
}

void Velk_screen_customHTML::takeScreenShot() {
    // The picture is taken before the sheet and its anchor are added. Without a picture there is
    // no sheet, and so no ad attempt either.
    const auto picture = takeScreenshotOfView(*view(), *view());
    if (!picture) {
        return;
    }
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{*picture});
    // The ad attempt follows whether or not something was shared, as the handler ignores its flag.
    // The weak pointer keeps the sheet from holding the screen.
    sheet->setCompletionWithItemsHandler(
        [weak = std::weak_ptr<Velk_screen_customHTML>(self())](const auto&, bool) {
            if (const auto screen = weak.lock()) {
                screen->setTriedToDisplayInterstitialCompletion(nullptr);
                screen->loadInterstitial();
            }
        });
    presentSheet(sheet, sheet->popoverPresentationController());
}

void Velk_screen_customHTML::openMenu() {
    auto menu =
        std::make_shared<ui::AlertController>("Perform Action", "", ui::AlertControllerStyle::ActionSheet);
    const auto weak = std::weak_ptr<Velk_screen_customHTML>(self());
    menu->addAction(
        std::make_shared<ui::AlertAction>("Share Screen", ui::AlertActionStyle::Default, [weak](auto&) {
            if (const auto screen = weak.lock()) {
                screen->takeScreenShot();
            }
        }));
    // The title is settled when the menu opens. Without a kept button or its screenInfo it reads
    // "Add To Favorites".
    const bool favorite = favoriteButton && favoriteButton->screenInfo &&
                          isFavorite(*favoriteButton->screenInfo, loadFavoriteScreens());
    menu->addAction(std::make_shared<ui::AlertAction>(favorite ? "Remove From Favorites" : "Add To Favorites",
                                                      ui::AlertActionStyle::Default, [weak](auto&) {
                                                          if (const auto screen = weak.lock();
                                                              screen && screen->favoriteButton) {
                                                              // Works on the kept button, although the share
                                                              // button has taken its place in the bar.
                                                              toggleFavorite(*screen->favoriteButton);
                                                          }
                                                      }));
    menu->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Cancel));
    presentSheet(menu, menu->popoverPresentationController());
}

} // namespace harrowmere
