/*
 * Plays short fixture movies through a player and its layer and judges them by what can be seen
 * and heard: pixels of a rendered view and sounds in the shared mix. Opening a movie takes real
 * time, so each test starts the player, waits on the main run loop until the status settles, and
 * then moves the fixture's clock by hand to a chosen moment of the movie. Pictures are read back
 * at a few points and reduced to named colours. Sound is asked of the mix by clock time, which may
 * already have passed.
 */
#include "platform/av/MediaPlayer.h"

#include "platform/av/PlayerLayer.h"
#include "platform/av/SoundMix.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::RunLoop;
using platform::Url;
using platform::av::MediaPlayer;
using platform::av::MediaPlayerStatus;
using platform::av::PlayerLayer;
using platform::av::VideoGravity;
using platform::graphics::Color;

const std::filesystem::path kFixtures = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";
// 80 x 40, ten pictures a second for two seconds: a yellow stripe 20 wide on the left, the rest
// red during the first second and green during the next.
const std::filesystem::path kStripedMovie = kFixtures / "yellowStripeRedThenGreen.mp4";

enum class Seen { yellow, red, green, nothing };

// Sorts a pixel by wide thresholds, because lossy video does not give back exact colours. The
// ranges do not overlap: yellow needs green above 0.7, red needs it below 0.3. A colour in between
// fails the test instead of being rounded to a neighbour.
Seen seenAt(const platform::graphics::Image& picture, int x, int y) {
    const Color colour = picture.pixelColor(x, y);
    // Transparency is settled first: where no picture was drawn the colour channels mean nothing,
    // and a clear black pixel would otherwise end as an unexpected colour.
    if (colour.alpha < 0.5) {
        return Seen::nothing;
    }
    if (colour.red > 0.7 && colour.green > 0.7 && colour.blue < 0.3) {
        return Seen::yellow;
    }
    if (colour.red > 0.7 && colour.green < 0.3) {
        return Seen::red;
    }
    if (colour.green > 0.7 && colour.red < 0.3) {
        return Seen::green;
    }
    ADD_FAILURE() << "unexpected colour at " << x << "," << y;
    return Seen::nothing;
}

class MediaPlayerTest : public testsupport::FreshHomeTest {
protected:
    // A 100 x 100 view whose layer's only sublayer is the player's.
    std::shared_ptr<PlayerLayer> showIn100PointSquare(const std::shared_ptr<MediaPlayer>& player,
                                                      VideoGravity gravity) {
        auto layer = std::make_shared<PlayerLayer>();
        layer->setVideoGravity(gravity);
        layer->setFrame({{0, 0}, {100, 100}});
        layer->setPlayer(player);
        host->layer().addSublayer(layer);
        return layer;
    }

    // At scale 1 a point of the view is one pixel of the image, so the tests use the same
    // coordinates for both.
    platform::graphics::Image snapshot() const { return *platform::ui::Renderer::render(*host, 1); }

    // Opening runs on the background queue and comes back in real time.
    static void waitUntilSettled(const MediaPlayer& player) {
        // A failed assertion here leaves this helper but not the test that called it, so tests
        // that need a playable movie assert the status again afterwards.
        ASSERT_TRUE(
            RunLoop::main().runUntil([&] { return player.status() != MediaPlayerStatus::unknown; }, 10));
    }

    std::shared_ptr<platform::ui::View> host =
        std::make_shared<platform::ui::View>(platform::graphics::Rect{{0, 0}, {100, 100}});
};

TEST_F(MediaPlayerTest, ShowsEachPictureAtItsTimeInTheLayersGravity) {
    struct Case {
        VideoGravity gravity;
        // At (5, 50), the left edge, and at (50, 10), near the top.
        Seen leftEdge;
        Seen nearTop;
    };
    // Stretched, the stripe covers x 0-25; fitted, the picture is 100 x 50 at y 25; filled, it is
    // 200 x 100 centred, and the stripe is cut off.
    for (const Case& c : {Case{VideoGravity::resize, Seen::yellow, Seen::green},
                          Case{VideoGravity::resizeAspect, Seen::yellow, Seen::nothing},
                          Case{VideoGravity::resizeAspectFill, Seen::green, Seen::green}}) {
        SCOPED_TRACE(static_cast<int>(c.gravity));
        // A new view for each gravity, since the layer of the case before would otherwise still be
        // among its sublayers and show up in the snapshot.
        host = std::make_shared<platform::ui::View>(platform::graphics::Rect{{0, 0}, {100, 100}});
        auto player = std::make_shared<MediaPlayer>(Url::fileUrl(kStripedMovie));
        showIn100PointSquare(player, c.gravity);
        // Play is asked for while the movie is still opening, so the player has to keep the
        // request until it is ready.
        player->play();
        waitUntilSettled(*player);
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::red);

        // Pictures change every 0.1 s. At 0.95 the tenth one, from 0.9, is still up and red; the
        // next 0.05 reaches 1.0, where the first green one begins.
        clock().advance(0.95);
        EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::red);
        clock().advance(0.05);
        const auto atOneSecond = snapshot();
        EXPECT_EQ(seenAt(atOneSecond, 60, 50), Seen::green);
        // Filled, the picture spans x -50 to 150 and its stripe, 50 wide at that size, ends at 0,
        // so x 5 is already green. Fitted, it spans y 25 to 75, so the point at y 10 lies above
        // it.
        EXPECT_EQ(seenAt(atOneSecond, 5, 50), c.leftEdge);
        EXPECT_EQ(seenAt(atOneSecond, 50, 10), c.nearTop);
    }
}

