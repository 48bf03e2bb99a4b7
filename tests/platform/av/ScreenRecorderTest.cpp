/*
 * Records a small window with the shared ScreenRecorder and reads the resulting movie back to
 * check its picture, sound and length. The fixture's record starts a recording, moves the test
 * clock forward, stops, and waits for the preview controller that holds the finished movie. From
 * there the tests read the movie's file, or answer the preview to save it and follow what its
 * delegate hears. Recorder, settings and photo library are shared objects, so a test that changes
 * one of them midway sets it again before going on.
 */
#include "platform/av/ScreenRecorder.h"

#include "platform/av/AudioStreamPlayer.h"
#include "platform/av/PhotoLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/AlertView.h"
#include "tests/platform/av/MovieFacts.h"
#include "tests/support/FreshHomeTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::Result;
using platform::RunLoop;
using platform::av::RecordingPreviewController;
using platform::av::ScreenRecorder;

// Puts both delegate calls into one list, so a test can wait for the list to fill and then see
// which call came. A plain finish adds "finished"; a finish with activity types adds each type's
// name, and an empty set would add nothing.
class Listener final : public platform::av::RecordingPreviewControllerDelegate {
public:
    std::vector<std::string> heard;
    void previewControllerDidFinish(RecordingPreviewController&) override { heard.push_back("finished"); }
    void previewControllerDidFinishWithActivityTypes(RecordingPreviewController&,
                                                     const std::set<std::string>& types) override {
        for (const auto& type : types) {
            heard.push_back(type);
        }
    }
};

class ScreenRecorderTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        // The size is in points. The movie is measured in pixels, so tests multiply it by the
        // screen's scale.
        window = std::make_shared<platform::ui::Window>(platform::graphics::Rect{0, 0, 160, 120});
        window->setBackgroundColor(platform::graphics::colors::blue);
        window->makeKeyAndVisible();
    }

    // Records for `seconds` of the loop's clock and hands out the preview.
    std::shared_ptr<RecordingPreviewController> record(double seconds) {
        auto& recorder = ScreenRecorder::shared();
        std::optional<Result<void>> started;
        recorder.startRecording([&](Result<void> outcome) { started = std::move(outcome); });
        // The outcome of starting is delivered through the main loop, so the loop has to run once
        // before started can be looked at.
        RunLoop::main().runPending();
        EXPECT_TRUE(started && *started);
        clock().advance(seconds);
        std::shared_ptr<RecordingPreviewController> preview;
        bool stopped = false;
        // On failure preview stays null while stopped still becomes true, so the wait ends and the
        // caller's check for null reports it.
        recorder.stopRecording([&](Result<std::shared_ptr<RecordingPreviewController>> made) {
            if (made) {
                preview = *std::move(made);
            }
            stopped = true;
        });
        // Recording is over as soon as stop has been called, even though the movie is still being
        // finished and the handler may come later.
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return stopped; }, 30));
        return preview;
    }

    static platform::Url tone() {
        return platform::Url::fileUrl(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                      "tests/fixtures/av/tone.wav");
    }

    std::shared_ptr<platform::ui::Window> window;
};

TEST_F(ScreenRecorderTest, ARecordingIsAMovieOfTheWindowInPixelsAtItsFrameRate) {
    // A frame is taken every tenth of a second, from 0 to 2.0, which makes 21. The last one also
    // lasts a tenth, so the movie is 2.1 seconds long and not the 2.05 that were recorded.
    const auto preview = record(2.05);
    ASSERT_NE(preview, nullptr);
    const auto facts = testsupport::readMovie(preview->movie());
    const double scale = platform::ui::Screen::main().scale();
    EXPECT_EQ(facts.codec, "h264");
    // At a scale of 2, for example, the window of 160 x 120 points gives a movie of 320 x 240
    // pixels.
    EXPECT_EQ(facts.width, std::lround(160 * scale));
    EXPECT_EQ(facts.height, std::lround(120 * scale));
    EXPECT_EQ(facts.frames, std::lround(facts.seconds * ScreenRecorder::framesPerSecond));
    EXPECT_NEAR(facts.seconds, 2.1, 0.001) << "twenty-one frames, the last as long as the others";
}

// A sound the program plays while it records is the movie's sound track; with nothing playing the
// track is there, silent.
TEST_F(ScreenRecorderTest, ARecordingHoldsTheProgramsSoundAsAnAacTrackAndSilenceWhenNothingPlays) {
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing);
        auto sound = std::make_shared<platform::av::AudioStreamPlayer>();
        if (playing) {
            sound->play(tone());
            // Playback does not begin at once. Recording before the player reports playing could
            // catch silence and miss the tone.
            ASSERT_TRUE(RunLoop::main().runUntil(
                [&] { return sound->state() == platform::av::AudioPlayerState::playing; }, 10));
        }
        const auto preview = record(1);
        ASSERT_NE(preview, nullptr);
        const auto facts = testsupport::readSound(preview->movie());
        EXPECT_EQ(facts.codec, "aac");
        EXPECT_EQ(facts.sampleRate, 44100);
        if (playing) {
            EXPECT_GT(facts.loudest, 0.2F) << "the tone is heard";
        } else {
            // A small limit instead of zero, because AAC is lossy and need not give back exact
            // silence.
            EXPECT_LT(facts.loudest, 0.01F);
        }
        // The second turn expects silence, so the tone of the first must have ended before it
        // begins.
        sound->stop();
    }
}

