#include "platform/web/internal/PrivateRuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::web {
namespace {

struct OwnedFolder {
    std::filesystem::path path;
    std::string error;

    OwnedFolder() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        const std::filesystem::path parent =
            runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime, ignored)
                ? std::filesystem::path(runtime)
                : std::filesystem::temp_directory_path(ignored);
        std::string pattern = (parent / "harrowmere-run-XXXXXX").string();
        // mkdtemp makes the folder with mode 0700.
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a private folder in " + parent.string() + ": " + std::strerror(errno);
            return;
        }
        path = pattern;
    }
    ~OwnedFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

} // namespace

Result<std::filesystem::path> privateRuntimeFolder() {
    static const OwnedFolder folder;
    if (folder.path.empty()) {
        return Error{folder.error};
    }
    return folder.path;
}

} // namespace platform::web
