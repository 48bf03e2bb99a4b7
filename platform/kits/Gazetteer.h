#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/kits/LocationManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kits {

// One named place of the gazetteer: the town, its administrative area as the geocoder reports
// it (a state's postal code), the country, and other names the area and country go by.
struct GazetteerEntry {
    std::string locality;
    std::string administrativeArea;
    std::string country;
    std::vector<std::string> aliases;
    Location location;
};

// The geocoder's list of places, read from a JSON array of objects with "locality",
// "administrativeArea", "country", "aliases" (texts), "latitude" and "longitude" (degrees).
// An entry without a locality or a valid position is left out.
class Gazetteer {
public:
    Gazetteer() = default;
    explicit Gazetteer(std::vector<GazetteerEntry> entries) : entries_(std::move(entries)) {}

    // Nothing when the file is missing or is not such an array.
    static std::optional<Gazetteer> fromFile(const std::filesystem::path& file);
    static Gazetteer fromJson(const Json& entries);

    const std::vector<GazetteerEntry>& entries() const { return entries_; }
    // The entry nearest to the location; nothing when the list is empty.
    std::optional<GazetteerEntry> nearest(const Location& location) const;
    // Entries named by a text such as "Springfield, Illinois, USA": the first comma-separated
    // part is the locality, each later part one of the entry's other names (case ignored).
    std::vector<GazetteerEntry> matching(std::string_view text) const;

private:
    std::vector<GazetteerEntry> entries_;
};

} // namespace platform::kits
