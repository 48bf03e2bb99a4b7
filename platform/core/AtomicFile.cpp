#include "platform/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

Error systemFailure(std::string_view action, const std::filesystem::path& path) {
    return Error{std::string(action) + " " + path.string() + ": " + std::strerror(errno)};
}

bool writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced loses nothing already
// written, so this is best effort.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Creates a temporary file beside `path` that no other writer uses: the process id and a
// count of this process's writes make the name, and a name that a crashed run left behind is
// skipped. Answers its descriptor, or -1 with errno set.
int createTemporaryBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
    constexpr int attempts = 100;
    static std::atomic<unsigned long> writes = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        temporary = path;
        temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(writes++) + ".tmp";
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

Result<void> replaceFile(const std::filesystem::path& path, std::string_view contents, bool flushed) {
    std::filesystem::path temporary;
    const int descriptor = createTemporaryBeside(path, temporary);
    if (descriptor < 0) {
        return systemFailure("Could not create", temporary);
    }
    if (!writeAll(descriptor, contents) || (flushed && ::fsync(descriptor) != 0)) {
        const Error failure = systemFailure("Could not write", temporary);
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::close(descriptor) != 0) {
        const Error failure = systemFailure("Could not write", temporary);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const Error renameFailure = systemFailure("Could not replace", path);
        ::unlink(temporary.c_str());
        return renameFailure;
    }
    if (flushed) {
        syncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    }
    return {};
}

} // namespace

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    return replaceFile(path, contents, true);
}

Result<void> writeFileAtomicallyUnflushed(const std::filesystem::path& path, std::string_view contents) {
    return replaceFile(path, contents, false);
}

} // namespace platform
