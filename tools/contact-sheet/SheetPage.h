#pragma once

#include "tools/contact-sheet/Manifest.h"

#include <filesystem>
#include <string>

namespace harrowmere::contactsheet {

// A page that shows every shot at its size with its title, and says why a failed one is
// missing. False, with the reason, when the page cannot be written.
bool writeSheetPage(const Manifest& manifest, const std::filesystem::path& output, std::string& problem);

} // namespace harrowmere::contactsheet
