#pragma once

#include "platform/av/DecodedAudio.h"
#include "platform/core/Result.h"

#include <memory>
#include <string_view>

namespace platform::av {

// Where a player's samples go. The player keeps the time itself on the run loop's clock; an
// output only follows its starts and stops.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays from `offset` seconds, replacing whatever it played.
    virtual void start(const DecodedAudio& audio, double offset) = 0;
    virtual void stop() = 0;
};

// The output the "audio.output" value names: "sdl" opens the desktop module's sound device for the
// sound, anything else is silent. Fails only when the device cannot be opened.
Result<std::unique_ptr<AudioOutput>> makeAudioOutput(std::string_view kind, const DecodedAudio& audio);
// Whether that output needs the decoded samples, or only the sound's length.
bool outputNeedsSamples(std::string_view kind);

} // namespace platform::av
