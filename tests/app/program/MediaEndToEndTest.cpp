#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// Media failures as a person meets them: a playlist whose movie is no movie, and a video
// call whose recording may not go into the photos.
class MediaEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        const auto site = work / "site";
        fs::create_directories(site / "apps");
        fs::create_directories(site / "videos");
        fs::create_directories(site / "Development/Scripts/YouTubeDL");
        std::ofstream(site / "apps/MEDIA.json") << R"({"Ostra_appConfig": {"Ostra_items": [{
            "Ostra_themes": [{"itemId": "theme"}],
            "Ostra_tabs": [{"itemId": "t1", "textLabel": "Videos", "homeScreenItemId": "videos"},
                           {"itemId": "t2", "textLabel": "Call", "homeScreenItemId": "call"}],
            "Ostra_screens": [
                {"itemId": "videos", "itemType": "Quor_teskYoutubePlaylist", "itemNickname": "Videos",
                 "childItems": [{"youTubeURL": "https://www.youtube.com/watch?v=broken", "videoName": "Broken"}]},
                {"itemId": "call", "itemType": "VelkVideoCall", "itemNickname": "Call",
                 "videoName": "harbourCall", "allowRecording": "true"}]}]}})";
        std::ofstream(site / "Development/Scripts/YouTubeDL/getvideo.php") << "{{service}}/videos/broken.mp4";
        std::ofstream(site / "videos/broken.mp4") << "<html>Not a movie</html>";
        service = serve::ConfigurationService::start(site);
        ASSERT_NE(service, nullptr);
    }

    fixtures::ProgramOutcome run(const std::string& script) {
        return fixtures::runScript(service->dataURL("MEDIA"), work, script, {},
                                   "HARROWMERE_VIDEO_LINK_SERVICE=" + service->address() +
                                       " HARROWMERE_VIDEO_THUMBNAIL_SERVICE=" + service->address() +
                                       " HARROWMERE_PHOTOS_AUTHORIZATION=denied");
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(MediaEndToEndTest, AMovieThatDoesNotPlaySaysSoAndClosesItsPlayer) {
    const auto outcome = run("wait-for Broken\n"
                             "tap Broken\n"
                             "wait-for The video could not be played.\n"
                             "tap OK\n"
                             "wait 1\n"
                             "expect-not Done\n"
                             "expect Broken\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("Cannot play the movie"), std::string::npos)
        << outcome.standardError;
}

TEST_F(MediaEndToEndTest, ARecordingThatMayNotGoIntoThePhotosIsToldToThePerson) {
    const auto outcome = run("tab Call\n"
                             "wait-for End\n"
                             "wait 1\n"
                             "tap End\n"
                             "wait-for View\n"
                             "tap View\n"
                             "tap Save Video\n"
                             "wait-for Video Not Saved\n"
                             "tap OK\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
