#include "platform/net/UrlCache.h"

#include "platform/core/AppHome.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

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

bool writeFileAtomically(const std::filesystem::path& path, const std::string& contents) {
    const std::filesystem::path temporary = path.string() + ".partial";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

struct StoredFile {
    std::filesystem::path path;
    std::uintmax_t size;
    std::filesystem::file_time_type lastUse;
};

std::vector<StoredFile> storedFiles(const std::filesystem::path& folder) {
    std::vector<StoredFile> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statError;
        if (it->is_regular_file(statError) && it->path().extension() == ".response") {
            const auto size = it->file_size(statError);
            const auto lastUse = it->last_write_time(statError);
            if (!statError) {
                files.push_back({it->path(), size, lastUse});
            }
        }
    }
    return files;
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

    void trimDisk() const {
        auto files = storedFiles(folder());
        std::uintmax_t usage = 0;
        for (const auto& file : files) {
            usage += file.size;
        }
        if (usage <= diskCapacity) {
            return;
        }
        std::ranges::sort(files, {}, &StoredFile::lastUse);
        for (const auto& file : files) {
            if (usage <= diskCapacity) {
                break;
            }
            std::error_code error;
            if (std::filesystem::remove(file.path, error)) {
                usage -= file.size;
            }
        }
    }
};

UrlCache::UrlCache() : state_(std::make_unique<State>()) {}

UrlCache::~UrlCache() = default;

UrlCache& UrlCache::shared() {
    // Never destroyed: the client's thread may use it while the process exits.
    static UrlCache* const cache = new UrlCache;
    return *cache;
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
    state_->trimDisk();
}

std::size_t UrlCache::currentMemoryUsage() const {
    std::lock_guard lock(state_->mutex);
    return state_->memoryUsage;
}

std::size_t UrlCache::currentDiskUsage() const {
    std::lock_guard lock(state_->mutex);
    std::size_t usage = 0;
    for (const auto& file : storedFiles(folder())) {
        usage += file.size;
    }
    return usage;
}

std::optional<CachedResponse> UrlCache::cachedResponse(std::string_view url) {
    std::lock_guard lock(state_->mutex);
    if (const auto found = state_->index.find(url); found != state_->index.end()) {
        state_->entries.splice(state_->entries.begin(), state_->entries, found->second);
        return found->second->second;
    }
    const std::filesystem::path path = folder() / fileNameFor(url);
    const auto contents = readFileContents(path);
    if (!contents) {
        return std::nullopt;
    }
    auto entry = decodeEntry(url, *contents);
    std::error_code error;
    if (!entry) {
        std::filesystem::remove(path, error);
        return std::nullopt;
    }
    // The file's time is its last use, which decides what the disk store drops first.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    state_->keepInMemory(url, *entry);
    return entry;
}

void UrlCache::storeCachedResponse(std::string_view url, const CachedResponse& entry) {
    std::lock_guard lock(state_->mutex);
    state_->keepInMemory(url, entry);
    const std::filesystem::path path = folder() / fileNameFor(url);
    std::error_code error;
    if (!fitsIn(costOf(url, entry), state_->diskCapacity)) {
        std::filesystem::remove(path, error);
        return;
    }
    std::filesystem::create_directories(path.parent_path(), error);
    if (!error && writeFileAtomically(path, encodeEntry(url, entry))) {
        state_->trimDisk();
    }
}

void UrlCache::removeAllCachedResponses() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
    state_->index.clear();
    state_->memoryUsage = 0;
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
}

} // namespace platform::net
