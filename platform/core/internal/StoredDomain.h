#pragma once

#include "platform/core/PropertyList.h"
#include "platform/core/Result.h"
#include "platform/core/SharedFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// One suite's values as every process on the home shares them in its file. A read sees the
// file as it is now: it is read again whenever its identity has changed since this process
// last read or wrote it. A change is applied to the file as it is at that moment, under the
// file's lock, and the whole is written back atomically, so that changes of other processes to
// other keys survive. A change that could not be saved stays this process's, over what the
// file holds, until a later save succeeds. Not thread-safe: UserDefaults holds its lock
// around every call.
class StoredDomain {
public:
    using FileWriter = std::function<Result<void>(const std::filesystem::path&, std::string_view)>;
    // A key's value as stored now (nullptr when it is not set) to its new value, or nothing to
    // remove it.
    using Change = std::function<std::optional<PropertyList>(const PropertyList*)>;

    StoredDomain(std::filesystem::path file, FileWriter writer);

    const std::filesystem::path& file() const { return file_; }
    const PropertyList::Dictionary& values();

    // Whether the change was saved; unsaved changes stay in effect and the next save tries again.
    bool change(const std::string& key, const Change& change);
    bool removeAll();
    // Saves what is not saved yet; whether the file now holds every change of this process.
    bool save();

private:
    using Mutation = std::function<void()>;

    bool commit(const Mutation& mutation);
    // Reads the file again when it is not the version read or written last. With the lock held
    // an unreadable file is moved aside; without it, it is left for a later read to deal with.
    void refresh(bool locked);
    void adopt(PropertyList::Dictionary stored, std::optional<FileIdentity> identity);
    void set(const std::string& key, std::optional<PropertyList> value);
    void moveAside(const std::string& reason);

    std::filesystem::path file_;
    FileWriter writer_;
    // What the file held when last read or written, with the unsaved changes applied.
    PropertyList::Dictionary values_;
    // Keys changed since the last successful save: the new value, or nothing for a removal.
    std::map<std::string, std::optional<PropertyList>, std::less<>> unsaved_;
    std::optional<FileIdentity> identity_;
    bool loaded_ = false;
    // Off when an unreadable file could not be moved aside: writing would destroy it.
    bool persistent_ = true;
};

} // namespace platform
