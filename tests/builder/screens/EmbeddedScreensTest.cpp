// Child screens and videos embedded in rectangles of free-form screens.
#include "builder/elements/ElementViews.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/av/MediaPlayer.h"
#include "platform/av/PlayerLayer.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/Settings.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/VelkApplication.h"
#include "tests/builder/support/BuilderFixture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

using platform::av::MediaPlayerStatus;
using platform::av::PlayerLayer;

const std::filesystem::path kMovieFixtures =
    std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

using EmbeddedScreens = BuilderFixture;

// Origin (40, 300) and size 200 by 150, in the text form that the placeholder's frame key takes.
constexpr std::string_view placeholderFrame = "{{40, 300}, {200, 150}}";

// A host whose one element is a placeholder for `itemId`, then the other screens.
std::string hostEmbedding(std::string_view itemId, std::string_view hostKeys, std::string_view others) {
    // The element has a frame text and also left, top, width and height; the view's place comes
    // from the former, as the 1 by 1 values are just there to make it a valid element. Host keys
    // and further screens are pasted in as they are, so a text that is not empty must begin with
    // its own comma.
    return R"([{"itemId":"host","itemType":"Velk_ultimatScreenCreator")" + std::string(hostKeys) +
           R"(,"elements":[{"itemType":"customScreen","frame":")" + std::string(placeholderFrame) +
           R"(","loadScreenWithItemId":")" + std::string(itemId) +
           R"(","left":"0","top":"0","width":"1","height":"1"}]})" + std::string(others) + "]";
}

TEST_F(EmbeddedScreens, aChildScreenFillsItsRectangleWithoutAdsAndItsButtonsWork) {
    setScreens(hostEmbedding(
        "inner", "",
        R"(,{"itemId":"inner","itemType":"Velk_ultimatScreenCreator","elements":")" +
            legacyElementsText(R"([{"itemType":"button","elementText":"Open","elementButtonScreenId":"opened",
                "elementLeft":"0","elementTop":"0","elementWidth":"100","elementHeight":"40"}])") +
            R"("},{"itemId":"opened","itemType":"OpenedScreen"})"));
    const auto host = showScreen("host");
    // Has to stop the test when it fails, because the lines below take the first embedded screen.
    ASSERT_EQ(host->embeddedScreens().size(), 1u);
    const auto child = std::dynamic_pointer_cast<VelkUltimateScreenCreator>(host->embeddedScreens().front());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent(), host);
    EXPECT_EQ(child->view()->superview(), host->scrollView());
    EXPECT_EQ(child->view()->frame(), host->elements().front()->frame());
    EXPECT_TRUE(child->dontShowAds());
    // Loading the child must not make it the application's current screen.
    EXPECT_EQ(VelkApplication::shared()->currentScreen, host);
    render("embedded-screen.png");

    ASSERT_FALSE(child->elements().empty());
    // The child has no navigation stack of its own here: its button pushes onto the host's, which
    // then holds two screens.
    touches().tap(*child->elements().front());
    settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<OpenedScreen>(navigation->topViewController()), nullptr);
}

TEST_F(EmbeddedScreens, afterAFullScreenAdAHostWithoutChildrenTakesItsEmbeddedScreensBack) {
    setScreens(R"([{"itemId":"host","itemType":"Velk_ultimatScreenCreator","elements":[
        {"itemType":"customScreen","frame":"{{0, 0}, {100, 100}}","loadScreenWithItemId":"first","left":"0","top":"0","width":"1","height":"1"},
        {"itemType":"customScreen","frame":"{{0, 120}, {100, 100}}","loadScreenWithItemId":"second","left":"0","top":"0","width":"1","height":"1"}]},
        {"itemId":"first","itemType":"OpenedScreen"},{"itemId":"second","itemType":"OpenedScreen"}])");
    const auto host = showScreen("host");
    ASSERT_EQ(host->embeddedScreens().size(), 2u);
    // A copy of the list, so that it stays the same to compare with while the children are removed
    // one by one.
    const auto embedded = host->embeddedScreens();

    // The children are still in place for this first call, and it must neither add them twice nor
    // change their order. The second call finds none and has to put both back.
    host->interstitialDidDismissScreen();
    EXPECT_EQ(host->children(), embedded);
    for (const auto& child : embedded) {
        child->removeFromParent();
    }
    host->interstitialDidDismissScreen();
    EXPECT_EQ(host->children(), embedded);
}

