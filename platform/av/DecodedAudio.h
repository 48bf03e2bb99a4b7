#pragma once

#include <cstddef>
#include <vector>

namespace platform::av {

// A whole sound, decoded: its length, and when asked for, its samples as interleaved floats.
struct DecodedAudio {
    double duration = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// The failure of decoding a file without any sound track, which for a movie is no fault.
inline constexpr const char* kNoSoundTrackMessage = "The file has no sound track.";

// Samples beyond this many bytes are not held; such a sound is refused rather than exhausting
// memory.
inline constexpr std::size_t kMaxDecodedSampleBytes = 256 * 1024 * 1024;

} // namespace platform::av
