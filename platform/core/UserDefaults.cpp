#include "platform/core/UserDefaults.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/PreferencesFile.h"
#include "platform/core/Utf8.h"

#include <map>
#include <set>

namespace platform {

namespace {

struct SuiteRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> open;
    std::set<std::string, std::less<>> unavailable;
};

SuiteRegistry& registry() {
    // Never destroyed: background work may still open a suite while the process exits.
    static SuiteRegistry* const instance = new SuiteRegistry;
    return *instance;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && isValidUtf8(name);
}

std::filesystem::path fileOfSuite(std::string_view name) {
    return AppHome::shared().preferences() / (std::string(name) + ".json");
}

} // namespace

UserDefaults& UserDefaults::standard() {
    // Never destroyed, for the same reason; every change is on disk already.
    static UserDefaults* const instance = new UserDefaults(fileOfSuite(standardName));
    instance->follow(fileOfSuite(standardName));
    return *instance;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string_view name) {
    SuiteRegistry& suites = registry();
    std::lock_guard lock(suites.mutex);
    if (!isPlainFileName(name) || name == standardName || suites.unavailable.contains(name)) {
        return nullptr;
    }
    auto file = fileOfSuite(name);
    if (const auto found = suites.open.find(name); found != suites.open.end()) {
        if (found->second->file_ == file) {
            return found->second;
        }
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
        if (const auto found = suites.unavailable.find(name); found != suites.unavailable.end()) {
            suites.unavailable.erase(found);
        }
    } else {
        suites.unavailable.emplace(name);
    }
}

UserDefaults::UserDefaults(std::filesystem::path file, FileWriter writer)
    : file_(std::move(file)), writer_(std::move(writer)) {
    load();
}

void UserDefaults::follow(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    if (file == file_) {
        return;
    }
    file_ = std::move(file);
    values_.clear();
    persistent_ = true;
    unsaved_ = false;
    load();
}

void UserDefaults::load() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    const std::optional<std::string> text = readFileContents(file_);
    if (!text) {
        moveAside("it could not be read");
        return;
    }
    Result<PropertyList::Dictionary> values = decodePreferences(*text);
    if (!values) {
        moveAside(values.error());
        return;
    }
    values_ = std::move(values).value();
}

void UserDefaults::moveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code error;
    for (int number = 2;
         std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found;
         ++number) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(number);
    }
    std::filesystem::rename(file_, aside, error);
    if (error) {
        persistent_ = false;
        consoleLine("UserDefaults: " + file_.string() + " could not be read (" + reason +
                    ") nor moved aside (" + error.message() + "); changes will not be saved.");
        return;
    }
    consoleLine("UserDefaults: " + file_.string() + " could not be read (" + reason + "); it was moved to " +
                aside.string() + " and the defaults start empty.");
}

void UserDefaults::write() {
    if (!persistent_) {
        return;
    }
    if (const std::optional<Failure> failure = writer_(file_, encodePreferences(values_))) {
        unsaved_ = true;
        consoleLine("UserDefaults: could not save " + file_.string() + ": " + failure->message);
        return;
    }
    unsaved_ = false;
}

template <class T> std::optional<T> UserDefaults::typed(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    if (const T* value = found->second.as<T>()) {
        return *value;
    }
    return std::nullopt;
}

std::optional<PropertyList> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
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

bool UserDefaults::set(std::string_view key, PropertyList value) {
    if (!isValidUtf8(key) || !value.hasValidText() || value.nestingDepth() > maximumNesting) {
        return false;
    }
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    write();
    return true;
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
        write();
    }
}

void UserDefaults::removePersistentDomain() {
    std::lock_guard lock(mutex_);
    values_.clear();
    write();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    if (unsaved_) {
        write();
    }
    return persistent_ && !unsaved_;
}

} // namespace platform
