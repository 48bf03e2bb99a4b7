/*
 * Drives the scanner screen and its radio-code table against the fixture's local server: the audio
 * panel's play, pause and failure states, the swap between table and map, and the web map's
 * requests and reloads. The fixture points the traffic service at that server and registers a page
 * and two audio answers before a screen opens. The tests then send taps and location fixes and
 * read the views' fields back. Results that depend on the network or the player are awaited with
 * waitFor, while fades and timers are given their time with settle and the panel's own constants.
 */
#include "places/PoliceScannerViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/Random.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/SearchBar.h"
#include "runtime/VelkApplication.h"
#include "tests/places/PlacesFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
namespace {

namespace av = platform::av;
namespace ui = platform::ui;

// Built on the source directory macro and not on the working directory, so the tests can be
// started from elsewhere.
const std::filesystem::path avFixtures = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

class PoliceScannerTest : public PlacesFixture {
protected:
    // The base set-up runs first because the steps below use the fixture it prepares. The traffic
    // address is overridden before a test opens its screen, so the map's first request already
    // goes to the local server.
    void SetUp() override {
        PlacesFixture::SetUp();
        platform::Settings::shared().override(trafficServiceSetting, server.baseUrl());
        server.answer("/livemap",
                      {.body = "<html><title>Live map</title></html>", .contentType = "text/html"});
        // Both av files must be readable, as their contents are dereferenced at once.
        server.answer("/radio.wav", {.body = *platform::readFileContents(avFixtures / "tone.wav"),
                                     .contentType = "audio/wav"});
        // Declared as audio just like the good file, so a failure in the stream test comes from
        // the content and not from the content type.
        server.answer("/noise.wav", {.body = *platform::readFileContents(avFixtures / "not-audio.wav"),
                                     .contentType = "audio/wav"});
    }
    // Splices settings into the scanner item as raw JSON members. They need no braces and may not
    // be empty, because a comma already stands before them. The second item gives a test another
    // screen to move to.
    std::shared_ptr<PoliceScannerViewController> open(const std::string& settings) {
        setScreens(R"([{"itemId":"scanner","itemType":"Quor_policeScanner","itemNickname":"Scanner",)" +
                   settings +
                   R"(},{"itemId":"other","itemType":"OpenedPlaceScreen","itemNickname":"Other"}])");
        return show<PoliceScannerViewController>("scanner");
    }
    // Only a height of exactly zero counts as empty. A panel without bars would pass as well, so
    // the caller checks the number of bars first.
    static bool barsEmpty(const TopPoliceScannerAudioView& panel) {
        return std::ranges::all_of(panel.bars, [](const auto& bar) { return bar->frame().size.height == 0; });
    }
};

TEST_F(PoliceScannerTest, TheAudioPanelPlaysPausesAndShowsItsButtonForThreeSeconds) {
    const auto screen = open(R"("audioLink":"{{server}}/radio.wav","county":"Cook","state":"IL")");
    const auto& panel = *screen->topView;
    EXPECT_EQ(panel.countyStateLabel->text(), "Cook, IL");
    EXPECT_EQ(panel.bars.size(), 129U);
    EXPECT_TRUE(barsEmpty(panel));

    touches().tap(*panel.playPauseButton);
    EXPECT_TRUE(panel.running);
    // Read before the fade is given its time: the alpha holds its end value from the start of the
    // fade.
    EXPECT_EQ(panel.playPauseButton->alpha(), 0);
    settle(TopPoliceScannerAudioView::fadeDuration);
    // The stream has to load from the server first, so its state is polled. This is an ASSERT
    // because the bars prove nothing unless playback began.
    ASSERT_TRUE(waitFor([&] { return panel.audioPlayer->state() == av::AudioPlayerState::playing; }));
    settle(TopPoliceScannerAudioView::barInterval);
    EXPECT_FALSE(barsEmpty(panel)) << "the bars jump while it plays";

    // Created once playback is under way, so the volume lines counted further down belong to the
    // ticks from here on.
    platform::ConsoleCapture console;
    touches().tap(*panel.animationView);
    settle(TopPoliceScannerAudioView::fadeDuration);
    EXPECT_EQ(panel.playPauseButton->alpha(), 1);
    EXPECT_TRUE(console.contains("show the play pause button"));
    // The extra tenth carries the wait past the moment of hiding instead of landing right on it.
    settle(TopPoliceScannerAudioView::buttonShownSeconds + 0.1);
    EXPECT_EQ(panel.playPauseButton->alpha(), 0);
    const auto volumeLines = std::ranges::count_if(
        console.lines(), [](const auto& line) { return line.starts_with("audio volume: "); });
    EXPECT_LE(volumeLines, 1) << "the unchanged volume is not printed at every tick";

    // Called directly, so the pause does not depend on a button whose alpha is 0 by now.
    screen->topView->playPauseAudio();
    EXPECT_FALSE(panel.running);
    EXPECT_NE(panel.audioPlayer->state(), av::AudioPlayerState::playing);
    EXPECT_FALSE(panel.timer);
    // Taken after the pause. With the timer gone nothing should move the bar, and a full second of
    // waiting shows that it stays.
    const auto lastHeight = panel.bars.front()->frame().size.height;
    settle(1);
    EXPECT_EQ(panel.bars.front()->frame().size.height, lastHeight) << "the bars keep their last heights";
}

TEST_F(PoliceScannerTest, AStreamThatFailsShowsTheStoppedState) {
    const auto screen = open(R"("audioLink":"{{server}}/noise.wav")");
    // In place before playback is asked for, so that the failure message cannot slip by.
    platform::ConsoleCapture console;
    screen->topView->playPauseAudio();
    settle(TopPoliceScannerAudioView::fadeDuration);
    // A false running alone would also fit a stream that never started; the console line checked
    // below shows that the failure path ran.
    ASSERT_TRUE(waitFor([&] { return !screen->topView->running; }));
    EXPECT_EQ(screen->topView->playPauseButton->alpha(), 1);
    EXPECT_TRUE(console.contains("The police stream could not be played"));
}

TEST_F(PoliceScannerTest, LeavingPausesTheStreamAndThePanel) {
    const auto screen = open(R"("audioLink":"{{server}}/radio.wav")");
    screen->topView->playPauseAudio();
    settle(TopPoliceScannerAudioView::fadeDuration);
    ASSERT_TRUE(
        waitFor([&] { return screen->topView->audioPlayer->state() == av::AudioPlayerState::playing; }));
    // The push covers the scanner screen while the local pointer keeps it alive, so its panel can
    // still be read afterwards.
    navigation->pushViewController(makeScreen("other"), false);
    settle();
    EXPECT_FALSE(screen->topView->running);
    EXPECT_EQ(screen->topView->audioPlayer->state(), av::AudioPlayerState::paused);
    EXPECT_EQ(screen->topView->playPauseButton->alpha(), 1);
}

TEST_F(PoliceScannerTest, TheToggleSwapsTableAndMapAndItsPicture) {
    const auto screen = open(R"("county":5,"state":"IL")");
    // A county that is a number counts as absent, but the separator stays: 5 and IL give ", IL".
    EXPECT_EQ(screen->topView->countyStateLabel->text(), ", IL");
    EXPECT_TRUE(screen->webViewContainer->isHidden());
    const auto first = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(first, nullptr);
    // Tapped by position, so the touch goes through hit testing and the bar button's own wiring.
    touches().tap(platform::graphics::Point{352, 42});
    settle();
    EXPECT_FALSE(screen->webViewContainer->isHidden());
    EXPECT_TRUE(screen->tableView->isHidden());
    const auto second = screen->navigationItem()->rightBarButtonItem();
    // The second swap is made by a direct call. The bar item is fetched anew after each swap,
    // since the screen may have put another one in its place.
    screen->displayPoliceMap();
    const auto third = screen->navigationItem()->rightBarButtonItem();
    EXPECT_TRUE(first->image() && second->image() && third->image());
    // The picture stays the same across the first swap and changes with the second, so the one
    // present at opening already serves the map state.
    EXPECT_EQ(first->image()->premultipliedPixels(), second->image()->premultipliedPixels());
    EXPECT_NE(second->image()->premultipliedPixels(), third->image()->premultipliedPixels());
    const double height = screen->screenHeight();
    // The panel takes 45 percent of the height and the lower view starts where it ends: at a
    // height of 800 both values are 360.
    EXPECT_DOUBLE_EQ(screen->topView->frame().size.height, 0.45 * height);
    EXPECT_DOUBLE_EQ(screen->bottomView->frame().origin.y, 0.45 * height);
    EXPECT_EQ(screen->tableView->frame(), screen->bottomView->bounds());
    render("police-scanner.png");
}

TEST_F(PoliceScannerTest, TheFullScreenMapLayoutShowsOnlyTheMap) {
    // Each value reads like a no in its own way, yet all of them give the full-screen layout: the
    // presence of the key decides, not its value.
    for (const std::string value : {R"("false")", "null", R"("")"}) {
        // Every round gets a fresh shared application, so nothing held by the previous one carries
        // over to the new settings.
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        const auto screen = open(R"("fullScreenMap":)" + value + R"(,"audioLink":"{{server}}/radio.wav")");
        EXPECT_EQ(screen->topView->superview(), nullptr);
        EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
        EXPECT_EQ(screen->webViewContainer->frame(), screen->view()->bounds());
        EXPECT_NE(screen->topView->audioPlayer, nullptr) << "the hidden panel still has its player";
    }
}

// Wherever its parent places it, the page and the spinner cover the map view's own area.
TEST_F(PoliceScannerTest, TheMapFillsItsOwnAreaAwayFromItsParentsOrigin) {
    const auto screen = open(R"("fullScreenMap":true)");
    auto& map = *screen->webViewContainer;
    // The offset of 120 tells frame from bounds: children laid out with the parent's frame would
    // start at y 120 instead of 0.
    map.setFrame({0, 120, 375, 300});
    map.layoutIfNeeded();
    EXPECT_EQ(map.webView->frame(), map.bounds());
    EXPECT_EQ(map.activityIndicator->frame(), map.bounds());
}

TEST_F(PoliceScannerTest, TheTrafficMapAsksForTheDevicesSpotAsADesktopBrowserAndReloadsAfterAMove) {
    // Set before the screen opens, so the very first request already carries this spot.
    location().setFix(platform::kits::Location{41.25, -87.5, 0});
    platform::ConsoleCapture console;
    const auto screen = open(R"("fullScreenMap":true)");
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 1; }));
    const auto first = server.requests().front();
    EXPECT_EQ(first.path, "/livemap");
    // The order of the parameters is part of the check, and each number has six decimals, so 41.25
    // is sent as 41.250000.
    EXPECT_EQ(first.query, "zoom=15.000000&lon=-87.500000&lat=41.250000");
    EXPECT_EQ(first.header("User-Agent"), PoliceScannerWebViewContainerView::userAgent);
    const auto& scripts =
        screen->webViewContainer->webView->configuration().userContentController->userScripts();
    ASSERT_EQ(scripts.size(), 1U);
    EXPECT_EQ(scripts.front().source, PoliceScannerWebViewContainerView::cleanUpScript);
    // At document end the page has been parsed, so the script can reach its elements.
    EXPECT_EQ(scripts.front().injectionTime, platform::web::UserScriptInjectionTime::atDocumentEnd);
    // The spinner is taken out of its parent when the load ends, so a missing superview marks the
    // finished load.
    ASSERT_TRUE(waitFor([&] { return screen->webViewContainer->activityIndicator->superview() == nullptr; }));
    EXPECT_FALSE(console.contains("41.25")) << "the device's spot stays off the console";

    // About 9 m, then 20 m north of the loaded spot.
    location().setFix(platform::kits::Location{41.25008, -87.5, 0});
    // An absent request cannot be waited for, so pending work is run first to give an unwanted
    // reload its chance to show.
    drain();
    EXPECT_EQ(server.requestCount(), 1U);
    // At about 111 km a degree, 0.00018 degrees make 20 m. The distance that triggers a reload
    // thus lies between the 9 m ignored above and this one.
    location().setFix(platform::kits::Location{41.25018, -87.5, 0});
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 2; }));
    EXPECT_EQ(server.requests().back().header("User-Agent"), PoliceScannerWebViewContainerView::userAgent);
}

