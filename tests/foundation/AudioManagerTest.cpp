/*
 * Checks how AudioManager keeps its players: playing a new URL registers one, playing it again
 * restarts the same one, and stopping disposes and forgets it, while a pause or a failed load
 * leaves it registered. Two kinds of time are at work. Loading goes on in the run loop, and the
 * position within a sound moves only when a test advances the clock. A test therefore waits for
 * the playing state before it advances the clock, or there would be no playback to move.
 */
#include "foundation/AudioManager.h"

#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using platform::RunLoop;
using platform::Url;
using platform::av::AudioPlayerState;

const fs::path kSounds = fs::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";

class AudioManagerTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // The copy is called chime.wav although its sound is that of tone.wav, so the bundle test
        // can find it only by its file name.
        fs::create_directories(home() / "bundle" / "Downloaded Assets");
        fs::copy_file(kSounds / "tone.wav", home() / "bundle" / "Downloaded Assets" / "chime.wav");
        platform::Settings::shared().override(platform::bundleSetting, (home() / "bundle").string());
        // Makes config.example the configuration host. Sounds on that host may be played from the
        // bundle's downloaded assets.
        VelkResourceHandler::setConfigurationDataURL("http://config.example/api/?command=getAppData");
    }
    void TearDown() override {
        // Players are stopped while the clock and the other parts of the fixture are still in
        // place.
        manager->stopAll();
        SystemFixture::TearDown();
    }

    static Url tone() { return Url::fileUrl(kSounds / "tone.wav"); }

    // Gives loading up to five seconds. A null player, meaning the URL was not registered, fails
    // here instead of being used.
    static void waitUntil(const std::shared_ptr<AudioPlayer>& player, AudioPlayerState state) {
        ASSERT_TRUE(player);
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return player->state() == state; }, 5));
    }

    // Puts a player straight into the list. That allows two players for one URL, which play would
    // not create because it reuses the registered one.
    std::shared_ptr<AudioPlayer> addPlayer(const Url& url) {
        auto player = std::make_shared<AudioPlayer>();
        player->url = url;
        manager->audioPlayers.push_back(player);
        return player;
    }

    std::shared_ptr<AudioManager> manager = std::make_shared<AudioManager>();
};

TEST_F(AudioManagerTest, ASoundThatDoesNotLoopPlaysOnceAndIsForgotten) {
    // An unset loop flag and a false one must behave alike. The second round can use the same URL
    // because the first player is forgotten by then.
    for (const std::optional<bool> loop : {std::optional<bool>{}, std::optional<bool>{false}}) {
        manager->play(tone(), loop);
        const auto player = manager->playerForURL(tone());
        waitUntil(player, AudioPlayerState::playing);
        EXPECT_EQ(player->loop, loop);
        // The sound lasts 0.5 seconds: at 0.49 its player is still listed, and the last 0.01 ends
        // it.
        clock().advance(0.49);
        EXPECT_EQ(manager->audioPlayers.size(), 1u);
        clock().advance(0.01);
        EXPECT_TRUE(manager->audioPlayers.empty());
        EXPECT_EQ(player->state(), AudioPlayerState::disposed);
    }
}

TEST_F(AudioManagerTest, ALoopingSoundStartsOverOnEveryFinishUntilItIsStoppedAndIsDownloadedOnce) {
    testsupport::LoopbackServer server(kSounds);
    const Url remote = Url::fromString(server.url("/tone.wav")).value();
    manager->play(remote, true);
    const auto player = manager->playerForURL(remote);
    // Each round plays to the end at 0.5 and must find the same player registered; the wait at the
    // top then sees it start over.
    for (int round = 0; round < 3; ++round) {
        waitUntil(player, AudioPlayerState::playing);
        clock().advance(0.5);
        ASSERT_EQ(manager->audioPlayers.size(), 1u);
        EXPECT_EQ(manager->audioPlayers.front(), player);
    }
    waitUntil(player, AudioPlayerState::playing);
    // Four starts and one request: the loop plays what was fetched the first time.
    EXPECT_EQ(server.requestCount(), 1u);
    manager->stopSound(remote);
    EXPECT_TRUE(manager->audioPlayers.empty());
    EXPECT_EQ(player->state(), AudioPlayerState::disposed);
}

