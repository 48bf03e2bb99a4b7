/*
 * Runs the built program headless with its web engine against a small site served from the test's
 * work folder, and judges it from outside: by exit code, dumped output, error lines and snapshot
 * pixels. SetUp writes the site before it starts the service, so a test body can ask for an app's
 * data address at once. Each test then hands the program a script whose wait-for steps hold it
 * until a page's text has arrived. The later tests change the surroundings of the run, such as its
 * PATH, home folder or installed modules, and count the lines this adds to standard error.
 */
#include "platform/core/FileContents.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::runHarrowmere;

// Headless runs with no display at all, the engine on.
constexpr const char* engineEnvironment = "env -u DISPLAY -u WAYLAND_DISPLAY HARROWMERE_WEB_ENGINE=webkit";

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete before a service or a program can read it. Folders that already exist are no error,
// and an existing file is replaced.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An app of an HTML screen with a link and a web screen of a served page.
class WebPagesEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        const fs::path site = work / "site";
        // The service puts its own address in place of {{service}} when it serves a file, which is
        // why the pages can link to each other before a port is known. Notes is the first tab, so
        // a script can wait for its text without choosing a tab.
        write(site / "apps/WEBPAGES.json", R"({"Ostra_appConfig": {"Ostra_items": [{
            "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#FFFFFF", "navBarBackgroundColor": "#1E3A5F"}],
            "Ostra_tabs": [{"itemId": "t1", "textLabel": "Notes", "homeScreenItemId": "notes"},
                           {"itemId": "t2", "textLabel": "Pier", "homeScreenItemId": "pier"}],
            "Ostra_screens": [
              {"itemId": "notes", "itemType": "Velk_screen_customHTML", "itemNickname": "Notes",
               "navBarTitleText": "Notes",
               "htmlString": "<h1>Tide tables</h1><p>Low water at noon.</p><p><a href='{{service}}/pier.html'>Go to the pier</a></p>"},
              {"itemId": "pier", "itemType": "Velk_screen_customURL", "itemNickname": "Pier",
               "navBarTitleText": "Pier", "dataURL": "{{service}}/pier.html"}]}]}})");
        write(site / "pier.html",
              "<html><head><title>The pier</title></head><body><h1>Pier</h1><p>Fishing boats tie up here.</p>"
              "</body></html>");
        // The site must be on disk by now. A fatal failure in SetUp makes GoogleTest skip the test
        // body, so the bodies and run() may use the service without checking for null.
        service = serve::ConfigurationService::start(site);
        ASSERT_NE(service, nullptr);
    }

    // The script goes in as standard input, which the "-" after --script asks for. Tests that need
    // other arguments, another environment or another program call runHarrowmere themselves.
    fixtures::ProgramOutcome run(const std::string& script) {
        return runHarrowmere({"--headless", "--data-url", service->dataURL("WEBPAGES"), "--script", "-"},
                             work, script, engineEnvironment);
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

// The rows of a picture's band of rows that hold dark ink, as [first, last] runs, top first.
std::vector<std::pair<int, int>> inkRows(const platform::graphics::Image& picture, int top, int bottom) {
    // Rows are visited from the top down, so the runs come out sorted and apart by at least one
    // row without ink. The range is half open: bottom itself is not looked at.
    std::vector<std::pair<int, int>> runs;
    for (int y = top; y < bottom; ++y) {
        int dark = 0;
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto colour = picture.pixelColor(x, y);
            // Channels run from 0 to 1, so white sums to 3 and black to 0. The navigation bar's
            // #1E3A5F sums to about 0.72 and would count as ink, so a caller has to start below
            // it.
            dark += colour.red + colour.green + colour.blue < 1.0 ? 1 : 0;
        }
        if (dark == 0) {
            continue;
        }
        // A row that touches the last run extends it, and any other row starts a new one. Inked
        // rows 140, 141, 142 and 150 give {140, 142} and {150, 150}.
        if (!runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else {
            runs.emplace_back(y, y);
        }
    }
    return runs;
}

// Uses the same threshold as inkRows, but takes the last row as included, since that is how
// inkRows reports a run.
int darkPixels(const platform::graphics::Image& picture, std::pair<int, int> rows) {
    int dark = 0;
    for (int y = rows.first; y <= rows.second; ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto colour = picture.pixelColor(x, y);
            dark += colour.red + colour.green + colour.blue < 1.0 ? 1 : 0;
        }
    }
    return dark;
}

