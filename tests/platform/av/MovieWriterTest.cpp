#include "platform/av/MovieWriter.h"

#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"
#include "tests/platform/av/MovieFacts.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Failure;
using platform::RunLoop;
using platform::av::MovieWriter;
using platform::graphics::Image;
using testsupport::MovieFacts;
using testsupport::readMovie;

Image solid(int width, int height, std::uint32_t pixel) {
    return *Image::fromPremultipliedPixels(width, height,
                                           std::vector<std::uint32_t>(std::size_t(width * height), pixel));
}

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class MovieWriterTest : public testsupport::FreshHomeTest {
protected:
    std::filesystem::path movie() const { return home() / "output.mp4"; }

    // Finishes the writer and waits for its completion on the main loop.
    std::optional<Failure> finish(std::shared_ptr<MovieWriter> writer) {
        bool done = false;
        std::optional<Failure> result;
        writer->finish([&](std::optional<Failure> failure) {
            result = std::move(failure);
            done = true;
        });
        writer.reset();
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 30));
        return result;
    }
};

TEST_F(MovieWriterTest, FramesBecomeAnH264MovieOfTheirSizeAndTimes) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& size : {Case{64, 48, 64, 48}, Case{65, 49, 64, 48}}) {
        SCOPED_TRACE(size.width);
        auto writer = MovieWriter::create(movie(), size.width, size.height);
        ASSERT_TRUE(writer) << writer.error();
        // Ten frames, 100 ms apart, black and white in turn.
        for (int index = 0; index < 10; ++index) {
            const auto refused = (*writer)->appendFrame(
                solid(size.width, size.height, index % 2 == 0 ? kBlack : kWhite), index * 100);
            ASSERT_FALSE(refused) << refused->message;
        }
        ASSERT_FALSE(finish(std::move(writer).value()));

        const MovieFacts facts = readMovie(movie());
        EXPECT_EQ(facts.codec, "h264");
        EXPECT_EQ(facts.width, size.expectedWidth);
        EXPECT_EQ(facts.height, size.expectedHeight);
        EXPECT_EQ(facts.frames, 10);
        EXPECT_NEAR(facts.seconds, 1.0, 0.001);
        ASSERT_EQ(facts.meanLuma.size(), 10U);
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
    EXPECT_FALSE(writer->appendFrame(solid(32, 32, kBlack), 0));
    struct Case {
        const char* what;
        int width, height;
        std::int64_t milliseconds;
    };
    for (const Case& refused : {Case{"another size", 32, 16, 500}, Case{"the same time", 32, 32, 0},
                                Case{"an earlier time", 32, 32, -40}}) {
        EXPECT_TRUE(writer->appendFrame(solid(refused.width, refused.height, kBlack), refused.milliseconds))
            << refused.what;
    }
    EXPECT_FALSE(writer->appendFrame(solid(32, 32, kWhite), 40));
    EXPECT_FALSE(finish(writer));
    EXPECT_TRUE(writer->appendFrame(solid(32, 32, kWhite), 80)) << "after finishing";
    EXPECT_EQ(readMovie(movie()).frames, 2);
}

TEST_F(MovieWriterTest, AMovieNotFinishedOrWithoutFramesLeavesNoFile) {
    {
        auto writer = MovieWriter::create(movie(), 16, 16);
        ASSERT_TRUE(writer);
        EXPECT_FALSE((*writer)->appendFrame(solid(16, 16, kWhite), 0));
    }
    EXPECT_FALSE(std::filesystem::exists(movie())) << "abandoned";

    auto writer = MovieWriter::create(movie(), 16, 16);
    ASSERT_TRUE(writer);
    const auto failure = finish(std::move(writer).value());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "The movie has no frames.");
    EXPECT_FALSE(std::filesystem::exists(movie()));
}

TEST_F(MovieWriterTest, UnusableSizesAndPlacesAreFailures) {
    EXPECT_FALSE(MovieWriter::create(home() / "missing folder" / "output.mp4", 16, 16));
    EXPECT_FALSE(MovieWriter::create(movie(), 1, 16));
    EXPECT_FALSE(MovieWriter::create(movie(), 16, 0));
    EXPECT_FALSE(std::filesystem::exists(movie()));
}

} // namespace
