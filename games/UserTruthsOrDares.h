#pragma once

#include "runtime/StoredKeys.h"

#include <string>
#include <vector>

namespace harrowmere {

// One truth or dare that a user added.
struct UserTruthOrDare {
    std::string text;
    bool truth = true;

    friend bool operator==(const UserTruthOrDare&, const UserTruthOrDare&) = default;
};

// The users' own truths and dares, kept in the standard user defaults under
// "truthOrDareArray": a list of {"truthOrDareString": text, "truth": Boolean}, oldest first.
// Nothing edits or removes an entry.
class UserTruthsOrDares {
public:
    static constexpr std::string_view defaultsKey = storedKeys::truthOrDareArray;

    // Every stored entry in order. A value of another shape under the key gives none; an entry
    // that is not a dictionary, or whose "truth" is no Boolean, is skipped; a missing or
    // non-text "truthOrDareString" reads as the empty text.
    static std::vector<UserTruthOrDare> stored();
    // The stored texts of one kind, in order.
    static std::vector<std::string> texts(bool truth);
    // Appends the entry to the stored list, which keeps every entry it held; a value under the
    // key that is no list is replaced by a list holding the new entry alone.
    static void append(const UserTruthOrDare& entry);
};

} // namespace harrowmere
