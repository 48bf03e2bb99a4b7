#pragma once

#include "platform/av/VideoFileReader.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <memory>

namespace platform::av {

// What MediaModule::openVideoFile promises, with libavformat, libavcodec and libswscale.
Result<std::unique_ptr<VideoFileReader>> openVideoWithLibav(const std::filesystem::path& file);

} // namespace platform::av
