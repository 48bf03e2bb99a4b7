#include "platform/av/VideoFrameImage.h"

namespace platform::av {

std::optional<graphics::Image> imageOf(VideoFrame frame) {
    return graphics::Image::fromPremultipliedPixels(frame.width, frame.height, std::move(frame.pixels));
}

} // namespace platform::av
