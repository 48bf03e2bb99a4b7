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

// A movie's sound track, read with the libraries directly; an empty codec when it has none.
struct SoundFacts {
    std::string codec;
    int sampleRate = 0;
    double seconds = 0;
    // The largest magnitude of any decoded sample, 0 to 1.
    float loudest = 0;
    // The largest magnitude in each tenth of a second, in order.
    std::vector<float> loudestByTenth;
};

SoundFacts readSound(const std::filesystem::path& file);

} // namespace testsupport
