/*
 * Reads and appends the users' entries in the standard user defaults. stored turns each saved
 * dictionary back into an entry, texts filters that list by kind, and append writes the same two
 * keys that stored looks up.
 */
#include "games/UserTruthsOrDares.h"

#include "platform/core/UserDefaults.h"

namespace harrowmere {

namespace {

// These names are part of the saved data: changing one would make entries saved earlier lose their
// text or be skipped.
constexpr const char* textKey = "truthOrDareString";
constexpr const char* kindKey = "truth";

} // namespace

std::vector<UserTruthOrDare> UserTruthsOrDares::stored() {
    std::vector<UserTruthOrDare> entries;
    const auto list = platform::UserDefaults::standard().array(defaultsKey);
    if (!list) {
        return entries;
    }
    for (const auto& element : *list) {
        const auto* entry = element.as<platform::PropertyList::Dictionary>();
        if (entry == nullptr) {
            continue;
        }
        const auto kind = entry->find(kindKey);
        // Null both when the key is missing and when its value is of another type, so one check
        // covers both cases.
        const bool* truth = kind == entry->end() ? nullptr : kind->second.as<bool>();
        if (truth == nullptr) {
            continue;
        }
        const auto text = entry->find(textKey);
        const std::string* words = text == entry->end() ? nullptr : text->second.as<std::string>();
        entries.push_back({words != nullptr ? *words : std::string(), *truth});
    }
    return entries;
}

std::vector<std::string> UserTruthsOrDares::texts(bool truth) {
    std::vector<std::string> result;
    for (auto& entry : stored()) {
        if (entry.truth == truth) {
            // The entry belongs to the temporary list from stored, so its text can be moved out.
            result.push_back(std::move(entry.text));
        }
    }
    return result;
}

void UserTruthsOrDares::append(const UserTruthOrDare& entry) {
    // Extends the list as stored, so that entries added in two windows are both kept.
    platform::UserDefaults::standard().update(
        defaultsKey, [&entry](std::optional<platform::PropertyList> stored) {
            const auto* list = stored ? stored->as<platform::PropertyList::Array>() : nullptr;
            // A copy, since list points into the stored value; with no list there it starts empty.
            auto extended = list != nullptr ? *list : platform::PropertyList::Array{};
            extended.emplace_back(
                platform::PropertyList::Dictionary{{textKey, entry.text}, {kindKey, entry.truth}});
            return std::optional<platform::PropertyList>(std::move(extended));
        });
}

} // namespace harrowmere
