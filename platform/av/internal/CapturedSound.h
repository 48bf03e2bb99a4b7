#pragma once

#include "platform/av/MovieEncoder.h"
#include "platform/av/SoundCapture.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace platform::av {

// Lines a capture's samples up with a movie's sound track, one stretch of the track at a time.
// A device hands over what it recorded in bursts of its period, so a stretch mixed just before a
// burst would find too little: the capture's sound runs a cushion behind, which keeps every
// stretch whole while the device keeps pace. What is missing beyond the cushion is silence, after
// which the cushion is laid again; what piles up past the most kept (a device running faster
// than the loop's clock, a loop that stalled) is dropped, oldest first, so the delay stays small.
// Main loop only.
class CapturedSound {
public:
    static constexpr std::size_t cushionFrames = 2048;
    static constexpr std::size_t mostKeptFrames = cushionFrames + MovieEncoder::soundRate / 4;

    explicit CapturedSound(std::unique_ptr<SoundCapture> capture);

    // Adds the capture's next stretch, as many interleaved values as `mix` holds, to `mix`;
    // the sums stay between -1 and 1.
    void mixInto(std::vector<float>& mix);

private:
    void layCushion();

    std::unique_ptr<SoundCapture> capture_;
    std::deque<float> waiting_;
};

} // namespace platform::av
