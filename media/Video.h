#pragma once

#include "platform/core/Settings.h"
#include "platform/core/Url.h"

#include <optional>
#include <string>

namespace harrowmere {

// The video a configuration gives when it gives none.
inline constexpr platform::Setting videoDefaultAddressSetting{"video.default-address",
                                                              "https://www.youtube.com/watch?v=kJQP7kiw5Fk"};

// One configured video: its address, its playable address once resolved, its name, whether it
// is a 360-degree video and its thumbnail.
class Video {
public:
    // The address text parsed (the default video when it is missing or no address), the name
    // ("..." when missing), 360 only for the exact text "true".
    Video(const std::optional<std::string>& address, const std::optional<std::string>& name,
          const std::optional<std::string>& is360);

    platform::Url url;
    std::optional<platform::Url> sourceURL;
    std::string name;
    bool is360Video = false;
    platform::Url imgUrl;
};

} // namespace harrowmere