TEST_F(AudioManagerTest, PlayingARegisteredURLRestartsItsPlayerWithItsOwnLoopFlag) {
    manager->play(tone(), true);
    const auto player = manager->playerForURL(tone());
    waitUntil(player, AudioPlayerState::playing);
    clock().advance(0.3);

    // The URL is already registered, so this call rewinds its player and its own false flag is
    // ignored.
    manager->play(tone(), false);
    ASSERT_EQ(manager->audioPlayers.size(), 1u);
    EXPECT_EQ(player->loop, true);
    EXPECT_DOUBLE_EQ(player->progress(), 0);
    // Counted from the restart, 0.45 is still inside the 0.5 seconds; counted from 0.3 it would be
    // past the end.
    clock().advance(0.45);
    EXPECT_EQ(player->state(), AudioPlayerState::playing);
}

TEST_F(AudioManagerTest, PauseKeepsThePlayerAndAPlayAfterwardsSeeksItBackToTheStart) {
    manager->play(tone(), std::nullopt);
    const auto player = manager->playerForURL(tone());
    waitUntil(player, AudioPlayerState::playing);
    clock().advance(0.3);
    manager->pauseSound(tone(), std::nullopt, std::nullopt, {});
    // Far longer than the sound, so a player that went on in secret would have finished and been
    // forgotten.
    clock().advance(5);
    EXPECT_EQ(player->state(), AudioPlayerState::paused);
    ASSERT_EQ(manager->audioPlayers.size(), 1u);

    manager->play(tone(), std::nullopt);
    EXPECT_DOUBLE_EQ(player->progress(), 0);
}

TEST_F(AudioManagerTest, PauseMatchesEveryPlayerOfTheURLAndIgnoresTheListWhenAURLIsGiven) {
    const Url first = Url::fromString("http://sounds.example/a.wav").value();
    const Url second = Url::fromString("http://sounds.example/b.wav").value();
    const auto a1 = addPlayer(first);
    const auto a2 = addPlayer(first);
    const auto b = addPlayer(second);
    for (const auto& player : {a1, a2, b}) {
        // All three play the local tone while their url stays a made-up address, which shows that
        // matching goes by url and not by the sound loaded.
        player->play(tone());
        waitUntil(player, AudioPlayerState::playing);
    }

    // The list names the second URL, yet its player goes on: a single URL, when given, decides
    // alone.
    manager->pauseSound(first, AudioManager::URLs{second}, std::nullopt, {});
    EXPECT_EQ(a1->state(), AudioPlayerState::paused);
    EXPECT_EQ(a2->state(), AudioPlayerState::paused);
    EXPECT_EQ(b->state(), AudioPlayerState::playing);

    manager->pauseSound(std::nullopt, AudioManager::URLs{second}, std::nullopt, {});
    EXPECT_EQ(b->state(), AudioPlayerState::paused);
    EXPECT_EQ(manager->audioPlayers.size(), 3u);
}

TEST_F(AudioManagerTest, StoppingAURLRemovesOnlyItsFirstPlayer) {
    const Url shared = Url::fromString("http://sounds.example/a.wav").value();
    const auto first = addPlayer(shared);
    const auto second = addPlayer(shared);
    manager->stopSound(shared);
    ASSERT_EQ(manager->audioPlayers.size(), 1u);
    EXPECT_EQ(manager->audioPlayers.front(), second);
    EXPECT_EQ(first->state(), AudioPlayerState::disposed);

    // A URL that nobody registered changes nothing. The list form on the next line then removes
    // the player that was left.
    manager->stopSound(Url::fromString("http://sounds.example/none.wav").value());
    manager->stopSound(std::nullopt, AudioManager::URLs{shared}, std::nullopt, {});
    EXPECT_TRUE(manager->audioPlayers.empty());
}

TEST_F(AudioManagerTest, StopAllDisposesAndForgetsEveryPlayer) {
    // With no players registered this must simply do nothing.
    manager->stopAll();
    const auto a = addPlayer(Url::fromString("http://sounds.example/a.wav").value());
    manager->play(tone(), true);
    const auto b = manager->playerForURL(tone());
    // The tone was asked for just before, so it may still be loading when it is stopped.
    manager->stopAll();
    EXPECT_TRUE(manager->audioPlayers.empty());
    EXPECT_EQ(a->state(), AudioPlayerState::disposed);
    EXPECT_EQ(b->state(), AudioPlayerState::disposed);
    // Gives a late load the time to finish. It must not bring the disposed player back to life.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    clock().advance(1);
    EXPECT_EQ(b->state(), AudioPlayerState::disposed);
}

