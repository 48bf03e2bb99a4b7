/*
 * Lets processes share a stored file by detecting its versions and taking turns to change it.
 * Snapshots pair a file's stat fields with its bytes, both taken through one descriptor, so a
 * caller can later compare identities instead of rereading. FileLock holds a flock on a companion
 * file for as long as its descriptor stays open, and moving the object hands that descriptor on.
 */
#include "platform/core/SharedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// The expected size only reserves memory; reading goes on until end of file, so a file that grew
// is still read whole. An error discards the partial contents, while an empty file gives an empty
// string.
std::optional<std::string> readAll(int descriptor, std::int64_t expectedSize) {
    std::string contents;
    contents.reserve(static_cast<std::size_t>(expectedSize));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return identityOf(status);
}

FileSnapshot readFileSnapshot(const std::filesystem::path& path) {
    // O_NONBLOCK so that a pipe put in the file's place cannot stop the reader.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        // A file that exists but cannot be opened, for lack of read permission say, can still be
        // identified by its path.
        return {errno == ENOENT ? std::nullopt : fileIdentity(path), std::nullopt};
    }
    FileSnapshot snapshot;
    struct stat status {};
    // Asking the descriptor rather than the path keeps identity and contents on the same inode
    // even if the file is replaced meanwhile.
    if (::fstat(descriptor, &status) == 0) {
        snapshot.identity = identityOf(status);
        if (S_ISREG(status.st_mode)) {
            snapshot.contents = readAll(descriptor, status.st_size);
        }
    }
    ::close(descriptor);
    return snapshot;
}

std::filesystem::path FileLock::lockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    return lockFile;
}

Result<FileLock> FileLock::acquire(const std::filesystem::path& file, std::chrono::milliseconds wait) {
    const std::filesystem::path lockFile = lockFileOf(file);
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        return Error{"Could not open " + lockFile.string() + ": " + std::strerror(errno)};
    }
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        // Trying without blocking lets the loop watch its deadline, and trying before checking it
        // gives a zero wait one attempt.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            return FileLock(descriptor);
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // The message is built before close(), which may change errno.
            const Error failure{"Could not lock " + lockFile.string() + ": " + std::strerror(errno)};
            ::close(descriptor);
            return failure;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            ::close(descriptor);
            return Error{"Another process has held " + lockFile.string() + " for too long."};
        }
        std::this_thread::sleep_for(pause);
        // Pauses double from 100 microseconds to 12800, then stay at 20000, so the wait can
        // overrun by about one pause.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(other.descriptor_) {
    // The -1 keeps the moved-from object's destructor from closing the descriptor, which would
    // drop the lock.
    other.descriptor_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (descriptor_ >= 0) {
        // Closing the only descriptor of the open file drops its lock.
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace platform
