#pragma once

#include "platform/core/KeyedCoding.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The classes an unarchiver may make, by their archived names. An archive naming any other
// class is refused: archives come from files that others can write.
class KeyedClasses {
public:
    using Factory = std::function<std::shared_ptr<KeyedCoding>()>;

    template <class T> KeyedClasses& allow(std::string name) {
        factories_[std::move(name)] = [] { return std::make_shared<T>(); };
        return *this;
    }
    std::shared_ptr<KeyedCoding> make(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Reads back what KeyedArchiver wrote. The typed reads give a value only when the one stored
// has that type, so a class keeps its default for a value of the wrong kind. Damage to the
// archive's structure (not an archive, another version, a class not allowed, nesting or
// object counts past the bounds below, or a class's decode calling fail) refuses the whole
// archive, unless it lies inside one object of a list read with decodeEachObject.
class KeyedUnarchiver {
public:
    static constexpr std::size_t kMaxArchiveBytes = 64 * 1024 * 1024;
    static constexpr int kMaxObjectDepth = 32;
    static constexpr std::size_t kMaxObjects = 10000;

    static Result<std::shared_ptr<KeyedCoding>> unarchivedObject(const Data& data,
                                                                 const KeyedClasses& allowed);

    bool containsValue(std::string_view key) const;
    std::optional<bool> decodeBool(std::string_view key) const;
    std::optional<std::int64_t> decodeInteger(std::string_view key) const;
    // Integers and reals alike.
    std::optional<double> decodeDouble(std::string_view key) const;
    std::optional<std::string> decodeString(std::string_view key) const;
    // Exactly `count` numbers, or nothing.
    std::optional<std::vector<double>> decodeDoubles(std::string_view key, std::size_t count) const;
    std::optional<Data> decodeData(std::string_view key) const;
    // Nothing when the key holds no object.
    std::shared_ptr<KeyedCoding> decodeObject(std::string_view key);
    std::vector<std::shared_ptr<KeyedCoding>> decodeObjects(std::string_view key);
    // Each object of the list on its own: one that cannot be read gives the reason in its
    // place and the others still come back. Only a value that is no list refuses the archive.
    std::vector<Result<std::shared_ptr<KeyedCoding>>> decodeEachObject(std::string_view key);

    // A class's decode reports a value it cannot accept; the archive is then refused.
    void fail(std::string reason);

private:
    struct Session;
    KeyedUnarchiver(Session& session, const PropertyList::Dictionary& values, int depth)
        : session_(session), values_(values), depth_(depth) {}
    const PropertyList* value(std::string_view key) const;
    // The list of objects under the key; nothing when there is none, and nothing after a
    // refusal when the value is no list.
    const PropertyList::Array* objectList(std::string_view key);
    std::shared_ptr<KeyedCoding> decoded(const PropertyList& object);

    Session& session_;
    const PropertyList::Dictionary& values_;
    int depth_;
};

} // namespace platform
