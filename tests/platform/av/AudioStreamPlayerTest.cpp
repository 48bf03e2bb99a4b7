/*
 * Plays short fixture sounds and checks the states, positions and delegate calls that follow. Two
 * kinds of time are involved: loading and decoding finish in real time, so tests wait on the run
 * loop, while playback follows the fixture's clock, which moves only when a test advances it. The
 * usual order is therefore play, wait until playing, then advance the clock. A recording delegate
 * keeps what the player reports, so that order, reasons and positions can be compared afterwards.
 */
#include "platform/av/AudioStreamPlayer.h"

#include "platform/core/AppHome.h"
#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <cmath>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::RunLoop;
using platform::Url;
using platform::av::AudioPlayerErrorCode;
using platform::av::AudioPlayerState;
using platform::av::AudioPlayerStopReason;
using platform::av::AudioStreamPlayer;
using ::testing::ElementsAre;

const std::filesystem::path kFixtures = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

// The arguments of one didFinishPlaying call, kept so that they can be checked after playback.
struct Finish {
    std::string item;
    AudioPlayerStopReason reason;
    double progress;
    double duration;
};

// Writes started, buffered, cancelled and finished calls into one list, so their relative order
// can be checked. Errors go into a separate list and leave no entry among the events.
class RecordingDelegate : public platform::av::AudioStreamPlayerDelegate {
public:
    std::vector<std::string> events;
    std::vector<Finish> finishes;
    std::vector<AudioPlayerErrorCode> errors;

    void didStartPlaying(AudioStreamPlayer&, const Url& item) override {
        events.push_back("started " + item.lastPathComponent());
    }
    void didFinishBuffering(AudioStreamPlayer&, const Url& item) override {
        events.push_back("buffered " + item.lastPathComponent());
    }
    void unexpectedError(AudioStreamPlayer&, AudioPlayerErrorCode code) override { errors.push_back(code); }
    void didCancelQueuedItems(AudioStreamPlayer&, const std::vector<Url>& items) override {
        // One call may carry several items and adds one event for each; an empty list would leave
        // no trace.
        for (const auto& item : items) {
            events.push_back("cancelled " + item.lastPathComponent());
        }
    }
    void didFinishPlaying(AudioStreamPlayer&, const Url& item, AudioPlayerStopReason reason, double progress,
                          double duration) override {
        // Recorded twice: in events for its place in the order, in finishes for its reason and
        // times.
        events.push_back("finished " + item.lastPathComponent());
        finishes.push_back({item.lastPathComponent(), reason, progress, duration});
    }
};

class AudioStreamPlayerTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        // The fixture keeps its own reference to the recorder, so tests can read it whatever state
        // the player is in.
        player->delegate = delegate;
    }

    static Url tone() { return Url::fileUrl(kFixtures / "tone.wav"); }

    // Decoding runs on the background queue; its answer comes back in real time.
    void waitUntilPlaying() {
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks in
        // that test still run.
        ASSERT_TRUE(
            RunLoop::main().runUntil([&] { return player->state() == AudioPlayerState::playing; }, 5));
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<AudioStreamPlayer> player = std::make_shared<AudioStreamPlayer>();
};

TEST_F(AudioStreamPlayerTest, PlaysAFileForItsRealDurationOnTheRunLoopClock) {
    player->play(tone());
    // Loading has only begun: play() returns before the decoded sound is there.
    EXPECT_EQ(player->state(), AudioPlayerState::buffering);
    waitUntilPlaying();
    EXPECT_DOUBLE_EQ(player->duration(), 0.5);

    // 0.3 and then 0.2 add up to the tone's 0.5 seconds, so the end must fall on the second step
    // and not before.
    clock().advance(0.3);
    EXPECT_NEAR(player->progress(), 0.3, 1e-9);
    EXPECT_TRUE(delegate->finishes.empty());
    clock().advance(0.2);

    EXPECT_THAT(delegate->events, ElementsAre("buffered tone.wav", "started tone.wav", "finished tone.wav"));
    ASSERT_EQ(delegate->finishes.size(), 1u);
    EXPECT_EQ(delegate->finishes[0].reason, AudioPlayerStopReason::endOfFile);
    EXPECT_DOUBLE_EQ(delegate->finishes[0].progress, 0.5);
    EXPECT_DOUBLE_EQ(delegate->finishes[0].duration, 0.5);
    EXPECT_EQ(player->state(), AudioPlayerState::stopped);
}

