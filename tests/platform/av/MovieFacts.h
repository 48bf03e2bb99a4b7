#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What a player finds in a movie file, read with the libraries directly.
struct MovieFacts {
    std::string codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    double seconds = 0;
    // The mean luma of each decoded frame, in order of display.
    std::vector<int> meanLuma;
};

MovieFacts readMovie(const std::filesystem::path& file);

} // namespace testsupport
