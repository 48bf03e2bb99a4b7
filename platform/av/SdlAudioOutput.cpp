#include "platform/av/SdlAudioOutput.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::av {

Result<std::unique_ptr<AudioOutput>> SdlAudioOutput::open(const DecodedAudio& audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Failure{"The audio system could not start."};
    }
    SDL_AudioSpec wanted{};
    wanted.freq = audio.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(audio.channels);
    wanted.samples = 4096;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Failure{"The audio device could not be opened."};
    }
    return std::unique_ptr<AudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::start(const DecodedAudio& audio, double offset) {
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    const auto channels = static_cast<std::size_t>(audio.channels);
    const auto firstFrame = static_cast<std::size_t>(std::max(0.0, std::floor(offset * audio.sampleRate)));
    const std::size_t first = std::min(firstFrame * channels, audio.samples.size());
    const std::size_t bytes = std::min<std::size_t>((audio.samples.size() - first) * sizeof(float),
                                                    std::numeric_limits<Uint32>::max());
    if (bytes > 0) {
        SDL_QueueAudio(device_, audio.samples.data() + first, static_cast<Uint32>(bytes));
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::stop() {
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
}

} // namespace platform::av
