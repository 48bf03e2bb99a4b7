/*
 * Turns configured text into a URL and two names, giving nothing as soon as one stage fails.
 */
#include "addons/AddOnURL.h"

#include "addons/AddOnFileNames.h"
#include "platform/core/PercentEncoding.h"

#include <filesystem>

namespace harrowmere {

std::optional<AddOnURL> AddOnURL::make(std::string_view text) {
    // A valid "%XX" is kept: escaping it again would send the request to another address.
    const auto escapedText =
        platform::addingPercentEncodingKeepingEscapes(text, platform::AllowedCharacters::urlQueryAllowed());
    if (!escapedText || escapedText->empty()) {
        return std::nullopt;
    }
    auto url = platform::Url::fromString(*escapedText);
    if (!url) {
        return std::nullopt;
    }
    std::string fileName = url->lastPathComponent();
    if (!isUsableItemName(fileName)) {
        return std::nullopt;
    }
    // The stem needs its own check: "...mcpack" is a usable file name, but its stem is "..", which
    // would lead out of the documents folder. "Pack.mcpack" simply gives "Pack".
    std::string name = std::filesystem::path(fileName).stem().string();
    if (!isUsableItemName(name)) {
        return std::nullopt;
    }
    return AddOnURL{std::move(*url), std::move(fileName), std::move(name)};
}

} // namespace harrowmere