TEST_F(AudioStreamPlayerTest, PauseHoldsThePositionAndSeekingRestartsTheRemainingTime) {
    player->play(tone());
    waitUntilPlaying();
    clock().advance(0.2);
    player->pause();
    // Twenty times the length of the tone, so an end still scheduled from before the pause would
    // show up here.
    clock().advance(10);
    EXPECT_TRUE(delegate->finishes.empty());
    EXPECT_NEAR(player->progress(), 0.2, 1e-9);

    player->resume();
    clock().advance(0.2);
    // At this point 0.4 seconds have been played and 0.1 remain. Seeking to 0 must put the end a
    // full 0.5 seconds away: an end left on the old schedule would fire within the next 0.45,
    // while the right one needs the final 0.05 as well.
    player->seekToTime(0);
    clock().advance(0.45);
    EXPECT_TRUE(delegate->finishes.empty());
    clock().advance(0.05);
    EXPECT_EQ(delegate->finishes.size(), 1u);
}

TEST_F(AudioStreamPlayerTest, PlayingAnotherItemReplacesTheOneThatPlayed) {
    player->play(tone());
    waitUntilPlaying();
    clock().advance(0.1);
    // The query makes a Url that differs from the first but names the same file, so currentItem()
    // can tell the two apart.
    const Url copy = Url::fromString(tone().absoluteString() + "?again").value();
    player->play(copy);
    // No run loop turn or clock step lies between play() and this check, so the replaced item's
    // finish has to be reported from within the call.
    ASSERT_EQ(delegate->finishes.size(), 1u);
    EXPECT_EQ(delegate->finishes[0].reason, AudioPlayerStopReason::replaced);
    EXPECT_NEAR(delegate->finishes[0].progress, 0.1, 1e-9);

    waitUntilPlaying();
    EXPECT_EQ(player->currentItem(), copy);
    clock().advance(0.5);
    // One finish for the replaced item and one for the copy that ran to its end.
    EXPECT_EQ(delegate->finishes.size(), 2u);
}

TEST_F(AudioStreamPlayerTest, AnItemStoppedOrReplacedWhileLoadingIsCancelledAndNeverPlays) {
    // The first load is ended by stop(), the second by the next play(), and only the third
    // survives. No run loop turn happens in between, so all three are still loading when the next
    // call comes. A late answer to either dropped load must not add events.
    player->play(tone());
    player->stop();
    player->play(tone());
    player->play(tone());
    waitUntilPlaying();
    clock().advance(1);

    EXPECT_THAT(delegate->events, ElementsAre("cancelled tone.wav", "cancelled tone.wav", "buffered tone.wav",
                                              "started tone.wav", "finished tone.wav"));
}

TEST_F(AudioStreamPlayerTest, ADisposedPlayerPlaysNothing) {
    player->play(tone());
    waitUntilPlaying();
    player->dispose();
    player->play(tone());
    // The condition is never true, so this runs the loop for the whole 0.2 seconds and gives a
    // load started after dispose() time to report back. The clock step after it would then bring
    // out a finish.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    clock().advance(1);
    EXPECT_EQ(player->state(), AudioPlayerState::disposed);
    EXPECT_TRUE(delegate->finishes.empty());
}

TEST_F(AudioStreamPlayerTest, DownloadsARemoteItemAndKeepsNoCopy) {
    testsupport::LoopbackServer server(kFixtures);
    player->play(Url::fromString(server.url("/tone.wav")).value());
    waitUntilPlaying();
    EXPECT_DOUBLE_EQ(player->duration(), 0.5);
    // Checked while the sound is still playing, so the player may not depend on a downloaded file
    // staying in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(platform::AppHome::shared().temporary()));
    clock().advance(0.5);
    EXPECT_EQ(delegate->finishes.size(), 1u);
}

