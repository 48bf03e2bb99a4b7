#include "platform/graphics/ImageCodec.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace platform::graphics {
namespace {

using fixtures::colorNear;
using fixtures::fixtureBytes;
using fixtures::rgba8;

TEST(ImageCodecTest, DetectsFormatsByTheirLeadingBytes) {
    EXPECT_EQ(detectImageFormat(fixtureBytes("rgba-4x3.png")), ImageFormat::png);
    EXPECT_EQ(detectImageFormat(fixtureBytes("two-blocks-16x8.jpg")), ImageFormat::jpeg);
    EXPECT_EQ(detectImageFormat(fixtureBytes("animated-5-frames.gif")), ImageFormat::gif);
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(detectImageFormat(text).has_value());
    EXPECT_FALSE(detectImageFormat({}).has_value());
    EXPECT_FALSE(decodeImage(text).ok());
}

TEST(ImageCodecTest, DecodesPngWithStraightColoursAndItsScale) {
    const auto image = decodeImage(fixtureBytes("rgba-4x3.png"), 2);
    ASSERT_TRUE(image.ok()) << image.error().message();
    EXPECT_EQ(image->pixelWidth(), 4);
    EXPECT_EQ(image->pixelHeight(), 3);
    EXPECT_EQ(image->size(), (Size{2, 1.5}));
    EXPECT_TRUE(colorNear(image->pixelColor(0, 0), colors::red));
    EXPECT_TRUE(colorNear(image->pixelColor(1, 0), colors::green));
    EXPECT_TRUE(colorNear(image->pixelColor(2, 0), colors::blue));
    EXPECT_TRUE(colorNear(image->pixelColor(3, 0), colors::white));
    EXPECT_TRUE(colorNear(image->pixelColor(0, 1), rgba8(255, 0, 0, 128)));
    EXPECT_TRUE(colorNear(image->pixelColor(3, 1), colors::clear));
    EXPECT_TRUE(colorNear(image->pixelColor(2, 2), colors::black));

    const std::vector<std::uint8_t> bytes = image->rgbaBytes();
    ASSERT_EQ(bytes.size(), 4u * 3 * 4);
    const std::vector<std::uint8_t> halfRed(bytes.begin() + 16, bytes.begin() + 20);
    EXPECT_EQ(halfRed, (std::vector<std::uint8_t>{128, 0, 0, 128})) << "bytes are premultiplied";
}

TEST(ImageCodecTest, DecodesJpeg) {
    const auto image = decodeImage(fixtureBytes("two-blocks-16x8.jpg"));
    ASSERT_TRUE(image.ok()) << image.error().message();
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 8);
    EXPECT_TRUE(colorNear(image->pixelColor(3, 4), rgba8(200, 30, 30), 4));
    EXPECT_TRUE(colorNear(image->pixelColor(12, 4), rgba8(30, 60, 200), 4));
}

TEST(ImageCodecTest, ComposesEveryGifFrameWithItsDisposal) {
    const auto animation = decodeGif(fixtureBytes("animated-5-frames.gif"));
    ASSERT_TRUE(animation.ok()) << animation.error().message();
    ASSERT_EQ(animation->frames.size(), 5u);
    EXPECT_EQ(animation->loopCount, 0) << "loops forever";

    const double delays[] = {0.1, 0.2, 0.3, 0.05, 0.05};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(animation->frames[i].delay, delays[i]) << "frame " << i;
        EXPECT_EQ(animation->frames[i].image.size(), (Size{4, 4}));
    }
    EXPECT_NEAR(animation->duration(), 0.7, 1e-9);

    struct Probe {
        std::size_t frame;
        int x, y;
        Color expected;
    };
    const Probe probes[] = {
        {0, 0, 0, colors::red},
        {0, 3, 3, colors::red},
        // The square's transparent pixel shows the red frame below it.
        {1, 1, 1, colors::red},
        {1, 2, 1, colors::green},
        {1, 2, 2, colors::green},
        {1, 0, 0, colors::red},
        // Disposed to the background: the square is cleared to transparent.
        {2, 0, 0, colors::blue},
        {2, 1, 1, colors::clear},
        {2, 2, 2, colors::clear},
        {2, 3, 3, colors::red},
        {3, 3, 3, colors::white},
        // Disposed to the previous state: the white pixel is gone again.
        {4, 3, 3, colors::red},
        {4, 3, 0, colors::green},
        {4, 0, 0, colors::blue},
        {4, 1, 2, colors::clear},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(
            colorNear(animation->frames[probe.frame].image.pixelColor(probe.x, probe.y), probe.expected))
            << "frame " << probe.frame << " at " << probe.x << "," << probe.y;
    }
}

