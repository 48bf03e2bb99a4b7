#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>

namespace platform::net {

// What the URL cache's folder holds, kept in memory so that storing an answer never rescans the
// folder: each stored file's size, in order of last use. It is read from the folder once, on
// first use (the files' times are their last use), and again if the folder changes. Not
// thread-safe: the cache holds its lock around every call.
class UrlCacheDiskIndex {
public:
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

    std::filesystem::path folder_;
    bool read_ = false;
    // Least recently used first.
    Files files_;
    std::unordered_map<std::string, Files::iterator> byName_;
    std::uintmax_t usage_ = 0;
};

} // namespace platform::net
