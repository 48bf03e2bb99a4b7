/*
 * Checks web screens fed with inline HTML, with a page from a loopback server or with no usable
 * content, then their share and favourites buttons and the clearing of the cache when a screen
 * ends. A helper builds a model around one web screen, with extra JSON keys from the test, and
 * shows it as the root of a navigation stack. Loading is asynchronous, so tests that read the page
 * text first wait until the spinner has left its superview.
 */
#include "menus/VelkWebViewController.h"

#include "menus/FavoritesStore.h"
#include "menus/VelkFavoritesBarButtonItem.h"
#include "platform/core/RunLoop.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"
#include "tests/menus/MenusFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace ui = platform::ui;

class WebScreenTest : public MenusFixture {
protected:
    template <class Screen = VelkWebViewController> std::shared_ptr<Screen> show(const std::string& keys) {
        // The keys follow the nickname directly, so they must be empty or begin with a comma. The
        // Screen type has to fit the class that the factory makes for this item type, or the cast
        // below gives null.
        setScreens(R"([{"itemId":"web","itemType":"Velk_screen_customHTML","itemNickname":"Page")" + keys +
                   R"(},{"itemId":"favs","itemType":"Brix_addTofavorites"}])");
        auto screen = std::dynamic_pointer_cast<Screen>(makeScreen("web"));
        EXPECT_NE(screen, nullptr);
        navigation = showStack(screen);
        return screen;
    }
    bool waitForSpinnerToGo(const VelkWebViewController& screen) {
        // Runs the main loop while waiting, because the load reports back through it; a plain
        // sleep would never see the spinner go. The result is false when the limit passes first.
        return platform::RunLoop::main().runUntil(
            [&] { return screen.activityIndicator->superview() == nullptr; }, 5);
    }
    testsupport::LoopbackServer server;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(WebScreenTest, HtmlWinsOverTheAddress) {
    // The address would answer if it were asked, so a request count of zero shows that the HTML
    // was used without even trying the server.
    server.answer("/page", {.body = "<p>remote</p>", .contentType = "text/html"});
    const auto screen = show(R"(,"htmlString":"<p>Hello here</p>","dataURL":")" + server.url("/page") + "\"");
    ASSERT_TRUE(waitForSpinnerToGo(*screen));
    EXPECT_NE(screen->webView->text().find("Hello here"), std::string::npos);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(screen->webView->isOpaque());
}

TEST_F(WebScreenTest, EveryNamedCharacterReferenceShowsItsCharacter) {
    // The last reference stands for two code points, U+2242 and the combining U+0338, so a decoder
    // that allows one character per name would fail here.
    const auto screen = show(R"(,"htmlString":"<p>Le&oacute;n, D&iacute;az &rarr; x &NotEqualTilde; y</p>")");
    ASSERT_TRUE(waitForSpinnerToGo(*screen));
    EXPECT_NE(screen->webView->text().find("Le\u00F3n, D\u00EDaz \u2192 x \u2242\u0338 y"), std::string::npos)
        << screen->webView->text();
}

TEST_F(WebScreenTest, APageFromTheServerLoadsAfreshEachTime) {
    // The header permits reuse for 600 seconds, so a load that went through a cache would leave
    // the count at 1 on the second visit instead of 2.
    server.answer("/page", {.headers = {{"Cache-Control", "max-age=600"}},
                            .body = "<p>Served page</p>",
                            .contentType = "text/html"});
    for (int visit = 1; visit <= 2; ++visit) {
        // Empties the model before the screen is declared again, so that the id "web" finds this
        // round's screen and not an earlier one.
        VelkApplication::shared()->screens.clear();
        const auto screen = show(R"(,"dataURL":")" + server.url("/page") + "\"");
        ASSERT_TRUE(waitForSpinnerToGo(*screen));
        EXPECT_NE(screen->webView->text().find("Served page"), std::string::npos);
        EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(visit)) << "the cache is never asked";
    }
}