TEST(ImageCodecTest, GifLoopCountAndInterlacedRows) {
    const auto twice = decodeGif(fixtureBytes("loop-twice.gif"));
    ASSERT_TRUE(twice.ok()) << twice.error().message();
    EXPECT_EQ(twice->loopCount, 2);

    const auto interlaced = decodeGif(fixtureBytes("interlaced-2x10.gif"));
    ASSERT_TRUE(interlaced.ok()) << interlaced.error().message();
    EXPECT_FALSE(interlaced->loopCount.has_value()) << "no looping extension";
    ASSERT_EQ(interlaced->frames.size(), 1u);
    const Color rowColors[] = {colors::red, colors::green, colors::blue, colors::white};
    for (int y = 0; y < 10; ++y) {
        EXPECT_TRUE(colorNear(interlaced->frames[0].image.pixelColor(1, y), rowColors[y % 4])) << "row " << y;
    }

    const auto still = decodeImage(fixtureBytes("animated-5-frames.gif"));
    ASSERT_TRUE(still.ok()) << still.error().message();
    EXPECT_TRUE(colorNear(still->pixelColor(2, 2), colors::red)) << "a still GIF is its first frame";
}

TEST(ImageCodecTest, CorruptTruncatedOversizedAndEndlessFilesGiveErrors) {
    const char* const broken[] = {"corrupt-crc.png", "corrupt-data.png", "corrupt.jpg",
                                  "corrupt-lzw.gif", "huge-header.png",  "huge-header.jpg",
                                  "huge-screen.gif", "huge-frame.gif",   "many-scans.jpg"};
    for (const char* name : broken) {
        const auto image = decodeImage(fixtureBytes(name));
        EXPECT_FALSE(image.ok()) << name;
        EXPECT_FALSE(image.error().message().empty()) << name;
    }
    EXPECT_FALSE(decodeGif(fixtureBytes("huge-frame.gif")).ok());
}

TEST(ImageCodecTest, AnimationsBeyondTheFrameLimitAreErrors) {
    // loop-twice.gif is a 1×1 screen with its colour table (25 bytes), a looping extension
    // (19 bytes), one frame with its control extension, and the trailer byte.
    const std::vector<std::uint8_t> single = fixtureBytes("loop-twice.gif");
    const std::size_t frameStart = 25 + 19;
    const std::vector<std::uint8_t> frame(single.begin() + frameStart, single.end() - 1);
    const auto animationOf = [&](std::size_t frames) {
        std::vector<std::uint8_t> bytes(single.begin(), single.begin() + frameStart);
        for (std::size_t i = 0; i < frames; ++i) {
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        bytes.push_back(single.back());
        return bytes;
    };
    const auto atLimit = decodeGif(animationOf(kMaxAnimationFrames));
    ASSERT_TRUE(atLimit.ok()) << atLimit.error().message();
    EXPECT_EQ(atLimit->frames.size(), kMaxAnimationFrames);
    EXPECT_FALSE(decodeGif(animationOf(kMaxAnimationFrames + 1)).ok());
}

TEST(ImageCodecTest, EveryTruncationIntoTheImageDataIsAnError) {
    struct Case {
        const char* name;
        std::size_t optionalTail; // a PNG's pixels are all there before its 12-byte end chunk
    };
    const Case cases[] = {{"rgba-4x3.png", 12}, {"two-blocks-16x8.jpg", 0}, {"animated-5-frames.gif", 0}};
    for (const Case& test : cases) {
        const std::vector<std::uint8_t> bytes = fixtureBytes(test.name);
        for (std::size_t length = 0; length + test.optionalTail < bytes.size(); ++length) {
            const std::span<const std::uint8_t> prefix(bytes.data(), length);
            const bool decoded = detectImageFormat(bytes) == ImageFormat::gif ? decodeGif(prefix).ok()
                                                                              : decodeImage(prefix).ok();
            EXPECT_FALSE(decoded) << test.name << " cut to " << length << " bytes";
        }
    }
}

TEST(ImageCodecTest, PngEncodingRoundTripsExactly) {
    const auto original = decodeImage(fixtureBytes("rgba-4x3.png"));
    ASSERT_TRUE(original.ok());
    const auto encoded = encodePng(*original);
    ASSERT_TRUE(encoded.has_value());
    const auto decoded = decodePng(*encoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded->premultipliedPixels(), original->premultipliedPixels());
}

TEST(ImageCodecTest, JpegEncodingKeepsColoursAndQualityChangesSize) {
    std::vector<std::uint32_t> pixels(32 * 32);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = premultipliedPixel(static_cast<std::uint8_t>(i % 32 * 8), 100,
                                       static_cast<std::uint8_t>(i / 32 * 8), 255);
    }
    const auto image = Image::fromPremultipliedPixels(32, 32, pixels);
    ASSERT_TRUE(image.has_value());
    const auto best = encodeJpeg(*image, 1);
    const auto smallest = encodeJpeg(*image, 0);
    ASSERT_TRUE(best.has_value());
    ASSERT_TRUE(smallest.has_value());
    EXPECT_LT(smallest->size(), best->size());

    const auto decoded = decodeJpeg(*best);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded->pixelWidth(), 32);
    EXPECT_TRUE(colorNear(decoded->pixelColor(16, 8), image->pixelColor(16, 8), 6));
}

} // namespace
} // namespace platform::graphics
