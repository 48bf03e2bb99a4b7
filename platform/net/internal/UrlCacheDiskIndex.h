#pragma once

#include "platform/core/SharedFile.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::net {

// What the URL cache's folder holds, kept in memory so that storing an answer never rescans the
// folder: each stored file's size, in order of last use. It is read from the folder on first
// use (the files' times are their last use), and again when another folder is asked for or
// another run on the home has changed the folder since this one last did (the folder's
// identity tells). Not thread-safe: the cache holds its lock around every call.
class UrlCacheDiskIndex {
public:
    // Reads the folder again if another run has changed it; the cache asks before each of its
    // own changes, since those change the folder's identity too.
    void refresh(const std::filesystem::path& folder);
    std::uintmax_t usage(const std::filesystem::path& folder);
    // A file of the folder was written with `size` bytes, or read: either way it is now the most
    // recently used.
    void stored(const std::filesystem::path& folder, const std::string& fileName, std::uintmax_t size);
    void used(const std::filesystem::path& folder, const std::string& fileName);
    void removed(const std::filesystem::path& folder, const std::string& fileName);
    // Removes the least recently used files until the rest fit in `capacity` bytes.
    void trim(const std::filesystem::path& folder, std::uintmax_t capacity);
    // The folder was emptied.
    void clear(const std::filesystem::path& folder);

private:
    struct File {
        std::string name;
        std::uintmax_t size;
    };
    using Files = std::list<File>;

    void readIfNeeded(const std::filesystem::path& folder);
    void read(const std::filesystem::path& folder);
    // The folder as this index last saw it, after its own change.
    void noteFolder(const std::filesystem::path& folder);

    std::filesystem::path folder_;
    std::optional<FileIdentity> folderIdentity_;
    bool read_ = false;
    // Least recently used first.
    Files files_;
    std::unordered_map<std::string, Files::iterator> byName_;
    std::uintmax_t usage_ = 0;
};

} // namespace platform::net
