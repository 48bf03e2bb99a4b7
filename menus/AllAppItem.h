#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One of the maker's apps, as the app-list service describes it. A field is absent when the
// answer lacks its key or gives a value of another type.
struct AllAppItem {
    std::optional<std::int64_t> creationDate;
    std::optional<std::string> appID;
    std::optional<std::string> appName;
    // Percent-encoded; decoded when the app is chosen.
    std::optional<std::string> dataURL;
    std::optional<std::string> publisher;
    std::optional<std::string> itunesStatus;
    std::optional<double> itunesVersion;
    // Seconds since 1970 UTC.
    std::optional<double> itunesStatusDate;
    std::optional<std::string> imageURL;
    platform::graphics::Color color = statusColor(std::nullopt);

    static platform::graphics::Color statusColor(const std::optional<std::string>& status);
};

class VelkAllAppsHelper {
public:
    // The apps of the answer's "result" objects, latest status date first, undated last.
    static std::vector<AllAppItem> parseAppList(const std::vector<const platform::Json*>& apps);
    // The "result" objects when the answer is an object whose "result" is an array of objects.
    static std::optional<std::vector<const platform::Json*>> appList(const platform::Json& answer);
};

} // namespace harrowmere
