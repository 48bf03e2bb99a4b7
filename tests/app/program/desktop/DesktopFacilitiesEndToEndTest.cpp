/*
 * Plays scripts through the whole program and checks what reaches the desktop around it: addresses
 * handed to the opener, a picture on the clipboard, an attachment for the mail program, files in
 * the Pictures folder and lines on the console. Where another program would be started, a small
 * shell script placed first on PATH writes down its arguments, and the test reads that file after
 * the run. Runs are headless, on SDL's dummy video driver, or on an X server of the test's own
 * where a real window is needed. What the program writes stays under the test's work folder, so
 * each test can look there for files that should or should not exist.
 */
#include "platform/core/FileContents.h"
#include "tests/app/program/ProgramProcess.h"
#include "tests/app/program/VirtualDisplay.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::runHarrowmere;

// An app whose screens ask the system to open addresses: driving directions from a near-me
// place, a post's page and a mail address through the native-app launcher, a phone number,
// and a house banner that leads to the store.
constexpr const char* openerApp = R"({"Ostra_appConfig": {"Ostra_items": [{
  "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#2E8B57", "navBarBackgroundColor": "#1E3A5F"}],
  "Ostra_tabs": [{"itemId": "tab1", "textLabel": "Harbour", "homeScreenItemId": "harbour"}],
  "Ostra_screens": [
    {"itemId": "harbour", "itemType": "VelkA_design_menu", "itemNickname": "Harbour", "navBarTitleText": "Harbour",
     "listRowHeightSmallDevice": "70", "listTitleLeftSmallDevice": "20", "listTitleWidthSmallDevice": "280",
     "childItems": [{"titleText": "Near the harbour", "loadScreenWithItemId": "near"},
                    {"titleText": "Harbour post", "loadScreenWithItemId": "post"},
                    {"titleText": "Write to us", "loadScreenWithItemId": "mail"},
                    {"titleText": "Call us", "loadScreenWithItemId": "call"}]},
    {"itemId": "near", "itemType": "VelkNearMeLocation", "itemNickname": "Near the harbour",
     "jsonDataURL": "{{service}}/places.json", "searchRadius": "25"},
    {"itemId": "post", "itemType": "Ostra_launchNativeApp", "itemNickname": "Post", "appToLaunch": "browser",
     "dataURL": "https://posts.example/harbour post?title=\"boat\"&-x"},
    {"itemId": "mail", "itemType": "Ostra_launchNativeApp", "itemNickname": "Mail", "appToLaunch": "mail",
     "dataURL": "harbour@example.com"},
    {"itemId": "call", "itemType": "Ostra_launchNativeApp", "itemNickname": "Call", "appToLaunch": "dialer",
     "dataURL": "5550100"},
    {"itemId": "ads", "itemType": "Quor_TeskAds", "itemNickname": "Ads", "adsOn": "true", "TeskadsOn": "true",
     "interstialShowRate": "0", "backIntRate": "0",
     "childItems": [{"itemId": "house-1", "imageURL": "{{service}}/images/house-banner.png",
                     "appStoreURL": "https://store.example/app?id=7"}]}
  ]}]}})";

// The place lies a little over a kilometre from the location that run passes, well within a search
// radius of 25. Its coordinates come back as daddr in the directions address.
constexpr const char* places =
    R"([{"name": "Lighthouse cafe", "category": "Cafe", "latitude": 50.3641, "longitude": -4.1418,
         "loadDrivingDirections": "yes"}])";

// Directions, then each launcher row, then the house banner above the tab bar. Headless the
// launcher's rows cannot open and each says so in an alert, which `ok` answers.
std::string openingScript(const std::string& ok) {
    // `ok` is put in as whole script lines, so it must be empty or end with a line break. The call
    // row does not use it: its alert is expected in both kinds of run. The last tap gives a point
    // instead of a label, because the banner is a picture.
    return "wait-for Harbour\n"
           "tap Near the harbour\n"
           "wait 2\n"
           "tap Lighthouse cafe\n"
           "wait 1\n"
           "tap Load Directions\n"
           "wait 1\n"
           "back\n"
           "wait 1\n"
           "tap Harbour post\n"
           "wait 1\n" +
           ok +
           "tap Write to us\n"
           "wait 1\n" +
           ok +
           "tap Call us\n"
           "wait 1\n"
           "expect Couldn't start call\n"
           "tap OK\n"
           "wait 1\n"
           "tap 187 590\n"
           "wait 1\n";
}