TEST_F(PoliceScannerTest, AHiddenMapIsNotReloadedAndAFailedLoadStopsTheSpinner) {
    const auto screen = open(R"("county":"Cook")");
    // The map loads once even while hidden. That load must be over first, or its late request
    // could pass for a reload.
    ASSERT_TRUE(waitFor(
        [&] { return server.requestCount() == 1 && !screen->webViewContainer->webView->isLoading(); }));
    location().setFix(platform::kits::Location{40.01, -74, 0});
    drain();
    EXPECT_EQ(server.requestCount(), 1U) << "the map is hidden behind the table";
    screen->displayPoliceMap();
    // Another step of 0.01 degrees, about 1.1 km; now that the map is showing, the same kind of
    // move does reload it.
    location().setFix(platform::kits::Location{40.02, -74, 0});
    ASSERT_TRUE(waitFor([&] { return server.requestCount() == 2; }));

    // Nothing is expected to listen on this port, so the load fails while connecting and no page
    // comes back.
    platform::Settings::shared().override(trafficServiceSetting, "http://127.0.0.1:1");
    // The reload begun above has to end first, so that the loading flag read after setLocation
    // belongs to the failing load.
    ASSERT_TRUE(waitFor([&] { return !screen->webViewContainer->webView->isLoading(); }));
    screen->webViewContainer->setLocation();
    ASSERT_TRUE(waitFor([&] { return !screen->webViewContainer->webView->isLoading(); }));
    EXPECT_EQ(screen->webViewContainer->activityIndicator->superview(), nullptr);
}

