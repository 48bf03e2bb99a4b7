#pragma once

#include "platform/core/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from another without reading it: an atomic save gives a
// new inode, and a write in place changes the size or the modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Nothing when nothing is at `path`, or it cannot be looked at.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

// A file read together with the identity of the version that was read.
struct FileSnapshot {
    // Nothing when no file is there.
    std::optional<FileIdentity> identity;
    // Nothing when there is a file but it is not a regular file or cannot be read.
    std::optional<std::string> contents;
};
FileSnapshot readFileSnapshot(const std::filesystem::path& path);

// An exclusive advisory lock that the processes sharing a stored file take around reading it,
// changing it and writing it back, so that no process writes over a change it has not seen.
// It is the lock of a file of its own beside the stored one (an atomic save replaces the stored
// file, and with it any lock on it), "<file>.lock", which stays. The system drops the lock when
// the holder ends, even in a crash. Hold it only for work that never waits on the user or the
// network.
class FileLock {
public:
    // Every holder keeps it for moments; this much waiting means a holder has stopped.
    static constexpr std::chrono::milliseconds patience{5000};

    static std::filesystem::path lockFileOf(const std::filesystem::path& file);
    // The lock of `file`, waiting for another holder at most `wait`.
    static Result<FileLock> acquire(const std::filesystem::path& file,
                                    std::chrono::milliseconds wait = patience);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    void release();

    int descriptor_ = -1;
};

} // namespace platform
