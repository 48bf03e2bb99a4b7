// Downloaded and bundled GIF files, every frame composed.

#include "fuzz/DecodedImageChecks.h"
#include "platform/graphics/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace graphics = platform::graphics;
    const auto animation = graphics::decodeGif({data, size});
    if (!animation) {
        return 0;
    }
    const auto& frames = animation->frames;
    if (frames.empty() || frames.size() > graphics::kMaxAnimationFrames ||
        (animation->loopCount && *animation->loopCount < 0)) {
        std::abort();
    }
    std::int64_t pixelCount = 0;
    for (const auto& frame : frames) {
        checkDecodedImage(frame.image);
        if (frame.image.pixelWidth() != frames.front().image.pixelWidth() ||
            frame.image.pixelHeight() != frames.front().image.pixelHeight() || !(frame.delay >= 0)) {
            std::abort();
        }
        pixelCount += std::int64_t{frame.image.pixelWidth()} * frame.image.pixelHeight();
    }
    if (pixelCount > graphics::kMaxAnimationPixels) {
        std::abort();
    }
    return 0;
}
