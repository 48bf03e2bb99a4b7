// Decoding the images a configured app downloads: a full-screen PNG and JPEG background of a
// phone at twice its point size, and an animated GIF of a size and length usual for one. The
// files are made here, the still images by the project's own encoders, the GIF with giflib.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <gif_lib.h>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace {

namespace graphics = platform::graphics;
using Bytes = std::vector<std::uint8_t>;

// These are 375 by 667 points at two pixels a point.
constexpr int backgroundWidth = 750;
constexpr int backgroundHeight = 1334;
constexpr int gifWidth = 320;
constexpr int gifHeight = 240;
// At 40 ms a frame, one round of the animation lasts 1.2 seconds.
constexpr int gifFrames = 30;

// Smooth shading with some grain, so that the files compress as photographs do rather than as
// flat colour.
graphics::Image photographLikeImage(int width, int height) {
    // Both factors are widened before the multiplication, so the pixel count is not worked out in
    // int.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The generator relies on unsigned arithmetic wrapping at 32 bits, and its fixed seed
            // gives the same picture, and so the same file, in every run. The grain comes from the
            // top four bits, which vary better than the low ones: 0 to 15, less 8, is -8 to 7.
            noise = noise * 1664525 + 1013904223;
            const int grain = static_cast<int>(noise >> 28) - 8;
            // The clamp is needed because the sums leave the byte range. Red can reach about 178 +
            // 60 + 40 + 7 = 285 at the right edge and fall to 0 - 60 + 40 - 8 = -28 at the left,
            // and a bare cast would wrap both into wrong shades.
            const auto channel = [grain](double value) {
                return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + grain, 0, 255));
            };
            const double wave = 60 * std::sin(x / 40.0) * std::cos(y / 55.0);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] =
                graphics::premultipliedPixel(channel(255.0 * x / width * 0.7 + wave + 40),
                                             channel(120 + wave), channel(255.0 * y / height * 0.8 + 30),
                                             255);
        }
    }
    return *graphics::Image::fromPremultipliedPixels(width, height, std::move(pixels));
}

// giflib calls this for its output. UserData is the pointer that was given to EGifOpen, and the
// returned length tells giflib that everything was written; a smaller number would count as a
// failed write.
int appendToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

// Closes the writer when animatedGif gives up early. The error is dropped because the unfinished
// bytes are thrown away then; the successful path releases the pointer first and checks its own
// close.
struct GifWriterCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// A 6×6×6 colour cube: index = 36 r + 6 g + b.
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colorCube() {
    // giflib wants a palette whose size is a power of two, so the 216 colours of the cube sit in
    // 256 entries and the last 40 stay black.
    std::vector<GifColorType> colors(256);
    for (int index = 0; index < 216; ++index) {
        // Undoes the index formula and spreads the steps 0 to 5 over 0 to 255. Index 137 is 36 * 3
        // + 6 * 4 + 5, which gives red 153, green 204 and blue 255.
        colors[static_cast<std::size_t>(index)] = {static_cast<GifByteType>(index / 36 * 51),
                                                   static_cast<GifByteType>(index / 6 % 6 * 51),
                                                   static_cast<GifByteType>(index % 6 * 51)};
    }
    // GifMakeMapObject copies the colours, so the vector may end with this function. The result
    // must be freed by giflib's own function, which travels with it as the deleter.
    return {GifMakeMapObject(256, colors.data()), GifFreeMapObject};
}

