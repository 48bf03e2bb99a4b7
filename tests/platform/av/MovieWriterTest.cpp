/*
 * Records small movies from plain black and white frames and reads the files back to check size,
 * timing, brightness and sound. Each movie goes through the same steps: create a writer for a
 * path, append frames with rising times in milliseconds, then finish and wait on the main run loop
 * for the result. The tests also look at the folder itself, because a movie that is abandoned,
 * empty or still being written must not appear under its final name. Sound comes from two sources,
 * the shared mix and a made-up microphone.
 */
#include "platform/av/MovieWriter.h"

#include "platform/av/SoundCapture.h"
#include "platform/av/SoundMix.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/platform/av/MovieFacts.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::Error;
using platform::Result;
using platform::RunLoop;
using platform::av::MovieWriter;
using platform::graphics::Image;
using testsupport::MovieFacts;
using testsupport::readMovie;

Image solid(int width, int height, std::uint32_t pixel) {
    return *Image::fromPremultipliedPixels(width, height,
                                           std::vector<std::uint32_t>(std::size_t(width * height), pixel));
}

// Both are fully opaque, so their premultiplied values are the same as the plain ones.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

constexpr int kRate = platform::av::MovieEncoder::soundRate;
constexpr int kChannels = platform::av::MovieEncoder::soundChannels;

// `frames` of a sine of `hertz` at `level`, interleaved, from frame `first` of the tone on.
std::vector<float> tone(double hertz, float level, std::size_t first, std::size_t frames) {
    // The phase follows from the frame's number in the whole tone, not in this piece, so pieces
    // fetched one after another, say frames 0 to 9 and then 10 to 19, join without a jump.
    std::vector<float> samples;
    for (std::size_t frame = first; frame < first + frames; ++frame) {
        const auto value = static_cast<float>(
            level * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(frame) / kRate));
        samples.insert(samples.end(), kChannels, value);
    }
    return samples;
}

// A microphone that hears a steady tone and hands over a tenth of a second of it at each take,
// as fast as the recording goes; it tells when it is let go of.
class ToneMicrophone final : public platform::av::SoundCapture {
public:
    // The flag is shared with the test, which can still read it once the microphone is gone.
    explicit ToneMicrophone(std::shared_ptr<bool> open) : open_(std::move(open)) { *open_ = true; }
    ~ToneMicrophone() override { *open_ = false; }
    std::vector<float> takeSamples() override {
        auto samples = tone(700, 0.3F, heard_, kRate / 10);
        heard_ += kRate / 10;
        return samples;
    }

private:
    std::shared_ptr<bool> open_;
    std::size_t heard_ = 0;
};

class MovieWriterTest : public testsupport::FreshHomeTest {
protected:
    std::filesystem::path movie() const { return home() / "output.mp4"; }

    // The files in the movie's folder, the movie's own or the one it is written under.
    std::vector<std::filesystem::path> filesLeft() const {
        // Folders are passed over, so only files count. The listing has no fixed order, which does
        // not matter while the tests expect one file or none.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(home())) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().filename());
            }
        }
        return files;
    }

    // Finishes the writer and waits for its completion on the main loop.
    Result<void> finish(std::shared_ptr<MovieWriter> writer) {
        std::optional<Result<void>> result;
        writer->finish([&](Result<void> finished) { result = std::move(finished); });
        // The caller's pointer is dropped while the work is still going on, so finishing must not
        // depend on anyone holding the writer. A test that passes a copy keeps its own. If no
        // result comes within the limit, the test fails and an error is returned in its place.
        writer.reset();
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 30));
        return result.value_or(Error{"The writer never finished."});
    }
};

