#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <vector>

namespace platform::av {

// Sound recorded from outside the program (the microphone), as interleaved floats (-1 to 1) at
// the movie's sound rate and layout (MovieEncoder::soundRate, soundChannels). It records from
// the moment it is made; used from the main loop.
class SoundCapture {
public:
    virtual ~SoundCapture() = default;
    // What came in since it was made or since the last call, oldest first.
    virtual std::vector<float> takeSamples() = 0;

    // The desktop's default microphone; fails, with the reason, when there is none or it cannot
    // be opened.
    static Result<std::unique_ptr<SoundCapture>> openMicrophone();
};

} // namespace platform::av
