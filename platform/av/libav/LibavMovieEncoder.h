#pragma once

#include "platform/av/MovieEncoder.h"

#include <filesystem>
#include <memory>

namespace platform::av {

// What MediaModule::openMovieEncoder promises: H.264 in an MP4 file, through libavcodec,
// libswscale and libavformat.
Result<std::unique_ptr<MovieEncoder>> openLibavMovieEncoder(const std::filesystem::path& file, int pixelWidth,
                                                            int pixelHeight);

} // namespace platform::av