TEST_F(EmbeddedScreens, anActionOrAnUnknownIdEmbedsNothingAndRunsNothing) {
    for (const std::string id : {"alert", "nobody"}) {
        SCOPED_TRACE(id);
        // Clears what the round before has registered, so that each id is looked up among this
        // round's screens.
        VelkApplication::shared()->screens.clear();
        setScreens(
            hostEmbedding(id, "", R"(,{"itemId":"alert","itemType":"Dax_AlertView","alertTitle":"Hello"})"));
        const auto host = showScreen("host");
        // "alert" names an existing entry that is an action and not a screen, and "nobody" names
        // none. Both must end the same way, without an alert or a presented controller.
        EXPECT_TRUE(host->embeddedScreens().empty());
        EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
        EXPECT_EQ(host->presentedViewController(), nullptr);
        EXPECT_EQ(VelkApplication::shared()->currentScreen, host);
    }
}

TEST_F(EmbeddedScreens, aScreenIsNeverEmbeddedInItselfNorInAScreenThatHoldsIt) {
    // Stops right after the last key's colon, so the caller adds the quoted id and the closing
    // brace.
    const std::string placeholder =
        R"({"itemType":"customScreen","frame":"{{0, 0}, {200, 150}}","left":"0","top":"0","width":"1","height":"1",
            "loadScreenWithItemId":)";
    setScreens(R"([{"itemId":"host","itemType":"Velk_ultimatScreenCreator","elements":[)" + placeholder +
               R"("host"},)" + placeholder + R"("outer"}]},
        {"itemId":"outer","itemType":"Velk_ultimatScreenCreator","elements":[)" +
               placeholder + R"("host"}]}])");
    const auto host = showScreen("host");
    settle();
    // The host has two placeholders, for itself and for "outer". The first is refused and the
    // second accepted; the placeholder for "host" inside "outer" is then refused as well, which
    // ends what would otherwise be an endless nesting.
    ASSERT_EQ(host->embeddedScreens().size(), 1u) << "the outer screen alone";
    const auto outer = std::dynamic_pointer_cast<VelkUltimateScreenCreator>(host->embeddedScreens().front());
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->embeddedScreens().empty()) << "the outer screen does not take the host in again";
}

class EmbeddedVideos : public BuilderFixture {
protected:
    void SetUp() override {
        BuilderFixture::SetUp();
        // A bundle of the striped movie alone.
        const auto bundle = home() / "bundle";
        std::filesystem::create_directories(bundle);
        std::filesystem::copy_file(kMovieFixtures / "yellowStripeRedThenGreen.mp4", bundle / "stripes.mp4");
        // Points the bundle at the test's own folder, so the video name "stripes" finds
        // stripes.mp4 there.
        platform::Settings::shared().override(platform::bundleSetting, bundle.string());
    }

    // Embeds one video entry in a new host. The list of screens is emptied first, so a test may
    // call this several times with other keys.
    std::shared_ptr<VelkUltimateScreenCreator> showVideo(std::string_view hostKeys,
                                                         std::string_view videoKeys) {
        VelkApplication::shared()->screens.clear();
        setScreens(
            hostEmbedding("call", hostKeys,
                          R"(,{"itemId":"call","itemType":"VelkVideoCall")" + std::string(videoKeys) + "}"));
        return showScreen("host");
    }

    // The container's player, once it has settled.
    static std::shared_ptr<platform::av::MediaPlayer> playerOf(const VelkUltimateScreenCreator& host) {
        // The video container is the last view in the host's scroll view, and its player layer is
        // the first sublayer. Without a sublayer, or with one of another class, there is no player
        // and the result is null.
        const auto& sublayers = host.scrollView()->subviews().back()->layer().sublayers();
        const auto layer =
            sublayers.empty() ? nullptr : std::dynamic_pointer_cast<PlayerLayer>(sublayers.front());
        return layer ? layer->player() : nullptr;
    }

    bool waitUntilPlaying(const VelkUltimateScreenCreator& host) {
        // The player is looked up again on each try, as it may not exist yet when the waiting
        // starts.
        return waitFor([&] {
            const auto player = playerOf(host);
            return player && player->status() == MediaPlayerStatus::readyToPlay;
        });
    }
};

enum class Seen { yellow, green, other };

