#pragma once

#include "platform/desktop/DesktopModule.h"

namespace platform::desktop {

// One SDL audio device per sound, opened at the sound's own rate and channel count; SDL
// converts for the hardware.
class SdlAudioDevice final : public AudioDevice {
public:
    static Result<std::unique_ptr<AudioDevice>> open(int sampleRate, int channels);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void play(std::span<const float> samples) override;
    void stop() override;

private:
    explicit SdlAudioDevice(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;
};

} // namespace platform::desktop
