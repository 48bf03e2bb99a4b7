/*
 * Records from the default capture device through SDL's queue instead of a callback: open() starts
 * the recording and takeSamples() drains what has gathered. Each successful open() holds one
 * reference on SDL's audio subsystem, which the destructor gives back after closing the device.
 */
#include "platform/desktop/sdl/SdlAudioCapture.h"

#include "platform/desktop/sdl/SdlAudioSpec.h"

#include <SDL.h>
#include <string>

namespace platform::desktop {

Result<std::unique_ptr<AudioCapture>> SdlAudioCapture::open(int sampleRate, int channels) {
    const auto wanted = floatAudioSpec(sampleRate, channels, 1024);
    if (!wanted) {
        return Error{"The sound's format cannot be recorded."};
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Error{std::string("The audio system could not start: ") + SDL_GetError()};
    }
    // A negative count means SDL cannot list the devices; the default one may still open.
    if (SDL_GetNumAudioDevices(1) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"There is no capture device."};
    }
    // With no changes allowed, SDL must deliver exactly this format, so takeSamples() can read the
    // bytes as floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &*wanted, nullptr, 0);
    if (device == 0) {
        // The message is copied before the subsystem quits, as that may change SDL's last error.
        std::string reason = std::string("The capture device could not be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{std::move(reason)};
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<AudioCapture>(new SdlAudioCapture(device));
}

SdlAudioCapture::~SdlAudioCapture() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<float> SdlAudioCapture::takeSamples() {
    std::vector<float> samples(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    // SDL may queue more after the size was read; that waits for the next call.
    const Uint32 taken =
        SDL_DequeueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
    samples.resize(taken / sizeof(float));
    return samples;
}

} // namespace platform::desktop
