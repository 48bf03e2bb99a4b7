/*
 * Judges files and folders by their names alone, without looking at the disk; the listing filter
 * builds on the extension test.
 */
#include "addons/AddOnFileNames.h"

#include "platform/core/Ascii.h"

namespace harrowmere {

bool hasFileExtension(std::string_view extension, std::string_view fileName) {
    return fileName.ends_with("." + platform::asciiLowercased(extension));
}

bool isAddOnListedFile(std::string_view fileName) {
    if (hasFileExtension("json", fileName) || hasFileExtension("png", fileName) ||
        hasFileExtension("mcpack", fileName)) {
        return fileName != "pack_manifest.json" && fileName != "pack_icon.png";
    }
    return fileName.find('.') == std::string_view::npos;
}

bool isUsableItemName(std::string_view name) {
    // Both kinds of slash are refused, and so is a zero character, which would cut the name short
    // in a C file call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace harrowmere
