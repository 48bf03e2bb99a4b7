/*
 * Plays videos from a playlist and from a direct action, and checks which player is presented and
 * what it shows. A tapped row or action leads to an address, which is either a file used as it is
 * or a watch address resolved by the link script; then the flat or the 360-degree player is
 * presented on the shared navigation. The fixture's loopback server stands in for the script, the
 * thumbnails and the movie, and its request log shows how often the script was asked. Tests assign
 * the playlist member before they tap a row, and close one player before they wait for the next.
 */
#include "media/VelkVRViewController.h"
#include "media/VelkYouTubePlaylist.h"
#include "media/VideoCell.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/av/PlayerViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/media/MediaFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

const fs::path kMovies = fs::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";
constexpr const char* scriptPath = "/Development/Scripts/YouTubeDL/getvideo.php";

// Each channel may be off by less than 0.25, so a red of 0.8 counts as 1 and a red of 0.75 does
// not. The tests ask for channels of 0 or 1, which keeps red, green and yellow apart.
bool isColour(const platform::graphics::Color& colour, double red, double green, double blue) {
    return std::abs(colour.red - red) < 0.25 && std::abs(colour.green - green) < 0.25 &&
           std::abs(colour.blue - blue) < 0.25;
}

// Videos of a playlist or a direct action, resolved by the loopback server's link script, with
// their thumbnails on the same server.
class VideoPlaybackTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        auto& settings = platform::Settings::shared();
        // The server belongs to the base fixture, so its address can be used once the base SetUp
        // has run.
        settings.override(videoLinkServiceSetting, server.baseUrl());
        settings.override(videoThumbnailServiceSetting, server.baseUrl());
        // No test asks a host outside the machine.
        settings.override(videoThumbnailPlaceholderSetting, server.url("/house-banner.png"));
        serveFile("/movies/stripes.mp4", kMovies / "yellowStripeRedThenGreen.mp4", "video/mp4");
        // The path follows the thumbnail pattern /vi/<id>/0.jpg with the id "stripes" of the
        // playlist's first row.
        serveFile("/vi/stripes/0.jpg", fs::path(HARROWMERE_SOURCE_DIR) / "resources/demo/images/harbour.png",
                  "image/png");
        testsupport::ScriptedAnswer link;
        // The script's whole answer is the bare address of the movie, with no line break after it.
        link.body = server.url("/movies/stripes.mp4");
        server.answer(scriptPath, link);
        // A file of the home: the only kind of file a configuration may name besides the bundle's.
        fs::create_directories(home() / "Videos");
        // copy_file throws when the target exists or its directory does not, so this needs the
        // directory made above and a home without the file.
        fs::copy_file(kMovies / "redOverGreen.mp4", home() / "Videos" / "sphere.mp4");
    }

    void serveFile(const std::string& path, const fs::path& file, std::string type) {
        testsupport::ScriptedAnswer answer;
        // An unreadable file becomes an empty body instead of an error here, so a wrong path shows
        // up later as a picture or movie that never appears.
        answer.body = platform::readFileContents(file).value_or("");
        answer.contentType = std::move(type);
        server.answer(path, answer);
    }

    std::string sphereAddress() const {
        return platform::Url::fileUrl(home() / "Videos" / "sphere.mp4").absoluteString();
    }

    // Text in extra goes in front of "childItems" and so must end with a comma, as in
    // "rowHeight":"120",. The tests rely on the row order: 0 is a watch address, 1 a file marked
    // "true", 2 the same file marked "True", 3 a file outside the home.
    std::shared_ptr<VelkYouTubePlaylist> openPlaylist(const std::string& extra = "") {
        return open<VelkYouTubePlaylist>(R"({"itemId":"p","itemType":"Quor_teskYoutubePlaylist",)" + extra +
                                         R"("childItems":[
            {"youTubeURL":"https://www.youtube.com/watch?v=stripes","videoName":"Stripes"},
            {"youTubeURL":")" + sphereAddress() +
                                         R"(","videoName":"Sphere","360Video":"true"},
            {"youTubeURL":")" + sphereAddress() +
                                         R"(","videoName":"Flat sphere","360Video":"True"},
            {"youTubeURL":"file:///etc/hostname","videoName":"Outside"}]})");
    }

    // Gives null both when nothing is presented and when the presented controller is of another
    // type. Asking for ui::ViewController therefore tests whether anything is presented at all.
    template <class Player> std::shared_ptr<Player> presented() const {
        return std::dynamic_pointer_cast<Player>(navigation->presentedViewController());
    }

    void tapRow(int row) {
        const auto cell = playlist->tableView->cellForRowAt({0, row});
        // ASSERT_NE returns from this helper, not from the test, so a test goes on after a missing
        // row with the failure recorded.
        ASSERT_NE(cell, nullptr);
        touches().tap(*cell);
    }

    // The VR player's picture at a fraction of the screen's width and height.
    platform::graphics::Color vrColourAt(const VelkVRViewController& player, double x, double y) {
        // Reads the view's own layer and not a rendered screen, so buttons lying over the view
        // cannot change the colour.
        const auto& contents = player.videoView->layer().contents();
        if (!contents) {
            ADD_FAILURE() << "the 360-degree view shows nothing";
            return {};
        }
        // Fractions must stay below 1: on a picture 400 wide, 0.75 reads column 300, while 1.0
        // would read one past the last column.
        return contents->pixelColor(static_cast<int>(x * contents->pixelWidth()),
                                    static_cast<int>(y * contents->pixelHeight()));
    }

    std::vector<std::string> scriptQueries() const {
        std::vector<std::string> queries;
        for (const auto& request : server.requests()) {
            // Requests for thumbnails and movies reach the same server, so they are left out of
            // the count by their path.
            if (request.path == scriptPath) {
                queries.push_back(request.query);
            }
        }
        return queries;
    }

    std::shared_ptr<VelkYouTubePlaylist> playlist;
};

