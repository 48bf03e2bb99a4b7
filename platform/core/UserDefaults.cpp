/*
 * Puts a typed, locked interface over StoredDomain, which does the reading and writing of the
 * file. Reads ask the domain for its current values and copy the answer out under the store's
 * mutex; changes are checked first and then run inside the domain's own read, modify and write
 * cycle. A separate registry with its own mutex maps suite names to open stores. Where both
 * mutexes are needed, the registry's is taken first.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/AppHome.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Utf8.h"
#include "platform/core/internal/StoredDomain.h"

#include <map>
#include <set>

namespace platform {

namespace {

// Both containers are guarded by the mutex. A name can be in both: making a suite unavailable
// leaves its open store in place, and it is handed out again once the name is available.
struct SuiteRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> open;
    std::set<std::string, std::less<>> unavailable;
};

SuiteRegistry& registry() {
    return ProcessState::current().member<SuiteRegistry>();
}

// The name becomes part of a path: a "/" would lead to another directory, and a NUL would end the
// path early in system calls.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && isValidUtf8(name);
}

// Asks for the home on each call, so the result changes when the home moves; standard() and
// suite() compare it with the file a store has open.
std::filesystem::path fileOfSuite(std::string_view name) {
    return AppHome::shared().preferences() / (std::string(name) + ".json");
}

} // namespace

UserDefaults& UserDefaults::standard() {
    auto& defaults = ProcessState::current().member<UserDefaults>(
        [] { return new UserDefaults(fileOfSuite(standardName)); });
    // Done on every call, since the object is created once but the home may have moved since.
    defaults.follow(fileOfSuite(standardName));
    return defaults;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string_view name) {
    SuiteRegistry& suites = registry();
    std::lock_guard lock(suites.mutex);
    // Tested before the open stores are searched, so an unavailable name is refused even when its
    // store is open.
    if (!isPlainFileName(name) || name == standardName || suites.unavailable.contains(name)) {
        return nullptr;
    }
    auto file = fileOfSuite(name);
    if (const auto found = suites.open.find(name); found != suites.open.end()) {
        if (found->second->file() == file) {
            return found->second;
        }
        // The home has moved. Holders of the old pointer keep a store on the old file; new callers
        // get one on the new file.
        suites.open.erase(found);
    }
    auto store = std::make_shared<UserDefaults>(std::move(file));
    suites.open.emplace(std::string(name), store);
    return store;
}

void UserDefaults::setSuiteAvailable(std::string_view name, bool available) {
    SuiteRegistry& suites = registry();
    std::lock_guard lock(suites.mutex);
    if (available) {
        // Looked up first because erasing by key would need a std::string, while find takes the
        // view.
        if (const auto found = suites.unavailable.find(name); found != suites.unavailable.end()) {
            suites.unavailable.erase(found);
        }
    } else {
        suites.unavailable.emplace(name);
    }
}

// writer_ is declared before domain_ and so is ready when the domain is built from it. The store
// keeps its own copy for follow(), which builds further domains.
UserDefaults::UserDefaults(std::filesystem::path file, FileWriter writer)
    : writer_(std::move(writer)), domain_(std::make_unique<StoredDomain>(std::move(file), writer_)) {}

// Defined here, where StoredDomain is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
UserDefaults::~UserDefaults() = default;

std::filesystem::path UserDefaults::file() const {
    std::lock_guard lock(mutex_);
    return domain_->file();
}

void UserDefaults::follow(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    if (file != domain_->file()) {
        domain_ = std::make_unique<StoredDomain>(std::move(file), writer_);
    }
}

// Returns a copy because the reference from values() is good only while the mutex is held: the
// next read may replace the dictionary. A missing key and a value of another type look the same to
// the caller.
template <class T> std::optional<T> UserDefaults::typed(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList::Dictionary& values = domain_->values();
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    if (const T* value = found->second.as<T>()) {
        return *value;
    }
    return std::nullopt;
}

std::optional<PropertyList> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const PropertyList::Dictionary& values = domain_->values();
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    return typed<std::string>(key);
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
    return typed<std::int64_t>(key);
}

std::optional<double> UserDefaults::number(std::string_view key) const {
    // Each of the two reads takes the mutex itself, so it must not be held here. A stored 3 gives
    // 3.0; integers beyond 2^53 in size may be rounded.
    if (const std::optional<std::int64_t> whole = integer(key)) {
        return static_cast<double>(*whole);
    }
    return typed<double>(key);
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    return typed<bool>(key);
}

std::optional<Date> UserDefaults::date(std::string_view key) const {
    return typed<Date>(key);
}

std::optional<Data> UserDefaults::data(std::string_view key) const {
    return typed<Data>(key);
}

std::optional<PropertyList::Array> UserDefaults::array(std::string_view key) const {
    return typed<PropertyList::Array>(key);
}

std::optional<PropertyList::Dictionary> UserDefaults::dictionary(std::string_view key) const {
    return typed<PropertyList::Dictionary>(key);
}

namespace {

bool isStorable(const PropertyList& value) {
    return value.hasValidText() && value.nestingDepth() <= UserDefaults::maximumNesting;
}

} // namespace

// True means accepted, not written: when the save fails the value still shows in reads and stays
// pending, and synchronize() tells whether it has reached the file.
bool UserDefaults::set(std::string_view key, PropertyList value) {
    if (!isValidUtf8(key) || !isStorable(value)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    domain_->change(std::string(key), [&value](const PropertyList*) { return std::move(value); });
    return true;
}

// The callback runs with mutex_ held, and the mutex is not recursive, so it must not call back
// into this store.
bool UserDefaults::update(std::string_view key, const Change& change) {
    if (!isValidUtf8(key)) {
        return false;
    }
    bool refused = false;
    std::lock_guard lock(mutex_);
    domain_->change(std::string(key), [&](const PropertyList* stored) -> std::optional<PropertyList> {
        std::optional<PropertyList> changed = change(stored ? std::optional(*stored) : std::nullopt);
        if (changed && !isStorable(*changed)) {
            refused = true;
            // The domain stores whatever it is given, so a refusal hands back the old value, or
            // nothing when the key was not set.
            return stored ? std::optional(*stored) : std::nullopt;
        }
        return changed;
    });
    return !refused;
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Skips the save when there is nothing to remove.
    if (domain_->values().contains(key)) {
        domain_->change(std::string(key), [](const PropertyList*) { return std::nullopt; });
    }
}

void UserDefaults::removePersistentDomain() {
    std::lock_guard lock(mutex_);
    domain_->removeAll();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return domain_->save();
}

} // namespace platform
