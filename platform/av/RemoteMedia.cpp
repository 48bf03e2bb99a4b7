#include "platform/av/RemoteMedia.h"

#include "platform/core/AppHome.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace platform::av {

bool isRemoteMedia(const Url& url) {
    const auto scheme = url.scheme();
    return scheme == "http" || scheme == "https";
}

std::filesystem::path temporaryMediaDownloadPath(std::string_view prefix) {
    static std::atomic<unsigned> count = 0;
    // The process's number keeps two runs on one home from downloading into one file.
    return AppHome::shared().temporary() /
           (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
}

} // namespace platform::av
