#pragma once

#include "platform/core/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The address of an add-on archive as a configuration gives it, and the names the workshop
// takes from it.
struct AddOnURL {
    platform::Url url;
    // The last path component, decoded: the downloaded file's name.
    std::string fileName;
    // The same without its extension: the add-on's folder.
    std::string name;

    // The text escaped for a URL (escapes it already holds stay as they are); nothing when it
    // forms no URL or its last component cannot name a file inside a folder.
    static std::optional<AddOnURL> make(std::string_view text);
};

} // namespace harrowmere
