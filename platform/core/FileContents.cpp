#include "platform/core/FileContents.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> readFileContents(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    // Inserting an empty file's buffer marks the destination failed, so only the source's
    // state tells a read error from an empty file.
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return std::move(contents).str();
}

} // namespace platform