TEST_F(MovieWriterTest, FramesBecomeAnH264MovieOfTheirSizeAndTimes) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // H.264 with halved colour planes needs even sides, so 65 x 49 loses one column and one row
    // and becomes 64 x 48.
    for (const Case& size : {Case{64, 48, 64, 48}, Case{65, 49, 64, 48}}) {
        SCOPED_TRACE(size.width);
        auto writer = MovieWriter::create(movie(), size.width, size.height);
        ASSERT_TRUE(writer) << writer.error().message();
        // Ten frames, 100 ms apart, black and white in turn.
        for (int index = 0; index < 10; ++index) {
            const auto appended = (*writer)->appendFrame(
                solid(size.width, size.height, index % 2 == 0 ? kBlack : kWhite), index * 100);
            ASSERT_TRUE(appended) << appended.error().message();
        }
        ASSERT_TRUE(finish(std::move(writer).value()));

        const MovieFacts facts = readMovie(movie());
        EXPECT_EQ(facts.codec, "h264");
        EXPECT_EQ(facts.width, size.expectedWidth);
        EXPECT_EQ(facts.height, size.expectedHeight);
        EXPECT_EQ(facts.frames, 10);
        // The last frame starts at 900 ms, so a length of one second means that it too is shown
        // for 100 ms.
        EXPECT_NEAR(facts.seconds, 1.0, 0.001);
        ASSERT_EQ(facts.meanLuma.size(), 10U);
        // Checking each frame in turn also shows that none was swapped, dropped or repeated. The
        // margin of 6 allows for lossy compression.
        for (std::size_t index = 0; index < facts.meanLuma.size(); ++index) {
            // Limited-range luma: black near 16, white near 235.
            EXPECT_NEAR(facts.meanLuma[index], index % 2 == 0 ? 16 : 235, 6) << index;
        }
    }
}

TEST_F(MovieWriterTest, RefusesFramesItCannotPlace) {
    auto made = MovieWriter::create(movie(), 32, 32);
    ASSERT_TRUE(made);
    const std::shared_ptr<MovieWriter> writer = made.value();
    EXPECT_TRUE(writer->appendFrame(solid(32, 32, kBlack), 0));
    struct Case {
        const char* what;
        int width, height;
        std::int64_t milliseconds;
    };
    for (const Case& refused : {Case{"another size", 32, 16, 500}, Case{"the same time", 32, 32, 0},
                                Case{"an earlier time", 32, 32, -40}}) {
        EXPECT_FALSE(writer->appendFrame(solid(refused.width, refused.height, kBlack), refused.milliseconds))
            << refused.what;
    }
    // Accepted although a frame at 500 was offered before: that one was refused for its size, and
    // a refused frame must not move the last time on. The writer goes on from 0, and the finished
    // movie holds the frames at 0 and 40.
    EXPECT_TRUE(writer->appendFrame(solid(32, 32, kWhite), 40));
    EXPECT_TRUE(finish(writer));
    EXPECT_FALSE(writer->appendFrame(solid(32, 32, kWhite), 80)) << "after finishing";
    EXPECT_EQ(readMovie(movie()).frames, 2);
}

TEST_F(MovieWriterTest, AMovieNotFinishedOrWithoutFramesLeavesNoFile) {
    {
        // The writer goes out of scope with a frame appended but without being finished, and has
        // to remove whatever it had begun to write.
        auto writer = MovieWriter::create(movie(), 16, 16);
        ASSERT_TRUE(writer);
        EXPECT_TRUE((*writer)->appendFrame(solid(16, 16, kWhite), 0));
    }
    EXPECT_TRUE(filesLeft().empty()) << "abandoned";

    auto writer = MovieWriter::create(movie(), 16, 16);
    ASSERT_TRUE(writer);
    const auto finished = finish(std::move(writer).value());
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().message(), "The movie has no frames.");
    EXPECT_TRUE(filesLeft().empty());
}

