#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace platform::av {

// A whole sound, decoded: its length, and when asked for, its samples as interleaved floats.
struct DecodedAudio {
    double duration = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Samples beyond this many bytes are not held; such a sound is refused rather than exhausting
// memory.
inline constexpr std::size_t kMaxDecodedSampleBytes = 256 * 1024 * 1024;

// Reads only the file itself: a playlist or other container that names further files or
// addresses is refused, so that a downloaded sound cannot make the decoder open anything else.
// Safe on any thread.
Result<DecodedAudio> decodeAudioFile(const std::filesystem::path& file, bool keepSamples);

} // namespace platform::av
