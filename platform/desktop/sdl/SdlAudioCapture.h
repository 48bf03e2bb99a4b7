#pragma once

#include "platform/desktop/DesktopModule.h"

namespace platform::desktop {

// SDL's default capture device, opened at the rate and channel count asked for (SDL converts
// from the hardware's); SDL queues what it records until takeSamples() collects it.
class SdlAudioCapture final : public AudioCapture {
public:
    static Result<std::unique_ptr<AudioCapture>> open(int sampleRate, int channels);
    ~SdlAudioCapture() override;
    SdlAudioCapture(const SdlAudioCapture&) = delete;
    SdlAudioCapture& operator=(const SdlAudioCapture&) = delete;

    std::vector<float> takeSamples() override;

private:
    explicit SdlAudioCapture(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;
};

} // namespace platform::desktop