// A row is cut once, at the front, and the definition keeps its leading space. For a row that
// begins with the separate word CODE, the next word belongs to the code. A code repeated later in
// the text causes no second cut, and a row with nothing after its code gives an empty pair.
TEST(RadioCodeTest, RowsSplitIntoTheirCodeAndDefinition) {
    struct Case {
        std::string row;
        RadioCode split;
    };
    for (const auto& [row, split] : {
             Case{"10-4 ACKNOWLEDGED", {"10-4", " ACKNOWLEDGED"}},
             Case{"CODE 3 LIGHTS AND SIREN", {"CODE 3", " LIGHTS AND SIREN"}},
             Case{"10-1 POOR SIGNAL, REPEAT 10-1", {"10-1", " POOR SIGNAL, REPEAT 10-1"}},
             Case{"CODE3 RESPOND", {"CODE3 CODE3", " RESPOND"}},
             Case{"CODE 3 USE CODE RED", {"CODE 3", " USE CODE RED"}},
             Case{"CODE 3", {}},
             Case{"STANDBY", {}},
         }) {
        EXPECT_EQ(splitRadioCode(row), split) << row;
    }
}

class RadioCodeTableTest : public PlacesFixture {};

TEST_F(RadioCodeTableTest, TheSearchFiltersTheShippedCodesAndSurvivesLayoutPasses) {
    const auto table = std::make_shared<BottomTableView>(platform::graphics::Rect{0, 0, 320, 400});
    window->addSubview(table);
    table->layoutIfNeeded();
    ASSERT_TRUE(table->codeArray.has_value());
    const auto all = table->codeArray->size();
    // A loose lower bound shows that the list really loaded without tying the test to its exact
    // length.
    EXPECT_GT(all, 50U);
    struct Case {
        std::string search;
        std::size_t atLeast, atMost;
    };
    // The search is a substring match that ignores case and keeps trailing spaces: "10-4 " still
    // finds its row, while "siren " finds none because no word follows it there. Empty text brings
    // all rows back.
    for (const auto& [search, atLeast, atMost] :
         {Case{"ACKNOW", 1, 1}, Case{"code 3", 1, 1}, Case{"10-4 ", 1, 1}, Case{"siren ", 0, 0},
          Case{"", all, all}}) {
        table->filterContentForSearchText(search, "All");
        EXPECT_GE(table->filteredArray->size(), atLeast) << search;
        EXPECT_LE(table->filteredArray->size(), atMost) << search;
    }
    table->filterContentForSearchText("ACKNOW", "All");
    // Marks the layout as due so that the next call really runs a pass; one that refilled the rows
    // from codeArray would undo the search.
    table->setNeedsLayout();
    table->layoutIfNeeded();
    EXPECT_EQ(table->filteredArray->size(), 1U) << "a layout pass keeps the search's rows";
    // Row 0 is counted in the filtered list, so the single hit for ACKNOW is the cell that comes
    // back.
    auto cell = std::static_pointer_cast<PoliceCell>(table->cellForRowAt(*table->codeTable, {0, 0}));
    EXPECT_EQ(cell->codeLabel->text(), "10-4");
    EXPECT_EQ(cell->codeDefinitionLabel->text(), " ACKNOWLEDGED");
    EXPECT_DOUBLE_EQ(cell->codeLabel->frame().origin.x, 0.45 * 320);
}

} // namespace
} // namespace harrowmere::fixtures
