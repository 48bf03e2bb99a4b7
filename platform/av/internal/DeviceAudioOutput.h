#pragma once

#include "platform/av/internal/AudioOutput.h"
#include "platform/desktop/DesktopModule.h"

namespace platform::av {

// Plays a sound on the desktop's sound device, one device per sound at the sound's own format.
class DeviceAudioOutput final : public AudioOutput {
public:
    static Result<std::unique_ptr<AudioOutput>> open(const DecodedAudio& audio);

    void start(std::shared_ptr<const DecodedAudio> audio, double offset) override;
    void stop() override;

private:
    explicit DeviceAudioOutput(std::unique_ptr<desktop::AudioDevice> device) : device_(std::move(device)) {}
    std::unique_ptr<desktop::AudioDevice> device_;
};

} // namespace platform::av