// Rings spreading from the centre, looping forever, each frame a full screen 40 ms long.
std::optional<Bytes> animatedGif() {
    // Declared before the writer so that it is destroyed after it: closing the writer still
    // appends to these bytes.
    Bytes bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifWriterCloser> gif(EGifOpen(&bytes, appendToBytes, &error));
    const auto palette = colorCube();
    if (gif == nullptr || palette == nullptr) {
        return std::nullopt;
    }
    // The loop and timing extensions belong to GIF89a. The version has to be chosen before the
    // screen description, because that call writes the file's signature.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), gifWidth, gifHeight, 8, 0, palette.get()) == GIF_ERROR) {
        return std::nullopt;
    }
    GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The 1 marks the loop block, and the two bytes after it are the repeat count, low byte first,
    // where 0 means without end.
    GifByteType foreverLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof application, application) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof foreverLoop, foreverLoop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR) {
        return std::nullopt;
    }
    std::vector<GifPixelType> row(gifWidth);
    for (int frame = 0; frame < gifFrames; ++frame) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // DelayTime counts hundredths of a second, so 4 is 40 ms. No pixel is transparent and no
        // frame is cleared, as each one covers the whole picture.
        control.DelayTime = 4;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const auto length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, gifWidth, gifHeight, false, nullptr) == GIF_ERROR) {
            return std::nullopt;
        }
        // The phase makes one full turn over the 30 frames, so a frame 30 would equal frame 0 and
        // the loop has no jump.
        const double phase = 2 * std::numbers::pi * frame / gifFrames;
        for (int y = 0; y < gifHeight; ++y) {
            for (int x = 0; x < gifWidth; ++x) {
                const double distance = std::hypot(x - gifWidth / 2.0, y - gifHeight / 2.0);
                // The sine moves this between 0 and 5, the steps of the colour cube. Red follows
                // the level, blue runs against it and green grows down the picture. Level 3 at y
                // 100 gives 36 * 3 + 6 * 2 + 5 - 3 = 122; the largest index is 210, inside the 216
                // colours.
                const int level = static_cast<int>(2.5 + 2.5 * std::sin(distance / 9 - phase));
                row[static_cast<std::size_t>(x)] =
                    static_cast<GifPixelType>(36 * level + 6 * (y * 6 / gifHeight) + 5 - level);
            }
            if (EGifPutLine(gif.get(), row.data(), gifWidth) == GIF_ERROR) {
                return std::nullopt;
            }
        }
    }
    // Closing writes the trailer.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) {
        return std::nullopt;
    }
    return bytes;
}

// Shared loop of the three benchmarks. Decode takes the file's bytes and returns a result that
// tests false on failure and then carries an error with a message. Missing input or a failed
// decode ends the benchmark with an error instead of a time.
template <class Decode>
void runDecode(benchmark::State& state, const std::optional<Bytes>& file, Decode decode) {
    if (!file) {
        state.SkipWithError("the input could not be encoded");
        return;
    }
    for (auto _ : state) {
        auto decoded = decode(*file);
        if (!decoded) {
            state.SkipWithError(decoded.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["file_bytes"] = static_cast<double>(file->size());
    // The rate counts bytes of the compressed file, not of the decoded pixels, so rates of
    // different formats do not compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file->size()));
}

void decodePng(benchmark::State& state) {
    // Being static, the file is encoded on the first call and reused by the later repetitions, and
    // the encoding stays outside the timed loop.
    static const auto file = graphics::encodePng(photographLikeImage(backgroundWidth, backgroundHeight));
    runDecode(state, file, [](const Bytes& bytes) { return graphics::decodePng(bytes); });
}

void decodeJpeg(benchmark::State& state) {
    static const auto file =
        graphics::encodeJpeg(photographLikeImage(backgroundWidth, backgroundHeight), 0.8);
    runDecode(state, file, [](const Bytes& bytes) { return graphics::decodeJpeg(bytes); });
}

void decodeAnimatedGif(benchmark::State& state) {
    static const auto file = animatedGif();
    runDecode(state, file, [](const Bytes& bytes) { return graphics::decodeGif(bytes); });
}

// Nine repetitions are run and only their aggregates, such as the median, are printed, which evens
// out a single disturbed run.
BENCHMARK(decodePng)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(decodeJpeg)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(decodeAnimatedGif)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