// Until the movie is whole nothing is under its name, and an older movie of that name stays
// until the new one replaces it.
TEST_F(MovieWriterTest, TheMovieTakesItsNameOnlyWhenItIsWhole) {
    // A sound file will do as the older one: just its size is compared during the writing, and
    // reading a video from that path later succeeds only if it has been replaced.
    const auto older = std::filesystem::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av/tone.wav";
    std::filesystem::copy_file(older, movie());
    auto writer = MovieWriter::create(movie(), 16, 16);
    ASSERT_TRUE(writer);
    EXPECT_TRUE((*writer)->appendFrame(solid(16, 16, kWhite), 0));
    EXPECT_TRUE((*writer)->appendFrame(solid(16, 16, kBlack), 100));
    EXPECT_EQ(std::filesystem::file_size(movie()), std::filesystem::file_size(older))
        << "the older file is untouched while the movie is written";
    ASSERT_TRUE(finish(std::move(writer).value()));
    EXPECT_EQ(readMovie(movie()).frames, 2);
    // The name used during writing must be gone as well, not just joined by the final one.
    EXPECT_EQ(filesLeft(), std::vector<std::filesystem::path>{"output.mp4"});
}

// The sound track is what the program played mixed with what the microphone heard, in step
// with the pictures, without gaps; the microphone is let go of at finish.
TEST_F(MovieWriterTest, TheSoundTrackMixesTheProgramsSoundWithTheMicrophone) {
    auto played = std::make_shared<platform::av::DecodedAudio>();
    played->sampleRate = kRate;
    played->channels = kChannels;
    played->duration = 0.5;
    played->samples = tone(440, 0.3F, 0, kRate / 2);
    // Begun before the writer is made, so the sound is already playing when the recording starts.
    // The clock is not advanced between frames; their own times, 0 to 900 ms, have to spread the
    // sound over the track.
    platform::av::SoundMix::shared().begin(platform::av::SoundKind::sound, "tone", played, 0,
                                           RunLoop::main().now());
    const auto microphoneOpen = std::make_shared<bool>(false);
    auto writer = MovieWriter::create(movie(), 16, 16, std::make_unique<ToneMicrophone>(microphoneOpen));
    ASSERT_TRUE(writer);
    for (int index = 0; index < 10; ++index) {
        ASSERT_TRUE((*writer)->appendFrame(solid(16, 16, kBlack), index * 100));
    }
    ASSERT_TRUE(finish(std::move(writer).value()));
    EXPECT_FALSE(*microphoneOpen);

    const auto sound = testsupport::readSound(movie());
    EXPECT_EQ(sound.codec, "aac");
    // At least ten, not exactly: AAC is stored in blocks of fixed length, so the track may run a
    // little past the pictures.
    ASSERT_GE(sound.loudestByTenth.size(), 10U);
    // Either tone alone peaks near 0.3, so more than 0.45 needs both at once, with 0.6 as their
    // sum. From 0.5 s on the microphone is left, between 0.2 and 0.4. Tenth 0, where the sounds
    // set in, and tenth 5, where the program's ends, are not judged closely, since the change
    // blurs there.
    for (std::size_t tenth = 1; tenth < 10; ++tenth) {
        SCOPED_TRACE(tenth);
        if (tenth < 5) {
            EXPECT_GT(sound.loudestByTenth[tenth], 0.45F) << "both are heard while the program plays";
        } else if (tenth > 5) {
            EXPECT_GT(sound.loudestByTenth[tenth], 0.2F) << "the microphone alone";
            EXPECT_LT(sound.loudestByTenth[tenth], 0.4F);
        }
    }
}

TEST_F(MovieWriterTest, UnusableSizesAndPlacesAreFailures) {
    // A missing folder is an error and is not created. A width of 1 has no even size below it but
    // 0, so it is refused just as a height of 0 is.
    EXPECT_FALSE(MovieWriter::create(home() / "missing folder" / "output.mp4", 16, 16));
    EXPECT_FALSE(MovieWriter::create(movie(), 1, 16));
    EXPECT_FALSE(MovieWriter::create(movie(), 16, 0));
    EXPECT_FALSE(std::filesystem::exists(movie()));
}

} // namespace
