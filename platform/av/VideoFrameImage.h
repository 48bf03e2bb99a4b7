#pragma once

#include "platform/av/VideoFrame.h"
#include "platform/graphics/Image.h"

#include <optional>

namespace platform::av {

// The frame as a bitmap of scale 1; nothing when its size and pixels disagree.
std::optional<graphics::Image> imageOf(VideoFrame frame);

} // namespace platform::av
