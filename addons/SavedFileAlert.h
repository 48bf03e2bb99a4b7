#pragma once

#include <filesystem>
#include <string>

namespace harrowmere {

// Tells the user where an add-on archive that was handed on lies: an alert titled `title`
// ("Exported", "Installed") whose message is the file's path, with "OK", and "Open" where the
// desktop can open the file. Every such alert is
// built here, so that a button added to it reaches both the export and the installer.
void showSavedFileAlert(std::string title, const std::filesystem::path& file);

} // namespace harrowmere