TEST_F(AudioStreamPlayerTest, UnplayableItemsReportTheirErrorAndNeverFinish) {
    testsupport::LoopbackServer server(kFixtures);
    // The file name promises MP3 but the bytes are not audio, so the download succeeds and the
    // failure comes from parsing.
    server.answer("/garbled.mp3", {.body = platform::readFileContents(kFixtures / "not-audio.wav").value()});
    // dataSource covers items whose bytes cannot be obtained, including a directory and an
    // unsupported scheme. streamParse means the bytes arrived but are not playable sound.
    const struct {
        std::string url;
        AudioPlayerErrorCode expected;
    } cases[] = {
        {Url::fileUrl(kFixtures / "missing.wav").absoluteString(), AudioPlayerErrorCode::dataSource},
        {Url::fileUrl(kFixtures / "not-audio.wav").absoluteString(), AudioPlayerErrorCode::streamParse},
        {Url::fileUrl(kFixtures).absoluteString(), AudioPlayerErrorCode::dataSource},
        {"ftp://127.0.0.1/tone.wav", AudioPlayerErrorCode::dataSource},
        {server.url("/missing.wav"), AudioPlayerErrorCode::dataSource},
        {server.url("/garbled.mp3"), AudioPlayerErrorCode::streamParse},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.url);
        // A new player and recorder for each case keep one case's error out of the next one's
        // list.
        auto failing = std::make_shared<AudioStreamPlayer>();
        auto recorder = std::make_shared<RecordingDelegate>();
        failing->delegate = recorder;
        failing->play(Url::fromString(item.url).value());
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return failing->state() == AudioPlayerState::error; }, 5));
        // Gives a repeated error or a stray finish the chance to appear before the lists are
        // checked.
        clock().advance(5);
        EXPECT_THAT(recorder->errors, ElementsAre(item.expected));
        EXPECT_TRUE(recorder->finishes.empty());
        // Seeking must not bring a failed player out of its error state.
        failing->seekToTime(0);
        EXPECT_EQ(failing->state(), AudioPlayerState::error);
    }
}

TEST_F(AudioStreamPlayerTest, TheSdlOutputFollowsTheSameClock) {
    // SDL's dummy driver plays nowhere, so no test opens a real device.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The override is in force only while the player is constructed, so the output has to be
    // chosen there and not at play().
    platform::Settings::shared().override(platform::av::audioOutputSetting, "sdl");
    auto audible = std::make_shared<AudioStreamPlayer>();
    platform::Settings::shared().clearOverrides();
    audible->delegate = delegate;
    audible->play(tone());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return audible->state() == AudioPlayerState::playing; }, 5));
    clock().advance(0.2);
    audible->pause();
    audible->resume();
    // Jumps from 0.2 to 0.25, leaving 0.25 of the 0.5 seconds, exactly the next clock step.
    audible->seekToTime(0.25);
    clock().advance(0.25);
    EXPECT_EQ(delegate->finishes.size(), 1u);
    audible->dispose();
}

TEST_F(AudioStreamPlayerTest, TheVolumeStaysBetweenSilentAndFull) {
    EXPECT_EQ(player->volume(), 1);
    // Values outside 0 to 1 move to the nearer end: -1 becomes 0 and 7 becomes 1. NaN needs its
    // own treatment, because its comparisons are false and it can slip through an ordinary clamp;
    // here it must become 0. A stored NaN would fail the check, since it equals nothing.
    for (const auto& [asked, kept] :
         {std::pair{0.25, 0.25}, std::pair{-1.0, 0.0}, std::pair{7.0, 1.0}, std::pair{std::nan(""), 0.0}}) {
        player->setVolume(asked);
        EXPECT_EQ(player->volume(), kept) << asked;
    }
}

} // namespace
