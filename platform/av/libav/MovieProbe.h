#pragma once

#include <filesystem>

namespace platform::av {

// What MediaModule::isCompatibleMovie promises, with libavformat and libavcodec.
bool isCompatibleMovieForLibav(const std::filesystem::path& file);

} // namespace platform::av
