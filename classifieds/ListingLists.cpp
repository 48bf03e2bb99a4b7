/*
 * Reads the category, city and state lists from JSON files in the application bundle and turns
 * them into plain structures. The three loaders share bundleJson and check the outer JSON type
 * before reading, so a file of the wrong shape gives an empty list, just like a missing one.
 */
#include "classifieds/ListingLists.h"

#include "platform/core/Bundle.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonAccess.h"
#include "platform/core/JsonParser.h"

#include <optional>

namespace harrowmere {
namespace {

// A missing file, a failed read and a failed parse all come out as nullopt, so callers cannot tell
// them apart.
std::optional<platform::Json> bundleJson(std::string_view name) {
    const auto file = platform::Bundle::main().pathForResource(name, "json");
    const auto text = file ? platform::readFileContents(*file) : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    auto parsed = platform::parseJson(*text);
    return parsed ? std::optional(std::move(*parsed)) : std::nullopt;
}

} // namespace

std::string urlInputName(std::string_view siteAddress) {
    // Without a dot, find returns npos and substr takes the whole text.
    std::string label(siteAddress.substr(0, siteAddress.find('.')));
    constexpr std::string_view scheme = "https://";
    for (auto found = label.find(scheme); found != std::string::npos; found = label.find(scheme)) {
        label.erase(found, scheme.size());
    }
    return label;
}

std::string cityRowText(const City& city) {
    return city.cityDisplayName + ", " + city.stateDisplayName;
}

namespace GetCraigData {

std::vector<SubCategory> loadSubCategories() {
    std::vector<SubCategory> categories;
    const auto list = bundleJson("craigslistcategories");
    if (list && list->is_array()) {
        for (const auto& entry : *list) {
            // An entry with missing or mistyped fields is kept with empty texts and the number 0,
            // so the result has one element per entry of the file.
            categories.push_back({platform::jsonText(entry, "name").value_or(""),
                                  platform::jsonInteger(entry, "number").value_or(0),
                                  platform::jsonText(entry, "category").value_or("")});
        }
    }
    return categories;
}

std::vector<City> loadCities() {
    std::vector<City> cities;
    const auto list = bundleJson("craigsListCities");
    if (list && list->is_array()) {
        for (const auto& entry : *list) {
            cities.push_back({platform::jsonText(entry, "city").value_or(""),
                              platform::jsonText(entry, "state").value_or(""),
                              urlInputName(platform::jsonText(entry, "url").value_or(""))});
        }
    }
    return cities;
}

StateNames loadStateAbbreviations() {
    StateNames names;
    const auto object = bundleJson("stateAbbreviations");
    if (object && object->is_object()) {
        for (const auto& [area, name] : object->items()) {
            // A value that is not text is skipped here, unlike in the two lists above.
            if (const auto text = platform::jsonText(name)) {
                names.emplace(area, *text);
            }
        }
    }
    return names;
}

} // namespace GetCraigData

} // namespace harrowmere