TEST_F(MediaPlayerTest, PlaysOnceAndKeepsItsLastPictureAfterTheEnd) {
    auto player = std::make_shared<MediaPlayer>(Url::fileUrl(kStripedMovie));
    auto layer = showIn100PointSquare(player, VideoGravity::resize);
    int ends = 0;
    player->setPlayedToEndHandler([&] { ++ends; });
    player->play();
    waitUntilSettled(*player);

    clock().advance(0.5);
    player->pause();
    // Ten seconds would run far past the end of a two second movie if the pause did not hold the
    // time at 0.5.
    clock().advance(10);
    EXPECT_NEAR(player->currentTime(), 0.5, 1e-9);
    EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::red);

    player->play();
    clock().advance(5);
    EXPECT_TRUE(player->hasPlayedToEnd());
    EXPECT_EQ(ends, 1);
    // The twenty pictures start at 0, 0.1 and so on up to 1.9. The time rests at the start of the
    // last one, not at 2.0.
    EXPECT_NEAR(player->currentTime(), 1.9, 1e-6);
    EXPECT_EQ(player->rate(), 0);
    // Playing again after the end neither starts the movie over nor calls the handler a second
    // time.
    player->play();
    clock().advance(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::green);
}

TEST_F(MediaPlayerTest, AMovieThatCannotBePlayedFailsWithAConsoleLineAndShowsNothing) {
    testsupport::LoopbackServer server;
    const std::string movie = platform::readFileContents(kStripedMovie).value();
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(home() / name, std::ios::binary) << bytes;
        return Url::fileUrl(home() / name);
    };
    std::string garbled = movie;
    // The first 64 bytes stay whole, and from there every third byte is changed, so the damage
    // runs through the rest of the file while its beginning still looks like a movie.
    for (std::size_t index = 64; index < garbled.size(); index += 3) {
        garbled[index] = static_cast<char>(garbled[index] ^ 0x5A);
    }
    // These are bytes that are no movie, movies cut short or damaged, a file with sound alone, and
    // places that yield nothing: no such file, no such page, and a scheme other than the web's
    // with a host name reserved never to resolve.
    const Url cases[] = {
        write("text.mp4", "this is no movie"),
        write("empty.mp4", ""),
        write("header-only.mp4", movie.substr(0, 40)),
        write("garbled.mp4", garbled),
        write("sound.wav", platform::readFileContents(kFixtures / "tone.wav").value()),
        Url::fileUrl(home() / "missing.mp4"),
        *Url::fromString(server.url("/missing.mp4")),
        *Url::fromString("ftp://example.invalid/movie.mp4"),
    };
    for (const Url& url : cases) {
        SCOPED_TRACE(url.absoluteString());
        // Captured anew for each address, so a line written for an earlier case cannot satisfy
        // this one.
        platform::ConsoleCapture console;
        auto player = std::make_shared<MediaPlayer>(url);
        showIn100PointSquare(player, VideoGravity::resize);
        player->play();
        waitUntilSettled(*player);
        // Longer than the whole movie, so that a damaged one that does open has time to reach its
        // end.
        clock().advance(3);
        if (player->status() == MediaPlayerStatus::failed) {
            EXPECT_TRUE(console.contains("Cannot play the movie " + url.absoluteString()));
            EXPECT_EQ(seenAt(snapshot(), 50, 50), Seen::nothing);
        } else {
            // A damaged movie may still hold pictures that decode; it plays what it has and ends.
            EXPECT_TRUE(player->hasPlayedToEnd());
        }
    }
}

// Its pictures with a sound track: a 440 Hz tone during the first second, silence after.
const std::filesystem::path kToneMovie = kFixtures / "toneThenSilence.mp4";

