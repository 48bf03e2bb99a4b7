#pragma once

#include "platform/av/VideoFrame.h"

#include <optional>

namespace platform::av {

// The pictures of one video file, in presentation order. Used by one thread at a time.
class VideoFileReader {
public:
    virtual ~VideoFileReader() = default;

    // Nothing at the end of the video, or when the rest of the file cannot be decoded.
    virtual std::optional<VideoFrame> nextFrame() = 0;
};

} // namespace platform::av
