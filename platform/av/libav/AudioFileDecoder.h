#pragma once

#include "platform/av/DecodedAudio.h"
#include "platform/core/Result.h"

#include <filesystem>

namespace platform::av {

// What MediaModule::decodeAudioFile promises, with libavformat and libavcodec.
Result<DecodedAudio> decodeAudioWithLibav(const std::filesystem::path& file, bool keepSamples);

} // namespace platform::av
