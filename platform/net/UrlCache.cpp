#include "platform/net/UrlCache.h"

#include "platform/core/AppHome.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/core/ProcessState.h"
#include "platform/net/internal/UrlCacheDiskIndex.h"

#include <cstdio>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>

namespace platform::net {

namespace {

constexpr std::size_t defaultMemoryCapacity = 4 * 1024 * 1024;
constexpr std::size_t defaultDiskCapacity = 20 * 1024 * 1024;
constexpr std::size_t largestShareOfCapacity = 20;

std::size_t costOf(std::string_view url, const CachedResponse& entry) {
    std::size_t cost = url.size() + entry.response.url.size() + entry.body.size();
    for (const auto& [name, value] : entry.response.headers) {
        cost += name.size() + value.size();
    }
    return cost;
}

bool fitsIn(std::size_t cost, std::size_t capacity) {
    return cost <= capacity / largestShareOfCapacity;
}

// A stable name for the URL's file: the same on every run and every machine.
std::string fileNameFor(std::string_view url) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : url) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.response", static_cast<unsigned long long>(hash));
    return name;
}

// A file holds one line of JSON that describes the answer, then the body's bytes.
std::string encodeEntry(std::string_view url, const CachedResponse& entry) {
    Json headers = Json::array();
    for (const auto& [name, value] : entry.response.headers) {
        headers.push_back({name, value});
    }
    const Json description = {
        {"url", url},         {"responseUrl", entry.response.url}, {"status", entry.response.statusCode},
        {"headers", headers}, {"storedAt", entry.storedAt},        {"bodyLength", entry.body.size()},
    };
    return description.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n" + entry.body;
}

// Anything unexpected in the file (a crash half-way through writing, another URL with the
// same file name) makes it a miss.
std::optional<CachedResponse> decodeEntry(std::string_view url, const std::string& contents) {
    const auto lineEnd = contents.find('\n');
    if (lineEnd == std::string::npos) {
        return std::nullopt;
    }
    const auto parsed = parseJson(std::string_view(contents).substr(0, lineEnd));
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const Json& description = *parsed;
    const auto text = [&](const char* key) -> const std::string* {
        const auto found = description.find(key);
        return found != description.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                                : nullptr;
    };
    const auto integer = [&](const char* key) -> std::optional<std::int64_t> {
        const auto found = description.find(key);
        if (found == description.end() || !found->is_number_integer()) {
            return std::nullopt;
        }
        return found->get<std::int64_t>();
    };
    const std::string* storedUrl = text("url");
    const std::string* responseUrl = text("responseUrl");
    const auto status = integer("status");
    const auto storedAt = integer("storedAt");
    const auto bodyLength = integer("bodyLength");
    const auto headers = description.find("headers");
    const std::size_t bodyStart = lineEnd + 1;
    if (storedUrl == nullptr || *storedUrl != url || responseUrl == nullptr || !status || !storedAt ||
        !bodyLength || headers == description.end() || !headers->is_array() ||
        static_cast<std::uint64_t>(*bodyLength) != contents.size() - bodyStart) {
        return std::nullopt;
    }
    CachedResponse entry;
    entry.response.url = *responseUrl;
    entry.response.statusCode = static_cast<int>(*status);
    for (const auto& field : *headers) {
        if (!field.is_array() || field.size() != 2 || !field[0].is_string() || !field[1].is_string()) {
            return std::nullopt;
        }
        entry.response.headers.add(field[0].get<std::string>(), field[1].get<std::string>());
    }
    entry.storedAt = *storedAt;
    entry.body = contents.substr(bodyStart);
    return entry;
}

} // namespace

struct UrlCache::State {
    using Entries = std::list<std::pair<std::string, CachedResponse>>;

    mutable std::mutex mutex;
    std::size_t memoryCapacity = defaultMemoryCapacity;
    std::size_t diskCapacity = defaultDiskCapacity;
    // Most recently used first.
    Entries entries;
    std::unordered_map<std::string_view, Entries::iterator> index;
    std::size_t memoryUsage = 0;

    void forget(Entries::iterator entry) {
        memoryUsage -= costOf(entry->first, entry->second);
        index.erase(entry->first);
        entries.erase(entry);
    }

    void forget(std::string_view url) {
        if (const auto found = index.find(url); found != index.end()) {
            forget(found->second);
        }
    }

