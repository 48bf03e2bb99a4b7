#pragma once

#include "platform/av/internal/AudioOutput.h"

namespace platform::av {

// Tests and headless runs: nothing is heard and no device is opened.
class SilentAudioOutput final : public AudioOutput {
public:
    void start(std::shared_ptr<const DecodedAudio>, double) override {}
    void stop() override {}
};

} // namespace platform::av
