#pragma once

#include "tools/contact-sheet/Manifest.h"

#include <filesystem>
#include <string>

namespace harrowmere::contactsheet {

// Draws the manifest's shots as a grid of thumbnails with each title under its picture; a
// failed shot is a grey card that says why. False, with the reason, when the sheet cannot be
// written.
bool writeContactSheet(const Manifest& manifest, const std::filesystem::path& output, std::string& problem);

} // namespace harrowmere::contactsheet
