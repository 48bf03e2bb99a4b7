#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace harrowmere::serve {

// Written in a served JSON file, it stands for the service's own address, so that a folder's
// configurations can name its images and sounds whatever port the service gets.
inline constexpr std::string_view serviceAddressPlaceholder = "{{service}}";

// The `size` bytes of the open `file` with every `placeholder` replaced by `replacement`, in
// one pass over the file read piece by piece; nothing when it cannot be read or is no longer
// `size` bytes long.
std::optional<std::string> filledIn(int file, std::uint64_t size, std::string_view placeholder,
                                    std::string_view replacement);

// The served JSON files with the service address filled in, made once per version of a file
// (its identity, size and modification time, whatever path names it) and shared by every connection that asks
// for it; the recently used ones are kept up to a total size. Safe to use from several
// threads: one makes a version while the others that want it wait.
class FilledInFiles {
public:
    using Text = std::shared_ptr<const std::string>;

    explicit FilledInFiles(std::string serviceAddress, std::uint64_t keptBytes = 96 * 1024 * 1024)
        : serviceAddress_(std::move(serviceAddress)), keptBytes_(keptBytes) {}

    // The filled-in text of the open `file`, as `info` describes it; null when it cannot be read.
    Text text(int file, const struct stat& info);

private:
    using Identity = std::pair<dev_t, ino_t>;
    struct Version {
        off_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Version&) const = default;
    };
    struct Entry {
        Version version;
        // Null while it is being made.
        Text text;
        std::uint64_t lastUse = 0;
    };

    void keepWithinBudget();

    const std::string serviceAddress_;
    const std::uint64_t keptBytes_;
    std::mutex mutex_;
    std::condition_variable made_;
    std::map<Identity, Entry> entries_;
    std::uint64_t uses_ = 0;
};

} // namespace harrowmere::serve
