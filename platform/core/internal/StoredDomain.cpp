/*
 * Holds a copy of one preferences file in values_ and, beside it, the changes not yet written in
 * unsaved_. Reads reload the copy when the file's identity differs from the one remembered.
 * Changes go through commit(), which locks the file, reloads it, applies the change and writes the
 * whole dictionary. Each reload lays the unsaved changes over what the file holds, so a failed
 * write is neither lost nor hides what another process saved.
 */
#include "platform/core/internal/StoredDomain.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/PreferencesFile.h"

namespace platform {

namespace {

// No value means removal, both for a new change and for one replayed from unsaved_.
void assign(PropertyList::Dictionary& values, const std::string& key,
            const std::optional<PropertyList>& value) {
    if (value) {
        values.insert_or_assign(key, *value);
    } else if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
    }
}

} // namespace

StoredDomain::StoredDomain(std::filesystem::path file, FileWriter writer)
    : file_(std::move(file)), writer_(std::move(writer)) {
    refresh(false);
}

// The reference shows the state of this call; a later call on the domain may replace the contents.
const PropertyList::Dictionary& StoredDomain::values() {
    refresh(false);
    return values_;
}

bool StoredDomain::change(const std::string& key, const Change& change) {
    return commit([&] {
        // Looked up inside the mutation, after commit() has reloaded the file, so the callback
        // sees the latest value. The pointer leads into values_ and is good only during the
        // callback.
        const auto found = values_.find(key);
        set(key, change(found == values_.end() ? nullptr : &found->second));
    });
}

bool StoredDomain::removeAll() {
    return commit([this] {
        // Removes key by key so that each removal is recorded in unsaved_. Just clearing values_
        // would leave nothing to write, and commit() would return before calling the writer.
        while (!values_.empty()) {
            // A copy: set() erases the member that holds the key.
            const std::string key = values_.begin()->first;
            set(key, std::nullopt);
        }
    });
}

bool StoredDomain::save() {
    // The empty change is enough: commit() still reloads the file and writes what is pending.
    return commit([] {});
}

bool StoredDomain::commit(const Mutation& mutation) {
    Result<FileLock> lock = FileLock::acquire(file_);
    if (lock) {
        // Read again whatever the identity says: a freed inode can come back with the same size
        // in the same clock tick, and a save must never write over a change it has not seen.
        refresh(true);
    }
    // Runs even without the lock, so the change shows in reads at once and waits in unsaved_ for a
    // later commit.
    mutation();
    if (!lock) {
        consoleLine("UserDefaults: could not save " + file_.string() + ": " + lock.error().message());
        return false;
    }
    if (!persistent_) {
        return false;
    }
    if (unsaved_.empty()) {
        return true;
    }
    // The lock is held until the function returns, so no other holder can save between the reload
    // and this write. On failure unsaved_ is kept.
    if (const Result<void> written = writer_(file_, encodePreferences(values_)); !written) {
        consoleLine("UserDefaults: could not save " + file_.string() + ": " + written.error().message());
        return false;
    }
    // Taken while the lock is still held, so that the next read does not reload the file just
    // written.
    identity_ = fileIdentity(file_);
    unsaved_.clear();
    return true;
}

void StoredDomain::refresh(bool locked) {
    if (!locked && loaded_ && fileIdentity(file_) == identity_) {
        return;
    }
    // Reads take the lock too, so that an unreadable file is set aside by one process only and
    // never after another has replaced it with a good one.
    std::optional<Result<FileLock>> ownLock;
    // ownLock is declared outside this block so that the lock lasts through the reading and any
    // move below.
    if (!locked) {
        ownLock.emplace(FileLock::acquire(file_));
        locked = ownLock->ok();
    }
    FileSnapshot snapshot = readFileSnapshot(file_);
    // No file: start from nothing, plus the unsaved changes.
    if (!snapshot.identity) {
        adopt({}, std::nullopt);
        return;
    }
    std::string reason = "it could not be read";
    if (snapshot.contents) {
        Result<PropertyList::Dictionary> stored = decodePreferences(*snapshot.contents);
        if (stored) {
            adopt(std::move(stored).value(), snapshot.identity);
            return;
        }
        reason = stored.error().message();
    }
    // Without the lock the file is left where it is, and values_ and identity_ stay as they were.
    if (locked) {
        moveAside(reason);
    }
    loaded_ = true;
}

// With a=1 in the file and b=2 unsaved, values_ holds both; an unsaved removal of "a" takes it out
// again.
void StoredDomain::adopt(PropertyList::Dictionary stored, std::optional<FileIdentity> identity) {
    values_ = std::move(stored);
    for (const auto& [key, value] : unsaved_) {
        assign(values_, key, value);
    }
    identity_ = identity;
    loaded_ = true;
}

// One entry per key, so only the latest change is replayed. values_ gets its copy before the value
// is moved away.
void StoredDomain::set(const std::string& key, std::optional<PropertyList> value) {
    assign(values_, key, value);
    unsaved_.insert_or_assign(key, std::move(value));
}

void StoredDomain::moveAside(const std::string& reason) {
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::error_code error;
    // Tries ".corrupt", then ".corrupt-2", ".corrupt-3" and so on, because rename would replace an
    // existing file. symlink_status does not follow links, so a dangling link also counts as
    // taken.
    for (int number = 2;
         std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found;
         ++number) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(number);
    }
    std::filesystem::rename(file_, aside, error);
    if (error) {
        // Stops commit() before the writer, so the file that could not be read is not overwritten.
        persistent_ = false;
        // Remembers the unreadable file's identity, so plain reads do not try again until it
        // changes; a commit does.
        adopt({}, fileIdentity(file_));
        consoleLine("UserDefaults: " + file_.string() + " could not be read (" + reason +
                    ") nor moved aside (" + error.message() + "); changes will not be saved.");
        return;
    }
    persistent_ = true;
    adopt({}, std::nullopt);
    consoleLine("UserDefaults: " + file_.string() + " could not be read (" + reason + "); it was moved to " +
                aside.string() + " and the defaults start empty.");
}

} // namespace platform
