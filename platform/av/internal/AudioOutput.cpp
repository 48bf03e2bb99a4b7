#include "platform/av/internal/AudioOutput.h"

#include "platform/av/internal/DeviceAudioOutput.h"
#include "platform/av/internal/SilentAudioOutput.h"

namespace platform::av {

bool outputNeedsSamples(std::string_view kind) {
    return kind == "sdl";
}

Result<std::unique_ptr<AudioOutput>> makeAudioOutput(std::string_view kind, const DecodedAudio& audio) {
    if (outputNeedsSamples(kind)) {
        return DeviceAudioOutput::open(audio);
    }
    return std::unique_ptr<AudioOutput>(std::make_unique<SilentAudioOutput>());
}

} // namespace platform::av