class DesktopOpenerEndToEndTest : public fixtures::WorkFolderTest {
protected:
    // The site is complete before the service starts on it. If the ASSERT at the end fails,
    // GoogleTest does not run the test body, so run can rely on the service.
    void SetUp() override {
        WorkFolderTest::SetUp();
        const fs::path site = work / "site";
        fs::create_directories(site / "apps");
        fs::create_directories(site / "images");
        std::ofstream(site / "apps" / "OPENER.json") << openerApp;
        std::ofstream(site / "places.json") << places;
        // The configuration asks for images/house-banner.png from the service, so the demo's
        // picture is copied to that place in the site.
        fs::copy_file(fs::path(HARROWMERE_SOURCE_DIR) / "resources/demo/images/house-banner.png",
                      site / "images" / "house-banner.png");
        service = serve::ConfigurationService::start(site);
        ASSERT_NE(service, nullptr);
    }

    // The arguments are taken by value because the common ones are added after them. `environment`
    // is joined to the authorization setting in one string and may be empty.
    fixtures::ProgramOutcome run(std::vector<std::string> arguments, const std::string& script,
                                 const std::string& environment) {
        // The fixed location makes the directions predictable: it appears as saddr in the address
        // that the opener receives.
        arguments.insert(arguments.end(), {"--location", "50.3755,-4.1427", "--data-url",
                                           service->dataURL("OPENER"), "--script", "-"});
        return runHarrowmere(arguments, work, script,
                             "HARROWMERE_LOCATION_AUTHORIZATION=when-in-use " + environment);
    }

    // A stand-in for the desktop's opener, first on PATH: it writes how many arguments it was
    // given and the first, one line a start.
    std::string standInOpenerPath() {
        const fs::path bin = work / "bin";
        fs::create_directories(bin);
        // Appending keeps one line for each start. An address split at its space would be written
        // as 2| with only its first half, so the count shows whether it arrived whole.
        std::ofstream(bin / "xdg-open")
            << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << (work / "opened").string() << "'\n";
        // A file made by a stream is not executable, and the search along PATH passes over such
        // files.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        return "PATH=" + bin.string() + ":\"$PATH\"";
    }