TEST_F(VideoPlaybackTest, RowsShowNamesAndThumbnailsAtTheConfiguredHeight) {
    playlist = openPlaylist();
    ASSERT_EQ(playlist->tableView->numberOfRowsInSection(0), 4);
    // The cell is looked up again at each poll, and a null or a cell of another type just means
    // waiting on.
    const auto firstRow = [&] {
        return std::dynamic_pointer_cast<VideoCell>(playlist->tableView->cellForRowAt({0, 0}));
    };
    ASSERT_TRUE(waitFor([&] { return firstRow() && firstRow()->videoImageView->image().has_value(); }));
    const auto cell = firstRow();
    EXPECT_EQ(cell->label->text(), "Stripes");
    const double width = cell->contentView()->bounds().width();
    EXPECT_EQ(cell->videoImageView->frame().size, (platform::graphics::Size{75, 75}));
    // The label starts 3% of the content width after the 75-wide picture, and the indicator at 88%
    // of it: for a width of 400 that is 87 and 352.
    EXPECT_DOUBLE_EQ(cell->label->frame().minX(), 75 + 0.03 * width);
    EXPECT_DOUBLE_EQ(cell->indicator->frame().minX(), 0.88 * width);

    // A height that is no number falls back to 75, the same as a missing one.
    for (const auto& [setting, height] : std::vector<std::pair<std::string, double>>{
             {R"("rowHeight":"120",)", 120}, {R"("rowHeight":"abc",)", 75}, {"", 75}}) {
        playlist = openPlaylist(setting);
        EXPECT_EQ(playlist->tableView->rectForRow({0, 1}).height(), height) << setting;
    }
}

