// Movies as a video element or the camera roll receives them, through the media module: each is
// checked for the camera roll and its first pictures decoded, each within the size budget and
// holding the pixels its size says.

#include "fuzz/FuzzProcess.h"
#include "platform/av/MediaModule.h"
#include "platform/av/VideoFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Enough pictures to reach past the first; a movie within the limits has many more.
constexpr int decodedPictures = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    if (platform::av::MediaModule::shared() == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::inputFile("input.mp4", data, size);
    const auto& media = *platform::av::MediaModule::shared();
    media.isCompatibleMovie(file);
    auto reader = media.openVideoFile(file);
    if (!reader) {
        return 0;
    }
    for (int picture = 0; picture < decodedPictures; ++picture) {
        const auto frame = (*reader)->nextFrame();
        if (!frame) {
            break;
        }
        if (frame->width <= 0 || frame->height <= 0 || frame->width > platform::av::kMaxVideoFrameSide ||
            frame->height > platform::av::kMaxVideoFrameSide ||
            frame->pixels.size() !=
                static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height)) {
            std::abort();
        }
    }
    return 0;
}
