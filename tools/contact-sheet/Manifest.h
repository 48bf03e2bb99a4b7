#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere::contactsheet {

// One screen of a tour: its picture (relative to the manifest's folder) and its title, or why
// there is no picture.
struct Shot {
    std::filesystem::path picture;
    std::string title;
    std::string failure;
};

// A manifest is one shot a line, "PICTURE<TAB>TITLE[<TAB>WHY IT FAILED]"; empty lines and lines
// starting with "#" are left out. A shot whose picture is missing counts as failed.
struct Manifest {
    std::filesystem::path folder;
    std::vector<Shot> shots;
};

// The manifest, or the reason it cannot be read.
std::optional<Manifest> readManifest(const std::filesystem::path& file, std::string& problem);

} // namespace harrowmere::contactsheet
