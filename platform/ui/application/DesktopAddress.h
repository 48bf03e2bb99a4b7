#pragma once

#include "platform/core/Url.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace platform::ui {

// The files that this run made for the person (an exported add-on) and so may hand to the desktop.
class OpenableFiles {
public:
    void add(const std::filesystem::path& file);
    bool contains(const std::filesystem::path& file) const;

private:
    std::set<std::filesystem::path> files_;
};

// The address that the desktop's opener is given for `url`, when the desktop opens it at all:
// web and mail addresses as they are, a maps address as the same request to the web map, and
// a file only when it is one of `openableFiles`. Every other scheme stays in the program.
std::optional<Url> desktopAddressOf(const Url& url, const OpenableFiles& openableFiles);

// What a console line may say of an address: a web address's scheme and host
// ("https://maps.example"), any other's scheme alone ("mailto:"), never a path or query, which
// may hold where the person is or whom they write to.
std::string addressSummary(const Url& url);

} // namespace platform::ui