TEST_F(AudioManagerTest, URLTextsAreEncodedForAQueryBeforeTheyAreMatched) {
    testsupport::LoopbackServer server;
    std::ifstream in(kSounds / "tone.wav", std::ios::binary);
    server.answer("/my tone.wav", {.body = {std::istreambuf_iterator<char>(in), {}}});
    // Holds a real space, which the manager encodes as %20 before it looks for a player.
    const std::string text = server.url("/my tone.wav");

    manager->play(std::nullopt, AudioManager::URLStrings{text}, std::nullopt);
    const auto player = manager->playerForURL(Url::fromString(server.url("/my%20tone.wav")).value());
    waitUntil(player, AudioPlayerState::playing);

    // This text is already encoded, so its percent sign is encoded once more, giving %2520.
    manager->stopSounds(std::nullopt, AudioManager::URLStrings{server.url("/my%20tone.wav")});
    EXPECT_EQ(manager->audioPlayers.size(), 1u) << "the escape is escaped again and matches nothing";
    // The second text is no valid URL, and it must not keep the first from being stopped.
    manager->stopSounds(std::nullopt, AudioManager::URLStrings{text, "http://[bad"});
    EXPECT_TRUE(manager->audioPlayers.empty());
}

TEST_F(AudioManagerTest, AConfigurationHostSoundPlaysTheBundleCopyAndKeepsItsRemoteURL) {
    const Url remote = Url::fromString("http://config.example/sounds/chime.wav").value();
    manager->play(remote, std::nullopt);
    const auto player = manager->playerForURL(remote);
    waitUntil(player, AudioPlayerState::playing);
    EXPECT_EQ(player->currentItem(), Url::fileUrl(home() / "bundle" / "Downloaded Assets" / "chime.wav"));
    // The player stays listed under the address it was asked for, so a later play or stop with
    // that address still finds it.
    EXPECT_EQ(player->url, remote);
}

TEST_F(AudioManagerTest, AnUnplayableSoundStaysQuietlyRegisteredAndAPlayLaterTriesAgain) {
    platform::ConsoleCapture console;
    testsupport::LoopbackServer server;
    // One file that exists but holds no sound, and one address for which the server has no answer.
    const Url corrupt = Url::fileUrl(kSounds / "not-audio.wav");
    const Url unreachable = Url::fromString(server.url("/gone.mp3")).value();
    manager->play(AudioManager::URLs{corrupt, unreachable}, std::nullopt, true);
    waitUntil(manager->playerForURL(corrupt), AudioPlayerState::error);
    waitUntil(manager->playerForURL(unreachable), AudioPlayerState::error);
    // Time passes so that a looping player would have its chance to start over. A failure is not a
    // finish, so no second request may follow.
    clock().advance(5);

    EXPECT_EQ(manager->audioPlayers.size(), 2u);
    EXPECT_EQ(server.requestCount(), 1u) << "a failed looping sound is not fetched again";

    testsupport::ScriptedAnswer sound;
    sound.body = platform::readFileContents(kSounds / "tone.wav").value();
    sound.contentType = "audio/wav";
    server.answer("/gone.mp3", std::move(sound));
    const auto player = manager->playerForURL(unreachable);
    // Playing the failed URL again loads it anew in the same player, which makes this the second
    // request.
    manager->play(unreachable, true);
    waitUntil(player, AudioPlayerState::playing);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(manager->playerForURL(unreachable), player) << "the same player, tried again";
    manager->play(corrupt, true);
    waitUntil(manager->playerForURL(corrupt), AudioPlayerState::error);
    manager->stopAll();
    EXPECT_TRUE(manager->audioPlayers.empty());
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(AudioManagerTest, TheSharedManagerCanBeReplaced) {
    // Copies the pointer, because shared() gives access to the stored one and the next line
    // overwrites it.
    const auto first = AudioManager::shared();
    AudioManager::shared() = manager;
    EXPECT_EQ(AudioManager::shared(), manager);
    EXPECT_NE(first, manager);
}

} // namespace
} // namespace harrowmere