TEST_F(WebPagesEndToEndTest, PagesShowAsABrowserDrawsThemAndScriptsReadAndTapTheirText) {
    const auto outcome = run("wait-for Low water at noon.\n"
                             "expect Tide tables\n"
                             "snapshot notes.png\n"
                             "tap Go to the pier\n"
                             "wait-for Fishing boats tie up here.\n"
                             // The title may come after the page has finished.
                             "wait 1\n"
                             "dump -\n"
                             "tab Pier\n"
                             "wait-for Fishing boats tie up here.\n"
                             "expect-not Low water at noon.\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The title stands only in the page's head, so finding it in the dump shows that the engine
    // read the document and that the tapped link led there.
    EXPECT_NE(outcome.standardOutput.find("title \"The pier\" loaded"), std::string::npos)
        << outcome.standardOutput;
    EXPECT_NE(outcome.standardOutput.find("page \"" + service->address() + "/pier.html\""),
              std::string::npos);

    const auto picture = platform::graphics::readImageFile(work / "notes.png");
    ASSERT_TRUE(picture) << picture.error().message();
    // Below the navigation bar (64 points) and above the tab bar, at scale 2.
    const auto runs = inkRows(*picture, 64 * 2, 400 * 2);
    // Fatal, because the two lines after it index the runs and would read past the end of a
    // shorter vector.
    ASSERT_GE(runs.size(), 2U) << "a heading and a paragraph";
    const auto heading = runs[0];
    const auto paragraph = runs[1];
    // The differences are one less than the row counts, which does not matter for a ratio this
    // coarse. Comparing sizes instead of exact pixels lets the test pass with whatever fonts the
    // machine has.
    EXPECT_GT(heading.second - heading.first, 1.5 * (paragraph.second - paragraph.first))
        << "the heading is larger than the paragraph";
    EXPECT_GT(darkPixels(*picture, heading), 2 * darkPixels(*picture, paragraph))
        << "and bolder, though it holds fewer letters";
}

// A listing's post page under a dark theme: the page paints no background, so it is drawn on
// white as a browser draws it, not on the theme's colour.
TEST_F(WebPagesEndToEndTest, AListingsPostPageIsDrawnOnWhite) {
    const fs::path site = work / "site";
    // The service is already running when these files are written, so the test relies on it
    // finding files added to its folder later. The screen's category, sss, is also the name of the
    // listing file below.
    write(site / "apps/POSTS.json", R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#1B2A4A", "navBarBackgroundColor": "#1B2A4A"}],
        "Ostra_tabs": [{"itemId": "t1", "textLabel": "For sale", "homeScreenItemId": "sale"}],
        "Ostra_screens": [{"itemId": "sale", "itemType": "Quor_craigslist", "itemNickname": "For sale",
                           "category": "sss"}]}]}})");
    // The folder name takes the place of {city} in the site address given to the program, so the
    // script has to end up with Anchorage chosen for this file to be asked for.
    write(site / "anchorage/jsonsearch/sss.json",
          R"([[{"PostingTitle": "Anchorage canoe", "Ask": 650, "CategoryID": 4, "PostedDate": 100,
                "PostingURL": "{{service}}/canoe.html"}]])");
    write(site / "canoe.html", "<html><body><h1>Red canoe</h1><p>Two paddles.</p></body></html>");
    const auto outcome = runHarrowmere(
        {"--headless", "--data-url", service->dataURL("POSTS"), "--script", "-"}, work,
        "wait-for Use Current Location\n"
        "tap Don't Use Location\n"
        "tap 180 200\n"
        "wait-for Anchorage canoe\n"
        "tap Anchorage canoe\n"
        "wait-for Two paddles.\n"
        "snapshot post.png\n",
        std::string(engineEnvironment) + " HARROWMERE_CLASSIFIEDS_SITE='" + service->address() + "/{city}'");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto picture = platform::graphics::readImageFile(work / "post.png");
    ASSERT_TRUE(picture) << picture.error().message();
    // Below the text, at scale 2.
    for (const auto& [x, y] : {std::pair{40, 600}, {700, 900}}) {
        const auto colour = picture->pixelColor(x, y);
        // The darkest channel has to be nearly full. The theme's #1B2A4A has no channel above 0.3,
        // so a page that let it show through would fail clearly at both points.
        EXPECT_GT(std::min({colour.red, colour.green, colour.blue}), 0.95) << x << "," << y;
    }
}

