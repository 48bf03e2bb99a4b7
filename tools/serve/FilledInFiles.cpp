#include "tools/serve/FilledInFiles.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace harrowmere::serve {
namespace {

constexpr std::size_t readPiece = 1024 * 1024;

} // namespace

std::optional<std::string> filledIn(int file, std::uint64_t size, std::string_view placeholder,
                                    std::string_view replacement) {
    std::string text;
    // As long as the text can grow, should every byte begin a placeholder: the pages never
    // written are never taken, and growing would copy the whole text, holding it twice.
    const std::uint64_t growth = replacement.size() > placeholder.size()
                                     ? size / placeholder.size() * (replacement.size() - placeholder.size())
                                     : 0;
    text.reserve(static_cast<std::size_t>(size + growth));
    // What has been read and not yet copied: at most a piece and the start of a placeholder
    // that the next piece may finish.
    std::string window;
    const std::size_t carried = placeholder.size() - 1;
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t kept = window.size();
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(readPiece, size - offset));
        window.resize(kept + wanted);
        const ssize_t count = ::pread(file, window.data() + kept, wanted, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            window.resize(kept);
            continue;
        }
        if (count <= 0) {
            return std::nullopt;
        }
        window.resize(kept + static_cast<std::size_t>(count));
        offset += static_cast<std::uint64_t>(count);
        std::size_t from = 0;
        for (auto at = window.find(placeholder); at != std::string::npos;
             at = window.find(placeholder, from)) {
            text.append(window, from, at - from);
            text.append(replacement);
            from = at + placeholder.size();
        }
        const std::size_t held = offset < size ? std::min(window.size() - from, carried) : 0;
        text.append(window, from, window.size() - from - held);
        window.erase(0, window.size() - held);
    }
    return text;
}

FilledInFiles::Text FilledInFiles::text(int file, const struct stat& info) {
    const Identity identity{info.st_dev, info.st_ino};
    const Version version{info.st_size,
                          std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto found = entries_.find(identity);
        if (found != entries_.end() && found->second.version == version) {
            if (found->second.text != nullptr) {
                found->second.lastUse = ++uses_;
                return found->second.text;
            }
            made_.wait(lock);
            continue;
        }
        entries_.insert_or_assign(identity, Entry{version, nullptr, ++uses_});
        lock.unlock();
        Text text;
        try {
            if (auto made = filledIn(file, static_cast<std::uint64_t>(info.st_size),
                                     serviceAddressPlaceholder, serviceAddress_)) {
                text = std::make_shared<const std::string>(std::move(*made));
            }
        } catch (const std::bad_alloc&) {
            // As a file that cannot be read; those waiting for it must not wait for ever.
        }
        lock.lock();
        const auto mine = entries_.find(identity);
        if (mine != entries_.end() && mine->second.version == version && mine->second.text == nullptr) {
            if (text != nullptr) {
                mine->second.text = text;
                keepWithinBudget();
            } else {
                entries_.erase(mine);
            }
        }
        made_.notify_all();
        return text;
    }
}

void FilledInFiles::keepWithinBudget() {
    for (;;) {
        std::uint64_t total = 0;
        auto leastRecent = entries_.end();
        std::size_t made = 0;
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->second.text == nullptr) {
                continue;
            }
            ++made;
            total += entry->second.text->size();
            if (leastRecent == entries_.end() || entry->second.lastUse < leastRecent->second.lastUse) {
                leastRecent = entry;
            }
        }
        // The newest stays, whatever its size: the connections that asked share it.
        if (total <= keptBytes_ || made <= 1) {
            return;
        }
        entries_.erase(leastRecent);
    }
}

} // namespace harrowmere::serve
