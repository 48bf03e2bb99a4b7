#include "menus/AllAppItem.h"

#include <algorithm>
#include <limits>
#include <map>

namespace harrowmere {

namespace colors = platform::graphics::colors;

namespace {

std::optional<double> number(const platform::Json& object, std::string_view key) {
    const auto* value = platform::jsonMember(object, key);
    return value != nullptr && value->is_number() ? std::optional<double>(value->get<double>())
                                                  : std::nullopt;
}

std::optional<std::int64_t> wholeNumber(const platform::Json& object, std::string_view key) {
    const auto* value = platform::jsonMember(object, key);
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    return value->is_number_unsigned() &&
                   value->get<std::uint64_t>() >
                       static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::nullopt
               : std::optional<std::int64_t>(value->get<std::int64_t>());
}

AllAppItem appFrom(const platform::Json& object) {
    AllAppItem app;
    app.creationDate = wholeNumber(object, "appCreationDate");
    app.appID = platform::jsonText(object, "appID");
    app.appName = platform::jsonText(object, "appName");
    app.dataURL = platform::jsonText(object, "dataURL");
    app.publisher = platform::jsonText(object, "itunesPublisher");
    app.itunesStatus = platform::jsonText(object, "itunesStatus");
    app.itunesVersion = number(object, "itunesVersionNumber");
    app.itunesStatusDate = number(object, "itunesStatusDate");
    app.imageURL = platform::jsonText(object, "iconURL");
    app.color = AllAppItem::statusColor(app.itunesStatus);
    return app;
}

} // namespace

platform::graphics::Color AllAppItem::statusColor(const std::optional<std::string>& status) {
    static const std::map<std::string, platform::graphics::Color, std::less<>> byStatus{
        {"Prepare For Upload", colors::lightGray},
        {"Waiting For Review", colors::yellow},
        {"In Review", colors::orange},
        {"Rejected", colors::red},
        {"Ready For Sale", colors::green},
        {"Developer Rejected", colors::red},
        {"Completed Processing", colors::purple},
    };
    const auto found = status ? byStatus.find(*status) : byStatus.end();
    return found != byStatus.end() ? found->second : colors::lightGray;
}

std::vector<AllAppItem> VelkAllAppsHelper::parseAppList(const std::vector<const platform::Json*>& apps) {
    std::vector<AllAppItem> items;
    for (const auto* object : apps) {
        items.push_back(appFrom(*object));
    }
    std::ranges::stable_sort(items, [](const AllAppItem& a, const AllAppItem& b) {
        return a.itunesStatusDate && (!b.itunesStatusDate || *b.itunesStatusDate < *a.itunesStatusDate);
    });
    return items;
}

std::optional<std::vector<const platform::Json*>> VelkAllAppsHelper::appList(const platform::Json& answer) {
    const auto* result = answer.is_object() ? platform::jsonMember(answer, "result") : nullptr;
    if (result == nullptr || !result->is_array()) {
        return std::nullopt;
    }
    std::vector<const platform::Json*> apps;
    for (const auto& element : *result) {
        if (!element.is_object()) {
            return std::nullopt;
        }
        apps.push_back(&element);
    }
    return apps;
}

} // namespace harrowmere
