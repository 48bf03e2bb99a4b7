/*
 * Drives the program by scripts of taps and waits through a playlist, a 360-degree player, a
 * gallery and a video call. Each test gets a site folder written afresh: the files go in first,
 * then a local service starts on the folder, and each run loads its configuration from there. The
 * scripts carry most of the checks, since a step that fails makes the exit code other than zero.
 * What a script cannot tell is read afterwards from the dumps, the standard error and a snapshot.
 */
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// Media as a person meets it: a playlist whose movie is no movie, a 360-degree movie in viewer
// mode and full screen, and a video call whose recording may not go into the photos.
class MediaEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        // The folders must be there before the files are written, as an output stream makes the
        // file but not the folder it stands in.
        const auto site = work / "site";
        fs::create_directories(site / "apps");
        fs::create_directories(site / "videos");
        fs::create_directories(site / "images");
        fs::copy_file(fs::path(HARROWMERE_SOURCE_DIR) / "tests/app/program/fixture/images/deck.png",
                      site / "images/deck.png");
        fs::create_directories(site / "Development/Scripts/YouTubeDL");
        // A movie of the home, which a configuration may name as a file.
        const auto sphere = work / "home/Videos/sphere.mp4";
        // The movie lies in the run's home and not under the site, so the sphere screen reaches it
        // by a file link and not through the service.
        fs::create_directories(sphere.parent_path());
        fs::copy_file(fs::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av/redOverGreen.mp4", sphere);
        // The raw string is closed and opened again around the movie's path, as the work folder is
        // known only at run time. The service's address is known later still, once it has started
        // below, so the gallery's picture is named with the {{service}} mark instead of an
        // address.
        std::ofstream(site / "apps/MEDIA.json") << R"({"Ostra_appConfig": {"Ostra_items": [{
            "Ostra_themes": [{"itemId": "theme"}],
            "Ostra_tabs": [{"itemId": "t1", "textLabel": "Videos", "homeScreenItemId": "videos"},
                           {"itemId": "t2", "textLabel": "Call", "homeScreenItemId": "call"},
                           {"itemId": "t3", "textLabel": "Sphere", "homeScreenItemId": "sphere"},
                           {"itemId": "t4", "textLabel": "Gallery", "homeScreenItemId": "gallery"}],
            "Ostra_screens": [
                {"itemId": "videos", "itemType": "Quor_teskYoutubePlaylist", "itemNickname": "Videos",
                 "childItems": [{"youTubeURL": "https://www.youtube.com/watch?v=broken", "videoName": "Broken"}]},
                {"itemId": "call", "itemType": "VelkVideoCall", "itemNickname": "Call",
                 "videoName": "harbourCall", "allowRecording": "true"},
                {"itemId": "sphere", "itemType": "Quor_teskYoutubePlaylist", "itemNickname": "Sphere",
                 "childItems": [{"youTubeURL": "file://)" +
                                                       sphere.string() + R"(", "videoName": "Red over green",
                                 "360Video": "true"}]},
                {"itemId": "gallery", "itemType": "Quor_teskImageGallery", "itemNickname": "Gallery",
                 "imageTitle": "1", "childItems": [{"imageURL": "{{service}}/images/deck.png", "imageTitle": "Deck"}]}]}]}})";
        // Nothing here is a script in spite of the name: the file holds just the link that answers
        // a question about a video. It leads to the file below, so the link is found and it is the
        // movie itself that fails.
        std::ofstream(site / "Development/Scripts/YouTubeDL/getvideo.php") << "{{service}}/videos/broken.mp4";
        // HTML under a movie's name: the download succeeds and only the reading of it as a movie
        // can go wrong. Each of these streams is a temporary, closed at the end of its statement,
        // so the files are complete when the service starts.
        std::ofstream(site / "videos/broken.mp4") << "<html>Not a movie</html>";

        service = serve::ConfigurationService::start(site);
        // A fatal failure in SetUp keeps the test's body from running, so run() may use the
        // service without asking again.
        ASSERT_NE(service, nullptr);
    }

    // Runs a script on the MEDIA configuration. Links and thumbnails of videos are asked of the
    // local service, so the YouTube address in the configuration needs no outside network, and the
    // photos refuse access in each run. The empty braces are where further program options would
    // go. A test's own variables come last, after a space, as NAME=value pairs.
    fixtures::ProgramOutcome run(const std::string& script, const std::string& environment = {}) {
        return fixtures::runScript(service->dataURL("MEDIA"), work, script, {},
                                   "HARROWMERE_VIDEO_LINK_SERVICE=" + service->address() +
                                       " HARROWMERE_VIDEO_THUMBNAIL_SERVICE=" + service->address() +
                                       " HARROWMERE_PHOTOS_AUTHORIZATION=denied " + environment);
    }

    // Held by the fixture so that the service answers for as long as the test runs its scripts.
    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(MediaEndToEndTest, AMovieThatDoesNotPlaySaysSoAndClosesItsPlayer) {
    // The alert must be answered before the screen behind it can be judged. The second's wait
    // gives the player time to go; then its Done must be missing and the playlist's row must show
    // again.
    const auto outcome = run("wait-for Broken\n"
                             "tap Broken\n"
                             "wait-for The video could not be played.\n"
                             "tap OK\n"
                             "wait 1\n"
                             "expect-not Done\n"
                             "expect Broken\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The person gets the friendly sentence, while the console line names the failure for whoever
    // reads the log. The test asks for both.
    EXPECT_NE(outcome.standardError.find("Cannot play the movie"), std::string::npos)
        << outcome.standardError;
}

// Viewer mode draws the stereo pair, the top half's sphere (red) for the left eye and the bottom
// half's (green) for the right, side by side; full screen covers the window.
TEST_F(MediaEndToEndTest, The360DegreePlayerShowsBothEyesInViewerModeAndFillsTheWindowInFullScreen) {
    // Viewer mode is tapped twice, on and off again, so that full screen is looked at by itself.
    // The snapshot is taken while viewer mode is on, after a second for the picture to arrive. The
    // last line finds the playlist's row again, which shows that the player closed.
    const auto outcome = run("tab Sphere\n"
                             "wait-for Red over green\n"
                             "tap Red over green\n"
                             "wait-for Video format\n"
                             "tap Video format\n"
                             "tap OK\n"
                             "tap Viewer mode\n"
                             "wait 1\n"
                             "snapshot viewer.png\n"
                             "dump -\n"
                             "tap Viewer mode\n"
                             "tap Full screen\n"
                             "dump -\n"
                             "tap Close video\n"
                             "expect Red over green\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // Both dumps land in the same standard output, the first with viewer mode on and the second in
    // full screen. The rectangle is the whole window of 375 by 667 points in each.
    EXPECT_NE(outcome.standardOutput.find("VRVideoView (0,0 375x667) viewer mode"), std::string::npos)
        << outcome.standardOutput;
    EXPECT_NE(outcome.standardOutput.find("VRVideoView (0,0 375x667) full screen"), std::string::npos)
        << outcome.standardOutput;
    const auto picture = platform::graphics::readImageFile(work / "viewer.png");
    ASSERT_TRUE(picture);
    // 375 by 667 points at scale 2, away from the buttons.
    for (const int y : {300, 1000}) {
        // The snapshot is 750 pixels wide, so the eyes meet at x 375: 180 lies in the left half
        // and 570 in the right. The heights 300 and 1000 lie on either side of the middle at 667.
        // A picture still stacked top over bottom would show one colour on both sides at 300 and
        // fail.
        const auto left = picture->pixelColor(180, y);
        const auto right = picture->pixelColor(570, y);
        // Colours run from 0 to 1. A lead of 0.5 proves which half is seen and leaves room for
        // what the movie's compression does to pure red and green.
        EXPECT_GT(left.red, left.green + 0.5) << y;
        EXPECT_GT(right.green, right.red + 0.5) << y;
    }
}

// The pictures end where the banner above the tab bar begins, as every screen's content does.
TEST_F(MediaEndToEndTest, TheGallerysPicturesStayAboveTheBannerAndTheTabBar) {
    const auto outcome = run("tab Gallery\n"
                             "wait-for Deck\n"
                             "dump -\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The numbers must join without a gap: the pictures begin at 64 and are 499 high, which ends
    // at 563, where the banner begins. Its 55 points end at 618, and the 49 of the tab bar fill
    // the window to 667.
    EXPECT_TRUE(fixtures::hasLineWith(outcome.standardOutput, {"BannerView (0,563 375x55)"}))
        << outcome.standardOutput;
    EXPECT_TRUE(fixtures::hasLineWith(outcome.standardOutput, {"ScrollView (0,64 375x499)"}))
        << outcome.standardOutput;
}

TEST_F(MediaEndToEndTest, ARecordingThatMayNotGoIntoThePhotosIsToldToThePerson) {
    // The refusal comes from the environment that run() sets. The second's wait before End gives
    // the call something to record, without which there would be little to view or save.
    const auto outcome = run("tab Call\n"
                             "wait-for End\n"
                             "wait 1\n"
                             "tap End\n"
                             "wait-for View\n"
                             "tap View\n"
                             "tap Save Video\n"
                             "wait-for Video Not Saved\n"
                             "tap OK\n");
    // The exit code is enough here, as the script cannot get past its wait for "Video Not Saved"
    // unless that alert is shown.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

// The variable set for the test's process while it lives, as it was before afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv is called, because the pointer from getenv may no
        // longer be valid once the variable is changed.
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        // A variable that was not set is removed again and not left empty, since programs may tell
        // the two apart.
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would put the old value back a second time, perhaps over a change made in between.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    // Without a value when the variable was not set before, which differs from holding an empty
    // string.
    std::optional<std::string> before_;
};

// On a desktop whose sound system is ALSA (here one without devices, so that nothing real is
// reached) the video call's recording hears SDL's silent dummy microphone, not the desktop's,
// unless the test names the driver itself.
TEST_F(MediaEndToEndTest, ARecordingHearsNoMicrophoneOfTheDesktopUnlessTheTestChoosesTheDriver) {
    const auto noDevices = work / "no-devices.conf";
    // A temporary stream opened and closed at once leaves an empty file, and so a configuration
    // that names no devices.
    std::ofstream{noDevices};
    const EnvironmentVariable desktopDriver("SDL_AUDIODRIVER", "alsa");
    const EnvironmentVariable desktopDevices("ALSA_CONFIG_PATH", noDevices.string());
    // The driver is "alsa" in the surrounding environment in both cases. What differs is whether
    // the test also passes it to run(), and only then may the missing microphone be reported.
    const struct {
        const char* environment;
        bool microphoneMissing;
    } cases[] = {{"", false}, {"SDL_AUDIODRIVER=alsa", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.environment);
        const auto outcome = run("tab Call\n"
                                 "wait-for End\n"
                                 "wait 1\n"
                                 "tap End\n"
                                 "wait-for View\n",
                                 test.environment);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        // The message is looked for in both outputs together, so the test does not depend on which
        // of them carries it.
        const bool saysSo =
            fixtures::hasLineWith(outcome.standardOutput + outcome.standardError,
                                  {"the microphone is not recorded (There is no capture device"});
        // Compared as equal so that both directions count: the message must be missing in the
        // first case and present in the second.
        EXPECT_EQ(saysSo, test.microphoneMissing) << outcome.standardOutput << outcome.standardError;
    }
}

} // namespace
} // namespace harrowmere::program
