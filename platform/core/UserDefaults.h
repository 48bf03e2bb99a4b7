#pragma once

#include "platform/core/AtomicFile.h"
#include "platform/core/PropertyList.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class StoredDomain;

// The user's defaults: the standard suite and named suites (app groups), each one file
// "<name>.json" in Library/Preferences/ of the application's home. Every change is written
// at once, atomically, so nothing is lost at exit or in a crash. Every run on the home shares
// the files: a read sees what the file holds now, and a change is made to the file as it is at
// that moment, so that two runs changing different keys keep both changes. A file that cannot
// be read is reported on the console and moved aside to "<name>.json.corrupt" (a number is
// added when that exists), never deleted; the suite then starts empty. The shared suites belong
// to the home of the moment: when the home moves (tests give every case its own), they read
// the new home's files. Thread-safe.
class UserDefaults {
public:
    using FileWriter = std::function<Result<void>(const std::filesystem::path&, std::string_view)>;

    // The standard suite, "Harrowmere.json".
    static UserDefaults& standard();
    // One shared store per name. Nothing when the suite cannot be opened: a name that is not
    // a plain file name, the standard suite's own name, or a name made unavailable.
    static std::shared_ptr<UserDefaults> suite(std::string_view name);
    // Tests stand in for a suite that the platform refuses to open.
    static void setSuiteAvailable(std::string_view name, bool available);

    static constexpr std::string_view standardName = "Harrowmere";
    // Deeper arrays and dictionaries are refused, so that every file written reads back.
    static constexpr int maximumNesting = 100;

    // Reads `file` now. Tests open a second store on the same file to see what a restart
    // reads, and pass a writer to stand in for a crash or a full disk.
    UserDefaults(std::filesystem::path file, FileWriter writer = writeFileAtomically);
    ~UserDefaults();

    std::optional<PropertyList> object(std::string_view key) const;
    // Each typed read gives a value only when the one stored has that type; number() reads
    // integers and reals alike.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<Date> date(std::string_view key) const;
    std::optional<Data> data(std::string_view key) const;
    std::optional<PropertyList::Array> array(std::string_view key) const;
    std::optional<PropertyList::Dictionary> dictionary(std::string_view key) const;

    // False, and nothing changes, when the key or a text is not valid UTF-8 or the value nests
    // deeper than maximumNesting.
    bool set(std::string_view key, PropertyList value);
    // Sets the key to what `change` makes of its value as stored at this moment (nothing when it
    // is not set), with no other run's save in between: how a list that two runs extend keeps
    // both entries. `change` answers nothing to remove the key; it runs while every run's saves
    // of this suite wait, so it must not wait for anything. False, and nothing changes, when the
    // new value is refused as set() refuses it.
    using Change = std::function<std::optional<PropertyList>(std::optional<PropertyList> stored)>;
    bool update(std::string_view key, const Change& change);
    void remove(std::string_view key);
    // Every value of this suite.
    void removePersistentDomain();
    // Writes again when the last write failed; whether the file now holds every change.
    bool synchronize();

private:
    template <class T> std::optional<T> typed(std::string_view key) const;
    std::filesystem::path file() const;
    // Reads `file` in place of the one read so far, unless it is the same.
    void follow(std::filesystem::path file);

    mutable std::mutex mutex_;
    FileWriter writer_;
    std::unique_ptr<StoredDomain> domain_;
};

} // namespace platform
