#include "platform/kits/Gazetteer.h"

#include "platform/core/Ascii.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/kits/GeodesicDistance.h"

#include <algorithm>
#include <cmath>

namespace platform::kits {
namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool sameName(std::string_view one, std::string_view other) {
    return equalsIgnoringAsciiCase(one, other);
}

std::optional<GazetteerEntry> entryFromJson(const Json& object) {
    const auto locality = jsonText(object, "locality");
    const auto latitude = jsonNumber(object, "latitude");
    const auto longitude = jsonNumber(object, "longitude");
    if (!locality || locality->empty() || !latitude || !longitude || std::abs(*latitude) > 90 ||
        std::abs(*longitude) > 180) {
        return std::nullopt;
    }
    GazetteerEntry entry{*locality,
                         jsonText(object, "administrativeArea").value_or(""),
                         jsonText(object, "country").value_or(""),
                         {},
                         {*latitude, *longitude, 0}};
    if (const auto* aliases = jsonArray(object, "aliases")) {
        for (const auto& alias : *aliases) {
            if (const auto text = jsonText(alias)) {
                entry.aliases.push_back(*text);
            }
        }
    }
    return entry;
}

bool answersTo(const GazetteerEntry& entry, std::string_view name) {
    return sameName(entry.administrativeArea, name) || sameName(entry.country, name) ||
           std::ranges::any_of(entry.aliases,
                               [name](const std::string& alias) { return sameName(alias, name); });
}

} // namespace

std::optional<Gazetteer> Gazetteer::fromFile(const std::filesystem::path& file) {
    const auto text = readFileContents(file);
    if (!text) {
        return std::nullopt;
    }
    auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    return fromJson(*parsed);
}

Gazetteer Gazetteer::fromJson(const Json& entries) {
    std::vector<GazetteerEntry> read;
    if (entries.is_array()) {
        for (const auto& object : entries) {
            if (auto entry = entryFromJson(object)) {
                read.push_back(std::move(*entry));
            }
        }
    }
    return Gazetteer(std::move(read));
}

std::optional<GazetteerEntry> Gazetteer::nearest(const Location& location) const {
    const GazetteerEntry* best = nullptr;
    double bestDistance = 0;
    for (const auto& entry : entries_) {
        const double distance = geodesicDistance(location, entry.location);
        if (!std::isnan(distance) && (best == nullptr || distance < bestDistance)) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return best != nullptr ? std::optional(*best) : std::nullopt;
}

std::vector<GazetteerEntry> Gazetteer::matching(std::string_view text) const {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const auto comma = std::min(text.find(',', start), text.size());
        parts.push_back(trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
    std::vector<GazetteerEntry> found;
    if (parts.front().empty()) {
        return found;
    }
    for (const auto& entry : entries_) {
        if (sameName(entry.locality, parts.front()) &&
            std::all_of(parts.begin() + 1, parts.end(), [&entry](const std::string& part) {
                return part.empty() || answersTo(entry, part);
            })) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace platform::kits