TEST_F(VideoPlaybackTest, AWatchAddressPlaysFlatAfterTheAdAttemptWithItsFirstPictureOnScreen) {
    playlist = openPlaylist();
    tapRow(0);
    ASSERT_TRUE(waitFor([&] { return presented<platform::av::PlayerViewController>() != nullptr; }));
    const auto player = presented<platform::av::PlayerViewController>();
    ASSERT_TRUE(waitFor([&] { return player->player()->currentPicture().has_value(); }));
    settle(0.5);
    const auto picture = render("playlist-flat-player.png");
    // The 80 x 40 picture fitted into the screen's width: the yellow stripe on the left, red beside it.
    const double middle = picture.pixelHeight() / 2.0;
    // Fitted to the width, an 80 x 40 picture is half as high as the screen is wide and sits in
    // the middle. The middle row therefore crosses it, with one eighth of the width in the yellow
    // and three quarters in the red.
    EXPECT_TRUE(isColour(picture.pixelColor(picture.pixelWidth() / 8, static_cast<int>(middle)), 1, 1, 0));
    EXPECT_TRUE(
        isColour(picture.pixelColor(picture.pixelWidth() * 3 / 4, static_cast<int>(middle)), 1, 0, 0));
    EXPECT_EQ(scriptQueries(), std::vector<std::string>{"videoid=stripes"});

    // The resolved address is kept; the pending row is used once.
    touches().tap(*player->doneButton());
    settle();
    // Repeats the report of a failed ad attempt by hand. The tap's row has already been used, so
    // no second player may come up.
    playlist->triedToDisplayInterstitialWithSuccess(false);
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
    tapRow(0);
    ASSERT_TRUE(waitFor([&] { return presented<platform::av::PlayerViewController>() != nullptr; }));
    // Still one query after two plays of the row: the second used the address kept from the first.
    EXPECT_EQ(scriptQueries().size(), 1U);
}

TEST_F(VideoPlaybackTest, OnlyTheTextTruePlaysInThe360DegreePlayer) {
    playlist = openPlaylist();
    // Rows 1 and 2 name the same file and differ in the case of one letter, "true" against "True",
    // so the choice of player rests on an exact comparison.
    tapRow(1);
    ASSERT_TRUE(waitFor([&] { return presented<VelkVRViewController>() != nullptr; }));
    settle();
    touches().tap(*presented<VelkVRViewController>()->dismissButton);
    settle();
    tapRow(2);
    EXPECT_TRUE(waitFor([&] { return presented<platform::av::PlayerViewController>() != nullptr; }));
}

TEST_F(VideoPlaybackTest, AFileOutsideTheBundleAndTheHomeIsNotPlayed) {
    playlist = openPlaylist();
    const platform::ConsoleCapture console;
    tapRow(3);
    // Gives a player the time to appear, so that the check for none below means something.
    settle();
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
    EXPECT_TRUE(console.contains("file:///etc/hostname is no web address and no file of the application"));
}

TEST_F(VideoPlaybackTest, AMovieThatDoesNotPlayIsAnAlertThatClosesThePlayer) {
    // Replaces the movie served by SetUp. The link still resolves and the content type still says
    // video, so the failure comes from the body, after the player has been presented.
    server.answer("/movies/stripes.mp4", {.body = "<html>Not a movie</html>", .contentType = "video/mp4"});
    playlist = openPlaylist();
    const platform::ConsoleCapture console;
    tapRow(0);
    ASSERT_TRUE(waitFor([&] { return alertTitle() == "Error"; }));
    EXPECT_EQ(alertMessage(), "The video could not be played.");
    EXPECT_TRUE(console.contains("Cannot play the movie")) << "the console line stays";
    // The player is still up behind the alert; answering OK is what takes it away.
    ASSERT_NE(presented<platform::av::PlayerViewController>(), nullptr);
    answerAlert("OK");
    settle();
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
}

