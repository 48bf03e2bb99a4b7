#pragma once

#include <filesystem>

namespace platform::net {

// Where a download ends up. The body is written beside the destination under a temporary
// name and moved into place only when the transfer has succeeded, so the destination never
// holds a partial file.
struct DownloadDestination {
    std::filesystem::path file;
    // Without it, a file already at the destination fails the download (and is kept).
    bool removePreviousFile = false;
    // Without it, a missing folder fails the download.
    bool createIntermediateDirectories = false;
};

} // namespace platform::net
