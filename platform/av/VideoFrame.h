#pragma once

#include <cstdint>
#include <vector>

namespace platform::av {

// One decoded picture of a video and the time it is due, in seconds from the start. Pixels are
// opaque 0xFFRRGGBB words, rows packed: the layout of the graphics library's bitmaps, which the
// codec module does not link.
struct VideoFrame {
    double time = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decoded pictures are brought within this many pixels a side, keeping their proportions, so a
// huge or hostile video costs no more memory per frame than a small one.
inline constexpr int kMaxVideoFrameSide = 640;

} // namespace platform::av