TEST_F(VideoPlaybackTest, The360DegreePlayerLoopsAndTogglesBetweenMonoAndStereo) {
    playlist = openPlaylist();
    tapRow(1);
    ASSERT_TRUE(waitFor([&] { return presented<VelkVRViewController>() != nullptr; }));
    const auto player = presented<VelkVRViewController>();
    // The spinner turns until the video has loaded.
    ASSERT_TRUE(waitFor([&] { return player->activityIndicator->superview() == nullptr; }));
    EXPECT_TRUE(player->videoView->isPlaying());
    render("vr-player-mono.png");
    // Looking ahead, the mono sphere is red above the horizon and green below it.
    EXPECT_TRUE(isColour(vrColourAt(*player, 0.5, 0.1), 1, 0, 0));
    EXPECT_TRUE(isColour(vrColourAt(*player, 0.5, 0.9), 0, 1, 0));

    // The one-second video ends and starts again from its beginning.
    ASSERT_TRUE(waitFor([&] { return player->currentDuration.load() >= player->videoView->duration(); }));
    // The wait before this one saw the position reach the end, so a position below 0.5 now can
    // only come from a new start.
    ASSERT_TRUE(waitFor([&] { return player->currentDuration.load() < 0.5; }));

    touches().tap(*player->revertButton);
    EXPECT_EQ(alertTitle(), "VR Not Displaying Correctly?");
    EXPECT_EQ(alertMessage(),
              "The player is displaying in Mono format. Would you like to try toggling the format?");
    answerAlert("OK");
    EXPECT_EQ(player->videoView->videoType(), platform::kits::VRVideoType::stereoOverUnder);
    // Changing the format keeps the address, so the same movie goes on in the new layout.
    EXPECT_EQ(player->videoView->url(), platform::Url::fromString(sphereAddress()));
    // The view may have no picture while the movie loads again, and vrColourAt would record a
    // failure for that, so the contents are checked first. The sampled point was green in mono and
    // turns red in stereo.
    ASSERT_TRUE(waitFor([&] {
        return player->videoView->layer().contents() && isColour(vrColourAt(*player, 0.5, 0.9), 1, 0, 0);
    }));
    render("vr-player-stereo.png");
    // The stereo sphere is the top eye's: red all round.
    touches().tap(*player->revertButton);
    EXPECT_EQ(alertMessage(),
              "The player is displaying in Stereo format. Would you like to try toggling the format?");
    answerAlert("OK");
    EXPECT_EQ(player->videoPlayerFormat, VideoPlayerFormat::mono);

    touches().tap(*player->dismissButton);
    settle();
    EXPECT_EQ(presented<ui::ViewController>(), nullptr);
}

// The 360-degree view's own button of that name.
std::shared_ptr<ui::View> kitButton(const platform::kits::VRVideoView& view, const std::string& name) {
    // Searches the direct subviews, not deeper ones. A missing name is recorded as a failure and
    // gives null, which the callers check before tapping.
    for (const auto& subview : view.subviews()) {
        if (subview->accessibilityIdentifier() == name) {
            return subview;
        }
    }
    ADD_FAILURE() << "no button " << name;
    return nullptr;
}

// Viewer mode shows each eye's sphere beside the other's, for a headset; full screen covers the
// window whatever frame the view had, and gives that frame back when it is left.
TEST_F(VideoPlaybackTest, TheViewerModeShowsBothEyesSideBySideAndFullScreenFillsTheWindow) {
    playlist = openPlaylist();
    tapRow(1);
    ASSERT_TRUE(waitFor([&] { return presented<VelkVRViewController>() != nullptr; }));
    const auto player = presented<VelkVRViewController>();
    ASSERT_TRUE(waitFor([&] { return player->activityIndicator->superview() == nullptr; }));
    settle();
    // This reference is used to the end of the test, across the change of format, so it relies on
    // the player keeping the same view object.
    const auto& sphere = *player->videoView;

    const auto viewer = kitButton(sphere, "Viewer mode");
    ASSERT_NE(viewer, nullptr);
    touches().tap(*viewer);
    EXPECT_EQ(sphere.displayMode(), platform::kits::VRDisplayMode::cardboardVR);
    // Mono: both eyes see the one sphere, red above the horizon and green below.
    for (const double x : {0.25, 0.75}) {
        // 0.25 and 0.75 are the middles of the left and right halves, one for each eye.
        EXPECT_TRUE(isColour(vrColourAt(*player, x, 0.1), 1, 0, 0)) << x;
        EXPECT_TRUE(isColour(vrColourAt(*player, x, 0.9), 0, 1, 0)) << x;
    }
    touches().tap(*player->revertButton);
    answerAlert("OK");
    // Stereo: the left eye's sphere (the picture's top half, red) on the left, the right eye's
    // (green) on the right.
    ASSERT_TRUE(waitFor([&] {
        // Both points change colour with the format: the lower left was green and the upper right
        // red in mono, so the wait cannot end on an old picture.
        return sphere.layer().contents() && isColour(vrColourAt(*player, 0.25, 0.9), 1, 0, 0) &&
               isColour(vrColourAt(*player, 0.75, 0.1), 0, 1, 0);
    }));
    render("vr-player-viewer-mode.png");
    // The same button leads back to the embedded mode.
    touches().tap(*viewer);
    EXPECT_EQ(sphere.displayMode(), platform::kits::VRDisplayMode::embedded);
    EXPECT_TRUE(isColour(vrColourAt(*player, 0.75, 0.1), 1, 0, 0)) << "one view again, the left eye's";

    // A frame unlike the window's, so that both filling the window and the return to this frame
    // can be seen.
    const platform::graphics::Rect inset{20, 60, 200, 150};
    player->videoView->setFrame(inset);
    settle();
    const auto fullScreen = kitButton(sphere, "Full screen");
    ASSERT_NE(fullScreen, nullptr);
    touches().tap(*fullScreen);
    EXPECT_EQ(sphere.displayMode(), platform::kits::VRDisplayMode::fullscreen);
    // Converting to nullptr gives window coordinates, so the view must cover the window wherever
    // its parent lies.
    EXPECT_EQ(sphere.convertRectTo(sphere.bounds(), nullptr), window->bounds());
    const auto& layers = player->view()->subviews();
    // Later subviews are drawn over earlier ones, so the dismiss button needs the higher index to
    // stay visible and tappable.
    EXPECT_GT(std::ranges::find(layers, player->dismissButton) - layers.begin(),
              std::ranges::find(layers, player->videoView) - layers.begin())
        << "the way out stays above it";
    settle();
    touches().tap(*fullScreen);
    EXPECT_EQ(sphere.frame(), inset);
}