// How many lines of the text hold `fragment`.
long linesWith(const std::string& text, const std::string& fragment) {
    long count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A line counts once however often it holds the fragment.
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST_F(WebPagesEndToEndTest, WhereTheSandboxCannotStartPagesStillShowAfterOneLine) {
    // A bubblewrap that fails, as on a machine that does not allow its namespaces.
    write(work / "bin" / "bwrap", "#!/bin/sh\nexit 1\n");
    // A file written by a stream has no execute permission, and a PATH search would pass over it
    // to a real bwrap. The script's folder is put first in PATH, with the old PATH behind it so
    // that other tools are still found.
    fs::permissions(work / "bin" / "bwrap", fs::perms::owner_all);
    const auto outcome = runHarrowmere(
        {"--headless", "--data-url", service->dataURL("WEBPAGES"), "--script", "-"}, work,
        "wait-for Low water at noon.\n",
        std::string(engineEnvironment) + " PATH=" + (work / "bin").string() + ":" + std::getenv("PATH"));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_EQ(linesWith(outcome.standardError, "without the engine's sandbox"), 1) << outcome.standardError;
}

TEST_F(WebPagesEndToEndTest, ASecondRunOnTheSameHomeKeepsItsWebDataApartAfterOneLine) {
    const fs::path home = work / "shared-home";
    const fs::path firstFolder = work / "first";
    fs::create_directories(firstFolder);
    fixtures::ProgramOutcome first;
    std::thread holder([&] {
        // The wait of 4 seconds keeps this run alive, and its web data folder in use, while the
        // second one starts. Each run has its own working folder, so the home is what they share.
        first = runHarrowmere({"--headless", "--data-url", service->dataURL("WEBPAGES"), "--home",
                               home.string(), "--script", "-"},
                              firstFolder, "wait-for Low water at noon.\nwait 4\n", engineEnvironment);
    });
    // Once the first run has its web data folder.
    for (int tries = 0; tries < 200 && !fs::exists(home / "Library/WebKit/lock"); ++tries) {
        // At most 200 waits of 50 ms, about 10 seconds. If the lock does not appear, the test goes
        // on and the counts below report it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto second = runHarrowmere(
        {"--headless", "--data-url", service->dataURL("WEBPAGES"), "--home", home.string(), "--script", "-"},
        work, "wait-for Low water at noon.\n", engineEnvironment);
    // Joined before any assertion: the thread writes first, and a fatal assertion that returned
    // with the thread still joinable would end the whole test program.
    holder.join();
    EXPECT_EQ(first.exitCode, 0) << first.standardError;
    ASSERT_EQ(second.exitCode, 0) << second.standardError;
    EXPECT_EQ(linesWith(first.standardError, "in use by another run"), 0) << first.standardError;
    EXPECT_EQ(linesWith(second.standardError, "in use by another run"), 1) << second.standardError;
}

TEST_F(WebPagesEndToEndTest, ARunWithoutAWebEngineModuleShowsPagesAsTextAfterOneLine) {
    // The program beside its own module and the media module only, as if the web module had
    // not been installed.
    const fs::path bare = work / "bare";
    fs::create_directories(bare);
    fs::copy_file(HARROWMERE_PROGRAM, bare / "harrowmere");
    fs::permissions(bare / "harrowmere", fs::perms::owner_all);
    for (const char* module : {"harrowmere_program.so", "harrowmere_media.so"}) {
        // The link needs an absolute target, which canonical gives; it also throws if a module has
        // not been built, so a missing one is not mistaken for the case under test.
        fs::create_symlink(fs::canonical(fs::path(HARROWMERE_PROGRAM).parent_path() / module), bare / module);
    }
    const auto outcome = runHarrowmere({"--headless", "--data-url", service->dataURL("WEBPAGES"), "--bundle",
                                        (fs::path(HARROWMERE_SOURCE_DIR) / "resources").string(), "--script",
                                        "-", "--dump", "-"},
                                       work, "wait 1\n", engineEnvironment, bare / "harrowmere");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    std::size_t lines = 0;
    for (std::size_t at = outcome.standardError.find("harrowmere_web.so Error"); at != std::string::npos;
         at = outcome.standardError.find("harrowmere_web.so Error", at + 1)) {
        // Counts occurrences, not lines as linesWith does, so a message repeated within one line
        // would also be caught.
        ++lines;
    }
    EXPECT_EQ(lines, 1U) << outcome.standardError;
    EXPECT_NE(outcome.standardOutput.find("PageView"), std::string::npos) << outcome.standardOutput;
    // The Notes page has no title element, so an empty title is what a loaded page shows here.
    EXPECT_NE(outcome.standardOutput.find("title \"\" loaded"), std::string::npos) << outcome.standardOutput;
}

} // namespace
} // namespace harrowmere::program
