/*
 * Opens a posting's web page inside the app. The posting's address is given a scheme if it lacks
 * one, put into the data of a new web screen, and that screen is pushed on the caller's navigation
 * controller.
 */
#include "classifieds/PostPage.h"

#include "menus/VelkWebViewController.h"
#include "platform/core/Ascii.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/VelkScreen.h"

#include <algorithm>

namespace harrowmere {
namespace {

// Text before the first colon counts as a scheme only if it starts with a letter and goes on with
// letters, digits, '+', '-' or '.'. "//host:80/x" fails at its leading slash, so "http:" is still
// put in front. An empty address has no colon and returns before front() is read.
bool hasScheme(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !platform::isAsciiAlpha(address.front())) {
        return false;
    }
    return std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return platform::isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    });
}

} // namespace

std::string postPageAddress(std::string_view postingURL) {
    return hasScheme(postingURL) ? std::string(postingURL) : "http:" + std::string(postingURL);
}

void openPostPage(const std::shared_ptr<platform::ui::NavigationController>& navigation,
                  std::string_view postingURL) {
    if (navigation == nullptr) {
        return;
    }
    auto page = std::make_shared<Velk_screen_customHTML>();
    auto item = std::make_shared<VelkScreen>();
    // The listing site's page counts on a browser's white where it paints no background of
    // its own; the theme's background would show through it instead.
    item->jsonVars = std::make_shared<const platform::Json>(
        platform::Json{{"dataURL", postPageAddress(postingURL)}, {"backgroundColor", "#FFFFFF"}});
    page->setScreenData(std::move(item));
    page->showShare = true;
    navigation->pushViewController(page, true);
}

} // namespace harrowmere
