#pragma once

#include "tools/contact-sheet/Manifest.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace harrowmere::contactsheet {

// Where the thumbnail of the shot at `index` lies on the sheet, in pixels.
struct ThumbnailFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
ThumbnailFrame thumbnailFrame(std::size_t index);

// Draws the manifest's shots as a grid of thumbnails with each title under its picture; a
// failed shot is a grey card that says why. False, with the reason, when the sheet cannot be
// written.
bool writeContactSheet(const Manifest& manifest, const std::filesystem::path& output, std::string& problem);

} // namespace harrowmere::contactsheet
