/*
 * Installs an add-on from a URL against a local HTTP server and checks what the user is shown. An
 * item is dispatched through ActionManager, the archive is fetched into the documents folder, and
 * the screen then offers it while an alert names the copy in Downloads. A bad URL or a refused
 * download has to end in an alert and no offer. Downloads finish after the dispatch returns, so
 * those tests wait for a visible effect before they check the rest. The last test opens another
 * add-on screen twice and expects its notice both times.
 */
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "runtime/ActionManager.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkItem.h"
#include "tests/addons/AddOnsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

class VelkDirectAddonInstallerTest : public fixtures::AddOnScreensFixture {
protected:
    // The base set-up comes first, as the calls below use the fixture's home folder and screens.
    // The server is keyed by the unescaped path, so a request for My%20Pack.mcpack is answered by
    // "/addons/My Pack.mcpack".
    void SetUp() override {
        AddOnScreensFixture::SetUp();
        archive = fixtures::fixturePackArchive(home() / "fixture");
        server.answer("/addons/My Pack.mcpack", {.body = archive});
        server.answer("/addons/Gone.mcpack", {.status = 404, .body = "<html>Not Found</html>"});
        screen = std::make_shared<VelkViewController>();
        navigation = showStack(screen);
    }

    void install(const std::string& settingsJson) {
        VelkItem item;
        item.itemType = "Quor_directAddonInstaller";
        item.jsonVars = std::make_shared<const platform::Json>(platform::Json::parse(settingsJson));
        ActionManager::dispatchAction(item, navigation);
    }

    std::string archive;
    testsupport::LoopbackServer server;
    std::shared_ptr<VelkViewController> screen;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(VelkDirectAddonInstallerTest, TheFetchedArchiveIsOfferedAndItsEscapesAreKept) {
    install(R"({"addonURL": ")" + server.url("/addons/My%20Pack.mcpack") + R"("})");
    // Checked before any wait: the screen has its extra subviews as soon as the dispatch returns.
    EXPECT_EQ(screen->view()->subviews().size() >= 2, true);
    ASSERT_TRUE(waitFor([&] { return screen->documentController() != nullptr; }));
    const auto& offer = screen->documentController()->lastOffer();
    ASSERT_TRUE(offer);
    // The %20 of the URL becomes a space in the name on disk.
    EXPECT_EQ(offer->file, documents() / "My Pack.mcpack");
    EXPECT_EQ(offer->menu, platform::ui::DocumentInteractionController::Menu::Options);
    EXPECT_EQ(platform::readFileContents(offer->file), archive);
    EXPECT_EQ(server.requests().front().path, "/addons/My Pack.mcpack");
    // The user is told where the archive lies.
    const auto alert = platform::ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Installed");
    EXPECT_EQ(alert->message(), offer->outboxCopy.string());
    EXPECT_EQ(offer->outboxCopy, home() / "Downloads" / "My Pack.mcpack");
    EXPECT_EQ(alert->buttonTitle(0), "OK");
    EXPECT_EQ(alert->numberOfButtons(), 1U);
}

TEST_F(VelkDirectAddonInstallerTest, FailuresAlertAndOfferNothing) {
    // A URL that is not a string is refused during the dispatch, so the alert is there without
    // waiting. It is dismissed before the next case.
    install(R"({"addonURL": 12})");
    EXPECT_EQ(alertTitle(), "Add on URL invalid or not found");
    platform::ui::AlertView::current()->tapButton(0);

    platform::ConsoleCapture console;
    install(R"({"addonURL": ")" + server.url("/addons/Gone.mcpack") + R"("})");
    ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() != nullptr; }));
    EXPECT_TRUE(console.contains("Could Not Download MCPack Response status code was unacceptable: 404."));
    // This failure comes as a presented AlertController, not as the AlertView used for a bad URL,
    // hence the cast.
    const auto alert =
        std::dynamic_pointer_cast<platform::ui::AlertController>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Donwnload Failed");
    EXPECT_EQ(alert->message(), "Could Not Download MCPack");
    // The server's 404 page must not be saved as if it were the pack, and the subviews added for
    // the download have to be gone again.
    EXPECT_FALSE(fs::exists(documents() / "Gone.mcpack"));
    EXPECT_EQ(screen->documentController(), nullptr);
    EXPECT_EQ(screen->view()->subviews().size(), 0U);
}

TEST_F(VelkDirectAddonInstallerTest, TheDetailScreenOnlyShowsItsNoticeEachTimeItOpens) {
    for (int visit = 0; visit < 2; ++visit) {
        auto item = std::make_shared<VelkScreen>();
        item->itemType = "Quor_minecraftAddons";
        auto detail = VelkApplication::shared()->handleTapToLoad(item, nullptr, nullptr);
        ASSERT_NE(detail, nullptr);
        navigation->pushViewController(detail, false);
        settle();
        EXPECT_EQ(alertTitle(),
                  "This plugin hasn't been updated w/ downloading assets.  Do you guys still use this?");
        // Closing the alert and popping the screen means the second visit has to raise a notice of
        // its own.
        platform::ui::AlertView::current()->tapButton(0);
        navigation->popViewController(false);
    }
}

} // namespace
} // namespace harrowmere