// The position is given as fractions of the frame, so 0.5 and 0.5 mean its middle. The limits
// leave room for the colour shifts of video decoding; red, or a band beside the picture, counts as
// other.
Seen seenAt(const platform::graphics::Image& picture, const platform::graphics::Rect& frame, double fx,
            double fy) {
    const auto colour = picture.pixelColor(static_cast<int>(frame.origin.x + frame.size.width * fx),
                                           static_cast<int>(frame.origin.y + frame.size.height * fy));
    if (colour.red > 0.7 && colour.green > 0.7 && colour.blue < 0.3) {
        return Seen::yellow;
    }
    if (colour.green > 0.7 && colour.red < 0.3) {
        return Seen::green;
    }
    return Seen::other;
}

TEST_F(EmbeddedVideos, aBundleVideoShowsItsPictureOfSecondOneInTheHostsGravity) {
    struct Case {
        std::string videoScale;
        Seen leftEdge;
        Seen nearTop;
    };
    // The placeholder is about 4:3 and the movie 2:1, its stripe a quarter of its width:
    // stretched or fitted, the stripe is a quarter of the container's width; filled, the
    // movie's sides are cut off and an eighth is left. Fitted, bands lie above and below.
    for (const Case& each :
         {Case{"", Seen::yellow, Seen::green}, Case{R"(,"videoScale":"aspect")", Seen::yellow, Seen::other},
          Case{R"(,"videoScale":"aspectFill")", Seen::green, Seen::green}}) {
        SCOPED_TRACE(each.videoScale);
        const auto host = showVideo(each.videoScale, R"(,"videoName":"stripes")");
        const auto container = host->scrollView()->subviews().back();
        EXPECT_EQ(container->frame(), host->elements().front()->frame());
        // The video gets a container view but does not count as an embedded screen.
        EXPECT_TRUE(host->embeddedScreens().empty());
        ASSERT_TRUE(waitUntilPlaying(*host));
        // The clock is moved by the test and not awaited, once the player is ready, so the picture
        // drawn is the one at second one.
        clock().advance(1);
        // The rendered picture shows the whole window, so the container's corner is converted to
        // root coordinates before it is probed.
        const platform::graphics::Rect frame{container->convertToRoot({0, 0}), container->bounds().size};
        const auto picture = render("embedded-video.png");
        EXPECT_EQ(seenAt(picture, frame, 0.6, 0.5), Seen::green);
        EXPECT_EQ(seenAt(picture, frame, 0.18, 0.5), each.leftEdge);
        EXPECT_EQ(seenAt(picture, frame, 0.6, 0.05), each.nearTop);
    }
}

TEST_F(EmbeddedVideos, aWatchAddressPlaysTheDirectLinkTheScriptAnswers) {
    // Sends the link lookup to the local test server, which answers the script's path with the
    // address of a movie that it also serves.
    platform::Settings::shared().override(videoLinkServiceSetting, server->baseUrl());
    server->answer("/stripes.mp4",
                   {.body = *platform::readFileContents(kMovieFixtures / "yellowStripeRedThenGreen.mp4"),
                    .contentType = "video/mp4"});
    const auto script = platform::Url::fromString(YouTubeDownloader::directLinkScriptURL());
    server->answer(script->path(), {.body = server->url("/stripes.mp4")});
    const auto host = showVideo("", R"(,"videoURL":"https://www.youtube.com/watch?v=harbour")");
    ASSERT_TRUE(waitUntilPlaying(*host));
    // The player must hold the address from the script's answer and not the watch page's.
    EXPECT_EQ(playerOf(*host)->url().absoluteString(), server->url("/stripes.mp4"));
}

TEST_F(EmbeddedVideos, videosThatCannotBePlayedLeaveTheContainerEmpty) {
    std::filesystem::create_directories(home() / "outside");
    // A playable movie outside the bundle, so that its refusal comes from the place and not from a
    // missing file.
    std::filesystem::copy_file(kMovieFixtures / "yellowStripeRedThenGreen.mp4",
                               home() / "outside/stripes.mp4");
    struct Case {
        std::string videoKeys;
        std::string consoleLine;
    };
    const std::vector<Case> cases{
        {R"(,"videoName":"missing")", "missing does not exist in the project"},
        {R"(,"videoName":"../bundle/stripes")", "../bundle/stripes does not exist in the project"},
        {R"(,"videoURL":"file://)" + (home() / "outside/stripes.mp4").string() + "\"",
         "is not a file of the application; it is not played"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.videoKeys);
        // Starts before the host is shown, because the line is written while the video is being
        // embedded.
        platform::ConsoleCapture console;
        const auto host = showVideo("", each.videoKeys);
        EXPECT_EQ(playerOf(*host), nullptr);
        EXPECT_TRUE(console.contains(each.consoleLine));
    }
}

} // namespace
} // namespace harrowmere::fixtures
