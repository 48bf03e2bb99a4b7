#include "platform/core/ExclusiveRename.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

Error moveFailure(const std::filesystem::path& from, const std::filesystem::path& to, int error) {
    return Error{"Could not move " + from.string() + " to " + to.string() + ": " + std::strerror(error)};
}

} // namespace

Result<bool> renameUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return moveFailure(from, to, errno);
    }
    // A file system without the flag: a new link is just as exclusive, and the old name goes
    // after it.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) {
            return false;
        }
        return moveFailure(from, to, errno);
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace platform
