#include "platform/av/internal/DeviceAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace platform::av {

Result<std::unique_ptr<AudioOutput>> DeviceAudioOutput::open(const DecodedAudio& audio) {
    auto* desktop = desktop::DesktopModule::shared();
    if (desktop == nullptr) {
        return Error{"The audio system could not start."};
    }
    auto device = TRY(desktop->openAudioDevice(audio.sampleRate, audio.channels));
    return std::unique_ptr<AudioOutput>(new DeviceAudioOutput(std::move(device)));
}

void DeviceAudioOutput::start(std::shared_ptr<const DecodedAudio> audio, double offset) {
    const auto channels = static_cast<std::size_t>(audio->channels);
    const auto firstFrame = static_cast<std::size_t>(std::max(0.0, std::floor(offset * audio->sampleRate)));
    const std::size_t first = std::min(firstFrame * channels, audio->samples.size());
    device_->play(std::span<const float>(audio->samples).subspan(first));
}

void DeviceAudioOutput::stop() {
    device_->stop();
}

} // namespace platform::av
