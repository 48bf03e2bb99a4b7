#pragma once

#include <SDL.h>
#include <limits>
#include <optional>

namespace platform::desktop {

// The format of interleaved float samples at `sampleRate` with `channels`, in periods of
// `frames`; nothing when SDL cannot take such a format.
inline std::optional<SDL_AudioSpec> floatAudioSpec(int sampleRate, int channels, Uint16 frames) {
    if (sampleRate <= 0 || channels <= 0 || channels > std::numeric_limits<Uint8>::max()) {
        return std::nullopt;
    }
    SDL_AudioSpec spec{};
    spec.freq = sampleRate;
    spec.format = AUDIO_F32SYS;
    spec.channels = static_cast<Uint8>(channels);
    spec.samples = frames;
    return spec;
}

} // namespace platform::desktop
