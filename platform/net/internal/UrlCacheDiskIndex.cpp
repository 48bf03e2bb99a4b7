#include "platform/net/internal/UrlCacheDiskIndex.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace platform::net {

void UrlCacheDiskIndex::refresh(const std::filesystem::path& folder) {
    if (!read_ || folder != folder_ || fileIdentity(folder) != folderIdentity_) {
        read(folder);
    }
}

void UrlCacheDiskIndex::readIfNeeded(const std::filesystem::path& folder) {
    if (!read_ || folder != folder_) {
        read(folder);
    }
}

void UrlCacheDiskIndex::noteFolder(const std::filesystem::path& folder) {
    folderIdentity_ = fileIdentity(folder);
}

void UrlCacheDiskIndex::read(const std::filesystem::path& folder) {
    clear(folder);
    struct Found {
        std::string name;
        std::uintmax_t size;
        std::filesystem::file_time_type lastUse;
    };
    std::vector<Found> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statError;
        if (it->is_regular_file(statError) && it->path().extension() == ".response") {
            const auto size = it->file_size(statError);
            const auto lastUse = it->last_write_time(statError);
            if (!statError) {
                found.push_back({it->path().filename().string(), size, lastUse});
            }
        }
    }
    std::ranges::sort(found, {}, &Found::lastUse);
    for (auto& file : found) {
        files_.push_back({std::move(file.name), file.size});
        byName_.emplace(files_.back().name, std::prev(files_.end()));
        usage_ += file.size;
    }
    noteFolder(folder);
}

std::uintmax_t UrlCacheDiskIndex::usage(const std::filesystem::path& folder) {
    refresh(folder);
    return usage_;
}

void UrlCacheDiskIndex::stored(const std::filesystem::path& folder, const std::string& fileName,
                               std::uintmax_t size) {
    readIfNeeded(folder);
    removed(folder, fileName);
    files_.push_back({fileName, size});
    byName_.emplace(files_.back().name, std::prev(files_.end()));
    usage_ += size;
    noteFolder(folder);
}

void UrlCacheDiskIndex::used(const std::filesystem::path& folder, const std::string& fileName) {
    readIfNeeded(folder);
    if (const auto found = byName_.find(fileName); found != byName_.end()) {
        files_.splice(files_.end(), files_, found->second);
    }
}

void UrlCacheDiskIndex::removed(const std::filesystem::path& folder, const std::string& fileName) {
    readIfNeeded(folder);
    if (const auto found = byName_.find(fileName); found != byName_.end()) {
        usage_ -= found->second->size;
        files_.erase(found->second);
        byName_.erase(found);
    }
    noteFolder(folder);
}

void UrlCacheDiskIndex::trim(const std::filesystem::path& folder, std::uintmax_t capacity) {
    refresh(folder);
    while (usage_ > capacity && !files_.empty()) {
        const File oldest = files_.front();
        std::error_code error;
        std::filesystem::remove(folder / oldest.name, error);
        // Forgotten even when the file could not be removed: it is no longer the cache's.
        removed(folder, oldest.name);
    }
}

void UrlCacheDiskIndex::clear(const std::filesystem::path& folder) {
    folder_ = folder;
    read_ = true;
    files_.clear();
    byName_.clear();
    usage_ = 0;
    noteFolder(folder);
}

} // namespace platform::net