// The loudest sample the program's output played between the two clock times.
float loudestPlayed(double from, double to) {
    // Starts at 0, so a stretch in which nothing played gives exactly 0. A rate of 8000 is ample
    // for a 440 Hz tone, which needs more than 880.
    float loudest = 0;
    for (const float sample : platform::av::SoundMix::shared().mix(from, to, 8000, 1)) {
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

TEST_F(MediaPlayerTest, TheSoundPlaysInStepWithThePicturesThroughPausesAndStopsWithThePlayer) {
    auto player = std::make_shared<MediaPlayer>(Url::fileUrl(kToneMovie));
    const auto layer = showIn100PointSquare(player, VideoGravity::resize);
    player->play();
    waitUntilSettled(*player);
    ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
    // The place in the movie that is being heard now: where the sound was started from, plus the
    // clock time since. Resumed at 0.5 and heard 0.7 s later, it gives 1.2. Empty when nothing
    // plays; more than one sound at once fails the test.
    const auto heard = [&] {
        const auto playing = platform::av::SoundMix::shared().playingAt(RunLoop::main().now());
        EXPECT_LE(playing.size(), 1U);
        return playing.empty() ? std::nullopt
                               : std::optional<double>(playing[0].offset +
                                                       (RunLoop::main().now() - playing[0].startedAt));
    };
    const double start = RunLoop::main().now();
    ASSERT_TRUE(heard());
    EXPECT_TRUE(player->isSoundPlaying());

    clock().advance(0.5);
    ASSERT_TRUE(heard());
    EXPECT_NEAR(*heard(), player->currentTime(), 0.04);
    EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::red);
    EXPECT_GT(loudestPlayed(start + 0.2, start + 0.5), 0.1F) << "the tone plays while the pictures are red";

    player->pause();
    const double pausedAt = RunLoop::main().now();
    clock().advance(2);
    EXPECT_FALSE(heard()) << "paused, nothing is heard";
    EXPECT_FALSE(player->isSoundPlaying());
    // The mix is asked about the two seconds just gone by, and exact silence is expected, not
    // merely something quiet.
    EXPECT_EQ(loudestPlayed(pausedAt, pausedAt + 2), 0);

    player->play();
    const double resumedAt = RunLoop::main().now();
    clock().advance(0.7);
    ASSERT_TRUE(heard());
    EXPECT_NEAR(*heard(), player->currentTime(), 0.04);
    EXPECT_NEAR(*heard(), 1.2, 0.04);
    EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::green);
    // Play resumed at 0.5, so this window covers 1.1 to 1.2 of the movie, past the tone's end at
    // 1.0. The small allowance leaves room for traces of lossy compression.
    EXPECT_LT(loudestPlayed(resumedAt + 0.6, resumedAt + 0.7), 0.05F)
        << "silence while the pictures are green";

    // The layer gives up the player before the test drops its own pointer, so that neither of them
    // keeps it alive.
    layer->setPlayer(nullptr);
    player.reset();
    EXPECT_FALSE(heard()) << "a player that goes takes its sound with it";
}

// A downloaded movie without a sound track, and one whose sound does not decode.
TEST_F(MediaPlayerTest, ADownloadedMovieAndOneWhoseSoundDoesNotDecodePlayTheirPicturesSilently) {
    testsupport::LoopbackServer server(kFixtures);
    const auto broken = Url::fileUrl(kFixtures / "brokenSound.mp4");
    // One capture spans both movies, so the count at the end shows that the broken sound wrote its
    // line and the missing track wrote none.
    const platform::ConsoleCapture console;
    for (const auto& url : {broken, *Url::fromString(server.url("/yellowStripeRedThenGreen.mp4"))}) {
        SCOPED_TRACE(url.absoluteString());
        auto player = std::make_shared<MediaPlayer>(url);
        showIn100PointSquare(player, VideoGravity::resize);
        player->play();
        waitUntilSettled(*player);
        ASSERT_EQ(player->status(), MediaPlayerStatus::readyToPlay);
        clock().advance(1);
        EXPECT_EQ(seenAt(snapshot(), 60, 50), Seen::green);
        EXPECT_FALSE(player->isSoundPlaying());
    }
    EXPECT_TRUE(platform::av::SoundMix::shared().playingAt(RunLoop::main().now()).empty());
    ASSERT_EQ(console.lines().size(), 1U) << "a movie without a sound track is no fault";
    EXPECT_NE(console.lines()[0].find("The movie " + broken.absoluteString() + " plays without sound"),
              std::string::npos)
        << console.lines()[0];
}

} // namespace
