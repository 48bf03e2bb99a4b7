#pragma once

#include "platform/av/DecodedAudio.h"
#include "platform/av/SoundMix.h"
#include "platform/core/Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::av {

// Where a player's samples go. The player keeps the time itself on the run loop's clock; an
// output only follows its starts and stops.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays from `offset` seconds, replacing whatever it played.
    virtual void start(std::shared_ptr<const DecodedAudio> audio, double offset) = 0;
    virtual void stop() = 0;
};

// The output the "audio.output" value names: "sdl" opens the desktop module's sound device for the
// sound, anything else is silent. Either way what it plays is reported to the program's
// SoundMix as a sound of that kind from `source`. Fails only when the device cannot be opened.
Result<std::unique_ptr<AudioOutput>> makeAudioOutput(std::string_view output, const DecodedAudio& audio,
                                                     SoundKind kind, std::string source);

} // namespace platform::av
