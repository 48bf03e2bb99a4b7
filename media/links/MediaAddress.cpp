#include "media/links/MediaAddress.h"

#include "platform/core/AppHome.h"
#include "platform/core/Ascii.h"
#include "platform/core/Bundle.h"

#include <algorithm>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

bool isInside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const auto root = fs::canonical(folder, error);
    if (error) {
        return false;
    }
    const auto resolved = fs::canonical(file, error);
    if (error) {
        return false;
    }
    const auto [rootEnd, resolvedAt] = std::ranges::mismatch(root, resolved);
    return rootEnd == root.end() && resolvedAt != resolved.end();
}

} // namespace

bool isWebAddress(const platform::Url& url) {
    const auto scheme = url.scheme();
    return scheme &&
           (platform::equalsIgnoringAsciiCase(*scheme, "http") ||
            platform::equalsIgnoringAsciiCase(*scheme, "https")) &&
           url.host().has_value();
}

bool isPlayableMediaAddress(const platform::Url& url) {
    if (isWebAddress(url)) {
        return true;
    }
    const auto file = url.isFileUrl() ? url.filePath() : std::nullopt;
    return file && (isInside(*file, platform::Bundle::main().resourcePath()) ||
                    isInside(*file, platform::AppHome::shared().root()));
}

} // namespace harrowmere