TEST_F(WebScreenTest, AFailingPageStopsTheSpinner) {
    // The server of the fixture is not behind this address. The spinner has to go on failure as
    // well as on success, or the wait would run to its limit.
    const auto screen = show(R"(,"dataURL":"http://127.0.0.1:9/nothing")");
    EXPECT_TRUE(waitForSpinnerToGo(*screen));
}

TEST_F(WebScreenTest, WithoutUsableContentTheAlertAndNoWebView) {
    // An address of the wrong JSON type, such as the number 12, gets the same alert as a missing
    // one.
    for (const char* keys : {"", R"(,"dataURL":12)", R"(,"dataURL":"")"}) {
        VelkApplication::shared()->screens.clear();
        const auto screen = show(keys);
        const auto alert = ui::AlertView::current();
        ASSERT_NE(alert, nullptr) << keys;
        EXPECT_EQ(alert->title(), "No data url found.");
        EXPECT_EQ(screen->webView->superview(), nullptr);
        // Dismissed before the next round, which could otherwise find this alert still up and pass
        // without showing its own.
        alert->tapButton(0);
    }
}

TEST_F(WebScreenTest, ShareMakesAPictureForTheActivitySheet) {
    // The settings come before the screen is made, since its bar button and tint are taken from
    // them.
    AdSettings::shared().shareOn = true;
    AdSettings::shared().shareButtonColor = platform::graphics::colors::blue;
    const auto screen = show<Velk_screen_customHTML>(R"(,"htmlString":"<p>x</p>")");
    const auto share = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->systemItem(), ui::SystemItem::Action);
    EXPECT_EQ(share->tintColor(), platform::graphics::colors::blue);
    share->sendAction();
    settle();
    const auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->items().size(), 1u);
    // get_if gives null unless the item holds an image, so sharing a text or an address would fail
    // the next check.
    const auto* picture = std::get_if<platform::graphics::Image>(&sheet->items().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->pixelWidth(), 0);
}

TEST_F(WebScreenTest, WithFavouritesTheMenuAddsAndRemovesTheScreen) {
    AdSettings::shared().shareOn = true;
    AdSettings::shared().favoriteOn = true;
    const auto screen = show<Velk_screen_customHTML>(R"(,"htmlString":"<p>x</p>")");
    ASSERT_NE(screen->favoriteButton, nullptr);
    // Opens the menu anew for each choice and picks the second action by position, returning its
    // title. The title depends on the stored state: it offers adding at first and removing once
    // the screen is a favourite.
    const auto chooseSecond = [&] {
        screen->navigationItem()->rightBarButtonItem()->sendAction();
        settle();
        const auto menu = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
        EXPECT_NE(menu, nullptr);
        const auto title = menu->actions()[1]->title();
        EXPECT_TRUE(menu->answer(title));
        settle();
        return title;
    };
    EXPECT_EQ(chooseSecond(), "Add To Favorites");
    EXPECT_EQ(loadFavoriteScreens().size(), 1u);
    EXPECT_EQ(chooseSecond(), "Remove From Favorites");
    EXPECT_TRUE(loadFavoriteScreens().empty());
}

TEST_F(WebScreenTest, EndingAScreenEmptiesTheSharedCacheAndKeepsItsCapacity) {
    auto& cache = platform::net::UrlCache::shared();
    // Remembered because a cache can also be emptied by setting its capacity to zero. That would
    // pass the check for the entry but fail the two comparisons at the end.
    const auto capacity = cache.memoryCapacity();
    const auto disk = cache.diskCapacity();
    cache.storeCachedResponse("http://h/x", {});
    {
        auto screen = std::make_shared<Velk_screen_customURL>();
        screen->loadViewIfNeeded();
        // The application may still refer to the screen as the current one. Clearing that leaves
        // the local pointer to release it at the closing brace, which is when the cache must be
        // emptied.
        VelkApplication::shared()->currentScreen = nullptr;
    }
    EXPECT_FALSE(cache.cachedResponse("http://h/x").has_value());
    EXPECT_EQ(cache.memoryCapacity(), capacity);
    EXPECT_EQ(cache.diskCapacity(), disk);
}

} // namespace
} // namespace harrowmere::fixtures