    void keepInMemory(std::string_view url, const CachedResponse& entry) {
        forget(url);
        const std::size_t cost = costOf(url, entry);
        if (!fitsIn(cost, memoryCapacity)) {
            return;
        }
        entries.emplace_front(std::string(url), entry);
        index.emplace(entries.front().first, entries.begin());
        memoryUsage += cost;
        trimMemory();
    }

    void trimMemory() {
        while (memoryUsage > memoryCapacity && !entries.empty()) {
            forget(std::prev(entries.end()));
        }
    }

    std::filesystem::path diskFolder;
    UrlCacheDiskIndex disk;

    // The folder follows the application's home, which a test may change.
    const std::filesystem::path& currentFolder() {
        diskFolder = folder();
        return diskFolder;
    }
};

UrlCache::UrlCache() : state_(std::make_unique<State>()) {}

UrlCache::~UrlCache() = default;

UrlCache& UrlCache::shared() {
    return ProcessState::current().member<UrlCache>([] { return new UrlCache; });
}

std::filesystem::path UrlCache::folder() {
    return AppHome::shared().caches() / "URLCache";
}

std::size_t UrlCache::memoryCapacity() const {
    std::lock_guard lock(state_->mutex);
    return state_->memoryCapacity;
}

void UrlCache::setMemoryCapacity(std::size_t bytes) {
    std::lock_guard lock(state_->mutex);
    state_->memoryCapacity = bytes;
    state_->trimMemory();
}

std::size_t UrlCache::diskCapacity() const {
    std::lock_guard lock(state_->mutex);
    return state_->diskCapacity;
}

void UrlCache::setDiskCapacity(std::size_t bytes) {
    std::lock_guard lock(state_->mutex);
    state_->diskCapacity = bytes;
    state_->disk.trim(state_->currentFolder(), bytes);
}

std::size_t UrlCache::currentMemoryUsage() const {
    std::lock_guard lock(state_->mutex);
    return state_->memoryUsage;
}

std::size_t UrlCache::currentDiskUsage() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(state_->disk.usage(state_->currentFolder()));
}

std::optional<CachedResponse> UrlCache::cachedResponse(std::string_view url) {
    std::lock_guard lock(state_->mutex);
    if (const auto found = state_->index.find(url); found != state_->index.end()) {
        state_->entries.splice(state_->entries.begin(), state_->entries, found->second);
        return found->second->second;
    }
    const auto& folder = state_->currentFolder();
    state_->disk.refresh(folder);
    const std::string name = fileNameFor(url);
    const std::filesystem::path path = folder / name;
    const auto contents = readFileContents(path);
    if (!contents) {
        state_->disk.removed(folder, name);
        return std::nullopt;
    }
    auto entry = decodeEntry(url, *contents);
    std::error_code error;
    if (!entry) {
        std::filesystem::remove(path, error);
        state_->disk.removed(folder, name);
        return std::nullopt;
    }
    // The file's time is its last use, which decides what the disk store drops first after a
    // restart.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    state_->disk.used(folder, name);
    state_->keepInMemory(url, *entry);
    return entry;
}

void UrlCache::storeCachedResponse(std::string_view url, const CachedResponse& entry) {
    std::lock_guard lock(state_->mutex);
    state_->keepInMemory(url, entry);
    const auto& folder = state_->currentFolder();
    state_->disk.refresh(folder);
    const std::string name = fileNameFor(url);
    std::error_code error;
    if (!fitsIn(costOf(url, entry), state_->diskCapacity)) {
        std::filesystem::remove(folder / name, error);
        state_->disk.removed(folder, name);
        return;
    }
    std::filesystem::create_directories(folder, error);
    const std::string encoded = encodeEntry(url, entry);
    // What is read back is checked whole, so a file a crash left empty is only a miss.
    if (!error && writeFileAtomicallyUnflushed(folder / name, encoded)) {
        state_->disk.stored(folder, name, encoded.size());
        state_->disk.trim(folder, state_->diskCapacity);
    }
}

void UrlCache::removeAllCachedResponses() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
    state_->index.clear();
    state_->memoryUsage = 0;
    std::error_code error;
    std::filesystem::remove_all(state_->currentFolder(), error);
    state_->disk.clear(state_->diskFolder);
}

} // namespace platform::net
