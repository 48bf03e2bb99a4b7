/*
 * Plays one sound at a time by queueing its samples to an SDL device, which open() leaves paused
 * until play(). The device and its reference on the audio subsystem last from open() to the
 * destructor.
 */
#include "platform/desktop/sdl/SdlAudioDevice.h"

#include "platform/desktop/sdl/SdlAudioSpec.h"

#include <SDL.h>
#include <algorithm>
#include <limits>

namespace platform::desktop {

Result<std::unique_ptr<AudioDevice>> SdlAudioDevice::open(int sampleRate, int channels) {
    const auto wanted = floatAudioSpec(sampleRate, channels, 4096);
    if (!wanted) {
        return Error{"The sound's format cannot be played."};
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Error{"The audio system could not start."};
    }
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &*wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"The audio device could not be opened."};
    }
    return std::unique_ptr<AudioDevice>(new SdlAudioDevice(device));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::play(std::span<const float> samples) {
    stop();
    // SDL counts bytes in 32 bits: without the limit, a sound of 4 GiB plus 16 bytes would wrap to
    // 16.
    const std::size_t bytes = std::min<std::size_t>(samples.size_bytes(), std::numeric_limits<Uint32>::max());
    if (bytes > 0) {
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(bytes));
    }
    SDL_PauseAudioDevice(device_, 0);
}

// Clearing the queue lets a later play() begin at its own first sample, not with the rest of the
// old sound.
void SdlAudioDevice::stop() {
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
}

} // namespace platform::desktop