TEST_F(VideoPlaybackTest, TheButtonsOfThe360DegreePlayerSitAtTheTopCorners) {
    const auto player = VelkVRViewController::initWithVideoUrl(*platform::Url::fromString(sphereAddress()));
    const double width = player->view()->frame().width();
    // For a view 400 wide the side is 24, which puts the right button at x = 400 - 24 - 10 = 366.
    const double side = 0.06 * width;
    EXPECT_EQ(player->dismissButton->frame(), (platform::graphics::Rect{10, 25, side, side}));
    EXPECT_EQ(player->revertButton->frame(), (platform::graphics::Rect{width - side - 10, 25, side, side}));
    EXPECT_TRUE(player->videoView->enableCardboardButton());
    EXPECT_TRUE(player->videoView->enableFullscreenButton());
}

TEST_F(VideoPlaybackTest, TheDirectActionPlaysFlatOnlyWithoutTheKeyIs360) {
    platform::ClassRegistry::shared().registerClass<VelkViewController>("VelkViewController");
    open<VelkViewController>(R"({"itemId":"host","itemType":"VelkViewController"})");
    // The presence of the key decides, not its value: "false" and the empty text both lead to the
    // 360-degree player.
    const struct {
        std::string settings;
        bool in360;
    } cases[] = {
        {R"("youTubeURL":")" + sphereAddress() + R"(")", false},
        {R"("youTubeURL":")" + sphereAddress() + R"(","is360":"false")", true},
        {R"("youTubeURL":3,"is360":"")", true},
    };
    platform::Settings::shared().override(videoDefaultAddressSetting,
                                          "https://www.youtube.com/watch?v=stripes");
    for (const auto& c : cases) {
        const auto document =
            platform::parseJson(R"({"itemId":"a","itemType":"Quor_directVRVideo",)" + c.settings + "}");
        ASSERT_TRUE(document.ok());
        const auto json = std::make_shared<const platform::Json>(document.value());
        VelkApplication::shared()->handleTapToLoad(makeScreen(json, *json), nullptr, navigation);
        ASSERT_TRUE(waitFor([&] { return presented<ui::ViewController>() != nullptr; })) << c.settings;
        EXPECT_EQ(presented<VelkVRViewController>() != nullptr, c.in360) << c.settings;
        settle();
        // The wait above accepts any presented controller, so a player left open would satisfy the
        // next case at once.
        navigation->dismiss(false);
        settle();
    }
    // The number stood for no address: the default video was resolved.
    EXPECT_EQ(scriptQueries(), std::vector<std::string>{"videoid=stripes"});
}

} // namespace
} // namespace harrowmere::fixtures
