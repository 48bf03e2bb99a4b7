#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <span>

namespace platform::av {

// One movie file being encoded, as the media module hands it out. Used from one thread at a
// time; the movie writer keeps it on its own thread.
class MovieEncoder {
public:
    virtual ~MovieEncoder() = default;

    // `pixels` are premultiplied 0xAARRGGBB words in native byte order, rows packed, of the size
    // the encoder was opened with; the frame is shown from `milliseconds` on, which rises
    // from frame to frame. Shown for `durationMilliseconds` (positive).
    virtual Result<void> encodeFrame(std::span<const std::uint32_t> pixels, std::int64_t milliseconds,
                                     std::int64_t durationMilliseconds) = 0;
    // The movie's sound track (AAC) runs from its start at this rate and layout.
    static constexpr int soundRate = 44100;
    static constexpr int soundChannels = 2;
    // Appends interleaved samples (-1 to 1) to the sound track, after those before them.
    virtual Result<void> encodeSound(std::span<const float> samples) = 0;
    // Writes out what the codecs still hold and closes the file. Nothing else may follow.
    virtual Result<void> finish() = 0;
};

} // namespace platform::av