    // Belongs to the fixture, so it outlives each run of a test, also when a test runs the program
    // twice.
    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(DesktopOpenerEndToEndTest,
       InAWindowDirectionsAPostsPageMailAndAHouseAdReachTheOpenerAsOneArgumentEach) {
    const auto server = fixtures::onPath("Xvfb");
    if (!server) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    }
    const fixtures::VirtualDisplay display(*server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";

    // No `ok` lines are given: with an opener at hand the post and mail rows raise no alert that
    // would need an answer.
    const auto outcome = run({"--window"}, openingScript(""),
                             standInOpenerPath() + " DISPLAY=" + display.name() + " SDL_VIDEODRIVER=x11");

    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The file is compared whole, which fixes the order and the number of starts: five addresses
    // are tapped, but the call never gets here. In the post's address the space becomes %20 and
    // each quote %22, while &-x stays as it is. The mail address, configured without a scheme,
    // gains mailto:.
    EXPECT_EQ(platform::readFileContents(work / "opened"),
              "1|https://maps.google.com/?saddr=50.3755,-4.1427&daddr=50.3641,-4.1418\n"
              "1|https://posts.example/harbour%20post?title=%22boat%22&-x\n"
              "1|mailto:harbour@example.com\n"
              "1|https://store.example/app?id=7\n")
        << outcome.standardError;
    // The closing quote right after the host matters: it shows that the line leaves out the path
    // and the coordinates.
    EXPECT_NE(outcome.standardError.find("Opened 'https://maps.google.com' with the desktop's opener"),
              std::string::npos)
        << outcome.standardError;
}

TEST_F(DesktopOpenerEndToEndTest,
       WithoutAnOpenerOrHeadlessNothingIsStartedAndEachLineNamesSchemeAndHostOnly) {
    // Both runs use the same work folder and site; they differ in the first argument and the
    // environment.
    for (const auto& arguments :
         {std::vector<std::string>{"--window"}, std::vector<std::string>{"--headless"}}) {
        // Adds the mode to each failure message, since both rounds run the same checks.
        SCOPED_TRACE(arguments.front());
        // The window run uses SDL's dummy driver, so unlike the test above it needs no X server
        // and is never skipped.
        const bool windowed = arguments.front() == "--window";
        // The window run's PATH has no opener at all: every launcher row fails as headless.
        const auto outcome = run(arguments, openingScript("expect OK\ntap OK\nwait 1\n"),
                                 windowed ? "SDL_VIDEODRIVER=dummy PATH=/nowhere" : "");

        EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
        EXPECT_FALSE(fs::exists(work / "opened"));
        // Both texts show scheme and host alone. They differ in what became of the address: a
        // window run tries to open it and fails, a headless run only records it.
        const std::string expected = windowed
                                         ? "Could not open 'https://maps.google.com': the desktop's opener"
                                         : "Recorded the address 'https://maps.google.com', not opened";
        EXPECT_NE(outcome.standardError.find(expected), std::string::npos) << outcome.standardError;
        // One telling piece of each address: the query and latitude of the directions, the mail
        // user, the phone number and the store's query. The text 50.36 matches the place's
        // latitude 50.3641 but not the run's own 50.3755.
        for (const char* hidden : {"saddr", "50.36", "harbour@", "5550100", "id=7"}) {
            EXPECT_EQ(outcome.standardError.find(hidden), std::string::npos) << hidden << "\n"
                                                                             << outcome.standardError;
        }
    }
}

// The demo's Menus tab, scrolled to its lower rows.
constexpr const char* demoMenusScrolled = "wait-for Welcome\n"
                                          "tab Menus\n"
                                          "wait-for Favourites\n"
                                          "swipe up\n"
                                          "wait 1\n";

using DemoConsoleEndToEndTest = fixtures::WorkFolderTest;

// Headless, the demo's directions and its add-on export each say on the console what became
// of them: the address recorded by scheme and host, the archive copied into the home's
// Downloads/ and named by the alert.
TEST_F(DemoConsoleEndToEndTest, TheDemosDirectionsAndExportEachGiveTheirLine) {
    // The alert must show the archive's full path, and expect-not makes sure that it offers no
    // Open. The two backs return from the directions to the Menus tab, where another swipe brings
    // Workshop into reach.
    const auto outcome = runHarrowmere({"--demo", "--headless", "--script", "-"}, work,
                                       std::string(demoMenusScrolled) +
                                           "tap Places\n"
                                           "wait 1\n"
                                           "tap Near the harbour\n"
                                           "wait 2\n"
                                           "tap OK\n"
                                           "wait 2\n"
                                           "tap Harbour office\n"
                                           "wait 1\n"
                                           "tap Load Directions\n"
                                           "wait 1\n"
                                           "back\n"
                                           "wait 1\n"
                                           "back\n"
                                           "wait 1\n"
                                           "swipe up\n"
                                           "wait 1\n"
                                           "tap Workshop\n"
                                           "wait 1\n"
                                           "tap Add-on browser\n"
                                           "wait-for stone.png 20\n"
                                           "tap Share\n"
                                           "wait 1\n"
                                           "expect Exported\n"
                                           "expect " +
                                           (work / "home" / "Downloads" / "Harbour.mcpack").string() +
                                           "\n"
                                           "expect-not Open\n"
                                           "tap OK\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("Recorded the address 'https://maps.google.com', not opened"),
              std::string::npos)
        << outcome.standardError;
    // saddr begins the query of the directions address, so its absence shows that the coordinates
    // stay off the console.
    EXPECT_EQ(outcome.standardError.find("saddr"), std::string::npos) << outcome.standardError;
    // The console names the same full path as the alert, so a person can find the archive from
    // either.
    EXPECT_NE(outcome.standardError.find("Open in: offered Harbour.mcpack at " +
                                         (work / "home" / "Downloads" / "Harbour.mcpack").string()),
              std::string::npos)
        << outcome.standardError;
}

using MovieSoundEndToEndTest = fixtures::WorkFolderTest;

// Headless the sound is silent, yet decoded and timed: the dump says whose sound is heard, while
// the movie plays and no longer once its player is closed.
TEST_F(MovieSoundEndToEndTest, AMediaScreensDumpShowsItsMoviesSoundPlaying) {
    // Three dumps go to standard output in turn: during the call, during the 360 video and after
    // that video is closed. The checks below tell them apart by their order alone.
    const auto outcome = runHarrowmere({"--demo", "--headless", "--script", "-"}, work,
                                       std::string(demoMenusScrolled) + "tap Media\n"
                                                                        "wait 1\n"
                                                                        "tap Video call\n"
                                                                        "wait-for End\n"
                                                                        "dump -\n"
                                                                        "tap End\n"
                                                                        "wait 1\n"
                                                                        "back\n"
                                                                        "wait 1\n"
                                                                        "tap Harbour in 360\n"
                                                                        "wait 1\n"
                                                                        "dump -\n"
                                                                        "tap Close video\n"
                                                                        "wait 1\n"
                                                                        "dump -\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto& dumps = outcome.standardOutput;
    // The first match belongs to the first dump. It has to exist, because the later searches start
    // from its position.
    const auto call = dumps.find("movie sound playing \"file://");
    ASSERT_NE(call, std::string::npos) << dumps;
    EXPECT_NE(dumps.find("harbourCall.mp4\"", call), std::string::npos);
    // Starting from the call's position, this finds the panorama's line in the second dump.
    const auto round = dumps.find("/videos/harbour-panorama.mp4\"", call);
    EXPECT_NE(round, std::string::npos) << dumps;
    // Text after that line can only be the rest of the second dump or the third, so another match
    // would mean sound after the video was closed, or a second sound beside it.
    EXPECT_EQ(dumps.find("movie sound playing", round), std::string::npos)
        << "closed, the 360 video is silent";
}

using ShareSheetEndToEndTest = fixtures::WorkFolderTest;

// Under an X server of its own, the share sheet's Copy of a screen's picture is on the
// clipboard for another program while the run goes on, and Mail hands the picture, written
// whole, to the desktop's mail program (a stand-in first on PATH).
TEST_F(ShareSheetEndToEndTest, CopyReachesTheClipboardAndMailTheMailProgramWithTheAttachment) {
    // Both tools are looked up before anything starts; a machine that lacks either skips the test
    // instead of failing it.
    const auto server = fixtures::onPath("Xvfb");
    const auto xclip = fixtures::onPath("xclip");
    if (!server || !xclip) {
        GTEST_SKIP() << "Xvfb or xclip is not installed (scripts/install-deps.sh installs them)";
    }
    const fixtures::VirtualDisplay display(*server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path bin = work / "bin";
    fs::create_directories(bin);
    // Writes one argument to a line, so an option and its value stand on two lines that follow
    // each other. The file is replaced at each start and holds the last one only.
    std::ofstream(bin / "xdg-email") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (work / "mailed").string()
                                     << "'\n";
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    // Used twice, because Copy and Mail are each chosen from a freshly opened sheet. The first tap
    // is by position.
    const std::string openSheet = "tap 352 42\nwait 1\ntap Share Screen\nwait 1\n";

    // Declared before the thread that fills it, so it is still there when the thread is joined at
    // the end of the scope.
    fixtures::ProgramOutcome outcome;
    std::jthread program([&] {
        // An X11 clipboard is served by the program that owns it and is gone once that program
        // ends. The wait of 10 after Copy keeps the run alive while the test thread reads it.
        outcome = runHarrowmere(
            {"--demo", "--window", "--script", "-"}, work,
            "wait-for Welcome\ntab Menus\nwait-for Favourites\ntap About the harbour\nwait 2\n" + openSheet +
                "tap Copy\nwait 10\n" + openSheet + "tap Mail\nwait 1\n",
            "PATH=" + bin.string() + ":\"$PATH\" DISPLAY=" + display.name() + " SDL_VIDEODRIVER=x11");
    });
    const std::string read = xclip->string() + " -o -selection clipboard";
    // TARGETS asks the owner which formats it offers. Polling covers the time the program takes to
    // start and play its script up to Copy.
    EXPECT_TRUE(fixtures::eventually([&] {
        return fixtures::output(display.name(), read + " -t TARGETS").find("image/png") != std::string::npos;
    })) << "no picture on the clipboard";
    const std::string picture = fixtures::output(display.name(), read + " -t image/png");
    // The eight bytes are the signature that opens each PNG file. The length is given because the
    // value is binary data, not text.
    EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The signature alone would pass the check above; the size shows that picture data follows it.
    EXPECT_GT(picture.size(), 1000U);
    // Without -t, xclip asks for text.
    EXPECT_EQ(fixtures::output(display.name(), read), "") << "the sheet shares a picture and no text";
    // Comes after the clipboard checks, which need a living program, and before the mail checks,
    // which need the finished script.
    program.join();

    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto mailed = platform::readFileContents(work / "mailed").value_or("");
    // The option must be followed directly by a line break, so it is an argument of its own and
    // the path is the next one.
    const auto attach = mailed.find("--attach\n");
    ASSERT_NE(attach, std::string::npos) << mailed << outcome.standardError;
    // --attach and its line break are 9 characters, so the path starts at attach + 9 and runs to
    // the next line break. With attach at 20 and that break at 70 its length is 70 - 20 - 9 = 41.
    const fs::path attachment = mailed.substr(attach + 9, mailed.find('\n', attach + 9) - attach - 9);
    // The mail program is given a file kept in the home's Outbox, which is still there after the
    // run has ended.
    EXPECT_EQ(attachment.parent_path(), work / "home" / "Outbox");
    EXPECT_EQ(platform::readFileContents(attachment).value_or("").substr(0, 4), "\x89PNG");
}

using PicturesFolderEndToEndTest = fixtures::WorkFolderTest;

// A saved picture and a recording, and the photo booth's picker that lists the camera roll.
const std::string cameraRollScript = std::string(demoMenusScrolled) + "tap Media\n"
                                                                      "wait 1\n"
                                                                      "tap Harbour gallery\n"
                                                                      "wait 2\n"
                                                                      "tap Save image\n"
                                                                      "wait 2\n"
                                                                      "expect Saved Image\n"
                                                                      "tap OK\n"
                                                                      "wait 1\n"
                                                                      "back\n"
                                                                      "wait 1\n"
                                                                      "tap Recording browser\n"
                                                                      "wait 2\n"
                                                                      "tap Record\n"
                                                                      "wait 1\n"
                                                                      "tap Record\n"
                                                                      "wait 2\n"
                                                                      "tap Yes\n"
                                                                      "wait 2\n"
                                                                      "expect Saved To Camera Roll\n"
                                                                      "tap OK\n"
                                                                      "wait 1\n"
                                                                      "back\n"
                                                                      "wait 1\n"
                                                                      "tap Photo booth\n"
                                                                      "wait 2\n"
                                                                      "tap Import Photo\n"
                                                                      "wait 1\n"
                                                                      "expect IMG_0001.png\n";

// The person's own window run (no --home; its data and configuration folders are the test's
// own) keeps the camera roll in the desktop's Pictures folder that the user-folders file names;
// with --home the roll stays in the home.
TEST_F(PicturesFolderEndToEndTest, TheDesktopsOwnRunSavesIntoItsPicturesFolderAndAHomeRunIntoTheHome) {
    fs::create_directories(work / "config");
    // The line has the form of the desktop's user-folders file: a variable set to a quoted
    // absolute path. It names photos, not Pictures, so files found there prove that the setting
    // was read.
    std::ofstream(work / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (work / "photos").string() << "\"\n";
    // Both runs get this same environment, so the place of the home is what decides where the roll
    // goes. The dummy driver lets them run in window mode without a display.
    const std::string environment =
        "SDL_VIDEODRIVER=dummy HARROWMERE_PHOTOS_AUTHORIZATION=authorized XDG_DATA_HOME=" +
        (work / "data").string() + " XDG_CONFIG_HOME=" + (work / "config").string();
    const auto own = fixtures::runHarrowmereInDefaultHome({"--demo", "--window", "--script", "-"}, work,
                                                          cameraRollScript, environment);
    EXPECT_EQ(own.exitCode, 0) << own.standardError;
    const fs::path roll = work / "photos" / "Harrowmere";
    // The picture and the recording share one count, 0001 and then 0002, each with its own
    // extension. The roll sits in a subfolder of the folder that the setting names.
    EXPECT_TRUE(fs::is_regular_file(roll / "IMG_0001.png")) << own.standardError;
    EXPECT_TRUE(fs::is_regular_file(roll / "IMG_0002.mp4")) << own.standardError;
    // The data folder must not hold a roll as well.
    EXPECT_FALSE(fs::exists(work / "data" / "harrowmere" / "Pictures"));

    // Plays the same script again. It expects IMG_0001.png in the picker once more, so this roll
    // must count from the start and not carry on from the first run.
    const auto homed =
        runHarrowmere({"--demo", "--window", "--script", "-"}, work, cameraRollScript, environment);
    EXPECT_EQ(homed.exitCode, 0) << homed.standardError;
    EXPECT_TRUE(fs::is_regular_file(work / "home" / "Pictures" / "IMG_0001.png"));
    EXPECT_TRUE(fs::is_regular_file(work / "home" / "Pictures" / "IMG_0002.mp4"));
    // The first run left 0001 and 0002 here. A picture saved into this folder by the second run
    // would have become 0003.
    EXPECT_FALSE(fs::exists(roll / "IMG_0003.png")) << "the home run left the person's folder alone";
}

} // namespace
} // namespace harrowmere::program