// With the microphone on, a desktop without one, or whose sound system does not start, records
// the program's sound all the same, after one console line that says why; a microphone that hears
// nothing (SDL's dummy driver) takes nothing from the program's sound.
TEST_F(ScreenRecorderTest, WithoutAMicrophoneTheRecordingHasTheProgramsSoundAndOneLine) {
    const auto noDevices = home() / "no-devices.conf";
    // Creates the file and leaves it empty. Used as ALSA's configuration it defines no devices,
    // which gives a desktop without a microphone whatever the machine really has.
    std::ofstream{noDevices};
    struct Case {
        const char* driver;
        std::string alsaConfiguration;
        std::optional<std::string> line;
    };
    // The second message stops inside its bracket because the audio system's own words follow, and
    // only the start is compared. A row without a line expects the console to say nothing about
    // the microphone.
    const std::vector<Case> cases{
        {"alsa", noDevices.string(), "the microphone is not recorded (There is no capture device.)"},
        {"no-such-driver", "", "the microphone is not recorded (The audio system could not start"},
        {"dummy", "", std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.driver);
        ::setenv("SDL_AUDIODRIVER", item.driver, 1);
        ::setenv("ALSA_CONFIG_PATH", item.alsaConfiguration.c_str(), 1);
        platform::ConsoleCapture console;
        auto sound = std::make_shared<platform::av::AudioStreamPlayer>();
        // The player has to reach playing under every driver in the table, even the one that does
        // not exist, since the recording is expected to hold the tone in each case.
        sound->play(tone());
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return sound->state() == platform::av::AudioPlayerState::playing; }, 10));
        ScreenRecorder::shared().isMicrophoneEnabled = true;
        const auto preview = record(1);
        ASSERT_NE(preview, nullptr);
        const auto facts = testsupport::readSound(preview->movie());
        EXPECT_EQ(facts.codec, "aac");
        EXPECT_GT(facts.loudest, 0.2F) << "the tone is heard";
        const auto lines = console.lines();
        // Counts the lines instead of only searching for one, so that a warning repeated during
        // the recording fails the test.
        const auto said = std::ranges::count_if(
            lines, [](const std::string& line) { return line.find("microphone") != std::string::npos; });
        EXPECT_EQ(said, item.line ? 1 : 0);
        if (item.line) {
            EXPECT_TRUE(console.contains(*item.line));
            EXPECT_TRUE(console.contains("the movie's sound is the program's own"));
        }
        sound->stop();
        // Drops this row's movie before the next row records with another driver.
        ScreenRecorder::shared().discardRecording();
    }
    ::unsetenv("ALSA_CONFIG_PATH");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(ScreenRecorderTest, SavingFromThePreviewPutsTheMovieInTheCameraRollAndDiscardingLeavesNothing) {
    // Frames at 0, 0.1 and so on up to 0.5 seconds make the six that the saved movie is checked
    // for below.
    const auto preview = record(0.55);
    ASSERT_NE(preview, nullptr);
    const auto listener = std::make_shared<Listener>();
    // Set before the preview is answered, because saving ends in a call to this delegate and the
    // wait below depends on it.
    preview->previewControllerDelegate = listener;
    ASSERT_TRUE(preview->answer(RecordingPreviewController::saveTitle));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !listener->heard.empty(); }, 30));
    EXPECT_EQ(listener->heard, std::vector<std::string>{"saveToCameraRoll"});
    const auto roll = platform::av::PhotoLibrary::shared().cameraRoll();
    std::vector<std::filesystem::path> movies;
    for (const auto& entry : std::filesystem::directory_iterator(roll)) {
        movies.push_back(entry.path());
    }
    ASSERT_EQ(movies.size(), 1U);
    EXPECT_EQ(testsupport::readMovie(movies.front()).frames, 6);

    bool discarded = false;
    // The handler comes through the main loop, as the start's outcome does, so discarded is true
    // only after the loop has run.
    ScreenRecorder::shared().discardRecording([&] { discarded = true; });
    RunLoop::main().runPending();
    EXPECT_TRUE(discarded);
    // Discarding deletes the recorder's own file. The preview object is still alive and still
    // names the path, but nothing is there any more.
    EXPECT_FALSE(std::filesystem::exists(preview->movie()));
    EXPECT_TRUE(std::filesystem::exists(movies.front())) << "the camera roll keeps its copy";
}

TEST_F(ScreenRecorderTest, WithoutTheRecorderOrAccessNothingIsRecordedOrSaved) {
    platform::Settings::shared().override(ScreenRecorder::availableSetting, "false");
    EXPECT_FALSE(ScreenRecorder::shared().isAvailable());
    std::optional<Result<void>> started;
    ScreenRecorder::shared().startRecording([&](Result<void> outcome) { started = std::move(outcome); });
    RunLoop::main().runPending();
    // An unavailable recorder still calls the handler, with a failure, so a caller that waits for
    // the outcome is not left hanging.
    EXPECT_TRUE(started && !*started);
    EXPECT_FALSE(ScreenRecorder::shared().isRecording());

    // The recorder is switched on again because the second half needs a real recording, to show
    // that only the saving is refused.
    platform::Settings::shared().override(ScreenRecorder::availableSetting, "true");
    platform::Settings::shared().override(platform::av::PhotoLibrary::permissionAnswerSetting, "deny");
    const auto preview = record(0.3);
    const auto listener = std::make_shared<Listener>();
    preview->previewControllerDelegate = listener;
    ASSERT_TRUE(preview->answer(RecordingPreviewController::saveTitle));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !listener->heard.empty(); }, 30));
    // A refused save still ends the preview, but through the plain finish: no "saveToCameraRoll"
    // is reported, which is how the delegate can tell the two apart.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"finished"});
    // The person is told, not only the console.
    const auto alert = platform::ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), RecordingPreviewController::notSavedTitle);
    EXPECT_EQ(alert->message(), "The recording was not saved: the app may not add to the photos.");
}

} // namespace
