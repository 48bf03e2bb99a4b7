#pragma once

#include "platform/av/AudioOutput.h"

#include <cstdint>
#include <memory>

namespace platform::av {

// One SDL audio device per sound, opened at the sound's own rate and channel count; SDL
// converts for the hardware.
class SdlAudioOutput final : public AudioOutput {
public:
    static Result<std::unique_ptr<AudioOutput>> open(const DecodedAudio& audio);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void start(const DecodedAudio& audio, double offset) override;
    void stop() override;

private:
    explicit SdlAudioOutput(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;
};

} // namespace platform::av
