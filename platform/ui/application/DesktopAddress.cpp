#include "platform/ui/application/DesktopAddress.h"

#include "platform/core/Ascii.h"

#include <system_error>

namespace platform::ui {

namespace {

// The web map that takes the maps scheme's own query ("saddr", "daddr", "q", "ll").
constexpr const char* webMapAddress = "https://maps.apple.com/";

std::filesystem::path comparable(const std::filesystem::path& file) {
    std::error_code ignored;
    auto resolved = std::filesystem::weakly_canonical(file, ignored);
    return resolved.empty() ? file.lexically_normal() : resolved;
}

} // namespace

void OpenableFiles::add(const std::filesystem::path& file) {
    files_.insert(comparable(file));
}

bool OpenableFiles::contains(const std::filesystem::path& file) const {
    return files_.contains(comparable(file));
}

std::optional<Url> desktopAddressOf(const Url& url, const OpenableFiles& openableFiles) {
    const auto scheme = url.scheme();
    if (!scheme) {
        return std::nullopt;
    }
    const std::string lowered = asciiLowercased(*scheme);
    if (lowered == "http" || lowered == "https") {
        return url.host() ? std::optional<Url>(url) : std::nullopt;
    }
    if (lowered == "mailto") {
        return url;
    }
    if (lowered == "maps") {
        const auto query = url.query();
        return Url::fromString(std::string(webMapAddress) + (query ? "?" + *query : ""));
    }
    if (lowered == "file") {
        const auto file = url.filePath();
        if (file && openableFiles.contains(*file)) {
            return Url::fileUrl(*file);
        }
    }
    return std::nullopt;
}

std::string addressSummary(const Url& url) {
    const std::string scheme = asciiLowercased(url.scheme().value_or(""));
    // Other schemes keep what they address (a phone number, a profile) where a web address
    // keeps its host.
    const auto host = scheme == "http" || scheme == "https" ? url.host() : std::nullopt;
    return host ? scheme + "://" + asciiLowercased(*host) : scheme + ":";
}

} // namespace platform::ui
